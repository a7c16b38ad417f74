// A model record over a small fixture pack, with a run function of the
// test's own, for exercising the compute bridge without the real procedures.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "desktop/src/app/data.hpp"
#include "qv-engine/src/engine/domain_model.hpp"
#include "qv-engine/src/platform/panic.hpp"

#include <gtest/gtest.h>

namespace desk::test {

// The folder of the test fixtures: under QV_SOURCE_DIR when the runner names
// the source folder (ctest does), else under the source folder this test was
// built from, so a test run by hand from the build folder finds them too.
inline std::filesystem::path fixtures_folder() {
    const std::filesystem::path relative = std::filesystem::path("desktop") / "tests" / "fixtures";
    const char* root = std::getenv("QV_SOURCE_DIR");
    return std::filesystem::path(root ? root : QV_SOURCE_ROOT) / relative;
}

// The whole fixture file; a file that cannot be read fails the test by name.
inline std::string read_fixture(const std::string& name) {
    const std::filesystem::path path = fixtures_folder() / name;
    std::ifstream in(path);
    if (!in) {
        ADD_FAILURE() << "the test fixture " << path << " cannot be read (QV_SOURCE_DIR names the source folder)";
        return {};
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// map_scale: ground_distance = map_distance * scale, ground_km = that / 1000.
// echo: hands back map_distance and share as given.
inline qv::NativeOutcome fixture_run(std::string_view key, const qv::NativeInputs& inputs) {
    auto number = [&](const char* name) -> double {
        auto it = inputs.find(name);
        if (it == inputs.end()) return 0.0;
        const double* x = std::get_if<double>(&it->second.value);
        return x ? *x : 0.0;
    };
    qv::NativeSolved solved;
    if (key == "geo_map_scale_ground_distance") {
        double d = number("map_distance") * number("scale");
        solved.outputs = {{"ground_distance", qv::json_from_f64(d)}, {"ground_km", qv::json_from_f64(d / 1000.0)}};
        return solved;
    }
    if (key == "geo_fixture_echo") {
        solved.outputs = {{"map_distance", qv::json_from_f64(number("map_distance"))},
                          {"share", qv::json_from_f64(number("share"))}};
        return solved;
    }
    if (key == "geo_fixture_panics") qv::panic("fixture invariant broken");
    return qv::NativeNotHandled{};
}

inline const qv::DomainModel& fixture_model() {
    static const qv::DomainModel model =
        qv::build_model_record(read_fixture("bridge_pack.json"), &fixture_run, nullptr);
    return model;
}

// Named like the linked model, so the bridge finds the shipped catalog's
// meanings and explanation templates for it.
inline ModelEntry fixture_entry() { return ModelEntry{"geospatial_analytics", &fixture_model, ""}; }

}  // namespace desk::test
