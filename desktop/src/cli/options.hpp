// Reading the command line: options are found anywhere, unknown arguments
// are ignored, and a value that does not read falls back to its default.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <memory>

#include "desktop/src/automation/script_fwd.hpp"
#include "desktop/src/app/figures.hpp"
#include "desktop/src/automation/exit_status.hpp"

namespace desk {

using Args = std::vector<std::string>;

// The argument after the first one equal to `name`, or nothing when the name
// is absent or last.
std::optional<std::string> option_value(const Args& args, std::string_view name);
bool has_flag(const Args& args, std::string_view name);
// Every argument directly after an argument "--only", in order.
std::vector<std::string> only_values(const Args& args);
// The arguments without every "--headless".
Args child_arguments(const Args& args);

std::optional<std::pair<float, float>> parse_size_option(std::string_view text);
std::optional<float> parse_scale_option(std::string_view text);
std::optional<std::uint64_t> parse_enlarge_option(std::string_view text);
// fps from --fps: 1 to 120, else 30; frames when "--frames" is present.
RecordSetting record_options(const Args& args, const std::string& file);

// The plan of a run that opens the window.
struct LaunchPlan {
    enum class Kind : std::uint8_t { None, Control, Script } kind = Kind::None;
    std::shared_ptr<const Script> script;  // for Script
    std::string out; // output folder for Control and Script
    bool trusted_files = false;  // the steps' files come from the command line itself
};

LaunchPlan screenshot_plan(const std::string& file);

// The whole of main after the arguments are collected: the status to exit
// with (0 after printing the version or the usage text).
int run_main(const Args& args);

// The six-line usage text.
std::string usage_text();
std::string version_line();

}  // namespace desk
