// The engine's figure kinds drawn from hand-made chooser contexts: each kind's
// documents against stored copies (parsed and rendered, figure_documents.hpp)
// and the rules that decide what a kind draws or whether it draws at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figure_documents.hpp"
#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/logic_text.hpp"

namespace {

using qv::InputValue;

// Sets symbol and type twice, on the descriptor and on the procedure input it declares, so both
// views agree. The kind stays "number" even for edges or matrix inputs; the cases here vary the
// type instead.
qv::InputDescriptor descriptor(const std::string& symbol, const std::string& type, const std::string& unit = "") {
    qv::ProcedureInput p;
    p.symbol = symbol;
    p.kind = "number";
    p.type = type;
    qv::InputDescriptor d;
    d.declared = p;
    d.symbol = symbol;
    d.type = type;
    d.unit = unit;
    return d;
}

// The value is given as JSON text, so a string answer needs quotes of its own: "3" parses to a
// number, "\"3\"" to a string.
qv::AnswerOutput output(const std::string& name, const std::string& json, const std::string& unit = "") {
    return {name, unit, "", qv::json_parse(json).value};
}

// A context of inputs (name, type, text, unit) and outputs.
struct Input {
    std::string name;
    std::string type;
    std::string text;
    std::string unit = "";
};

// Descriptors and inputs are filled in one pass, so entry i of one list describes entry i of the
// other. Input values go in as raw text, numbers and matrices included, and reading them is left
// to the engine.
qv::ChooserContext context(const std::vector<Input>& inputs, std::vector<qv::AnswerOutput> outputs,
                           std::string answer_text = "") {
    qv::ChooserContext ctx;
    for (const Input& in : inputs) {
        ctx.descriptors.push_back(descriptor(in.name, in.type, in.unit));
        ctx.inputs.push_back({in.name, InputValue::text(in.text)});
    }
    ctx.outputs = std::move(outputs);
    ctx.answer_text = std::move(answer_text);
    return ctx;
}

// The figure as the chooser files it, checked against its stored copy.
qv::Figure filed(const std::string& name, const std::string& kind, std::optional<qv::FigureContent> content) {
    std::vector<qv::Figure> figures;
    // EXPECT rather than ASSERT, because ASSERT needs a void function and this one returns a
    // figure.
    EXPECT_TRUE(qv::emit_engine_figure("", name, figures, kind, std::move(content)));
    // Calling front() on an empty vector is undefined. A default figure lets the caller's
    // comparisons fail with a message instead.
    if (figures.empty()) return {};
    qv_test::check_documents(figures, "kind-");
    return figures.front();
}

// An empty piece is found in any text, which is why the callers handle an empty expectation before
// they get here.
bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// Edge i joins node i to node (i + 1) % n, so n sets the node count and the edge count together.
// For n = 3, unweighted, the text is "0-1; 1-2; 2-0".
std::string ring_of(std::size_t n, bool weighted) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i) {
        if (i) t += "; ";
        t += std::to_string(i) + "-" + std::to_string((i + 1) % n) + (weighted ? " 1.5" : "");
    }
    return t;
}

// One context and what its figure must show: a piece of the body or the
// caption, or (empty) no figure at all.
struct Case {
    std::string what;
    qv::ChooserContext ctx;
    // Searched for in the body and in the caption, so a caption sentence and an SVG fragment serve
    // equally well.
    std::string expect;
};

// Each case through the builder; `more` checks a drawn figure further.
template <typename Builder, typename More>
void check_cases(const std::vector<Case>& cases, Builder build, More more) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<qv::FigureContent> f = build(c.ctx);
        if (c.expect.empty()) {
            EXPECT_FALSE(f);
            continue;
        }
        // ASSERT because the next lines dereference f. It returns from check_cases, so one missing
        // figure also ends the run of the cases after it.
        ASSERT_TRUE(f);
        EXPECT_TRUE(has(f->body, c.expect) || has(f->caption, c.expect)) << f->caption;
        more(c, *f);
    }
}

// ---------------------------------------------------------------------------
// Graph
// ---------------------------------------------------------------------------

TEST(GraphFigure, OneWeightedEdgeOnTheEllipse) {
    // The stored copy covers the whole drawing; the checks below pin the parts that carry a rule.
    // Both ends of the edge have x = 300, so the line is vertical with its midpoint at (300, 165).
    // Four px right of that is x = 304, and the expected 316 lies 12 px further out.
    const qv::Figure f = filed("graph-one-edge", "graph",
                               qv::fig_graph(context({{"roads", "edges", "A-B 2.5"}}, {output("n", "2")}, "n = 2")));
    EXPECT_EQ(f.title, "The network of roads (2 nodes, 1 edges)");
    EXPECT_EQ(f.caption, "The 1 edges as given (weights written on them), drawn with the nodes on a circle.");
    // A at the top (300, 56), B at the bottom (300, 274); the weight, written 4 px right of the
    // midpoint, would sit on the edge: the label placer moves it clear to the right.
    EXPECT_TRUE(has(f.svg, R"(<line class="qvp-k" x1="300.0" y1="56.0" x2="300.0" y2="274.0"/>)"));
    EXPECT_TRUE(has(f.svg, R"(<text class="qvp-vt" x="316.0" y="161.0" text-anchor="middle">2.5</text>)"));
}

TEST(GraphFigure, CoordinatesFilledRingedAndNodeValues) {
    // Filled nodes follow the order of the outputs without repeats: farthest gives 3, best_node
    // gives 3 again, route adds 0 and 2. The output all names all four nodes and so marks none,
    // while dist, with one number per node, becomes the values underneath. Ringed nodes come from
    // source, whose spaces are trimmed, and from targets.
    const qv::ChooserContext ctx =
        context({{"coords", "matrix", "0 0; 10 0; 0 5; 10 5"},
                 {"edges", "edges", "0-1 4; 1-3 2; 0-2 1; 2-3 7"},
                 {"source", "number", " 0 "},
                 {"targets", "vector", "1, 3"}},
                {output("farthest", "3"), output("best_node", "\"3\""), output("dist", "[0, 4, 1, 6]", "m"),
                 output("route", "[0, 2, 3]"), output("all", "[3, 2, 1, 0]")},
                "farthest = 3");
    const qv::Figure f = filed("graph-coordinates", "graph", qv::fig_graph(ctx));
    EXPECT_EQ(f.caption,
              "The 4 edges as given (weights written on them), drawn at the given coordinates. Filled: nodes named by "
              "the answer (3, 0, 2). Ringed: nodes named in the inputs (0, 1, 3). Under each node: its dist.");
    // One scale for both axes: span 10, half 5.8, centre (5, 2.5); node 0 at (0, 0).
    EXPECT_TRUE(has(f.svg, R"(<circle class="qvp-d" cx="199.1" cy="211.4" r="13"/>)"));
    // The ring is a second circle at the same centre, 5 px wider than the node's radius of 13.
    EXPECT_TRUE(has(f.svg, R"(<circle class="qvp-k" cx="199.1" cy="211.4" r="18.0"/>)"));
    EXPECT_TRUE(has(f.svg, R"(<circle class="qvp-d4" cx="400.9")"));  // node 1 neither filled nor the answer's
    EXPECT_TRUE(has(f.svg, R"(text-anchor="middle">6</text>)"));       // node 2's value under it
}

TEST(GraphFigure, WhatDecidesTheDrawing) {
    std::string long_names;
    // Builds "Station0-x; Station1-x; Station2-x", a star of four nodes. The three dots count
    // towards the four characters, which leaves one letter: "S...".
    for (int i = 0; i < 3; ++i) long_names += (i ? "; " : "") + std::string("Station") + std::to_string(i) + "-x";
    std::string many_edges = "[";
    // i % 20 keeps the nodes to 0 through 20, 21 in all and below the 33 that get no figure, so
    // the edge limit is what shows. The 75 pairs repeat 20 distinct ones, and a caption of 60
    // edges means repeats are counted, not merged.
    for (int i = 0; i < 75; ++i) many_edges += (i ? "," : "") + std::string("[") + std::to_string(i % 20) + "," + std::to_string(i % 20 + 1) + "]";
    many_edges += "]";
    // The ring sizes sit on either side of a limit: 16 and 17 nodes for the radius. The ring of 31
    // is still drawn but loses its weights, and its caption drops the words about them. In the
    // circle case the matrix has rows 0 to 2, so node 5 has no coordinates and the whole layout
    // falls back.
    const std::vector<Case> cases = {
        {"16 nodes: radius 13", context({{"e", "edges", ring_of(16, false)}}, {output("n", "1")}), R"(r="13"/>)"},
        {"17 nodes: radius 9", context({{"e", "edges", ring_of(17, false)}}, {output("n", "1")}), R"(r="9"/>)"},
        {"33 nodes: none", context({{"e", "edges", ring_of(33, false)}}, {output("n", "1")}), ""},
        {"31 weighted edges: no weights", context({{"e", "edges", ring_of(31, true)}}, {output("n", "1")}),
         "The 31 edges as given, drawn with the nodes on a circle."},
        {"edges output", context({}, {output("edges", "[[1, 2], [2, 3]]")}), "The 2 edges as given, drawn"},
        {"75 output edges: the first 60", context({}, {output("tree_edges", many_edges)}), "The 60 edges as given"},
        {"an output edge of one node: none", context({}, {output("edges", "[[1, 2], [3]]")}), ""},
        {"node 5 is no row: the circle",
         context({{"xy", "matrix", "0 0; 1 1; 2 0"}, {"e", "edges", "0-1; 1-5"}}, {output("n", "1")}),
         "with the nodes on a circle"},
        {"an output naming every node is no mark", context({{"e", "edges", "a-b; b-c"}}, {output("order", "[\"c\", \"a\", \"b\"]")}),
         "drawn with the nodes on a circle."},
        {"an input naming every node rings none",
         context({{"e", "edges", "A-B; B-C"}, {"stops", "text", "A, B, C"}, {"via", "text", "A; C"}}, {output("n", "1")}),
         "Ringed: nodes named in the inputs (A, C)."},
        {"long names cut to 4 characters", context({{"e", "edges", long_names}}, {output("n", "1")}), ">S...</text>"},
    };
    check_cases(cases, qv::fig_graph, [](const Case& c, const qv::FigureContent& f) {
        // Matched by the case's description, so rewording that text there without changing it here
        // would skip the title check unnoticed.
        if (c.what == "edges output") {
            EXPECT_EQ(f.title, "The computed edges as a graph");
        }
    });
}

// ---------------------------------------------------------------------------
// Points and vectors
// ---------------------------------------------------------------------------

TEST(PointsFigure, PointsColouredWithSquaresStarAndSeparator) {
    // Each input takes a role by shape: six rows match the six cluster labels, the two-row matrix
    // becomes squares, and the vector left over becomes the star. With w = (1, 0) and b = -2, read
    // from a text that also holds a unit, the separator is x = 2, between west (x up to 1) and
    // east (x from 3).
    const qv::ChooserContext ctx =
        context({{"pts", "matrix", "0 0; 1 0; 0 1; 3 3; 4 3; 3 4"},
                 {"centres", "matrix", "0.5 0.5; 3.5 3.5"},
                 {"w", "vector", "1, 0"},
                 {"b", "number", "-2 m"},
                 {"probe", "vector", "2, 1"}},
                {output("cluster", "[\"west\", \"west\", \"west\", \"east\", \"east\", \"east\"]")}, "k = 2");
    const qv::Figure f = filed("points", "points", qv::plane_points_figure(ctx));
    EXPECT_EQ(f.title, "The points of pts in the plane");
    EXPECT_EQ(f.caption,
              "The 6 rows of pts as points (first column across, second up), coloured by cluster. Squares: centres (2 "
              "points). Star: probe = (2, 1). Line: where w.x + b = 0.");
    // The dash pattern identifies the separator; the rule cases further down look for its absence.
    EXPECT_TRUE(has(f.svg, R"(stroke-dasharray="6 4")"));
    EXPECT_TRUE(has(f.svg, "cluster east"));  // the legend
}

TEST(PointsFigure, VectorsFromTheOriginInOneUnit) {
    // u, z and the answer v share the unit m. The unitless n is left out of the caption
    // altogether, whereas z, which has the right unit but no length, is named as not drawn. The
    // single number s is no vector.
    const qv::ChooserContext ctx = context({{"u", "vector", "3, 4", "m"}, {"n", "vector", "1, 1"}, {"z", "vector", "0, 0", "m"}},
                                           {output("v", "[-2, 1.5]", "m"), output("s", "5", "m")}, "s = 5 m");
    const qv::Figure f = filed("vectors", "points", qv::plane_points_figure(ctx));
    EXPECT_EQ(f.title, "The vectors in the plane");
    EXPECT_EQ(f.caption,
              "Each vector drawn from the origin: u = (3, 4), v = (-2, 1.5) (answers drawn bold). Zero (not drawn): z.");
}

TEST(PointsFigure, WhatDecidesTheDrawing) {
    // Three equal points have zero span, which would leave no scale, so the range is widened and
    // they land at the centre (300, 161). 1e999 is beyond the range of a double, hence its label
    // of 0. With two inputs named b the first one decides, even when a later one holds a number. A
    // zero w has no direction to draw, yet the caption keeps its sentence.
    const std::vector<Case> cases = {
        {"an edges input: none", context({{"pts", "matrix", "0 0; 1 0; 0 1"}, {"e", "edges", "a-b"}}, {output("n", "1")}), ""},
        {"2 rows are no points", context({{"pts", "matrix", "0 0; 1 0"}}, {output("n", "1")}), ""},
        {"only input vectors: none", context({{"u", "vector", "1, 2"}, {"v", "vector", "3, 4"}}, {output("n", "1")}), ""},
        {"one vector left after the zero one: none",
         context({{"z", "vector", "0, 0"}}, {output("v", "[1, 2]")}), ""},
        {"all points at one place: widened by a tenth",
         context({{"pts", "matrix", "2 3; 2 3; 2 3"}}, {output("n", "1")}), R"(<circle class="qvp-d" cx="300.0" cy="161.0" r="5"/>)"},
        {"5 label values: no legend but cycled classes",
         context({{"pts", "matrix", "0 0; 1 0; 2 0; 3 0; 4 0"}}, {output("g", "[1, 2, 3, 4, 5]")}),
         R"(<circle class="qvp-d4")"},
        {"a non-finite label number reads 0",
         context({{"pts", "matrix", "0 0; 1 0; 2 1"}}, {output("g", "[1e999, \"x\", 0]")}), ">g 0</text>"},
        {"a first b without a number: no line",
         context({{"pts", "matrix", "0 0; 1 0; 2 1"}, {"w", "vector", "1, 1"}, {"b", "text", "none"}, {"b", "number", "1"}},
                 {output("n", "1")}),
         "(first column across, second up)."},
        {"w = (0, 0): the sentence without a line",
         context({{"pts", "matrix", "0 0; 1 0; 2 1"}, {"w", "vector", "0, 0"}, {"b", "number", "1"}}, {output("n", "1")}),
         "Line: where w.x + b = 0."},
    };
    check_cases(cases, qv::plane_points_figure, [](const Case& c, const qv::FigureContent& f) {
        // Runs for each figure drawn from this list, so a case that expects a separator needs a
        // test of its own.
        EXPECT_FALSE(has(f.body, "stroke-dasharray")) << "no separator line expected here";
        if (c.what.starts_with("5 label")) {
            EXPECT_FALSE(has(f.body, "<rect class=\"qvp-d"));  // no legend swatches
            std::size_t first_class = 0;
            // The closing quote in the pattern keeps qvp-d4 and its like from matching, and ++at
            // steps past the last hit; without it find would return the same place forever.
            for (std::size_t at = 0; (at = f.body.find("<circle class=\"qvp-d\" ", at)) != std::string::npos; ++at)
                ++first_class;
            // Five labels over four classes: labels 1 and 5 both get the first class, one point
            // each.
            EXPECT_EQ(first_class, 2u);  // the fifth label shares the first one's class
        }
    });
    // matrix_from_json: unequal rows, 41 rows, one 1 x 1 row.
    EXPECT_FALSE(qv::matrix_from_json(qv::json_parse("[[1, 2], [3]]").value));
    std::string rows41 = "[";
    for (int i = 0; i < 41; ++i) rows41 += (i ? ",[1]" : "[1]");
    EXPECT_FALSE(qv::matrix_from_json(qv::json_parse(rows41 + "]").value));
    // A single cell is a valid matrix to the reader; the minimum of three rows belongs to the
    // points figure, not to this function.
    EXPECT_EQ(qv::matrix_from_json(qv::json_parse("[[7]]").value), (std::vector<std::vector<double>>{{7}}));
}

// ---------------------------------------------------------------------------
// Logic texts, letters and prefixes
// ---------------------------------------------------------------------------

TEST(LogicText, AssignmentListsAndFormulas) {
    // Hides the outer Case inside this test; it holds a text and the names expected from it.
    struct Case {
        std::string text;
        std::vector<std::string> names;  // items or variables; empty: not read
    };
    // One bad item refuses the whole list: a repeated name, a full stop as separator, or a value
    // that is no truth value. Values are read whole, so "10" is not taken as 1 with a 0 left over.
    // Names are case-sensitive, unlike the words for true and false. Six items are read, seven are
    // not.
    const std::vector<Case> lists = {
        {"a=1", {"a"}},
        {"a = 1 b = 0", {"a", "b"}},
        {"a = 1. b = 0", {}},
        {"a: TRUE; b: f", {"a", "b"}},
        {"a = yes", {}},
        {"a = 2", {}},
        {"a = 10", {}},
        {"a = 1, a = 0", {}},
        {"A = 1, a = 0", {"A", "a"}},
        {"a=1 b=1 c=1 d=1 e=1 f=1", {"a", "b", "c", "d", "e", "f"}},
        {"a=1 b=1 c=1 d=1 e=1 f=1 g=1", {}},
        {"", {}},
    };
    for (const Case& c : lists) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> names;
        // A refused text leaves names empty, which is what the empty lists in the table stand for.
        if (auto items = qv::read_assignment_list(c.text))
            for (const qv::AssignmentItem& i : *items) names.push_back(i.name);
        EXPECT_EQ(names, c.names);
    }
    // A text counts as a formula only with a logical operator in it, so a lone "x" or "x y" is
    // refused, as are "=", "<=" and a plain "-". The constant 1 is accepted but is no variable.
    // Variables come back without repeats in byte order, capitals first: "b and B and a" gives B,
    // a, b.
    const std::vector<Case> formulas = {
        {"x and y", {"x", "y"}},  {"x", {}},           {"x y", {}},         {"not x", {"x"}},
        {"P -> Q", {"P", "Q"}},   {"P \u2192 Q", {"P", "Q"}}, {"P - Q", {}}, {"P = Q", {}},
        {"P <= Q", {}},           {"a AND b OR c", {"a", "b", "c"}},      {"true or false", {}},
        {"1 and x", {"x"}},       {"1.0 and x", {}},   {"2 and x", {}},     {"x1 & x2", {"x1", "x2"}},
        {"b and B and a", {"B", "a", "b"}},           {"(p <=> q)", {"p", "q"}},
    };
    for (const Case& c : formulas) {
        SCOPED_TRACE(c.text);
        const std::optional<qv::LogicFormulaScan> scan = qv::scan_logic_formula(c.text);
        EXPECT_EQ(scan ? scan->variables : std::vector<std::string>{}, c.names);
    }
    const std::string text = "p = T, q = true, r = TRUE, s = 0";
    const std::vector<qv::AssignmentItem> items = *qv::read_assignment_list(text);
    // A changed value keeps the spelling of the old one: T becomes F, TRUE becomes FALSE, 0
    // becomes 1. An item that already has the wanted value, like q here, and the text between
    // items stay as written.
    EXPECT_EQ(qv::rewrite_assignment(text, items, {false, true, false, true}), "p = F, q = true, r = FALSE, s = 1");
    // Only q differs from the wanted values, so it alone is rewritten, in lower case like the
    // original.
    EXPECT_EQ(qv::rewrite_assignment(text, items, {true, false, true, false}), "p = T, q = false, r = TRUE, s = 0");
}

TEST(LetterFigures, ShiftBarsAndPrefixLengths) {
    struct Case {
        std::string in;
        std::string out;
        std::string expect;  // a piece of the body or caption; empty: no figure
    };
    std::string long_in(45, 'a');
    std::string long_out(45, 'b');
    // The expected piece is a letter with its partner: H to K for a shift of 3. Texts equal but
    // for case have shift 0 and get no figure. Punctuation is skipped before pairing, so "a-b c"
    // and "c.d e" compare as abc and cde, and the two letter counts must agree.
    const std::vector<Case> cases = {
        {"Hello", "Khoor", ">HK<"},
        {"abc", "ABC", ""},                     // equal but for case
        {"a-b c", "c.d e", ">ac<"},             // letters only: shifts 2, 2, 2
        {"y", "b", ""},                         // one letter is too few
        {"xy", "ab", ">yb<"},                   // y to b wraps: 3
        {"abc", "abcd", ""},                    // one letter more
        {long_in, long_out, " (first 40 letters)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in + " -> " + c.out);
        // The output helper parses JSON, so the plain text is first written as a JSON string, with
        // its quotes and any escapes.
        std::optional<qv::FigureContent> f = qv::letter_shift_figure(
            context({{"t", "text", c.in}}, {output("s", qv::json_write(qv::json_string(c.out)))}));
        if (c.expect.empty()) {
            EXPECT_FALSE(f);
            continue;
        }
        ASSERT_TRUE(f);
        EXPECT_TRUE(has(f->body, c.expect) || has(f->caption, c.expect)) << f->caption;
    }
    using L = std::vector<std::size_t>;
    EXPECT_EQ(qv::prefix_lengths(5, 40), (L{1, 2, 3, 4, 5}));
    // Four lengths from 1 to 100 are 99 / 3 = 33 apart, with both ends included: 1, 34, 67, 100.
    EXPECT_EQ(qv::prefix_lengths(100, 4), (L{1, 34, 67, 100}));
    // With room for one length it is the full text that is kept, not the first letter.
    EXPECT_EQ(qv::prefix_lengths(10, 1), (L{10}));
}

}  // namespace
