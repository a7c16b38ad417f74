#include "desktop/src/action/action.hpp"

#include <charconv>
#include <cmath>

#include "desktop/src/action/action_args.hpp"

namespace desk {

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string item_text(const ItemRef& ref) {
    if (const auto* n = std::get_if<std::uint64_t>(&ref)) return std::to_string(*n);
    return std::get<std::string>(ref);
}

const char* tab_word(TabName t) {
    switch (t) {
        case TabName::Inputs: return "inputs";
        case TabName::Figures: return "figures";
        case TabName::Explanation: return "explanation";
    }
    return "inputs";
}

// A free text with optional seconds (caption, title) in a form the line
// reader gives back: between double quotes, or bare when the text holds a
// double quote, as the reader reads no escapes. Every text the line reader
// makes has one of these forms; a text from an object that starts with a
// double quote has neither and keeps the quoted one.
std::string free_text_arg(const std::string& text, std::optional<float> seconds) {
    const std::string quoted = "\"" + text + "\"" + format_seconds_arg(seconds);
    if (text.find('"') == std::string::npos || text.front() == '"') return quoted;
    return text + format_seconds_arg(seconds);
}

// A title and its line under it, joined by a bar. Written bare (the text
// holds a double quote), a line under it such as "2s" would be read back as
// the title's seconds, so the bar then goes without blanks: "W|2s" reads
// back as the title "W" over the line "2s".
std::string title_arg(const act::Title& a) {
    if (a.subtitle.empty()) return free_text_arg(a.title, a.seconds);
    std::string written = free_text_arg(a.title + " | " + a.subtitle, a.seconds);
    if (a.seconds) return written;
    const ArgResult<TextWithSeconds> read = split_action_words(written);
    const auto* text = std::get_if<TextWithSeconds>(&read);
    if (text && !text->seconds) return written;
    return free_text_arg(a.title + "|" + a.subtitle, a.seconds);
}

// A region as the line reader gives it back: its ASCII blanks removed.
std::string region_arg(const std::string& region) {
    std::string out;
    for (char c : region)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') out += c;
    return out;
}

}  // namespace

std::string float_arg_text(float x) {
    if (!std::isfinite(x)) return std::isnan(x) ? "NaN" : (x > 0 ? "inf" : "-inf");
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    std::string out(buf, end);
    return out == "-0" ? "0" : out;
}

std::string action_text(const Action& action) {
    return std::visit(
        Overloaded{
            [](const act::Home&) -> std::string { return "home"; },
            [](const act::Search& a) -> std::string { return std::string(trim_space("search " + a.query)); },
            [](const act::Choose& a) -> std::string { return "choose " + std::to_string(a.index); },
            [](const act::Open& a) -> std::string {
                return "open " + a.model + (a.capability ? "/" + *a.capability : std::string());
            },
            [](const act::Ask& a) -> std::string { return "ask " + a.question; },
            [](const act::Set& a) -> std::string {
                // the reader takes one "=" after the input as a separator, so a
                // value that begins with one is written after an "=" of its own
                const std::string separator = !a.value.empty() && a.value[0] == '=' ? " = " : " ";
                return "set " + quote_action_word(a.input) + separator + a.value + (a.unit ? " " + *a.unit : std::string());
            },
            [](const act::Find& a) -> std::string { return "find " + a.symbol; },
            [](const act::Compute&) -> std::string { return "compute"; },
            [](const act::Reset&) -> std::string { return "reset"; },
            [](const act::Tab& a) -> std::string { return std::string("tab ") + tab_word(a.tab); },
            [](const act::SelectFigure& a) -> std::string { return "figure " + item_text(a.which); },
            [](const act::Enlarge& a) -> std::string { return "enlarge " + item_text(a.which); },
            [](const act::NextFigure&) -> std::string { return "next figure"; },
            [](const act::PreviousFigure&) -> std::string { return "previous figure"; },
            [](const act::Reading& a) -> std::string { return "reading " + item_text(a.which); },
            [](const act::CloseReading&) -> std::string { return "close reading"; },
            [](const act::Close&) -> std::string { return "close"; },
            [](const act::About&) -> std::string { return "about"; },
            [](const act::Theme& a) -> std::string {
                return a.theme == ThemeChoice::Light ? "theme light"
                       : a.theme == ThemeChoice::Dark ? "theme dark"
                                                      : "theme toggle";
            },
            [](const act::Nav& a) -> std::string {
                return a.show == ShowHide::Hide ? "nav hide" : a.show == ShowHide::Show ? "nav show" : "nav toggle";
            },
            [](const act::Scroll& a) -> std::string {
                std::string amount = a.amount.kind == ScrollAmount::Kind::Top      ? "top"
                                     : a.amount.kind == ScrollAmount::Kind::Bottom ? "bottom"
                                                                                   : float_arg_text(a.amount.points);
                return "scroll " + a.region + " " + amount;
            },
            [](const act::Resize& a) -> std::string {
                return "resize " + float_arg_text(a.width) + "x" + float_arg_text(a.height);
            },
            [](const act::Wait& a) -> std::string { return "wait " + std::to_string(a.ms); },
            [](const act::WaitIdle&) -> std::string { return "wait idle"; },
            [](const act::Screenshot& a) -> std::string {
                return "screenshot " + quote_action_word(a.file) + (a.region ? " " + *a.region : std::string());
            },
            [](const act::CopyAnswer&) -> std::string { return "copy answer"; },
            [](const act::State& a) -> std::string { return a.file ? "state " + *a.file : "state"; },
            [](const act::Quit&) -> std::string { return "quit"; },
            [](const act::Intent& a) -> std::string { return (a.run ? "do " : "plan ") + a.text; },
            [](const act::RecordStart& a) -> std::string {
                return "record start " + quote_action_word(a.file) +
                       (a.fps ? " " + std::to_string(*a.fps) : std::string());
            },
            [](const act::RecordStop&) -> std::string { return "record stop"; },
            [](const act::Caption& a) -> std::string {
                return "caption " + free_text_arg(a.text, a.seconds);
            },
            [](const act::Title& a) -> std::string { return "title " + title_arg(a); },
            [](const act::Narrate& a) -> std::string { return "narrate " + a.text; },
            [](const act::Chapter& a) -> std::string { return "chapter " + a.title; },
            [](const act::Zoom& a) -> std::string {
                return a.region ? "zoom " + region_arg(*a.region) + format_seconds_arg(a.seconds)
                                : "zoom out" + format_seconds_arg(a.seconds);
            },
            [](const act::Highlight& a) -> std::string {
                return "highlight " + region_arg(a.region) + format_seconds_arg(a.seconds);
            },
        },
        action);
}

}  // namespace desk
