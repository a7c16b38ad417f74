// Areas written by name, each given its value, and neighbours named by them:
// made-up names, nouns and codes, the pairs written in another order than
// the values, as one word with a dash or a slash, or as clauses ("A borders
// B and C"). The weights follow the order the values are written in. Each
// form has its twins, which must refuse: a pair naming an area without a
// value, a name given two values, a name in the list without its value.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::MadeUpWords;
using qv::JsonValue;

constexpr int kRounds = 12;
constexpr int kAreas = 5;

JsonValue ask(const std::string& q) { return qv::answer_question(geo::domain_model(), q); }

std::string outcome(const JsonValue& reply) { return std::string(qv::json_get_string(reply, "outcome")); }

std::string input_of(const JsonValue& reply, std::string_view name) {
    const JsonValue* inputs = qv::json_get(reply, "inputs");
    const JsonValue* v = inputs ? qv::json_get(*inputs, name) : nullptr;
    return v ? qv::json_write(*v) : std::string();
}

std::string number(double x) { return qv::json_write(qv::json_from_f64(x)); }

// The binary weights of the pairs over n areas, as the reply writes them.
std::string weights(int n, const std::vector<std::pair<int, int>>& pairs) {
    std::vector<std::vector<bool>> a(n, std::vector<bool>(n, false));
    for (const auto& [i, j] : pairs) a[i][j] = a[j][i] = true;
    std::string out = "[";
    for (int i = 0; i < n; ++i) {
        out += i ? ",[" : "[";
        for (int j = 0; j < n; ++j) out += std::string(j ? "," : "") + (a[i][j] ? "1.0" : "0.0");
        out += "]";
    }
    return out + "]";
}

// A ring of five areas and one chord, written neither in the values' order
// nor each pair's first area first.
const std::vector<std::pair<int, int>> kPairs = {{3, 2}, {0, 1}, {4, 0}, {2, 1}, {3, 4}, {1, 4}};

struct Areas {
    std::vector<std::string> names;
    std::vector<double> values;
};

Areas made_up_areas(MadeUpWords& words, int round) {
    Areas a;
    for (int i = 0; i < kAreas; ++i) {
        // names, single capitals or codes of letters and a number
        if (round % 3 == 0) {
            a.names.push_back(words.name());
        } else if (round % 3 == 1) {
            // no hemisphere letter, and no "I" of "Moran's I"
            static constexpr std::string_view kLetters = "ABCDFGHJKLMPQRTUVXYZ";
            a.names.push_back(std::string(1, kLetters[(round + 3 * i) % kLetters.size()]));
        } else {
            std::string code = words.word().substr(0, 2);
            for (char& c : code) c = static_cast<char>(c - 'a' + 'A');
            if (code == "FL") code = "FK";  // "FL36" writes a flight level
            a.names.push_back(code + std::to_string((7 * i + round) % 10 + 10 * i));
        }
        a.values.push_back(static_cast<double>(words.below(900) + 100) / 10.0);
    }
    // distinct single capitals: no two areas share one
    std::sort(a.names.begin(), a.names.end());
    a.names.erase(std::unique(a.names.begin(), a.names.end()), a.names.end());
    return a;
}

std::string values_written(const Areas& a, int form) {
    std::string out;
    for (std::size_t i = 0; i < a.names.size(); ++i) {
        if (form == 0) out += (i ? ", " : "") + a.names[i] + " " + number(a.values[i]);
        if (form == 1) out += (i ? "; " : "") + a.names[i] + ": " + number(a.values[i]);
        if (form == 2) out += (i ? (i + 1 == a.names.size() ? " and " : ", ") : "") + a.names[i] + " = " + number(a.values[i]);
    }
    return out;
}

std::string pairs_written(const Areas& a, const std::vector<std::pair<int, int>>& pairs, const std::string& mark) {
    std::string out;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        out += (k ? ", " : "") + a.names[pairs[k].first] + mark + a.names[pairs[k].second];
    }
    return out;
}

std::string values_json(const Areas& a) {
    std::string out = "[";
    for (std::size_t i = 0; i < a.values.size(); ++i) out += (i ? "," : "") + number(a.values[i]);
    return out + "]";
}

TEST(NamedAreas, PairsOfNamesGiveTheWeightsInTheOrderOfTheValues) {
    MadeUpWords words(0x6e616d65);
    const char* marks[] = {"-", "\u2013", "/"};
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const Areas a = made_up_areas(words, round);
        if (a.names.size() != kAreas) continue;
        const std::string noun = words.noun();
        const std::string q = "Spatial lag of " + words.noun() + " by " + words.word() + ": " +
                              values_written(a, round % 3) + ". Neighbouring " + noun + ": " +
                              pairs_written(a, kPairs, marks[round % 3]) + ". Row-standardised weights.";
        SCOPED_TRACE(q);
        const JsonValue reply = ask(q);
        EXPECT_EQ(outcome(reply), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(input_of(reply, "y"), values_json(a));
        EXPECT_EQ(input_of(reply, "W"), weights(kAreas, kPairs));
    }
}

TEST(NamedAreas, ClausesNameEachAreasNeighbours) {
    MadeUpWords words(0x636c6175);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const Areas a = made_up_areas(words, round);
        if (a.names.size() != kAreas) continue;
        const auto& n = a.names;
        const char* verbs[] = {"borders", "touches", "is adjacent to", "shares a border with"};
        const std::string verb = verbs[round % 4];
        // the same ring and chord, each pair said once
        const std::string clauses = n[0] + " " + verb + " " + n[1] + " and " + n[4] + "; " + n[1] + " " + verb + " " +
                                    n[2] + ", " + n[4] + "; " + n[3] + " " + verb + " " + n[2] + " and " + n[4] + ".";
        const std::string q = "Local Moran's I of " + words.noun() + ": " + values_written(a, round % 3) + ". " + clauses +
                              " Row-standardised weights.";
        SCOPED_TRACE(q);
        const JsonValue reply = ask(q);
        EXPECT_EQ(outcome(reply), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(input_of(reply, "y"), values_json(a));
        EXPECT_EQ(input_of(reply, "W"), weights(kAreas, kPairs));
    }
}

TEST(NamedAreas, TwinsThatLeaveTheAreasUnclearRefuse) {
    MadeUpWords words(0x7477696e);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const Areas a = made_up_areas(words, round);
        if (a.names.size() != kAreas) continue;
        const std::string stray = round % 3 == 1 ? "Q" : words.name();
        if (std::find(a.names.begin(), a.names.end(), stray) != a.names.end()) continue;
        const std::string values = values_written(a, 0);
        const std::string pairs = pairs_written(a, kPairs, "-");
        const std::string tail = " Row-standardised weights.";
        const std::string lead = "Spatial lag of " + words.noun() + ": ";
        struct Twin {
            std::string question;
            std::string named;  // the name the refusal says
        };
        const Twin twins[] = {
            // a pair naming an area the question gives no value
            {lead + values + ". Neighbours: " + pairs + ", " + a.names[2] + "-" + stray + "." + tail, stray},
            // a clause naming one
            {lead + values + ". " + a.names[0] + " borders " + a.names[1] + " and " + stray + "." + tail, stray},
            // a name given two values
            {lead + values + ", " + a.names[1] + " " + number(a.values[0] + 1.0) + ". Neighbours: " + pairs + "." + tail,
             a.names[1]},
            // a name in the list without its value: fewer values than names
            {lead + values + ", " + stray + ", " + a.names[0] + "x 4.5. Neighbours: " + pairs + "." + tail, stray},
        };
        for (const Twin& twin : twins) {
            SCOPED_TRACE(twin.question);
            const JsonValue reply = ask(twin.question);
            EXPECT_NE(outcome(reply), "SOLVED") << qv::json_write(reply);
            EXPECT_NE(qv::json_get_string(reply, "message").find(twin.named), std::string::npos) << qv::json_write(reply);
        }
    }
}

}  // namespace

namespace {

// Nodes named by made-up words, edges written without lengths, and a
// numbering of the names the question states: read where it is the order
// the reader numbers the names in, refused where it is another.
TEST(NamedAreas, NodesByNameWithoutLengthsAndTheirNumbering) {
    MadeUpWords words(0x6e6f6473);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        std::vector<std::string> n;
        for (int i = 0; i < 4; ++i) n.push_back(words.name());
        const std::string edges = n[0] + "-" + n[1] + ", " + n[1] + "-" + n[2] + ", " + n[2] + "-" + n[3] + ", " + n[3] +
                                  "-" + n[0] + ", " + n[0] + "-" + n[2];
        const std::string numbering = n[0] + ", " + n[1] + ", " + n[2] + ", " + n[3] + " = ";
        const std::string q = "Network connectivity indices (alpha, beta, gamma) of the links " + edges;
        SCOPED_TRACE(q);
        const JsonValue reply = ask(q);
        EXPECT_EQ(outcome(reply), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(input_of(reply, "edges"), "\"0-1; 1-2; 2-3; 3-0; 0-2\"");
        const JsonValue said = ask(q + "; nodes " + numbering + (round % 2 ? "1, 2, 3, 4" : "0, 1, 2, 3"));
        EXPECT_EQ(outcome(said), "SOLVED") << qv::json_write(said);
        // another numbering than the order the names are first written in
        const JsonValue other = ask(q + "; nodes " + numbering + "1, 0, 2, 3");
        EXPECT_NE(outcome(other), "SOLVED") << qv::json_write(other);
        // a length on some edges only
        const JsonValue mixed = ask("Network connectivity indices (alpha, beta, gamma) of the links " + n[0] + "-" + n[1] +
                                    " 4, " + n[1] + "-" + n[2] + ", " + n[2] + "-" + n[0]);
        EXPECT_NE(outcome(mixed), "SOLVED") << qv::json_write(mixed);
    }
}

// A profile's spacing that makes its distances is placed, not said unused.
TEST(NamedAreas, SpacingThatMakesTheProfilesDistancesIsPlaced) {
    const JsonValue reply = ask("Can an observer 2 m tall at the start of the terrain profile 100, 102, 110, 104, 101, 99 "
                                "with 50 m spacing see a target 1 m tall at the end?");
    EXPECT_EQ(input_of(reply, "d"), "[0.0,50.0,100.0,150.0,200.0,250.0]");
    EXPECT_EQ(input_of(reply, "z"), "[100.0,102.0,110.0,104.0,101.0,99.0]");
    EXPECT_EQ(qv::json_write(reply).find("Not used: 50 m"), std::string::npos) << qv::json_write(reply);
}

}  // namespace
