// The control-line reader: each line of the input as control mode takes it
// (invalid UTF-8 replaced, trimmed, then JSON or an action line) to a step.
// Each step read is written back as its one-line text, as the reply quotes it,
// and an action read from a line reads back from that text unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "desktop/src/action/action.hpp"
#include "desktop/src/action/action_args.hpp"
#include "desktop/src/action/action_json.hpp"
#include "desktop/src/action/action_line.hpp"
#include "desktop/src/automation/control_input.hpp"
#include "fuzz/harness/finding.hpp"
#include "fuzz/harness/target.hpp"

namespace {

void read_one_line(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool too_long = line.size() > desk::kMaxControlLineBytes;
    const desk::ControlInput input = desk::control_line_input(std::move(line), too_long);
    if (input.error) return;
    const std::string_view text = desk::trim_space(input.text);
    if (text.empty()) return;
    std::variant<desk::ScriptStep, std::string> read = desk::read_control_line(text);
    const desk::ScriptStep* step = std::get_if<desk::ScriptStep>(&read);
    if (!step) return;
    // The reply quotes the step by its one-line text.
    const std::string written = desk::action_text(step->action);
    if (text.front() == '{' || text.front() == '"') return;
    desk::ArgResult<desk::Action> again = desk::parse_action_line(written);
    const desk::Action* reread = std::get_if<desk::Action>(&again);
    if (!reread || desk::action_text(*reread) != written) {
        qv_fuzz::finding("a control line's written text does not read back to it",
                         "\"" + std::string(text) + "\" is written as \"" + written + "\"");
    }
}

}  // namespace

int qv_fuzz::fuzz_one_input(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t nl = std::min(input.find('\n', start), input.size());
        read_one_line(std::string(input.substr(start, nl - start)));
        start = nl + 1;
    }
    return 0;
}
