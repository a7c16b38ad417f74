/*
 * Checks how translate_regex turns patterns of one dialect into text for the engine: what the
 * engine would read differently is rewritten, the rest passes through. A result carries both a
 * pattern and an error text, and an empty error means success.
 */
#include "qv-engine/src/py/pyre_translate.hpp"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(RegexTranslate, RewritesOnlyTheConstructsThatDiffer) {
    struct Case {
        const char* dialect;
        const char* engine;
    };
    const Case cases[] = {
        {"a$", "a$"},
        {"a\\Z", "a\\z"},
        {"[\\Z]", "[\\Z]"},               // only outside a class
        {"[]a]", "[\\]a]"},
        {"[^]a]", "[^\\]a]"},
        {"[a[]", "[a\\[]"},
        {"[$]$", "[$]$"},
        {"[a\\]]{2}", "[a\\]]{2}"},       // an escaped ] does not close the class
        {"x{,2}", "x{0,2}"},
        {"x{2,}", "x{2,}"},
        {"x{2,3}", "x{2,3}"},
        {"x{a}", "x\\{a\\}"},
        {"x{}", "x\\{\\}"},
        {"x{,}", "x\\{,\\}"},
        {"x{2", "x\\{2"},
        {"x{1}}", "x{1}\\}"},
        {"\\{\\$", "\\{\\$"},
        {"\xC3\xA4\\\xC3\xA4{,1}", "\xC3\xA4\\\xC3\xA4{0,1}"},
        {"(?P<n>a)(?P=n)", "(?P<n>a)(?P=n)"},
    };
    for (const Case& c : cases) {
        // In x{1}} the first closing brace ends the count, so just the second gets a backslash.
        RegexTranslation t = translate_regex(c.dialect);
        EXPECT_EQ(t.error, "") << c.dialect;
        EXPECT_EQ(t.pattern, c.engine) << c.dialect;
    }
}

TEST(RegexTranslate, TrailingBackslashIsRefused) {
    EXPECT_EQ(translate_regex("ab\\").error, "bad escape (end of pattern)");
    EXPECT_EQ(translate_regex("[a\\").error, "bad escape (end of pattern)");
    // The doubled backslash is a complete escape, so nothing is left open at the end, unlike in
    // the two patterns above.
    EXPECT_EQ(translate_regex("ab\\\\").error, "");
}

}  // namespace
}  // namespace qv
