// The figure chooser end to end on two small fixture procedures: the figures
// an answer gets, their SVG documents against stored copies, and that every
// document parses as XML and renders (figure_documents.hpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "figure_documents.hpp"
#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/num.hpp"

namespace {

using qv_test::check_documents;
using qv::InputValue;
using qv::NamedInput;

int g_runs = 0;

qv::JsonValue number(double x) { return qv::json_from_f64(x); }

// fx_scaled_offset: y = a b + 1 (add) or a b - 1 (subtract), z = 2 y, size
// "big" above 10 m; a negative scale is refused. fx_profile: n stations at
// 0 .. n-1 with heights 0.5 i^2 + 0.25, and a table of named numbers.
qv::NativeOutcome fixture_run(std::string_view key, const qv::NativeInputs& in) {
    ++g_runs;
    qv::NativeSolved solved;
    if (key == "fx_scaled_offset") {
        const double a = in.at("a").as_number();
        const double b = in.at("b").as_number();
        if (b < 0) return qv::NativeInvalid{"b must not be negative"};
        const double y = a * b + (in.at("mode").as_text() == "add" ? 1 : -1);
        solved.outputs = {{"y", number(y)}, {"z", number(2 * y)}, {"size", qv::json_string(y > 10 ? "big" : "small")}};
        return solved;
    }
    if (key == "fx_profile") {
        const std::int64_t n = in.at("n").as_integer();
        qv::JsonValue stations = qv::json_array();
        qv::JsonValue heights = qv::json_array();
        for (std::int64_t i = 0; i < n; ++i) {
            qv::json_push(stations, number(double(i)));
            qv::json_push(heights, number(0.5 * double(i * i) + 0.25));
        }
        qv::JsonValue counts = qv::json_object();
        qv::json_set(counts, "north", number(3));
        qv::json_set(counts, "east", number(1.5));
        qv::json_set(counts, "south & <west>", qv::json_string("n/a"));
        solved.outputs = {{"stations", stations}, {"heights", heights}, {"counts", counts}};
        return solved;
    }
    if (key == "fx_network") {
        // Shortest distances from the source over undirected weighted edges
        // (Bellman-Ford; nodes in order of first appearance).
        const std::vector<qv::Edge>& edges = in.at("edges").as_edges();
        std::vector<std::string> nodes;
        for (const qv::Edge& e : edges)
            for (const std::string* n : {&e.from, &e.to})
                if (std::find(nodes.begin(), nodes.end(), *n) == nodes.end()) nodes.push_back(*n);
        const std::string source = qv::format_significant(in.at("source").as_number(), 17);
        std::vector<double> dist(nodes.size(), INFINITY);
        auto at = [&](const std::string& n) { return std::size_t(std::find(nodes.begin(), nodes.end(), n) - nodes.begin()); };
        if (at(source) == nodes.size()) return qv::NativeInvalid{"the source must be a node of the network"};
        dist[at(source)] = 0;
        for (std::size_t pass = 0; pass < nodes.size(); ++pass)
            for (const qv::Edge& e : edges) {
                const double w = e.weight.value_or(1);
                dist[at(e.to)] = std::min(dist[at(e.to)], dist[at(e.from)] + w);
                dist[at(e.from)] = std::min(dist[at(e.from)], dist[at(e.to)] + w);
            }
        const std::size_t far = std::size_t(std::max_element(dist.begin(), dist.end()) - dist.begin());
        qv::JsonValue order = qv::json_array();
        for (double d : dist) qv::json_push(order, number(d));
        solved.outputs = {{"farthest_distance", number(dist[far])},
                          {"farthest_node", qv::json_parse(nodes[far]).value},
                          {"order", order}};
        return solved;
    }
    if (key == "fx_quadratic") {
        // Roots of x^2 + 2x + c.
        const double c = in.at("c").as_number();
        const double disc = 1 - c;
        auto root = [](double re, double im) {
            qv::JsonValue z = qv::json_object();
            qv::json_set(z, "re", number(re));
            qv::json_set(z, "im", number(im));
            return z;
        };
        const double s = std::sqrt(std::fabs(disc));
        const bool real = disc >= 0;
        solved.outputs = {{"z1", real ? root(-1 + s, 0) : root(-1, s)},
                          {"z2", real ? root(-1 - s, 0) : root(-1, -s)},
                          {"radius", number(real ? std::fabs(-1 - s) : std::sqrt(c))}};
        return solved;
    }
    if (key == "fx_caesar") {
        std::string t = in.at("text").as_text();
        const std::int64_t k = in.at("k").as_integer();
        for (char& ch : t) {
            if (ch >= 'a' && ch <= 'z') ch = char('a' + (ch - 'a' + k) % 26);
            if (ch >= 'A' && ch <= 'Z') ch = char('A' + (ch - 'A' + k) % 26);
        }
        solved.outputs = {{"cipher", qv::json_string(t)}};
        return solved;
    }
    if (key == "fx_word") {
        // Letters a..z scored 1..26, the second word's counted negative.
        double score = 0;
        for (char ch : in.at("a").as_text()) score += (ch | 32) - 'a' + 1;
        if (auto b = in.find("b"); b != in.end())
            for (char ch : b->second.as_text()) score -= (ch | 32) - 'a' + 1;
        solved.outputs = {{"score", number(score)}};
        return solved;
    }
    return qv::NativeNotHandled{};
}

const qv::DomainModel& fixture_model() {
    static const qv::DomainModel model = [] {
        qv::PackLoad load = qv::load_pack(qv_test::read_fixture("figures_pack.json"));
        EXPECT_TRUE(load) << load.error;
        qv::DomainModel m;
        if (load) m.pack = std::move(*load.pack);
        m.run = fixture_run;
        return m;
    }();
    return model;
}

std::vector<qv::Figure> choose(std::string_view key, const std::vector<NamedInput>& inputs,
                               std::optional<std::uint64_t> budget = 120) {
    return qv::choose_figures(fixture_model(), key, inputs, std::nullopt, std::nullopt, budget, std::nullopt, false);
}

std::vector<NamedInput> offset_inputs() {
    return {{"a", InputValue::text("4 m")}, {"b", InputValue::real(2.5)}, {"mode", InputValue::text("add")}};
}

TEST(FigureChooser, SweepChoiceBarsAndDecisionMap) {
    const std::vector<qv::Figure> figures = choose("fx_scaled_offset", offset_inputs());
    std::vector<std::string> kinds;
    for (const qv::Figure& f : figures) kinds.push_back(f.slug + " " + f.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"fx-scaled-offset-live-1 curve", "fx-scaled-offset-live-2 bars",
                                               "fx-scaled-offset-live-3 decision"}));
    ASSERT_GE(figures.size(), 2u);
    EXPECT_EQ(figures[0].title, "Distance to the target as offset along the line varies");
    // y = 2.5 a + 1 crosses 10 m at a = 3.6: the sweep is shaded by the size class.
    EXPECT_NE(figures[0].caption.find("Marked: your a = 4 m gives y = 11."), std::string::npos);
    EXPECT_NE(figures[0].caption.find("Shaded by size class: small, big."), std::string::npos);
    EXPECT_EQ(figures[1].title, "Distance to the target for each choice of combination rule");
    EXPECT_NE(figures[1].caption.find("add: 11; subtract: 9."), std::string::npos);
    ASSERT_EQ(figures.size(), 3u);
    EXPECT_EQ(figures[2].title, "Size class over a and b");
    EXPECT_NE(figures[2].caption.find("Size class for 25 5 x 5 combinations of a and b around your inputs (the other "
                                      "inputs as entered); the ring marks your inputs, which give big."),
              std::string::npos);
    check_documents(figures);
}

TEST(FigureChooser, ListOutputsGiveSeriesAndNamedNumbers) {
    const std::vector<qv::Figure> figures = choose("fx_profile", {{"n", InputValue::integer(6)}});
    std::vector<std::string> kinds;
    for (const qv::Figure& f : figures) kinds.push_back(f.kind + ": " + f.title);
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[kinds.size() - 2], "series: Heights along the profile against station positions");
    EXPECT_EQ(kinds.back(), "bars: The computed points per direction");
    EXPECT_NE(figures.back().caption.find("Points per direction for your inputs: north 3, east 1.5."),
              std::string::npos);
    check_documents(figures);
}

TEST(FigureChooser, EdgesInputGivesTheGraph) {
    const std::vector<qv::Figure> figures =
        choose("fx_network", {{"edges", InputValue::text("0-1 2; 1-2 3; 0-2 6; 2-3 1")}, {"source", InputValue::integer(0)}});
    std::vector<std::string> kinds;
    for (const qv::Figure& f : figures) kinds.push_back(f.kind + ": " + f.title);
    ASSERT_FALSE(kinds.empty());
    // No sweep (the source names a node), so the graph leads the pool before the per-node series.
    EXPECT_EQ(kinds.front(), "graph: The network of edges (4 nodes, 4 edges)");
    EXPECT_NE(figures.front().caption.find("Filled: nodes named by the answer (3). Ringed: nodes named in the inputs "
                                           "(0). Under each node: its order."),
              std::string::npos);
    check_documents(figures);
}

TEST(FigureChooser, ComplexRootsTracedOverTheSweep) {
    const std::vector<qv::Figure> figures = choose("fx_quadratic", {{"c", InputValue::real(5)}});
    const qv::Figure* complex = nullptr;
    for (const qv::Figure& f : figures)
        if (f.kind == "complex") complex = &f;
    ASSERT_TRUE(complex);
    EXPECT_EQ(complex->title, "The roots in the complex plane as c varies");
    EXPECT_EQ(complex->caption.substr(0, complex->caption.find(" The lines")), "Your inputs give z1 = -1 + 2i, z2 = -1 - 2i.");
    EXPECT_NE(complex->caption.find("(the other inputs as entered). Dashed: the unit circle."), std::string::npos);
    EXPECT_NE(complex->svg.find(R"(<path class="qvp-c2" d="M)"), std::string::npos);  // the second root's trace
    check_documents(figures);
}

TEST(FigureChooser, LetterShiftAndPrefixFigures) {
    const std::vector<qv::Figure> shifted =
        choose("fx_caesar", {{"text", InputValue::text("Hello")}, {"k", InputValue::integer(3)}});
    const qv::Figure* shift = nullptr;
    for (const qv::Figure& f : shifted)
        if (f.title == "How far each letter of text moves") shift = &f;
    ASSERT_TRUE(shift);
    EXPECT_EQ(shift->kind, "series");
    for (const char* label : {">HK<", ">eh<", ">lo<", ">or<"}) EXPECT_NE(shift->svg.find(label), std::string::npos);
    check_documents(shifted);

    const std::vector<qv::Figure> one = choose("fx_word", {{"a", InputValue::text("abcde")}});
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one.front().kind, "series");
    EXPECT_EQ(one.front().title, "Letter score for growing prefixes of a");
    EXPECT_EQ(one.front().caption.substr(0, one.front().caption.find(" Your inputs")),
              "Letter score for the first 1, 2, ... letters of a; the last point is your full input (score = 15).");
    const std::vector<qv::Figure> two =
        choose("fx_word", {{"a", InputValue::text("abcdefgh")}, {"b", InputValue::text("xyz")}});
    ASSERT_FALSE(two.empty());
    EXPECT_EQ(two.front().title, "Letter score for the prefixes of a and b");
    EXPECT_NE(two.front().svg.find(">..efgh<"), std::string::npos);  // a prefix longer than 6 shows its tail
    check_documents(one);
    check_documents(two, "two-");
}

TEST(FigureChooser, BudgetLimitsRunsAndUnsolvedGivesNothing) {
    g_runs = 0;
    (void)choose("fx_scaled_offset", offset_inputs(), 0);
    EXPECT_EQ(g_runs, 1);  // the base answer only
    EXPECT_TRUE(choose("fx_scaled_offset", {{"a", InputValue::text("4 m")}, {"b", InputValue::real(-1)},
                                            {"mode", InputValue::text("add")}})
                    .empty());
    EXPECT_TRUE(choose("no_such_key", {}).empty());
}

TEST(FigureEntry, RequestReadingCacheReuseAndReply) {
    const qv::DomainModel& model = fixture_model();
    EXPECT_EQ(qv::figures_for_request(model, "{not json"), "[]");
    const std::string request =
        R"({"key":"fx_scaled_offset","inputs":{"a":"4 m","b":2.5,"mode":"add"},"clock":false,"budget":0})";
    // The compute path leaves an answer in this thread's cache; a figure
    // request with the same key, inputs and target draws from it unsolved.
    const qv::JsonValue compute = qv::json_parse(request).value;
    qv::EngineAnswer remembered = qv::solve_capability(model, "fx_scaled_offset", qv::request_named_inputs(compute),
                                                       std::nullopt);
    ASSERT_EQ(remembered.outcome, qv::kSolved);
    remembered.values[0].value = qv::json_parse("123").value;
    qv::remember_answer(compute, remembered, 10);
    const std::string reused = qv::figures_for_request(model, request);
    EXPECT_NE(reused.find("y = 123"), std::string::npos);
    const std::string reordered = qv::figures_for_request(
        model, R"({"key":"fx_scaled_offset","inputs":{"b":2.5,"a":"4 m","mode":"add"},"clock":false,"budget":0})");
    EXPECT_EQ(reordered.find("y = 123"), std::string::npos);
    EXPECT_NE(reordered, "[]");
    qv::forget_answer();

    const qv::JsonValue reply = qv::json_parse(reused).value;
    ASSERT_EQ(reply.kind, qv::JsonKind::Array);
    ASSERT_FALSE(reply.items.empty());
    std::vector<std::string> members;
    for (const qv::JsonMember& m : reply.items[0].members) members.push_back(m.key);
    EXPECT_EQ(members, (std::vector<std::string>{"slug", "kind", "title", "svg", "caption"}));
}

TEST(FigureRuns, ModelRunsCountAgainstTheRequest) {
    const qv::DomainModel& model = fixture_model();
    std::vector<NamedInput> inputs = offset_inputs();
    qv::EngineAnswer answer;
    std::optional<std::string> target;
    qv::FigureRequest request{&model, "fx_scaled_offset", &inputs, &answer, &target, 0, 2};
    EXPECT_FALSE(qv::run_with_numbers(request, {{"b", NAN}}));
    EXPECT_EQ(request.runs_used, 0u);
    std::optional<qv::EngineAnswer> doubled = qv::run_with_numbers(request, {{"b", 5.0}});
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->value, 21.0);
    EXPECT_TRUE(qv::run_with_overrides(request, {{"mode", InputValue::text("subtract")}}));
    EXPECT_FALSE(qv::run_with_overrides(request, {}));  // the third run is over the budget of 2
    EXPECT_EQ(request.runs_used, 2u);
}

}  // namespace
