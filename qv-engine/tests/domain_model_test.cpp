/*
 * Builds a model record from pack text and checks that it keeps the model name and the native
 * function, and that a pack which fails to load raises a panic.
 */
#include "qv-engine/src/engine/domain_model.hpp"

#include <gtest/gtest.h>

#include "qv-engine/src/platform/panic.hpp"

namespace {

qv::NativeOutcome not_handled(std::string_view, const qv::NativeInputs&) { return qv::NativeNotHandled{}; }

TEST(ModelRecord, BuiltFromAPackThatLoads) {
    qv::DomainModel m = qv::build_model_record(R"({"kinds": {}, "relations": [], "model": "m"})", not_handled, nullptr);
    EXPECT_EQ(m.pack.model, "m");
    EXPECT_EQ(m.run, &not_handled);
}

TEST(ModelRecord, APackThatDoesNotLoadIsABrokenInvariant) {
    try {
        // The quote in the kind's name shows that the loader's message is itself quoted and
        // escaped inside the panic text.
        qv::build_model_record(R"({"kinds": {"a\"b": {"dim": ["x"]}}})", not_handled, nullptr);
        FAIL() << "no panic";
    } catch (const qv::Panic& p) {
        EXPECT_STREQ(p.what(), "the bundled model data is valid: \"bad dimension of a\\\"b\"");
    }
}

}  // namespace
