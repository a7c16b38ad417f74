// Networks, weights and profiles in the person's own words, with made-up
// nouns, verbs and labels so that no list of words can read them: the count
// of the things a capability places ("we can zorblat 2"), codes of items
// whose letter is a hemisphere's ("W1 4.2, W2 6.8"), pairs of neighbours
// written with a slash or begun and left to go on ("S1-S2, S2-S3, ..."), a
// profile's spacing, a result's scale in brackets and links written both
// ways. Each is checked against its near miss, which must refuse.
#include <cmath>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "question_reading.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::MadeUpWords;
using qv::JsonValue;

constexpr int kRounds = 12;

JsonValue ask(const std::string& q) { return qv::answer_question(geo::domain_model(), q); }

bool solved_by(const JsonValue& reply, std::string_view key) {
    return qv::json_get_string(reply, "outcome") == "SOLVED" && qv::json_get_string(reply, "capability") == key;
}

// The input `name` of the reading as compact JSON, or empty.
std::string input_of(const JsonValue& reply, std::string_view name) {
    const JsonValue* inputs = qv::json_get(reply, "inputs");
    const JsonValue* v = inputs ? qv::json_get(*inputs, name) : nullptr;
    return v ? qv::json_write(*v) : std::string();
}

std::string capitalised(std::string w) {
    w[0] = static_cast<char>(w[0] - 'a' + 'A');
    return w;
}

// ---- the count of the things placed

const std::string kCoverNetwork =
    " Walking network, metres: 0-1 180; 1-2 220; 2-3 150; 3-4 260; 4-5 140; 5-0 310. Residents per node 0..5: "
    "420; 310; 560; 280; 390; 150. Candidate nodes 1, 2, 4, 5. Everybody within 350 m is covered. How many "
    "residents can be covered at best?";

TEST(NetworkAndProfileWords, CountOfPlacedThingsInTheirOwnNoun) {
    MadeUpWords words(0x636f756e);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const std::string noun = words.noun(), verb = words.word();
        const std::string said[] = {"We can " + verb + " 2.", "Budget for 2 " + noun + ".",
                                    "2 new " + noun + " for the " + capitalised(words.word()) + " ward.",
                                    "We " + verb + " 2 " + noun + ", no more."};
        const std::string q = said[round % 4] + kCoverNetwork;
        SCOPED_TRACE(q);
        const JsonValue reply = ask(q);
        EXPECT_TRUE(solved_by(reply, "geo_maximal_covering_location")) << qv::json_write(reply);
        EXPECT_EQ(input_of(reply, "p"), "2");
    }
}

TEST(NetworkAndProfileWords, CountThatCannotBeTheThingsPlacedRefuses) {
    MadeUpWords words(0x6e6f6e65);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const std::string noun = words.noun(), verb = words.word(), name = capitalised(words.word());
        const std::string said[] = {
            "We can " + verb + " 4.",                      // as many as the candidate places: no choice left
            "For " + noun + " 2, on the west side.",       // a label: "<noun> 2"
            "We can " + verb + " 2 residents.",             // a count of people
            "We can " + verb + " 2 " + noun + ", or 3.",   // two counts
            "We can " + verb + " 2.5 " + noun + ".",       // no whole count
            name + " " + noun + " 2 is open.",             // a label again
        };
        const std::string q = said[round % 6] + kCoverNetwork;
        SCOPED_TRACE(q);
        const JsonValue reply = ask(q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

// ---- codes of items and pairs of neighbours

std::string values_text(const std::vector<double>& v) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + qv::json_write(qv::json_from_f64(v[i]));
    return out + "]";
}

TEST(NetworkAndProfileWords, HemisphereLettersAsCodesOfItems) {
    MadeUpWords words(0x636f6465);
    const char* letters[] = {"W", "S", "N", "E"};
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const std::string p = letters[round % 4];
        std::vector<double> y;
        std::string items;
        for (int i = 1; i <= 6; ++i) {
            y.push_back(static_cast<double>(words.below(900) + 100) / 10.0 + 0.1);
            items += (i > 1 ? ", " : "") + p + std::to_string(i) + " " + qv::json_write(qv::json_from_f64(y.back()));
        }
        const std::string q = words.noun() + " per " + words.word() + ": " + items + ". Neighbouring " + words.noun() +
                              ": " + p + "1-" + p + "2, " + p + "2-" + p + "3, " + p + "3-" + p + "4, " + p + "4-" + p +
                              "5, " + p + "5-" + p + "6, " + p + "1-" + p + "4. Local Moran's I of each?";
        SCOPED_TRACE(q);
        const JsonValue reply = ask(q);
        EXPECT_TRUE(solved_by(reply, "geo_local_morans_i")) << qv::json_write(reply);
        EXPECT_EQ(input_of(reply, "y"), values_text(y));
    }
    // the receiver's form alone still reads as an angle
    const JsonValue one = ask("Convert W014 24.702 to decimal degrees");
    EXPECT_EQ(qv::json_get_string(one, "outcome"), "SOLVED") << qv::json_write(one);
}

// The weights of the pairs "<P>1-<P>2 ..." over six items in order.
std::string path_weights(int n) {
    std::string out = "[";
    for (int i = 0; i < n; ++i) {
        out += i ? ",[" : "[";
        for (int j = 0; j < n; ++j) out += std::string(j ? "," : "") + (std::abs(i - j) == 1 ? "1.0" : "0.0");
        out += "]";
    }
    return out + "]";
}

TEST(NetworkAndProfileWords, PairsOfNeighboursAsWritten) {
    MadeUpWords words(0x70616972);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        std::string p = words.word().substr(0, 2);
        for (char& ch : p) ch = static_cast<char>(ch - 'a' + 'A');
        const auto l = [&](int i) { return p + std::to_string(i); };
        std::string items, pairs_slash;
        for (int i = 0; i < 6; ++i) items += (i ? ", " : "") + l(i) + " " + std::to_string(10 + 7 * i + round);
        for (int i = 0; i + 1 < 6; ++i) pairs_slash += (i ? ", " : "") + l(i) + "/" + l(i + 1);
        const std::string forms[] = {
            // a slash between the pair's labels
            "Spatial lag of " + words.noun() + ": " + items + ". Adjacent " + words.noun() + ": " + pairs_slash + ".",
            // begun and left to go on
            "Spatial lag of " + words.noun() + ": " + items + ". " + capitalised(words.noun()) +
                " are neighbours when they touch (" + l(0) + "-" + l(1) + ", " + l(1) + "-" + l(2) + ", ...).",
        };
        for (const std::string& q : forms) {
            SCOPED_TRACE(q);
            const JsonValue reply = ask(q + " Row-standardised weights.");
            EXPECT_TRUE(solved_by(reply, "geo_spatial_lag")) << qv::json_write(reply);
            EXPECT_EQ(input_of(reply, "W"), path_weights(6));
        }
        // pairs that do not go on by one leave nothing to go on with
        const std::string gaps = "Spatial lag of " + words.noun() + ": " + items + ". Neighbours: " + l(0) + "-" + l(1) +
                                 ", " + l(2) + "-" + l(3) + ", ...";
        EXPECT_NE(qv::json_get_string(ask(gaps), "outcome"), "SOLVED") << gaps;
    }
}

TEST(NetworkAndProfileWords, NeighbourListsOneAreaToALine) {
    MadeUpWords words(0x6c697374);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        std::string p = words.word().substr(0, 2);
        for (char& ch : p) ch = static_cast<char>(ch - 'a' + 'A');
        const auto l = [&](int i) { return p + std::to_string(i + 1); };
        std::string items;
        for (int i = 0; i < 4; ++i) items += (i ? ", " : "") + l(i) + " " + std::to_string(20 + 9 * i + round);
        // a ring: each area beside the one before and the one after it
        std::string lists;
        for (int i = 0; i < 4; ++i) lists += "\n" + l(i) + ": " + l((i + 3) % 4) + ", " + l((i + 1) % 4);
        const std::string q = capitalised(words.noun()) + " by " + words.word() + ": " + items + ".\nNeighbour lists:" +
                              lists + "\nLISA: local Moran's I per " + words.word() + " (row-standardised).";
        SCOPED_TRACE(q);
        const JsonValue reply = ask(q);
        EXPECT_TRUE(solved_by(reply, "geo_local_morans_i")) << qv::json_write(reply);
        EXPECT_EQ(input_of(reply, "W"), "[[0.0,1.0,0.0,1.0],[1.0,0.0,1.0,0.0],[0.0,1.0,0.0,1.0],[1.0,0.0,1.0,0.0]]");
    }
    // lists that are not mutual are no contiguity
    const JsonValue one_way = ask("Local Moran's I: K1 20, K2 30, K3 25, K4 40.\nNeighbour lists:\nK1: K2\nK2: K3\n"
                                  "K3: K4\nK4: K1");
    EXPECT_NE(qv::json_get_string(one_way, "outcome"), "SOLVED") << qv::json_write(one_way);
}

TEST(NetworkAndProfileWords, LabelRangeAndSlashedValues) {
    const std::string q =
        "Counts for 6 plots (K0-K5): 34.2 / 41.5 / 28.9 / 52.3 / 47.8 / 22.4. Neighbour pairs: K0-K1, K1-K2, K2-K3, "
        "K3-K4, K4-K5, K0-K3. Moran's I with binary weights, not row-standardised?";
    const JsonValue reply = ask(q);
    EXPECT_TRUE(solved_by(reply, "geo_morans_i")) << qv::json_write(reply);
    EXPECT_EQ(input_of(reply, "y"), "[34.2,41.5,28.9,52.3,47.8,22.4]");
    // a range that names another count of labels than values names none of them
    const std::string other = "Counts for plots (K0-K6): 34.2 / 41.5 / 28.9 / 52.3 / 47.8 / 22.4. Neighbour pairs: "
                              "K0-K1, K1-K2, K2-K3, K3-K4, K4-K5, K0-K3. Moran's I with binary weights?";
    EXPECT_NE(qv::json_get_string(ask(other), "outcome"), "SOLVED");
    // a date is no list of values
    const std::string date = "Moran's I of 12 / 05 / 2024 with neighbour pairs 0-1, 1-2";
    EXPECT_NE(qv::json_get_string(ask(date), "outcome"), "SOLVED");
}

TEST(NetworkAndProfileWords, ValuesAfterTheNumbersOfTheirAreas) {
    MadeUpWords words(0x6e756d62);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const int first = round % 2;  // numbered from 0 or from 1
        std::vector<double> y;
        std::string items;
        for (int i = 0; i < 5; ++i) {
            y.push_back(static_cast<double>(10 + words.below(500)));
            items += (i ? ", " : "") + std::to_string(first + i) + ": " + qv::json_write(qv::json_from_f64(y.back()));
        }
        const auto n = [&](int i) { return std::to_string(first + i); };
        const std::string q = capitalised(words.noun()) + " per " + words.word() + ": " + items + ". Neighbours: " + n(0) +
                              "-" + n(1) + ", " + n(1) + "-" + n(2) + ", " + n(2) + "-" + n(3) + ", " + n(3) + "-" + n(4) +
                              ", " + n(0) + "-" + n(4) + ". Local Getis-Ord Gi of every " + words.word() + "?";
        SCOPED_TRACE(q);
        const JsonValue reply = ask(q);
        EXPECT_TRUE(solved_by(reply, "geo_local_getis_ord_gi")) << qv::json_write(reply);
        EXPECT_EQ(input_of(reply, "y"), values_text(y));
    }
    // numbers that skip an area name no run of them
    const JsonValue gap = ask("Local Getis-Ord Gi: 0: 210, 1: 340, 3: 95, 4: 480. Neighbours: 0-1, 1-3, 3-4, 0-4.");
    EXPECT_NE(qv::json_get_string(gap, "outcome"), "SOLVED") << qv::json_write(gap);
}

TEST(NetworkAndProfileWords, NodeNounOfTheQuestionNamesTheOrigin) {
    MadeUpWords words(0x6e6f6465);
    const std::string network = " Network minutes: 0-1 6, 1-2 5, 2-3 7, 0-4 9, 4-5 4, 5-3 6, 4-6 8, 6-3 10. Huff model "
                                "with alpha 1 and beta 2. Probabilities?";
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const std::string node = words.word(), store = words.noun();
        const std::string nodes = node + (node.back() == 's' ? "es" : "s");
        const std::string q = "Which " + words.word() + " will " + words.noun() + " from " + node + " 0 choose? " +
                              capitalised(store) + " at " + nodes + " 3, 5 and 6 with 45000, 28000 and 60000 m2." + network;
        SCOPED_TRACE(q);
        const JsonValue reply = ask(q);
        EXPECT_TRUE(solved_by(reply, "geo_huff_model")) << qv::json_write(reply);
        EXPECT_EQ(input_of(reply, "origin"), "0.0");
    }
    // each site's value after a colon with a unit of its own, the sites apart by semicolons
    const JsonValue colon = ask("Drive minutes: 0-1 4, 1-2 6, 0-3 7, 3-4 5, 2-5 8, 4-5 6. Stores (node 2: 42,000 m\u00b2; "
                                "node 5: 65,000 m\u00b2; node 4: 28,000 m\u00b2), households at node 3, alpha 0.8, beta "
                                "1.8. Huff probabilities?");
    EXPECT_TRUE(solved_by(colon, "geo_huff_model")) << qv::json_write(colon);
    EXPECT_EQ(input_of(colon, "attractiveness"), "[42000.0,65000.0,28000.0]");
    // a time after the colon is a limit, not a store's value
    const JsonValue timed = ask("Drive minutes: 0-1 4, 1-2 6, 0-3 7, 3-4 5, 2-5 8, 4-5 6. Stores (node 2: 42 min; "
                                "node 5: 65 min; node 4: 28 min), households at node 3, alpha 0.8, beta 1.8. Huff "
                                "probabilities?");
    EXPECT_NE(qv::json_get_string(timed, "outcome"), "SOLVED") << qv::json_write(timed);
    // a noun that numbers no list of the network's nodes names no node
    const JsonValue other = ask("Which mall will riders from gate 0 choose? Malls at stops 3, 5 and 6 with 45000, 28000 "
                                "and 60000 m2." + network);
    EXPECT_NE(qv::json_get_string(other, "outcome"), "SOLVED") << qv::json_write(other);
}

// ---- profiles

TEST(NetworkAndProfileWords, ProfileSpacingMakesOrChecksTheDistances) {
    MadeUpWords words(0x70726f66);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const int step = 50 * (1 + static_cast<int>(words.below(6)));
        std::vector<double> z;
        std::string heights;
        for (int i = 0; i < 6; ++i) {
            z.push_back(200.0 + static_cast<double>(words.below(40)));
            heights += (i ? ", " : "") + qv::json_write(qv::json_from_f64(z.back()));
        }
        const std::string thing = words.noun();
        const std::string q = "Ground heights every " + std::to_string(step) + " m from the " + words.word() + ": " +
                              heights + ". Eye 1.7 m above the ground, the " + thing +
                              " 2 m up. No earth-curvature correction. Which points are visible?";
        SCOPED_TRACE(q);
        const JsonValue reply = ask(q);
        EXPECT_TRUE(solved_by(reply, "geo_line_of_sight_profile")) << qv::json_write(reply);
        std::vector<double> d;
        for (int i = 0; i < 6; ++i) d.push_back(static_cast<double>(step * i));
        EXPECT_EQ(input_of(reply, "d"), values_text(d));
        EXPECT_EQ(input_of(reply, "z"), values_text(z));
    }
    // distances that do not keep the spacing said
    const std::string off = "Profile every 100 m: d = 0, 100, 250, 300 m, z = 220, 226, 231, 219 m. Observer height 6 m, "
                            "target height 10 m, no curvature. Which points are visible?";
    EXPECT_NE(qv::json_get_string(ask(off), "outcome"), "SOLVED");
    const std::string kept = "Profile every 100 m: d = 0, 100, 200, 300 m, z = 220, 226, 231, 219 m. Observer height 6 m, "
                             "target height 10 m, no curvature. Which points are visible?";
    EXPECT_TRUE(solved_by(ask(kept), "geo_line_of_sight_profile"));
}

// ---- results, bins and links

TEST(NetworkAndProfileWords, ScalesBinsAndTwoWayLinks) {
    const std::string window = "3x3 elevations from the 2 m DEM, top row = north:\n208.6, 209.3, 210.4\n207.9, 208.8, "
                               "209.7\n207.1, 207.6, 208.5\nLight from azimuth 315°, altitude 45°: what hillshade value ";
    EXPECT_TRUE(solved_by(ask(window + "(0-255, not rounded)?"), "geo_hillshade"));
    EXPECT_NE(qv::json_get_string(ask(window + "(0-100, not rounded)?"), "outcome"), "SOLVED");

    // a window's cell size, which the ruggedness of its heights does not use
    const std::string rugged = "SRTM 30 m window around the site (m), north row first:\n512 524 531\n507 519 536\n"
                               "498 511 528\nTRI (Riley), TPI and relief at the centre?";
    EXPECT_TRUE(solved_by(ask(rugged), "geo_terrain_ruggedness"));
    // a capability that takes the cell size reads it
    const JsonValue slope = ask("SRTM 30 m window (m), north row first:\n512 524 531\n507 519 536\n498 511 528\n"
                                "Slope and aspect (Horn) at the centre?");
    EXPECT_EQ(input_of(slope, "cell_size"), R"("30 m")") << qv::json_write(slope);

    const std::string samples = "Semivariogram of these points (x, y in km, value in m):\n0, 0, 2210\n3.2, 1.1, 2255\n"
                                "6.9, 0.4, 2302\n1.4, 5.6, 2188\n8.8, 4.9, 2341\nLag bins ";
    const JsonValue km = ask(samples + "0-5, 5-10 and 10-20 km?");
    EXPECT_EQ(input_of(km, "bin_edges"), "[0.0,5.0,10.0,20.0]") << qv::json_write(km);
    EXPECT_NE(qv::json_get_string(ask(samples + "0-5, 5-10 and 10-20 m?"), "outcome"), "SOLVED");

    const std::string links = "0<->1 2.6 ms; 1<->2 1.9 ms; 2<->3 3.4 ms; 3<->0 2.2 ms; 1<->3 3.6 ms. Shimbel index of "
                              "each node?";
    const JsonValue both = ask("Links with one-way latency in ms: " + links);
    EXPECT_TRUE(solved_by(both, "geo_shimbel_index")) << qv::json_write(both);
    EXPECT_EQ(input_of(both, "edges"), R"("0-1 2.6; 1-2 1.9; 2-3 3.4; 3-0 2.2; 1-3 3.6")");
    // links said to run one way, or one written so, are no undirected network
    EXPECT_NE(qv::json_get_string(ask("One-way links: " + links), "outcome"), "SOLVED");
    EXPECT_NE(qv::json_get_string(ask("Links with one-way latency in ms: 0->1 2.6 ms; " + links), "outcome"), "SOLVED");
}

}  // namespace
