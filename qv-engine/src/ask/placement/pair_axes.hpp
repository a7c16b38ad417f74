// Which axis comes first in points written as bare pairs, and whether the
// pairs lie on the earth, as the question's words say.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

// The axis a word names in any language of the tables: "lat", "y",
// "latitud" the latitude; "lng", "x", "Länge" the longitude; nothing for
// any other word (or one the tables read both ways).
std::optional<WordClass> axis_named(const std::string& word);

// Whether the question names the longitude (or x) before the latitude (or
// y), in any language of the vocabulary tables ("lng,lat", "latitud ...,
// longitud ..."): true when the longitude comes first, false when the
// latitude does, nothing when it names neither.
std::optional<bool> longitude_named_first(const std::vector<Token>& tokens);

// Whether the longitude comes first in a list of pairs: as the question
// names the axes, else as the values settle it for every pair (one side
// alone holds values beyond 90 degrees, which only a longitude takes, and a
// list is written in one order); nothing when neither tells.
std::optional<bool> pairs_longitude_first(const std::vector<Token>& tokens,
                                          const std::vector<std::pair<double, double>>& pairs);

// Why pairs in brackets whose order nothing settles are not read.
std::string unsettled_pair_order();

// Whether the question places its pairs on the earth: it names an
// ellipsoid, the geodesic, latitudes, longitudes (in any language of the
// tables) or degrees. Bare pairs may be planar ("the triangle (0,0),
// (10,0), (3,2)").
bool says_the_earth(const std::vector<Token>& tokens);

}  // namespace qv
