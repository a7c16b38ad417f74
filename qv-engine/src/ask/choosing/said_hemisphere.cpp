/*
 * Weighs hemisphere words against the signs of the latitudes a reading placed, finding those
 * inputs by the "lat" prefix of their names. One check only answers yes or no; the other records a
 * doubt in the reading itself.
 */
#include "qv-engine/src/ask/choosing/said_hemisphere.hpp"

#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

namespace {

// A latitude placed as one number; a list of latitudes or a text states no sign.
std::optional<double> placed_number(const NamedInput& in) {
    switch (in.value.kind()) {
        case InputValue::Kind::Float: return in.value.as_float();
        case InputValue::Kind::Integer: return static_cast<double>(in.value.as_integer());
        default: return std::nullopt;
    }
}

}  // namespace

bool latitudes_agree_with_south(const CandidateReading& reading) {
    bool any = false;
    for (const NamedInput& in : reading.inputs) {
        if (!in.name.starts_with("lat")) continue;
        // a zero states no sign either
        const std::optional<double> value = placed_number(in);
        // The negated comparison turns away NaN too. One such latitude decides: -33.87 beside 12
        // gives false.
        if (!value || !(*value < 0.0)) return false;
        any = true;
    }
    // Stays false for a reading with no latitude, so having none never counts as agreement.
    return any;
}

void doubt_north_against_signs(std::vector<CandidateReading>& readings, std::string_view question) {
    if (readings.empty() || !says_phrase({"northern", "hemisphere"}, phrase_words(question))) return;
    for (CandidateReading& reading : readings) {
        for (const NamedInput& in : reading.inputs) {
            if (!in.name.starts_with("lat")) continue;
            const std::optional<double> value = placed_number(in);
            // Passed over, not decisive: 51.5 followed by -33.87 still raises the doubt.
            if (!value || !(*value < 0.0)) continue;
            reading.doubt.push_back("the northern hemisphere is said, but " + in.name +
                                    " is written with a minus sign, south of the equator");
            // One doubt per reading, naming its first negative latitude.
            break;
        }
    }
}

}  // namespace qv
