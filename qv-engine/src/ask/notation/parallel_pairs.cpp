// Two standard parallels written with a comma or "&" between: "standard
// parallels 29.5°, 45.5°", "std parallels 29.5N & 45.5N". After the inputs'
// own name the pair reads as two signed latitudes, as "29.5 and 45.5" does;
// after their name in another language's table ("paralelos estándar"), so
// does a pair joined by that language's "and" ("17,5 y 29,5").
#include <cmath>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

// "paralelos estándar 17,5 y 29,5": the name in another language's table
// whose English is the standard parallels, ending right before i.
bool after_parallels_named_in_table(const NotationText& t, std::size_t i) {
    std::size_t end = i;
    while (end > 0 && (t[end - 1] == ' ' || t[end - 1] == ':' || t[end - 1] == '=')) --end;
    std::size_t start = end;
    for (int words = 0; words < 3 && start > 0; ++words) {
        while (start > 0 && is_letter_at(t, start - 1)) --start;
        std::string text;
        for (std::size_t k = start; k < end; ++k) utf8_append(text, t[k]);
        const std::optional<ParameterName> name = parameter_name_opening(text);
        if (name && name->length == text.size() && name->english == "standard parallels") return true;
        if (start == 0 || t[start - 1] != ' ') return false;
        --start;
    }
    return false;
}

}  // namespace

bool after_standard_parallels(const NotationText& t, std::size_t i) {
    std::vector<std::string> label = words_before(t, i, 3);
    if (!label.empty() && (label[0] == "at" || label[0] == "of" || label[0] == "are")) label.erase(label.begin());
    return (label.size() >= 2 && label[0] == "parallels" && (label[1] == "standard" || label[1] == "std")) ||
           after_parallels_named_in_table(t, i);
}

std::optional<TypedThing> read_parallel_pair(const NotationText& t, std::size_t i) {
    if (!after_standard_parallels(t, i)) return std::nullopt;
    std::optional<TypedThing> a = read_angle(t, i, true);
    if (!a || a->kind != ThingKind::Angle || a->axis == Axis::Longitude || !a->named.empty()) return std::nullopt;
    std::size_t k = skip_blanks(t, a->end);
    // "17,5 y 29,5": the word for "and" of the table that names them
    const std::string joiner = word_at(t, k);
    const bool worded = !joiner.empty() && is_and_word(joiner) && after_parallels_named_in_table(t, i);
    if (t[k] != ',' && t[k] != '&' && !worded) return std::nullopt;
    k = skip_blanks(t, k + (worded ? joiner.size() : 1));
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
