// A PROJ string as GIS scripts write it: "+proj=lcc +lat_1=33 +lat_2=45
// +lon_0=-96 +ellps=GRS80". The projection's short name is read as the
// projection it names ("+proj=lcc" as "Lambert conformal conic projection"),
// and the "+" before each parameter is dropped, so that "lat_1=33" reads as
// the symbol value it is. A projection, ellipsoid or datum that nothing here
// computes ("+proj=robin", "+ellps=intl", "+datum=NAD27") is refused naming
// it, and so is a parameter the projections here do not honour: another
// prime meridian, axis order or unit ("+pm=paris", "+axis=wsu", "+units=km").
// A short name the table does not know stays as written.
#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

namespace {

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
    const std::size_t value_end = parameter_end(t, key_end + 1);
    const std::string value = lower_ascii(t, key_end + 1, value_end);
    auto refused = [&](std::string why) {
        TypedThing r = typed_thing(ThingKind::Refused, i, value_end, 0.0);
        r.refusal = std::move(why);
        return r;
    };
    const FieldKind kind = key == "ellps" ? FieldKind::Ellipsoid : key == "datum" ? FieldKind::Datum
                                                                                  : FieldKind::Projection;
    if (key == "proj" || key == "ellps" || key == "datum") {
        const FieldName* row = field_name_by_proj(kind, value);
        if (!row) return plus;
        if (!is_computed(*row)) return refused(not_computed_reason(*row));
        if (key != "proj") return plus;
        TypedThing name = typed_thing(ThingKind::Name, i, value_end, 0.0);
        name.named = std::string(row->writes) + " projection";
        return name;
    }
    // what the projections here take as given: longitudes from Greenwich,
    // east, north and up, in metres
    const bool usual = key == "pm" ? value == "greenwich" || value == "0"
                       : key == "axis" ? value == "enu"
                       : key == "units" ? value == "m"
                                        : true;
    if (!usual) {
        return refused("+" + key + "=" + value + " is not read: this program's projections measure longitudes "
                                                  "from Greenwich and give x east and y north in metres");
    }
    // "+units=m" says what every projection here gives: nothing is left to read
    if (key == "units") return typed_thing(ThingKind::Name, i, value_end, 0.0);
    // PROJ gives its radius and semi-axes in metres, whatever unit +units
    // names: "+R=6371000" is written with its unit
    if (key == "r" || key == "a" || key == "b") {
        const std::size_t k = key_end + 1;
        if (std::optional<DigitsRead> d = read_digits(t, k); d && !is_alnum_at(t, d->end)) {
            TypedThing length = typed_thing(ThingKind::Name, i, d->end, 0.0);
            for (std::size_t c = i + 1; c < d->end; ++c) length.named.push_back(static_cast<char>(t[c]));
            length.named += " m";
            return length;
        }
    }
    return plus;  // the "+" alone: "lat_1=33" reads as written
}

}  // namespace qv
