#include "desktop/src/window/figure_rasters.hpp"

#include <algorithm>
#include <cmath>

#include "desktop/src/window/workers.hpp"

namespace desk {

std::uint32_t raster_width_for(float points, float pixels_per_point) {
    double pixels = static_cast<double>(points) * static_cast<double>(pixels_per_point);
    if (!(pixels >= kRasterWidthMin)) pixels = kRasterWidthMin;
    double steps = std::ceil(pixels / kRasterWidthStep);
    double width = std::min(steps * kRasterWidthStep, static_cast<double>(kRasterWidthMax));
    return static_cast<std::uint32_t>(width);
}

ShownSize enlarged_figure_size(float content_width, float content_height, float figure_width, float figure_height) {
    float k = std::min(0.86f * content_width / figure_width, (0.8f * content_height - 90.0f) / figure_height);
    // A tall figure in a low window is not squeezed below its own size to
    // fit the height (its text would be smaller than in the card): it keeps
    // its size as far as the width allows and the view scrolls.
    k = std::max(k, std::min(1.0f, 0.86f * content_width / figure_width));
    if (!(k >= 0.2f)) k = 0.2f;
    return {k * figure_width, k * figure_height};
}

bool request_figure_raster(TextureSlot& slot, const std::string& svg, const RasterRequest& request,
                           const WorkerSender& sender, std::shared_ptr<Waker> waker) {
    const RasterKey wanted{request.width, request.dark, request.stacked};
    // The size last answered counts even when no texture came back: a figure
    // that does not rasterise is asked for once per size and theme, not every frame.
    if (slot.current == wanted) return false;
    if (slot.pending) return false;
    slot.pending = wanted;
    RasterJob job;
    job.sender = sender;
    job.svg = svg;
    job.waker = std::move(waker);
    job.serial = request.serial;
    job.index = request.index;
    job.scale = static_cast<float>(request.width) / std::max(request.display_width, 1.0f);
    job.width = request.width;
    job.dark = request.dark;
    job.enlarged = request.enlarged;
    job.stacked = request.stacked;
    if (!start_raster_worker(std::move(job))) {
        // A worker that cannot start never answers; the slot keeps waiting, as
        // any request whose thread could not start.
        return false;
    }
    return true;
}

}  // namespace desk
