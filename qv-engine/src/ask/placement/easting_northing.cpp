#include "qv-engine/src/ask/placement/easting_northing.hpp"

#include "qv-engine/src/ask/notation/text_values.hpp"

#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

// A label and its number from k, "E 104.0", "easting: 5210", "N=207.5": the
// number's token, or 0.
std::size_t labelled_number(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k, bool east) {
    if (k >= tokens.size() || used[k] || tokens[k].kind != TokenKind::Word) return 0;
    const std::string& w = tokens[k].lower;
    if (!(east ? one_of(w, {"e", "easting"}) : one_of(w, {"n", "northing"}))) return 0;
    std::size_t v = k + 1;
    if (v < tokens.size() && (tokens[v].text == "=" || tokens[v].text == ":")) ++v;
    if (v >= tokens.size() || used[v] || tokens[v].kind != TokenKind::Number) return 0;
    // "N 50.1°" or "E 104 m": a mark or a unit after it is read elsewhere
    if (v + 1 < tokens.size()) {
        const Token& after = tokens[v + 1];
        if (read_unit_tokens(tokens, v)) return 0;
        if (one_of(after.text, {"\u00b0", "\u00ba", "'", "\u2032", "\""})) return 0;
    }
    return v;
}

// The unfilled number input of one coordinate: the input of that symbol, or
// the location's ("x of the location" for x).
const ProcedureInput* coordinate_input(const Procedure& p, const FilledInputs& filled, std::string_view axis) {
    // a projection's x and y are lengths with their units: read elsewhere
    if (const ProcedureInput* in = input_with_symbol(p, axis)) {
        if (in->kind != "number" && !in->kind.empty()) return nullptr;
        if (in->type == "number") return filled.count(in->symbol) ? nullptr : in;
    }
    const ProcedureInput* found = nullptr;
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "number" || (!in.kind.empty() && in.kind != "number") || filled.count(in.symbol) ||
            !input_words(in).count(std::string(axis))) {
            continue;
        }
        if (found) return nullptr;
        found = &in;
    }
    return found;
}

}  // namespace

// "5150 mE", "8375 mN": a number at k, then a unit of length and the axis
// letter as a mine or survey grid heads its columns.
bool number_before_axis(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k, bool east) {
    if (k + 1 >= tokens.size() || used[k] || used[k + 1] || tokens[k].kind != TokenKind::Number) return false;
    const std::string& w = tokens[k + 1].text;
    if (tokens[k + 1].kind != TokenKind::Word || w.size() < 2 || w.back() != (east ? 'E' : 'N')) return false;
    static const std::optional<ParsedUnit> metre = parse_unit("m").unit;
    const UnitParse u = parse_unit(w.substr(0, w.size() - 1));
    return u && metre && dimension_eq(u.unit->dim, metre->dim);
}

// "(5150 mE, 8375 mN)": the east and then the north value, in one unit.
bool read_unit_axis_pair(ValueReaderState& s, const std::vector<Token>& t, const ProcedureInput& x,
                         const ProcedureInput& y) {
    for (std::size_t k = 0; k + 3 < t.size(); ++k) {
        if (!number_before_axis(t, s.used, k, true)) continue;
        std::size_t n = k + 2;
        if (n < t.size() && (t[n].text == "," || t[n].lower == "and" || t[n].text == ";")) ++n;
        if (!number_before_axis(t, s.used, n, false)) continue;
        const std::string& east_unit = t[k + 1].text;
        const std::string& north_unit = t[n + 1].text;
        if (east_unit.substr(0, east_unit.size() - 1) != north_unit.substr(0, north_unit.size() - 1)) continue;
        s.filled.insert_or_assign(x.symbol, InputValue::real(t[k].value));
        s.filled.insert_or_assign(y.symbol, InputValue::real(t[n].value));
        for (std::size_t j = k; j <= n + 1; ++j) s.used[j] = TokenUse::Input;
        return true;
    }
    return false;
}

void read_easting_northing(ValueReaderState& s, const ReaderContext& c) {
    const Procedure& p = c.procedure;
    for (std::string_view own : {"e", "n", "easting", "northing", "east", "north", "lat", "lon"}) {
        if (input_with_symbol(p, own)) return;
    }
    const ProcedureInput* x = coordinate_input(p, s.filled, "x");
    const ProcedureInput* y = coordinate_input(p, s.filled, "y");
    if (!x || !y || x == y) return;
    const std::vector<Token>& t = c.tokens;
    if (read_unit_axis_pair(s, t, *x, *y)) return;
    constexpr std::size_t kGap = 2;  // ", " or " and " between the two
    for (std::size_t k = 0; k < t.size(); ++k) {
        for (bool east_first : {true, false}) {
            const std::size_t a = labelled_number(t, s.used, k, east_first);
            if (a == 0) continue;
            std::size_t b = 0, label = a + 1;
            for (; label <= a + 1 + kGap && label < t.size() && b == 0; ++label) {
                b = labelled_number(t, s.used, label, !east_first);
                if (b == 0 && t[label].text != "," && t[label].lower != "and" && t[label].text != ";") break;
            }
            if (b == 0) continue;
            const std::size_t east = east_first ? a : b, north = east_first ? b : a;
            s.filled.insert_or_assign(x->symbol, InputValue::real(t[east].value));
            s.filled.insert_or_assign(y->symbol, InputValue::real(t[north].value));
            for (std::size_t j = k; j <= b; ++j) s.used[j] = TokenUse::Input;
            return;
        }
    }
}

}  // namespace qv
