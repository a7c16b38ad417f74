// Neighbours said in words in place of a weights matrix: areas "in a row,
// each touching only the one before and the one after it" (a path), "in a
// ring around the lake" (a ring), "a 3 x 4 grid, numbered row by row" (the
// rook contiguity of that grid, queen where said), pairs of labelled or
// numbered areas ("Neighbours: SC1-SC2, SC1-SC3, ...", "1-2, 1-3, ..."), each
// area's neighbours listed by name ("Neighbours: Harris: Fort Bend, Brazoria;
// Fort Bend: Harris, ..."), and
// a matrix pasted as one run of n x n numbers. Words that leave the
// neighbours, or the order of the values, unclear refuse.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A run of n x n numbers after words of weights, beside a list of n values,
// becomes the n x n matrix it writes row after row, so the lists are placed
// as a matrix and its values. Run before the stated lists are placed.
void shape_flat_weights(ValueReaderState& s, const ReaderContext& c);

// Fills the capability's unfilled weights matrix with the binary contiguity
// the words give, of as many areas as the values read; the layout numbers of
// a grid beside a stated matrix are set aside and said. Run once the stated
// lists are placed and before single numbers are.
void read_worded_neighbours(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
