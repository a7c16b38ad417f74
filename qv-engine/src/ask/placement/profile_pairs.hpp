// A profile written as pairs joined by arrows ("0 -> 312, 4000 -> 286"):
// the distances and the values along them.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Pairs "distance -> value" fill the capability's two lists of a profile:
// its first open list of distances and the list declared after it.
void read_profile_pairs(ValueReaderState& s, const ReaderContext& c);

// A heading of two columns, each with its unit ("dist(km) elev(m)"), then
// the values of the pairs one after another ("0.0 248 1.5 231 3.0 205"), on
// one line or on lines of their own: the same two lists, read only when the
// heading names them in that order and the distances rise.
void read_headed_profile(ValueReaderState& s, const ReaderContext& c);

// "Ground heights every 1.5 km: 196, 178, 170", "one point every 2.3 km":
// the spacing of a profile's points. Beside heights alone it makes their
// distances, 0 at the first point and one spacing further at each next;
// beside distances it says them again, and they must keep it. Run once the
// stated lists are placed.
void read_profile_spacing(ValueReaderState& s, const ReaderContext& c);

// "It's 9 km, so correct for curvature": a length stated with its unit that
// is the whole span of the profile read (its last distance less its first)
// restates the profile; it is set aside and said beside the answer, never
// left to compete for a height.
void set_aside_profile_length(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
