#include "qv-engine/src/ask/placement/declared_units.hpp"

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

}  // namespace

std::optional<UnitReading> declared_unit(const AskIndex& index, const std::vector<Token>& tokens, std::size_t t) {
    if (t >= tokens.size() || tokens[t].kind != TokenKind::Number || read_value_unit(index, tokens, t)) return std::nullopt;
    // the bare numbers of the run before this one
    std::size_t numbers = 1;
    for (std::size_t k = t; k > 0; --k) {
        const Token& tok = tokens[k - 1];
        if (tok.kind == TokenKind::Number) {
            if (read_value_unit(index, tokens, k - 1)) break;
            ++numbers;
        } else if (!joins_the_run(index, tok)) {
            break;
        }
    }
    for (std::size_t k = t + 1; k < tokens.size(); ++k) {
        const Token& tok = tokens[k];
        // "in nautical miles" after a value asks for the result's unit; only
        // a bracket declares the values' own
        if (tok.text == "(") {
            if (numbers < 2) return std::nullopt;
            return bracketed_unit(tokens, k);
        }
        if (tok.kind == TokenKind::Number) {
            if (read_value_unit(index, tokens, k) || (k + 1 < tokens.size() && tokens[k + 1].text == "%")) return std::nullopt;
            ++numbers;
            continue;
        }
        if (!joins_the_run(index, tok)) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace qv
