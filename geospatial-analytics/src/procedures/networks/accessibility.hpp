// Network accessibility: the service area (isochrone) of a facility, the
// Shimbel index, the two-step floating catchment (Luo and Wang, "Measures of
// spatial accessibility to health care in a GIS environment", Environment and
// Planning B 30, 2003) and the Hansen gravity accessibility ("How
// accessibility shapes land use", J. Am. Inst. Planners 25, 1959).
//
// Notation: d(i, j) is the shortest network distance, in the unit of the edge
// lengths; a distance equal to a cutoff or threshold is within it.
#pragma once

#include "geospatial-analytics/src/procedures/networks/network.hpp"

namespace geo {

// reachable (ascending node numbers), count, farthest.
PyResult proc_geo_service_area(const PyValue& edges, const PyValue& source, const PyValue& cutoff);
// shimbel (row sums of the distance matrix), total, most_accessible.
PyResult proc_geo_shimbel_index(const PyValue& edges);
// accessibility of every node, ratios of the sites.
PyResult proc_geo_two_step_floating_catchment(const PyValue& edges, const PyValue& population,
                                              const PyValue& supply_nodes, const PyValue& capacity,
                                              const PyValue& threshold);
// accessibility of every node: sum over j != i of O_j f(d(i, j)).
PyResult proc_geo_gravity_accessibility(const PyValue& edges, const PyValue& opportunities, const PyValue& beta,
                                        const PyValue& impedance);

}  // namespace geo
