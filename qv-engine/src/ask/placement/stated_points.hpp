// Stated points placed into the capability's point inputs.
#pragma once

#include <utility>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

void read_stated_points(ValueReaderState& s, const ReaderContext& c);  // lat/lon pairs by role
// Three or more stated points fill a polygon's lats and lons in written order.
void read_stated_vertices(ValueReaderState& s, const ReaderContext& c);
// Corners written as bare pairs of numbers, three or more, in a question that
// puts them on the Earth: the polygon's lats and lons, latitude first unless
// the question says otherwise. False, and nothing filled, when any pair is
// no latitude and longitude.
bool place_bare_vertices(ValueReaderState& s, const ReaderContext& c, const std::vector<std::pair<double, double>>& pairs);
// A question that says its pairs are longitude first, beside a point whose
// numbers the reading took in the usual order, latitude first, is doubted.
void check_pair_order(ValueReaderState& s, const ReaderContext& c);
// Two points read into a map's centre and the point it projects, where no
// word names the centre ("azimuth from A to B"), are doubted: which one is
// the centre is not said.
void check_unnamed_centre(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
