/*
 * Checks how questions and search queries become what the window shows. Hand-written engine
 * replies go straight into the converters, which fixes the mapping without a real solve, while
 * other tests call ask_question and search_capabilities from end to end. A question ends either as
 * a QuestionReading or as an UnreadQuestion, so the tests assert which one they hold before taking
 * it out. For capabilities the index knows, the expected names and topics come from the index and
 * not from the reply, so edits to the index can change results here. The search cache is shared by
 * the process, and its test has to empty it first.
 */
#include "desktop/src/app/search.hpp"
#include "desktop/src/window/app.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace desk {
namespace {

// The EXPECT reports bad JSON with its text but lets the test run on with whatever value the
// parser left.
qv::JsonValue parse(const std::string& text) {
    qv::JsonParseResult r = qv::json_parse(text);
    EXPECT_FALSE(r.error) << text;
    return r.value;
}

TEST(QuestionBridge, ValueAndUnitTexts) {
    // A text is split only when a complete number, a blank and a unit follow one another. "12km"
    // has no blank, "1e m" has an exponent without digits and ". m" has no digit, so all three
    // stay whole. A bare 52.20 keeps its last zero, so the number's source text is shown, not a
    // reformatted double. Null alone gives an empty text, yet inside a list it is spelled out.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {R"("  -3.5e-2   m/s ")", "-3.5e-2", "m/s"},
        {R"("12km")", "12km", ""},
        {R"("e5 m")", "e5 m", ""},
        {R"("1e m")", "1e m", ""},
        {R"("100 km")", "100", "km"},
        {R"("12")", "12", ""},
        {R"(". m")", ". m", ""},
        {R"(52.20)", "52.20", ""},
        {R"(null)", "", ""},
        {R"(true)", "true", ""},
        {R"(["a", 2, null])", "a, 2, null", ""},
        {R"([[1], 2])", "[[1],2]", ""},
        {R"({"a": 1})", R"({"a":1})", ""},
    };
    for (auto [json, value, unit] : cases) {
        auto [v, u] = value_and_unit_text(parse(json));
        EXPECT_EQ(v, value) << json;
        EXPECT_EQ(u, unit) << json;
    }
}

TEST(QuestionBridge, HeadingsAndValueLines) {
    EXPECT_EQ(outcome_heading("SOLVED"), "Answer");
    EXPECT_EQ(outcome_heading("INVALID_INPUT"), "An input cannot be used");
    EXPECT_EQ(outcome_heading("NEEDS_INPUT"), "Not computed");
    // An outcome without a heading of its own, here the empty one, falls back to the same words as
    // NEEDS_INPUT.
    EXPECT_EQ(outcome_heading(""), "Not computed");
    // "12.0" loses its empty fraction, but "1.50" is left as written, so this is no general
    // trimming of zeros. A value without a unit gets no trailing blank.
    EXPECT_EQ(reading_value_lines({{"lat1", "12.0", ""}, {"distance", "100", "km"}, {"x", "1.50", ""}}),
              (std::vector<std::string>{"lat1 = 12", "distance = 100 km", "x = 1.50"}));
}

TEST(QuestionBridge, BlankQuestionNeverReachesTheEngine) {
    // U+3000 is the ideographic space, three bytes in UTF-8, so a blank test that knew ASCII alone
    // would let this text through as a question.
    QuestionResult r = ask_question(" \t\u3000 ");
    ASSERT_TRUE(std::holds_alternative<UnreadQuestion>(r));
    EXPECT_EQ(std::get<UnreadQuestion>(r).message, "Type a question, e.g. one of the worked examples.");
    EXPECT_TRUE(std::get<UnreadQuestion>(r).closest.empty());
}

TEST(QuestionBridge, ReadingWithValuesAndCleanedAlternatives) {
    // Ten alternatives shrink to six. The reading's own capability, the second geo_a and the entry
    // without a capability are dropped, which leaves geo_a to geo_g, and the limit then cuts
    // geo_g. Repeats have to go before the cut, or they would use up places.
    QuestionResult r = reading_of_ask_result(
        "Geodesic destination",
        parse(R"({"capability":"geo_geodesic_destination","name":"x","outcome":"SOLVED","message":"",)"
              R"("request":{"inputs":{"lat1":52.2,"distance":"100 km"},"target":null},"answer":{},)"
              R"x("needs":["a",1],"notes":["Not used: 3 (question number)",2],)x"
              R"("alternatives":[{"capability":"geo_geodesic_destination"},)"
              R"({"capability":"geo_a"},{"capability":"geo_a"},{"capability":"geo_b","name":"B"},{"capability":"geo_c"},)"
              R"({"capability":"geo_d"},{"capability":"geo_e"},{"capability":"geo_f"},{"capability":"geo_g"},{"name":"n"}]})"));
    ASSERT_TRUE(std::holds_alternative<QuestionReading>(r));
    const QuestionReading& reading = std::get<QuestionReading>(r);
    EXPECT_EQ(reading.capability.key, "geo_geodesic_destination");
    // The reply's own name "x" loses to the index entry for this key.
    EXPECT_EQ(reading.capability.name, "Geodesic destination point on the ellipsoid (direct problem)");
    EXPECT_EQ(reading.capability.topic, "Ellipsoidal geodesy");
    EXPECT_EQ(reading.capability.model, "Geospatial Analytics");
    ASSERT_EQ(reading.values.size(), 2u);
    EXPECT_EQ(reading.values[0].name, "lat1");
    // The JSON number becomes its text, while the string "100 km" is split into value and unit by
    // the rule tested above.
    EXPECT_EQ(reading.values[0].value, "52.2");
    EXPECT_EQ(reading.values[1].value, "100");
    EXPECT_EQ(reading.values[1].unit, "km");
    std::vector<std::string> keys;
    for (const SearchHit& h : reading.alternatives) keys.push_back(h.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"geo_a", "geo_b", "geo_c", "geo_d", "geo_e", "geo_f"}));
    EXPECT_EQ(reading.alternatives[1].name, "B");  // unknown to the index: the engine's name
    EXPECT_EQ(reading.alternatives[0].name, "geo_a");  // and without one, the key
    // Non-string entries are skipped in both lists, so the 1 in needs and the 2 in notes leave no
    // trace.
    EXPECT_EQ(reading.needs, (std::vector<std::string>{"a"}));
    EXPECT_EQ(reading.notes, (std::vector<std::string>{"Not used: 3 (question number)"}));
    EXPECT_FALSE(reading.target);
    // An empty answer object is enough when the outcome is SOLVED; the content of the answer is
    // not looked at.
    EXPECT_TRUE(reading.answered);
}

TEST(QuestionBridge, AnglesWrittenWithMinutesShowAsPeopleWriteDecimals) {
    // 38°53'22.1" is 38 + 53/60 + 22.1/3600 = 38.88947222..., which is shown with nine decimals.
    // West makes the longitude negative. Inputs the question already gives as decimals, such as
    // 48.8566, are shown unchanged.
    QuestionResult r = reading_of_ask_result(
        "Distance from 38°53'22.1\"N 77°02'35.5\"W to 48.8566 N 2.3522 E",
        parse(R"({"capability":"geo_geodesic_midpoint","outcome":"SOLVED","answer":{},"request":{"inputs":)"
              R"({"lat1":38.889472222222224,"lon1":-77.04319444444444,"lat2":48.8566,"lon2":2.3522},"target":null}})"));
    ASSERT_TRUE(std::holds_alternative<QuestionReading>(r));
    std::vector<std::string> shown;
    for (const ReadValue& v : std::get<QuestionReading>(r).values) shown.push_back(v.name + " " + v.value);
    // Sorting takes the order of the values out of this test, which is about their digits.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"lat1 38.889472222", "lat2 48.8566", "lon1 -77.043194444", "lon2 2.3522"}));
}

TEST(QuestionBridge, AmbiguousAndUnreadOutcomes) {
    // A named capability makes this a reading even though the outcome is AMBIGUOUS. The reply also
    // carries an answer, yet the reading doesn't count as answered, so the outcome decides that.
    QuestionResult with_cap = reading_of_ask_result(
        "q", parse(R"({"capability":"geo_utm_zone","outcome":"AMBIGUOUS","answer":{"x":1},"request":{"target":"t"}})"));
    ASSERT_TRUE(std::holds_alternative<QuestionReading>(with_cap));
    EXPECT_FALSE(std::get<QuestionReading>(with_cap).answered);
    EXPECT_EQ(std::get<QuestionReading>(with_cap).target, "t");

    // With no capability there is nothing to open, so the reply becomes an UnreadQuestion.
    // AMBIGUOUS keeps the engine's message and offers its alternatives as the closest matches.
    QuestionResult ambiguous = reading_of_ask_result(
        "q", parse(R"({"outcome":"AMBIGUOUS","message":"Which one?","alternatives":[{"capability":"geo_a"},{"capability":"geo_a"}]})"));
    ASSERT_TRUE(std::holds_alternative<UnreadQuestion>(ambiguous));
    EXPECT_EQ(std::get<UnreadQuestion>(ambiguous).message, "Which one?");
    EXPECT_EQ(std::get<UnreadQuestion>(ambiguous).closest.size(), 2u);  // no removal of repeats here

    // For this outcome the engine's message is replaced by the program's own, and the closest
    // matches come from a search on the question text.
    QuestionResult unread = reading_of_ask_result(
        "geodesic destination", parse(R"({"outcome":"OUT_OF_SCOPE","message":"The engine's own words."})"));
    ASSERT_TRUE(std::holds_alternative<UnreadQuestion>(unread));
    const UnreadQuestion& u = std::get<UnreadQuestion>(unread);
    EXPECT_EQ(u.message,
              "No model reads this question. Try other words, use a worked example's wording, or search on the left.");
    std::vector<std::string> searched;
    // The expected keys are computed by the same search with the same limit of 6, so a change in
    // the index or its ranking doesn't break the comparison.
    for (const SearchHit& h : search_capabilities("geodesic destination", 6)) searched.push_back(h.key);
    std::vector<std::string> closest;
    for (const SearchHit& h : u.closest) closest.push_back(h.key);
    EXPECT_EQ(closest, searched);
    EXPECT_LE(u.closest.size(), 6u);
}

TEST(QuestionBridge, OverLongQuestionSaysSoAndOpensNothing) {
    QuestionResult r = ask_question(std::string(2102, 'a'));
    ASSERT_TRUE(std::holds_alternative<UnreadQuestion>(r));
    EXPECT_EQ(std::get<UnreadQuestion>(r).message, "The question is longer than 2000 characters.");
    // Unlike other unread questions, this one offers no closest matches: the user has to shorten
    // the text first.
    EXPECT_TRUE(std::get<UnreadQuestion>(r).closest.empty());
}

TEST(SearchBridge, HitsSortedByScoreThenKeyAndCut) {
    // Of five entries, the one without a key is dropped and the score "high" counts as 0. That
    // leaves 2.25, 1.5, 1.5 and 0. The tie is settled by key, so geo_mercator_forward precedes
    // geo_utm_zone despite coming later in the input, and the limit of 3 cuts geo_x.
    std::vector<SearchHit> hits = hits_from_search_text(
        R"([{"key":"geo_utm_zone","name":"z","score":1.5},{"key":"geo_mercator_forward","name":"a","score":1.5},)"
        R"({"name":"no key","score":9},{"key":"geo_x","score":"high"},{"key":"geo_top","score":2.25,"topic":"T"}])",
        3);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].key, "geo_top");
    EXPECT_EQ(hits[0].topic, "T");  // not in the index: the engine's topic
    EXPECT_EQ(hits[1].key, "geo_mercator_forward");
    EXPECT_EQ(hits[2].key, "geo_utm_zone");
    EXPECT_EQ(hits[2].name, "UTM zone, latitude band and central meridian");  // the index's name
    EXPECT_EQ(hits[2].topic, "Coordinate systems and conversions");
    EXPECT_TRUE(hits_from_search_text("not json", 5).empty());
    // A score that isn't a number costs the hit its rank, not its place in the list.
    EXPECT_EQ(hits_from_search_text(R"([{"key":"geo_x","score":"high"}])", 5)[0].score, 0.0f);
}

TEST(SearchBridge, OneSlotCacheKeyedByQueryAndLimit) {
    SearchCache& cache = force_search_cache();
    {
        // The cache is the process's: start from an empty slot whatever ran before.
        std::lock_guard lock(cache.lock);
        // The lock is held just for this reset and released at the end of the block, before the
        // searches below begin.
        cache.slot.reset();
    }
    EXPECT_TRUE(search_capabilities(" \t ", 60).empty());
    EXPECT_FALSE(cache.slot);  // a blank query leaves the cache alone

    // Leading blanks are stripped before the query becomes the cache key; trailing ones are kept,
    // as the steps below rely on.
    search_capabilities("  rhumb line", 60);
    ASSERT_TRUE(cache.slot);
    EXPECT_EQ(cache.slot->query, "rhumb line");
    EXPECT_EQ(cache.slot->limit, 60u);

    // A planted slot answers a repeat of its query and limit without the engine.
    auto planted = [&] {
        SearchHit hit;
        hit.key = "geo_planted";
        return std::vector<SearchHit>{hit};
    };
    // The query and limit in the slot stay as they were and only the hits are swapped for a
    // made-up key. Getting that key back shows that the slot answered; not getting it shows that a
    // new search ran.
    cache.slot->hits = planted();
    auto keys = [](const std::vector<SearchHit>& hits) {
        std::vector<std::string> k;
        for (const SearchHit& h : hits) k.push_back(h.key);
        return k;
    };
    EXPECT_EQ(keys(search_capabilities("rhumb line", 60)), std::vector<std::string>{"geo_planted"});
    EXPECT_EQ(keys(search_capabilities("\trhumb line", 60)), std::vector<std::string>{"geo_planted"});
    // A trailing blank or another limit is a new entry, which replaces the slot.
    EXPECT_NE(keys(search_capabilities("rhumb line ", 60)), std::vector<std::string>{"geo_planted"});
    EXPECT_EQ(cache.slot->query, "rhumb line ");
    // The last search overwrote the planted hits. Without planting them again, the next check
    // would pass even if the limit were no part of the key.
    cache.slot->hits = planted();
    EXPECT_NE(keys(search_capabilities("rhumb line ", 12)), std::vector<std::string>{"geo_planted"});
    EXPECT_EQ(cache.slot->limit, 12u);
    EXPECT_LE(search_capabilities("rhumb line", 1).size(), 1u);
}

// The window's fallback example question is one the program reads and
// solves, and a solved reading lists its values as the question gives them
// (a documented form hands them over in alphabetical order).
TEST(QuestionBridge, TheFallbackExampleSolvesAndItsValuesKeepTheQuestionsOrder) {
    // This goes through the real engine, so it fails if the example's wording stops being readable
    // or solvable.
    QuestionResult result = ask_question(kFallbackExampleQuestion);
    ASSERT_TRUE(std::holds_alternative<QuestionReading>(result));
    const QuestionReading& reading = std::get<QuestionReading>(result);
    EXPECT_EQ(reading.capability.key, "geo_geodesic_destination");
    EXPECT_TRUE(reading.answered);
    std::vector<std::string> names;
    for (const ReadValue& v : reading.values) names.push_back(v.name);
    // Alphabetical order would be azimuth, distance, ellipsoid, lat1, lon1, so this list can't
    // come out right unless the values are put back in question order.
    EXPECT_EQ(names, (std::vector<std::string>{"lat1", "lon1", "azimuth", "distance", "ellipsoid"}));
}

TEST(SearchHelpers, ListsAndNumbers) {
    std::vector<SearchHit> hits(2);
    hits[0].name = "A";
    hits[1].name = "B";
    EXPECT_EQ(first_hit_names(collect_hit_refs(hits), 1), (std::vector<std::string>{"A"}));
    EXPECT_EQ(search_hit_names(hits), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(paired_labels({{"k", "Name"}}), (std::vector<std::string>{"Name (k)"}));
    // Only the letters A to Z change. The bytes of "Ä" pass through untouched, which keeps the
    // UTF-8 text valid.
    EXPECT_EQ(ascii_lowercase("ÄbC-D"), "Äbc-d");
    // Pieces are cut at commas and trimmed. "x" and the blank piece are left out without a
    // placeholder, so six pieces give four numbers, and a number's position in the result may
    // differ from its position in the text.
    EXPECT_EQ(split_parse_floats(" 1, 2.5 ,x, ,-3e2,4"), (std::vector<float>{1.0f, 2.5f, -300.0f, 4.0f}));
}

}  // namespace
}  // namespace desk
