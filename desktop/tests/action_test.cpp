// Actions as one-line texts: reading a line, writing it back, and the
// argument readers' errors.
#include <gtest/gtest.h>

#include "desktop/src/automation/action_line.hpp"

namespace desk {
namespace {

// The action text a line reads as, or "error: " and the error.
std::string read_back(std::string_view line) {
    ArgResult<Action> r = parse_action_line(line);
    if (const auto* e = std::get_if<ArgError>(&r)) return "error: " + e->text;
    return action_text(std::get<Action>(r));
}

TEST(ActionLine, LinesReadAndWriteBack) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "error: empty action"},
        {"   ", "error: empty action"},
        {"Home", "home"},
        {"HOME now", "home"},
        {"search", "search"},
        {"search  map scale ", "search map scale"},
        {"fly away", "error: unknown action \"fly away\" (docs/DESKTOP_AUTOMATION.md lists them)"},
        {"next page", "error: unknown action \"next page\" (docs/DESKTOP_AUTOMATION.md lists them)"},
        {"set distance = 250 km", "set distance 250 km"},
        {"set distance=250", "error: set <input> <value> [unit]"},
        {"open geospatial_analytics/geo_map_scale_ground_distance", "open geospatial_analytics/geo_map_scale_ground_distance"},
        {"open geospatial_analytics/", "open geospatial_analytics"},
        {"open", "error: give a model, or model/capability"},
        {"choose 0", "error: choose <n>: the number of a search result, from 1"},
        {"choose two", "error: choose <n>: the number of a search result, from 1"},
        {"choose +3", "choose 3"},
        {"figure 0", "error: numbers count from 1"},
        {"figure -1", "figure -1"},
        {"figure  Slope map ", "figure Slope map"},
        {"enlarge", "error: give a number (from 1) or words of a title"},
        {"wait", "wait idle"},
        {"WAIT IDLE", "wait idle"},
        {"wait 1.5s", "wait 1500"},
        {"wait 500", "wait 500"},
        {"wait 601s", "error: \"601s\": wait idle, or a time such as 500, 500ms or 2s (at most 10 minutes)"},
        {"wait -1", "error: \"-1\": wait idle, or a time such as 500, 500ms or 2s (at most 10 minutes)"},
        {"caption 3s", "caption \"3s\""},
        {"caption Hello there 3s", "caption \"Hello there\" 3s"},
        {"caption \"Hi\" 2", "error: \"2\": write the time as 3s or 1500ms"},
        {"caption \"Hi", "error: the text has no closing quote"},
        {"title Week 1 | Maps 2s", "title \"Week 1 | Maps\" 2s"},
        {"title | Maps", "error: title <text> [| <line under it>] [seconds, e.g. 3s]"},
        {"zoom OUT 2s", "zoom out 2s"},
        {"zoom the figures", "zoom thefigures"},
        {"highlight 10, 20, 300, 200 2s", "highlight 10,20,300,200 2s"},
        {"record start \"my talk.mp4\" 30fps", "record start \"my talk.mp4\" 30"},
        {"record start talk.mp4 121", "error: \"121\": frames a second, 1 to 120"},
        {"record", "error: record start <file.mp4> [fps], or record stop"},
        {"record end now", "record stop"},
        {"screenshot shot.png answer area", "screenshot shot.png answer area"},
        {"screenshot", "error: screenshot <file.png> [region]"},
        {"resize 1600 X 1000", "resize 1600x1000"},
        {"resize 639x480", "error: 639x480: the window is between 640x480 and 7680x4320"},
        {"resize big", "error: \"big\": write the size as WIDTHxHEIGHT, e.g. 1600x1000"},
        {"scroll answer up", "scroll answer -300"},
        {"scroll answer end", "scroll answer bottom"},
        {"scroll answer", "error: \"\": give points (positive scrolls down), top or bottom"},
        {"scroll figures 10",
         "error: \"figures\" does not scroll: use one of navigation, home, model, answer, inputs, explanation"},
        {"theme", "theme toggle"},
        {"theme Dark", "theme dark"},
        {"theme blue", "error: \"blue\": use dark, light or toggle"},
        {"nav", "nav toggle"},
        {"navigation off", "nav hide"},
        {"toggle theme", "theme toggle"},
        {"toggle sound", "error: toggle \"sound\": use toggle nav or toggle theme"},
        {"close banner", "close reading"},
        {"close door", "error: close \"door\": use close, or close reading"},
        {"tab meaning", "tab explanation"},
        {"tab maps", "error: \"maps\": use inputs, figures or explanation"},
        {"copy answer", "copy answer"},
        {"plan dark mode", "plan dark mode"},
        {"do", "error: give a sentence"},
        {"say hello", "narrate hello"},
        {"state out.json", "state out.json"},
    };
    for (const auto& [line, text] : cases) EXPECT_EQ(read_back(line), text) << line;
}

TEST(ActionLine, FloatsAndSecondsAreWrittenShortest) {
    EXPECT_EQ(action_text(act::Resize{800.5f, 600.0f}), "resize 800.5x600");
    EXPECT_EQ(action_text(act::Scroll{"answer", {ScrollAmount::Kind::Points, -120.25f}}), "scroll answer -120.25");
    EXPECT_EQ(format_seconds_arg(1.5f), " 1.5s");
    EXPECT_EQ(format_seconds_arg(std::nullopt), "");
    EXPECT_EQ(action_text(act::Zoom{std::nullopt, 1.5f}), "zoom out 1.5s");
    EXPECT_EQ(action_text(act::Title{"Week 1", "", std::nullopt, std::nullopt, 3.0f}), "title \"Week 1\" 3s");
}

}  // namespace
}  // namespace desk
