// The network of an answer: the edges of an edges input (or of outputs that
// list edges), its nodes on an ellipse or at the coordinates a two-column
// matrix input gives, the nodes the answer names filled, those the other
// inputs name ringed, and one number per node written under it.
#include <algorithm>
#include <cmath>

#include "qv-engine/src/coerce/coerce.hpp"
#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/units/unit_char.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

// Limits past which no network is drawn; fig_graph checks the edges first and the nodes once they
// are collected.
constexpr std::size_t kMaxEdges = 60;
constexpr std::size_t kMaxNodes = 32;

// texts[i] is written under nodes[i], so the output must list its numbers in the order of
// Graph::nodes.
struct NodeValues {
    std::string output;
    std::vector<std::string> texts;
};

// Filled in stages by fig_graph: read_edges sets the edges and their source, then the nodes are
// collected, then place_nodes and the two marking steps work from the nodes. `nodes` holds each
// name once in the order the edges first mention it, and `positions` runs parallel to it, in
// pixels.
struct Graph {
    std::vector<Edge> edges;
    std::string source;
    bool from_input = false;
    std::vector<std::string> nodes;
    std::vector<std::pair<double, double>> positions;
    bool coordinates = false;
    std::vector<std::string> filled;
    std::vector<std::string> ringed;
    std::optional<NodeValues> values;

    bool is_node(std::string_view name) const { return std::find(nodes.begin(), nodes.end(), name) != nodes.end(); }
};

// Keeps the order of first appearance, which a set would lose. The linear search is cheap at the
// sizes allowed here.
void add_once(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

// The input read by its declared specification when its first descriptor has the type.
std::optional<TypedInput> typed_input_of(const ChooserContext& ctx, const NamedInput& in, std::string_view type) {
    const InputDescriptor* d = first_descriptor(ctx.descriptors, in.name);
    if (!d || d->type != type) return std::nullopt;
    return declared_typed_input(ctx.descriptors, in);
}

// A JSON element as node text: a string itself, anything else its compact JSON text.
std::string element_text(const JsonValue& v) { return v.kind == JsonKind::String ? v.text : json_write(v); }

// A text, or a number whose text reads as a signed 64-bit integer (in decimal).
std::optional<std::string> node_text(const JsonValue& v) {
    if (v.kind == JsonKind::String) return v.text;
    if (v.kind == JsonKind::Number)
        if (std::optional<std::int64_t> i = json_text_to_i64(v.text)) return std::to_string(*i);
    // Booleans, nulls, arrays, objects and other numbers name no node; one of them in a list stops
    // the whole list from counting as names.
    return std::nullopt;
}

// Edges from the first edges input; failing that, from the outputs that list
// edges. False when the outputs hold an entry that is not an edge.
bool read_edges(const ChooserContext& ctx, Graph& g) {
    for (const NamedInput& in : ctx.inputs) {
        std::optional<TypedInput> t = typed_input_of(ctx, in, "edges");
        if (!t || t->kind() != TypedInput::Kind::Edges) continue;
        g.source = in.name;
        if (!t->as_edges().empty()) {
            g.edges = t->as_edges();
            g.from_input = true;
            return true;
        }
        // Only the first readable edges input is considered. When it is empty the search moves on
        // to the outputs, not to a second edges input.
        break;
    }
    for (const AnswerOutput& o : ctx.outputs) {
        if (o.name.find("edge") == std::string::npos || o.value.kind != JsonKind::Array) continue;
        for (std::size_t i = 0; i < o.value.items.size() && i < kMaxEdges; ++i) {
            const JsonValue& e = o.value.items[i];
            // One malformed entry drops the figure, because a network with an edge left out would
            // mislead.
            if (e.kind != JsonKind::Array || e.items.size() < 2) return false;
            // Elements after the first two are ignored, so edges read from outputs carry no
            // weight.
            g.edges.push_back({element_text(e.items[0]), element_text(e.items[1]), std::nullopt});
        }
        g.source = o.name;
    }
    // Also true when nothing was found; fig_graph rejects the empty edge list itself.
    return true;
}

// One or more ASCII digits after an optional "+", as a row number below rows.
std::optional<std::size_t> row_number(std::string_view name, std::size_t rows) {
    if (!name.empty() && name.front() == '+') name.remove_prefix(1);
    if (name.empty()) return std::nullopt;
    std::size_t v = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::size_t>(c - '0');
        // Checked after each digit, so `v` stays below `rows` and a long run of digits cannot
        // overflow. With 10 rows "12" passes 1 and stops at 12, while "007" gives 7. Rows count
        // from zero.
        if (v >= rows) return std::nullopt;
    }
    return v;
}

// Adds one position per node, in the order of `nodes`, which must be complete by now. A matrix is
// used only when every node name is the number of one of its rows; otherwise the nodes go round
// the ellipse.
void place_nodes(const ChooserContext& ctx, Graph& g) {
    std::optional<std::vector<std::pair<double, double>>> points;
    for (const NamedInput& in : ctx.inputs) {
        std::optional<TypedInput> t = typed_input_of(ctx, in, "matrix");
        if (!t || t->kind() != TypedInput::Kind::Matrix) continue;
        const std::vector<std::vector<double>>& m = t->as_matrix();
        if (m.empty() || m.front().size() != 2) continue;
        std::vector<std::pair<double, double>> at;
        for (const std::string& name : g.nodes) {
            std::optional<std::size_t> k = row_number(name, m.size());
            // Leaving early keeps `at` shorter than the node list, so the size check below rejects
            // this matrix.
            if (!k) break;
            at.push_back({m[*k][0], m[*k][1]});
        }
        // A later matrix that fits replaces an earlier one.
        if (at.size() == g.nodes.size()) points = std::move(at);
    }
    const double n = static_cast<double>(g.nodes.size());
    if (!points) {
        for (std::size_t i = 0; i < g.nodes.size(); ++i) {
            // Starts at the top and goes clockwise, since y grows downwards in SVG. Four nodes
            // land at (300, 56), (436.25, 165), (300, 274) and (163.75, 165).
            const double a = 2 * M_PI * static_cast<double>(i) / n - M_PI / 2;
            g.positions.push_back({300 + 136.25 * std::cos(a), 165 + 109 * std::sin(a)});
        }
        return;
    }
    g.coordinates = true;
    std::vector<double> xs;
    std::vector<double> ys;
    for (const auto& [x, y] : *points) {
        xs.push_back(x);
        ys.push_back(y);
    }
    // The window is taken over all the points first, so that every node is mapped with the same
    // scales.
    const PlaneWindow w = equal_scale_window(xs, ys);
    for (const auto& [x, y] : *points)
        g.positions.push_back({axis_pixel(w.x, x), axis_pixel(w.y, y)});
}

// Nodes the answer names, and one number per node when an output gives them.
void mark_answer_nodes(const ChooserContext& ctx, Graph& g) {
    static constexpr std::string_view kNamingWords[] = {"best", "most", "node", "nearest", "farthest"};
    for (const AnswerOutput& o : ctx.outputs) {
        const JsonValue& v = o.value;
        if (v.kind == JsonKind::Array) {
            // An empty list must stop here, because all_of would call it all names.
            if (v.items.empty() || v.items.size() > 64) continue;
            std::vector<std::optional<std::string>> texts;
            for (const JsonValue& e : v.items) texts.push_back(node_text(e));
            const bool all_named = std::all_of(texts.begin(), texts.end(), [&](const auto& t) { return t && g.is_node(*t); });
            // A list as long as the node list is read as one number per node unless every item is
            // itself a node name. With nodes 0, 1, 2 the output [0.5, 1, 2] gives values, but [2,
            // 0, 1] does not. The first output that fits is kept.
            if (v.items.size() == g.nodes.size() && !all_named && !g.values) {
                if (std::optional<std::vector<double>> xs = finite_numbers(v.items)) {
                    NodeValues nv{o.name, {}};
                    for (double x : *xs) nv.texts.push_back(figure_number(x, 3));
                    g.values = std::move(nv);
                    continue;
                }
            }
            // A list as long as the node list or longer is not used, as filling every node would
            // single out none.
            if (all_named && v.items.size() < g.nodes.size())
                for (const auto& t : texts) add_once(g.filled, *t);
            continue;
        }
        if (v.kind != JsonKind::String && v.kind != JsonKind::Number) continue;
        std::optional<std::string> t = node_text(v);
        if (!t || !g.is_node(*t)) continue;
        // A single value needs one of these words in its output's name, because a plain result of
        // 3 could match a node called "3" by chance.
        if (std::any_of(std::begin(kNamingWords), std::end(kNamingWords),
                        [&](std::string_view w) { return o.name.find(w) != std::string::npos; }))
            add_once(g.filled, *t);
    }
}

// Nodes the other inputs name: a list of fewer names than there are nodes, all of them nodes.
void mark_input_nodes(const ChooserContext& ctx, Graph& g) {
    for (const NamedInput& in : ctx.inputs) {
        // The edges input names the nodes by its nature, so it says nothing about which of them
        // are special.
        if (in.name == g.source) continue;
        const InputDescriptor* d = first_descriptor(ctx.descriptors, in.name);
        if (!d) continue;
        const std::string text = input_value_text(in.value).value_or("");
        std::vector<std::string> pieces;
        if (d->type == "text" || d->type == "integer" || d->type == "vector") {
            pieces = list_items(text);
        } else if (d->type == "number") {
            pieces.push_back(std::string(trim_unicode_space(text)));
        } else {
            continue;
        }
        // An input with as many pieces as there are nodes, or more, singles out none of them.
        if (pieces.size() >= g.nodes.size()) continue;
        // One piece that is no node rejects the whole input: with nodes A, B, C the text "A, C"
        // rings two nodes and "A, D" none. An empty input passes, but has nothing to ring.
        if (!std::all_of(pieces.begin(), pieces.end(), [&](const std::string& p) { return g.is_node(p); })) continue;
        for (const std::string& p : pieces) add_once(g.ringed, p);
    }
}

}  // namespace

// Splits at commas, semicolons and spaces and drops empty pieces, so "A, B;C" gives A, B and C. A
// name that contains a space comes apart.
std::vector<std::string> list_items(std::string_view text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The loop runs one step past the end, so the last piece is closed without a separator
        // after it.
        if (i < text.size() && text[i] != ',' && text[i] != ';' && text[i] != ' ') continue;
        std::string piece(trim_unicode_space(text.substr(start, i - start)));
        if (!piece.empty()) items.push_back(std::move(piece));
        start = i + 1;
    }
    return items;
}

// Returns nothing when no edges are found, an entry is malformed or a limit is passed. All marks
// are settled before any SVG is written, because the drawing loop needs them node by node.
std::optional<FigureContent> fig_graph(const ChooserContext& ctx) {
    Graph g;
    if (!read_edges(ctx, g)) return std::nullopt;
    if (g.edges.empty() || g.edges.size() > kMaxEdges) return std::nullopt;
    // Edges A-B and B-C give the nodes A, B, C. This order decides each node's place on the
    // ellipse and which of the answer's numbers goes under it.
    for (const Edge& e : g.edges) {
        add_once(g.nodes, e.from);
        add_once(g.nodes, e.to);
    }
    if (g.nodes.size() > kMaxNodes) return std::nullopt;
    place_nodes(ctx, g);
    mark_answer_nodes(ctx, g);
    mark_input_nodes(ctx, g);

    // The name must be in `nodes`, or the index would run past the positions. Every edge end was
    // added above, so the edges meet this.
    auto at = [&](const std::string& name) {
        return g.positions[static_cast<std::size_t>(std::find(g.nodes.begin(), g.nodes.end(), name) - g.nodes.begin())];
    };
    std::string body;
    svg_note(body, ctx.answer_text);
    bool weights = false;
    // Edges come before nodes because SVG paints in document order, and the discs must cover the
    // line ends.
    for (const Edge& e : g.edges) {
        const auto [x1, y1] = at(e.from);
        const auto [x2, y2] = at(e.to);
        body += "<line class=\"qvp-k\" x1=\"" + svg_num1(x1) + "\" y1=\"" + svg_num1(y1) + "\" x2=\"" + svg_num1(x2) +
                "\" y2=\"" + svg_num1(y2) + "\"/>";
        // Weights are written only up to 30 edges, to keep the drawing readable. The flag lets the
        // caption mention them only when at least one was drawn.
        if (g.edges.size() <= 30 && e.weight) {
            weights = true;
            // Just right of and above the middle of the edge: ends at (100, 50) and (200, 150) put
            // the number at (154, 96).
            body += "<text class=\"qvp-vt\" x=\"" + svg_num1((x1 + x2) / 2 + 4) + "\" y=\"" +
                    svg_num1((y1 + y2) / 2 - 4) + "\" text-anchor=\"middle\">" +
                    escape_xml_text(figure_number(*e.weight, 4)) + "</text>";
        }
    }
    // Smaller discs once there are more than 16 nodes.
    const int r = g.nodes.size() <= 16 ? 13 : 9;
    for (std::size_t i = 0; i < g.nodes.size(); ++i) {
        const auto [x, y] = g.positions[i];
        const std::string& name = g.nodes[i];
        // The ring is a separate circle 5 pixels outside the disc, so a node can be ringed and
        // filled at once.
        if (std::find(g.ringed.begin(), g.ringed.end(), name) != g.ringed.end())
            body += "<circle class=\"qvp-k\" cx=\"" + svg_num1(x) + "\" cy=\"" + svg_num1(y) + "\" r=\"" +
                    svg_num1(r + 5) + "\"/>";
        const bool filled = std::find(g.filled.begin(), g.filled.end(), name) != g.filled.end();
        // The name is clipped before it is escaped; the other way round, the cut could fall inside
        // an entity such as &amp;amp;. The caption lists marked names in full.
        body += "<circle class=\"" + std::string(filled ? "qvp-d" : "qvp-d4") + "\" cx=\"" + svg_num1(x) +
                "\" cy=\"" + svg_num1(y) + "\" r=\"" + std::to_string(r) + "\"/><text class=\"qvp-in\" x=\"" +
                svg_num1(x) + "\" y=\"" + svg_num1(y + 4.5) + "\" text-anchor=\"middle\">" +
                escape_xml_text(clip_text(name, 4)) + "</text>";
        // The offset follows the radius: 28 pixels below the centre for the large discs and 24 for
        // the small ones.
        if (g.values)
            body += "<text class=\"qvp-vt\" x=\"" + svg_num1(x) + "\" y=\"" + svg_num1(y + r + 15) +
                    "\" text-anchor=\"middle\">" + escape_xml_text(g.values->texts[i]) + "</text>";
    }

    FigureContent out;
    out.body = std::move(body);
    out.title = g.from_input ? "The network of " + g.source + " (" + std::to_string(g.nodes.size()) + " nodes, " +
                                   std::to_string(g.edges.size()) + " edges)"
                             : "The computed " + g.source + " as a graph";
    out.caption = "The " + std::to_string(g.edges.size()) + " edges as given" +
                  (weights ? " (weights written on them)" : "") + ", drawn " +
                  (g.coordinates ? "at the given coordinates" : "with the nodes on a circle") + ".";
    // Each kind of mark is explained only when the drawing has it.
    if (!g.filled.empty()) out.caption += " Filled: nodes named by the answer (" + join_texts(g.filled, ", ") + ").";
    if (!g.ringed.empty()) out.caption += " Ringed: nodes named in the inputs (" + join_texts(g.ringed, ", ") + ").";
    if (g.values) out.caption += " Under each node: its " + g.values->output + ".";
    return out;
}

}  // namespace qv
