// Keeping a figure's textures at the pixel size it is shown at: the sizes
// the figures panel and the enlarged figure ask for, and the request that
// starts a raster worker when a slot's texture does not match.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "desktop/src/window/app.hpp"

namespace desk {

inline constexpr std::uint32_t kRasterWidthStep = 48;
inline constexpr std::uint32_t kRasterWidthMin = 64;
inline constexpr std::uint32_t kRasterWidthMax = 4096;

// A picture `points` wide at `pixels_per_point`: at least 64 pixels, rounded
// up to a multiple of 48, at most 4096 (300 points at 2 give 624).
std::uint32_t raster_width_for(float points, float pixels_per_point);

// The size the enlarged figure is shown at in a content area W × H: the
// largest that fits, k = min(0.86 W / w, (0.8 H − 90) / h), but never below
// the figure's own size while 0.86 W allows it (the view then scrolls), and
// at least 0.2.
struct ShownSize {
    float width = 0, height = 0;
};
ShownSize enlarged_figure_size(float content_width, float content_height, float figure_width, float figure_height);

struct RasterRequest {
    std::uint32_t width = 0;
    bool dark = false;
    std::uint64_t serial = 0;
    float display_width = 1;
    std::size_t index = 0;
    bool enlarged = false;
    bool stacked = false;
};

// Starts a raster worker for the slot unless its current (width, dark) is
// the one wanted, whether or not a texture came back for it, or a request
// is already pending. True when a worker was started.
bool request_figure_raster(TextureSlot& slot, const std::string& svg, const RasterRequest& request,
                           const WorkerSender& sender, std::shared_ptr<Waker> waker);

}  // namespace desk
