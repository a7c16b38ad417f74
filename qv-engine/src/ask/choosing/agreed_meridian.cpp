/*
 * Weighs the candidate readings against one another and turns an agreed central meridian into a
 * value left unplaced, once a reading with another key has taken lon0 from the question.
 */
#include "qv-engine/src/ask/choosing/agreed_meridian.hpp"

#include <algorithm>

#include "qv-engine/src/ask/placement/fixed_meridian.hpp"

namespace qv {

namespace {

// A rival that still needs an input, has an unread value or merely assumed its lon0 does not
// count, so the agreed reading is kept against it.
bool takes_stated_meridian(const CandidateReading& r) {
    if (!r.needs.empty() || r.unread != 0) return false;
    const bool read = std::any_of(r.inputs.begin(), r.inputs.end(), [](const NamedInput& in) { return in.name == "lon0"; });
    const bool assumed = std::any_of(r.assumed.begin(), r.assumed.end(), [](const AssumedInput& a) { return a.symbol == "lon0"; });
    return read && !assumed;
}

}  // namespace

void hold_agreed_meridian_rivals_take(std::vector<CandidateReading>& readings) {
    for (CandidateReading& r : readings) {
        auto agreed = std::find_if(r.unused.begin(), r.unused.end(),
                                   [](const AssumedInput& a) { return a.value == kAgreedCentralMeridian; });
        if (agreed == r.unused.end()) continue;
        const bool taken = std::any_of(readings.begin(), readings.end(), [&](const CandidateReading& o) {
            return &o != &r && o.key != r.key && takes_stated_meridian(o);
        });
        if (!taken) continue;
        // The entry leaves the unused list as it joins the leftovers, so the meridian is not told
        // both as agreed and as unplaced.
        r.unused.erase(agreed);
        leave_unplaced(r, LeftoverValue{0, std::string(kAgreedCentralMeridian), "central meridian", false, false});
    }
}

}  // namespace qv
