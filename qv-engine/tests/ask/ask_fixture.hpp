// A small model for the question reader's tests: the fixture pack with a run
// function that solves every procedure with its first output set to 1.5.
#pragma once

#include <string>
#include <vector>

#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/engine/domain_model.hpp"
#include "qv-engine/tests/fixture_files.hpp"

#include <gtest/gtest.h>

namespace qv_test {

// The output is "x" for the Albers key and "lat2" for other keys. The inputs are ignored, so a
// test can't learn from the result what was passed.
inline qv::NativeOutcome fixture_run(std::string_view key, const qv::NativeInputs&) {
    qv::NativeSolved solved;
    qv::JsonValue v = qv::json_from_f64(1.5);
    solved.outputs.push_back(qv::OutputEntry{key == "geo_albers_equal_area_forward" ? "x" : "lat2", v});
    return solved;
}

// A pack that fails to load is recorded as a test failure, not thrown: the caller still gets a
// model with its run function set and a default pack.
inline qv::DomainModel load_model(const std::string& fixture, qv::RunFunction run = fixture_run) {
    qv::PackLoad load = qv::load_pack(read_fixture(fixture));
    if (!load) ADD_FAILURE() << fixture << ": " << load.error;
    qv::DomainModel model;
    if (load) model.pack = std::move(*load.pack);
    model.run = run;
    return model;
}

// Loaded on the first call and then shared, so a load failure is reported just in the test that
// calls first.
inline const qv::DomainModel& ask_model() {
    static const qv::DomainModel model = load_model("ask_pack.json");
    return model;
}

// Throws on an unknown key, which ends the test before a null pointer is followed.
inline const qv::Procedure& procedure(const qv::DomainModel& model, std::string_view key) {
    const qv::Procedure* p = qv::find_procedure_by_key(model.pack.procedures, key);
    if (!p) throw std::runtime_error("no procedure " + std::string(key));
    return *p;
}

inline std::vector<std::string> texts_of(const qv::JsonValue& array) {
    std::vector<std::string> out;
    for (const qv::JsonValue& v : array.items) out.push_back(v.text);
    return out;
}

inline std::vector<std::string> keys_of(const qv::JsonValue& object) {
    std::vector<std::string> out;
    for (const qv::JsonMember& m : object.members) out.push_back(m.key);
    return out;
}

}  // namespace qv_test
