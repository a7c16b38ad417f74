/*
 * Turns a stated span of longitude into two longitude inputs, 0 and the span. The capability is
 * checked first, for exactly two open longitudes and no longitude among its results; then the
 * tokens are searched for a count, a degree word, "of" and "longitude" in a row. A question that
 * writes a longitude elsewhere is left alone. On success the tokens are marked as used, both
 * inputs are filled together and the choice is recorded as an assumption.
 */
#include "qv-engine/src/ask/placement/longitude_spans.hpp"

#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/notation_text.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

constexpr double kHalfTurn = 180.0;

bool is_degree_word(const Token& t) {
    // Accepts the degree sign and the masculine ordinal sign, which looks the same and is often
    // typed for it.
    return one_of(t.lower, {"degree", "degrees", "deg"}) || t.text == "\u00b0" || t.text == "\u00ba";
}

bool says_longitude(std::string_view text) {
    return uni_lower(std::string(text)).find("longitude") != std::string::npos;
}

struct SpanPair {
    const ProcedureInput* first = nullptr;
    const ProcedureInput* second = nullptr;
};

// The capability's two longitudes, when they are its only inputs of a
// meridian, both open, and no result is a longitude.
std::optional<SpanPair> longitude_pair(const ValueReaderState& s, const Procedure& p) {
    SpanPair pair;
    for (const ProcedureInput& in : p.inputs) {
        if (!says_longitude(in.meaning) && in.symbol.rfind("lon", 0) != 0) continue;
        // One longitude already filled, or one that is not a plain number, rules out the whole
        // pair: a first meridian of 0 only makes sense if the second is set with it.
        if (s.filled.count(in.symbol) || in.type != "number") return std::nullopt;
        if (!pair.first) {
            pair.first = &in;
        } else if (!pair.second) {
            pair.second = &in;
        } else {
            return std::nullopt;
        }
    }
    if (!pair.second) return std::nullopt;
    for (const ProcedureOutput& out : p.outputs) {
        // A longitude in the results would depend on where the first meridian lies, so the
        // arbitrary 0 would show in the answer.
        if (says_longitude(out.meaning) || out.symbol.rfind("lon", 0) == 0) return std::nullopt;
    }
    return pair;
}

// Any other longitude the question writes: the word once more, a meridian,
// a label before a number ("lon 2.35"), a side of Greenwich.
bool writes_another_longitude(const std::vector<Token>& t, std::size_t of_word) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        // The word "longitude" of the span phrase itself must not count as another one.
        if (k == of_word) continue;
        if (one_of(t[k].lower, {"longitude", "longitudes", "meridian", "meridians", "east", "west", "greenwich"})) {
            return true;
        }
        const bool number_after = k + 1 < t.size() && t[k + 1].kind == TokenKind::Number;
        // These short labels count only right before a number, because "long" is also an everyday
        // word.
        if (one_of(t[k].lower, {"lon", "long", "lng", "lambda"}) && number_after) return true;
        // Matches both "2.35 E" and "2.35° E"; a lone letter without a number before it is
        // ignored.
        const bool after_number = k > 0 && (t[k - 1].kind == TokenKind::Number ||
                                            (k > 1 && is_degree_word(t[k - 1]) && t[k - 2].kind == TokenKind::Number));
        if (one_of(t[k].text, {"E", "W", "e", "w"}) && after_number) return true;
    }
    return false;
}

}  // namespace

void read_longitude_span(ValueReaderState& s, const ReaderContext& c) {
    const std::optional<SpanPair> pair = longitude_pair(s, c.procedure);
    if (!pair) return;
    const std::vector<Token>& t = c.tokens;
    // i is the degree word, so it starts at 1 to leave room for the count before it and stops
    // early enough for the two words after it.
    for (std::size_t i = 1; i + 2 < t.size(); ++i) {
        if (!is_degree_word(t[i]) || t[i + 1].lower != "of" || t[i + 2].lower != "longitude") continue;
        const Token& count = t[i - 1];
        std::optional<double> span;
        if (count.kind == TokenKind::Number && !s.used[i - 1]) {
            span = count.value;
        } else if (one_of(count.lower, {"a", "an", "one"})) {
            span = 1.0;
        }
        // Zero, negative and over-wide spans end the search, as does a count that is missing or
        // already used; exactly 180 is accepted.
        if (!span || !(*span > 0.0) || *span > kHalfTurn) return;
        if (writes_another_longitude(t, i + 2)) return;
        if (count.kind == TokenKind::Number) s.used[i - 1] = TokenUse::Input;
        s.used[i] = TokenUse::Input;
        s.filled.insert_or_assign(pair->first->symbol, InputValue::real(0.0));
        s.filled.insert_or_assign(pair->second->symbol, InputValue::real(*span));
        const std::string written = number_text(*span);
        const std::string degrees = *span == 1.0 ? " degree" : " degrees";
        s.candidate.assumed.push_back({pair->second->symbol, written,
                                       pair->first->symbol + " = 0 and " + pair->second->symbol + " = " + written +
                                           ": the span of " + written + degrees +
                                           " of longitude gives the same result between any two meridians that far apart"});
        return;
    }
}

}  // namespace qv
