// The figures of a solved answer: the engine draws them as SVG, and they are
// turned into straight-alpha RGBA pixels for the window and the self-test.
// Before rasterising, the SVG text is sanitised so that extreme coordinates
// cannot stall the renderer; in the dark theme three greys are lightened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/src/app/data.hpp"

namespace desk {

struct RasterImage {
    std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, straight alpha, rows top to bottom
    float svg_width = 0, svg_height = 0;  // the document's own size (user units)
    std::uint32_t width = 0, height = 0;  // pixels
};

struct ShownFigure {
    std::string slug;
    std::string title;
    std::string caption;
    std::string svg;  // kept so that the figure can be rasterised again
    std::optional<RasterImage> raster;  // none when rasterising failed or was left to the window
    // The document's own size (user units) when it was read without being
    // rasterised; 0 when it was not read or does not parse.
    float svg_width = 0, svg_height = 0;
};

inline constexpr std::uint32_t kMaxRasterSide = 4096;
// Numbers beyond this are cut before rendering.
inline constexpr double kMaxFigureNumber = 100000.0;

// The engine's figures of a solved request (the compute request's JSON, as
// the compute bridge wrote it), each rasterised at `scale` pixels per SVG
// unit; a figure that does not render keeps no raster. A figure list that is
// not JSON gives no figures.
std::vector<ShownFigure> make_answer_figures(const ModelEntry& model, std::string_view request_json, bool dark,
                                             float scale);

// The compute request asking the engine for its figures with the full run
// cap and without the wall clock, so that the figures made do not depend on
// the machine's speed (the self-test's counts); a text that is not a JSON
// object is returned unchanged.
std::string request_without_figure_clock(std::string_view request_json);

// The engine's figures of a solved request with their SVG documents read
// for their size but not rasterised: the window rasterises each once, at the
// size it shows it.
std::vector<ShownFigure> read_answer_figures(const ModelEntry& model, std::string_view request_json);

// The size of an SVG document (user units), or nothing when it does not parse.
std::optional<std::pair<float, float>> figure_document_size(std::string_view svg);

// Pixels of one figure, or nothing (empty or unreadable SVG). The scale
// shrinks, when needed, so that neither side passes 4096 pixels.
std::optional<RasterImage> rasterize_figure(std::string_view svg, bool dark, float scale);

// [SECTION] Sanitising (figure_sanitize.cpp)

// The SVG text with its coordinate attributes limited, and in the dark
// theme the three greys of the figure style lightened.
std::string sanitize_figure_svg(std::string_view svg, bool dark);
// A shading's range as the theme shows it: the figures say "light A to
// dark B", which the dark theme turns round ("dark A to light B"). For the
// figure's texts and its caption.
std::string shade_range_for_theme(std::string_view text, bool dark);
// Every number token of an attribute value through clamp_number_token.
std::string clamp_numbers_in_text(std::string_view value);
// Appends one number token: copied unless it reads beyond ±100000; an
// infinite one is written "0", a large one limited with two decimals.
void clamp_number_token(std::string& out, std::string_view token);
// Path data of absolute moves and lines far outside the figure clipped to a
// frame 4000 units around it; any other path has its numbers limited.
std::string sanitize_path_data(std::string_view d);

// The pixel size of a figure at a scale, and the scale actually used: the
// whole figure fits in 4096 by 4096 pixels (a side of 0 becomes 1).
struct RasterSize {
    std::uint32_t width = 1, height = 1;
    float scale = 1;
};
RasterSize raster_size(float svg_width, float svg_height, float scale);

// [SECTION] Font databases (figure_fonts.cpp)

// The fonts figures are drawn with (DejaVu Sans, Bold and Mono; serif and
// sans-serif are DejaVu Sans, monospace DejaVu Sans Mono), installed as the
// process's font configuration on first use. False when it could not be built.
bool force_figure_fonts();
// The fonts of the title and caption cards of recordings (Liberation Sans,
// with DejaVu Sans behind it); a configuration of its own, built on first
// use, that the card renderer makes current while it draws.
void* force_card_fonts();

}  // namespace desk
