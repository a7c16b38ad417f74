// Lists a question writes in a shape of their own rather than as a run of
// numbers: distance classes written as intervals, "[0, 1.5), [1.5, 3), [3,
// 4.5)", are the edges of the classes; samples written as points with a value
// after each, "(0, 0) = 12, (10, 0) = 18, ...", are the x, y and value lists.
#include "qv-engine/src/ask/placement/stated_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/pasted_points.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/coordinate_units.hpp"

namespace qv {

namespace {

constexpr std::size_t kMaxIntervals = 2000;
constexpr std::size_t kMinValuedPoints = 3;

bool is_text(const std::vector<Token>& tokens, std::size_t k, std::string_view text) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Symbol && tokens[k].text == text;
}

bool is_free_number(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    return k < tokens.size() && !used[k] && tokens[k].kind == TokenKind::Number;
}

// One interval at k: "[a, b)" as five tokens, or a closed "[a, b]", which
// is one list token; its ends and the position after it.
struct Interval {
    double low = 0.0, high = 0.0;
    std::size_t end = 0;
    std::optional<std::size_t> unit;  // a length unit written after a dashed class
};

std::optional<Interval> interval_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k,
                                    bool dashes) {
    // "0–150": two numbers joined by a dash without blanks
    if (dashes && is_free_number(tokens, used, k) && is_text(tokens, k + 1, "-") && !tokens[k + 1].space_before &&
        is_free_number(tokens, used, k + 2) && !tokens[k + 2].space_before) {
        Interval out{tokens[k].value, tokens[k + 2].value, k + 3, std::nullopt};
        if (out.end < tokens.size() && !used[out.end] && tokens[out.end].kind == TokenKind::Word &&
            is_bare_length_unit(tokens[out.end].lower)) {
            out.unit = out.end++;
        }
        return out;
    }
    if (k < tokens.size() && !used[k] && tokens[k].text.starts_with("[")) {
        if (std::optional<std::pair<double, double>> closed = two_number_list(tokens[k])) {
            return Interval{closed->first, closed->second, k + 1, std::nullopt};
        }
    }
    if (!is_text(tokens, k, "[") || used[k] || !is_free_number(tokens, used, k + 1) || !is_text(tokens, k + 2, ",") ||
        !is_free_number(tokens, used, k + 3) || !is_text(tokens, k + 4, ")")) {
        return std::nullopt;
    }
    return Interval{tokens[k + 1].value, tokens[k + 3].value, k + 5, std::nullopt};
}

// The position of the next item of a run after `end`: past a comma, "and"
// or both; `end` itself when nothing separates.
std::size_t after_separator(const std::vector<Token>& tokens, std::size_t end) {
    std::size_t k = end;
    if (is_text(tokens, k, ",") || is_text(tokens, k, ";")) ++k;
    if (k < tokens.size() && tokens[k].lower == "and") ++k;
    return k;
}

}  // namespace

std::optional<ShapedList> interval_edges_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                            std::size_t t, bool dashes) {
    std::optional<Interval> first = interval_at(tokens, used, t, dashes);
    if (!first || !(first->low < first->high)) return std::nullopt;
    ShapedList out;
    out.array = json_array();
    json_push(out.array, json_from_f64(first->low));
    json_push(out.array, json_from_f64(first->high));
    double high = first->high;
    std::size_t end = first->end, count = 1;
    std::vector<std::optional<std::size_t>> units{first->unit};
    // a closed interval ends the run: only the last class may hold its upper edge
    bool closed = tokens[t].kind == TokenKind::List;
    while (!closed && count < kMaxIntervals) {
        std::size_t next = after_separator(tokens, end);
        std::optional<Interval> more = interval_at(tokens, used, next, dashes);
        // classes that do not join end to end are no partition of the distances
        if (!more || more->low != high || !(more->high > more->low)) break;
        json_push(out.array, json_from_f64(more->high));
        units.push_back(more->unit);
        closed = tokens[next].kind == TokenKind::List;
        high = more->high;
        end = more->end;
        ++count;
    }
    if (count < 2) return std::nullopt;
    // one unit after every class, or after the last alone: "0-1.5, 1.5-3 m"
    const bool every = std::all_of(units.begin(), units.end(), [&](const std::optional<std::size_t>& u) {
        return u && tokens[*u].lower == tokens[*units.front()].lower;
    });
    const bool last_only = units.back() && std::none_of(units.begin(), units.end() - 1,
                                                        [](const std::optional<std::size_t>& u) { return u.has_value(); });
    const bool none = std::none_of(units.begin(), units.end(), [](const std::optional<std::size_t>& u) { return u.has_value(); });
    if (!every && !last_only && !none) return std::nullopt;
    for (const std::optional<std::size_t>& u : units) {
        if (u) out.units.push_back(*u);
    }
    for (std::size_t k = t; k < end; ++k) out.covered.push_back(k);
    return out;
}

std::optional<ValuedPoints> valued_points_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                             std::size_t t) {
    ValuedPoints out;
    std::size_t k = t, count = 0;
    std::vector<std::size_t> covered;
    // "(0, 0) 12.4 mm", "(0, 0) with 12 people": one word after every value,
    // the same at each point, is its unit or what it counts
    std::optional<std::string> unit;
    std::optional<std::string> name;
    // "A (2.0, 3.5) 48 / B (10.5, 4.0) 61": a label before every point, or before none
    auto label_at = [&](std::size_t at) {
        std::size_t length = point_label_length(tokens, used, at);
        // a place's name, "Ashford (12, 40) has 18"
        if (length == 0 && at < tokens.size() && !used[at] && tokens[at].kind == TokenKind::Word &&
            tokens[at].text.size() <= 24 && tokens[at].text[0] >= 'A' && tokens[at].text[0] <= 'Z') {
            length = 1;
        }
        return length > 0 && at + length < tokens.size() && tokens[at + length].text.starts_with("(") ? length : 0;
    };
    const bool labelled = label_at(k) > 0;
    for (;;) {
        if (labelled) {
            const std::size_t length = label_at(k);
            if (length == 0) break;
            for (std::size_t p = k; p < k + length; ++p) covered.push_back(p);
            k += length;
        }
        if (k >= tokens.size() || used[k] || !tokens[k].text.starts_with("(")) break;
        std::optional<std::pair<double, double>> point = two_number_list(tokens[k]);
        if (!point) break;
        std::size_t v = k + 1;
        if (is_text(tokens, v, "=") || is_text(tokens, v, ":") || (v < tokens.size() && tokens[v].lower == "with") ||
            (labelled && v < tokens.size() && (tokens[v].lower == "has" || tokens[v].lower == "have"))) {
            ++v;
        }
        // "(2.1, 4.4) weight 120": the value's name, the same at every point,
        // left to the word checks as any word of the question
        if (v + 1 < tokens.size() && !used[v] && tokens[v].kind == TokenKind::Word && tokens[v].lower != "and" &&
            is_free_number(tokens, used, v + 1) && !unit && (count == 0 || name == tokens[v].lower)) {
            if (count == 0) name = tokens[v].lower;
            ++v;
        } else if (name) {
            break;
        }
        if (!is_free_number(tokens, used, v)) break;
        std::size_t end = v;
        const bool worded = v + 1 < tokens.size() && !used[v + 1] && tokens[v + 1].kind == TokenKind::Word &&
                            tokens[v + 1].lower != "and" && !(labelled && label_at(v + 1) > 0);
        if (count == 0 && worded) unit = tokens[v + 1].lower;
        if (unit) {
            // named places may say what the value counts once: "has 18 relatives, ... has 25"
            const bool said_once = labelled && !worded;
            if (!said_once && (!worded || tokens[v + 1].lower != *unit)) break;
            if (worded) end = v + 1;
        }
        json_push(out.x, json_from_f64(point->first));
        json_push(out.y, json_from_f64(point->second));
        json_push(out.values, json_from_f64(tokens[v].value));
        for (std::size_t p = k; p <= end; ++p) {
            if (!(name && p + 1 == v)) covered.push_back(p);
        }
        ++count;
        v = end;
        const std::size_t next = after_separator(tokens, v + 1);
        if (next >= tokens.size() || !(labelled ? label_at(next) > 0 : tokens[next].text.starts_with("("))) break;
        for (std::size_t p = v + 1; p < next; ++p) covered.push_back(p);
        k = next;
    }
    if (count < kMinValuedPoints) return std::nullopt;
    // a separator taken before a token that was no point belongs to the sentence
    while (!covered.empty() && tokens[covered.back()].kind != TokenKind::Number &&
           !(unit && tokens[covered.back()].lower == *unit)) {
        covered.pop_back();
    }
    out.covered = std::move(covered);
    return out;
}

std::optional<ValuedPoints> values_at_points_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                                std::size_t t) {
    ValuedPoints out;
    std::optional<std::string> name;
    std::size_t k = t, count = 0;
    for (;;) {
        if (!is_free_number(tokens, used, k)) break;
        std::size_t a = k + 1;
        // what the value counts, the same word at every point ("120 cases at")
        const bool named = a < tokens.size() && !used[a] && tokens[a].kind == TokenKind::Word &&
                           tokens[a].lower != "at" && tokens[a].text != "@";
        if (named && count > 0 && name != tokens[a].lower) break;
        if (!named && name) break;
        if (named) name = tokens[a++].lower;  // left to the word checks as any word of the question
        if (a >= tokens.size() || !(tokens[a].lower == "at" || tokens[a].text == "@")) break;
        const std::size_t p = a + 1;
        if (p >= tokens.size() || used[p] || !tokens[p].text.starts_with("(")) break;
        std::optional<std::pair<double, double>> point = two_number_list(tokens[p]);
        if (!point) break;
        json_push(out.x, json_from_f64(point->first));
        json_push(out.y, json_from_f64(point->second));
        json_push(out.values, json_from_f64(tokens[k].value));
        for (std::size_t j = k; j <= p; ++j) {
            if (!(named && j == k + 1)) out.covered.push_back(j);
        }
        ++count;
        const std::size_t next = after_separator(tokens, p + 1);
        if (!is_free_number(tokens, used, next)) break;
        for (std::size_t j = p + 1; j < next; ++j) out.covered.push_back(j);
        k = next;
    }
    if (count < kMinValuedPoints) return std::nullopt;
    while (!out.covered.empty() && !tokens[out.covered.back()].text.starts_with("(")) out.covered.pop_back();
    // a value written on after the last point in another way: no whole list
    const std::size_t after = after_separator(tokens, out.covered.back() + 1);
    if (is_free_number(tokens, used, after)) return std::nullopt;
    return out;
}

bool node_range_at(const std::vector<Token>& tokens, std::size_t k) {
    auto whole = [&](std::size_t p) {
        return p < tokens.size() && tokens[p].kind == TokenKind::Number && tokens[p].value >= 0.0 &&
               tokens[p].value < 1e9 && tokens[p].value == std::trunc(tokens[p].value);
    };
    if (k == 0 || k + 2 >= tokens.size() || !whole(k)) return false;
    // "per node 0-4:" names the list after it as well
    const bool singular = tokens[k - 1].lower == "node";
    if (tokens[k - 1].lower != "nodes" && !singular) return false;
    double high = 0.0;
    if ((tokens[k + 1].text == "-" || tokens[k + 1].lower == "to") && whole(k + 2)) {
        high = tokens[k + 2].value;
    } else if (tokens[k + 1].text == "." && tokens[k + 2].kind == TokenKind::Number &&
               tokens[k + 2].text.size() >= 2 && tokens[k + 2].text.size() <= 10 && tokens[k + 2].text[0] == '.' &&
               tokens[k + 2].text.find_first_not_of("0123456789", 1) == std::string::npos) {
        high = std::stod(tokens[k + 2].text.substr(1));
    } else {
        return false;
    }
    if (!(high > tokens[k].value)) return false;
    std::size_t after = k + 3;
    if (singular && !(after < tokens.size() && tokens[after].text == ":")) return false;
    if (after < tokens.size() && tokens[after].kind == TokenKind::Number) return false;
    if (after < tokens.size() && (tokens[after].text == "," || tokens[after].text == ";")) ++after;
    return !(whole(after) && after + 1 < tokens.size() && tokens[after + 1].text == "-");
}

}  // namespace qv
