// Identity of this model within the family.
#pragma once

#include <string_view>

namespace geo {

constexpr std::string_view kModelId = "geospatial_analytics";
constexpr std::string_view kModelVersion = "1.5.0";
constexpr std::string_view kDistribution = "geospatial-analytics-qarven";

}  // namespace geo
