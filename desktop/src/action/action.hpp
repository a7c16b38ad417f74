// One step of work on the window, as buttons, sentence commands, scripts and
// control lines all produce it, and its one-line text form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace desk {

enum class TabName : std::uint8_t { Inputs = 0, Figures = 1, Explanation = 2 };
enum class ThemeChoice : std::uint8_t { Light = 0, Dark = 1, Toggle = 2 };
enum class ShowHide : std::uint8_t { Hide = 0, Show = 1, Toggle = 2 };

// A figure or reading named by its number (from 1) or by words of its title.
using ItemRef = std::variant<std::uint64_t, std::string>;

struct ScrollAmount {
    enum class Kind : std::uint8_t { Points, Top, Bottom } kind = Kind::Points;
    float points = 300.0f;  // positive scrolls down; 300 for top and bottom
};

namespace act {
struct Home {};
struct Search { std::string query; };
struct Choose { std::uint64_t index = 1; };
struct Open { std::string model; std::optional<std::string> capability; };
struct Ask { std::string question; };
struct Set { std::string input; std::string value; std::optional<std::string> unit; };
struct Find { std::string symbol; };
struct Compute {};
struct Reset {};
struct Tab { TabName tab = TabName::Inputs; };
struct SelectFigure { ItemRef which; };
struct Enlarge { ItemRef which; };
struct NextFigure {};
struct PreviousFigure {};
struct Reading { ItemRef which; };
struct CloseReading {};
struct Close {};
struct About {};
struct Theme { ThemeChoice theme = ThemeChoice::Toggle; };
struct Nav { ShowHide show = ShowHide::Toggle; };
struct Scroll { std::string region; ScrollAmount amount; };
struct Resize { float width = 0, height = 0; };
struct Wait { std::uint64_t ms = 0; };
struct WaitIdle {};
struct Screenshot { std::string file; std::optional<std::string> region; };
struct CopyAnswer {};
struct State { std::optional<std::string> file; };
struct Quit {};
struct Intent { std::string text; bool run = true; };
struct RecordStart { std::string file; std::optional<std::uint32_t> fps; };
struct RecordStop {};
struct Caption { std::string text; std::optional<float> seconds; };
struct Title {
    std::string title;
    std::string subtitle;
    std::optional<std::string> narrate;
    std::optional<std::string> chapter;
    std::optional<float> seconds;
};
struct Narrate { std::string text; std::optional<std::string> caption; bool block = false; };
struct Chapter { std::string title; };
struct Zoom { std::optional<std::string> region; std::optional<float> seconds; };
struct Highlight { std::string region; std::optional<float> seconds; };
}  // namespace act

// The kinds in their fixed order: the variant index is the kind number.
using Action = std::variant<act::Home, act::Search, act::Choose, act::Open, act::Ask, act::Set, act::Find,
                            act::Compute, act::Reset, act::Tab, act::SelectFigure, act::Enlarge, act::NextFigure,
                            act::PreviousFigure, act::Reading, act::CloseReading, act::Close, act::About,
                            act::Theme, act::Nav, act::Scroll, act::Resize, act::Wait, act::WaitIdle,
                            act::Screenshot, act::CopyAnswer, act::State, act::Quit, act::Intent,
                            act::RecordStart, act::RecordStop, act::Caption, act::Title, act::Narrate,
                            act::Chapter, act::Zoom, act::Highlight>;

// The one-line text of an action, as the action-line reader reads it back.
std::string action_text(const Action& action);
// A deep copy (every text is owned, so a plain copy is one).
inline Action clone_action(const Action& action) { return action; }

// A 32-bit float as the shortest decimal that reads back to it, never in
// exponent form, without a fraction when whole.
std::string float_arg_text(float x);

}  // namespace desk
