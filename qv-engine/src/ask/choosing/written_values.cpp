/*
 * Replaces the text of a left-over value, when its number does not occur in the question, with the
 * stretch of the question that gave an angle, point or range of the same size.
 */
#include "qv-engine/src/ask/choosing/written_values.hpp"

#include <cmath>
#include <optional>
#include <string>

#include "qv-engine/src/text/decimal_text.hpp"

namespace qv {

namespace {

// The number a leftover's text starts with ("52.70194444444445", "-3.85 m").
std::optional<double> leading_number(std::string_view text) {
    const std::size_t space = text.find(' ');
    return read_decimal(text.substr(0, space));
}

// Signs are ignored, since a letter such as W can carry the sign in the question. The tolerance is
// relative to `a`, but never under 1e-9.
bool same_magnitude(double a, double b) { return std::fabs(std::fabs(a) - std::fabs(b)) <= 1e-9 * std::max(1.0, std::fabs(a)); }

}  // namespace

void name_values_as_written(std::vector<CandidateReading>& readings, const std::vector<TypedThing>& things,
                            std::string_view question) {
    for (CandidateReading& r : readings) {
        for (LeftoverValue& v : r.left_over) {
            const std::string_view number = std::string_view(v.text).substr(0, v.text.find(' '));
            // a value the question writes as it stands is named already
            if (number.empty() || question.find(number) != std::string_view::npos) continue;
            const std::optional<double> x = leading_number(v.text);
            if (!x) continue;
            for (const TypedThing& t : things) {
                const bool angle = t.kind == ThingKind::Angle || t.kind == ThingKind::Point || t.kind == ThingKind::Range;
                if (!angle || t.end > question.size() || t.begin >= t.end) continue;
                // Either half of a point or range may match, and the whole stretch is then taken,
                // so one left-over half is named together with the other.
                const bool second = t.kind != ThingKind::Angle && same_magnitude(t.second, *x);
                if (!same_magnitude(t.value, *x) && !second) continue;
                v.text = std::string(question.substr(t.begin, t.end - t.begin));
                break;
            }
        }
    }
}

}  // namespace qv
