#include "qv-engine/src/ask/notation/tokens.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qv {
namespace {

// Kinds and texts of the tokens as one line: "N:5 W:km".
std::string shape(const std::vector<Token>& tokens) {
    std::string out;
    for (const Token& t : tokens) {
        if (!out.empty()) out += ' ';
        out += "WNLS"[static_cast<int>(t.kind)];
        out += ':' + t.text;
    }
    return out;
}

TEST(Tokenize, KindsAndTexts) {
    struct Case {
        const char* text;
        const char* tokens;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\u3000 ", ""},
        {"5km", "N:5 W:km"},
        {"x = -3", "W:x S:= N:-3"},
        {"a-5", "W:a S:- N:5"},                  // a letter before the sign forbids it
        {"(\u22122)", "S:( N:-2 S:)"},           // U+2212 folds to "-"
        {"-5 at the start", "N:-5 W:at W:the W:start"},
        {"x=+.5", "W:x S:= N:+.5"},
        {"1e5", "N:1e5"},
        {"2e3m", "N:2 W:e3m"},                   // an exponent followed by a letter is no exponent
        {"decode 75cm9tfq", "W:decode W:75cm9tfq"},  // a code of digits, letters and digits is one word
        {"9q8yyk8yt 5km 12km2", "W:9q8yyk8yt N:5 W:km N:12 W:km2"},
        {"3.14.15", "N:3.14 N:.15"},
        {"5.", "N:5 S:."},
        {"2nd x2 lat1", "N:2 W:nd W:x2 W:lat1"},
        // an ordinal ending hyphened to the word it numbers reads as two words
        {"49th-parallel 2ND-order", "N:49 W:th W:parallel N:2 W:ND W:order"},
        {"2nd-", "N:2 W:nd S:-"},
        {"x-th-y 5the-x", "W:x-th-y N:5 W:the-x"},  // only right after a number, only the ending itself
        {"PM2.5 at M6.8, x2.5y lat1.", "W:PM2.5 W:at W:M6.8 S:, W:x2.5y W:lat1 S:."},  // a decimal inside a name
        {"x.5 x 2.5 R=6_371_000.0", "W:x N:.5 W:x N:2.5 W:R S:= N:6 W:_371_000 N:.0"},
        {"(1,2)", "L:(1, 2)"},
        {"(1,2 ,3)", "L:(1, 2, 3)"},
        {"(3)", "S:( N:3 S:)"},
        {"(1, 2,)", "S:( N:1 S:, N:2 S:, S:)"},
        {"(a, b)", "S:( W:a S:, W:b S:)"},
        {"(1.2.3, 4)", "S:( N:1.2 N:.3 S:, N:4 S:)"},
        {"((1, 2)", "S:( L:(1, 2)"},
        {"[1, [2, 3]] x", "L:[1, [2, 3]] W:x"},
        {"[1, 2", "S:[ N:1 S:, N:2"},
        {"x-ray what\u2019s x-2", "W:x-ray W:what's W:x S:- N:2"},
        {"\u2264 \u2265", "S:< S:= S:> S:="},
        {"a\u00B7b 3\u00D74", "W:a S:* W:b N:3 S:* N:4"},
        {"\u201Cquoted\u201D", "S:\" W:quoted S:\""},
        {"x\u00B2 \u00B2", "W:x\u00B2 S:\u00B2"},  // a numeric character continues a word but starts none
        {"snake_case _x", "W:snake_case W:_x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shape(tokenize_text(c.text)), c.tokens) << c.text;
    }
}

TEST(Tokenize, ValuesSpacesAndLowerCase) {
    std::vector<Token> t = tokenize_text("5km x = -3 1e5 ABC \u039F\u0394\u039F\u03A3 (1,2)");
    ASSERT_EQ(t.size(), 9u);
    EXPECT_TRUE(t[0].space_before);
    EXPECT_FALSE(t[1].space_before);
    EXPECT_EQ(t[0].value, 5.0);
    EXPECT_TRUE(std::isnan(t[1].value));
    EXPECT_EQ(t[4].value, -3.0);
    EXPECT_EQ(t[5].value, 100000.0);
    EXPECT_EQ(t[6].lower, "abc");
    EXPECT_EQ(t[6].text, "ABC");
    EXPECT_EQ(t[7].lower, "\u03BF\u03B4\u03BF\u03C2");  // final sigma
    EXPECT_EQ(t[8].lower, "(1, 2)");
    EXPECT_TRUE(std::isnan(t[8].value));
}

// The asking word typed in a hurry reads as "what"; its text stays as written,
// and a word that only starts so is itself.
TEST(Tokenize, HurriedAskingWordReadsAsWhat) {
    const std::vector<Token> t = tokenize_text("wat is it, WUT then, watt and wattle");
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t[0].lower, "what");
    EXPECT_EQ(t[0].text, "wat");
    EXPECT_EQ(t[4].lower, "what");
    EXPECT_EQ(t[4].text, "WUT");
    EXPECT_EQ(t[7].lower, "watt");
    EXPECT_EQ(t[9].lower, "wattle");
}

TEST(Tokenize, Limits) {
    std::string words;
    for (int k = 0; k < 401; ++k) words += "w ";
    EXPECT_EQ(tokenize_text(words).size(), kMaxTokens);

    std::vector<Token> one = tokenize_text(std::string(2500, 'x'));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].text.size(), kMaxTokenizedChars);
}

TEST(NormalizeWord, Table) {
    const std::pair<const char*, const char*> cases[] = {
        {"areas", "area"},   {"cities", "city"}, {"series", "sery"},   {"ties", "tie"},
        {"class", "class"},  {"radius", "radius"}, {"axis", "axis"},  {"gas", "gas"},
        {"times", "times"},  {"is", "is"},       {"\u03BC", "mu"},    {"\u00B5", "mu"},
        {"\u0394", "delta"}, {"\u03C0", "pi"},   {"\u03C3\u03C3", "\u03C3\u03C3"}, {"\u03C8", "\u03C8"},
        // British and American spellings are one word; look-alikes keep theirs
        {"centre", "center"}, {"metres", "meter"}, {"neighbours", "neighbor"}, {"standardised", "standardized"},
        {"randomisation", "randomization"}, {"analyse", "analyze"}, {"center", "center"},
        {"precise", "precise"}, {"noise", "noise"}, {"raised", "raised"}, {"contour", "contour"},
    };
    for (const auto& [word, normal] : cases) EXPECT_EQ(normalize_word(word), normal) << word;
}

TEST(ContentWords, StopWordsApostrophesAndHyphens) {
    EXPECT_EQ(content_words("What is the x-ray's flux?"), (std::vector<std::string>{"x-ray", "x", "ray", "flux"}));
    EXPECT_EQ(content_words("the value of the areas, twice: areas"),
              (std::vector<std::string>{"area", "twice", "area"}));
    // A stop word's plural is a stop word once normalized; a hyphen's stop-word part is left out.
    EXPECT_EQ(content_words("values out-of-range"), (std::vector<std::string>{"out-of-range", "range"}));
    EXPECT_TRUE(content_words("  ").empty());
}

TEST(TrimQuestionTokens, LeadingPhrasesAndClosingMarks) {
    struct Case {
        const char* text;
        std::size_t start, end;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"Find me the area.", 3, 4},
        {"compute", 0, 1},                    // a phrase must leave one token
        {"Please, what is the area?", 1, 6},  // the comma matches no phrase
        {"Can you tell me the UTM zone?!", 5, 7},
        {"the the", 1, 2},
        {"?!", 0, 0},
    };
    for (const Case& c : cases) {
        auto [start, end] = trim_question_tokens(tokenize_text(c.text));
        EXPECT_EQ(start, c.start) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
    }
}

}  // namespace
}  // namespace qv
