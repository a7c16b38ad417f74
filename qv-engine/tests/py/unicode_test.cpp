/*
 * Exercises the UTF-8 helpers, the Unicode property queries and the case mappings on literal byte
 * strings and code points, and compares each result with a value written out by hand. The inputs
 * are mostly spelled as hex or universal escapes, so the tables can be read byte by byte. The
 * tests share no state and can run in any order.
 */
#include "qv-engine/src/text/unicode.hpp"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Utf8, CountsAndOffsetsAreInCodePoints) {
    // Byte layout: h at 0, é at 1-2, l, l and o at 3-5, the emoji at 6-9, ! at 10. So 11 bytes
    // hold 7 code points, and code point 2 starts at byte 3.
    const std::string s = "h\xC3\xA9llo\xF0\x9F\x98\x80!";  // hé llo 😀 !
    EXPECT_EQ(utf8_length(s), 7u);
    EXPECT_EQ(utf8_offset(s, 2), 3u);
    EXPECT_EQ(utf8_offset(s, 6), 10u);
    // An index past the last code point clamps to the byte size, here 11.
    EXPECT_EQ(utf8_offset(s, 99), s.size());
    EXPECT_EQ(utf8_index(s, 10), 6u);
    // Decoding starts on the lead byte of é and leaves pos just behind its second byte.
    std::size_t pos = 1;
    EXPECT_EQ(utf8_next(s, pos), U'\u00E9');
    EXPECT_EQ(pos, 3u);
    std::string out;
    // One code point for each encoded length, from one byte to four.
    for (char32_t c : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}) utf8_append(out, c);
    EXPECT_EQ(out, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(Utf8, MalformedBytesAdvanceOneAtATime) {
    // A truncated sequence, a stray continuation byte and an overlong slash.
    for (std::string s : {std::string("\xE2\x82"), std::string("\x80"), std::string("\xC0\xAF")}) {
        std::size_t pos = 0;
        // U+FFFD stands in for the bad byte, and only that byte is consumed even when another
        // follows, so a decoding loop still moves forward and examines the next byte on its own.
        EXPECT_EQ(utf8_next(s, pos), 0xFFFDu) << s.size();
        EXPECT_EQ(pos, 1u);
    }
}

TEST(UnicodeProperties, WhiteSpaceIsExactlyTheUnicodeSet) {
    const char32_t space[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000,
                              0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (char32_t c : space) EXPECT_TRUE(uni_is_white_space(c)) << std::hex << static_cast<unsigned>(c);
    // Separators outside White_Space: information separators, zero width space, BOM.
    for (char32_t c : {0x1Cu, 0x1Fu, 0x200Bu, 0xFEFFu, 0x180Eu})
        EXPECT_FALSE(uni_is_white_space(c)) << std::hex << static_cast<unsigned>(c);
}

TEST(UnicodeProperties, TrimRemovesUnicodeWhiteSpaceAtBothEnds) {
    // The no-break space between a and b stays because only the ends are trimmed. The literal is
    // split before b because a hex escape would otherwise take that letter as another hex digit.
    EXPECT_EQ(uni_trim_white_space("\xE3\x80\x80 a\xC2\xA0" "b\xC2\x85\n"), "a\xC2\xA0" "b");
    EXPECT_EQ(uni_trim_white_space(" \t "), "");
    EXPECT_EQ(uni_trim_white_space("\xE2\x80\x8B" "a"), "\xE2\x80\x8B" "a");  // zero width space stays
}

TEST(UnicodeProperties, LettersCaseAndDigits) {
    EXPECT_TRUE(uni_is_alphabetic(U'\u00E9'));
    EXPECT_TRUE(uni_is_alphabetic(U'\u4E2D'));
    EXPECT_FALSE(uni_is_alphabetic(U'1'));
    EXPECT_TRUE(uni_is_uppercase(U'\u0394'));
    EXPECT_TRUE(uni_is_lowercase(U'\u00DF'));
    EXPECT_FALSE(uni_is_uppercase(U'\u01C5'));  // title-case Dž is neither
    EXPECT_FALSE(uni_is_lowercase(U'\u01C5'));
    EXPECT_EQ(uni_decimal_value(U'\u0663'), 3);  // Arabic-Indic three
    // Superscript two counts as a digit but has no decimal value, hence -1 here and true on the
    // next line.
    EXPECT_EQ(uni_decimal_value(U'\u00B2'), -1);
    EXPECT_TRUE(uni_is_digit(U'\u00B2'));
    EXPECT_FALSE(uni_is_digit(U'\u2155'));
    EXPECT_TRUE(uni_is_numeric(U'\u2155'));  // vulgar fraction one fifth
}

TEST(UnicodeCase, FullMappings) {
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
    };
    // A mapping can change the number of code points: ß becomes SS, and U+0130 lower-cases to i
    // followed by the combining dot U+0307.
    const Case cases[] = {
        {"Stra\xC3\x9F" "e", "STRASSE", "stra\xC3\x9F" "e"},
        {"\xEF\xAC\x81" "x", "FIX", "\xEF\xAC\x81" "x"},                 // fi ligature
        {"\xC4\xB0", "\xC4\xB0", "i\xCC\x87"},                           // dotted capital I
        {"\xCE\x8F", "\xCE\x8F", "\xCF\x8E"},                            // Ώ
        {"abc-XYZ 1", "ABC-XYZ 1", "abc-xyz 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(uni_upper(c.text), c.upper) << c.text;
        EXPECT_EQ(uni_lower(c.text), c.lower) << c.text;
    }
}

TEST(UnicodeCase, FinalSigmaDependsOnContext) {
    struct Case {
        const char* text;
        const char* lower;
    };
    // Sigma takes its final form when a letter comes before it and none follows in the same word;
    // case-ignorable characters are skipped on both sides.
    const Case cases[] = {
        {"\xCE\x9F\xCE\xA3", "\xCE\xBF\xCF\x82"},                 // ΟΣ -> ος
        {"\xCE\x9F\xCE\xA3\xCE\x9F", "\xCE\xBF\xCF\x83\xCE\xBF"},  // ΟΣΟ -> οσο
        {"\xCE\xA3", "\xCF\x83"},                                 // Σ alone -> σ
        {"\xCE\x9F\xCE\xA3 \xCE\x9F", "\xCE\xBF\xCF\x82 \xCE\xBF"},  // word end before a space
        {"\xCE\x9F\xCE\xA3'", "\xCE\xBF\xCF\x82'"},               // apostrophe is case-ignorable
        {"\xCE\x9F'\xCE\xA3", "\xCE\xBF'\xCF\x82"},
    };
    for (const Case& c : cases) EXPECT_EQ(uni_lower(c.text), c.lower) << c.text;

    // The context reaches outside the lower-cased range.
    std::string out;
    const std::string s = "\xCE\x9F\xCE\xA3";
    // Bytes 2 to 4 hold only the sigma, which by itself would give σ; the omicron at bytes 0-1
    // makes it ς.
    uni_append_lower_range(out, s, 2, 4);
    EXPECT_EQ(out, "\xCF\x82");
}

}  // namespace
}  // namespace qv
