// The figure chooser end to end on two small fixture procedures: the figures
// an answer gets, their SVG documents against stored copies, and that every
// document parses as XML and renders (figure_documents.hpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "figure_documents.hpp"
#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/logic_text.hpp"
#include "qv-engine/src/text/num.hpp"

namespace {

using qv_test::check_documents;
using qv::InputValue;
using qv::NamedInput;

// Goes up by one on each call of fixture_run and runs on across the tests of the process, so a
// test that reads it has to set it to 0 first.
int g_runs = 0;

qv::JsonValue number(double x) { return qv::json_from_f64(x); }

// A rule text of and, or, not, -> and parentheses over 1, 0, true, false and
// names; a name counts true when it starts before q in the alphabet.
struct RuleReader {
    // Words, the two parentheses and "->", in reading order. Other characters end a word and leave
    // no token, so an unknown mark is dropped without an error.
    std::vector<std::string> tokens;
    // Index of the next unread token. It moves forward only, so no level of the reader can go back
    // over a token it has consumed.
    std::size_t at = 0;
    // Each name met so far with its truth value, once, in the order first read; fx_formula turns
    // this list into its witness.
    std::vector<std::pair<std::string, bool>> names;

    // Splits the text in one pass. The loop goes one step past the end and sees a space there,
    // which pushes a word that runs up to the last character.
    explicit RuleReader(const std::string& text) {
        std::string word;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            const char c = i < text.size() ? text[i] : ' ';
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
                word += c;
                continue;
            }
            // The pending word has to be pushed before the mark that ended it: "p)" must give p
            // and then ")".
            if (!word.empty()) tokens.push_back(word), word.clear();
            if (c == '(' || c == ')') tokens.push_back(std::string(1, c));
            if (c == '-' && i + 1 < text.size() && text[i + 1] == '>') tokens.push_back("->"), ++i;
        }
    }
    // Moves on only when the next token is t. On a mismatch, or at the end of the tokens, nothing
    // changes, so a caller can try one alternative after another.
    bool take(std::string_view t) {
        if (at < tokens.size() && tokens[at] == t) return ++at, true;
        return false;
    }
    // The four levels call each other from the loosest binding to the tightest: ->, or, and, not.
    // So "p or q -> p" reads as (p or q) -> p, and a chain of arrows groups to the right.
    bool implication() {
        const bool a = either();
        return take("->") ? (!a || implication()) : a;
    }
    // The right operand is read before v is looked at. With v || both() a true left side would
    // skip the call, and the operand's tokens would stay unread for the next level to trip over.
    bool either() {
        bool v = both();
        while (take("or")) v = both() || v;
        return v;
    }
    // Same order as in either(): negation() comes first so that its tokens are consumed and its
    // names recorded even when v is already false.
    bool both() {
        bool v = negation();
        while (take("and")) v = negation() && v;
        return v;
    }
    // Calls itself after "not", so "not not p" works, and "not p and r" negates p alone.
    bool negation() { return take("not") ? !negation() : atom(); }
    bool atom() {
        if (take("(")) {
            const bool v = implication();
            take(")");
            return v;
        }
        // Running out of tokens reads as "0", so "p and" comes out false instead of indexing past
        // the end.
        const std::string t = at < tokens.size() ? tokens[at++] : "0";
        if (t == "1" || t == "true") return true;
        if (t == "0" || t == "false") return false;
        // Tokens are never empty, so t[0] exists. The comparison is by character code: p is true,
        // while q, r and s are false.
        const bool v = t[0] < 'q';
        if (std::find(names.begin(), names.end(), std::pair{t, v}) == names.end()) names.push_back({t, v});
        return v;
    }
};

// fx_scaled_offset: y = a b + 1 (add) or a b - 1 (subtract), z = 2 y, size
// "big" above 10 m; a negative scale is refused. fx_profile: n stations at
// 0 .. n-1 with heights 0.5 i^2 + 0.25, and a table of named numbers.
qv::NativeOutcome fixture_run(std::string_view key, const qv::NativeInputs& in) {
    // Counted before the key and the inputs are looked at, so a refused or unknown request counts
    // as a run too.
    ++g_runs;
    qv::NativeSolved solved;
    if (key == "fx_scaled_offset") {
        const double a = in.at("a").as_number();
        const double b = in.at("b").as_number();
        // The one way to make this procedure fail; the budget test uses b = -1 to get a request
        // without an answer.
        if (b < 0) return qv::NativeInvalid{"b must not be negative"};
        // Text other than "add" subtracts, with no error. For a = 4 and b = 2.5 this gives 11 with
        // "add" and 9 with "subtract", the two numbers the bar chart's caption has to show.
        const double y = a * b + (in.at("mode").as_text() == "add" ? 1 : -1);
        // The limit is strict, so y = 10 is still "small". A text output with two values is what
        // the sweep's shading and the decision map are drawn from.
        solved.outputs = {{"y", number(y)}, {"z", number(2 * y)}, {"size", qv::json_string(y > 10 ? "big" : "small")}};
        return solved;
    }
    if (key == "fx_profile") {
        const std::int64_t n = in.at("n").as_integer();
        qv::JsonValue stations = qv::json_array();
        qv::JsonValue heights = qv::json_array();
        // For n = 6 the heights are 0.25, 0.75, 2.25, 4.75, 8.25 and 12.75. An n of zero or less
        // leaves both lists empty.
        for (std::int64_t i = 0; i < n; ++i) {
            qv::json_push(stations, number(double(i)));
            qv::json_push(heights, number(0.5 * double(i * i) + 0.25));
        }
        qv::JsonValue counts = qv::json_object();
        qv::json_set(counts, "north", number(3));
        qv::json_set(counts, "east", number(1.5));
        // A text among numbers, under a name that needs XML escaping. The test's caption lists
        // north and east alone, so this entry must be passed over there.
        qv::json_set(counts, "south & <west>", qv::json_string("n/a"));
        solved.outputs = {{"stations", stations}, {"heights", heights}, {"counts", counts}};
        return solved;
    }
    if (key == "fx_network") {
        // Shortest distances from the source over undirected weighted edges
        // (Bellman-Ford; nodes in order of first appearance).
        const std::vector<qv::Edge>& edges = in.at("edges").as_edges();
        // A node's position in this list is its index in dist and in the "order" output as well,
        // so the three have to stay in step.
        std::vector<std::string> nodes;
        for (const qv::Edge& e : edges)
            for (const std::string* n : {&e.from, &e.to})
                if (std::find(nodes.begin(), nodes.end(), *n) == nodes.end()) nodes.push_back(*n);
        // Nodes are texts while the source is a number, so it is written out as text first: source
        // 0 then matches the node called "0".
        const std::string source = qv::format_significant(in.at("source").as_number(), 17);
        std::vector<double> dist(nodes.size(), INFINITY);
        // Gives nodes.size() for a name that is not a node. The source is tested for that before
        // dist is indexed; the ends of the edges are in the list by construction.
        auto at = [&](const std::string& n) { return std::size_t(std::find(nodes.begin(), nodes.end(), n) - nodes.begin()); };
        if (at(source) == nodes.size()) return qv::NativeInvalid{"the source must be a node of the network"};
        dist[at(source)] = 0;
        // A shortest path visits no node twice, so one pass per node is enough when weights are
        // not negative. The test's edges 0-1 2, 1-2 3, 0-2 6 and 2-3 1 settle at 0, 2, 5 and 6:
        // node 2 is nearer through node 1 than over its direct edge.
        for (std::size_t pass = 0; pass < nodes.size(); ++pass)
            for (const qv::Edge& e : edges) {
                // An edge written without a weight counts as length 1.
                const double w = e.weight.value_or(1);
                dist[at(e.to)] = std::min(dist[at(e.to)], dist[at(e.from)] + w);
                dist[at(e.from)] = std::min(dist[at(e.from)], dist[at(e.to)] + w);
            }
        // The first of equal maxima wins, so a tie goes to the node that appeared first. In the
        // test this is node 3, at distance 6.
        const std::size_t far = std::size_t(std::max_element(dist.begin(), dist.end()) - dist.begin());
        qv::JsonValue order = qv::json_array();
        for (double d : dist) qv::json_push(order, number(d));
        // The node's name goes through json_parse so that "3" is returned as the number 3, not as
        // a text.
        solved.outputs = {{"farthest_distance", number(dist[far])},
                          {"farthest_node", qv::json_parse(nodes[far]).value},
                          {"order", order}};
        return solved;
    }
    if (key == "fx_quadratic") {
        // Roots of x^2 + 2x + c.
        const double c = in.at("c").as_number();
        // A quarter of the usual discriminant 4 - 4c, which leaves the roots as -1 plus or minus
        // its square root. For c = 5 it is -4, so s is 2 and the roots are -1 + 2i and -1 - 2i.
        const double disc = 1 - c;
        auto root = [](double re, double im) {
            qv::JsonValue z = qv::json_object();
            qv::json_set(z, "re", number(re));
            qv::json_set(z, "im", number(im));
            return z;
        };
        const double s = std::sqrt(std::fabs(disc));
        const bool real = disc >= 0;
        // The radius is the larger modulus of the two. With real roots that is the one at -1 - s;
        // a conjugate pair has product c, so both have modulus sqrt(c), and c is above 1 there.
        solved.outputs = {{"z1", real ? root(-1 + s, 0) : root(-1, s)},
                          {"z2", real ? root(-1 - s, 0) : root(-1, -s)},
                          {"radius", number(real ? std::fabs(-1 - s) : std::sqrt(c))}};
        return solved;
    }
    if (key == "fx_caesar") {
        std::string t = in.at("text").as_text();
        const std::int64_t k = in.at("k").as_integer();
        for (char& ch : t) {
            // The remainder wraps the alphabet round: with k = 3, x becomes a. "Hello" turns into
            // "Khoor", from which the test's labels HK, eh, lo and or follow. Characters that are
            // not letters stay as they are.
            if (ch >= 'a' && ch <= 'z') ch = char('a' + (ch - 'a' + k) % 26);
            if (ch >= 'A' && ch <= 'Z') ch = char('A' + (ch - 'A' + k) % 26);
        }
        solved.outputs = {{"cipher", qv::json_string(t)}};
        return solved;
    }
    if (key == "fx_word") {
        // Letters a..z scored 1..26, the second word's counted negative.
        double score = 0;
        // Setting bit 32 folds ASCII capitals onto small letters, so A and a both score 1. "abcde"
        // gives 1 + 2 + 3 + 4 + 5 = 15.
        for (char ch : in.at("a").as_text()) score += (ch | 32) - 'a' + 1;
        // The second word is optional, which lets one procedure serve both the one-word and the
        // two-word prefix figure.
        if (auto b = in.find("b"); b != in.end())
            for (char ch : b->second.as_text()) score -= (ch | 32) - 'a' + 1;
        solved.outputs = {{"score", number(score)}};
        return solved;
    }
    if (key == "fx_vote") {
        // An assignment list of votes: passed when more than half are true.
        const std::string& text = in.at("votes").as_text();
        std::optional<std::vector<qv::AssignmentItem>> items = qv::read_assignment_list(text);
        if (!items) return qv::NativeInvalid{"votes must be a list of name = yes/no"};
        double yes = 0;
        // An item holds offsets into the text, not the value itself, so the value is cut out of
        // the same text that was parsed.
        for (const qv::AssignmentItem& item : *items)
            yes += qv::assignment_value_true(std::string_view(text).substr(item.start, item.end - item.start)) ? 1 : 0;
        // Doubling yes avoids halving an odd count, and a tie does not pass. Two yes out of three
        // give 4 > 3, passed; over all 8 assignments to three names, 4 pass.
        solved.outputs = {{"passed", qv::json_bool(2 * yes > double(items->size()))}, {"yes", number(yes)}};
        return solved;
    }
    if (key == "fx_formula") {
        RuleReader f(in.at("f").as_text());
        bool holds = f.implication();
        std::vector<std::pair<std::string, bool>> names = f.names;
        if (auto g = in.find("g"); g != in.end()) {
            RuleReader r(g->second.as_text());
            // r.implication() stands on the left so that g is read, and its names collected, even
            // when f has already come out false.
            holds = r.implication() && holds;
            for (const auto& n : r.names)
                if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
        }
        qv::JsonValue witness = qv::json_object();
        for (const auto& [name, v] : names) qv::json_set(witness, name, qv::json_bool(v));
        solved.outputs = {{"holds", qv::json_bool(holds)}, {"witness", witness}};
        return solved;
    }
    if (key == "fx_cross") {
        // Share of offspring dominant in every gene: 1 - (recessive share of
        // the mother's pair) x (of the father's), multiplied over the genes.
        auto letters = [](std::string s) {
            // Blanks go first, so " aaBB " and "aaBB" are the same parent and the letters can be
            // taken in pairs from index 0.
            std::erase(s, ' ');
            return s;
        };
        const std::string m = letters(in.at("mother").as_text());
        const std::string p = letters(in.at("father").as_text());
        // Lengths are compared, not letters, so a father given as BbAa beside AaBb is still
        // solved. An even length is needed because the loop reads s[k + 1].
        if (m.size() != p.size() || m.size() % 2 != 0) return qv::NativeInvalid{"parents must have the same genes"};
        double share = 1;
        for (std::size_t i = 0; i < m.size(); i += 2) {
            // The share of small letters in the pair at k: 0 for AA, 0.5 for Aa and 1 for aa.
            auto recessive = [](const std::string& s, std::size_t k) {
                return ((std::islower(static_cast<unsigned char>(s[k])) ? 1 : 0) +
                        (std::islower(static_cast<unsigned char>(s[k + 1])) ? 1 : 0)) / 2.0;
            };
            // For AaBb and aaBB the first gene gives 1 - 0.5 x 1 = 0.5 and the second 1 - 0.5 x 0
            // = 1, so the share is 0.5, the value in the expected caption.
            share *= 1 - recessive(m, i) * recessive(p, i);
        }
        solved.outputs = {{"share", number(share)}};
        return solved;
    }
    return qv::NativeNotHandled{};
}

const qv::DomainModel& fixture_model() {
    // Built on the first call and shared by the later ones, so the pack file is read once.
    static const qv::DomainModel model = [] {
        qv::PackLoad load = qv::load_pack(qv_test::read_fixture("figures_pack.json"));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda has to
        // return a model. After a failed load the pack stays as constructed and the error is in
        // the test's output.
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

// The offset is given as a text with its unit and the factor as a bare number, so both ways of
// entering a number are covered. These inputs solve to y = 11.
std::vector<NamedInput> offset_inputs() {
    return {{"a", InputValue::text("4 m")}, {"b", InputValue::real(2.5)}, {"mode", InputValue::text("add")}};
}

TEST(FigureChooser, SweepChoiceBarsAndDecisionMap) {
    const std::vector<qv::Figure> figures = choose("fx_scaled_offset", offset_inputs());
    std::vector<std::string> kinds;
    for (const qv::Figure& f : figures) kinds.push_back(f.slug + " " + f.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"fx-scaled-offset-live-1 curve", "fx-scaled-offset-live-2 bars",
                                               "fx-scaled-offset-live-3 decision"}));
    // Stops the test before figures[0] and figures[1] are indexed; the third figure has its own
    // check further down.
    ASSERT_GE(figures.size(), 2u);
    EXPECT_EQ(figures[0].title, "Distance to the target as offset along the line varies");
    // y = 2.5 a + 1 crosses 10 m at a = 3.6: the sweep is shaded by the size class.
    EXPECT_NE(figures[0].caption.find("Marked: your offset along the line = 4 m gives y = 11."), std::string::npos);
    EXPECT_NE(figures[0].caption.find("Shaded by size class: small, big."), std::string::npos);
    EXPECT_EQ(figures[1].title, "Distance to the target for each choice of combination rule");
    EXPECT_NE(figures[1].caption.find("add: 11; subtract: 9."), std::string::npos);
    ASSERT_EQ(figures.size(), 3u);
    EXPECT_EQ(figures[2].title, "Size class over offset along the line and scale factor");
    EXPECT_NE(figures[2].caption.find("Size class for 25 5 x 5 combinations of offset along the line and scale factor around your "
                                      "inputs (the other "
                                      "inputs as entered); the ring marks your inputs, which give big."),
              std::string::npos);
    check_documents(figures);
}

TEST(FigureChooser, ListOutputsGiveSeriesAndNamedNumbers) {
    const std::vector<qv::Figure> figures = choose("fx_profile", {{"n", InputValue::integer(6)}});
    std::vector<std::string> kinds;
    for (const qv::Figure& f : figures) kinds.push_back(f.kind + ": " + f.title);
    // The two figures wanted are counted from the end, so the test does not depend on how many
    // figures come before them.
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
    // Points into the vector above, so that vector must not change while the pointer is in use. It
    // stays null when no such figure was made, which the ASSERT below catches.
    const qv::Figure* complex = nullptr;
    for (const qv::Figure& f : figures)
        if (f.kind == "complex") complex = &f;
    ASSERT_TRUE(complex);
    EXPECT_EQ(complex->title, "The roots in the complex plane as constant term varies");
    // Compares the part of the caption before " The lines". Without that phrase find gives npos,
    // substr returns the whole caption, and the failure message shows all of it.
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
    // The angle brackets tie each label to a whole text element, so "or" inside a longer word does
    // not count.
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
    // Both answers come from fx_word, so their slugs alone would lead to the same stored files;
    // the prefix keeps the two sets apart.
    check_documents(two, "two-");
}

// The kind of each figure and its title.
std::vector<std::string> kinds_of(const std::vector<qv::Figure>& figures) {
    std::vector<std::string> kinds;
    for (const qv::Figure& f : figures) kinds.push_back(f.kind + ": " + f.title);
    return kinds;
}

TEST(FigureChooser, TruthTablesOfAssignmentListsAndFormulas) {
    // The three votes use different separators and spellings of true and false. Two of the three
    // count as yes.
    const std::vector<qv::Figure> votes = choose("fx_vote", {{"votes", InputValue::text("ann = T, bo = false, cy: 1")}});
    ASSERT_FALSE(votes.empty());
    EXPECT_EQ(kinds_of(votes).front(), "truth: Truth table: passed for every value of ann, bo, cy");
    EXPECT_EQ(votes.front().caption.substr(0, votes.front().caption.find(" Your inputs")),
              "Majority in favour for each of the 8 assignments of 0 and 1 to ann, bo, cy, each computed with that "
              "assignment as votes and your other inputs as entered; 4 of 8 give a nonzero value. Ringed row: your "
              "votes (ann = T, bo = false, cy: 1) gives passed = 1.");
    check_documents(votes);

    // Five names: the cells of a Karnaugh map.
    const std::vector<qv::Figure> five = choose("fx_vote", {{"votes", InputValue::text("a=1 b=0 c=1 d=0 e=1")}});
    ASSERT_FALSE(five.empty());
    EXPECT_NE(five.front().caption.find("to a, b, c, d, e (cells ordered as a Karnaugh map), each"), std::string::npos);
    // Column headers in Gray-code order: 000 001 011 010 ..., the fourth at 120 + 3.5 x 47.5.
    EXPECT_NE(five.front().svg.find(R"(<text class="qvp-lt" x="286.2" y="68.0" text-anchor="middle">010</text>)"),
              std::string::npos);
    check_documents(five, "five-");

    // One formula that matters: its column alone. Two: both, and the answer's.
    const std::vector<qv::Figure> one = choose("fx_formula", {{"f", InputValue::text("(p and r) -> not s")}});
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(kinds_of(one).front(), "truth: Truth table of f over p, r, s");
    // Only p = r = s = 1 makes the formula false, hence 7 of 8.
    EXPECT_EQ(one.front().caption.substr(0, one.front().caption.find(" Your inputs")),
              "Every assignment of true (1) and false (0) to p, r, s (8 rows), each computed with the variables of f "
              "replaced by those values. Column f: the formula's value in that row; 7 of 8 rows make it true. Ringed: "
              "witness (p = 1, r = 0, s = 0).");
    check_documents(one, "one-");
    const std::vector<qv::Figure> two =
        choose("fx_formula", {{"f", InputValue::text("p or q")}, {"g", InputValue::text("q -> p")}});
    ASSERT_FALSE(two.empty());
    // (p or q) and (q -> p) together are true exactly when p is, hence 2 of 4 rows.
    EXPECT_NE(two.front().caption.find("Columns f, g: each formula's value in that row; column holds (whether the "
                                       "rules hold): the answer for that row's values alone; 2 of 4 rows give true."),
              std::string::npos);
    check_documents(two, "two-");
}

TEST(FigureChooser, GenotypeBarsAndPunnettGrid) {
    const std::vector<qv::Figure> figures =
        choose("fx_cross", {{"mother", InputValue::text("AaBb")}, {"father", InputValue::text(" aaBB ")}});
    const std::vector<std::string> kinds = kinds_of(figures);
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], "punnett: Share of offspring showing every dominant trait for each genotype of each gene of father");
    EXPECT_EQ(kinds[1], "punnett: Share of offspring showing every domi... for every genotype of the first gene of "
                        "mother and father");
    EXPECT_EQ(figures[0].caption.substr(0, figures[0].caption.find(" Your inputs")),
              "Each bar: share of offspring showing every dominant trait with one gene of father changed to the "
              "genotype under it, every other gene and input as you entered them. Highlighted: your father = aaBB, "
              "which gives share = 0.5.");
    for (const char* label : {">AA<", ">Aa<", ">aa<", ">BB<", ">Bb<", ">bb<"})
        EXPECT_NE(figures[0].svg.find(label), std::string::npos) << label;
    EXPECT_NE(figures[1].svg.find(">mother Aa<"), std::string::npos);  // rows: the genotypes of the mother's first gene
    check_documents(figures);
    // Genes in another order: neither figure.
    for (const qv::Figure& f : choose("fx_cross", {{"mother", InputValue::text("AaBb")}, {"father", InputValue::text("BbAa")}}))
        EXPECT_NE(f.kind, "punnett");
}

TEST(FigureChooser, BudgetLimitsRunsAndUnsolvedGivesNothing) {
    // Earlier tests have already raised the counter, so without this the check below would count
    // their runs as well.
    g_runs = 0;
    (void)choose("fx_scaled_offset", offset_inputs(), 0);
    EXPECT_EQ(g_runs, 1);  // the base answer only
    EXPECT_TRUE(choose("fx_scaled_offset", {{"a", InputValue::text("4 m")}, {"b", InputValue::real(-1)},
                                            {"mode", InputValue::text("add")}})
                    .empty());
    // A key outside the fixtures gives an empty list, not an error.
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
    // 123 is a value the procedure would not return for these inputs (it gives 11), so finding it
    // in the reply proves that the remembered answer was used.
    remembered.values[0].value = qv::json_parse("123").value;
    qv::remember_answer(compute, remembered, 10);
    const std::string reused = qv::figures_for_request(model, request);
    EXPECT_NE(reused.find("y = 123"), std::string::npos);
    // The same inputs in another order must not match the remembered request: the reply still
    // holds figures, but from a fresh solve, without the planted 123.
    const std::string reordered = qv::figures_for_request(
        model, R"({"key":"fx_scaled_offset","inputs":{"b":2.5,"a":"4 m","mode":"add"},"clock":false,"budget":0})");
    EXPECT_EQ(reordered.find("y = 123"), std::string::npos);
    EXPECT_NE(reordered, "[]");
    // Clears the planted answer so that it cannot reach a later test on this thread.
    qv::forget_answer();

    const qv::JsonValue reply = qv::json_parse(reused).value;
    ASSERT_EQ(reply.kind, qv::JsonKind::Array);
    ASSERT_FALSE(reply.items.empty());
    std::vector<std::string> members;
    for (const qv::JsonMember& m : reply.items[0].members) members.push_back(m.key);
    // A vector comparison, so the order of the members is fixed along with their names.
    EXPECT_EQ(members, (std::vector<std::string>{"slug", "kind", "title", "svg", "caption"}));
}

TEST(FigureRuns, ModelRunsCountAgainstTheRequest) {
    const qv::DomainModel& model = fixture_model();
    std::vector<NamedInput> inputs = offset_inputs();
    qv::EngineAnswer answer;
    std::optional<std::string> target;
    // The request holds pointers to these locals, so they have to outlive it. The last number is
    // the budget of 2 runs.
    qv::FigureRequest request{&model, "fx_scaled_offset", &inputs, &answer, &target, 0, 2};
    // A number that is not finite is turned away before the model is called, so the count below is
    // still 0.
    EXPECT_FALSE(qv::run_with_numbers(request, {{"b", NAN}}));
    EXPECT_EQ(request.runs_used, 0u);
    std::optional<qv::EngineAnswer> doubled = qv::run_with_numbers(request, {{"b", 5.0}});
    ASSERT_TRUE(doubled);
    // 4 x 5 + 1 = 21: the override replaces b alone, while a and mode keep their entered values.
    EXPECT_EQ(doubled->value, 21.0);
    EXPECT_TRUE(qv::run_with_overrides(request, {{"mode", InputValue::text("subtract")}}));
    EXPECT_FALSE(qv::run_with_overrides(request, {}));  // the third run is over the budget of 2
    // The refused run is not counted, so the total stops at the budget.
    EXPECT_EQ(request.runs_used, 2u);
}

}  // namespace
