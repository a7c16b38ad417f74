// Words that could change the answer are weighed whatever they are: a
// method after "by", "using" or "via", a convention after "but with", a
// method noun set apart in brackets, a unit in brackets after a value, the
// form a result is asked in, a value named by a code no capability knows,
// an angle of the sun named without its side of the horizon, a second
// result asked beside the first, and a doubt the person states about the
// capability's words. The made-up words come from a seeded syllable
// generator, so no list can have taught them; each family keeps controls
// that still read.
#include <cctype>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/units/units.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::expect_refused;
using geo_test::expect_solved_by;

constexpr const char* kPair = "from 51.9908, 4.0420 to 52.4640, 4.5530";
constexpr const char* kCities = "the city values 8450, 3920, 2610, 1870, 1330, 1050";
constexpr const char* kWindow = "the window 1412 1405 1399 / 1420 1410 1401 / 1431 1418 1406";
constexpr const char* kIncidents = "incidents (120,340) (180,295) (150,410) (95,360) (210,380) (160,330)";
constexpr const char* kMatrix = "88 6 4 / 5 71 9 / 3 7 93";


// Whether some capability's texts write `lower` (a code some capability
// knows is weighed with it, not by the rule under test).
bool written_by_a_capability(const std::string& lower) {
    auto holds = [&](std::string text) {
        for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return text.find(lower) != std::string::npos;
    };
    for (const qv::Procedure& p : geo::domain_model().pack.procedures) {
        if (holds(p.name) || holds(p.method) || holds(p.topic)) return true;
        for (const std::string& k : p.keywords) if (holds(k)) return true;
        for (const qv::ProcedureInput& in : p.inputs) {
            if (holds(in.meaning) || holds(in.symbol)) return true;
            for (const std::string& w : in.words) if (holds(w)) return true;
        }
        for (const qv::ProcedureOutput& out : p.outputs) {
            if (holds(out.meaning) || holds(out.symbol)) return true;
            for (const std::string& w : out.words) if (holds(w)) return true;
        }
    }
    return false;
}

// A code in capitals that no unit table reads, no capability writes and
// that is no compass point.
std::string code_of(geo_test::MadeUpWords& words) {
    for (;;) {
        std::string lower = words.word().substr(0, 3 + words.below(2));
        std::string w = lower;
        for (char& ch : w) ch = static_cast<char>(ch - 'a' + 'A');
        if (!qv::parse_unit(w) && w.find_first_not_of("NSEW") != std::string::npos && !written_by_a_capability(lower)) {
            return w;
        }
    }
}

TEST(MethodConventionWords, AMethodAfterByUsingOrViaIsRefusedAndTheStoryAroundStillReads) {
    geo_test::MadeUpWords words(20261216);
    for (int i = 0; i < 12; ++i) {
        words.next_question();
        const std::string a = words.word(), b = words.word(), name = words.name();
        expect_refused("Fit a " + name + " distribution by " + a + " " + b + " to " + kCities + " - exponent?");
        expect_refused("Rank-size rule by " + a + " of " + kCities);
        expect_refused(std::string("Slope of ") + kWindow + ", cell size 5 m, using " + a);
        expect_refused(std::string("Slope of ") + kWindow + ", cell size 5 m, via " + a + " " + b);
        // a grouping of the data, or how the data came about, names no method
        expect_solved_by(std::string("Rank-size rule of ") + kCities + " by " + a + ": exponent?", "geo_rank_size_rule");
        expect_solved_by("The survey was smeared by " + a + ". Rank-size rule of " + kCities, "geo_rank_size_rule");
    }
    expect_refused(std::string("Fit a Pareto distribution by maximum likelihood to ") + kCities + " - alpha?");
}

TEST(MethodConventionWords, AConventionAfterButWithIsReadAgainstTheCapabilitysOwnClauses) {
    geo_test::MadeUpWords words(20261217);
    for (int i = 0; i < 12; ++i) {
        words.next_question();
        const std::string a = words.word(), n = words.noun();
        expect_refused("Geohash of 52.2297, 21.0122 in 7 characters but with " + a + " " + n + " first");
        expect_refused("Geohash of 52.2297, 21.0122 in 7 characters (our " + a + " variant)");
        expect_refused("Geohash of 52.2297, 21.0122 in 7 characters, the " + words.name() + " variant");
        // "but" that goes on with the story is no convention
        expect_solved_by("Geohash of 52.2297, 21.0122 in 7 characters, but our " + n + " " + a + " it", "geo_geohash_encode");
    }
    // every word is the capability's own, and no clause of its texts says them together
    expect_refused("Geohash of 52.2297, 21.0122 in 7 characters but with lat bits first (our legacy variant)");
    expect_refused("Geohash of 52.2297, 21.0122 in 7 characters but with the bits of lat first");
    expect_solved_by("Geohash of 52.2297, 21.0122 in 7 characters", "geo_geohash_encode");
}

TEST(MethodConventionWords, AUnitInBracketsAfterAValueIsItsUnit) {
    geo_test::MadeUpWords words(20261218);
    for (int i = 0; i < 12; ++i) {
        words.next_question();
        const std::string unit = words.unit(), a = words.word();
        expect_refused("Gaussian kernel density at (150, 350), bandwidth 0.5 (in " + a + " " + unit + "), " + kIncidents);
        expect_refused(std::string("Hillshade of ") + kWindow + ", cell size 5 (in " + unit + "), sun azimuth 315, sun altitude 45");
    }
    expect_refused(std::string("Gaussian kernel density at (150, 350), bandwidth 0.5 (in standard deviations), ") + kIncidents);
    expect_solved_by(std::string("Gaussian kernel density at (150, 350), bandwidth 0.5 (in m), ") + kIncidents,
                     "geo_kernel_density");
    expect_solved_by(std::string("Gaussian kernel density at (150, 350), bandwidth 0.5, ") + kIncidents, "geo_kernel_density");
}

TEST(MethodConventionWords, AResultAskedInAFormTheCapabilityDoesNotGiveIsRefused) {
    geo_test::MadeUpWords words(20261219);
    for (int i = 0; i < 12; ++i) {
        words.next_question();
        const std::string unit = words.unit(), a = words.word();
        expect_refused("The plan's scale when 6.4 cm is 320 m - give it as " + unit + " per " + a);
        expect_refused("The plan's scale when 6.4 cm is 320 m, expressed as a " + a + " scale");
        expect_refused(std::string("Distance ") + kPair + ", give it in " + unit);
    }
    // a length asked of a plain number, and the forms the capability gives
    expect_refused("The plan's scale when 6.4 cm is 320 m - give it as inches to the mile");
    expect_solved_by("The plan's scale when 6.4 cm is 320 m - give it as a representative fraction",
                     "geo_map_scale_from_distances");
    expect_solved_by("The plan's scale when 6.4 cm is 320 m", "geo_map_scale_from_distances");
    // how a given value is written is no form asked of the result
    expect_solved_by("Nest 17 is written as UTM 11T 538210 E, 4871660 N (GRS80). Latitude and longitude please.",
                     "geo_utm_inverse");
}

TEST(MethodConventionWords, AValueNamedByACodeNoCapabilityKnowsIsNotTakenByElimination) {
    geo_test::MadeUpWords words(20261220);
    for (int i = 0; i < 12; ++i) {
        words.next_question();
        const std::string code = code_of(words);
        expect_refused("Brightness temperature from " + code + " 27134 with K1 774.8853 and K2 1321.0789");
        expect_refused("Brightness temperature from " + code + " = 10.5, K1 774.8853, K2 1321.0789");
        // a code naming the place of a point, or a thing spoken of, names no quantity
        expect_solved_by("Distance from " + code + " 51.9908, 4.0420 to 52.4640, 4.5530", "geo_geodesic_midpoint");
    }
    expect_refused("Brightness temperature from DN 27134 with K1 774.8853 and K2 1321.0789");
    expect_solved_by("Brightness temperature from radiance 10.5 with K1 774.8853 and K2 1321.0789",
                     "geo_brightness_temperature");
}

TEST(MethodConventionWords, AnAngleOfTheSunNamedWithoutItsSideOfTheHorizonIsRefused) {
    geo_test::MadeUpWords words(20261221);
    for (int i = 0; i < 12; ++i) {
        words.next_question();
        const std::string a = words.word();
        expect_refused("TOA reflectance: radiance 85.2, ESUN 1536, sun " + a + " angle 58.3°, day 196");
        expect_refused(std::string("Hillshade of ") + kWindow + ", cell size 5 m, sun azimuth 315, " + a + " angle 45");
    }
    for (const char* named : {"sun angle 58.3°", "solar angle 58.3°", "angle of the sun 58.3°"}) {
        expect_refused(std::string("TOA reflectance: radiance 85.2, ESUN 1536, ") + named + ", day 196");
    }
    for (const char* named : {"sun elevation 58.3°", "sun_elevation = 58.3", "sun 58.3° above the horizon"}) {
        expect_solved_by(std::string("TOA reflectance: radiance 85.2, ESUN 1536, ") + named + ", day 196",
                         "geo_toa_reflectance");
    }
}

TEST(MethodConventionWords, EveryResultAskedMustBeOneTheCapabilityGives) {
    geo_test::MadeUpWords words(20261222);
    for (int i = 0; i < 12; ++i) {
        words.next_question();
        const std::string a = words.word();
        expect_refused("Distance and " + a + " " + kPair + "?");
        expect_refused("What are the distance and " + a + " " + kPair + "?");
        expect_refused(words.name() + " distance " + kPair + "?");
        expect_refused(std::string("Rank-size rule of ") + kCities + " - " + a + "?");
    }
    expect_refused(std::string("Great-ellipse distance and course ") + kPair + "?");
    // a great ellipse is neither the geodesic nor a rhumb line, asked for
    // a distance or followed from a start
    expect_refused(std::string("Great-ellipse distance ") + kPair + "?");
    const std::string sail = "We sail from the origin 36.85 S, 174.78 E. Course 065 degrees, distance 850 nautical "
                             "miles along a ";
    expect_refused(sail + "great ellipse on WGS84. Destination latitude and longitude, and the final heading?");
    expect_solved_by(sail + "great circle on WGS84. Destination latitude and longitude, and the final heading?",
                     "geo_geodesic_destination");
    expect_solved_by(sail + "rhumb line on WGS84. Destination latitude and longitude?",
                     "geo_rhumb_line_destination");
    expect_solved_by(std::string("Distance ") + kPair + "?", "geo_geodesic_midpoint");
    expect_solved_by(std::string("Great-circle distance ") + kPair + "?", "geo_geodesic_midpoint");
}

// A part of the question asked beside the first result is asked as much:
// a phrase of several words after "and the", a closing "its ...?" and a
// unit closing a request each name a result the capability must give.
TEST(MethodConventionWords, APartAskedBesideTheResultIsNeverDroppedSilently) {
    const std::string edges = "edges 0-1 4.2, 1-2 3.1, 2-3 5.0, 0-4 6.5, 4-5 2.7, 3-5 3.8";
    const std::string gauges = "IDW power 2 at (40, 40) from gauges at (20,35) 612, (55,10) 540, (70,60) 701, (15,75) 655";
    geo_test::MadeUpWords words(20261224);
    for (int i = 0; i < 12; ++i) {
        words.next_question();
        const std::string a = words.word(), b = words.word(), c = words.word(), name = words.name();
        const std::string code = code_of(words);
        expect_refused("UTM zone of 38.5449, -121.7405 and the " + a + " " + b + " of the " + c + " zone?");
        expect_refused("Reachable nodes within 8 minutes of station 0 and the " + a + " " + b + " as " + code + ": " + edges);
        expect_refused("Service area within 8 minutes of station 0: " + edges + " - its " + a + "?");
        expect_refused(gauges + " - give the " + a + " to the nearest " + b + " in metres");
        // "and the" before a value joins the inputs, as it did
        expect_solved_by("Distance between the " + name + " " + a + " 51.9908, 4.0420 and the " + words.name() + " " + b +
                             " 52.4640, 4.5530?",
                         "geo_geodesic_midpoint");
    }
    expect_refused("UTM zone of 38.5449, -121.7405 and the EPSG code of the NAD83 state plane zone?");
    expect_refused("Reachable nodes within 8 minutes of station 0 and the isochrone polygon as WKT: " + edges);
    expect_refused("Isochrone polygon (alpha shape) of the 8-minute area from station 0: " + edges + " - its area?");
    expect_refused(gauges + " - give the distance to the nearest gauge in metres");
    for (const char* unit : {"grads", "gons", "metres"}) {
        expect_refused(std::string("Convert -0.8773 to degrees and decimal minutes in ") + unit);
    }
    // two results the capability gives, and a unit of a result's own kind
    expect_solved_by("UTM zone of 38.5449, -121.7405 and the central meridian of the zone?", "geo_utm_zone");
    expect_solved_by("Reachable nodes within 8 minutes of station 0: " + edges, "geo_service_area");
    expect_solved_by("Service area within 8 minutes of station 0: " + edges + " - its farthest distance?", "geo_service_area");
    expect_solved_by("Convert -0.8773 to degrees, minutes and seconds", "geo_decimal_to_dms");
    expect_solved_by(std::string("Geodesic distance ") + kPair + " - give the distance in km", "geo_geodesic_midpoint");
}

TEST(MethodConventionWords, ADoubtThePersonStatesAboutTheCapabilitysWordsIsRefused) {
    geo_test::MadeUpWords words(20261223);
    const char* doubts[] = {"I don't remember whether", "I'm not sure if", "we can't recall whether", "unsure whether"};
    for (int i = 0; i < 12; ++i) {
        words.next_question();
        const std::string doubt = words.pick(doubts), name = words.name(), a = words.word();
        expect_refused(std::string("Producer's accuracy per class from ") + kMatrix + " - " + doubt + " rows are map or " + a);
        expect_refused(std::string("Producer's accuracy per class from ") + kMatrix + " (" + doubt + " the columns are " + a + ")");
        // a doubt about the person's own story changes nothing computed
        expect_solved_by(std::string("Producer's accuracy per class from ") + kMatrix + " - " + doubt + " " + name + " " + a + "ed",
                         "geo_classification_accuracy");
    }
    expect_refused(std::string("Producer's accuracy per class from ") + kMatrix +
                   " - but I don't remember whether rows are map or reference");
}

}  // namespace

// A word where the method's name stands, after "by the" or joined to
// "-weighted", is the method itself: one the capability does not say is
// refused, its own solves, and a name of the values a capability weighs by
// is the person's own.
TEST(MethodConventionWords, AMethodNamedByTheOrWeightedIsRefusedUnlessTheCapabilitySaysIt) {
    const std::string geodesic = std::string("Geodesic distance ") + kPair;
    const std::string idw = "Interpolate the value at (5, 5) from points (0,0) 10, (10,0) 20, (0,10) 30, (10,10) 40, ";
    expect_refused(geodesic + " by the great ellipse");
    expect_solved_by(geodesic + " by the geodesic", "geo_geodesic_midpoint");
    expect_solved_by(idw + "inverse-distance-weighted, power 2", "geo_idw_interpolation");
    geo_test::MadeUpWords words(20261217);
    for (int i = 0; i < 12; ++i) {
        words.next_question();
        const std::string a = words.word(), b = words.word(), noun = words.noun();
        expect_refused(geodesic + " by the " + a);
        expect_refused(geodesic + " by the " + a + " " + b);
        expect_refused(geodesic + ", " + a + "-weighted");
        expect_refused(idw + a + "-weighted, power 2");
        // the weights are the person's values, by whatever name
        expect_solved_by("Sites x = 14, 18, 11, 25, 20, 16 and y = 22, 25, 30, 19, 33, 27 (m), " + noun +
                             " 3, 7, 2, 5, 1, 4. Weighted mean centre (" + a + "-weighted)?",
                         "geo_weighted_mean_center");
    }
}
