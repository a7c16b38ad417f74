#include "qv-engine/src/ask/placement/coordinate_unit_check.hpp"

#include <algorithm>

#include "qv-engine/src/ask/placement/coordinate_units.hpp"

namespace qv {

void check_coordinate_units(ValueReaderState& s, const ReaderContext& c) {
    bool checked = false, one_unit = true;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (!s.filled.count(in.symbol) || !coordinate_unit_power(in)) continue;
        if (!checked) one_unit = lengths_in_one_unit(c.tokens), checked = true;
        if (one_unit) return;
        const std::string doubt =
            in.symbol + " is in the coordinates' units, but the question writes lengths in more than one unit";
        if (std::find(s.candidate.doubt.begin(), s.candidate.doubt.end(), doubt) == s.candidate.doubt.end()) {
            s.candidate.doubt.push_back(doubt);
        }
    }
}

}  // namespace qv
