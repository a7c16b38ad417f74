#include "qv-engine/src/ask/placement/stated_rates.hpp"

namespace qv {

namespace {

constexpr std::size_t kWordsBeforePer = 2;  // "61 double paces per 100 m"

bool is_number(const std::vector<Token>& tokens, std::size_t k) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Number;
}

// The rate whose numerator is at `k`, if one is written there.
std::optional<StatedRate> rate_from(const std::vector<Token>& tokens, std::size_t k) {
    if (!is_number(tokens, k)) return std::nullopt;
    // a number in a run ("4, 61 paces per ...") is data, not a rate's count
    if (k > 0 && (is_number(tokens, k - 1) || tokens[k - 1].text == "," || tokens[k - 1].text == "/")) return std::nullopt;
    Dimension numerator{};
    std::size_t per = k + 1;
    if (const std::optional<UnitReading> u = read_unit_tokens(tokens, k); u && !is_dimensionless(u->parsed.dim)) {
        numerator = u->parsed.dim;
        per = k + 1 + u->token_count;
    } else {
        std::size_t words = 0;
        while (per < tokens.size() && tokens[per].kind == TokenKind::Word && tokens[per].lower != "per" &&
               words < kWordsBeforePer && !is_stop_word(tokens[per].lower)) {
            ++per, ++words;
        }
        if (words == 0) return std::nullopt;  // "61 per 100 m" names no counted thing
    }
    if (per + 1 >= tokens.size() || tokens[per].lower != "per" || !is_number(tokens, per + 1)) return std::nullopt;
    const std::size_t base = per + 1;
    const std::optional<UnitReading> base_unit = read_unit_tokens(tokens, base);
    if (!base_unit || is_dimensionless(base_unit->parsed.dim)) return std::nullopt;
    const std::optional<Dimension> dim = subtract_dimensions(numerator, base_unit->parsed.dim);
    if (!dim) return std::nullopt;
    return StatedRate{k, base, *base_unit, *dim};
}

}  // namespace

std::optional<StatedRate> rate_at(const std::vector<Token>& tokens, std::size_t position) {
    if (std::optional<StatedRate> r = rate_from(tokens, position)) return r;
    // the base: walk back over "per" and the words or unit before it
    for (std::size_t back = 2; back <= 2 + kWordsBeforePer + 1 && back <= position; ++back) {
        std::optional<StatedRate> r = rate_from(tokens, position - back);
        if (r && r->base == position) return r;
    }
    return std::nullopt;
}

}  // namespace qv
