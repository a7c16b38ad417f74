#include "qv-engine/src/ask/choosing/stated_results.hpp"

#include <algorithm>

namespace qv {

bool asks_a_stated_value(const CandidateReading& asking, const CandidateReading& stating) {
    if (!asking.target || !stating.complete()) return false;
    const std::string& asked = *asking.target;
    const bool stated = std::any_of(stating.inputs.begin(), stating.inputs.end(),
                                    [&](const NamedInput& in) { return in.name == asked; });
    // a value filled by convention (the WGS84 ellipsoid) is not stated
    const bool assumed = std::any_of(stating.assumed.begin(), stating.assumed.end(),
                                     [&](const AssumedInput& a) { return a.symbol == asked; });
    return stated && !assumed;
}

}  // namespace qv
