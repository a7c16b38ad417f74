// One coordinate asked of a point: "41°43'32" N, 49°56'49" W ... convert the
// longitude to decimal degrees". The asked coordinate is read as an angle of
// its own and the other set aside, said beside the answer as not used; a
// question naming both axes, or none, keeps its point whole. A point written
// as two signed decimals ("57.10318, -3.66432") is latitude then longitude
// only where the question holds no other number and labels no axis but the
// asked one; otherwise it stays unread.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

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

// How many times a word labelling an axis stands whole in `text`.
std::size_t axis_labels(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto alpha = [&](std::size_t k) { return k < lower.size() && std::isalpha(static_cast<unsigned char>(lower[k])); };
    std::size_t n = 0;
    for (std::string_view w : {"lat", "lon", "lng", "long", "latitude", "longitude", "x", "y", "easting", "northing",
                               "eastings", "northings", "e", "n", "φ", "λ"}) {
        for (std::size_t at = 0; (at = lower.find(w, at)) != std::string::npos; at += w.size()) {
            if ((at == 0 || !alpha(at - 1)) && !alpha(at + w.size())) ++n;
        }
    }
    return n;
}

// The plain number starting at character `k` (a minus sign included), or nothing.
std::optional<TypedThing> plain_number_at(const NotationText& t, std::size_t k) {
    const std::size_t b = k;
    if (t[k] == '-') ++k;
    if (!is_digit_at(t, k)) return std::nullopt;
    std::optional<DigitsRead> n = read_digits(t, k);
    if (!n || n->grouped || is_alnum_at(t, n->end) || (t[n->end] == '.' && is_digit_at(t, n->end + 1))) {
        return std::nullopt;
    }
    return typed_thing(ThingKind::Number, b, n->end, t[b] == '-' ? -n->value : n->value);
}

// "57.10318, -3.66432 ... the longitude": the one pair of signed decimals
// of a question that holds no other number; the unasked one set aside.
void read_asked_of_decimal_pair(const NotationText& t, std::string_view text, bool latitude,
                                std::vector<TypedThing>& things) {
    if (!things.empty() || axis_labels(text) != 1) return;
    std::vector<std::size_t> starts;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (is_digit_at(t, k) && (k == 0 || !(is_digit_at(t, k - 1) || t[k - 1] == '.'))) {
            starts.push_back(k > 0 && t[k - 1] == '-' ? k - 1 : k);
        }
    }
    if (starts.size() != 2 || (starts[0] > 0 && is_alnum_at(t, starts[0] - 1))) return;
    std::optional<TypedThing> first = plain_number_at(t, starts[0]);
    if (!first) return;
    std::size_t k = skip_blanks(t, first->end);
    const bool semicolon = t[k] == ';';
    if (t[k] != ',' && !semicolon) return;
    // "57,5" may be a decimal comma: a comma joins two values only with a
    // blank after it or decimal points in both
    const bool blank_after = k + 1 < t.size() && (t[k + 1] == ' ' || t[k + 1] == '\t');
    k = skip_blanks(t, k + 1);
    if (k != starts[1]) return;
    std::optional<TypedThing> second = plain_number_at(t, k);
    if (!second) return;
    const bool both_decimal = !read_digits(t, starts[0] + (t[starts[0]] == '-'))->integer &&
                              !read_digits(t, starts[1] + (t[starts[1]] == '-'))->integer;
    if (!semicolon && !blank_after && !both_decimal) return;
    if (std::abs(first->value) > 90.0 || std::abs(second->value) > 180.0) return;
    // the asked one is written after the name of its axis, which the
    // question gives it by its place in the pair
    const TypedThing& asked_number = latitude ? *first : *second;
    TypedThing kept = typed_thing(ThingKind::Number, t.at[asked_number.begin], t.at[asked_number.end], asked_number.value);
    kept.named = latitude ? "latitude" : "longitude";
    const TypedThing& other = latitude ? *second : *first;
    TypedThing aside = typed_thing(ThingKind::Context, t.at[other.begin], t.at[other.end], other.value);
    aside.context = ContextKind::OtherCoordinate;
    things.push_back(latitude ? std::move(kept) : std::move(aside));
    things.push_back(latitude ? std::move(aside) : std::move(kept));
}

std::size_t char_of_byte(const NotationText& t, std::size_t byte) {
    const auto found = std::lower_bound(t.at.begin(), t.at.end(), byte);
    return static_cast<std::size_t>(found - t.at.begin());
}

}  // namespace

void read_asked_coordinate(const NotationText& t, std::string_view text, std::vector<TypedThing>& things) {
    const auto is_point = [](const TypedThing& x) { return x.kind == ThingKind::Point; };
    if (!asks_a_notation(text)) return;
    if (std::count_if(things.begin(), things.end(), is_point) == 0) {
        const bool latitude = word_outside(text, "latitude", 0, 0);
        if (latitude != word_outside(text, "longitude", 0, 0)) read_asked_of_decimal_pair(t, text, latitude, things);
        return;
    }
    if (std::count_if(things.begin(), things.end(), is_point) != 1) return;
    const auto point = std::find_if(things.begin(), things.end(), is_point);
    if (!point->height.empty()) return;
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
