// Spatial interaction: the Huff model of store choice on a road network (D. L.
// Huff, "Defining and estimating a trading area", J. Marketing 28, 1964) and
// the unconstrained gravity model fitted by Poisson maximum likelihood (A. S.
// Fotheringham and M. E. O'Kelly, "Spatial Interaction Models", Kluwer 1989).
//
// Notation: S_j the attractiveness of store j, d_j its network distance from
// the origin; T the observed flow of a pair, O and D its origin and
// destination masses, d its distance; mu = exp(eta) the fitted mean flow.
#pragma once

#include "geospatial-analytics/src/procedures/networks/network.hpp"

namespace geo {

// probabilities, distances (in the order of the stores).
PyResult proc_geo_huff_model(const PyValue& edges, const PyValue& origin, const PyValue& stores,
                             const PyValue& attractiveness, const PyValue& alpha, const PyValue& beta);
// k, alpha, beta, gamma of T = k O^alpha D^beta d^-gamma.
PyResult proc_geo_gravity_model_poisson_fit(const PyValue& T, const PyValue& O, const PyValue& D, const PyValue& d);

}  // namespace geo
