// The network canvas: a stated network drawn with its nodes evenly on a
// circle in the order of their numbers (a layout without meaning), each edge
// a straight segment with an optional label, each node a coloured circle with
// an optional ring and a label pushed away from the middle, and a legend row
// along the bottom.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"

namespace geo {

struct NetCanvas {
    qv::SvgCanvas canvas;
    std::vector<Point> positions;
    Point centre;
    std::vector<Point> edge_labels;  // where the edge labels so far stand
    bool labels_beside = false;      // node labels below right of the node (a grid), not away from the middle
};

// The rows and columns of the grid whose neighbours (rook's: the four
// sides; or queen's: corners too) a weights matrix links, its units
// numbered row by row; nothing when the links are not a whole grid's.
std::optional<std::pair<std::size_t, std::size_t>> weights_grid_shape(const std::vector<std::vector<double>>& W);

// The nodes placed row by row on a grid of `rows` × `columns` inside the
// box from `top_left` to `bottom_right`, their labels beside them.
void net_place_on_grid(NetCanvas& canvas, std::size_t rows, std::size_t columns, Point top_left, Point bottom_right);

struct FigureEdge {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    std::optional<double> length;
};

struct NetLegendEntry {
    std::string cls;
    std::string label;
};

// n nodes on a circle of the given radius; node 0 at the top for odd n.
NetCanvas net_canvas(std::size_t n, double radius, Point centre, double height);

// The request's "edges" input: node numbers 0 to 60, at least one edge.
std::optional<std::vector<FigureEdge>> read_figure_edges(const FigureRequest& request);

void net_draw_edge(NetCanvas& canvas, std::size_t i, std::size_t j, std::string_view cls, std::string_view label);
void net_draw_node(NetCanvas& canvas, std::size_t i, std::string_view cls, bool ring, std::string_view label);
void net_draw_legend(NetCanvas& canvas, const std::vector<NetLegendEntry>& rows);

}  // namespace geo
