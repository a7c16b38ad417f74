#include "qv-engine/src/ask/placement/coordinate_unit_check.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "qv-engine/src/ask/placement/coordinate_units.hpp"

namespace qv {

namespace {

// The number a filled input holds, when it holds one number.
std::optional<double> held_number(const InputValue& v) {
    if (v.kind() == InputValue::Kind::Float) return v.as_float();
    if (v.kind() == InputValue::Kind::Integer) return static_cast<double>(v.as_integer());
    return std::nullopt;
}

void add_doubt(ValueReaderState& s, std::string doubt) {
    if (std::find(s.candidate.doubt.begin(), s.candidate.doubt.end(), doubt) == s.candidate.doubt.end()) {
        s.candidate.doubt.push_back(std::move(doubt));
    }
}

}  // namespace

void check_coordinate_units(ValueReaderState& s, const ReaderContext& c) {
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
