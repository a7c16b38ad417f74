// A PROJ string as GIS scripts write it: "+proj=lcc +lat_1=33 +lat_2=45
// +lon_0=-96 +ellps=GRS80". The projection's short name is read as the
// projection it names ("+proj=lcc" as "Lambert conformal conic projection"),
// and the "+" before each parameter is dropped, so that "lat_1=33" reads as
// the symbol value it is. A short name of a projection no capability
// computes stays as written.
#include <algorithm>

#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

namespace {

struct ProjName {
    std::string_view short_name;
    std::string_view projection;
};

constexpr ProjName kProjNames[] = {
    {"merc", "Mercator projection"},
    {"webmerc", "Web Mercator projection"},
    {"tmerc", "transverse Mercator projection"},
    {"lcc", "Lambert conformal conic projection"},
    {"aea", "Albers equal-area conic projection"},
    {"laea", "Lambert azimuthal equal-area projection"},
    {"aeqd", "azimuthal equidistant projection"},
    {"ortho", "orthographic projection"},
    {"gnom", "gnomonic projection"},
    {"eqc", "equirectangular projection"},
    {"cea", "cylindrical equal-area projection"},
    {"moll", "Mollweide projection"},
    {"sinu", "sinusoidal projection"},
};

// The parameter's name from i ("lat_1", "proj"): letters, digits and '_'.
std::size_t parameter_end(const NotationText& t, std::size_t i) {
    std::size_t k = i;
    while (is_alnum_at(t, k) || t[k] == '_') ++k;
    return k;
}

// The text from begin to end in lower case; a letter beyond ASCII as '?',
// which no short name holds.
std::string lower_ascii(const NotationText& t, std::size_t begin, std::size_t end) {
    std::string out;
    for (std::size_t k = begin; k < end; ++k) out.push_back(static_cast<char>(t[k] < 0x80 ? t[k] | 0x20 : '?'));
    return out;
}

}  // namespace

std::optional<TypedThing> read_proj_parameter(const NotationText& t, std::size_t i) {
    if (t[i] != '+' || !is_letter_at(t, i + 1) || (i > 0 && is_alnum_at(t, i - 1))) return std::nullopt;
    const std::size_t key_end = parameter_end(t, i + 1);
    if (t[key_end] != '=') return std::nullopt;
    const std::string key = lower_ascii(t, i + 1, key_end);
    TypedThing plus = typed_thing(ThingKind::Name, i, i + 1, 0.0);
    if (key != "proj") return plus;  // the "+" alone: "lat_1=33" reads as written
    const std::size_t value_end = parameter_end(t, key_end + 1);
    const std::string value = lower_ascii(t, key_end + 1, value_end);
    const auto found = std::find_if(std::begin(kProjNames), std::end(kProjNames),
                                    [&](const ProjName& p) { return p.short_name == value; });
    if (found == std::end(kProjNames)) return plus;
    TypedThing name = typed_thing(ThingKind::Name, i, value_end, 0.0);
    name.named = std::string(found->projection);
    return name;
}

}  // namespace qv
