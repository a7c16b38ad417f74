// The figures of a solved answer, drawn by the engine as SVG and rasterised
// with librsvg on cairo into straight-alpha RGBA for the window and the
// self-test.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

#include "desktop/src/app/figures.hpp"
#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"

namespace desk {

namespace {

// Straight alpha from cairo's premultiplied native-endian ARGB32.
void copy_unpremultiplied(cairo_surface_t* surface, RasterImage& image) {
    // Cairo may still hold drawing it has not written out. The flush makes the bytes read directly
    // below complete.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        // The stride counts bytes and may exceed four times the width, so each row's start is
        // computed from it and not from the packed output's row length.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const std::uint32_t px = row[x];
            const std::uint32_t a = px >> 24;
            std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            const std::uint32_t channels[3] = {(px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF};
            for (int c = 0; c < 3; ++c) {
                if (a == 255) {
                    out[c] = static_cast<std::uint8_t>(channels[c]);
                } else if (a == 0) {
                    // Kept apart from the division below, where a zero alpha would be the divisor.
                    out[c] = 0;
                } else {
                    // Dividing by the alpha fraction undoes the premultiplication, and adding 0.5
                    // before truncation rounds to nearest: a channel of 10 with alpha 51 gives 10
                    // / 0.2 + 0.5 = 50.5, stored as 50. The clamp keeps the cast within a byte if
                    // a channel exceeds its alpha.
                    double v = static_cast<double>(channels[c]) / (static_cast<double>(a) / 255.0) + 0.5;
                    out[c] = static_cast<std::uint8_t>(std::clamp(std::trunc(v), 0.0, 255.0));
                }
            }
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
}

// The figure's sanitised document, ready to measure and draw; nullptr when
// it is empty or cannot be read. No base file: nothing outside the document
// is ever loaded.
RsvgHandle* open_figure(std::string_view svg, bool dark) {
    // The caller owns the returned handle and must release it with g_object_unref. The document is
    // parsed during the load call, so the local text need not outlive this function.
    if (svg.empty()) return nullptr;
    const std::string text = sanitize_figure_svg(svg, dark);
    force_figure_fonts();
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
    if (handle == nullptr && error != nullptr) g_error_free(error);
    return handle;
}

}  // namespace

// Works in stages that each can end in nothing: load, measure, draw, convert. Every exit after the
// load has to release the handle, and every exit after the surface is created has to destroy that
// too.
std::optional<RasterImage> rasterize_figure(std::string_view svg, bool dark, float scale) {
    RsvgHandle* handle = open_figure(svg, dark);
    if (handle == nullptr) return std::nullopt;
    GError* error = nullptr;
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        g_object_unref(handle);
        return std::nullopt;
    }
    RasterImage image;
    image.svg_width = static_cast<float>(w);
    image.svg_height = static_cast<float>(h);
    // The scale may come back smaller than asked. A 520 by 340 document at scale 10 would be 5200
    // pixels wide, so the scale drops to 4096 / 520, about 7.88, and the image becomes 4096 by
    // 2679.
    const RasterSize size = raster_size(image.svg_width, image.svg_height, scale);
    image.width = size.width;
    image.height = size.height;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(image.width), static_cast<int>(image.height));
    cairo_t* cr = cairo_create(surface);
    // Draws with the scale that raster_size settled on; the requested one would push part of a
    // shrunk figure off the surface.
    cairo_scale(cr, size.scale, size.scale);
    // The viewport stays in the document's own units, because the context's scale already turns
    // them into pixels.
    RsvgRectangle viewport{0, 0, w, h};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error) != FALSE;
    // Cairo keeps the first error in the context, so a surface that could not be created also
    // shows up here. The status has to be read before the context is destroyed.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok || !drawn) {
        if (error != nullptr) g_error_free(error);
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    copy_unpremultiplied(surface, image);
    cairo_surface_destroy(surface);
    return image;
}

namespace {

// The engine's figure list for a solved request, each figure's texts and SVG;
// `finish` completes a figure (rasterises it or reads its size).
template <typename Finish>
std::vector<ShownFigure> collect_answer_figures(const ModelEntry& model, std::string_view request_json,
                                                Finish finish) {
    // Shared by both ways of listing figures, which differ only in the callback. A reply that
    // fails to parse or is no array leaves this list empty.
    std::vector<ShownFigure> shown;
    const std::string reply = qv::figures_for_request(model.accessor(), request_json);
    qv::JsonParseResult parsed = qv::json_parse(reply);
    if (parsed.error || parsed.value.kind != qv::JsonKind::Array) return shown;
    for (const qv::JsonValue& f : parsed.value.items) {
        ShownFigure figure;
        figure.slug = std::string(qv::json_get_string(f, "slug"));
        figure.title = std::string(qv::json_get_string(f, "title"));
        figure.caption = std::string(qv::json_get_string(f, "caption"));
        figure.svg = std::string(qv::json_get_string(f, "svg"));
        // Runs once the SVG text is in place, since both callbacks read it, and before the figure
        // is moved into the list.
        finish(figure);
        shown.push_back(std::move(figure));
    }
    return shown;
}

}  // namespace

std::vector<ShownFigure> make_answer_figures(const ModelEntry& model, std::string_view request_json, bool dark,
                                             float scale) {
    // A failed rasterisation only leaves this figure's raster empty; its texts and SVG still reach
    // the list.
    return collect_answer_figures(model, request_json, [&](ShownFigure& figure) {
        figure.raster = rasterize_figure(figure.svg, dark, scale);
    });
}

std::string request_without_figure_clock(std::string_view request_json) {
    qv::JsonParseResult parsed = qv::json_parse(request_json);
    // Only an object can take the two settings below, so other input goes back byte for byte.
    if (parsed.error || parsed.value.kind != qv::JsonKind::Object) return std::string(request_json);
    qv::json_set(parsed.value, "budget", qv::json_from_i64(static_cast<std::int64_t>(qv::kFigureRunCapMax)));
    qv::json_set(parsed.value, "clock", qv::json_bool(false));
    return qv::json_write(parsed.value);
}

std::vector<ShownFigure> read_answer_figures(const ModelEntry& model, std::string_view request_json) {
    // Needs neither theme nor scale, because nothing is drawn: the raster stays empty and only the
    // size is filled in.
    return collect_answer_figures(model, request_json, [](ShownFigure& figure) {
        if (std::optional<std::pair<float, float>> size = figure_document_size(figure.svg)) {
            figure.svg_width = size->first;
            figure.svg_height = size->second;
        }
    });
}

std::optional<std::pair<float, float>> figure_document_size(std::string_view svg) {
    // The size does not depend on the theme's colours, only on the sanitised
    // coordinates the renderer would read.
    RsvgHandle* handle = open_figure(svg, false);
    if (handle == nullptr) return std::nullopt;
    gdouble w = 0, h = 0;
    const bool known = rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) != FALSE;
    // Released before the result is checked, so that both outcomes free the handle.
    g_object_unref(handle);
    if (!known) return std::nullopt;
    return std::make_pair(static_cast<float>(w), static_cast<float>(h));
}

}  // namespace desk
