// The stored reference data of the model's tests, found under the source
// folder that the test runner names in QV_SOURCE_DIR (the working folder when
// it is not set).
#pragma once

#include <cstdlib>
#include <string>

namespace geo_test {

inline std::string test_data_path(const std::string& name) {
    const char* root = std::getenv("QV_SOURCE_DIR");
    return std::string(root ? root : ".") + "/geospatial-analytics/tests/data/" + name;
}

}  // namespace geo_test
