// Questions worded as people write them: a greeting, a contraction, a request
// instead of a question, a place's name, a result asked in everyday words
// ("how far", "which direction", "how big"), a formula written out. Each
// solves as its capability with the reference values; the words that tell
// two capabilities filled by the same values apart still refuse; a formula
// the question states and the capability's definition differs from is said
// in the answer's notes.
//
// Reference values: the closed forms of the radii of curvature (GRS80), of
// Web Mercator and of local Moran's I and the standard distance, computed
// apart; the others are the reading set's references for the same inputs
// (GeographicLib's GeodSolve, GeoConvert, CartConvert and Planimeter,
// GeodesicProj, PROJ).
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/solving_questions.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::expect_solves;
using geo_test::SolvingQuestion;

const char* const kGiWeights =
    "[[0, 1, 1, 0, 0, 0, 0], [1, 0, 1, 0, 0, 0, 0], [1, 1, 0, 1, 0, 0, 0], [0, 0, 1, 0, 1, 1, 0], "
    "[0, 0, 0, 1, 0, 1, 1], [0, 0, 0, 1, 1, 0, 1], [0, 0, 0, 0, 1, 1, 0]]";

TEST(EverydayWords, GreetingsContractionsRequestsAndNamesAreContext) {
    const std::string gi_question = std::string("Hot-spot analysis with Gi*: counts [40, 38, 45, 12, 10, 14, 11], "
                                                "binary adjacency ") +
                                    kGiWeights + ". Give the Gi* values and z-scores.";
    const std::vector<SolvingQuestion> cases = {
        // a request has no question verb: what follows "I need" is asked
        {"For a local grid calculation I need the meridian radius and the prime vertical radius at latitude 51.5 on "
         "GRS80. Cheers",
         "geo_radii_of_curvature",
         {{"M", {6374604.305605593}}, {"N", {6391252.98674856}}}},
        // "we're" opens nothing; "what's" asks
        {"We're loading map tiles. What's the Web Mercator x and y of 48.8584 N, 2.2945 E?",
         "geo_web_mercator_forward",
         {{"x", {255422.57162516622}}, {"y", {6250868.901479604}}}},
        {"Refugio at 50°56′32″S, 72°59′05″W - what's its UTM zone, easting and northing?",
         "geo_utm_forward",
         {{"zone", {18}}, {"easting", {641580.801778131}}, {"northing", {4354666.37201653}}}},
        // a run of capitalised words with a word no capability knows is a name ("Lost", "Arrow")
        {"What's the MGRS grid reference, to 1 m, of the Lost Arrow Spire viewpoint at 37.7459 N, 119.5332 W?",
         "geo_mgrs_encode",
         {}},
        // the word of the geodesic names it wherever it is written, and the rhumb line gives way
        {"Go 300 nmi along the geodesic from 12 N 45 E, initial heading 090. What's the end point?",
         "geo_geodesic_destination",
         {{"lat2", {11.953542385324496}}, {"lon2", {50.10122232604636}}}},
        // "as the crow flies" and "initial bearing" are the geodesic's, not a rhumb line's
        {"As the crow flies: from 56°47′49″N, 5°00′13″W I go 37.5 km on an initial bearing of 48°. Where do I end up?",
         "geo_geodesic_destination",
         {{"lat2", {57.0214356828082}}, {"lon2", {-4.5447810940101}}}},
        // "the longitude" right before the value it names is no result asked
        {"Convert the longitude 151 deg 12 min 55.08 sec E to decimal degrees.",
         "geo_dms_to_decimal",
         {{"decimal", {151.2153}}}},
        // "x/y" of a tile: the last piece of its results' symbols
        {"Which web map tile x/y numbers hold 13°09′47″S, 72°32′44″W at zoom 15?",
         "geo_web_map_tile",
         {{"tile_x", {9780}}, {"tile_y", {17592}}}},
        // a number joined to the asked word ("2-nearest-neighbour") modifies it
        {"Please build a 2-nearest-neighbour weights matrix for these wells (metres): (0, 0), (120, 40), (250, 10), "
         "(60, 200), (300, 260), (180, 150). Is the result symmetric?",
         "geo_knn_weights",
         {{"W",
           {0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0,
            0}}}},
        // "Gi*" and "hot-spot" name the local statistic; its "local" need not be said
        {gi_question.c_str(),
         "geo_local_getis_ord_gi",
         {{"Zs",
           {2.42097754120009, 2.42097754120009, 1.82780355674651, -0.77940302608436, -2.42097754120009,
            -2.42097754120009, -1.82780355674651}}}},
    };
    for (const SolvingQuestion& c : cases) expect_solves(c);
    const qv::JsonValue mgrs = qv::answer_question(
        geo::domain_model(),
        "What's the MGRS grid reference, to 1 m, of the Lost Arrow Spire viewpoint at 37.7459 N, 119.5332 W?");
    const qv::JsonValue* code = geo_test::output_value(mgrs, "mgrs");
    ASSERT_NE(code, nullptr) << qv::json_write(mgrs);
    EXPECT_EQ(code->text, "11SKB7680880644");
}

TEST(EverydayWords, ResultsAskedWithoutTheirNames) {
    const std::vector<SolvingQuestion> cases = {
        // "how big": the area
        {"How big is the cell between 46 and 47°N and 7 and 8°E on WGS84, in km²?",
         "geo_graticule_cell_area",
         {{"area", {8532901559.75504}}}},
        // "how far": the distance from the centre, whatever its modifier ("geodesic")
        {"Azimuthal equidistant chart centred at 47°34.0'N 052°42.0'W: where does 53°16.0'N 009°03.0'W plot (x, y), "
         "and how far is it from the centre?",
         "geo_azimuthal_equidistant_forward",
         {{"x", {2746256.11355129}}, {"y", {1470647.03928465}}, {"distance", {3115240.81819922}}}},
        // "which direction": an azimuth, which the east-north-up offsets do not give
        {"From the summit (53°04′07″N, 4°04′34″W, 1085 m) looking towards the far top (54°27′15″N, 3°12′42″W, "
         "978 m): which direction do I face, and how far away is it in a straight line?",
         "geo_look_angles",
         {{"azimuth", {19.9407517289839}}, {"slant_range", {164432.411519405}}}},
        // "how rough": the ruggedness of the window
        {"How rough is the ground round the centre cell? 3x3 elevation window in metres:\n402.6 405.1 409.8\n"
         "399.7 403.2 407.4\n396.1 400.8 404.9",
         "geo_terrain_ruggedness",
         {{"TRI", {11.6824654932}}, {"TPI", {-0.1}}, {"relief", {13.7}}}},
        // "drain to": the catchment of the outlet
        {"Which cells drain to the outlet at row 3, column 2? DEM with 20 m cells:\n31.6 30.9 30.2 30.8 31.4\n"
         "30.8 29.7 28.9 29.6 30.5\n30.1 28.8 27.6 28.5 29.9\n29.7 28.2 26.9 27.8 29.2",
         "geo_watershed_delineation",
         {{"cells", {20.0}}, {"area", {8000.0}}}},
        // "how circuitous": the detour index
        {"How circuitous is the route from node 0 to node 4? Node coordinates in m: 0 (0, 0), 1 (1200, 300), "
         "2 (1900, 1400), 3 (2600, 600), 4 (3100, 1800), 5 (800, 1600). Edges: 0-1, 1-2, 1-3, 3-4, 2-4, 0-5, 5-2.",
         "geo_detour_index",
         {{"detour_index", {1.06164928839}}, {"network_distance", {3805.68323279}}}},
        // a question answered yes or no in everyday words of a result asks for
        // the capability the question names after it
        {"Is the ground by the gate too rugged for the new mower? Heights (m):\n402.6 405.1 409.8\n"
         "399.7 403.2 407.4\n396.1 400.8 404.9\nTerrain ruggedness index (Riley), topographic position index and "
         "local relief of the centre cell.",
         "geo_terrain_ruggedness",
         {{"TRI", {11.6824654932}}, {"TPI", {-0.1}}, {"relief", {13.7}}}},
    };
    for (const SolvingQuestion& c : cases) expect_solves(c);
}

// A negation in the person's own story ("can't remember", "doesn't show",
// "not sure my ... is right") negates nothing this program computes: the
// question solves. One that picks out given values ("the third station
// didn't report", "I don't trust the last point"), leaves out a value or a
// method, or negates the method only the story names ("can't walk the
// straight line" beside a rhumb line) still refuses. References: pyproj
// (UTM), the geohash bisection, the isometric-latitude rhumb line, and
// numpy for Moran's I and the join counts.
TEST(EverydayWords, NegationsInThePersonsOwnStory) {
    const std::vector<SolvingQuestion> cases = {
        {"Can't remember how UTM works. UTM coordinates of 48.8566 N 2.3522 E on WGS84?",
         "geo_utm_forward",
         {{"easting", {452482.5327026278}}, {"northing", {5411717.1768689}}}},
        {"The app doesn't show the geohash. Geohash of 59.329323, 18.068581 with 8 characters?",
         "geo_geohash_encode",
         {{"lat_center", {59.32934761047363}}, {"lon_center", {18.068561553955078}}}},
        {"Not sure my geohash is right. Geohash of 59.329323, 18.068581, 8 characters?",
         "geo_geohash_encode",
         {{"lat_center", {59.32934761047363}}}},
        // a statement about the person, then the capability's name with no verb: that name is asked
        {"It's not urgent, but: UTM coordinates of 48.85 N 2.35 E on WGS84?",
         "geo_utm_forward",
         {{"easting", {452314.8912336655}}, {"northing", {5410984.887604439}}}},
        {"I'm not a statistician: Moran's I of y = [1, 2, 3, 4] with W = 0 1 0 0 / 1 0 1 0 / 0 1 0 1 / 0 0 1 0, "
         "row-standardised.",
         "geo_morans_i",
         {{"I", {0.4}}}},
        {"I'm not sure the points are clustered. Join counts BB, BW, WW for colours [1, 1, 0, 0] with contiguity "
         "0 1 1 0 / 1 0 0 1 / 1 0 0 1 / 0 1 1 0.",
         "geo_join_counts",
         {{"BB", {1}}, {"BW", {2}}, {"WW", {1}}}},
        {"I can't read the rhumb line off this old chart. Rhumb line distance and bearing from 50 N 5 W to 48 N 8 W on "
         "WGS84?",
         "geo_rhumb_line_inverse",
         {{"distance", {312473.1811499516}}, {"bearing", {224.6181719547416}}}},
    };
    for (const SolvingQuestion& c : cases) {
        const qv::JsonValue reply = expect_solves(c);
        const qv::JsonValue* code = geo_test::output_value(reply, "geohash");
        if (code) EXPECT_EQ(code->text, "u6sce0t4");
    }
    const char* const refused[] = {
        "The third station didn't report. Mean centre and standard distance of (0,0), (4,0), (4,2), (0,6)?",
        "Station 3 isn't working. Mean centre and standard distance of (0,0), (4,0), (4,2), (0,6)?",
        "Mean centre of x = 1, 3, 5, 8 and y = 2, 4, 7, 3; I don't trust the last point.",
        "Mean centre of x = 1, 3, 5, 8 and y = 2, 4, 7, 3 - I'm not sure about the last point.",
        "Mean centre of x = 1, 3, 5, 8 and y = 2, 4, 7, 3, not counting the last point.",
        "Mean centre of x = 1, 3, 5, 8 and y = 2, 4, 7, 3; the last one isn't reliable.",
        "We can't walk the straight line because of the river. Starting at 46.5 N 6.6 E, bearing 62 deg, 12.5 km on "
        "WGS84: where do we end up?",
        "Slope of the centre cell, 10 m cells, elevations 10 12 14 / 11 15 13 / 9 10 16 m, not Horn's method.",
        // after a statement, an operation on the result is still not this capability's
        "I'm a planner: twice the geodesic distance from 48.8566, 2.3522 to 52.52, 13.405 on WGS84.",
        "I'm a student: is the pattern clustered? Mean centre of x = 1, 3, 5, 8 and y = 2, 4, 7, 3.",
    };
    for (const char* question : refused) {
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

// Words that tell apart two capabilities the same values fill still keep the
// question from solving as the one they argue against.
TEST(EverydayWords, WordsTellingCapabilitiesApartStillHold) {
    struct Refused {
        const char* question;
        const char* not_key;
    };
    const Refused cases[] = {
        {"Keep a constant heading of 045 from 20 N 60 W for 800 km on GRS80. What's the destination?",
         "geo_geodesic_destination"},
        {"What's the grid convergence at 45 N 10 E on the sinusoidal projection with central meridian 0 on WGS84?",
         "geo_sinusoidal_forward"},
        // both names written: no choice between them
        {"Geodesic or rhumb line destination from 20 N 60 W, bearing 045, 800 km on GRS80: what's the end point?",
         "geo_geodesic_destination"},
        {"Geodesic or rhumb line destination from 20 N 60 W, bearing 045, 800 km on GRS80: what's the end point?",
         "geo_rhumb_line_destination"},
        // a yes-or-no question about what the named capability does not give
        {"Is the pattern clustered? Mean centre of x = 1, 3, 5, 8 and y = 2, 4, 7, 3.",
         "geo_mean_center_standard_distance"},
        {"Is it significant? Mean centre and standard distance of x = 1, 3, 5, 8 and y = 2, 4, 7, 3.",
         "geo_mean_center_standard_distance"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), c.question);
        const bool solved_as_other =
            qv::json_get_string(reply, "outcome") == "SOLVED" && qv::json_get_string(reply, "capability") == c.not_key;
        EXPECT_FALSE(solved_as_other) << qv::json_write(reply);
    }
}

bool has_text(const qv::JsonValue* list, const std::string& piece) {
    if (!list) return false;
    for (const qv::JsonValue& t : list->items) {
        if (t.text.find(piece) != std::string::npos) return true;
    }
    return false;
}

TEST(EverydayWords, AStatedFormulaIsReadAndADifferingOneIsNoted) {
    // written in the capability's own symbols: its operators are no words against it
    expect_solves({"fit T = k * O^alpha * D^beta * d^-gamma by Poisson GLM: T = [809, 263, 754, 129, 264, 156, 299, 95, "
                   "77, 68], O = [250000, 250000, 120000, 120000, 80000, 80000, 60000, 60000, 300000, 45000], D = "
                   "[120000, 80000, 250000, 60000, 250000, 120000, 80000, 300000, 45000, 300000], d = [35, 60, 35, 48, "
                   "60, 52, 25, 90, 110, 110] -> alpha, beta, gamma",
                   "geo_gravity_model_poisson_fit",
                   {{"alpha", {0.868874914252203}}, {"beta", {0.799790240641783}}, {"gamma", {1.55327770083869}}}});

    struct Noted {
        SolvingQuestion question;
        const char* note;  // a piece of the note
    };
    const std::vector<Noted> cases = {
        // the answer keeps the definition (n - 1) and says the question's n is not used
        {{"Local Moran's I of y = [8, 6, 6, 3, 2] with W = [[0, 1, 0, 0, 0], [1, 0, 1, 0, 0], [0, 1, 0, 1, 0], [0, 0, "
          "1, 0, 1], [0, 0, 0, 1, 0]], with the variance divided by n",
          "geo_local_morans_i",
          {{"Is", {0.5, 1.0 / 3.0, -1.0 / 12.0, 1.0 / 3.0, 1.0}}}},
         "scaled by n - 1"},
    };
    for (const Noted& c : cases) {
        const qv::JsonValue reply = expect_solves(c.question);
        const qv::JsonValue* answer = qv::json_get(reply, "answer");
        EXPECT_TRUE(has_text(qv::json_get(reply, "notes"), c.note)) << qv::json_write(reply);
        EXPECT_TRUE(answer && has_text(qv::json_get(*answer, "assumptions"), c.note)) << qv::json_write(reply);
    }
    // without a stated formula there is no note
    const qv::JsonValue plain = qv::answer_question(
        geo::domain_model(),
        "Local Moran's I of y = [8, 6, 6, 3, 2] with W = [[0, 1, 0, 0, 0], [1, 0, 1, 0, 0], [0, 1, 0, 1, 0], [0, 0, 1, "
        "0, 1], [0, 0, 0, 1, 0]]");
    EXPECT_EQ(qv::json_get(plain, "notes"), nullptr) << qv::json_write(plain);
}

}  // namespace
