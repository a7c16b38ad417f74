/*
 * Lays out the nodes of a network, on a circle or on a grid, and writes its edges, nodes and
 * legend as SVG into the canvas body. A canvas starts in net_canvas; net_place_on_grid may then
 * replace the positions, and must do so before anything is drawn because the drawing functions
 * read them at once. SVG paints in order, so edges drawn before nodes end underneath the circles.
 * The canvas also remembers where edge labels stand, so that later edges can avoid them.
 */
#include "geospatial-analytics/src/figures/kit/net_canvas.hpp"

#include <cmath>

#include "qv-engine/src/figures/text_metrics.hpp"
#include "qv-engine/src/units/unit_char.hpp"

namespace geo {

namespace {

constexpr double kPi = 3.141592653589793;

// Reads a whole decimal number after trimming space and at most one plus sign. Empty text, a minus
// sign, a decimal point or a value beyond 64 bits gives nothing.
std::optional<std::uint64_t> node_number(std::string_view text) {
    std::string_view t = qv::trim_unicode_space(text);
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap silently. With v =
        // 1844674407370955161 a digit 5 still fits, as it gives exactly UINT64_MAX, and a digit 6
        // is refused.
        if (v > (UINT64_MAX - digit) / 10) return std::nullopt;
        v = v * 10 + digit;
    }
    return v;
}

}  // namespace

NetCanvas net_canvas(std::size_t n, double radius, Point centre, double height) {
    NetCanvas c;
    c.canvas.height = height;
    c.centre = centre;
    const double count = static_cast<double>(n);
    // An even count is turned by half a step, so four nodes form an upright square with node 0 at
    // the top right, at -45 degrees. With n = 0 the loop below never runs and the positions stay
    // empty.
    const double offset = n % 2 == 0 ? kPi / count : 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double a = 2 * kPi * static_cast<double>(k) / count - kPi / 2 + offset;
        c.positions.push_back({centre.first + radius * std::cos(a), centre.second + radius * std::sin(a)});
    }
    return c;
}

std::optional<std::pair<std::size_t, std::size_t>> weights_grid_shape(const std::vector<std::vector<double>>& W) {
    const std::size_t n = W.size();
    // The matrix must be square, because linked reads both W[i][j] and W[j][i].
    for (const std::vector<double>& row : W)
        if (row.size() != n) return std::nullopt;
    // A weight in either direction makes a link, so a matrix with uneven weights can still match.
    // The diagonal is not looked at, as matches only asks about j > i.
    auto linked = [&](std::size_t i, std::size_t j) { return W[i][j] != 0 || W[j][i] != 0; };
    // Whether the links are exactly those of the grid, rook's or queen's.
    auto matches = [&](std::size_t columns, bool queen) {
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                // With j > i the row of j is never the smaller one, so this unsigned difference
                // cannot wrap; the columns can come in either order and need the test below.
                const std::size_t dr = j / columns - i / columns;
                const std::size_t ci = i % columns, cj = j % columns;
                const std::size_t dc = ci > cj ? ci - cj : cj - ci;
                // With 3 columns, units 2 and 3 follow each other but lie at opposite ends of two
                // rows: dr = 1 and dc = 2, so they are neighbours under neither rule.
                const bool neighbours = queen ? dr <= 1 && dc <= 1 : dr + dc == 1;
                if (neighbours != linked(i, j)) return false;
            }
        return true;
    };
    // Both sides must be at least 2, so a single row or column is never taken for a grid. Six
    // units are tried as 2 by 3 and then as 3 by 2, and the first match wins.
    for (std::size_t rows = 2; rows * 2 <= n; ++rows) {
        if (n % rows != 0 || n / rows < 2) continue;
        const std::size_t columns = n / rows;
        if (matches(columns, false) || matches(columns, true)) return std::pair{rows, columns};
    }
    return std::nullopt;
}

void net_place_on_grid(NetCanvas& c, std::size_t rows, std::size_t columns, Point top_left, Point bottom_right) {
    // A single column has no gap to divide by, so its step is 0 and it stays at the left side of
    // the box. Three columns from 100 to 500 get a step of 200.
    const double dx = columns > 1 ? (bottom_right.first - top_left.first) / static_cast<double>(columns - 1) : 0;
    const double dy = rows > 1 ? (bottom_right.second - top_left.second) / static_cast<double>(rows - 1) : 0;
    c.positions.clear();
    for (std::size_t k = 0; k < rows * columns; ++k)
        c.positions.push_back({top_left.first + dx * static_cast<double>(k % columns),
                               top_left.second + dy * static_cast<double>(k / columns)});
    c.centre = {(top_left.first + bottom_right.first) / 2, (top_left.second + bottom_right.second) / 2};
    c.labels_beside = true;
}

std::optional<std::vector<FigureEdge>> read_figure_edges(const FigureRequest& request) {
    const std::optional<qv::TypedInput> t = qv::coerce_request_input(request, "edges");
    if (!t || t->kind() != qv::TypedInput::Kind::Edges) return std::nullopt;
    std::vector<FigureEdge> edges;
    for (const qv::Edge& e : t->as_edges()) {
        const auto from = node_number(e.from), to = node_number(e.to);
        // One unreadable or too large node number refuses the whole input, so a figure never shows
        // part of a network.
        if (!from || !to || *from > 60 || *to > 60) return std::nullopt;
        edges.push_back({*from, *to, e.weight});
    }
    if (edges.empty()) return std::nullopt;
    return edges;
}

void net_draw_edge(NetCanvas& c, std::size_t i, std::size_t j, std::string_view cls, std::string_view label) {
    using qv::svg_num1;
    // The indexes are not checked here: both must be below the size of positions.
    const Point p = c.positions[i], q = c.positions[j];
    c.canvas.body += "<path class=\"" + std::string(cls) + "\" d=\"M" + svg_num1(p.first) + "," + svg_num1(p.second) +
                     " L" + svg_num1(q.first) + "," + svg_num1(q.second) + "\"/>";
    if (label.empty()) return;
    // At the middle of the edge, or a third of the way along where the middle
    // is taken by another edge's label (two diagonals crossing at their middles).
    double t = 0.5;
    // Labels written earlier within 24 pixels of this edge's midpoint push the new one to a third
    // of the way from i to j. The result therefore depends on the order in which edges are drawn.
    for (const Point& other : c.edge_labels)
        if (std::hypot(other.first - (p.first + q.first) / 2, other.second - (p.second + q.second) / 2) < 24) t = 1.0 / 3;
    const double mx = p.first + t * (q.first - p.first), my = p.second + t * (q.second - p.second);
    c.edge_labels.push_back({mx, my});
    const double w = qv::text_width(label, qv::text_style_of_class("qvp-vt"));
    // The backing box goes in before the text so that it hides the line and not the label. It
    // leaves 4 pixels on each side: text 40 wide gets a box of 48.
    c.canvas.body += "<rect class=\"qvp-ka\" x=\"" + svg_num1(mx - 4 - w / 2) + "\" y=\"" + svg_num1(my - 12) +
                     "\" width=\"" + svg_num1(w + 8) + "\" height=\"16\" rx=\"3\"/>";
    qv::svg_text_clamped(c.canvas, "middle", "qvp-vt", label, mx, my);
}

void net_draw_node(NetCanvas& c, std::size_t i, std::string_view cls, bool ring, std::string_view label) {
    using qv::svg_num1;
    const auto [x, y] = c.positions[i];
    // The ring of radius 15 is drawn first, so that the node of radius 10 lies on top and leaves a
    // band of it showing.
    if (ring) c.canvas.body += "<circle class=\"qvp-k\" cx=\"" + svg_num1(x) + "\" cy=\"" + svg_num1(y) + "\" r=\"15\"/>";
    c.canvas.body += "<circle class=\"" + std::string(cls) + "\" cx=\"" + svg_num1(x) + "\" cy=\"" + svg_num1(y) +
                     "\" r=\"10\"/>";
    // On a grid the label goes below right of its node, clear of the links
    // that leave it level and upright.
    const double dx = c.labels_beside ? 0.6 : x - c.centre.first, dy = c.labels_beside ? 0.8 : y - c.centre.second;
    // The lower bound avoids dividing by zero for a node exactly at the centre. Its direction is
    // then (0, 0), and the label is centred just under the node's middle.
    const double len = std::max(std::hypot(dx, dy), 1e-9);
    const double ux = dx / len, uy = dy / len;
    const std::string_view anchor = ux > 0.3 ? "start" : ux < -0.3 ? "end" : "middle";
    // A label such as "A (3)" is split into "A" and "(3)"; skipping one character past the split
    // drops the space.
    const std::size_t split = label.find(" (");
    const std::string_view line1 = split == std::string_view::npos ? label : label.substr(0, split);
    const std::string_view line2 = split == std::string_view::npos ? std::string_view() : label.substr(split + 1);
    const double w = 7.8 * static_cast<double>(std::max(char_count(line1), char_count(line2)));
    double tx = x + 22 * ux;
    double ty = y + 22 * uy + 5;
    const double left = anchor == "start" ? tx : anchor == "end" ? tx - w : tx - w / 2;
    // The estimated text box is kept between 6 and 514. A start-anchored label at 480 that is 78
    // wide would reach 558, so it moves left by 44 to 436.
    if (left < 6) tx += 6 - left;
    else if (left + w > 514) tx -= left + w - 514;
    // Above a node, a two-line label is raised by one line, so that its second line and not its
    // first stands next to the node.
    if (!line2.empty() && uy < -0.3) ty -= 15;
    // Both lines name their node: moved off it, they keep a leader to it.
    const std::string names = " data-mark=\"" + svg_num1(x) + " " + svg_num1(y) + "\"";
    qv::svg_text_clamped(c.canvas, anchor, "qvp-bt", line1, tx, ty, names);
    if (!line2.empty()) qv::svg_text_clamped(c.canvas, anchor, "qvp-lt", line2, tx, ty + 15, names);
}

void net_draw_legend(NetCanvas& c, const std::vector<NetLegendEntry>& rows) {
    using qv::svg_num1;
    const double y = c.canvas.height - 12;
    double x = 16;
    c.canvas.body += "<g class=\"qvp-key\">";
    for (const NetLegendEntry& row : rows) {
        c.canvas.body += "<circle class=\"" + row.cls + "\" cx=\"" + svg_num1(x + 6) + "\" cy=\"" + svg_num1(y - 4) +
                         "\" r=\"6\"/>";
        qv::svg_text_clamped(c.canvas, "start", "qvp-lt", row.label, x + 16, y);
        // The step covers the 16 pixels from the entry's start to its text, the text itself and a
        // gap of 14. Entries stay on one row however many there are.
        x += qv::text_width(row.label, qv::text_style_of_class("qvp-lt")) + 30;
    }
    c.canvas.body += "</g>";
}

}  // namespace geo
