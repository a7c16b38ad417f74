// A question that names a method is read only by the capabilities that
// compute it: "Mercator x and y" is the ellipsoidal Mercator, never Web
// Mercator because the values fit it as well.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/reader/reading.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// For each method the question names that capabilities here compute, the
// keys of those capabilities; empty when it names none.
std::vector<std::vector<std::string>> capabilities_named(std::string_view question);

// Doubts each reading by a capability that computes none of the methods the
// question names, where it computes another method of their kind (Web
// Mercator where the question names Mercator) or shares a topic with a
// capability that computes one (geocentric coordinates where it names UTM).
void hold_readings_of_unnamed_methods(std::vector<CandidateReading>& readings, const ModelPack& pack,
                                      std::string_view question);

// Doubts each reading by a projection's capability where a capability of
// another projection gives the asked result from the same inputs and the
// question says no word of the one's name or keywords that tells it from the
// other: "x = 1492381.7, y = 6894699.8, latitude and longitude?" may be Web
// Mercator, Mercator or a conic, and no value says which. `names_read` are
// the names the question's codes were read as ("EPSG:3857" of "900913").
void hold_readings_of_unnamed_projections(std::vector<CandidateReading>& readings, const ModelPack& pack,
                                          std::string_view question, const std::vector<std::string>& names_read);

}  // namespace qv
