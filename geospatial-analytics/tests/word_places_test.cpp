// A word is weighed by its place, not by itself. A word that names another
// capability's inputs or results ("store", "range", "chart", "run") read
// where a person writes the things of their own work (the thing located,
// the place, the purpose) changes nothing: the question solves as it does
// without it. The same word, or a made-up one, where a method, a variant or
// a unit is named keeps the question from solving. Also the readings that
// lift a doubt by place: heights and spacing in one unit, a name before a
// set of parameters stated in full, a counted noun per item after a list of
// amounts, a label before the values it heads; each beside its twin.
#include <algorithm>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

qv::JsonValue reply_of(const std::string& question) { return qv::answer_question(geo::domain_model(), question); }

std::string outcome_of(const qv::JsonValue& reply) { return std::string(qv::json_get_string(reply, "outcome")); }

// The capability and every value of the answer, in the order of their
// symbols (the headline may differ).
std::string answer_of(const qv::JsonValue& reply) {
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    const qv::JsonValue* values = answer ? qv::json_get(*answer, "values") : nullptr;
    std::vector<std::string> written;
    if (values && values->kind == qv::JsonKind::Array) {
        for (const qv::JsonValue& v : values->items) written.push_back(qv::json_write(v));
    }
    std::sort(written.begin(), written.end());
    std::string out(qv::json_get_string(reply, "capability"));
    for (const std::string& w : written) out += " " + w;
    return out;
}

// `question` solves, with the answer of `plain`, which says the same without
// the words around it.
void expect_solves_as(const std::string& question, const std::string& plain) {
    SCOPED_TRACE(question);
    const qv::JsonValue want = reply_of(plain);
    ASSERT_EQ(outcome_of(want), "SOLVED") << plain;
    const qv::JsonValue got = reply_of(question);
    EXPECT_EQ(outcome_of(got), "SOLVED") << qv::json_write(got);
    EXPECT_EQ(answer_of(got), answer_of(want));
}

void expect_not_solved(const std::string& question) {
    SCOPED_TRACE(question);
    const qv::JsonValue got = reply_of(question);
    EXPECT_NE(outcome_of(got), "SOLVED") << qv::json_write(got);
}

constexpr const char* kNetwork = "0-1 3.5; 1-2 4; 2-3 2.5; 3-4 5; 4-5 3; 5-0 6.5; 1-4 7.5";
constexpr const char* kWindow = "50 45 50 / 30 30 30 / 8 10 10";

TEST(WordPlaces, WordsOfAnotherCapabilityAroundAPlainQuestionSolve) {
    const std::string points = "from 52.2053, 0.1218 to 51.7520, -1.2577 on WGS84";
    const std::string plain = "Geodesic distance " + points + "?";
    for (const char* words : {"Geodesic distance from the store at 52.2053, 0.1218 to the depot at 51.7520, -1.2577 "
                              "on WGS84?",
                              "For the store survey of the low street: geodesic distance ",
                              "Where the low row of stores runs out: geodesic distance "}) {
        const std::string q = std::string(words).back() == '?' ? words : std::string(words) + points + "?";
        expect_solves_as(q, plain);
    }
    const std::string edges = std::string("Network (km): ") + kNetwork + ".";
    expect_solves_as("Stores at nodes 2 and 5. " + edges + " Closest facility of every node, by network distance?",
                     "Facilities at nodes 2 and 5. " + edges + " Closest facility of every node, by network distance?");
}

TEST(WordPlaces, TheSameWordsWhereAMethodIsNamedKeepAQuestionFromSolving) {
    const std::string points = " from 52.2053, 0.1218 to 51.7520, -1.2577 on WGS84";
    // another capability's whole name, a method noun, a word brought in by
    // "using" or "by": named methods, whatever else the words are
    for (const std::string& q : {"Geodesic midpoint" + points + ", on the rhumb line",
                                 "Geodesic distance" + points + " using the store method",
                                 "Geodesic distance" + points + " using the range method"}) {
        expect_not_solved(q);
    }
    expect_not_solved(std::string("Ruggedness of the window ") + kWindow + ": TRI as the mean of the squared differences");
    expect_not_solved("Morisita index of dispersion for (1,1), (2,5), (6,3), (8,8), (3,9), (9,2), (5,5), (7,6) in 2x2 "
                      "quadrats");
}

TEST(WordPlaces, MadeUpWordsOfThePersonsWorldSolveAndMadeUpMethodsDoNot) {
    geo_test::MadeUpWords words(20261217);
    const std::string points = "52.2053, 0.1218 to 51.7520, -1.2577 on WGS84";
    const std::string plain = "Geodesic distance from " + points + "?";
    for (int i = 0; i < 12; ++i) {
        words.next_question();
        const std::string noun = words.noun(), thing = words.word(), name = words.name();
        // the thing located, the place, the purpose
        expect_solves_as("For the " + noun + " of " + name + ": geodesic distance from the " + thing + " at " + points +
                             "?",
                         plain);
        // a method, a variant, a unit, a result no capability gives
        expect_not_solved("Geodesic distance from " + points + " using the " + name + " method");
        expect_not_solved("Geodesic distance from " + points + " by " + thing + " interpolation");
        expect_not_solved("Geodesic destination from 52.2053, 0.1218, azimuth 45, distance 120 " + noun + " on WGS84");
        expect_not_solved("What is the " + thing + " of the geodesic from " + points + "?");
    }
}

TEST(WordPlaces, LabelsBeforeTheValuesTheyHeadSolve) {
    expect_solves_as("Observer 36.6000N 43.1500E h 280 m; UAV 36.6400N 43.2200E h 1800 m; ellipsoidal, WGS84. "
                     "Azimuth, elevation and slant range?",
                     "Observer 36.6000N 43.1500E h 280 m; target 36.6400N 43.2200E h 1800 m; ellipsoidal, WGS84. "
                     "Azimuth, elevation and slant range?");
    // a capability's own name before values names that capability
    expect_not_solved("Geohash of UTM 33 500000 4649776, precision 7");
}

TEST(WordPlaces, ListsOfResultsAndSignsAreNoOperations) {
    const std::string points = "36.8000N 10.1800E to 37.5000N 15.0900E, WGS84.";
    expect_solves_as("Rhumb course + dist, " + points, "Rhumb line distance and bearing, " + points);
    expect_solves_as("Decode the geohash u09tunqu9 and give the latitude half-height (the +/- error) too.",
                     "Decode the geohash u09tunqu9 and give the latitude half-height too.");
    // a number or an unknown word after the plus still operates
    expect_not_solved("Rhumb course + 2, " + points);
    geo_test::MadeUpWords words(8117);
    for (int i = 0; i < 6; ++i) {
        words.next_question();
        expect_not_solved("Rhumb course + " + words.word() + ", " + points);
    }
}

TEST(WordPlaces, HeightsAndSpacingInOneUnitReadExactly) {
    const std::string sun = ", sun azimuth 315, altitude 45";
    // feet on feet is metres on metres, scaled alike
    expect_solves_as(std::string("Hillshade of the window ") + kWindow + " (elevations in feet), cell size 5 ft" + sun,
                     "Hillshade of the window 15.24 13.716 15.24 / 9.144 9.144 9.144 / 2.4384 3.048 3.048, cell size "
                     "1.524 m" + sun);
    expect_solves_as(std::string("Slope and aspect of the DEM ") + kWindow + " (heights in feet), 5 ft cells",
                     std::string("Slope and aspect of the window ") + kWindow + ", cell size 5 m");
    // a spacing without its unit may be feet as well as metres; a foot the
    // reader does not tell apart, or two units for the heights, are refused
    expect_not_solved(std::string("Hillshade of the window ") + kWindow + " (heights in feet), cell size 5" + sun);
    expect_not_solved(std::string("Hillshade of the window ") + kWindow + " (heights in US feet), cell size 5 ft" + sun);
    expect_not_solved(std::string("Slope of the DEM ") + kWindow + " (heights in feet, z in yards), cell size 5 ft");
    // a unit said of everything, or right after the grid, is the heights' too
    const std::string grid = "[[50, 45, 50], [30, 30, 30], [8, 10, 10]]";
    const std::string metres = std::string("Slope and aspect of the window ") + kWindow + ", cell size 5 m";
    expect_solves_as("Slope and aspect of the window " + grid + " (all in feet), cell size 5 ft", metres);
    expect_solves_as("Slope and aspect of the window " + grid + " in feet, cell size 5 ft", metres);
    expect_solves_as("Slope and aspect of the window " + grid + " (heights in feet), 5 ft cells", metres);
    // heights in feet on a grid in metres are converted, never mixed
    expect_solves_as("Slope and aspect of the window " + grid + " (heights in feet), cell size 5 m",
                     "Slope and aspect of the window 15.24 13.716 15.24 / 9.144 9.144 9.144 / 2.4384 3.048 3.048, cell "
                     "size 5 m");
    // so a bare spacing beside it may be feet as well as metres
    expect_not_solved("Slope and aspect of the window " + grid + " (all in feet), cell size 5");
    // heights in a unit no table knows are never read as metres
    geo_test::MadeUpWords words(20261217);
    for (int i = 0; i < 4; ++i) {
        words.next_question();
        const std::string unit = words.unit();
        const qv::JsonValue got = reply_of("Slope and aspect of the window " + grid + " (heights in " + unit +
                                           "), cell size 5 m");
        EXPECT_NE(outcome_of(got), "SOLVED") << qv::json_write(got);
        EXPECT_NE(qv::json_get_string(got, "message").find(unit), std::string::npos) << qv::json_write(got);
    }
}

TEST(WordPlaces, ANameBeforeParametersStatedInFullIsNoMethod) {
    const std::string params = "(lat1 = 29.5, lat2 = 45.5, lat0 = 23, lon0 = -96, GRS80)";
    const std::string plain = "Project 40 N, 100 W with the Albers equal-area conic " + params;
    expect_solves_as("Project 40 N, 100 W with the contiguous-USA Albers equal-area conic " + params, plain);
    geo_test::MadeUpWords words(4417);
    for (int i = 0; i < 6; ++i) {
        words.next_question();
        const std::string name = words.name(), word = words.word();
        expect_solves_as("Project 40 N, 100 W with the " + name + " Albers equal-area conic " + params, plain);
        // without its parameters after it, or a word that is no name, it is a method
        expect_not_solved("Project 40 N, 100 W with the " + name + " Albers equal-area conic, GRS80, lat1 = 29.5, "
                          "lat2 = 45.5, lat0 = 23, lon0 = -96");
        expect_not_solved("Project 40 N, 100 W with the " + word + " Albers equal-area conic " + params);
    }
    for (const char* variant : {"Oblique", "Transverse", "Spherical", "Polar-modified"}) {
        expect_not_solved("Project 40 N, 100 W with the " + std::string(variant) + " Albers equal-area conic " + params);
    }
}

TEST(WordPlaces, ACountedNounPerItemAfterAListOfAmountsIsNoUnit) {
    const std::string net = "p-median with p = 1 on the network 0-1 4, 1-2 3, 2-3 5, 0-3 6, every node a candidate, ";
    const std::string plain = net + "demand [10, 35, 20, 15]";
    geo_test::MadeUpWords words(3521);
    for (int i = 0; i < 6; ++i) {
        words.next_question();
        const std::string noun = words.noun();
        expect_solves_as(net + "demand [10, 35, 20, 15] " + noun + " per node", plain);
        // distances in a unit no table knows stay refused
        expect_not_solved("Clark density gradient for densities [15000, 11000, 7800, 5200] at distances [1, 3, 5, 7] " +
                          noun + " per centre");
    }
}

TEST(WordPlaces, AChoiceWrittenWithAHyphenIsThatChoice) {
    const std::string los = "Line of sight over the profile 0 -> 100, 1000 -> 130, 2000 -> 120 (m), observer 2 m, "
                            "target 10 m";
    expect_solves_as(los + ", with the earth-refraction correction", los + ", curvature = earth_refraction");
    geo_test::MadeUpWords words(902);
    for (int i = 0; i < 4; ++i) {
        words.next_question();
        expect_not_solved(los + ", with the earth-" + words.word() + " correction");
    }
}

// A method, variant, convention or unit named in a sentence of its own,
// after the question, is as much a method as one in the asking clause; the
// same made-up word as the thing located or the purpose is the person's own.
TEST(WordPlaces, AMadeUpMethodOutsideTheAskingClauseKeepsAQuestionFromSolving) {
    geo_test::MadeUpWords words(20261218);
    const std::string plain = "Geodesic distance from 52.2053, 0.1218 to 51.7520, -1.2577 on WGS84?";
    for (int i = 0; i < 8; ++i) {
        words.next_question();
        const std::string w = words.word();
        expect_solves_as(plain + " It is for the " + w + ".", plain);
        expect_solves_as("The " + w + " crew asks: " + plain, plain);
        expect_solves_as(plain + " The " + w + " team needs it today.", plain);
        for (const std::string& twin : {"Use the " + w + " method.", "Apply " + w + " weighting.",
                                        "Give it " + w + "-corrected.", "Use the " + w + " convention.",
                                        "Answer in " + w + " units.", "Do it per the " + w + " rule.",
                                        "Compute it with " + w + " smoothing, please.",
                                        // a method or a place passed: either changes the answer
                                        "We go via " + w + "."}) {
            expect_not_solved(plain + " " + twin);
        }
    }
}

// Greetings and thanks, and the words that ask in other languages, name no
// quantity; a possessive before the result names whose result it is.
TEST(WordPlaces, GreetingsAskingWordsAndOwnersAreNoAskedResult) {
    const std::string plain = "What is the geodesic distance from 52.2053, 0.1218 to 51.7520, -1.2577 on WGS84?";
    for (const char* greeting : {"Hi! ", "Hello! ", "Hallo! ", "Bonjour! ", "Hola! ", "Ciao! "}) {
        expect_solves_as(greeting + plain, plain);
    }
    expect_solves_as("Hi, convert 52.3712 degrees to degrees, minutes and seconds please",
                     "Convert 52.3712 degrees to degrees, minutes and seconds");
    // what the asking points at ("isso", "eso", "questo") is no asked quantity
    const std::string dms = "Convert 23\u00b032'51\" S to decimal degrees";
    for (const char* asked : {"Latitude 23\u00b032'51\" Sul. Quanto \u00e9 isso em graus decimais?",
                              "Latitud 23\u00b032'51\" Sur. \u00bfCu\u00e1nto es eso en grados decimales?",
                              "Latitudine 23\u00b032'51\" Sud. Quanto \u00e8 questo in gradi decimali?"}) {
        expect_solves_as(asked, dms);
    }
    geo_test::MadeUpWords words(7310);
    for (int i = 0; i < 6; ++i) {
        words.next_question();
        const std::string thing = words.word();
        expect_solves_as("What is the " + thing + "'s geodesic distance from 52.2053, 0.1218 to 51.7520, -1.2577 on WGS84?",
                         plain);
        // the twin: the made-up word as the asked result itself
        expect_not_solved("What is the geodesic " + thing + " from 52.2053, 0.1218 to 51.7520, -1.2577 on WGS84?");
    }
    const std::string utm = "UTM zone of 52.37 N, 4.89 E?";
    for (const char* asking : {"Qual o fuso UTM de 52.37 N, 4.89 E?", "Quel est le fuseau UTM de 52.37 N, 4.89 E ?",
                               "Welke UTM zone heeft 52.37 N, 4.89 E?", "Hoeveel is de UTM zone van 52.37 N, 4.89 E?"}) {
        expect_solves_as(asking, utm);
    }
}

// An acronym outside the asking clause that names no method, form or
// ellipsoid ("EPSG", "(UTM, shifted)") is the person's notation; another
// capability's name where a method is named, in a sentence of its own, is
// that method.
TEST(WordPlaces, AnAcronymOrANameIsWeighedByItsPlace) {
    const std::string plain = "Geohash of 52.37, 4.89 with 7 characters?";
    expect_solves_as("Our points come from the EPSG registry. " + plain, plain);
    for (const char* method : {"kriging", "Huff"}) expect_not_solved(plain + " Use the " + method + " method.");
}

}  // namespace
