// Two standard parallels written with a comma or "&" between: "standard
// parallels 29.5°, 45.5°", "std parallels 29.5N & 45.5N". After the inputs'
// own name the pair reads as two signed latitudes, as "29.5 and 45.5" does.
#include <cmath>

#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

bool after_standard_parallels(const NotationText& t, std::size_t i) {
    std::vector<std::string> label = words_before(t, i, 3);
    if (!label.empty() && (label[0] == "at" || label[0] == "of" || label[0] == "are")) label.erase(label.begin());
    return label.size() >= 2 && label[0] == "parallels" && (label[1] == "standard" || label[1] == "std");
}

std::optional<TypedThing> read_parallel_pair(const NotationText& t, std::size_t i) {
    if (!after_standard_parallels(t, i)) return std::nullopt;
    std::optional<TypedThing> a = read_angle(t, i, true);
    if (!a || a->kind != ThingKind::Angle || a->axis == Axis::Longitude || !a->named.empty()) return std::nullopt;
    std::size_t k = skip_blanks(t, a->end);
    if (t[k] != ',' && t[k] != '&') return std::nullopt;
    k = skip_blanks(t, k + 1);
    std::optional<TypedThing> b = read_angle(t, k, true);
    if (!b || b->kind != ThingKind::Angle || b->axis == Axis::Longitude || !b->named.empty()) return std::nullopt;
    // a third value makes a list, and a unit a quantity
    const std::size_t after = skip_blanks(t, b->end);
    if ((t[after] == ',' && is_digit_at(t, skip_blanks(t, after + 1))) || read_length_unit(t, after)) return std::nullopt;
    if (std::fabs(a->value) > 90.0 || std::fabs(b->value) > 90.0) return std::nullopt;
    TypedThing r = typed_thing(ThingKind::Range, i, b->end, a->value, b->value);
    r.axis = Axis::Latitude;
    r.joiner = "and";
    r.signed_ends = true;
    r.dms = a->dms || b->dms;
    return r;
}

}  // namespace qv
