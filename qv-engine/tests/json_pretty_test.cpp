/*
 * Parses small compact JSON texts and compares the indented writer's output with the exact layout
 * expected.
 */
#include "qv-engine/src/text/json_pretty.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* compact;
    const char* pretty;
};

TEST(JsonPretty, IndentsArraysAndObjectsTwoSpacesALevel) {
    // Numbers keep their written digits (7.50, not 7.5), and empty containers stay on one line
    // even when nested.
    const Case cases[] = {
        {"7.50", "7.50"},
        {"[]", "[]"},
        {"{}", "{}"},
        {"[1,[],{}]", "[\n  1,\n  [],\n  {}\n]"},
        {R"({"a":{"b\"c":[true,null]},"d":"e\nf"})",
         "{\n  \"a\": {\n    \"b\\\"c\": [\n      true,\n      null\n    ]\n  },\n  \"d\": \"e\\nf\"\n}"},
    };
    for (const Case& c : cases) {
        qv::JsonParseResult r = qv::json_parse(c.compact);
        // Stops the test here, since a refused text leaves no document to write.
        ASSERT_FALSE(r.error.has_value()) << c.compact;
        EXPECT_EQ(qv::json_write_pretty(r.value), c.pretty) << c.compact;
    }
}

}  // namespace
