/*
 * Doubts a reading that puts a ground-sized length into an input whose meaning speaks of a
 * distance "on the map". Inputs are picked by that phrase in their meaning, and the value's own
 * unit then decides.
 */
#include "qv-engine/src/ask/choosing/map_lengths.hpp"

#include <algorithm>

#include "qv-engine/src/coerce/quantity_read.hpp"
#include "qv-engine/src/units/units.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// A value read as text with its unit ("2 km") whose unit is a length of a
// kilometre or more.
bool in_ground_units(const InputValue& value) {
    // Only a value kept as text still carries its unit; any other kind, or a text without a unit,
    // raises no doubt.
    if (value.kind() != InputValue::Kind::Text) return false;
    const std::optional<QuantityText> read = read_quantity(value, "");
    if (!read || read->unit.empty()) return false;
    const UnitParse unit = parse_unit(read->unit);
    const UnitParse metre = parse_unit("m");
    // The dimension is compared first, so that a large factor counts only for a length. A
    // kilometre (1000) and a mile (about 1609) qualify, a centimetre or a metre does not.
    return unit && dimension_eq(unit.unit->dim, metre.unit->dim) && unit.unit->factor >= 1000.0;
}

}  // namespace

void check_map_lengths(ValueReaderState& s, const ReaderContext& c) {
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (uni_lower(in.meaning).find("on the map") == std::string::npos) continue;
        auto read = std::find_if(s.candidate.inputs.begin(), s.candidate.inputs.end(),
                                 [&](const NamedInput& n) { return n.name == in.symbol; });
        if (read == s.candidate.inputs.end() || !in_ground_units(read->value)) continue;
        s.candidate.doubt.push_back("the question gives " + read->value.as_text() + " as the " + in.meaning +
                                    ", a length on the ground rather than on a map");
    }
}

}  // namespace qv
