/*
 * Checks the word-level steps of reading a question one at a time, on texts of a few tokens. In
 * the table tests on text, each row goes through tokenize_text, one function reads the tokens, and
 * the result is compared with the row, whose text is printed on failure. For values,
 * value_context_words gives the words around a number with weights, context_score turns such
 * weighted words into one score, and assign_by_scores picks pairs out of a matrix of scores. Only
 * the last test takes the shared model; the others build their input in place.
 */
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/tests/ask/ask_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using qv::tokenize_text;
using Words = std::vector<std::string>;

TEST(ReaderWords, NamePhraseHeadAndQualifier) {
    struct Case {
        const char* text;
        // A token index, not a character offset: 1 in "What is the total distance" is the token
        // "is", which the phrase reader has to pass over along with "the" and "total".
        std::size_t start;
        // Words come out in lower case and without apostrophes. A leading "of" stays in the head
        // when no name stands before it, as in "of the sample"; otherwise "of" parts the head from
        // the qualifier.
        Words head;
        Words qualifier;
    } cases[] = {
        {"What is the total distance of the two points?", 1, {"distance"}, {"two", "points"}},
        {"the 5 largest values", 0, {"largest", "values"}, {}},
        {"of the sample", 0, {"of", "the", "sample"}, {}},
        {"a b c d e f g h of x", 0, {"b", "c", "d", "e", "f", "g", "h"}, {"x"}},
        {"one two three four five six seven eight of the sample", 0,
         {"one", "two", "three", "four", "five", "six", "seven", "eight"}, {"sample"}},
        // a thing's own word names whose result it is; a name's keeps its capital
        {"What is the dish's azimuth?", 1, {"azimuth"}, {}},
        {"What is Moran's I of the values?", 1, {"morans", "i"}, {"values"}},
        // words that greet or ask in any language are not the thing asked
        {"Hi, the distance of the route", 0, {"distance"}, {"route"}},
        {"qual a distância", 0, {"distância"}, {}},
        {"hoeveel afstand", 0, {"afstand"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<qv::Token> t = tokenize_text(c.text);
        qv::NamePhrase p = qv::read_name_phrase(t, c.start, t.size());
        EXPECT_EQ(p.head, c.head) << c.text;
        EXPECT_EQ(p.qualifier, c.qualifier) << c.text;
    }
}

TEST(ReaderWords, QuestionClauseAndAskedWords) {
    std::vector<qv::Token> t = tokenize_text("Find x. What is y?");
    // The range is half open and counts tokens: "What" is token 3 and "?" is token 6, so the mark
    // itself is left out.
    EXPECT_EQ(qv::question_clause(t), std::make_pair(std::size_t{3}, std::size_t{6}));
    t = tokenize_text("a. b. c");
    // With no question in the text the first sentence is taken, here the single token "a" without
    // its full stop.
    EXPECT_EQ(qv::question_clause(t), std::make_pair(std::size_t{0}, std::size_t{1}));
    EXPECT_EQ(qv::question_clause({}), std::make_pair(std::size_t{0}, std::size_t{0}));

    // The two QX7 rows differ only inside the bracket. With words alone the bracket belongs to the
    // asked name; with the number 2 in it the reading falls back to "rows".
    struct Case {
        const char* text;
        Words asked;
    } cases[] = {
        {"What is the total distance of the two points?", {"distance"}},
        // without a question verb, the sentence that ends with "?" asks, when it names something
        {"Aerial survey at 3500 ft. Camera: 4.35 um pitch. Ground sample distance?", {"ground", "sample", "distance"}},
        {"Cycle network connectivity: links 0-1, 1-2. Values?", {"cycle", "network", "connectivity"}},
        {"Rhumb line from 40.7, -74.0, 50 nm SSW. Where am I?", {"rhumb", "line"}},
        // rows of values with no mark before the asked name: a short name in
        // capitals and a bracket of words are part of that name's sentence
        {"Zorbling notes. Rows:\n1.5 2.5 3.5\n4.5 5.5 6.5\nQX7 plonk index (each flurb counting itself)?",
         {"qx7", "plonk", "index"}},
        {"Zorbling notes. Rows:\n1.5 2.5 3.5\n4.5 5.5 6.5\nQX7 plonk index (each flurb 2)?", {"rows"}},
        // a filler before a comma heads a list of results
        {"compute the total, profile and plan curvature", {"total"}},
        {"compute the, profile", {}},
        {"given 3 km and 4 km", {}},
        {"distance between two cities", {"distance"}},
        {"", {}},
        {"5 km", {}},
    };
    // A question mark is not required: "distance between two cities" gives "distance". Texts that
    // hold only values, such as "5 km", and the empty text give an empty list.
    for (const Case& c : cases) EXPECT_EQ(qv::asked_words(tokenize_text(c.text)), c.asked) << c.text;
}

TEST(ReaderWords, WordListsAndPhrases) {
    // Hyphens, underscores and blanks part words, an apostrophe joins its two sides ("axis's"
    // gives "axiss"), and the number is dropped.
    EXPECT_EQ(qv::label_words("Semi-major_axis's length 2"), (Words{"semi", "major", "axiss", "length"}));
    EXPECT_EQ(qv::question_words(tokenize_text("north-south isn't 5 -x")), (Words{"north", "south", "isnt", "x"}));
    // The phrase matches despite its capital and its plural, and comes back as the list writes it.
    // "kernel" would match too; this row does not tell whether length or list order decides.
    EXPECT_EQ(qv::find_phrase_in_words({"12 34", "Gaussian kernels", "kernel"}, {"a", "gaussian", "kernel"}),
              std::optional<std::string>("Gaussian kernels"));
    // A phrase made of numbers alone is not found, even though the same numbers stand in the words
    // in that order.
    EXPECT_EQ(qv::find_phrase_in_words({"1 2"}, {"1", "2"}), std::nullopt);
    // Two hyphens in a row keep an empty part between them, and the last part loses its plural s.
    EXPECT_EQ(qv::hyphen_parts("semi--axes"), (Words{"semi", "", "axe"}));
}

TEST(ReaderWords, ListTopicWords) {
    EXPECT_TRUE(qv::is_list_topic_word("map"));
    EXPECT_FALSE(qv::is_list_topic_word("km"));
    EXPECT_FALSE(qv::is_list_topic_word("sample"));
    EXPECT_FALSE(qv::is_list_topic_word("sery"));  // "series" after normalising
    qv::WordSet set;
    qv::add_topic_word(set, "km");
    qv::add_topic_word(set, "readings");
    // "km" is added here though is_list_topic_word refuses it, while "readings" is left out, so
    // the two functions do not apply the same test.
    EXPECT_EQ(set, (qv::WordSet{"km"}));

    std::vector<qv::TopicWord> words = qv::list_topic_words("wind-speed readings");
    // ASSERT stops the test here, before the lines below index past the end of a shorter list.
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].word, "wind");
    EXPECT_EQ(words[1].word, "speed");
    EXPECT_EQ(words[1].source, std::optional<std::string>("wind-speed"));

    // The order is by word, then by source, with a missing source before any text: a, a from
    // "b-a", a from "z-a", b.
    std::vector<qv::TopicWord> sorted = {{"b", std::nullopt}, {"a", "z-a"}, {"a", std::nullopt}, {"a", "b-a"}};
    qv::sort_topic_words(sorted);
    EXPECT_EQ(sorted[0].source, std::nullopt);
    EXPECT_EQ(sorted[1].source, std::optional<std::string>("b-a"));
    EXPECT_EQ(sorted[2].source, std::optional<std::string>("z-a"));
    EXPECT_EQ(sorted[3].word, "b");

    Words seq{"km", "series", "map", "mean"};
    std::size_t pos = 0;
    // pos is both input and output. The search passes "km" and "series", finds "map" at 2 and
    // leaves pos at 3, so the next call goes on from "mean", which its last argument excludes.
    EXPECT_EQ(qv::first_list_topic_word(seq, pos, {}), std::optional<std::string>("map"));
    EXPECT_EQ(pos, 3u);
    EXPECT_EQ(qv::first_list_topic_word(seq, pos, {"mean"}), std::nullopt);
}

TEST(ValueContext, ContextWordsStopAtValuesAndMarks) {
    struct Case {
        const char* text;
        // first is the token index of the number, extra the count of tokens after it that belong
        // to the value. In "5 km wide" they are 0 and 1, so the words after the value start at
        // token 2.
        std::size_t first, extra;
        // In these rows a word up to two tokens before the number weighs 1.0 and one farther back
        // 0.8; after the value the first word weighs 1.5 and later ones 0.5. A comma or another
        // number ends the walk, so "depth" is missing from the third and fourth rows.
        std::vector<std::pair<std::string, float>> words;
    } cases[] = {
        {"5 km wide", 0, 1, {{"wide", 1.5f}}},
        {"the mean north-south spacing of 5 m and more", 5, 1, {{"spacing", 1.0f}, {"north", 0.8f}, {"south", 0.8f}, {"mean", 0.8f}}},
        {"depth, 3 fathoms deep here now", 2, 0, {{"fathom", 1.5f}, {"deep", 0.5f}, {"here", 0.5f}}},
        {"depth 2 speed 3 river", 3, 0, {{"speed", 1.0f}, {"river", 1.5f}}},
        {"a b c d e f g 3", 7, 0, {{"g", 1.0f}, {"f", 1.0f}, {"e", 0.8f}, {"d", 0.8f}, {"c", 0.8f}, {"b", 0.8f}}},
    };
    for (const Case& c : cases) {
        std::vector<qv::Token> t = tokenize_text(c.text);
        std::vector<qv::ContextWord> got = qv::value_context_words(t, c.first, c.extra);
        std::vector<std::pair<std::string, float>> pairs;
        for (const qv::ContextWord& w : got) pairs.emplace_back(w.word, w.weight);
        EXPECT_EQ(pairs, c.words) << c.text;
    }
}

TEST(ValueContext, ScoreCountsEachWordOnce) {
    std::vector<qv::ContextWord> ctx = {{"depth", 1.0f}, {"river", 0.8f}, {"depth", 1.5f}};
    // The sum is 1.0 + 0.8. The second "depth", at 1.5, adds nothing.
    EXPECT_FLOAT_EQ(qv::context_score(ctx, {"depth", "river"}, nullptr), 1.8f);
    EXPECT_FLOAT_EQ(qv::context_score(ctx, {}, nullptr), 0.0f);
    qv::AskIndex index;
    index.word_weights = {{"depth", 2.0f}, {"river", 0.1f}};
    // "depth" gives 1.0 x 2.0. "river" gives 0.8 x 0.5 = 0.4, not 0.8 x 0.1 = 0.08, so a very
    // small index weight counts as one half.
    EXPECT_FLOAT_EQ(qv::context_score(ctx, {"depth", "river"}, &index), 2.0f + 0.4f);

    qv::ProcedureInput in;
    in.symbol = "Lat_Zero";
    in.meaning = "latitude of origin";
    // the symbol's pieces and the symbol whole, as "lat_zero" may be written
    EXPECT_EQ(qv::input_words(in), (qv::WordSet{"latitude", "origin", "lat", "zero", "lat_zero"}));
}

TEST(ValueContext, AssignByScoresWithMargin) {
    struct Case {
        qv::ScoreMatrix m;
        // A score wins only if no rival in its row or column, times the margin, is above it. With
        // 1.25, 2.0 loses to a rival of 1.9 (2.375) but beats one of 1.5 (1.875). A score of zero
        // is not paired even without a rival.
        float margin;
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        // Indexes that got no partner. A tie such as 2.0 and 2.0 in one row leaves the row and
        // both columns here rather than picking one.
        std::vector<std::size_t> rows_left, columns_left;
    } cases[] = {
        {{{1.0f}}, 1.25f, {{0, 0}}, {}, {}},
        {{{0.0f}}, 1.25f, {}, {0}, {0}},
        {{{2.0f, 2.0f}}, 1.25f, {}, {0}, {0, 1}},
        {{{2.0f}, {1.9f}}, 1.25f, {}, {0, 1}, {0}},
        {{{2.0f}, {1.5f}}, 1.25f, {{0, 0}}, {1}, {}},
        {{{3.0f, 1.0f}, {1.0f, 2.0f}}, 1.5f, {{0, 0}, {1, 1}}, {}, {}},
        {{{2.0f}, {1.6f}}, 1.25f, {{0, 0}}, {1}, {}},  // 1.6 x 1.25 = 2.0 is not above 2.0
        {{}, 1.25f, {}, {}, {}},
    };
    for (const Case& c : cases) {
        qv::ScoreAssignment a = qv::assign_by_scores(c.m, c.margin);
        EXPECT_EQ(a.pairs, c.pairs);
        EXPECT_EQ(a.rows_left, c.rows_left);
        EXPECT_EQ(a.columns_left, c.columns_left);
    }
}

TEST(ReaderWords, CapabilitiesSharingInputs) {
    const qv::DomainModel& model = qv_test::ask_model();
    std::shared_ptr<const qv::AskIndex> index = qv::shared_ask_index(model.pack);
    const qv::Procedure& geodesic = qv_test::procedure(model, "geo_geodesic_destination");
    // The procedure whose inputs are given is itself in the result. Words compares element by
    // element, so the order of the names is checked as well.
    EXPECT_EQ(qv::capabilities_sharing_inputs(*index, geodesic.inputs),
              (Words{"geo_geodesic_destination", "geo_rhumb_destination"}));
    const qv::Procedure& slope = qv_test::procedure(model, "geo_slope_class");
    EXPECT_EQ(qv::capabilities_sharing_inputs(*index, slope.inputs), (Words{"geo_slope_class"}));
}

}  // namespace
