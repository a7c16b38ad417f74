#include "qv-engine/src/ask/placement/coordinate_unit_check.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/coordinate_units.hpp"

namespace qv {

namespace {

void add_doubt(ValueReaderState& s, std::string doubt) {
    if (std::find(s.candidate.doubt.begin(), s.candidate.doubt.end(), doubt) == s.candidate.doubt.end()) {
        s.candidate.doubt.push_back(std::move(doubt));
    }
}

// The first number of a filled list input.
std::optional<double> first_of(const ValueReaderState& s, std::string_view symbol) {
    const auto at = s.filled.find(std::string(symbol));
    if (at == s.filled.end() || at->second.kind() != InputValue::Kind::Json) return std::nullopt;
    const JsonValue& list = at->second.as_json();
    if (list.kind != JsonKind::Array || list.items.empty()) return std::nullopt;
    return json_number_f64(json_unpacked(list.items.front()));
}

// The length unit said just before a line's first point ("route (km) (0,0),
// ...", "track in m: (0,1000), ..."): its factor, or nothing.
std::optional<double> unit_before_line(const std::vector<Token>& tokens, double x, double y) {
    constexpr std::size_t kReach = 4;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const std::optional<std::pair<double, double>> pair =
            tokens[t].kind == TokenKind::List ? two_number_list(tokens[t]) : std::nullopt;
        if (!pair || pair->first != x || pair->second != y) continue;
        for (std::size_t k = t, seen = 0; k > 0 && seen < kReach; --k, ++seen) {
            const Token& w = tokens[k - 1];
            if (w.kind == TokenKind::Number || w.kind == TokenKind::List || w.text == ";" || w.text == ".") break;
            if (w.kind != TokenKind::Word) continue;
            if (std::optional<double> f = bare_length_factor(w.lower)) return f;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Two lines compared point by point ("planned route (km) ...; logged track
// (m) ...") are read in one plane's unit: lines said in two units refuse.
void check_line_units(ValueReaderState& s, const ReaderContext& c) {
    const std::optional<double> x1 = first_of(s, "x1"), y1 = first_of(s, "y1");
    const std::optional<double> x2 = first_of(s, "x2"), y2 = first_of(s, "y2");
    if (!x1 || !y1 || !x2 || !y2) return;
    const std::optional<double> first = unit_before_line(c.tokens, *x1, *y1);
    const std::optional<double> second = unit_before_line(c.tokens, *x2, *y2);
    if (first && second && *first != *second) {
        add_doubt(s, "the two lines are read in one unit, but the question says them in two");
    }
}

}  // namespace

std::optional<double> held_number(const InputValue& v) {
    if (v.kind() == InputValue::Kind::Float) return v.as_float();
    if (v.kind() == InputValue::Kind::Integer) return static_cast<double>(v.as_integer());
    return std::nullopt;
}

void check_coordinate_units(ValueReaderState& s, const ReaderContext& c) {
    check_line_units(s, c);
    std::vector<const ProcedureInput*> placed;
    std::vector<std::size_t> own;  // the numbers those inputs were read from
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (!s.filled.count(in.symbol) || !coordinate_unit_power(in)) continue;
        placed.push_back(&in);
        const std::optional<double> v = held_number(s.filled.at(in.symbol));
        for (std::size_t t = 0; v && t < c.tokens.size(); ++t) {
            if (c.tokens[t].kind == TokenKind::Number && std::fabs(c.tokens[t].value) == std::fabs(*v)) own.push_back(t);
        }
    }
    if (placed.empty()) return;
    const bool one_unit = lengths_in_one_unit(c.tokens);
    // a unit other than metres written only on the values themselves: the points' own unit is unknown
    const bool unsaid = one_unit && coordinate_unit_unsaid(c.tokens, own);
    if (one_unit && !unsaid) return;
    for (const ProcedureInput* in : placed) {
        add_doubt(s, unsaid ? in->symbol + " is written with a unit, but the question does not say the coordinates' unit"
                            : in->symbol + " is in the coordinates' units, but the question writes lengths in more than one unit");
    }
}

}  // namespace qv
