#include "qv-engine/src/ask/placement/declared_units.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/placement/value_context.hpp"

namespace qv {

namespace {

// A word of the run between the numbers: a joiner or a short label ("X",
// "dx") or an input's symbol.
bool joins_the_run(const AskIndex& index, const Token& t) {
    if (t.text == "," || t.text == ";" || t.text == "=" || t.text == ":" || t.lower == "and") return true;
    return t.kind == TokenKind::Word && (t.text.size() <= 2 || index.input_symbols.count(t.lower));
}

// The unit a bracket at `open` declares: a unit alone at its start, "(metres,
// GRS80)", "(m)", or after items of words alone that name no unit (a datum,
// a frame), as its last item: "(WGS84 ECEF, metres)".
std::optional<UnitReading> bracketed_unit(const std::vector<Token>& tokens, std::size_t open) {
    auto unit_at = [&](std::size_t k, bool sentence_end) -> std::optional<UnitReading> {
        std::optional<UnitReading> unit = read_unit_tokens(tokens, k);
        if (!unit || is_dimensionless(unit->parsed.dim)) return std::nullopt;
        // the unit stands alone: a bracket, a comma or the sentence's end follows
        const std::size_t after = k + 1 + unit->token_count;
        if (after >= tokens.size()) return unit;
        const std::string& next = tokens[after].text;
        if (next == ")" || (sentence_end && (next == "," || next == "." || next == "?" || next == ";"))) return unit;
        return std::nullopt;
    };
    if (std::optional<UnitReading> unit = unit_at(open, true)) return unit;
    std::size_t k = open;
    for (int items = 0; items < 4; ++items) {
        std::size_t j = k + 1;
        for (; j < tokens.size() && tokens[j].text != "," && tokens[j].text != ")"; ++j) {
            if (tokens[j].kind != TokenKind::Word || j - k > 3) return std::nullopt;
        }
        if (j == k + 1 || j >= tokens.size() || tokens[j].text != ",") return std::nullopt;
        // a unit among the words ("in metres, ...") declares nothing of its own
        for (std::size_t w = k; w + 1 < j; ++w) {
            if (read_unit_tokens(tokens, w)) return std::nullopt;
        }
        k = j;
        if (std::optional<UnitReading> unit = unit_at(k, false)) return unit;
    }
    return std::nullopt;
}

// The unit declared for every bare number of the tokens, found in one pass
// each way: a run is walked once, not once from each of its numbers.
std::vector<std::optional<UnitReading>> declared_units(const AskIndex& index, const std::vector<Token>& tokens) {
    const std::size_t n = tokens.size();
    std::vector<bool> with_unit(n, false);
    for (std::size_t k = 0; k < n; ++k) {
        with_unit[k] = tokens[k].kind == TokenKind::Number && read_value_unit(index, tokens, k).has_value();
    }
    // a bare number of the run stands before k
    std::vector<bool> bare_before(n, false);
    bool bare = false;
    for (std::size_t k = 0; k < n; ++k) {
        bare_before[k] = bare;
        if (tokens[k].kind == TokenKind::Number) {
            bare = !with_unit[k];
        } else if (!joins_the_run(index, tokens[k])) {
            bare = false;
        }
    }
    // from k on: the first token that ends the run (a bracket, a word that
    // joins nothing, a number with a unit or a percent sign) and the bare
    // numbers before it
    std::vector<std::size_t> stop(n + 1, n), numbers(n + 1, 0);
    for (std::size_t k = n; k-- > 0;) {
        const Token& tok = tokens[k];
        const bool ends = tok.text == "(" ||
                          (tok.kind == TokenKind::Number &&
                           (with_unit[k] || (k + 1 < n && tokens[k + 1].text == "%"))) ||
                          (tok.kind != TokenKind::Number && !joins_the_run(index, tok));
        stop[k] = ends ? k : stop[k + 1];
        numbers[k] = ends ? 0 : numbers[k + 1] + (tok.kind == TokenKind::Number ? 1 : 0);
    }
    // where each run begins: right after the last token that ends one
    std::vector<std::size_t> begin(n, 0);
    for (std::size_t k = 0, b = 0; k < n; ++k) {
        begin[k] = b;
        if (stop[k] == k) b = k + 1;
    }
    std::vector<std::optional<UnitReading>> units(n);
    std::vector<std::optional<std::optional<UnitReading>>> of_bracket(n);
    for (std::size_t t = 0; t < n; ++t) {
        if (tokens[t].kind != TokenKind::Number || with_unit[t]) continue;
        const std::size_t s = stop[t + 1];
        // "in nautical miles" after a value asks for the result's unit; only
        // a bracket declares the values' own
        if (s < n && tokens[s].text == "(" && (bare_before[t] ? 1 : 0) + 1 + numbers[t + 1] >= 2) {
            if (!of_bracket[s]) of_bracket[s] = bracketed_unit(tokens, s);
            units[t] = *of_bracket[s];
            continue;
        }
        // "ECEF (WGS84, metres): X = ..., Y = ..., Z = ...": a bracket and a
        // colon right before a run of two or more bare numbers declare theirs
        const std::size_t b = begin[t];
        if (b < 2 || b >= n || tokens[b].text != ":" || tokens[b - 1].text != ")" || numbers[b] < 2) continue;
        std::size_t open = b - 1;
        while (open > 0 && b - open < 12 && tokens[open].text != "(") --open;
        if (tokens[open].text != "(") continue;
        if (!of_bracket[open]) of_bracket[open] = bracketed_unit(tokens, open);
        units[t] = *of_bracket[open];
    }
    return units;
}

}  // namespace

std::optional<UnitReading> declared_unit(const AskIndex& index, const std::vector<Token>& tokens, std::size_t t) {
    // the passes ask for one number after another of one question: the
    // units of its numbers are found once and kept while the tokens are the same
    struct Written {
        std::string text;
        bool space_before = false;
    };
    thread_local const AskIndex* index_of = nullptr;
    thread_local std::vector<Written> tokens_of;
    thread_local std::vector<std::optional<UnitReading>> units;
    const bool same = index_of == &index && tokens_of.size() == tokens.size() &&
                      std::equal(tokens.begin(), tokens.end(), tokens_of.begin(), [](const Token& a, const Written& b) {
                          return a.space_before == b.space_before && a.text == b.text;
                      });
    if (!same) {
        units = declared_units(index, tokens);
        index_of = &index;
        tokens_of.clear();
        for (const Token& tok : tokens) tokens_of.push_back(Written{tok.text, tok.space_before});
    }
    return t < units.size() ? units[t] : std::nullopt;
}

}  // namespace qv
