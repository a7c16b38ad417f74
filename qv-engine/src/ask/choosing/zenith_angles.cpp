/*
 * Adds a doubt when the question speaks of the zenith but the capability took an angle above the
 * horizon, which is 90 degrees minus the zenith angle. It looks at inputs already recorded in the
 * candidate, so it has to run after they are read.
 */
#include "qv-engine/src/ask/choosing/zenith_angles.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/placement/value_context.hpp"

namespace qv {

void check_zenith_angles(ValueReaderState& s, const ReaderContext& c) {
    const bool zenith_said = std::any_of(c.tokens.begin(), c.tokens.end(), [](const Token& t) {
        return t.lower == "zenith" || t.lower == "zenithal";
    });
    if (!zenith_said) return;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (input_words(in).count("zenith")) return;  // the capability reads zenith angles by their own name
    }
    for (const ProcedureInput& in : c.procedure.inputs) {
        const WordSet words = input_words(in);
        const bool read = std::any_of(s.candidate.inputs.begin(), s.candidate.inputs.end(),
                                      [&](const NamedInput& n) { return n.name == in.symbol; });
        if (!read || !(words.count("elevation") || words.count("altitude"))) continue;
        // Elevation or altitude alone may be a height, so a second word must show that an angle is
        // meant.
        if (!words.count("angle") && !words.count("horizon") && !words.count("sun")) continue;
        s.candidate.doubt.push_back("the question gives an angle from the zenith, and " + in.symbol +
                                    " is the angle above the horizon");
        return;
    }
}

}  // namespace qv
