#include "qv-engine/src/ask/notation/arrow_pairs.hpp"

namespace qv {

std::size_t arrow_length(const std::vector<Token>& tokens, std::size_t k) {
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Symbol) return 0;
    if (tokens[k].text == "\u2192") return 1;
    if (tokens[k].text == "-" && k + 1 < tokens.size() && tokens[k + 1].text == ">" && !tokens[k + 1].space_before) {
        return 2;
    }
    return 0;
}

std::size_t two_way_arrow_length(const std::vector<Token>& tokens, std::size_t k) {
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Symbol) return 0;
    if (tokens[k].text == "\u2194") return 1;
    if (tokens[k].text == "<" && k + 2 < tokens.size() && tokens[k + 1].text == "-" && tokens[k + 2].text == ">" &&
        !tokens[k + 1].space_before && !tokens[k + 2].space_before) {
        return 3;
    }
    return 0;
}

namespace {

enum class Joiner : std::uint8_t { None, Colon, SpacedColon };

struct Side {
    double value = 0.0;
    std::optional<UnitReading> unit;
    std::size_t end = 0;  // the token after the number and its unit
};

std::optional<Side> side_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    if (k >= tokens.size() || used[k] || tokens[k].kind != TokenKind::Number) return std::nullopt;
    Side s;
    s.value = tokens[k].value;
    s.end = k + 1;
    if (std::optional<UnitReading> u = read_unit_tokens(tokens, k)) {
        s.end += u->token_count;
        s.unit = std::move(u);
    }
    for (std::size_t i = k; i < s.end; ++i) {
        if (used[i]) return std::nullopt;
    }
    return s;
}

// Adds a side's value to its column; false when its unit differs from one
// the column already has.
bool add_side(ArrowColumn& column, Side side) {
    column.values.push_back(side.value);
    if (!side.unit) return true;
    if (column.unit) return column.unit->unit_text == side.unit->unit_text;
    column.unit = std::move(side.unit);
    return true;
}

}  // namespace

std::optional<ArrowPairs> arrow_pairs_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                         std::size_t t, std::size_t min_pairs) {
    // the value after an arrow ends a pair; it starts none
    if ((t >= 1 && arrow_length(tokens, t - 1) == 1) || (t >= 2 && arrow_length(tokens, t - 2) == 2)) return std::nullopt;
    ArrowPairs run;
    std::vector<std::size_t> between;
    std::size_t k = t;
    // "0: 620, 5000: 595": a colon written on to the first value, a blank
    // after it, joins every pair of the run as an arrow would ("10:30" is a
    // time); so does a colon with blanks on both sides, "0 : 182" (pairs
    // "a/b" are read where a heading says which half is which)
    auto joiner_at = [&](std::size_t j) -> Joiner {
        if (j + 1 >= tokens.size() || tokens[j + 1].kind != TokenKind::Number) return Joiner::None;
        if (tokens[j].text == ":" && tokens[j + 1].space_before) {
            return tokens[j].space_before ? Joiner::SpacedColon : Joiner::Colon;
        }
        return Joiner::None;
    };
    std::optional<Joiner> joiners;
    // "0 km 248 m, 1.5 km 231 m", "1 km 12000, 3 km 8000": a quantity with
    // its unit and a value after it, side by side, make a pair too; every
    // pair of such a run is written so, and the pairs are kept apart by
    // commas, semicolons or "and"
    auto unit_pair_at = [&](const Side& from) {
        if (!from.unit) return false;
        return side_at(tokens, used, from.end).has_value();
    };
    std::optional<bool> side_by_side;
    bool bare_value = false;  // a pair side by side whose value has no unit: "3 km 8000"
    while (true) {
        std::optional<Side> from = side_at(tokens, used, k);
        if (!from) break;
        const Joiner joiner = from->end > k + 1 ? Joiner::None : joiner_at(from->end);
        const bool colon = joiner != Joiner::None;
        const bool bare = !colon && arrow_length(tokens, from->end) == 0 && unit_pair_at(*from);
        if (!joiners) joiners = joiner;
        if (!side_by_side) side_by_side = bare;
        // a pair joined the other way: the run is written two ways, and no part of it is read
        if (joiner != *joiners || bare != *side_by_side) {
            if (colon || arrow_length(tokens, from->end) != 0 || bare) return std::nullopt;
            break;
        }
        // side by side, the second pair on follows a separator
        if (bare && k != t && between.empty()) break;
        const std::size_t arrow = colon ? 1 : arrow_length(tokens, from->end);
        if (arrow == 0 && !bare) break;
        std::optional<Side> to = side_at(tokens, used, from->end + arrow);
        if (!to) break;
        // a further arrow after the pair makes a chain, no pair
        if (arrow_length(tokens, to->end) != 0 || (colon && joiner_at(to->end) != Joiner::None)) return std::nullopt;
        bare_value = bare_value || (bare && !to->unit);
        const bool from_ok = add_side(run.from, *from);
        const bool to_ok = add_side(run.to, *to);
        run.one_unit = run.one_unit && from_ok && to_ok;
        run.covered.insert(run.covered.end(), between.begin(), between.end());
        between.clear();
        for (std::size_t i = k; i < to->end; ++i) run.covered.push_back(i);
        k = to->end;
        // a word or two naming the value before the comma: "0 m -> 120 m elevation, 200 m -> 118"
        std::size_t words = 0;
        while (words < 2 && k + words < tokens.size() && !used[k + words] && tokens[k + words].kind == TokenKind::Word) {
            ++words;
        }
        if (words > 0 && k + words < tokens.size() && tokens[k + words].text == ",") {
            for (std::size_t i = 0; i < words; ++i) between.push_back(k++);
        }
        if (k < tokens.size() && !used[k] && (tokens[k].text == "," || tokens[k].text == ";")) between.push_back(k++);
        if (k < tokens.size() && !used[k] && tokens[k].lower == "and") between.push_back(k++);
    }
    if (run.from.values.size() < min_pairs) return std::nullopt;
    // "1 km has 12000, 3 km 8000, 5 km 5200": after a separator the list
    // began before, with an item written otherwise; its tail alone is not read
    if (bare_value && t > 0 && (tokens[t - 1].text == "," || tokens[t - 1].text == ";" || tokens[t - 1].lower == "and")) {
        return std::nullopt;
    }
    return run;
}

}  // namespace qv
