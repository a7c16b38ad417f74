#include "geospatial-analytics/src/model_id.hpp"
