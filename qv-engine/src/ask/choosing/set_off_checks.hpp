// A restatement set off after a value or a word (in brackets, between
// dashes, after "i.e.", "that is" or a comma) must say what was read:
// a direction the heading points ("180°, i.e. south"), the hemisphere of a
// latitude's or longitude's sign ("-33.87 (south of the equator)"), the
// choice the words outside it name or its meaning ("row-standardised, that
// is each row divided by its sum"), how far apart two values of one axis
// lie ("from latitude 45 to 55 (a 10° span)"), which side the first point
// lies on ("from the eastern point to the western one"), the value a named
// system fixes ("k0 0.9996 (the UTM scale factor)"), the cell a precision
// gives ("5 characters (cells about 5 km across)"). One that agrees is read
// with the value; one that says another thing, or names a value by a
// system or a size the reading cannot compare, leaves the reading in
// doubt, naming both sayings.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// Directions, hemispheres, choices and values named by a system: run once
// the choices are read.
void check_set_off_restatements(ValueReaderState& s, const ReaderContext& c);

// A size inside a restatement of a count or a precision, compared with the
// cell the precision gives where the system fixes one: run once every
// number is weighed.
void check_set_off_sizes(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
