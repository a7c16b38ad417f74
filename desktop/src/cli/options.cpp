/*
 * Turns the argument list into typed values and small launch plans. The lookups scan from the
 * front and compare whole arguments, and a number is accepted only when all of its text reads as
 * one. The number readers check form rather than range; record_options adds the limits for the
 * frame rate itself.
 */
#include "desktop/src/cli/options.hpp"

#include <cmath>
#include <cstdlib>

#include "desktop/src/automation/script.hpp"
#include "desktop/src/app/compute.hpp"

namespace desk {

std::optional<std::string> option_value(const Args& args, std::string_view name) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            // The next argument is taken as it stands, even when it looks like an option: "--out
            // --headless" gives "--headless".
            if (i + 1 < args.size()) return args[i + 1];
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool has_flag(const Args& args, std::string_view name) {
    for (const std::string& a : args) {
        if (a == name) return true;
    }
    return false;
}

std::vector<std::string> only_values(const Args& args) {
    std::vector<std::string> ids;
    // Comparing i + 1 with the size skips a trailing "--only" and stays correct for an empty list,
    // where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--only") ids.push_back(args[i + 1]);
    }
    return ids;
}

Args child_arguments(const Args& args) {
    Args kept;
    for (const std::string& a : args) {
        if (a != "--headless") kept.push_back(a);
    }
    return kept;
}

namespace {

// A 32-bit float in the syntax of Rust's float reader: optional sign, digits
// with an optional point, optional exponent with digits; inf and nan words.
std::optional<float> read_option_f32(std::string_view text) {
    // strtof needs a terminated string, and the view may be a piece of a longer text such as
    // "800x600".
    std::string s(text);
    if (s.empty()) return std::nullopt;
    std::string_view body = s;
    if (body.front() == '+' || body.front() == '-') body.remove_prefix(1);
    std::string lower;
    for (char c : body) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    bool word = lower == "inf" || lower == "infinity" || lower == "nan";
    if (!word) {
        // Refuses forms strtof would take by itself, such as leading spaces or the hexadecimal
        // "0x10".
        if (body.empty() || body.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return std::nullopt;
        std::size_t e = body.find_first_of("eE");
        std::string_view mantissa = body.substr(0, e);
        if (mantissa.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
    }
    char* end = nullptr;
    float x = std::strtof(s.c_str(), &end);
    // Catches what the character check lets through: "1.5.2" stops after "1.5", and "1e" stops
    // after "1".
    if (end != s.c_str() + s.size()) return std::nullopt;
    return x;
}

std::optional<std::uint64_t> read_unsigned(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tests for overflow before multiplying: after 1844674407370955161 a final 5 still fits in
        // 64 bits, while a 6 is refused.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::optional<std::pair<float, float>> parse_size_option(std::string_view text) {
    // Splits at the first x, so "1280x800" gives 1280 and 800, while "800x600x2" fails because
    // "600x2" is no number.
    std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    std::optional<float> w = read_option_f32(trim_white(text.substr(0, x)));
    std::optional<float> h = read_option_f32(trim_white(text.substr(x + 1)));
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

std::optional<float> parse_scale_option(std::string_view text) { return read_option_f32(text); }

std::optional<std::uint64_t> parse_enlarge_option(std::string_view text) { return read_unsigned(text); }

RecordSetting record_options(const Args& args, const std::string& file) {
    RecordSetting settings;
    settings.file = file;
    settings.fps = 30;
    if (std::optional<std::string> fps = option_value(args, "--fps")) {
        std::optional<std::uint64_t> n = read_unsigned(*fps);
        // The range is checked at 64 bits, before the cast could cut a large number down to one
        // that seems to fit.
        if (n && *n >= 1 && *n <= 120) settings.fps = static_cast<std::uint32_t>(*n);
    }
    settings.hold = 1.2f;
    settings.pointer = true;
    settings.frames = has_flag(args, "--frames");
    return settings;
}

// From the action-line readers (whose number readers this file's own would clash with).
std::string quote_action_word(std::string_view word);

LaunchPlan screenshot_plan(const std::string& file) {
    LaunchPlan plan;
    plan.kind = LaunchPlan::Kind::Script;
    auto script = std::make_shared<Script>();
    script->steps.push_back({act::Screenshot{file, std::nullopt}, std::nullopt, true});
    plan.script = std::move(script);
    // The picture's path was typed on the command line, so the step counts as trusted.
    plan.trusted_files = true;
    plan.out = std::string(1, '.');  // not = ".": GCC 12 warns falsely (-Wrestrict) on that assignment here
    return plan;
}

}  // namespace desk
