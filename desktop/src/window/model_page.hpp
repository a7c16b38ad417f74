// The rules of the model page that need no toolkit: how many topic columns
// a width holds and the line of counts under the model's name.
#pragma once

#include <string>

#include "desktop/src/app/data.hpp"

namespace desk {

inline constexpr float kTopicColumnWidth = 340.0f;

// The whole number of 340-point columns in `grid_width`, from 1 to 3.
int model_grid_columns(float grid_width);
// "{} capabilities in {} topics · version {}".
std::string model_counts_line(const IndexModel& row);

}  // namespace desk
