// The words on a number: its unit, the nouns it counts, the label of its
// item and the words that introduce it.
#include <string>
#include <vector>

#include "qv-engine/src/ask/choosing/number_words.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"

#include <gtest/gtest.h>

namespace {

// One sentence and what is expected for one number in it; the same sentence may fill two rows,
// each asking about another number.
struct Row {
    const char* text;
    const char* number;  // the number's text, its first occurrence
    bool unit_known;
    // Nouns in the singular and in text order, so "columns of pixels" gives column, pixel; empty
    // when the number has a known unit, as in "120 m".
    std::vector<std::string> counted;
    // Keeps the capitals of the text, while intro holds the same word in lower case: "Metro"
    // against "metro".
    const char* label;
    // Nearest word first, going back from the number: "false easting 500000" gives easting, then
    // false.
    std::vector<std::string> intro;
    const char* phrase;
};

TEST(NumberWords, ReadFromTheWordsAroundTheNumber) {
    const Row rows[] = {
        {"altitude 120 m, 5472 columns of pixels", "5472", false, {"column", "pixel"}, "", {}, "5472 columns of pixels"},
        {"altitude 120 m, 5472 columns", "120", true, {}, "", {"altitude"}, "120 m"},
        {"false easting 500000 links, false northing 0", "500000", false, {"link"}, "", {"easting", "false"},
         "500000 links"},
        {"Metro has 8900000 people, Lakeside 2100000", "8900000", false, {"people"}, "Metro", {"metro"},
         "8900000 people"},
        {"Metro has 8900000 people, Lakeside 2100000", "2100000", false, {}, "Lakeside", {"lakeside"}, "2100000"},
        {"the capital has 8900000 inhabitants", "8900000", false, {"inhabitant"}, "capital", {"capital"},
         "8900000 inhabitants"},
        {"the city of Zorblat is home to 8900000 blicks", "8900000", false, {"blick"}, "Zorblat",
         {"home", "zorblat", "city"}, "8900000 blicks"},
        {"B: 80 of 300", "80", false, {}, "B", {}, "80"},
        {"open 1 siren among candidate sites", "1", false, {"siren"}, "", {"open"}, "1 siren"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::vector<qv::Token> tokens = qv::tokenize_text(row.text);
        std::size_t at = 0;
        while (at < tokens.size() && tokens[at].text != row.number) ++at;
        // An index past the end must not reach number_words, so a number that is no whole token
        // ends the test here, leaving later rows unchecked.
        ASSERT_LT(at, tokens.size());
        const qv::NumberWords w = qv::number_words(tokens, at);
        EXPECT_EQ(w.unit_known, row.unit_known);
        EXPECT_EQ(w.counted, row.counted);
        EXPECT_EQ(w.label, row.label);
        EXPECT_EQ(w.intro, row.intro);
        EXPECT_EQ(qv::number_phrase(tokens, w), row.phrase);
    }
}

}  // namespace
