#include "qv-engine/src/ask/placement/thing_sizes.hpp"

#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

constexpr std::size_t kMostSides = 3;

bool is_cross(const std::vector<Token>& tokens, std::size_t k) {
    return k < tokens.size() && (tokens[k].lower == "x" || tokens[k].text == "\u00d7" || tokens[k].lower == "by");
}

bool is_number(const std::vector<Token>& tokens, std::size_t k) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Number;
}

// The side written at `k`: its number and the unit after it, if any.
struct Side {
    std::size_t at = 0;
    std::optional<UnitReading> unit;
    std::size_t end = 0;  // the token after the side
};

Side side_at(const std::vector<Token>& tokens, std::size_t k) {
    Side s{k, read_unit_tokens(tokens, k), k + 1};
    // a unit of no kind ("x" is read as no unit, but "%" or a count word may be)
    if (s.unit && is_dimensionless(s.unit->parsed.dim)) s.unit.reset();
    if (s.unit) s.end = k + 1 + s.unit->token_count;
    return s;
}

}  // namespace

bool is_determiner(const Token& t) {
    return t.kind == TokenKind::Word &&
           one_of(t.lower, {"a", "an", "the", "my", "our", "your", "his", "her", "their", "its", "this", "that"});
}

bool opens_clause_at(const std::vector<Token>& tokens, std::size_t position) {
    return position == 0 || is_sentence_mark(tokens[position - 1]) || tokens[position - 1].text == ":";
}

std::optional<SideOfSize> side_of_size(const std::vector<Token>& tokens, std::size_t position) {
    if (!is_number(tokens, position)) return std::nullopt;
    // walk back to the first side: "A [u] x B [u] x C [u]"
    std::size_t first = position;
    for (std::size_t n = 1; n < kMostSides; ++n) {
        bool stepped = false;
        for (std::size_t back = 2; back <= 4 && back <= first && !stepped; ++back) {
            const std::size_t k = first - back;
            if (!is_number(tokens, k) || !is_cross(tokens, first - 1)) continue;
            const Side s = side_at(tokens, k);
            if (s.end == first - 1) first = k, stepped = true;
        }
        if (!stepped) break;
    }
    std::vector<Side> sides{side_at(tokens, first)};
    while (sides.size() < kMostSides && is_cross(tokens, sides.back().end) && is_number(tokens, sides.back().end + 1)) {
        sides.push_back(side_at(tokens, sides.back().end + 1));
    }
    if (sides.size() < 2 || is_cross(tokens, sides.back().end)) return std::nullopt;
    if (first > 0 && is_cross(tokens, first - 1)) return std::nullopt;
    if (!sides.back().unit) return std::nullopt;
    const UnitReading& unit = *sides.back().unit;
    bool covers = false;
    std::vector<std::size_t> at;
    for (const Side& s : sides) {
        if (s.unit && !dimension_eq(s.unit->parsed.dim, unit.parsed.dim)) return std::nullopt;
        covers = covers || s.at == position;
        at.push_back(s.at);
    }
    if (!covers) return std::nullopt;
    // the noun right after the size, or before the bracket it opens and closes
    const std::size_t after = sides.back().end;
    if (after < tokens.size() && tokens[after].kind == TokenKind::Word && tokens[after].space_before) {
        return SideOfSize{after, unit, std::move(at)};
    }
    const bool bracketed = first >= 2 && tokens[first - 1].text == "(" && tokens[first - 2].kind == TokenKind::Word &&
                           after < tokens.size() && one_of(tokens[after].text, {")", ",", ";"});
    if (bracketed) return SideOfSize{first - 2, unit, std::move(at)};
    return std::nullopt;
}

bool amount_of_axis(const std::vector<Token>& tokens, std::size_t position) {
    std::size_t word = position + 1;
    if (word < tokens.size() && tokens[word].text == "-" && !tokens[word].space_before) ++word;
    if (word + 2 >= tokens.size() || !one_of(tokens[word].lower, {"degree", "degrees", "deg", "\u00b0", "\u00ba"})) return false;
    if (tokens[word + 1].lower != "of" || !one_of(tokens[word + 2].lower, {"latitude", "longitude", "lat", "lon", "arc"})) {
        return false;
    }
    if (position == 0) return true;
    const Token& before = tokens[position - 1];
    if (before.kind == TokenKind::Number || (before.text == "," && position >= 2 && tokens[position - 2].kind == TokenKind::Number)) {
        return false;
    }
    return !one_of(before.lower, {"at", "on", "to", "and", "or", "from", "between", "latitude", "lat", "-", "\u2013"});
}

bool names_points_own_region(const std::vector<Token>& tokens) {
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (tokens[k].lower == "bounding" && (tokens[k + 1].lower == "box" || tokens[k + 1].lower == "rectangle")) return true;
    }
    return false;
}

std::optional<std::size_t> noun_of_quantity_clause(const std::vector<Token>& tokens, std::size_t position,
                                                   const UnitReading& unit) {
    if (position == 0) return std::nullopt;
    const std::size_t noun = position - 1;
    const Token& w = tokens[noun];
    if (w.kind != TokenKind::Word || utf8_length(w.lower) < 3 || w.text != w.lower || is_stop_word(w.lower)) return std::nullopt;
    auto clause_mark = [&](std::size_t k) { return one_of(tokens[k].text, {",", ";", ":", ".", "(", ")", "?", "!"}); };
    if (noun > 0 && !clause_mark(noun - 1)) return std::nullopt;
    const std::size_t next = position + 1 + unit.token_count;
    if (next >= tokens.size()) return noun;
    if (!clause_mark(next) || tokens[next].text == "(" || tokens[next].text == ":") return std::nullopt;
    // "draught 11.8 m, 12.1 m": the first of a run of values is data
    if (next + 1 < tokens.size() && (tokens[next + 1].kind == TokenKind::Number || tokens[next + 1].kind == TokenKind::List)) {
        return std::nullopt;
    }
    return noun;
}

std::optional<std::size_t> extent_of_noun_before(const std::vector<Token>& tokens, std::size_t position,
                                                 const UnitReading& unit) {
    const std::size_t word = position + 1 + unit.token_count;
    if (word >= tokens.size() || tokens[word].kind != TokenKind::Word) return std::nullopt;
    const std::size_t extent_words = extent_words_at(tokens, word);
    if (extent_words == 0) return std::nullopt;
    const std::size_t next = word + extent_words;
    // "my 35 m long barge", "the 88 m wide pond": the extent before the noun
    // it measures, the phrase opened by a determiner
    if (next < tokens.size() && tokens[next].kind == TokenKind::Word && position > 0 && is_determiner(tokens[position - 1])) {
        return next;
    }
    // the clause goes on no further than the extent: "78 m long:", "78 m long."
    if (next < tokens.size() && tokens[next].kind != TokenKind::Symbol) return std::nullopt;
    // the noun right before it: "the tower at Zorblat is 50 m long" says a
    // length of a place's thing in a sentence of its own, and is left alone
    if (position == 0 || tokens[position - 1].kind != TokenKind::Word) return std::nullopt;
    const std::string& noun = tokens[position - 1].lower;
    if (one_of(noun, {"is", "was", "are", "were", "be", "being"})) return std::nullopt;
    return position - 1;
}

}  // namespace qv
