#include "qv-engine/src/ask/choosing/said_hemisphere.hpp"

#include <string>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

bool latitudes_agree_with_south(const CandidateReading& reading) {
    bool any = false;
    for (const NamedInput& in : reading.inputs) {
        if (!in.name.starts_with("lat")) continue;
        // a list of latitudes, a text or a zero states no sign to agree with
        double value = 0.0;
        switch (in.value.kind()) {
            case InputValue::Kind::Float: value = in.value.as_float(); break;
            case InputValue::Kind::Integer: value = static_cast<double>(in.value.as_integer()); break;
            default: return false;
        }
        if (!(value < 0.0)) return false;
        any = true;
    }
    return any;
}

void doubt_north_against_signs(CandidateReading& reading, std::string_view question) {
    if (!says_phrase({"northern", "hemisphere"}, phrase_words(question))) return;
    for (const NamedInput& in : reading.inputs) {
        if (!in.name.starts_with("lat")) continue;
        const bool negative = (in.value.kind() == InputValue::Kind::Float && in.value.as_float() < 0.0) ||
                              (in.value.kind() == InputValue::Kind::Integer && in.value.as_integer() < 0);
        if (!negative) continue;
        reading.doubt.push_back("the northern hemisphere is said, but " + in.name +
                                " is written with a minus sign, south of the equator");
        return;
    }
}

}  // namespace qv
