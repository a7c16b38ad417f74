// Lists a question states, in brackets or as runs of numbers, and their
// placement on the vector, matrix and edges inputs.
#include "qv-engine/src/ask/placement/stated_lists.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/pasted_calls.hpp"
#include "qv-engine/src/ask/notation/pasted_edges.hpp"
#include "qv-engine/src/ask/notation/pasted_points.hpp"
#include "qv-engine/src/ask/notation/point_exclusions.hpp"
#include "qv-engine/src/ask/notation/role_words.hpp"
#include "qv-engine/src/ask/placement/blank_decimals.hpp"
#include "qv-engine/src/ask/placement/bracket_rows.hpp"
#include "qv-engine/src/ask/placement/bracketed_points.hpp"
#include "qv-engine/src/ask/placement/coordinate_units.hpp"
#include "qv-engine/src/ask/placement/grid_values.hpp"
#include "qv-engine/src/ask/placement/inline_tables.hpp"
#include "qv-engine/src/ask/placement/labelled_values.hpp"
#include "qv-engine/src/ask/placement/list_labels.hpp"
#include "qv-engine/src/ask/placement/list_roles.hpp"
#include "qv-engine/src/ask/placement/pair_axes.hpp"
#include "qv-engine/src/ask/placement/pasted_placement.hpp"
#include "qv-engine/src/ask/placement/stated_shapes.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/text/message_text.hpp"

namespace qv {

namespace {

constexpr std::size_t kMinRun = 3;
constexpr std::size_t kMaxRun = 2000;
constexpr float kListMargin = 1.25f;

bool is_list_type(std::string_view type) { return type == "edges" || type == "vector" || type == "matrix"; }

bool accepts_depth(const ProcedureInput& in, std::size_t depth) {
    if (in.type == "vector") return depth == 1;
    if (in.type == "matrix" || in.type == "edges") return depth == 2;
    return false;
}

// A grid of elevations is rows of one length, more than two values each or
// as many rows as values: "[[1.2, 3.4], [2.0, 4.1], ...]" is a list of
// points, no grid.
bool grid_shaped(const JsonValue& rows) {
    if (rows.kind != JsonKind::Array || rows.items.empty()) return false;
    const std::size_t width = rows.items[0].kind == JsonKind::Array ? rows.items[0].items.size() : 0;
    for (const JsonValue& row : rows.items) {
        if (row.kind != JsonKind::Array || row.items.size() != width) return false;
    }
    return width > 2 || rows.items.size() == width;
}

bool accepts_list(const ProcedureInput& in, const JsonValue& list) {
    if (!accepts_depth(in, list_depth(list))) return false;
    if (in.type != "matrix") return true;
    const WordSet words = input_words(in);
    return !(words.count("elevation") || words.count("elevations")) || grid_shaped(json_unpacked(list));
}

// The procedure's one edges input while it is unfilled; null otherwise.
const ProcedureInput* sole_unfilled_edges_input(const Procedure& procedure, const FilledInputs& filled) {
    const ProcedureInput* found = nullptr;
    for (const ProcedureInput& in : procedure.inputs) {
        if (in.type != "edges") continue;
        if (found) return nullptr;
        found = &in;
    }
    return found && !filled.count(found->symbol) ? found : nullptr;
}

bool starts_with_paren(const Token& t) { return t.kind == TokenKind::List && !t.text.empty() && t.text[0] == '('; }

// The two numbers of a point written "(3, 4)"; nothing for any other token.
// A run of points is walked from each of its points by every reading, so
// the pairs read are kept by their text (a few thousand at most per thread).
std::optional<std::pair<double, double>> point_pair(const Token& t) {
    if (!starts_with_paren(t)) return std::nullopt;
    constexpr std::size_t kKeptPairs = 4096;
    thread_local std::unordered_map<std::string, std::optional<std::pair<double, double>>> read;
    if (const auto it = read.find(t.text); it != read.end()) return it->second;
    if (read.size() >= kKeptPairs) read.clear();
    return read.emplace(t.text, two_number_list(t)).first->second;
}

// "(3, 4)" or "(3, 4, 5)": a point, unlike a longer list in parentheses.
bool is_point_tuple(const Token& t) {
    if (!starts_with_paren(t)) return false;
    std::optional<JsonValue> list = parse_list_value(t.text);
    return list && (list->items.size() == 2 || list->items.size() == 3);
}

// Whether the `count` words from k are a name: each capitalised.
bool capitalised_name(const std::vector<Token>& tokens, std::size_t k, std::size_t count) {
    for (std::size_t j = k; j < k + count; ++j) {
        if (j >= tokens.size() || tokens[j].text.empty() || tokens[j].text[0] < 'A' || tokens[j].text[0] > 'Z') return false;
    }
    return true;
}

// The positions of a run of points from t: "(1, 2), (3, 4) and (5, 6)". When
// the question states two lines, "and" alone separates them: "(0, 0), (2, 1)
// and (0, 1), (3, 2)".
std::vector<std::size_t> point_run(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t t,
                                   bool and_separates, std::vector<std::size_t>& labels) {
    std::vector<std::size_t> run{t};
    std::size_t q = t + 1;
    // points separated by semicolons, "S1 (0, 0); S2 (3.2, 1.1)", are so
    // separated throughout: a semicolon among commas ends the run
    std::string separator;
    for (;;) {
        std::size_t r = q;
        bool comma = r < tokens.size() && (tokens[r].text == "," || tokens[r].text == ";");
        if (comma && !separator.empty() && tokens[r].text != separator) break;
        if (comma) separator = tokens[r].text;
        if (comma) ++r;
        // a route written "(1,1) -> (4,2) -> (6,5)"
        if (!comma && r < tokens.size() && tokens[r].text == "\u2192") ++r;
        if (!comma && r + 1 < tokens.size() && tokens[r].text == "-" && tokens[r + 1].text == ">" &&
            !tokens[r + 1].space_before) {
            r += 2;
        }
        bool and_seen = r < tokens.size() && tokens[r].lower == "and";
        if (and_seen && !comma && and_separates) break;
        if (and_seen) ++r;
        // a point's name before its number, "waterfall #4 (180, 420)"
        std::size_t named = 0;
        while (named < 2 && r + named < tokens.size() && !used[r + named] && tokens[r + named].kind == TokenKind::Word &&
               tokens[r + named].lower != "and") {
            ++named;
        }
        if (named > 0 && r + named + 2 < tokens.size() && tokens[r + named].text == "#" &&
            point_label_length(tokens, used, r + named) == 2 && point_pair(tokens[r + named + 2])) {
            for (std::size_t k = r; k < r + named; ++k) labels.push_back(k);
            r += named;
        } else if (named > 0 && capitalised_name(tokens, r, named) && r + named < tokens.size() &&
                   point_pair(tokens[r + named])) {
            // a point after its name, "Alpine (2, 3), Birch (5, 1)"
            for (std::size_t k = r; k < r + named; ++k) labels.push_back(k);
            r += named;
        }
        // labelled points, "A(0,0), B(3,4)", "#1 (120, 80)"
        if (const std::size_t label = point_label_length(tokens, used, r);
            label > 0 && r + label < tokens.size() && point_pair(tokens[r + label])) {
            for (std::size_t k = r; k < r + label; ++k) labels.push_back(k);
            r += label;
        }
        // points side by side with nothing between, "(0,0) (1,3) (4,1)", run on too
        if (r >= tokens.size() || used[r] || !point_pair(tokens[r])) break;
        run.push_back(r);
        q = r + 1;
        if (and_seen && !and_separates) break;
    }
    return run;
}

const ProcedureInput* unfilled_input(const Procedure& procedure, const FilledInputs& filled, std::string_view symbol,
                                     std::string_view type) {
    for (const ProcedureInput& in : procedure.inputs) {
        if (in.symbol == symbol && in.type == type && !filled.count(in.symbol)) return &in;
    }
    return nullptr;
}

// Points written as pairs fill the first unfilled pair of coordinate lists
// (x and y, then x1 and y1, x2 and y2); one lone pair fills the location
// (px and py) of a capability that asks for one. False when nothing fits.
// `bracketed`: the pairs are written in brackets, "(2.35, 48.85), ...".
bool place_pair_values(ValueReaderState& s, const ReaderContext& c, const std::vector<std::pair<double, double>>& run,
                       bool bracketed = false);

bool place_point_pairs(ValueReaderState& s, const ReaderContext& c, const std::vector<std::size_t>& run) {
    std::vector<std::pair<double, double>> pairs;
    for (std::size_t p : run) pairs.push_back(*point_pair(c.tokens[p]));
    return place_pair_values(s, c, pairs, true);
}

bool place_pair_values(ValueReaderState& s, const ReaderContext& c, const std::vector<std::pair<double, double>>& run,
                       bool bracketed) {
    static constexpr std::pair<std::string_view, std::string_view> kListPairs[] = {{"x", "y"}, {"x1", "y1"},
                                                                                     {"x2", "y2"}};
    if (run.size() == 1) {
        const ProcedureInput* px = unfilled_input(c.procedure, s.filled, "px", "number");
        const ProcedureInput* py = unfilled_input(c.procedure, s.filled, "py", "number");
        if (!px || !py) return false;
        auto [a, b] = run[0];
        s.filled.insert_or_assign(px->symbol, InputValue::real(a));
        s.filled.insert_or_assign(py->symbol, InputValue::real(b));
        return true;
    }
    // corners of a polygon on the ellipsoid in the order the question names
    // or the values settle; else latitude first as prose writes a point
    // ("51.50,-0.12; 51.51,-0.11"), while pairs in brackets are as often
    // longitude first (GeoJSON, shapely): refused naming the order
    if (const ProcedureInput* lats = unfilled_input(c.procedure, s.filled, "lats", "vector")) {
        const ProcedureInput* lons = unfilled_input(c.procedure, s.filled, "lons", "vector");
        if (!lons || !says_the_earth(c.tokens)) return false;
        const std::optional<bool> order = pairs_longitude_first(c.tokens, run);
        if (!order && bracketed) {
            s.candidate.doubt.push_back(unsettled_pair_order());
            return true;
        }
        const bool lon_first = order.value_or(false);
        JsonValue la = json_array(), lo = json_array();
        for (auto [a, b] : run) {
            json_push(la, json_from_f64(lon_first ? b : a));
            json_push(lo, json_from_f64(lon_first ? a : b));
        }
        s.filled.insert_or_assign(lats->symbol, InputValue::json(std::move(la)));
        s.filled.insert_or_assign(lons->symbol, InputValue::json(std::move(lo)));
        return true;
    }
    for (auto [xs, ys] : kListPairs) {
        const ProcedureInput* x = unfilled_input(c.procedure, s.filled, xs, "vector");
        const ProcedureInput* y = unfilled_input(c.procedure, s.filled, ys, "vector");
        if (!x || !y) continue;
        JsonValue xa = json_array(), ya = json_array();
        for (auto [a, b] : run) {
            json_push(xa, json_from_f64(a));
            json_push(ya, json_from_f64(b));
        }
        s.filled.insert_or_assign(x->symbol, InputValue::json(std::move(xa)));
        s.filled.insert_or_assign(y->symbol, InputValue::json(std::move(ya)));
        return true;
    }
    // a capability that takes the points as one matrix of x, y rows ("coordinates x, y of nodes")
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type != "matrix" || s.filled.count(in.symbol)) continue;
        const WordSet words = input_words(in);
        if (!words.count("coordinate") || !words.count("x") || !words.count("y")) continue;
        JsonValue rows = json_array();
        for (auto [a, b] : run) {
            JsonValue row = json_array();
            json_push(row, json_from_f64(a));
            json_push(row, json_from_f64(b));
            json_push(rows, std::move(row));
        }
        s.filled.insert_or_assign(in.symbol, InputValue::json(std::move(rows)));
        return true;
    }
    return false;
}

// The labelled points the question names to leave out ("A(0,0), B(3,4),
// C(5,1) and D(2,6); exclude D"): the run without them, and the tokens that
// say so. Nothing, with the doubt, when a point to leave out is not among
// them or too few are left: reading every point would answer another question.
struct KeptPoints {
    std::vector<std::size_t> run;
    std::vector<std::string> left_out;
    std::vector<std::size_t> tokens;  // the phrase that leaves them out and their points
};

std::optional<KeptPoints> leave_out_points(ValueReaderState& s, const ReaderContext& c, const std::vector<std::size_t>& run) {
    KeptPoints kept{run, {}, {}};
    const LeftOutPoints out = left_out_points(c.tokens, s.used);
    if (out.labels.empty()) return kept;
    std::vector<std::string> run_labels;
    for (std::size_t p : run) run_labels.push_back(label_before(c.tokens, s.used, p));
    if (std::all_of(run_labels.begin(), run_labels.end(), [](const std::string& l) { return l.empty(); })) return kept;
    for (const std::string& label : out.labels) {
        if (std::find(run_labels.begin(), run_labels.end(), label) == run_labels.end()) {
            s.candidate.doubt.push_back("the point " + label + " to leave out is not among the stated points");
            return std::nullopt;
        }
    }
    kept.run.clear();
    for (std::size_t i = 0; i < run.size(); ++i) {
        const bool leave = std::find(out.labels.begin(), out.labels.end(), run_labels[i]) != out.labels.end();
        (leave ? kept.tokens : kept.run).push_back(run[i]);
    }
    if (kept.run.size() < kMinRun) {
        s.candidate.doubt.push_back("too few points are left once " + join_texts(out.labels, ", ") + " are left out");
        return std::nullopt;
    }
    kept.left_out = out.labels;
    kept.tokens.insert(kept.tokens.end(), out.tokens.begin(), out.tokens.end());
    return kept;
}

// Samples written as points with a value after each fill the coordinate
// lists x and y and the one list of values or weights (z, w) beside them.
bool place_valued_points(ValueReaderState& s, const ReaderContext& c, const ValuedPoints& points) {
    const ProcedureInput* x = unfilled_input(c.procedure, s.filled, "x", "vector");
    const ProcedureInput* y = unfilled_input(c.procedure, s.filled, "y", "vector");
    const ProcedureInput* v = unfilled_input(c.procedure, s.filled, "z", "vector");
    if (!v) v = unfilled_input(c.procedure, s.filled, "w", "vector");
    if (!x || !y || !v) return false;
    // a number after each point is a weight only where the question says
    // weights: "A (2.0, 3.5) 48" may count anything
    if (v->symbol == "w" && std::none_of(c.tokens.begin(), c.tokens.end(), [](const Token& t) {
            return t.kind == TokenKind::Word && t.lower.find("weight") != std::string::npos;
        })) {
        return false;
    }
    s.filled.insert_or_assign(x->symbol, InputValue::json(points.x));
    s.filled.insert_or_assign(y->symbol, InputValue::json(points.y));
    s.filled.insert_or_assign(v->symbol, InputValue::json(points.values));
    for (std::size_t p : points.covered) s.used[p] = TokenUse::Input;
    return true;
}

// The words of a bracket that ends at `close` (exclusive), split at its one
// comma: "(distance in m, ground elevation in m)"; nothing when the bracket
// holds no comma, more than one, or any number.
std::vector<std::vector<std::string>> bracket_halves(const std::vector<Token>& tokens, std::size_t from,
                                                     std::size_t close) {
    if (close == 0 || close <= from || tokens[close - 1].text != ")") return {};
    std::size_t open = close - 1;
    while (open > from && tokens[open - 1].text != "(") {
        --open;
        if (tokens[open].text == ")") return {};
    }
    if (open == from || tokens[open - 1].text != "(") return {};
    std::vector<std::vector<std::string>> halves(1);
    for (std::size_t j = open; j + 1 < close; ++j) {
        if (tokens[j].text == ",") {
            halves.emplace_back();
        } else if (tokens[j].kind == TokenKind::Word) {
            halves.back().push_back(normalize_word(tokens[j].lower));
        } else if (tokens[j].kind == TokenKind::Number || tokens[j].text == "/") {
            return {};
        }
    }
    if (halves.size() != 2 || halves[0].empty() || halves[1].empty()) return {};
    return halves;
}

// "Distance (m) / ground height (m): 0/540, 250/548, 500/561": pairs written
// "a/b" after a heading that names both lists, split at its "/". Each half
// of the heading names the list input whose words it shares most; without a
// heading that names two lists apart, nothing is read.
bool read_slash_pairs(ValueReaderState& s, const ReaderContext& c, std::size_t t, std::size_t& next) {
    constexpr std::size_t kMinPairs = 3;
    const std::vector<Token>& tokens = c.tokens;
    auto pair_at = [&](std::size_t k) {
        return k + 2 < tokens.size() && !s.used[k] && tokens[k].kind == TokenKind::Number && tokens[k + 1].text == "/" &&
               !tokens[k + 1].space_before && tokens[k + 2].kind == TokenKind::Number && !tokens[k + 2].space_before &&
               !s.used[k + 2];
    };
    if (!pair_at(t) || t < 2 || tokens[t - 1].text != ":") return false;
    std::vector<double> first, second;
    std::size_t k = t;
    for (;;) {
        first.push_back(tokens[k].value);
        second.push_back(tokens[k + 2].value);
        k += 3;
        if (k < tokens.size() && tokens[k].text == "," && pair_at(k + 1)) {
            ++k;
            continue;
        }
        break;
    }
    if (first.size() < kMinPairs) return false;
    // the heading: back from the colon to the start of its sentence
    std::size_t h = t - 1;
    while (h > 0 && tokens[h - 1].text != "." && tokens[h - 1].text != "?" && tokens[h - 1].text != ";" &&
           tokens[h - 1].text != ":") {
        --h;
    }
    std::vector<std::vector<std::string>> halves(1);
    for (std::size_t j = h; j + 1 < t; ++j) {
        if (tokens[j].text == "/") {
            halves.emplace_back();
        } else if (tokens[j].kind == TokenKind::Word) {
            halves.back().push_back(normalize_word(tokens[j].lower));
        }
    }
    // "(distance in m, ground elevation in m):": a bracket just before the
    // colon, its two headings split at its one comma
    if (halves.size() == 1) {
        halves = bracket_halves(tokens, h, t - 1);
    }
    if (halves.size() != 2) return false;
    std::vector<const ProcedureInput*> chosen;
    for (const std::vector<std::string>& half : halves) {
        const ProcedureInput* best = nullptr;
        std::size_t best_count = 0;
        bool tie = false;
        for (const ProcedureInput& in : c.procedure.inputs) {
            if (in.type != "vector" || s.filled.count(in.symbol)) continue;
            const WordSet words = input_words(in);
            std::size_t count = 0;
            for (const std::string& w : half) count += words.count(w);
            if (count > best_count) {
                best = &in;
                best_count = count;
                tie = false;
            } else if (count == best_count && count > 0) {
                tie = true;
            }
        }
        if (!best || tie) return false;
        chosen.push_back(best);
    }
    if (chosen[0] == chosen[1]) return false;
    s.filled.insert_or_assign(chosen[0]->symbol, InputValue::json(numbers_json(first)));
    s.filled.insert_or_assign(chosen[1]->symbol, InputValue::json(numbers_json(second)));
    for (std::size_t j = t; j < k; ++j) s.used[j] = TokenUse::Input;
    next = k;
    return true;
}

// The languages whose word for "and" closes a list, "0, 125, 250 en 375 m":
// English always, another only where most of the question's small words are
// of it ("e" and "y" are letters and "en" a preposition elsewhere). The
// question's languages are weighed only when it writes such a word at all.
LanguageSet list_and_languages(const std::vector<Token>& tokens, std::string_view text) {
    const LanguageSet english = language_bit(Language::English);
    const bool other_and = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
        return t.kind == TokenKind::Word && t.lower != "and" && is_and_word(t.lower);
    });
    if (!other_and || text.empty()) return english;
    return static_cast<LanguageSet>(english | written_languages(text));
}

bool closes_list(const Token& t, LanguageSet languages) {
    if (t.lower == "and") return true;
    return languages != language_bit(Language::English) && t.kind == TokenKind::Word && is_and_word(t.lower, languages);
}

// The positions of a run of numbers from t: "3, 4, 5", "3, 4 and 5", "3, 4, and 5",
// numbers separated by spaces only, as pasted from a column: "3 4 5", or by
// semicolons throughout, as a writer whose commas group thousands does:
// "1,200; 450; 3,100" (three at least; "47,07; 15,43" is one point), or by
// slashes with blanks about them: "34.2 / 41.5 / 28.9".
std::vector<std::size_t> number_run(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t t,
                                    LanguageSet and_languages) {
    std::vector<std::size_t> run{t};
    std::size_t p = t;
    if (t + 1 < tokens.size() && tokens[t + 1].kind == TokenKind::Number) {
        while (p + 1 < tokens.size() && tokens[p + 1].kind == TokenKind::Number && !used[p + 1] && run.size() < kMaxRun) {
            run.push_back(++p);
        }
        return run;
    }
    if (t + 1 < tokens.size() && tokens[t + 1].text == ";") {
        while (p + 2 < tokens.size() && tokens[p + 1].text == ";" && tokens[p + 2].kind == TokenKind::Number &&
               !used[p + 2] && run.size() < kMaxRun) {
            p += 2;
            run.push_back(p);
        }
        // a semicolon run goes on to its end: "1; 2; 3, 4" parts its values two ways
        const bool mixed = p + 2 < tokens.size() && tokens[p + 1].text == "," && tokens[p + 2].kind == TokenKind::Number;
        if (run.size() < kMinRun || mixed) return {t};
        return run;
    }
    // "34.2 / 41.5 / 28.9": slashes with blanks about them throughout, three
    // values at least ("12/05/2024" is a date, "120 / 610" a share)
    auto spaced_slash = [&](std::size_t k) {
        return k + 1 < tokens.size() && tokens[k].text == "/" && tokens[k].space_before && tokens[k + 1].space_before;
    };
    if (spaced_slash(t + 1)) {
        while (p + 2 < tokens.size() && spaced_slash(p + 1) && tokens[p + 2].kind == TokenKind::Number &&
               !used[p + 2] && run.size() < kMaxRun) {
            p += 2;
            run.push_back(p);
        }
        const bool mixed = p + 1 < tokens.size() && (tokens[p + 1].text == "/" || tokens[p + 1].text == ",");
        if (run.size() < kMinRun || mixed) return {t};
        return run;
    }
    for (;;) {
        std::size_t q = p + 1;
        bool comma = false, and_seen = false;
        if (q < tokens.size() && tokens[q].text == ",") {
            comma = true;
            ++q;
        }
        if (q < tokens.size() && closes_list(tokens[q], and_languages)) {
            and_seen = true;
            ++q;
            // "3 and 4, ..." pairs two values; "0, 3 and 4, ..." ends a list of three.
            if (q + 1 < tokens.size() && tokens[q + 1].text == "," && run.size() < 2) break;
        }
        if ((!comma && !and_seen) || q >= tokens.size() || tokens[q].kind != TokenKind::Number || used[q]) break;
        if (run.size() >= kMaxRun) break;
        run.push_back(q);
        p = q;
        if (and_seen) break;
    }
    return run;
}

// Points written as bare pairs with semicolons between, "120,220; 340,180;
// 410,390" (or bars, "120,220 | 340,180 | 410,390"), or with the letters of their axes, "E 512340 N 5403180; E 512910
// N 5402550": three pairs at least, all written alike, with no number
// written on to either end of the run.
struct PairRun {
    std::vector<std::pair<double, double>> pairs;
    std::vector<std::size_t> covered;
};

std::optional<PairRun> semicolon_pair_run(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t t) {
    auto number = [&](std::size_t k) { return k < tokens.size() && !used[k] && tokens[k].kind == TokenKind::Number; };
    auto word_in = [&](std::size_t k, std::initializer_list<std::string_view> words) {
        return k < tokens.size() && !used[k] && std::find(words.begin(), words.end(), tokens[k].lower) != words.end();
    };
    const bool lettered = word_in(t, {"easting", "e", "x"});
    if (t > 0 && (tokens[t - 1].kind == TokenKind::Number || tokens[t - 1].text == ",")) return std::nullopt;
    // the tokens of one pair from k: "a , b" or "E a N b"
    auto pair_at = [&](std::size_t k) -> std::size_t {
        if (lettered) {
            return word_in(k, {"easting", "e", "x"}) && number(k + 1) && word_in(k + 2, {"northing", "n", "y"}) &&
                           number(k + 3)
                       ? 4
                       : 0;
        }
        return number(k) && k + 2 < tokens.size() && tokens[k + 1].text == "," && number(k + 2) ? 3 : 0;
    };
    PairRun run;
    std::size_t k = t;
    // the mark between pairs, the same throughout: ";" or a table's "|"
    std::string mark;
    auto separates = [&](std::size_t j) {
        return j < tokens.size() && (mark.empty() ? tokens[j].text == ";" || tokens[j].text == "|" : tokens[j].text == mark);
    };
    // the first pair may name its axes in words of any language, the others
    // written bare after it in the same order: "latitud 41.81, longitud
    // -2.44; 41.82, -2.43; ..."
    if (!lettered && k < tokens.size() && !used[k] && tokens[k].kind == TokenKind::Word) {
        const std::optional<WordClass> first = axis_named(tokens[k].lower);
        const std::optional<WordClass> second =
            k + 3 < tokens.size() && !used[k + 3] ? axis_named(tokens[k + 3].lower) : std::nullopt;
        const bool named_pair = first && second && *first != *second && tokens[k].lower != "x" &&
                                tokens[k].lower != "y" && number(k + 1) && tokens[k + 2].text == "," && number(k + 4);
        if (!named_pair || !separates(k + 5) || pair_at(k + 6) == 0) return std::nullopt;
        run.pairs.emplace_back(tokens[k + 1].value, tokens[k + 4].value);
        for (std::size_t j = k; j < k + 6; ++j) run.covered.push_back(j);
        mark = tokens[k + 5].text;
        k += 6;
    }
    for (std::size_t width = pair_at(k); width > 0; width = pair_at(k)) {
        run.pairs.emplace_back(tokens[k + width - 3].value, tokens[k + width - 1].value);
        for (std::size_t j = k; j < k + width; ++j) run.covered.push_back(j);
        k += width;
        if (separates(k) && pair_at(k + 1) > 0) {
            mark = tokens[k].text;
            run.covered.push_back(k++);
            continue;
        }
        break;
    }
    // a number written on after the last pair ("25,11; 40") leaves the run no whole list
    const bool goes_on = k < tokens.size() && (tokens[k].kind == TokenKind::Number || tokens[k].text == "," ||
                                               ((tokens[k].text == ";" || tokens[k].text == "|") &&
                                                k + 1 < tokens.size() && tokens[k + 1].kind == TokenKind::Number));
    if (run.pairs.size() < kMinRun || goes_on) return std::nullopt;
    return run;
}

// A line of points written as bare pairs with blanks between, after a label
// and a colon: "planned: 0,0 400,0 800,50 1200,300". A comma inside "0,0"
// could be a decimal comma; the whole run settles it: three pairs at least,
// each a number, a comma and a number written together, all with decimal
// points or none, not every one shaped as a number grouped in thousands
// ("1,200 2,300 3,400"), under a label that names no single axis.
std::optional<PairRun> blank_pair_run(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t t) {
    if (t < 2 || tokens[t - 1].text != ":" || tokens[t - 2].kind != TokenKind::Word || tokens[t - 2].lower.size() < 2 ||
        used[t - 2]) {
        return std::nullopt;
    }
    const std::string& label = tokens[t - 2].lower;
    if (one_of(label, {"lat", "lon", "latitude", "longitude", "latitudes", "longitudes", "easting", "northing",
                       "eastings", "northings", "xs", "ys"})) {
        return std::nullopt;
    }
    // "x1:", "y2:" name one axis of a line, whose values are a plain list
    if (one_of(label.substr(0, 1), {"x", "y", "z"}) &&
        std::all_of(label.begin() + 1, label.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
        return std::nullopt;
    }
    auto number = [&](std::size_t k) { return k < tokens.size() && !used[k] && tokens[k].kind == TokenKind::Number; };
    auto pair_at = [&](std::size_t k) {
        return number(k) && tokens[k].space_before && k + 2 < tokens.size() && tokens[k + 1].text == "," &&
               !tokens[k + 1].space_before && !used[k + 1] && number(k + 2) && !tokens[k + 2].space_before;
    };
    auto dotted = [&](std::size_t k) { return tokens[k].text.find('.') != std::string::npos; };
    auto thousands_shaped = [&](std::size_t k) {
        const std::string& a = tokens[k].text;
        const std::string& b = tokens[k + 2].text;
        const bool digits = std::all_of(a.begin(), a.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) &&
                            std::all_of(b.begin(), b.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        return digits && !a.empty() && a.size() <= 3 && (a.size() == 1 || a[0] != '0') && b.size() == 3;
    };
    PairRun run;
    std::size_t k = t;
    bool all_thousands = true;
    std::optional<bool> with_points;
    while (pair_at(k)) {
        const bool points = dotted(k) || dotted(k + 2);
        if (dotted(k) != dotted(k + 2) || (with_points && *with_points != points)) return std::nullopt;
        with_points = points;
        all_thousands = all_thousands && thousands_shaped(k);
        run.pairs.emplace_back(tokens[k].value, tokens[k + 2].value);
        run.covered.insert(run.covered.end(), {k, k + 1, k + 2});
        k += 3;
    }
    const bool goes_on = k < tokens.size() && (tokens[k].kind == TokenKind::Number || tokens[k].text == "," ||
                                               tokens[k].text == ";" || tokens[k].text == "/");
    if (run.pairs.size() < kMinRun || goes_on || all_thousands) return std::nullopt;
    run.covered.insert(run.covered.begin(), t - 1);
    return run;
}

// Whether the capability takes its points as lists of x and y on the plane
// (a polygon's or line's, or two lines'), never as latitudes and longitudes,
// and no other list: a list of values beside them could be the very numbers
// written with decimal commas ("readings: 12,5 14,0 9,5").
bool takes_plane_pairs(const ValueReaderState& s, const Procedure& p) {
    if (unfilled_input(p, s.filled, "lats", "vector")) return false;
    const bool other_list = std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
        return is_list_type(in.type) && !s.filled.count(in.symbol) &&
               !one_of(in.symbol, {"x", "y", "x1", "y1", "x2", "y2"});
    });
    if (other_list) return false;
    static constexpr std::pair<std::string_view, std::string_view> kListPairs[] = {{"x", "y"}, {"x1", "y1"},
                                                                                     {"x2", "y2"}};
    return std::any_of(std::begin(kListPairs), std::end(kListPairs), [&](const auto& xy) {
        return unfilled_input(p, s.filled, xy.first, "vector") && unfilled_input(p, s.filled, xy.second, "vector");
    });
}

// "at distances 1 and 2 km": two numbers after the plural that opens an
// open list input's meaning ("distances at which to evaluate K") are that
// list, in the coordinates' unit when every length of the question is.
bool names_two_lengths(const ValueReaderState& s, const ReaderContext& c, std::size_t t,
                       const std::vector<std::size_t>& run) {
    if (t == 0 || c.tokens[t - 1].kind != TokenKind::Word || !lengths_in_coordinate_unit(c.tokens)) return false;
    const std::string& plural = c.tokens[t - 1].lower;
    if (plural.size() < 4 || plural.back() != 's') return false;
    return std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(), [&](const ProcedureInput& in) {
        return in.type == "vector" && !s.filled.count(in.symbol) && coordinate_unit_power(in) == 1 &&
               in.meaning.starts_with(plural + " ") && run.size() == 2;
    });
}

// "at 200 m and 400 m", "at 0.75 km and 1.5 km", "at 100, 200 and 300 m":
// lengths, each with its unit or the run with one after its last, for an
// open list of lengths in the coordinates' units ("distances at which to
// evaluate K"), where every length of the question is in that one unit.
// The positions of the numbers and of their units; nothing for any other run.
std::optional<std::pair<std::vector<std::size_t>, std::vector<std::size_t>>> length_run(const ValueReaderState& s,
                                                                                       const ReaderContext& c,
                                                                                       std::size_t t,
                                                                                       LanguageSet and_languages) {
    const std::vector<Token>& tokens = c.tokens;
    const bool open_lengths = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(), [&](const ProcedureInput& in) {
        return in.type == "vector" && !s.filled.count(in.symbol) && coordinate_unit_power(in) == 1;
    });
    if (!open_lengths || !lengths_in_coordinate_unit(tokens)) return std::nullopt;
    auto unit_at = [&](std::size_t k) {
        return k < tokens.size() && tokens[k].kind == TokenKind::Word && !s.used[k] && is_bare_length_unit(tokens[k].lower);
    };
    std::vector<std::size_t> numbers, units;
    std::size_t k = t;
    for (;;) {
        if (k >= tokens.size() || tokens[k].kind != TokenKind::Number || s.used[k] || numbers.size() >= kMaxRun) break;
        numbers.push_back(k);
        ++k;
        if (unit_at(k)) units.push_back(k++);
        std::size_t q = k;
        if (q < tokens.size() && tokens[q].text == ",") ++q;
        const bool last = q < tokens.size() && closes_list(tokens[q], and_languages);
        if (last) ++q;
        // "at 2 km and at 5 km": the word that introduced the run said again
        if (q > k && q < tokens.size() && t > 0 && tokens[t - 1].kind == TokenKind::Word && !s.used[q] &&
            tokens[q].lower == tokens[t - 1].lower && is_stop_word(tokens[q].lower)) {
            ++q;
        }
        if (q == k || q >= tokens.size() || tokens[q].kind != TokenKind::Number || s.used[q]) break;
        k = q;
        if (last) {
            numbers.push_back(k);
            if (unit_at(k + 1)) units.push_back(k + 1);
            break;
        }
    }
    if (numbers.size() < 2 || units.empty()) return std::nullopt;
    // a unit after each number, or one after the last alone
    const bool each = units.size() == numbers.size();
    const bool once = units.size() == 1 && units[0] == numbers.back() + 1;
    if (!each && !once) return std::nullopt;
    // units that differ are each converted into the coordinates' own, when that is said
    const bool converted = each && said_coordinate_unit(tokens);
    for (std::size_t u : units) {
        if (tokens[u].lower != tokens[units[0]].lower && !converted) return std::nullopt;
    }
    return std::make_pair(numbers, units);
}

bool is_mark(const Token& t, std::string_view marks) {
    return t.kind == TokenKind::Symbol && t.text.size() == 1 && marks.find(t.text[0]) != std::string_view::npos;
}

// A matrix written as rows of numbers between semicolons, "100 98 97; 99 95 93"
// (two rows of two numbers at least, all rows as long), and the positions it covers.
std::optional<std::pair<JsonValue, std::vector<std::size_t>>> semicolon_rows(const std::vector<Token>& tokens,
                                                                             const TokenMarks& used,
                                                                             std::size_t t) {
    JsonValue rows = json_array();
    std::vector<std::size_t> covered;
    std::size_t width = 0, committed = 0;
    std::size_t k = t;
    for (;;) {
        JsonValue row = json_array();
        std::size_t count = 0;
        while (k < tokens.size() && tokens[k].kind == TokenKind::Number && !used[k] && count < kMaxRun) {
            json_push(row, json_from_f64(tokens[k].value));
            covered.push_back(k);
            ++count;
            ++k;
            if (k < tokens.size() && is_mark(tokens[k], ",") && k + 1 < tokens.size() &&
                tokens[k + 1].kind == TokenKind::Number) {
                covered.push_back(k);
                ++k;
            }
        }
        if (count < 2 || (width != 0 && count != width)) break;
        width = count;
        json_push(rows, std::move(row));
        committed = covered.size();
        if (!(k + 1 < tokens.size() && is_mark(tokens[k], ";") && tokens[k + 1].kind == TokenKind::Number)) break;
        covered.push_back(k);
        ++k;
    }
    if (rows.items.size() < 2) return std::nullopt;
    covered.resize(committed);
    return std::make_pair(std::move(rows), std::move(covered));
}

// "Hospitals at nodes 0 and 8 have 20 and 35 beds": beside a list of two
// nodes, two numbers whose words name one of the capability's lists ("beds"
// of the capacity) are that list, one value per node.
void promote_pairs_beside_nodes(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    auto free_number = [&](std::size_t k) {
        return k < tokens.size() && !s.used[k] && tokens[k].kind == TokenKind::Number;
    };
    // two numbers joined by "and" that no longer run goes on either side of
    std::vector<std::vector<std::size_t>> pairs;
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        if (!free_number(k) || tokens[k + 1].lower != "and" || !free_number(k + 2)) continue;
        const bool run_before = k >= 2 && (tokens[k - 1].text == "," || tokens[k - 1].lower == "and") &&
                                tokens[k - 2].kind == TokenKind::Number;
        const bool run_after = k + 4 < tokens.size() && (tokens[k + 3].text == "," || tokens[k + 3].lower == "and") &&
                               tokens[k + 4].kind == TokenKind::Number;
        if (!run_before && !run_after) pairs.push_back({k, k + 2});
    }
    if (pairs.empty()) return;
    const bool two_nodes = std::any_of(s.found_lists.begin(), s.found_lists.end(), [&](const FoundList& l) {
        return l.start > 0 && c.tokens[l.start - 1].lower == "nodes" && l.array.items.size() == 2;
    });
    if (!two_nodes) return;
    std::vector<const ProcedureInput*> vectors;
    for (const ProcedureInput* in : unfilled_list_inputs(c.procedure, s.filled)) {
        if (in->type == "vector") vectors.push_back(in);
    }
    for (const std::vector<std::size_t>& run : pairs) {
        if (s.used[run[0]] || s.used[run[1]]) continue;
        const std::vector<ContextWord> context = value_context_words(c.tokens, run[0], 0);
        std::vector<ContextWord> after = value_context_words(c.tokens, run[1], 0);
        const bool named = std::any_of(vectors.begin(), vectors.end(), [&](const ProcedureInput* in) {
            return context_score(context, input_words(*in), nullptr) > 0.0f ||
                   context_score(after, input_words(*in), nullptr) > 0.0f;
        });
        if (!named) continue;
        JsonValue array = json_array();
        for (std::size_t p : run) {
            json_push(array, json_from_f64(c.tokens[p].value));
            s.used[p] = TokenUse::Input;
        }
        s.found_lists.push_back(FoundList{run[0], std::move(array)});
    }
    std::sort(s.found_lists.begin(), s.found_lists.end(),
              [](const FoundList& a, const FoundList& b) { return a.start < b.start; });
}

}  // namespace

bool place_point_values(ValueReaderState& s, const ReaderContext& c, const std::vector<std::pair<double, double>>& pairs) {
    return place_pair_values(s, c, pairs);
}

// A capability of values over areas and the weights between them.
bool takes_weights(const Procedure& p) {
    return std::any_of(p.inputs.begin(), p.inputs.end(),
                       [](const ProcedureInput& in) { return in.type == "matrix" && !in.square_of.empty(); });
}

void read_numbered_values(ValueReaderState& s, const ReaderContext& c) {
    if (!takes_weights(c.procedure)) return;
    for (std::size_t t = 0; t < c.tokens.size(); ++t) {
        std::optional<LabelledValues> run = numbered_values_at(c.tokens, s.used, t);
        if (!run) continue;
        for (std::size_t p : run->covered) s.used[p] = TokenUse::Input;
        for (std::size_t p : run->label_tokens) s.pasted[p] = true;
        s.found_lists.push_back(FoundList{t, numbers_json(run->values)});
        set_aside_labels(s, run->labels, t);
        t = run->covered.back();
    }
}

void collect_stated_lists(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    bool list_capable = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(),
                                    [](const ProcedureInput& in) { return is_list_type(in.type); });
    bool has_matrix_input = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(),
                                        [](const ProcedureInput& in) { return in.type == "matrix"; });
    std::size_t paren_lists = std::count_if(tokens.begin(), tokens.end(), starts_with_paren);
    const LanguageSet and_languages = list_and_languages(tokens, c.text);
    // classes written "0–150, 150–300" only where bin edges are asked and no
    // network's edges ("0–1, 1–2") could be meant
    const bool dashed_classes =
        std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(),
                    [](const ProcedureInput& in) { return in.type == "vector" && in.symbol.ends_with("edges"); }) &&
        std::none_of(c.procedure.inputs.begin(), c.procedure.inputs.end(),
                     [](const ProcedureInput& in) { return in.type == "edges"; });
    bool pairs_doubt = false;
    for (std::size_t t = 0; t < tokens.size();) {
        const Token& tok = tokens[t];
        if (list_capable && !s.used[t]) {
            // classes with their unit, in the one length unit the whole question writes
            // classes in the unit the question says its coordinates are in
            // ("x, y in km, thickness in m ... bins 0-5, 5-10 and 10-20 km")
            auto in_coordinate_unit = [&](const ShapedList& e) {
                const std::optional<double> said = said_coordinate_unit(tokens);
                return said && std::all_of(e.units.begin(), e.units.end(), [&](std::size_t u) {
                    const std::optional<double> f = bare_length_factor(tokens[u].lower);
                    return f && *f == *said;
                });
            };
            if (std::optional<ShapedList> edges = interval_edges_at(tokens, s.used, t, dashed_classes);
                edges && (edges->units.empty() || lengths_in_one_unit(tokens) || in_coordinate_unit(*edges))) {
                for (std::size_t p : edges->covered) s.used[p] = TokenUse::Input;
                s.found_lists.push_back(FoundList{t, std::move(edges->array)});
                t = edges->covered.back() + 1;
                continue;
            }
            if (std::size_t next = t; read_slash_pairs(s, c, t, next)) {
                t = next;
                continue;
            }
            if (std::optional<PairRun> pairs = semicolon_pair_run(tokens, s.used, t);
                pairs && tok.kind == TokenKind::Word && place_pair_values(s, c, pairs->pairs)) {
                for (std::size_t p : pairs->covered) s.used[p] = TokenUse::Input;
                t = pairs->covered.back() + 1;
                continue;
            }
            if (tok.kind == TokenKind::Word && read_inline_table(s, c, t)) {
                while (t < tokens.size() && s.used[t]) ++t;
                continue;
            }
            if (std::optional<LabelledValues> run = labelled_values_at(tokens, s.used, t)) {
                for (std::size_t p : run->covered) s.used[p] = TokenUse::Input;
                for (std::size_t p : run->label_tokens) s.pasted[p] = true;
                s.found_lists.push_back(FoundList{t, numbers_json(run->values)});
                set_aside_labels(s, run->labels, t);
                t = run->covered.back() + 1;
                continue;
            }
            std::optional<ValuedPoints> samples = valued_points_at(tokens, s.used, t);
            if (!samples) samples = values_at_points_at(tokens, s.used, t);
            if (samples && place_valued_points(s, c, *samples)) {
                t = samples->covered.back() + 1;
                continue;
            }
        }
        if (tok.kind == TokenKind::List && !s.used[t] && takes_matrices_only(c.procedure)) {
            if (std::optional<BracketRows> rows = bracket_rows_at(tokens, s.used, t)) {
                for (std::size_t p : rows->covered) s.used[p] = TokenUse::Input;
                s.found_lists.push_back(FoundList{t, std::move(rows->matrix)});
                t = rows->covered.back() + 1;
                continue;
            }
        }
        if (tok.kind == TokenKind::List && !s.used[t] && point_pair(tok)) {
            bool two_lines = unfilled_input(c.procedure, s.filled, "x2", "vector") != nullptr;
            std::vector<std::size_t> labels;
            std::vector<std::size_t> run = point_run(tokens, s.used, t, two_lines, labels);
            std::optional<KeptPoints> kept = KeptPoints{run, {}, {}};
            if (run.size() >= kMinRun) kept = leave_out_points(s, c, run);
            if (!kept) {
                for (std::size_t p : run) s.used[p] = TokenUse::Input;
                t = run.back() + 1;
                continue;
            }
            if ((run.size() == 1 || run.size() >= kMinRun) && place_point_pairs(s, c, kept->run)) {
                for (std::size_t p : run) s.used[p] = TokenUse::Input;
                for (std::size_t p : kept->tokens) { s.pasted[p] = true; s.used[p] = TokenUse::Exclusion; }
                for (const std::string& label : kept->left_out) s.candidate.notes.push_back("point " + label + " left out");
                // the labels name the points: no words of the question, no values
                if (!labels.empty()) {
                    for (std::size_t back = 1; back <= 2 && back <= t; ++back) {
                        const bool name = tokens[t - back].kind == TokenKind::Word && !s.used[t - back] &&
                                          capitalised_name(tokens, t - back, back);
                        if (point_label_length(tokens, s.used, t - back) == back || (back == 1 && name)) {
                            for (std::size_t k = t - back; k < t; ++k) labels.push_back(k);
                            break;
                        }
                    }
                }
                for (std::size_t p : labels) { s.pasted[p] = true; s.used[p] = TokenUse::Input; }
                t = run.back() + 1;
                continue;
            }
        }
        if (tok.kind == TokenKind::List && !s.used[t]) {
            if (is_point_tuple(tok) && paren_lists >= 2 && !pairs_doubt) {
                s.candidate.doubt.push_back("points written as pairs are read only by a documented form");
                s.candidate.pairs_unread = true;
                pairs_doubt = true;
            }
            const ProcedureInput* edges = sole_unfilled_edges_input(c.procedure, s.filled);
            if (std::optional<JsonValue> list = parse_list_value(tok.text)) {
                if (!place_bracketed_points(s, c, *list)) s.found_lists.push_back(FoundList{t, std::move(*list)});
            } else if (edges) {
                // "[0-1 2; 1-2 3]": read by the edges input's own reader.
                s.filled.insert_or_assign(edges->symbol, InputValue::text(edges_list_text(tok.text)));
            } else if (std::optional<JsonValue> rows = semicolon_matrix(tok.text)) {
                s.found_lists.push_back(FoundList{t, std::move(*rows)});
            } else {
                s.candidate.doubt.push_back("a list that is not a list of numbers");
            }
            s.used[t] = TokenUse::Input;
            ++t;
            continue;
        }
        if (tok.kind == TokenKind::Number && !s.used[t] && list_capable) {
            if (const ProcedureInput* edges = sole_unfilled_edges_input(c.procedure, s.filled)) {
                if (std::optional<WrittenEdges> run = plain_edges_at(tokens, s.used, t)) {
                    s.filled.insert_or_assign(edges->symbol, InputValue::text(run->text));
                    for (std::size_t p : run->covered) s.used[p] = TokenUse::Input;
                    t = run->covered.back() + 1;
                    continue;
                }
            }
            if (has_matrix_input) {
                if (auto rows = semicolon_rows(tokens, s.used, t)) {
                    for (std::size_t p : rows->second) s.used[p] = TokenUse::Input;
                    t = rows->second.back() + 1;
                    s.found_lists.push_back(FoundList{rows->second.front(), std::move(rows->first)});
                    continue;
                }
            }
            if (std::optional<PairRun> pairs = semicolon_pair_run(tokens, s.used, t);
                pairs && place_pair_values(s, c, pairs->pairs)) {
                for (std::size_t p : pairs->covered) s.used[p] = TokenUse::Input;
                t = pairs->covered.back() + 1;
                continue;
            }
            if (std::optional<PairRun> pairs = blank_pair_run(tokens, s.used, t);
                pairs && takes_plane_pairs(s, c.procedure) && place_pair_values(s, c, pairs->pairs)) {
                for (std::size_t p : pairs->covered) s.used[p] = TokenUse::Input;
                t = pairs->covered.back() + 1;
                continue;
            }
            if (std::optional<BlankDecimals> decimals = blank_decimal_run(tokens, s.used, t)) {
                // bare pairs where the capability takes points of the plane may be
                // those points, unless the label names one axis
                const bool plane_points = takes_plane_pairs(s, c.procedure) ||
                                          (unfilled_input(c.procedure, s.filled, "x", "vector") &&
                                           unfilled_input(c.procedure, s.filled, "y", "vector"));
                if (decimals->doubt.empty() && plane_points && !one_axis_label_before(tokens, t)) {
                    decimals->doubt = decimals->written + " may be decimals with commas or points written as pairs";
                }
                for (std::size_t p : decimals->covered) s.used[p] = TokenUse::Input;
                if (!decimals->doubt.empty()) {
                    s.candidate.doubt.push_back(decimals->doubt);
                } else {
                    s.found_lists.push_back(FoundList{t, numbers_json(decimals->values)});
                }
                t = decimals->covered.back() + 1;
                continue;
            }
            if (auto lengths = length_run(s, c, t, and_languages)) {
                JsonValue array = json_array();
                for (std::size_t p : lengths->first) {
                    json_push(array, json_from_f64(tokens[p].value));
                    s.used[p] = TokenUse::Input;
                }
                for (std::size_t p : lengths->second) s.used[p] = TokenUse::Input;
                s.found_lists.push_back(FoundList{t, std::move(array)});
                t = std::max(lengths->first.back(), lengths->second.back()) + 1;
                continue;
            }
            std::vector<std::size_t> run = number_run(tokens, s.used, t, and_languages);
            // "at nodes 1 and 4": the plural names a list, even of two.
            const bool after_nodes = t > 0 && tokens[t - 1].lower == "nodes";
            if (run.size() >= kMinRun || (run.size() == 2 && (after_nodes || names_two_lengths(s, c, t, run)))) {
                JsonValue array = json_array();
                for (std::size_t p : run) {
                    json_push(array, json_from_f64(tokens[p].value));
                    s.used[p] = TokenUse::Input;
                }
                if (std::optional<UnitReading> unit = read_unit_tokens(tokens, run.back());
                    unit && !is_dimensionless(unit->parsed.dim)) {
                    s.run_units.push_back(RunUnit{array, run.back() + 1, std::move(*unit)});
                }
                s.found_lists.push_back(FoundList{t, std::move(array)});
                t = run.back() + 1;
                continue;
            }
        }
        ++t;
    }
    promote_pairs_beside_nodes(s, c);
}

// A list whose nesting only one unfilled input takes, and no other stated
// list shares, is that input's: a matrix beside vectors is the weights matrix
// whatever words stand before it.
void place_lists_by_depth(ValueReaderState& s, const ReaderContext& c) {
    std::vector<const ProcedureInput*> inputs = unfilled_list_inputs(c.procedure, s.filled);
    if (inputs.size() < 2) return;
    std::vector<std::size_t> depths;
    for (const FoundList& list : s.found_lists) depths.push_back(list_depth(list.array));
    std::vector<FoundList> kept;
    for (std::size_t i = 0; i < s.found_lists.size(); ++i) {
        const ProcedureInput* only = nullptr;
        std::size_t takers = 0;
        for (const ProcedureInput* in : inputs) {
            if (accepts_list(*in, s.found_lists[i].array)) {
                only = in;
                ++takers;
            }
        }
        if (takers == 1 && std::count(depths.begin(), depths.end(), depths[i]) == 1) {
            s.filled.insert_or_assign(only->symbol, InputValue::json(std::move(s.found_lists[i].array)));
        } else {
            kept.push_back(std::move(s.found_lists[i]));
        }
    }
    s.found_lists = std::move(kept);
}

namespace {

// Whether the words around lists other than row name the input col and
// those around row do not.
bool named_only_elsewhere(const ScoreMatrix& m, std::size_t row, std::size_t col) {
    if (m[row][col] > 0.0f) return false;
    for (std::size_t r = 0; r < m.size(); ++r) {
        if (r != row && m[r][col] > 0.0f) return true;
    }
    return false;
}

// A long list named by its start: "[[530,210],[610,260],...]".
std::string list_in_brief(std::string written) {
    constexpr std::size_t kShown = 24;
    if (written.size() <= kShown + 8) return written;
    std::size_t cut = written.rfind(',', kShown);
    if (cut == std::string::npos || cut == 0) cut = kShown;
    return written.substr(0, cut + 1) + "...";
}

}  // namespace

namespace {

// Whether the run of numbers from `start`, written with blanks alone between
// them ("51 59 27 4 02 31"), is the numbers of one point: it follows a word
// that gives a point its role, "from", "to" ("observer", "target"), or
// "between" and the "and" of its second point, with the point's name and a
// bracket between or not ("from Zorblat 51 59 ...", "from A (51 59 ...)"),
// or an arrow leads from it or to it ("51 59 27 -> 52 27 50").
bool bare_run_of_a_point(const std::vector<Token>& tokens, std::size_t start) {
    constexpr std::size_t kLongestName = 3;
    if (start + 1 >= tokens.size() || tokens[start].kind != TokenKind::Number ||
        tokens[start + 1].kind != TokenKind::Number) {
        return false;
    }
    auto arrow_at = [&](std::size_t k) {
        return k < tokens.size() && (tokens[k].text == "\u2192" ||
                                     (tokens[k].text == "-" && k + 1 < tokens.size() && tokens[k + 1].text == ">"));
    };
    std::size_t end = start;
    while (end + 1 < tokens.size() && tokens[end + 1].kind == TokenKind::Number) ++end;
    // a point is written in six numbers at the most (degrees, minutes and seconds twice):
    // a longer run is rows of a grid ("first\n10 9 8\n9 8 7\n8 7 6")
    constexpr std::size_t kMostNumbersOfAPoint = 6;
    if (end - start + 1 > kMostNumbersOfAPoint) return false;
    // a row of a grid parted from the next by a mark ("from 88 6 4 / 5 71 9 / ...")
    if (end + 2 < tokens.size() && (tokens[end + 1].text == "/" || tokens[end + 1].text == ";" || tokens[end + 1].text == "|") &&
        tokens[end + 2].kind == TokenKind::Number) {
        return false;
    }
    if (arrow_at(end + 1) || (end + 2 < tokens.size() && tokens[end + 1].text == ")" && arrow_at(end + 2))) return true;
    std::size_t b = start;
    if (b > 0 && (tokens[b - 1].text == "(" || tokens[b - 1].text == "[")) --b;
    if (b == 0) return false;
    if (tokens[b - 1].text == "\u2192" || (b >= 2 && tokens[b - 1].text == ">" && tokens[b - 2].text == "-")) return true;
    auto capitalised = [](const Token& t) {
        return t.kind == TokenKind::Word && !t.text.empty() && t.text[0] >= 'A' && t.text[0] <= 'Z';
    };
    std::size_t named = 0;
    while (named < kLongestName && b > named + 1 && capitalised(tokens[b - 1 - named])) ++named;
    if (named > 0 && !role_of_word(tokens[b - 1 - named].lower, RoleSort::Point) &&
        tokens[b - 1 - named].lower != "between" && tokens[b - 1 - named].lower != "and") {
        named = 0;
    }
    b -= named;
    const Token& before = tokens[b - 1];
    if (before.kind != TokenKind::Word) return false;
    const std::optional<WordRole> role = role_of_word(before.lower, RoleSort::Point);
    if (role && *role != WordRole::Centre) return true;
    if (before.lower == "between") return true;
    if (before.lower != "and") return false;
    bool numbers = false;
    for (std::size_t k = b - 1; k-- > 0;) {
        numbers = numbers || tokens[k].kind == TokenKind::Number;
        const bool bracket = tokens[k].text == "(" || tokens[k].text == ")" || tokens[k].text == "[" || tokens[k].text == "]";
        if (tokens[k].kind != TokenKind::Number && !capitalised(tokens[k]) && !bracket) {
            return numbers && tokens[k].lower == "between";
        }
    }
    return false;
}

}  // namespace

void place_stated_lists(ValueReaderState& s, const ReaderContext& c) {
    // pasted rows are found before the lists of the running text
    std::stable_sort(s.found_lists.begin(), s.found_lists.end(),
                     [](const FoundList& a, const FoundList& b) { return a.start < b.start; });
    const std::vector<LabelledList> labelled = labelled_lists(s, c);
    // numbers written bare after the word that gives a point its role
    // ("from 51 59 27 ... to 52 27 50 ...") are the numbers of one point
    // each, the first and the second: no list of values over many things
    std::erase_if(s.found_lists, [&](FoundList& list) {
        if (!bare_run_of_a_point(c.tokens, list.start)) return false;
        leave_unplaced(s.candidate, {list.start, list_in_brief(json_write(list.array)), "list"});
        return true;
    });
    place_grid_values(s, c);
    place_lists_by_depth(s, c);
    std::vector<const ProcedureInput*> inputs = unfilled_list_inputs(c.procedure, s.filled);
    if (s.found_lists.size() >= 2 && inputs.size() >= 2) {
        // a range of nodes names no value: "populations at nodes 0..8: 300, ..." keeps
        // "populations" among the words before the list
        std::vector<Token> words_view = c.tokens;
        for (std::size_t k = 0; k < words_view.size(); ++k) {
            if (!node_range_at(c.tokens, k)) continue;
            for (std::size_t p = k; p <= k + 2; ++p) words_view[p] = Token{":", ":", words_view[p].value, true, TokenKind::Symbol};
        }
        std::vector<std::size_t> starts;
        for (const FoundList& list : s.found_lists) starts.push_back(list.start);
        const std::optional<std::vector<std::size_t>> named = lists_named_by_nouns(c.tokens, starts, inputs);
        bool accepted = named.has_value();
        for (std::size_t r = 0; accepted && r < named->size(); ++r) {
            accepted = accepts_list(*inputs[(*named)[r]], s.found_lists[r].array);
        }
        if (accepted) {
            for (std::size_t r = 0; r < named->size(); ++r) {
                s.filled.insert_or_assign(inputs[(*named)[r]]->symbol, InputValue::json(std::move(s.found_lists[r].array)));
            }
            s.found_lists.clear();
        }
        ScoreMatrix m;
        bool any_positive = false;
        for (const FoundList& list : s.found_lists) {
            std::optional<std::vector<ContextWord>> worded = worded_list_context(c.tokens, list.start);
            std::vector<ContextWord> context =
                worded ? std::move(*worded) : value_context_words(words_view, list.start, 0);
            std::vector<float> row;
            for (const ProcedureInput* in : inputs) {
                float score = accepts_list(*in, list.array) ? context_score(context, input_words(*in), &c.index) : 0.0f;
                any_positive = any_positive || score > 0.0f;
                row.push_back(score);
            }
            m.push_back(std::move(row));
        }
        ScoreAssignment a = assign_by_scores(m, kListMargin);
        // one list and one input left once the others are placed: that list is that input's,
        // unless only the words of a list placed elsewhere name that input ("demand [5, 15]
        // cand [0, 1]": the first list sits between both names, the second after neither)
        if (a.rows_left.size() == 1 && a.columns_left.size() == 1 && inputs[a.columns_left[0]]->required &&
            accepts_list(*inputs[a.columns_left[0]], s.found_lists[a.rows_left[0]].array) &&
            !named_only_elsewhere(m, a.rows_left[0], a.columns_left[0])) {
            a.pairs.emplace_back(a.rows_left[0], a.columns_left[0]);
            a.rows_left.clear();
        }
        if (!a.rows_left.empty()) {
            if (any_positive) s.candidate.doubt.push_back("which list is which is not clear from the words before them");
        } else {
            for (auto [r, col] : a.pairs) {
                s.filled.insert_or_assign(inputs[col]->symbol, InputValue::json(std::move(s.found_lists[r].array)));
            }
            s.found_lists.clear();
        }
    }
    std::size_t cursor = 0;
    for (FoundList& list : s.found_lists) {
        bool placed = false;
        while (cursor < inputs.size()) {
            const ProcedureInput& in = *inputs[cursor];
            if (accepts_list(in, list.array)) {
                s.filled.insert_or_assign(in.symbol, InputValue::json(std::move(list.array)));
                ++cursor;
                placed = true;
                break;
            }
            if (in.required) break;
            ++cursor;
        }
        if (!placed) leave_unplaced(s.candidate, {list.start, list_in_brief(json_write(list.array)), "list"});
    }
    s.found_lists.clear();
    check_axis_labels(s, c, labelled);
}

void check_left_out_points(ValueReaderState& s, const ReaderContext& c) {
    const LeftOutPoints out = left_out_points(c.tokens, s.used);
    for (std::size_t k : out.kept) s.used[k] = TokenUse::Exclusion;
    for (const std::string& label : out.labels) {
        for (std::size_t k = 0; k < c.tokens.size(); ++k) {
            if (std::find(out.tokens.begin(), out.tokens.end(), k) != out.tokens.end()) continue;
            const bool named_here = c.tokens[k].text == label ||
                                    (k + 1 < c.tokens.size() && c.tokens[k].text + c.tokens[k + 1].text == label);
            if (!named_here) continue;
            s.candidate.doubt.push_back("the question leaves out " + label + ", which this reading does not");
            return;
        }
    }
}

}  // namespace qv
