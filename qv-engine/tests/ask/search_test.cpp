#include "qv-engine/src/ask/search/search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "qv-engine/src/ask/search/ask_cache.hpp"
#include "qv-engine/tests/ask/ask_fixtures.hpp"

namespace qv {
namespace {

const ModelPack& fixture() {
    static const ModelPack pack = test::fixture_pack("search_pack.json");
    return pack;
}

const AskIndex& fixture_index() {
    static const AskIndexHandle index = shared_ask_index(fixture());
    return *index;
}

std::vector<std::string> keys(const std::vector<SearchHit>& hits) {
    std::vector<std::string> out;
    for (const SearchHit& h : hits) out.push_back(h.key);
    return out;
}

// "word:similarity" of each match, in order.
std::string shown(const MatchList& list) {
    std::string out;
    for (const WordMatch& m : list) {
        char sim[16];
        std::snprintf(sim, sizeof sim, "%g", m.similarity);
        out += (out.empty() ? "" : " ") + m.word + ":" + sim;
    }
    return out;
}

// An index over procedures named by the given texts (keys geo_0, geo_1 ...).
AskIndex index_of_names(const std::vector<std::string>& names) {
    ModelPack pack;
    for (std::size_t k = 0; k < names.size(); ++k) {
        Procedure p;
        p.key = "geo_" + std::to_string(k);
        p.name = names[k];
        pack.procedures.push_back(p);
    }
    return build_ask_index(pack);
}

TEST(FindCapabilities, QueriesWithoutUsableWordsGiveNoHits) {
    for (const char* query : {"", "   ", "the ", "123 4.5", "the of and ", "?!"}) {
        EXPECT_EQ(find_capabilities(fixture(), query, 20), "[]") << '"' << query << '"';
    }
    EXPECT_EQ(find_capabilities(fixture(), "utm zone", 0), "[]");
    EXPECT_EQ(find_capabilities(ModelPack{}, "utm zone", 5), "[]");
}

TEST(FindCapabilities, HitFieldsInOrder) {
    EXPECT_EQ(find_capabilities(fixture(), "utm", 1),
              R"([{"key":"geo_utm_zone","name":"UTM zone and hemisphere of a point","kind":"procedure",)"
              R"("topic":"coordinate systems","score":12.686,"snippet":"UTM zone of {lat}, {lon}"}])");
    // 12.686 by hand, with N = 6 capabilities: "utm" stands in this capability only
    // (weight ln 7) and best in its name (factor 4): 4 ln 7 = 7.7836. Exact name
    // words: 4 ln 7 / (3 ln 7 + ln 2.5) = 1.1524 ("point" is in four capabilities).
    // Name words matched: 3 x 1.0 / 4 = 0.75. The query is part of the name: 3.
}

TEST(FindCapabilities, KeyAndNameBonuses) {
    std::vector<SearchHit> spelled = search_capabilities(fixture_index(), "geo utm zone ", 60);
    ASSERT_FALSE(spelled.empty());
    EXPECT_EQ(spelled[0].key, "geo_utm_zone");
    std::vector<SearchHit> shouted = search_capabilities(fixture_index(), "  GEO UTM ZONE ", 60);
    ASSERT_FALSE(shouted.empty());
    EXPECT_EQ(shouted[0].key, "geo_utm_zone");
    // The same words in another order do not spell the key: 10 less. (Both
    // end in a blank, so no word is open and the match lists are the same.)
    std::vector<SearchHit> shuffled = search_capabilities(fixture_index(), "utm zone geo ", 60);
    ASSERT_FALSE(shuffled.empty());
    EXPECT_EQ(shuffled[0].key, "geo_utm_zone");
    EXPECT_NEAR(spelled[0].score - shuffled[0].score, 10.0, 0.0015);
    EXPECT_EQ(keys(spelled), keys(shuffled));

    // Part of a name gains 3; the same words out of order do not.
    std::vector<SearchHit> part = search_capabilities(fixture_index(), "zone and hemisphere", 1);
    std::vector<SearchHit> not_part = search_capabilities(fixture_index(), "hemisphere and zone", 1);
    ASSERT_EQ(part.size(), 1u);
    ASSERT_EQ(not_part.size(), 1u);
    EXPECT_NEAR(part[0].score - not_part[0].score, 3.0, 0.0015);

    // A key spelled by stop words alone gives no first-pass score, hence no hit.
    ModelPack pack;
    pack.procedures.emplace_back().key = "its_all";
    pack.procedures.back().name = "It";
    EXPECT_EQ(search_hits_json(search_capabilities(build_ask_index(pack), "its all", 5)), "[]");
}

TEST(FindCapabilities, TiesGoByKey) {
    ModelPack pack;
    for (const char* key : {"geo_b", "geo_c", "geo_a"}) {
        Procedure p;
        p.key = key;
        p.name = "Slope of a surface";
        pack.procedures.push_back(p);
    }
    const AskIndex index = build_ask_index(pack);
    std::vector<SearchHit> hits = search_capabilities(index, "slope", 10);
    EXPECT_EQ(keys(hits), (std::vector<std::string>{"geo_a", "geo_b", "geo_c"}));
    EXPECT_EQ(hits[0].score, hits[2].score);
    EXPECT_EQ(keys(search_capabilities(index, "slope", 2)), (std::vector<std::string>{"geo_a", "geo_b"}));
}

TEST(FindCapabilities, Snippets) {
    ModelPack pack;
    Procedure p;
    p.key = "geo_s";
    p.name = "Viewshed";
    p.templates = {"Visible cells from {x}", std::string(161, 'a') + " horizon"};
    p.questions = {std::string(152, 'b') + " horizon"};  // 160 characters
    p.method = std::string(157, 'c') + " r\u00E9sum\u00E9";  // 164 characters
    pack.procedures.push_back(p);
    const AskIndex index = build_ask_index(pack);
    auto snippet = [&](const char* query) { return search_capabilities(index, query, 1).at(0).snippet; };

    EXPECT_EQ(snippet("visible"), "Visible cells from {x}");
    const std::string horizon = snippet("horizon");  // the first text holding a matched word
    EXPECT_EQ(horizon, std::string(160, 'a') + "\u2026");
    p.templates.pop_back();
    pack.procedures[0] = p;
    const AskIndex shorter = build_ask_index(pack);
    EXPECT_EQ(search_capabilities(shorter, "horizon", 1).at(0).snippet, std::string(152, 'b') + " horizon");
    // No text holds a matched word: the method, cut at 160 characters (code points).
    EXPECT_EQ(snippet("viewshed"), std::string(157, 'c') + " r\u00E9\u2026");
}

TEST(MatchVocabulary, Similarities) {
    const AskIndex index =
        index_of_names({"zone zonal zones theta theorem geodesic ellipsoid azimuth gee thermal", "abc"});
    struct Case {
        const char* word;
        bool open;
        const char* matches;
    };
    const Case cases[] = {
        {"the", true, "theorem:0.85 thermal:0.85 theta:0.85"},
        {"the", false, "theorem:0.7 thermal:0.7 theta:0.7"},
        {"ge", true, "gee:0.85 geo:0.85 geodesic:0.85"},  // an open 2-character word takes prefixes
        {"ge", false, ""},
        {"zon", false, "zonal:0.7 zone:0.7"},
        {"zone", false, "zone:1"},             // "zones" is normalised to "zone"; "zonal" is 2 edits away
        {"zona", false, "zonal:0.7 zone:0.65"},  // a prefix before the edit distance
        {"zonel", false, "zonal:0.65 zone:0.65"},  // one substitution, one deletion
        {"zenel", false, ""},                  // two: D is 1 up to 6 characters
        {"geodasis", false, "geodesic:0.5"},   // two substitutions in 8 characters
        {"elipsoid", false, "ellipsoid:0.65"}, // one deletion
        {"azimuht", false, "azimuth:0.5"},     // a transposition costs 2
        {"z", false, ""},
        {"abc", false, "abc:1"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(match_vocabulary(index, c.word, c.open)), c.matches) << c.word;
}

TEST(MatchVocabulary, AtMostFortyBestFirst) {
    std::string many;
    for (int k = 0; k < 45; ++k) many += " slope" + std::string(1, static_cast<char>('a' + k % 26)) + std::to_string(k);
    const AskIndex index = index_of_names({many, "slopes", "slopy"});
    MatchList list = match_vocabulary(index, "slope", true);
    ASSERT_EQ(list.size(), kMaxWordMatches);
    EXPECT_EQ(list[0].word, "slope");
    EXPECT_EQ(list[0].similarity, 1.0f);
    EXPECT_EQ(list[1].similarity, 0.85f);
    for (std::size_t k = 2; k < list.size(); ++k) {
        EXPECT_TRUE(list[k - 1].similarity > list[k].similarity ||
                    (list[k - 1].similarity == list[k].similarity && list[k - 1].word < list[k].word));
    }
    EXPECT_EQ(list.back().similarity, 0.85f);  // "slopy" (0.65) is cut
}

// Full Levenshtein distance, for checking the bounded one.
std::size_t levenshtein(const std::string& a, const std::string& b) {
    std::vector<std::size_t> prev(b.size() + 1), row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            row[j] = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        }
        std::swap(prev, row);
    }
    return prev[b.size()];
}

TEST(MatchVocabulary, AgreesWithTheFullEditDistance) {
    // Words over a three-letter alphabet meet every case: equal, prefix, 1 and 2 edits, further.
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    auto word = [&](std::size_t min_len, std::size_t max_len) {
        std::string w(min_len + next() % (max_len - min_len + 1), 'x');
        for (char& ch : w) ch = "xyz"[next() % 3];
        return w;
    };
    std::string names;
    for (int k = 0; k < 300; ++k) names += word(2, 10) + " ";  // no "s": no plurals to normalise
    const AskIndex index = index_of_names({names});
    std::map<float, int> seen;  // similarity -> matches expected
    for (int k = 0; k < 200; ++k) {
        const std::string query = word(4, 10);
        const bool open = k % 2 == 0;
        MatchList expected;
        const std::size_t d = query.size() <= 6 ? 1 : 2;
        for (const std::string& v : index.vocabulary) {
            if (v == query) {
                expected.push_back(WordMatch{v, 1.0f});
            } else if (v.starts_with(query)) {
                expected.push_back(WordMatch{v, open ? 0.85f : 0.7f});
            } else if (std::size_t dist = levenshtein(query, v); dist <= d) {
                expected.push_back(WordMatch{v, dist < 2 ? 0.65f : 0.5f});
            }
        }
        std::sort(expected.begin(), expected.end(), [](const WordMatch& a, const WordMatch& b) {
            return a.similarity != b.similarity ? a.similarity > b.similarity : a.word < b.word;
        });
        if (expected.size() > kMaxWordMatches) expected.resize(kMaxWordMatches);
        for (const WordMatch& m : expected) ++seen[m.similarity];
        EXPECT_EQ(shown(match_vocabulary(index, query, open)), shown(expected)) << query;
    }
    for (float similarity : {1.0f, 0.85f, 0.7f, 0.65f, 0.5f}) EXPECT_GT(seen[similarity], 0) << similarity;
}

TEST(QueryMatchLists, WordsStopWordsAndHyphens) {
    const AskIndex index = index_of_names({"x-ray vapour flux"});
    struct Case {
        std::string query;
        std::size_t lists;
    };
    std::string thirteen;
    for (int k = 0; k < 13; ++k) thirteen += "flux ";
    const Case cases[] = {
        {"x-ray ", 2},          // the word and its part "ray"; "x" is too short
        {"values ", 1},         // the stop-word test looks at the word, not its normal form
        {"value ", 0},
        {"value", 1},           // the open last word is searched even as a stop word
        {"the x-ray's", 2},
        {thirteen, 12},
        {"flux-de-ray ", 4},    // the word, then "flux", "de" and "ray": parts are not tested against stop words
    };
    for (const Case& c : cases) EXPECT_EQ(query_match_lists(index, c.query).size(), c.lists) << c.query;

    std::vector<MatchList> lists = query_match_lists(index, "x-ray");
    EXPECT_EQ(shown(lists[0]), "x-ray:1");
    EXPECT_EQ(shown(lists[1]), "ray:1");
    // Of 13 words the 12th is the open one when the query does not end in white space.
    EXPECT_EQ(shown(query_match_lists(index, thirteen.substr(0, 60) + "va").back()), "flux:1");
    EXPECT_EQ(shown(query_match_lists(index, thirteen.substr(0, 55) + "va").back()), "vapour:0.85");
}

TEST(ScoreCapabilities, EmptyInputsAndOrder) {
    EXPECT_TRUE(score_capabilities(fixture_index(), {}).empty());
    EXPECT_TRUE(score_capabilities(build_ask_index(ModelPack{}), {{WordMatch{"zone", 1.0f}}}).empty());
    std::vector<ScoredCapability> scored = score_capabilities(fixture_index(), query_match_lists(fixture_index(), "geodesic "));
    ASSERT_GE(scored.size(), 2u);
    for (std::size_t k = 1; k < scored.size(); ++k) EXPECT_GE(scored[k - 1].score, scored[k].score);
    EXPECT_GT(scored.back().score, 0.0f);
    // "geodetic", one edit away and in one capability only, outweighs the common "geodesic".
    EXPECT_EQ(fixture_index().capabilities[scored[0].position].key, "geo_geodetic_to_ecef");
}

TEST(RoundScore, ThreeDecimalsHalfAwayFromZero) {
    EXPECT_EQ(round_score(0.0625), 0.063);
    EXPECT_EQ(round_score(-0.0625), -0.063);
    EXPECT_EQ(round_score(12.34549), 12.345);
    EXPECT_EQ(round_score(2.0), 2.0);
    EXPECT_EQ(search_hits_json({SearchHit{"k", "n", "procedure", "t", round_score(2.0), "s"}}),
              R"([{"key":"k","name":"n","kind":"procedure","topic":"t","score":2.0,"snippet":"s"}])");
}

}  // namespace
}  // namespace qv
