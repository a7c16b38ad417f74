// The names programs give the values they print, as one table: the keys of
// JSON and object literals ("lat", "lng"), the column names of a comment
// ("# [u, v, km]") and of a bracket after a pasted list ("(km, projected)").
// A spelling is a row of the table; the readers of pasted data ask the
// table by the key's class, never spell the names themselves.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

enum class KeyClass : std::uint8_t {
    Latitude, Longitude,  // an axis of the Earth: "lat", "latitude", "lng", "lon", "long"
    PlaneX, PlaneY,       // an axis of a plane: "x", "easting"; "y", "northing"
    EdgeFrom, EdgeTo,     // the two ends of an edge, in their order: "u" and "v", "from" and "to"
    EdgeWeight,           // the third value of an edge, its weight: "w", "weight", "cost"
    RecordName,           // a name that only tells records apart: "id", "name", "label"
    RecordValue,          // a name that only says a record carries one number: "value", "val"
    PlaneWord,            // a word saying coordinates are of a plane: "projected", "planar"
    Abbreviation,         // a name programs shorten: "src" for "source", "hdg" for "heading"
};

struct PasteKeyRow {
    std::string_view spelling;  // lower case
    KeyClass key_class;
    bool greek = false;      // a Greek letter's name ("phi"): read as a key, not as an axis word of the text
    std::uint8_t pair = 0;   // EdgeFrom/EdgeTo: which pair of ends the row belongs to
    std::string_view word = {};  // Abbreviation: the word written out
};

// The class of a key in lower case; nothing for a key of no row.
std::optional<KeyClass> key_class(std::string_view lower);

// Whether the key is of the class; `greek_too` admits the Greek letters' names.
bool is_key_of(std::string_view lower, KeyClass c, bool greek_too = false);

// Whether `from` and `to` are the two ends of one pair of rows, in that order
// ("u", "v"; "from", "to"): "v", "u" is no such pair.
bool are_edge_ends(std::string_view from, std::string_view to);

// The word an abbreviated name stands for ("src": "source"); empty for a
// name of no such row.
std::string_view expanded_key(std::string_view lower);

}  // namespace qv
