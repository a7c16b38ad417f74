// Stands in for the pack assembled from data/pack/ until the build embeds it:
// the pack's top-level fields and no procedures yet.
#include "geospatial-analytics/src/pack_text.hpp"

namespace geo {

std::string_view model_pack_text() {
    return R"({"distribution":"geospatial-analytics-qarven","kinds":{},"labels":{},"model":"geospatial_analytics",)"
           R"("procedures":[],"relations":[],"version":"1.5.0"})";
}

}  // namespace geo
