/*
 * Swaps two filled latitudes when the southern one holds the larger value. The inputs are
 * recognised by how their meaning begins, not by symbol, and both must be filled before the call,
 * or nothing changes.
 */
#include "qv-engine/src/ask/placement/cell_bounds.hpp"

#include <optional>

#include "qv-engine/src/ask/placement/coordinate_unit_check.hpp"

namespace qv {

void order_bounding_latitudes(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* south = nullptr;
    const ProcedureInput* north = nullptr;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.meaning.starts_with("southern latitude")) south = &in;
        if (in.meaning.starts_with("northern latitude")) north = &in;
    }
    if (!south || !north || !s.filled.count(south->symbol) || !s.filled.count(north->symbol)) return;
    const std::optional<double> a = held_number(s.filled.at(south->symbol));
    const std::optional<double> b = held_number(s.filled.at(north->symbol));
    if (!a || !b || *a <= *b) return;
    // Both numbers were read out beforehand, so the first write loses nothing: 55 and 50 become 50
    // and 55.
    s.filled.insert_or_assign(south->symbol, InputValue::real(*b));
    s.filled.insert_or_assign(north->symbol, InputValue::real(*a));
}

}  // namespace qv
