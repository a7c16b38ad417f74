/*
 * Finds the screen region an automation action concerns, and turns a region text into a pixel
 * rectangle. A name is first built from the action's type and arguments, then handed out only if
 * the last layout holds a region of that name. Both lookups read app.last_layout, so they describe
 * the frame laid out last, not changes made since.
 */
#include "desktop/src/automation/action_region.hpp"

#include <cmath>

#include <imgui.h>

#include "desktop/src/app/search.hpp"
#include "desktop/src/window/actions.hpp"
#include "desktop/src/window/app.hpp"

namespace desk {

namespace {

// Item indexes start at 0 but region names count from 1: index 0 with "figure:" gives "figure:1".
// If the titles or the choice fail, there is no region.
std::optional<std::string> figure_region(const DesktopApp& app, const ItemRef& which, std::string_view prefix) {
    ArgResult<std::vector<std::string>> titles = figure_titles(app);
    if (std::holds_alternative<ArgError>(titles)) return std::nullopt;
    ArgResult<std::size_t> i = choose_item(which, std::get<std::vector<std::string>>(titles));
    if (std::holds_alternative<ArgError>(i)) return std::nullopt;
    return std::string(prefix) + std::to_string(std::get<std::size_t>(i) + 1);
}

// "input:" and the symbol as the frame spelled it when one matches the
// input text in any ASCII case, else as the step wrote it.
std::string input_region(const std::map<std::string, Rect>& regions, const std::string& input) {
    const std::string wanted = ascii_lowercase(input);
    for (const auto& [name, rect] : regions) {
        // "input:" is six characters, so the length test alone rules out "input:dx" for the input
        // "d" before any text is folded and compared.
        if (name.size() > 5 && name.size() == input.size() + 6 && name.rfind("input:", 0) == 0 &&
            ascii_lowercase(std::string_view(name).substr(6)) == wanted) {
            return name;
        }
    }
    return "input:" + input;
}

std::optional<std::string> region_name(const DesktopApp& app, const Action& action) {
    const std::map<std::string, Rect>& regions = app.last_layout.regions;
    return std::visit(
        [&](const auto& a) -> std::optional<std::string> {
            using A = std::decay_t<decltype(a)>;
            // Each action type picks its branch at compile time; a type without one reaches the
            // last else and has no region.
            if constexpr (std::is_same_v<A, act::Home>) return "home_button";
            else if constexpr (std::is_same_v<A, act::Search>) return "search_box";
            else if constexpr (std::is_same_v<A, act::Choose>) return "result:" + std::to_string(a.index);
            else if constexpr (std::is_same_v<A, act::Open>) {
                // Opening a model without naming a capability points at no single region.
                if (!a.capability) return std::nullopt;
                ArgResult<std::string> model = resolve_model_id(a.model);
                if (const std::string* id = std::get_if<std::string>(&model)) {
                    ArgResult<std::string> key = resolve_capability_key(*id, *a.capability);
                    if (const std::string* k = std::get_if<std::string>(&key)) return "capability:" + *k;
                }
                // The bare prefix stands for a model or key that did not resolve; action_region
                // then finds it only if the layout has a region of exactly that name.
                return std::string("capability:");
            } else if constexpr (std::is_same_v<A, act::Ask>) return "ask_box";
            else if constexpr (std::is_same_v<A, act::Set>) return input_region(regions, a.input);
            else if constexpr (std::is_same_v<A, act::Find>) return "find";
            else if constexpr (std::is_same_v<A, act::Compute>) return "compute_button";
            else if constexpr (std::is_same_v<A, act::Reset>) return "reset_button";
            else if constexpr (std::is_same_v<A, act::Tab>) {
                switch (a.tab) {
                    case TabName::Inputs: return "tab:inputs";
                    case TabName::Figures: return "tab:figures";
                    default: return "tab:explanation";
                }
            } else if constexpr (std::is_same_v<A, act::SelectFigure>) return figure_region(app, a.which, "figure_tab:");
            else if constexpr (std::is_same_v<A, act::Enlarge>) return figure_region(app, a.which, "figure:");
            else if constexpr (std::is_same_v<A, act::NextFigure>) return "next_button";
            else if constexpr (std::is_same_v<A, act::PreviousFigure>) return "previous_button";
            else if constexpr (std::is_same_v<A, act::Reading>) {
                // Only a choice given as a number can be matched to a numbered region.
                const std::uint64_t* k = std::get_if<std::uint64_t>(&a.which);
                if (k == nullptr) return std::nullopt;
                std::string closest = "closest:" + std::to_string(*k);
                // A "closest:" region on screen takes precedence over the "reading:" one of the
                // same number.
                return regions.contains(closest) ? closest : "reading:" + std::to_string(*k);
            } else if constexpr (std::is_same_v<A, act::Close>) return "close_button";
            else if constexpr (std::is_same_v<A, act::About>) return "about_button";
            else if constexpr (std::is_same_v<A, act::Theme>) return "theme_button";
            else if constexpr (std::is_same_v<A, act::Nav>) return "nav_button";
            else if constexpr (std::is_same_v<A, act::CopyAnswer>) return "copy_button";
            else return std::nullopt;
        },
        action);
}

}  // namespace

std::optional<std::string> action_region(const DesktopApp& app, const Action& action) {
    std::optional<std::string> name = region_name(app, action);
    // The built name is only a candidate: a button or tab absent from the last layout yields
    // nothing, so callers never get a name without a rectangle.
    if (!name || !app.last_layout.regions.contains(*name)) return std::nullopt;
    return name;
}

float screen_scale() {
    // Without an ImGui context, or with a scale that is not positive, 1 keeps later
    // multiplications meaningful.
    if (ImGui::GetCurrentContext() == nullptr) return 1.0f;
    float ppp = ImGui::GetIO().DisplayFramebufferScale.x;
    return ppp > 0 ? ppp : 1.0f;
}

std::variant<PixelRect, std::string> region_rect_pixels(const DesktopApp& app, std::string_view text) {
    const float ppp = screen_scale();
    float w = 0, h = 0;
    // DisplaySize is in logical units, so it is scaled to pixels: 1280 at scale 2 is 2560. Without
    // a context the screen counts as 0 x 0.
    if (ImGui::GetCurrentContext() != nullptr) {
        w = ImGui::GetIO().DisplaySize.x * ppp;
        h = ImGui::GetIO().DisplaySize.y * ppp;
    }
    return resolve_region(text, app.last_layout.regions, round_to_count(w), round_to_count(h), ppp);
}

}  // namespace desk
