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

bool leaves_a_list_read_by(const CandidateReading& leaving, const CandidateReading& reading) {
    // points in pairs it takes but does not read in that notation may still be its own
    if (!reading.complete() || !reading.asks_result || !reading.left_over.empty() || leaving.pairs_unread) return false;
    return std::any_of(leaving.left_over.begin(), leaving.left_over.end(),
                       [](const LeftoverValue& v) { return v.kind == "list" && !v.set_aside; });
}

bool names_no_result_beside_a_full_reading(const CandidateReading& leaving, const CandidateReading& reading) {
    if (!reading.complete() || !reading.doubt.empty() || reading.unread != 0 || !reading.left_over.empty() ||
        !reading.target) {
        return false;
    }
    // the values it leaves are stated ones the complete reading places; one
    // that places them all and only lacks an input is a question of its own
    // ("gnomonically about lat0 = N90")
    return !leaving.complete() && !leaving.target && !leaving.asks_result && leaving.unread > 0;
}

bool answers_an_unasked_result(const CandidateReading& leaving, const CandidateReading& reading) {
    if (!reading.complete() || !reading.asks_result || !reading.target) return false;
    return !leaving.complete() && !leaving.asks_result && (!leaving.target || *leaving.target != *reading.target);
}

}  // namespace qv
