// Reading the test fixtures under qv-engine/tests/fixtures.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace qv_test {

inline std::string fixture_path(const std::string& name) {
    const char* root = std::getenv("QV_SOURCE_DIR");
    std::string base = root ? root : ".";
    return base + "/qv-engine/tests/fixtures/" + name;
}

// The whole file; empty when it cannot be read.
inline std::string read_fixture(const std::string& name) {
    std::ifstream in(fixture_path(name), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace qv_test
