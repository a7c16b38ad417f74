// The window's actions: every button, key, ask-box submission and script
// step becomes one, queued during a frame and carried out at its end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace desk {

struct DesktopApp;

enum class ActionKind : std::uint8_t {
    Compute,
    Ask,
    Reset,
    Open,
    Home,
    Search,
    Choose,
    Figure,
    Enlarge,
    NextFigure,
    PreviousFigure,
    Close,
    CloseReading,
    Reading,
    Tab,
    About,
    ThemeLight,
    ThemeDark,
    NavShow,
    NavHide,
    CopyAnswer,
    Screenshot,
};

struct Action {
    Action() = default;
    Action(ActionKind kind_, std::string text_ = {}, std::string key_ = {}, std::uint64_t number_ = 0)
        : kind(kind_), text(std::move(text_)), key(std::move(key_)), number(number_) {}

    ActionKind kind = ActionKind::Compute;
    std::string text;          // question, model id, search text, file
    std::string key;           // capability key of open
    std::uint64_t number = 0;  // choose, figure, enlarge, reading (from 1); tab kind
};

// The one-line text of an action ("open geospatial_analytics/geo_utm_zone").
std::string action_text(const Action& action);
// The action of a one-line text, or nothing when the text names none.
std::optional<Action> parse_action_text(std::string_view text);

// Carries out one action; the failure message, or nothing on success.
std::optional<std::string> apply_action(DesktopApp& app, const Action& action);

}  // namespace desk
