// Accuracy of a classified map from its error (confusion) matrix: rows are
// map classes, columns reference classes (Congalton 1991, "A review of
// assessing the accuracy of classifications of remotely sensed data").
// Overall accuracy trace/N; Cohen's (1960) kappa (po - pe)/(1 - pe) with the
// chance agreement pe from the row and column totals; producer's accuracy
// n_jj/n_+j (1 - omission error) and user's accuracy n_ii/n_i+ (1 -
// commission error). Totals are exactly rounded sums.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

namespace geo {

// Body of geo_classification_accuracy: overall, kappa, producers, users.
PyResult proc_geo_classification_accuracy(const PyValue& matrix);

}  // namespace geo
