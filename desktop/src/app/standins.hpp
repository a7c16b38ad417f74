// Stand-ins for neighbours of the application core that have not landed:
// the answer figures and the formula layout. Each keeps the
// interface its caller uses, so that the command line and the self-test are
// complete around them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "desktop/src/app/data.hpp"
#include "qv-engine/src/text/json.hpp"

namespace desk {

// [SECTION] Answer figures

struct RasterImage {
    std::vector<std::uint8_t> rgba;
    float svg_width = 0, svg_height = 0;
    std::uint32_t width = 0, height = 0;
};

struct ShownFigure {
    std::string slug;
    std::string title;
    std::string caption;
    std::string svg;
    std::optional<RasterImage> raster;
};

// The engine's figures of a solved request (the compute request's JSON),
// each rasterised at `scale` pixels per SVG unit; a figure that does not
// render keeps no raster. Defined in figure_raster.cpp.
std::vector<ShownFigure> make_answer_figures(const ModelEntry& model, std::string_view request_json, bool dark,
                                             float scale);

// [SECTION] Formula layout

// Lays out a catalog math tree at a font size; a failure message, or nothing.
std::optional<std::string> layout_formula(const qv::JsonValue& math, float size);

}  // namespace desk
