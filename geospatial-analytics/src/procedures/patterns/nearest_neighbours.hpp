// The distance from each point of a planar pattern to its nearest other
// point, found through a uniform grid of square cells over the points'
// bounding box: each point looks at the cells around its own in rings of
// growing size and stops once no cell further out can hold a point nearer
// than the best found. For points spread over the box that is a constant
// number of cells a point, so the whole pass grows like n instead of n^2.
//
// The distance of a pair is hypot2(x_i - x_j, y_i - y_j) as everywhere in
// the point-pattern bodies; the minimum is the same number whatever order
// the pairs are looked at in, so the grid changes no digit of the result.
#pragma once

#include <vector>

namespace geo {

struct PointSet;

// Nearest-neighbour distances in point order; the caller has at least two
// points, all with finite coordinates. Nothing (an empty list) when the box
// is too large for its cells to be measured in doubles (a side beyond
// 1.8e308): the caller then looks at the pairs another way.
std::vector<double> nearest_distances_by_grid(const PointSet& points);

}  // namespace geo
