// The figures of a solved answer, drawn by the engine as SVG and rasterised
// with librsvg into RGBA pixels for the window and the self-test.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>

#include "desktop/src/app/standins.hpp"
#include "qv-engine/src/figures/figure_chooser.hpp"

namespace desk {

namespace {

// Straight (not premultiplied) RGBA from cairo's premultiplied native-endian ARGB32.
std::optional<RasterImage> rasterise_svg(const std::string& svg, float scale) {
    // GLib expects a null error before each call that may set it; a failed load returns at once,
    // so the render below can reuse the variable.
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return std::nullopt;
    }
    gdouble w = 0;
    gdouble h = 0;
    // Written as !(w > 0) so that a NaN size is refused along with zero and negative ones.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || !(w > 0) || !(h > 0)) {
        g_object_unref(handle);
        return std::nullopt;
    }
    RasterImage image;
    image.svg_width = static_cast<float>(w);
    image.svg_height = static_cast<float>(h);
    // Rounded up so that a fractional edge keeps its pixel: a width of 100.5 at scale 1.5 is
    // 150.75, which gives 151.
    image.width = static_cast<std::uint32_t>(std::ceil(w * scale));
    image.height = static_cast<std::uint32_t>(std::ceil(h * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(image.width),
                                                          static_cast<int>(image.height));
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(image.width), static_cast<double>(image.height)};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // The surface has its own reference and outlives the context, since its pixels are read below.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    // Cairo requires a flush before the pixels are read directly, so that pending drawing reaches
    // memory.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        // Source rows advance by cairo's stride in bytes, while the output rows are packed at
        // width * 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (std::uint32_t x = 0; x < image.width; ++x) {
            // Reading the pixel as one 32-bit word keeps alpha in the top byte on either byte
            // order.
            const std::uint32_t px = row[x];
            const std::uint8_t a = px >> 24;
            // Divides the colour by alpha, rounding to nearest: c = 64 with a = 128 gives (16320 +
            // 64) / 128 = 128. Zero alpha gives 0 instead of dividing by zero, and the cap keeps a
            // colour above its alpha from wrapping.
            auto unpremultiply = [a](std::uint32_t c) -> std::uint8_t {
                return a == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            out[0] = unpremultiply((px >> 16) & 0xFF);
            out[1] = unpremultiply((px >> 8) & 0xFF);
            out[2] = unpremultiply(px & 0xFF);
            out[3] = a;
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

}  // namespace

// Figures keep the order of the engine's reply, and a reply that does not parse gives an empty
// list.
std::vector<ShownFigure> make_answer_figures(const ModelEntry& model, std::string_view request_json, bool /*dark*/,
                                             float scale) {
    std::vector<ShownFigure> shown;
    const std::string reply = qv::figures_for_request(model.accessor(), request_json);
    qv::JsonParseResult parsed = qv::json_parse(reply);
    if (parsed.error) return shown;
    for (const qv::JsonValue& f : parsed.value.items) {
        ShownFigure figure;
        figure.slug = std::string(qv::json_get_string(f, "slug"));
        figure.title = std::string(qv::json_get_string(f, "title"));
        figure.caption = std::string(qv::json_get_string(f, "caption"));
        figure.svg = std::string(qv::json_get_string(f, "svg"));
        // A scale that is zero, negative or NaN becomes 1. A figure that cannot be rasterised is
        // still listed, with its texts and SVG.
        figure.raster = rasterise_svg(figure.svg, scale > 0 ? scale : 1.0f);
        shown.push_back(std::move(figure));
    }
    return shown;
}

}  // namespace desk
