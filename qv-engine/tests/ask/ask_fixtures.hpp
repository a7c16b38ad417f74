// Packs for the tests of the question reader: loaded from a JSON text, or
// from a fixture file under qv-engine/tests/fixtures.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "qv-engine/src/pack/pack.hpp"
#include "qv-engine/tests/fixture_files.hpp"

namespace qv::test {

inline ModelPack pack_from_json(const std::string& text) {
    PackLoad load = load_pack(text);
    if (!load) ADD_FAILURE() << "the pack does not load: " << load.error;
    return load ? std::move(*load.pack) : ModelPack{};
}

inline std::string fixture_text(const std::string& name) {
    const std::string path = qv_test::fixture_path(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) ADD_FAILURE() << "cannot read " << path;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline ModelPack fixture_pack(const std::string& name) { return pack_from_json(fixture_text(name)); }

}  // namespace qv::test
