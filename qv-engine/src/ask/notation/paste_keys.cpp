/*
 * Answers what class a key of pasted data has, by a linear search of one constant table.
 * key_class, is_key_of and are_edge_ends go through row_of and so see the first row of a spelling,
 * while expanded_key runs its own search over the abbreviation rows. The comparisons are exact, so
 * a key has to arrive in lower case.
 */
#include "qv-engine/src/ask/notation/paste_keys.hpp"

#include <span>

namespace qv {

namespace {

using enum KeyClass;

// "src" and "dst" have two rows each. The edge rows stand first, so row_of gives them as EdgeFrom
// and EdgeTo; with the abbreviation rows above them, are_edge_ends("src", "dst") would turn false.
constexpr PasteKeyRow kRows[] = {
    {"lat", Latitude},           {"latitude", Latitude},    {"phi", Latitude, true},
    {"lon", Longitude},          {"lng", Longitude},        {"long", Longitude},
    {"longitude", Longitude},    {"lambda", Longitude, true},
    {"x", PlaneX},               {"easting", PlaneX},       {"y", PlaneY},   {"northing", PlaneY},
    {"from", EdgeFrom, false, 1}, {"to", EdgeTo, false, 1},
    {"source", EdgeFrom, false, 2}, {"target", EdgeTo, false, 2},
    {"u", EdgeFrom, false, 3},   {"v", EdgeTo, false, 3},
    {"src", EdgeFrom, false, 4}, {"dst", EdgeTo, false, 4},
    {"w", EdgeWeight},           {"weight", EdgeWeight},    {"cost", EdgeWeight},
    {"id", RecordName},          {"name", RecordName},      {"label", RecordName},
    {"title", RecordName},       {"fid", RecordName},
    {"value", RecordValue},      {"val", RecordValue},      {"values", RecordValue},
    {"projected", PlaneWord},    {"planar", PlaneWord},     {"cartesian", PlaneWord},
    {"src", Abbreviation, false, 0, "source"},      {"dst", Abbreviation, false, 0, "destination"},
    {"dest", Abbreviation, false, 0, "destination"}, {"orig", Abbreviation, false, 0, "origin"},
    {"dist", Abbreviation, false, 0, "distance"},   {"hdg", Abbreviation, false, 0, "heading"},
    {"brg", Abbreviation, false, 0, "bearing"},
};

const PasteKeyRow* row_of(std::string_view lower) {
    for (const PasteKeyRow& r : kRows) {
        if (r.spelling == lower) return &r;
    }
    return nullptr;
}

}  // namespace

std::optional<KeyClass> key_class(std::string_view lower) {
    const PasteKeyRow* r = row_of(lower);
    return r ? std::optional<KeyClass>(r->key_class) : std::nullopt;
}

// Judges by the first row of the spelling: "src" is a key of EdgeFrom and not of Abbreviation.
bool is_key_of(std::string_view lower, KeyClass c, bool greek_too) {
    const PasteKeyRow* r = row_of(lower);
    return r && r->key_class == c && (greek_too || !r->greek);
}

// "u" and "v" share pair 3 and match; "u" and "target" carry 3 and 2 and do not.
bool are_edge_ends(std::string_view from, std::string_view to) {
    const PasteKeyRow* a = row_of(from);
    const PasteKeyRow* b = row_of(to);
    return a && b && a->key_class == EdgeFrom && b->key_class == EdgeTo && a->pair == b->pair;
}

// Can't use row_of, which stops at the edge row of "src" and would miss the word "source".
std::string_view expanded_key(std::string_view lower) {
    for (const PasteKeyRow& r : kRows) {
        if (r.key_class == Abbreviation && r.spelling == lower) return r.word;
    }
    return {};
}

}  // namespace qv
