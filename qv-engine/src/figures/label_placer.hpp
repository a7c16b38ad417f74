// The one label placer of every figure. Builders write each label
// where their geometry puts it; the finished figure then goes through
// `place_figure_labels`, which measures every text with the metrics of the
// figure fonts (DejaVu Sans, Sans Bold and Sans Mono) and moves a label that
// meets another text, the legend or a mark to the first free candidate
// position around where it stood (one that also meets no line when there is
// one, however far, when the line is solid), drawing a leader line back
// when it had to go far (from the mark it names: the point or arrow head
// nearest where it stood). A label written inside
// a frame (a grid's cell, a plot's frame) stays inside it. Where a label still meets a line (an edge's length
// its own edge, a dashed reference line, or a label with no clear place at
// all), the lines it meets are cut around it (an SVG mask), so no line runs
// through a text. Tick labels, axis titles, the note and the
// legend never move.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/figures/text_metrics.hpp"

namespace qv {

using LabelBox = TextBox;

struct LineSegment {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::size_t owner = 0;  // the drawn line it is part of
    bool dashed = false;     // a reference line, which may give way to a label
};

struct Ring {
    double cx = 0, cy = 0, r = 0;
    bool dashed = false;
};

// What a label must not meet (texts, legends, marks) and what it should
// rather not meet (lines and rings).
struct LabelBoard {
    LabelBox canvas;
    std::vector<LabelBox> texts;
    std::vector<LabelBox> legends;
    std::vector<LabelBox> marks;
    std::vector<LineSegment> lines;  // strokes, kept a stroke's width away
    std::vector<LineSegment> edges;  // hairlines: frames and cell borders
    std::vector<Ring> rings;
};

bool boxes_meet(const LabelBox& a, const LabelBox& b, double gap);
bool meets_hard(const LabelBoard& board, const LabelBox& box);
// A plated label meets a line only where a second line comes in: it lies
// on its own.
bool meets_line(const LabelBoard& board, const LabelBox& box, bool plated);

struct Placement {
    double dx = 0, dy = 0;  // the move from where the label stood
    bool leader = false;     // far enough that a line leads back
};

// The first free position for a label standing at `box`: where it stands
// when it meets nothing; else candidates around it, nearest first, one
// clear of solid lines before one that only misses texts and marks, however
// far (a dashed line or a ring, for reference, may be cut around a label
// near its place). A plated label (text on its own backing, an edge length)
// may lie on its own line (`own`, the owner of its segments; when none is
// given, the line passing nearest its middle) and keeps to it.
// A label written inside a cell or a plot frame (`room`) stays inside it:
// a cell's value moved into the next cell names the wrong cell.
Placement place_label(const LabelBoard& board, const LabelBox& box, bool plated,
                      std::optional<std::size_t> own = std::nullopt,
                      std::optional<LabelBox> room = std::nullopt);

// How many lines, rings and marks of an SVG fragment meet a box: where a
// legend would hide the least.
std::size_t drawing_meeting(std::string_view fragment, const LabelBox& box);

// The pass over a finished figure document.
std::string place_figure_labels(std::string_view svg);

}  // namespace qv
