// Restatements of what a word said, set off after it (in brackets, between
// dashes, after "i.e." or "that is"): a unit said again ("heights in
// metres, i.e. feet"), a choice said again ("GRS80, i.e. the sphere"), and
// the side of a height said after its figure ("310 m, i.e. below the
// ellipsoid", "height 310 m below the ellipsoid"). One that agrees is read
// with the word; one that says another thing, or a thing this reading
// cannot compare, leaves the reading in doubt, naming both sayings.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// "longitude 45°W (lon0 = -45)": a value with its hemisphere said again in
// brackets by an input's symbol; one that agrees is read once, by its
// symbol, and one that disagrees is refused. Runs before values are placed.
void read_restated_labelled_values(ValueReaderState& s, const ReaderContext& c);

// Runs once the choices are read and the other restatements weighed.
void check_restated_words(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
