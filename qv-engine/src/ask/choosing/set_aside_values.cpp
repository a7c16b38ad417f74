#include "qv-engine/src/ask/choosing/set_aside_values.hpp"

#include <algorithm>

namespace qv {

namespace {

bool leaves_over(const CandidateReading& r, const std::string& text) {
    return std::any_of(r.left_over.begin(), r.left_over.end(),
                       [&](const LeftoverValue& v) { return v.text == text; });
}

}  // namespace

void hold_values_rivals_place(std::vector<CandidateReading>& readings) {
    for (CandidateReading& r : readings) {
        for (LeftoverValue& v : r.left_over) {
            if (!v.set_aside || v.named) continue;
            const bool placed_elsewhere = std::any_of(readings.begin(), readings.end(), [&](const CandidateReading& o) {
                return &o != &r && o.key != r.key && !leaves_over(o, v.text);
            });
            if (!placed_elsewhere) continue;
            v.set_aside = false;
            r.unread += 1;
        }
    }
}

std::optional<std::string> set_aside_note(const CandidateReading& reading) {
    std::string said;
    for (const LeftoverValue& v : reading.left_over) {
        if (!v.set_aside) continue;
        said += said.empty() ? "Not used: " : ", ";
        said += v.text + " (" + v.kind + ")";
    }
    if (said.empty()) return std::nullopt;
    return said;
}

}  // namespace qv
