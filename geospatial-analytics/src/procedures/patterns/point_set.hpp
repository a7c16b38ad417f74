// The planar point pattern shared by the point-pattern and planar vector
// procedures: two equal-length lists of coordinates in one length unit,
// point i being (x[i], y[i]). Bodies test the pairing themselves (each with
// its own message); the readers here only convert and measure.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <cstddef>
#include <vector>

namespace geo {

struct PointSet {
    std::vector<double> x;
    std::vector<double> y;
    std::size_t size() const { return x.size(); }
};

// Both lists as doubles, whatever their lengths.
PyResultOf<PointSet> read_point_set(const PyValue& x, const PyValue& y);
// The same, refused with "give one y per x" unless the lists are of one
// length.
PyResultOf<PointSet> read_paired_points(const PyValue& x, const PyValue& y);
// The same two readers over the request's doubles.
PointSet read_point_set(FloatList x, FloatList y);
PyResultOf<PointSet> read_paired_points(FloatList x, FloatList y);

// True when no two points have both coordinates equal (0.0 equals -0.0; a
// point with a NaN coordinate equals no other point), as a set of (x, y)
// tuples under the runtime's equality counts them.
bool points_distinct(const PointSet& points);

// The bounding rectangle of the points; the caller has at least one point.
struct Window {
    double x0, x1, y0, y1;
};
Window bounding_window(const PointSet& points);

}  // namespace geo
