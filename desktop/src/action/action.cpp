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
                return "set " + a.input + " " + a.value + (a.unit ? " " + *a.unit : std::string());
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
                return "screenshot " + a.file + (a.region ? " " + *a.region : std::string());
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
                return "caption \"" + a.text + "\"" + format_seconds_arg(a.seconds);
            },
            [](const act::Title& a) -> std::string {
                return "title \"" + a.title + (a.subtitle.empty() ? std::string() : " | " + a.subtitle) + "\"" +
                       format_seconds_arg(a.seconds);
            },
            [](const act::Narrate& a) -> std::string { return "narrate " + a.text; },
            [](const act::Chapter& a) -> std::string { return "chapter " + a.title; },
            [](const act::Zoom& a) -> std::string {
                return a.region ? "zoom " + *a.region + format_seconds_arg(a.seconds)
                                : "zoom out" + format_seconds_arg(a.seconds);
            },
            [](const act::Highlight& a) -> std::string {
                return "highlight " + a.region + format_seconds_arg(a.seconds);
            },
        },
        action);
}

}  // namespace desk
