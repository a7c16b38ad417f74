// "1/m", the unit a curvature is given in: no value, only the form of the
// results asked for.
#include <string>

#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

std::optional<TypedThing> read_reciprocal_metre(const NotationText& t, std::size_t i) {
    if (t[i] != '1' || (i > 0 && (is_alnum_at(t, i - 1) || t[i - 1] == '.' || t[i - 1] == '/')) || t[i + 1] != '/') {
        return std::nullopt;
    }
    // only the metre: the capabilities give curvature per metre, and a result
    // asked per kilometre or per foot must not be answered per metre
    std::size_t end = i + 2;
    const std::string unit = word_at(t, end);
    if (unit != "m" && unit != "metre" && unit != "meter") return std::nullopt;
    end += unit.size();
    if (is_alnum_at(t, end) || t[end] == '/' || t[end] == '^' || t[end] == '*') return std::nullopt;
    TypedThing thing = typed_thing(ThingKind::Context, i, end, 0.0);
    thing.context = ContextKind::Asked;
    return thing;
}

}  // namespace qv
