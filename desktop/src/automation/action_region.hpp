// Which widget of the window an action uses, by the name the last frame
// recorded it under, and that widget's rectangle in pixels of the window.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "desktop/src/action/action.hpp"
#include "desktop/src/action/regions.hpp"

namespace desk {

struct DesktopApp;

// The region name of the widget that `action` uses, present only when the
// last frame drew that widget. Never fails: a missing figure, capability or
// widget gives none.
std::optional<std::string> action_region(const DesktopApp& app, const Action& action);

// The region `text` as a pixel rectangle of the window at its current size
// and pixels per point; the resolver's error text when it is no region.
std::variant<PixelRect, std::string> region_rect_pixels(const DesktopApp& app, std::string_view text);

// The toolkit's pixels per point (1 without a toolkit context).
float screen_scale();

}  // namespace desk
