// A number is weighed by its kind, whatever words the question uses: a count
// fills a count input only when it counts that input's thing, a number set
// aside as context that an input could take leaves the reading in doubt, and
// a word in a unit's place that no table knows is refused, never read as
// metres. The questions are rewritten with made-up nouns, unit words and
// names from a seeded generator of syllables, so that no list of words can
// pass them; QV_FUZZ_LONG=1 runs ten times as many.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/question_reading.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/reader/input_kinds.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace {

// Words no one has written: two or three syllables joined at random.
class MadeUpWords {
public:
    explicit MadeUpWords(std::uint64_t seed) : rng_(seed) {}

    std::string word() {
        static const char* const onsets[] = {"b", "bl", "dr", "f", "fl", "g", "gr", "j", "k", "kw", "v", "z",
                                             "zn", "pl", "qu", "sn", "tw", "w", "th", "sk"};
        static const char* const vowels[] = {"a", "e", "i", "o", "u", "oo", "ai", "ee", "ou"};
        static const char* const codas[] = {"", "", "b", "g", "k", "rb", "rt", "nd", "z", "x", "lp"};
        std::string w;
        const std::size_t syllables = 2 + pick(2);
        for (std::size_t i = 0; i < syllables; ++i) {
            w += onsets[pick(std::size(onsets))];
            w += vowels[pick(std::size(vowels))];
            w += codas[pick(std::size(codas))];
        }
        return w;
    }
    // "flurbs": a made-up noun in its plural; "-us" and "-is" end singulars ("bonus", "analysis")
    std::string plural() {
        std::string w = word();
        if (w.back() == 'u' || w.back() == 'i') w += 'b';
        return w + "s";
    }
    // "Zorblat": a made-up name
    std::string name() {
        std::string w = word();
        w[0] = static_cast<char>(w[0] - 'a' + 'A');
        return w;
    }
    int small() { return 2 + static_cast<int>(pick(8)); }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    std::mt19937_64 rng_;
};

std::size_t cases_per_form() { return std::getenv("QV_FUZZ_LONG") ? 400 : 40; }

struct Reply {
    std::string outcome;
    std::string key;
    std::string message;
    qv::JsonValue reply;
};

Reply ask(const std::string& question) {
    Reply r;
    r.reply = qv::answer_question(geo::domain_model(), question);
    r.outcome = std::string(geo_test::outcome_of(r.reply));
    r.key = std::string(qv::json_get_string(r.reply, "capability"));
    r.message = std::string(qv::json_get_string(r.reply, "message"));
    return r;
}

// The input as the reply reads it, compactly written; empty when absent.
std::string input_of(const Reply& r, const char* symbol) {
    const qv::JsonValue* inputs = qv::json_get(r.reply, "inputs");
    const qv::JsonValue* v = inputs ? qv::json_get(*inputs, symbol) : nullptr;
    return v ? qv::json_write(*v) : std::string();
}

const char* const kTmStart =
    "Transverse Mercator of 48.85 N 2.35 E, latitude of origin 0, central meridian 3 E, scale factor 0.9996, "
    "WGS84, false easting 500000 ";
const char* const kGsdStart = "Ground sample distance: pixel pitch 4.4 µm, focal length 8.8 mm, altitude 120 m, ";

TEST(NumberKinds, NumbersOfAnotherKindAreRefusedNamingWhatIsNotRead) {
    struct Row {
        const char* question;
        const char* named;  // the refusal names it
    };
    const Row rows[] = {
        {"Ground sample distance: pixel pitch 4.4 µm, focal length 8.8 mm, altitude 120 m, 5472 columns of pixels "
         "(2 batteries, 3 flights)",
         "2 batteries' counts batteries"},
        {"Transverse Mercator of 48.85 N 2.35 E, latitude of origin 0, central meridian 3 E, scale factor 0.9996, "
         "WGS84, false easting 500000 links, false northing 0 m",
         "'links' is not a unit this program knows"},
        {"Rank-size rule: the capital has 8900000 inhabitants, then 2100000, 1500000, 900000 and 650000",
         "'8900000 inhabitants' could be the populations"},
        {"Polar stereographic of 75 N 30 W, north pole, standard parallel 70 N, central meridian 45 W, WGS84, false "
         "easting 2000000 Indian yards",
         "'Indian yards' is not a unit this program knows"},
        {"Service area from node 0 with cutoff 4 km on edges (0,1,1.5), (1,2,2), (0,2,4.5), (2,3,1), (3,4,2.5) "
         "(furlongs)",
         "'furlongs' is not a unit this program knows"},
        {"Geodesic destination from 45 N 7 E, azimuth 45, 10 km per leg, 3 legs, WGS84",
         "'10 km per leg' is for each leg"},
        // a number of no kind said with the things another input is made of
        {"Service area from node 0, cutoff 4 links, edges 0-1 2, 1-2 3, 0-2 6, 2-3 1, 3-4 4",
         "'4 links' counts links, not the maximum network distance"},
        // an input with a default takes no number said of another thing
        {"Transverse Mercator projection: lat = 52.5, lon = 13.4, lat0 = 0, lon0 = 15, k0 = 0.9996, ellipsoid = GRS80, "
         "FE = 500000 m. The bridge at Ardley is 44669 m long.",
         "'44669 m' is said of"},
    };
    for (const Row& row : rows) {
        const Reply r = ask(row.question);
        EXPECT_NE(r.outcome, "SOLVED") << row.question;
        EXPECT_NE(r.message.find(row.named), std::string::npos) << row.question << "\n" << r.message;
    }
}

TEST(NumberKinds, CountsOfTheInputsThingAndUnitsSaidForARunAreRead) {
    const geo_test::ReadingCase cases[] = {
        {"Ground sample distance: pixel pitch 4.4 µm, focal length 8.8 mm, altitude 120 m, 5472 pixels across (2 "
         "batteries, 3 flights)",
         "geo_ground_sample_distance",
         R"({"pixel_pitch":"4.4 µm","focal_length":"8.8 mm","altitude":"120 m","pixels":5472})"},
        // the unit after the run of edges is theirs: 4 km over lengths in miles
        // a count of columns of pixels counts pixels
        {"Ground sample distance: pixel pitch 4.4 µm, focal length 8.8 mm, altitude 120 m, 5472 columns of pixels",
         "geo_ground_sample_distance",
         R"({"pixel_pitch":"4.4 µm","focal_length":"8.8 mm","altitude":"120 m","pixels":5472})"},
        {"Service area from node 0 with cutoff 4 km on edges (0,1,1.5), (1,2,2), (0,2,4.5), (2,3,1), (3,4,2.5) "
         "(miles)",
         "geo_service_area",
         R"({"edges":"0-1 1.5; 1-2 2; 0-2 4.5; 2-3 1; 3-4 2.5","source":0.0,"cutoff":2.485484768949336})"},
        {"Service area from node 0 with cutoff 4 km on edges (0,1,1.5), (1,2,2), (0,2,4.5), (2,3,1), (3,4,2.5) "
         "(nautical miles)",
         "geo_service_area",
         R"({"edges":"0-1 1.5; 1-2 2; 0-2 4.5; 2-3 1; 3-4 2.5","source":0.0,"cutoff":2.159827213822894})"},
    };
    for (const geo_test::ReadingCase& c : cases) geo_test::expect_read_and_solved(geo::domain_model(), c);
}

TEST(NumberKinds, AMadeUpWordInAUnitsPlaceIsRefusedNamingIt) {
    MadeUpWords words(72001);
    for (std::size_t i = 0; i < cases_per_form(); ++i) {
        std::string unit = i % 2 ? words.plural() : words.word();
        if (i % 3 == 0) unit[0] = static_cast<char>(unit[0] - 'a' + 'A');  // "500000 Flurbs"
        std::string gsd = kGsdStart;
        gsd.replace(gsd.find("120 m"), 5, "120 " + unit);
        const std::string forms[] = {
            std::string(kTmStart) + unit + ", false northing 0 m",
            std::string(kTmStart) + unit,
            "Transverse Mercator of 48.85 N 2.35 E, latitude of origin 0, central meridian 3 E, scale factor 0.9996, "
            "WGS84, FE = 500000 " + unit,
            "Lambert conformal conic of 35 N 100 W, standard parallels 33 and 45, origin 23 N 96 W, GRS80, false "
            "easting 2000000 " + unit,
            "Polar stereographic of 75 N 30 W, north pole, standard parallel 70 N, central meridian 45 W, WGS84, "
            "false easting 2000000 " + unit,
            gsd + "5472 pixels across",
            "Geodesic destination from 50 N 1 W, azimuth 45, distance 12 " + unit,
            // beside another number of the same value the input's own words name
            std::string(kTmStart) + "m, false northing 0 " + unit,
        };
        for (const std::string& q : forms) {
            const Reply r = ask(q);
            EXPECT_NE(r.outcome, "SOLVED") << q;
            EXPECT_NE(r.message.find("'" + unit + "'"), std::string::npos) << q << "\n" << r.message;
        }
        // a number of no kind, and a list of distances in any unit, take no word no table knows
        const std::string plural = words.plural();
        for (const std::string& q :
             {"If 2.5 cm on the map is 750 " + plural + " on the ground, what is the scale?",
              "Density gradient: densities 12000, 8000, 5200, 3100, 2000 per km2 at 1, 3, 5, 7, 9 " + plural +
                  " from the centre"}) {
            const Reply r = ask(q);
            EXPECT_NE(r.outcome, "SOLVED") << q;
            EXPECT_NE(r.message.find("'" + plural + "'"), std::string::npos) << q << "\n" << r.message;
        }
        // a length for each of something is not the length
        const std::string thing = words.word();
        for (const std::string& q : {"Geodesic destination from 45 N 7 E, azimuth 45, 10 km per " + thing + ", WGS84",
                                     "Rhumb line destination from 50 N 1 W, bearing 45, 12 nmi per " + thing}) {
            const Reply r = ask(q);
            EXPECT_NE(r.outcome, "SOLVED") << q;
            EXPECT_NE(r.message.find("per " + thing + "'"), std::string::npos) << q << "\n" << r.message;
        }
        // a unit said for a run of edges
        const std::string run = "Service area from node 0 with cutoff 4 km on edges (0,1,1.5), (1,2,2), (0,2,4.5), "
                                "(2,3,1), (3,4,2.5) (" + unit + ")";
        const Reply r = ask(run);
        EXPECT_NE(r.outcome, "SOLVED") << run;
        EXPECT_NE(r.message.find("'" + unit + "'"), std::string::npos) << run << "\n" << r.message;
    }
}

TEST(NumberKinds, ACountOfAnotherThingNeverFillsACount) {
    MadeUpWords words(72002);
    for (std::size_t i = 0; i < cases_per_form(); ++i) {
        const std::string a = words.plural();
        const std::string b = words.plural();
        const std::string n = std::to_string(words.small());
        const std::string m = std::to_string(words.small() + 10);
        // the pixel count said in its own words, a count of other things beside it
        for (const std::string& q : {std::string(kGsdStart) + "5472 pixels across (" + n + " " + a + ", " + m + " " + b + ")",
                                     std::string(kGsdStart) + n + " " + a + ", 5472 px wide",
                                     std::string(kGsdStart) + "5472 " + a + " of pixels (" + n + " " + b + ")"}) {
            const Reply r = ask(q);
            if (r.outcome == "SOLVED") EXPECT_EQ(input_of(r, "pixels"), "5472") << q;
        }
        // counts of other things aside, the pixel count said as such is read
        const std::string aside = std::string(kGsdStart) + "5472 pixels across (" + n + " " + a + ")";
        const Reply solved = ask(aside);
        EXPECT_EQ(solved.outcome, "SOLVED") << aside << "\n" << solved.message;
        EXPECT_EQ(input_of(solved, "pixels"), "5472") << aside;
        // the only count is of another thing: it fills no pixel count
        const std::string other = std::string(kGsdStart) + "5472 " + a + " (" + n + " " + b + ")";
        const Reply r = ask(other);
        EXPECT_NE(r.outcome, "SOLVED") << other << "\n" << qv::json_write(r.reply);
    }
}

TEST(NumberKinds, ACountOfPeopleBesidePopulationsIsOneOfThem) {
    MadeUpWords words(72003);
    const std::vector<std::string> all = {"8900000", "2100000", "1500000", "900000", "650000"};
    for (std::size_t i = 0; i < cases_per_form(); ++i) {
        const std::string n[] = {words.name(), words.name(), words.name(), words.name(), words.name()};
        const std::string noun = i % 3 == 0 ? "people" : i % 3 == 1 ? "inhabitants" : words.plural();
        const std::string forms[] = {
            "Rank-size rule: " + n[0] + " has 8900000 " + noun + ", " + n[1] + " 2100000, " + n[2] + " 1500000, " +
                n[3] + " 900000 and " + n[4] + " 650000",
            "Rank-size rule: " + n[0] + ": 8900000 " + noun + ", " + n[1] + ": 2100000, " + n[2] + ": 1500000, " +
                n[3] + ": 900000, " + n[4] + ": 650000",
            "Rank-size rule: " + n[0] + " 8900000 " + noun + ", " + n[1] + " 2100000, " + n[2] + " 1500000, " + n[3] +
                " 900000, " + n[4] + " 650000",
            "Rank-size rule: 8900000 " + noun + " live in " + n[0] + ", 2100000 in " + n[1] + ", 1500000 in " + n[2] +
                ", 900000 in " + n[3] + " and 650000 in " + n[4],
            "Rank-size rule: the largest has 8900000 " + noun + ", then 2100000, 1500000, 900000 and 650000",
            "Rank-size: the city of " + n[0] + " is home to 8900000 " + noun + "; " + n[1] + " 2100000, " + n[2] +
                " 1500000, " + n[3] + " 900000, " + n[4] + " 650000",
            "Rank-size rule: populations 2100000, 1500000, 900000, 650000 and " + n[0] + " with 8900000 " + noun,
        };
        for (const std::string& q : forms) {
            const Reply r = ask(q);
            if (r.outcome != "SOLVED") continue;
            // solved only with every settlement's population, the first one's too
            const std::string read = input_of(r, "populations");
            for (const std::string& p : all) EXPECT_NE(read.find(p), std::string::npos) << q << "\n" << read;
        }
        // the same list without a noun is read whole
        const std::string plain = "Rank-size rule: " + n[0] + " 8900000, " + n[1] + " 2100000, " + n[2] + " 1500000, " +
                                  n[3] + " 900000, " + n[4] + " 650000";
        const Reply r = ask(plain);
        EXPECT_EQ(r.outcome, "SOLVED") << plain << "\n" << r.message;
        for (const std::string& p : all) EXPECT_NE(input_of(r, "populations").find(p), std::string::npos) << plain;
    }
}

// The plural nouns some capability of the pack counts ("pixels", "points"),
// as the pack says them: no list of this test names them.
std::vector<std::string> nouns_the_pack_counts() {
    std::vector<std::string> out;
    const qv::DomainModel& model = geo::domain_model();
    for (const qv::Procedure& p : model.pack.procedures) {
        for (const qv::InputKind& k : qv::input_kinds(model.pack, p)) {
            if (k.kind != qv::InputQuantity::Count || k.counts.empty() || k.counts.back() == 's') continue;
            const std::string plural = k.counts + "s";
            if (std::find(out.begin(), out.end(), plural) == out.end()) out.push_back(plural);
        }
    }
    return out;
}

TEST(NumberKinds, ANumberOfNoKindSaidAsACountOfThingsIsRefusedNamingThem) {
    const std::vector<std::string> nouns = nouns_the_pack_counts();
    ASSERT_FALSE(nouns.empty());
    MadeUpWords words(74081);
    std::vector<std::string> tried = nouns;
    tried.push_back("people");
    for (std::size_t i = 0; i < cases_per_form(); ++i) tried.push_back(words.plural());
    for (const std::string& noun : tried) {
        for (const std::string& q :
             {"Brightness temperature: radiance 9124 " + noun + ", K1 774.8853, K2 1321.0789",
              "Brightness temperature: radiance 9.124, K1 774.8853 " + noun + ", K2 1321.0789"}) {
            const Reply r = ask(q);
            EXPECT_NE(r.outcome, "SOLVED") << q;
            EXPECT_NE(r.message.find(noun), std::string::npos) << q << "\n" << r.message;
        }
    }
    // without the noun the same values read
    const Reply r = ask("Brightness temperature: radiance 9.124, K1 774.8853, K2 1321.0789");
    EXPECT_EQ(r.outcome, "SOLVED") << r.message;
}

TEST(NumberKinds, AScaleOfValuesIsReadOnlyWhereAResultIsGivenOnIt) {
    const std::string start = "Hillshade of 3.42 3.38 3.31 / 3.47 3.40 3.33 / 3.51 3.44 3.36, cell 0.5 m, sun altitude "
                              "45°, azimuth 315°: what hillshade value ";
    const Reply own = ask(start + "(0-255)?");
    EXPECT_EQ(own.outcome, "SOLVED") << own.message;
    std::mt19937_64 rng(74082);
    for (std::size_t i = 0; i < cases_per_form(); ++i) {
        const int top = std::uniform_int_distribution<int>(2, 9999)(rng);
        if (top == 255) continue;
        for (const std::string& written : {"(0-" + std::to_string(top) + ")?", "on a 0 to " + std::to_string(top) + " scale?"}) {
            const std::string q = start + written;
            const Reply r = ask(q);
            EXPECT_NE(r.outcome, "SOLVED") << q;
        }
    }
    for (const char* top : {"1", "10", "100", "1000", "65535"}) {
        const std::string q = start + "(0-" + top + ")?";
        const Reply r = ask(q);
        EXPECT_NE(r.outcome, "SOLVED") << q;
        EXPECT_NE(r.message.find(std::string("0-") + top + " scale"), std::string::npos) << q << "\n" << r.message;
    }
}

// A size of two whole sides and the same counts said again by their nouns
// in a bracket right after it: read once, whichever saying placed them, and
// only where the two sayings agree.
TEST(NumberKinds, CountsSaidAsASizeAndAgainByTheirNounsAreReadOnce) {
    const std::string points = "Positions (km): 0.4 0.3; 1.1 0.8; 1.8 1.5; 2.2 0.6; 0.9 2.1; 1.6 2.7; 3.4 0.9; 4.6 1.7. ";
    MadeUpWords words(74083);
    for (std::size_t i = 0; i < cases_per_form(); ++i) {
        const int cols = words.small(), rows = words.small();
        const std::string noun = i % 2 ? std::string("quadrats") : words.plural();
        const std::string size = std::to_string(cols) + " x " + std::to_string(rows) + " " + noun;
        const std::string q = points + "Split the bounding box of the points into " + size + " (" +
                              std::to_string(cols) + " columns, " + std::to_string(rows) +
                              " rows). Chi-square of the quadrat test?";
        const Reply r = ask(q);
        ASSERT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
        EXPECT_EQ(input_of(r, "nx"), std::to_string(cols)) << q;
        EXPECT_EQ(input_of(r, "ny"), std::to_string(rows)) << q;
        // a size written rows first, the bracket naming each: read as the
        // bracket says, or refused, never the other way round
        if (cols == rows) continue;
        const std::string turned = points + "Split the bounding box of the points into " + size + " (" +
                                   std::to_string(rows) + " columns, " + std::to_string(cols) +
                                   " rows). Chi-square of the quadrat test?";
        const Reply t = ask(turned);
        if (t.outcome == "SOLVED") {
            EXPECT_EQ(input_of(t, "nx"), std::to_string(rows)) << turned;
            EXPECT_EQ(input_of(t, "ny"), std::to_string(cols)) << turned;
        }
        // the bracket says other counts than the size: never read
        const std::string other = points + "Split the bounding box of the points into " + size + " (" +
                                  std::to_string(cols + rows) + " columns, " + std::to_string(rows) +
                                  " rows). Chi-square of the quadrat test?";
        EXPECT_NE(ask(other).outcome, "SOLVED") << other;
    }
}

// A whole number before a colon that heads a run of points, after a
// heading's colon or the run before it, names that run as a letter would:
// the runs are read apart, and the number is no value.
TEST(NumberKinds, ANumberHeadingARunOfPointsNamesIt) {
    MadeUpWords words(74084);
    for (std::size_t i = 0; i < cases_per_form(); ++i) {
        const int first = i % 2 ? 1990 + words.small() : words.small();
        const int second = first + 1 + words.small();
        const std::string q = words.name() + " tracks on our grid in km:\n" + std::to_string(first) +
                              ": (0, 0), (14, 22), (31, 41), (52, 55), (70, 78), (88, 104)\n" + std::to_string(second) +
                              ": (0, 0), (9, 16), (20, 31), (38, 45), (57, 62), (73, 84), (90, 101)\n"
                              "Discrete Fr\u00e9chet distance?";
        const Reply r = ask(q);
        ASSERT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
        EXPECT_EQ(input_of(r, "x1"), "[0.0,14.0,31.0,52.0,70.0,88.0]") << q;
        EXPECT_EQ(input_of(r, "x2"), "[0.0,9.0,20.0,38.0,57.0,73.0,90.0]") << q;
    }
}

}  // namespace
