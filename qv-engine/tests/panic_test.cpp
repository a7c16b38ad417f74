/*
 * Checks that panic throws a Panic holding its message and the caller's file and line, rather than
 * returning.
 */
#include "qv-engine/src/platform/panic.hpp"

#include <gtest/gtest.h>

TEST(Panic, CarriesMessageAndLocation) {
    try {
        qv::panic("broken invariant");
        FAIL() << "panic returned";
    } catch (const qv::Panic& p) {
        EXPECT_STREQ(p.what(), "broken invariant");
        EXPECT_NE(std::string(p.where().file_name()).find("panic_test.cpp"), std::string::npos);
        EXPECT_GT(p.where().line(), 0u);
    }
}
