// The stored reference data of the model's tests, found under the source
// folder that the test runner names in QV_SOURCE_DIR (the working folder when
// it is not set).
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace geo_test {

// A file under the source folder, by its path there ("data/catalog/catalog.json").
inline std::string source_path(const std::string& relative) {
    const char* root = std::getenv("QV_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + relative;
}

inline std::string test_data_path(const std::string& name) {
    return source_path("geospatial-analytics/tests/data/" + name);
}

// The JSON a stored file holds; a file that does not parse fails the test.
inline qv::JsonValue load_json_file(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    qv::JsonParseResult parsed = qv::json_parse(text.str());
    EXPECT_FALSE(parsed.error.has_value()) << path;
    return parsed.value;
}

}  // namespace geo_test
