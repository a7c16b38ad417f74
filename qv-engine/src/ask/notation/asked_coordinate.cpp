// One coordinate asked of a point: "41°43'32" N, 49°56'49" W ... convert the
// longitude to decimal degrees". The asked coordinate is read as an angle of
// its own and the other set aside, said beside the answer as not used; a
// question naming both axes, or none, keeps its point whole.
#include <algorithm>
#include <cctype>

#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

namespace {

// Whether the lower-cased word `word` stands whole in `text` outside [skip_begin, skip_end).
bool word_outside(std::string_view text, std::string_view word, std::size_t skip_begin, std::size_t skip_end) {
    auto alpha = [&](std::size_t k) { return k < text.size() && std::isalpha(static_cast<unsigned char>(text[k])); };
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        if (at >= skip_begin && at < skip_end) continue;
        bool same = true;
        for (std::size_t k = 0; k < word.size() && same; ++k) {
            same = std::tolower(static_cast<unsigned char>(text[at + k])) == word[k];
        }
        if (same && (at == 0 || !alpha(at - 1)) && !alpha(at + word.size())) return true;
    }
    return false;
}

// The words that ask for one coordinate's notation, not a computation with the point.
bool asks_a_notation(std::string_view text) {
    for (std::string_view w : {"decimal", "dms", "minutes", "radians"}) {
        if (word_outside(text, w, 0, 0)) return true;
    }
    return false;
}

std::size_t char_of_byte(const NotationText& t, std::size_t byte) {
    const auto found = std::lower_bound(t.at.begin(), t.at.end(), byte);
    return static_cast<std::size_t>(found - t.at.begin());
}

}  // namespace

void read_asked_coordinate(const NotationText& t, std::string_view text, std::vector<TypedThing>& things) {
    const auto is_point = [](const TypedThing& x) { return x.kind == ThingKind::Point; };
    if (std::count_if(things.begin(), things.end(), is_point) != 1) return;
    const auto point = std::find_if(things.begin(), things.end(), is_point);
    if (!point->height.empty() || !asks_a_notation(text)) return;
    const bool latitude = word_outside(text, "latitude", point->begin, point->end);
    const bool longitude = word_outside(text, "longitude", point->begin, point->end);
    if (latitude == longitude) return;

    const std::size_t begin = char_of_byte(t, point->begin);
    const std::size_t end = char_of_byte(t, point->end);
    std::optional<TypedThing> first = read_angle(t, begin);
    if (!first) return;
    std::size_t k = skip_blanks(t, first->end);
    if (t[k] == ',' || t[k] == '/' || t[k] == ';') k = skip_blanks(t, k + 1);
    std::optional<TypedThing> second = read_angle(t, k);
    // each half read alone must say its own axis and end where the point does
    if (!second || second->end != end || !first->hemisphere || !second->hemisphere || first->axis == second->axis) return;

    const Axis asked = latitude ? Axis::Latitude : Axis::Longitude;
    TypedThing& kept = first->axis == asked ? *first : *second;
    TypedThing other = first->axis == asked ? *second : *first;
    TypedThing aside = typed_thing(ThingKind::Context, other.begin, other.end, other.value);
    aside.context = ContextKind::OtherCoordinate;
    for (TypedThing* x : {&kept, &aside}) {
        x->begin = t.at[x->begin];
        x->end = t.at[x->end];
    }
    const bool kept_first = kept.begin < aside.begin;
    TypedThing a = kept_first ? kept : aside;
    TypedThing b = kept_first ? aside : kept;
    const auto at = things.erase(point);
    things.insert(things.insert(at, std::move(b)), std::move(a));
}

}  // namespace qv
