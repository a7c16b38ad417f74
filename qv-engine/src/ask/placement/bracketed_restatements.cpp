#include "qv-engine/src/ask/placement/bracketed_restatements.hpp"

#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// The axis an input in degrees takes: 'a' a latitude, 'o' a longitude, 0 none.
char axis_of(const ProcedureInput& in) {
    const std::string meaning = uni_lower(in.meaning);
    const bool degrees = meaning.find("degrees") != std::string::npos;
    if (in.symbol.starts_with("lat") || (degrees && meaning.find("latitude") != std::string::npos)) return 'a';
    if (in.symbol.starts_with("lon") || (degrees && meaning.find("longitude") != std::string::npos)) return 'o';
    return 0;
}

std::optional<double> filled_number(const ValueReaderState& s, const ProcedureInput& in) {
    auto it = s.filled.find(in.symbol);
    if (it == s.filled.end()) return std::nullopt;
    if (it->second.kind() == InputValue::Kind::Float) return it->second.as_float();
    if (it->second.kind() == InputValue::Kind::Integer) return static_cast<double>(it->second.as_integer());
    return std::nullopt;
}

}  // namespace

void read_bracketed_restatements(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (std::size_t k = 1; k + 2 < t.size(); ++k) {
        // "( 60 [°] N )"
        if (t[k - 1].text != "(" || t[k].kind != TokenKind::Number || s.used[k]) continue;
        std::size_t h = k + 1;
        if (t[h].text == "\u00b0" || t[h].text == "\u00ba") ++h;
        if (h + 1 >= t.size() || t[h + 1].text != ")" || t[h].kind != TokenKind::Word) continue;
        const std::string& letter = t[h].text;
        char axis = 0;
        double sign = 1.0;
        if (letter == "N" || letter == "S") axis = 'a';
        if (letter == "E" || letter == "W") axis = 'o';
        if (letter == "S" || letter == "W") sign = -1.0;
        if (!axis || t[k].value < 0.0) continue;
        // "the 60th parallel (60 N)": the bracket says again the ordinal
        // before the noun, with the hemisphere the ordinal leaves unsaid:
        // only the north and the east are the ordinal as it reads
        if (k >= 4 && t[k - 4].kind == TokenKind::Number && !t[k - 3].space_before &&
            one_of(t[k - 3].lower, {"st", "nd", "rd", "th"}) && t[k - 2].kind == TokenKind::Word &&
            t[k - 4].value == t[k].value) {
            if (sign > 0.0) {
                for (std::size_t j = k - 1; j <= h + 1; ++j) s.used[j] = TokenUse::Input;
            }
            continue;
        }
        // the one input of the axis, filled with the same value
        const ProcedureInput* only = nullptr;
        std::size_t of_axis = 0;
        for (const ProcedureInput& in : c.procedure.inputs) {
            if (axis_of(in) != axis) continue;
            ++of_axis;
            only = &in;
        }
        if (of_axis != 1) continue;
        const std::optional<double> read = filled_number(s, *only);
        if (!read || *read != sign * t[k].value) continue;
        for (std::size_t j = k - 1; j <= h + 1; ++j) s.used[j] = TokenUse::Input;
    }
}

}  // namespace qv
