// The script reader: the text of a script file to its steps and settings,
// and each step's one-line text as the runner reports it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "desktop/src/automation/script.hpp"
#include "fuzz/harness/target.hpp"

int qv_fuzz::fuzz_one_input(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::variant<desk::Script, std::string> read = desk::parse_script(text);
    if (const desk::Script* script = std::get_if<desk::Script>(&read)) (void)desk::script_step_texts(*script);
    return 0;
}
