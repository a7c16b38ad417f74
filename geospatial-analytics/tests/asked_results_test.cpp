// What a question asks decides between capabilities that read the same
// typed things: the distance between two points is the geodesic one unless
// the question says rhumb line, loxodrome or constant bearing, and a question
// that asks for results one capability gives in full is not answered by one
// that gives only some of them.
//
// Reference values: GeodSolve -i (Paris 48.8566 N 2.3522 E to Berlin 52.52 N
// 13.405 E: 879 699.3 m on WGS84; RhumbSolve -i gives 880 517.9 m) and
// GeoConvert -u (50.85 N 1.104 W: zone 30, 633 465.15 m E, 5 634 857.33 m N).
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/solving_questions.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* question;
    const char* key;
    std::vector<geo_test::NearValue> values;
};

void expect_solves(const Case& c) { geo_test::expect_solves_near(c.question, c.key, c.values); }

TEST(AskedResults, DistanceBetweenTwoPointsIsTheGeodesicOne) {
    const std::vector<Case> cases = {
        {"distance from Paris to Berlin: 48.8566 N 2.3522 E to 52.52 N 13.405 E",
         "geo_geodesic_midpoint",
         {{"distance", 879699.3, 0.1}}},
        {"How far is it from Paris (48.8566 N, 2.3522 E) to Berlin (52.52 N, 13.405 E)?",
         "geo_geodesic_midpoint",
         {{"distance", 879699.3, 0.1}}},
        {"How far apart are 48.8566 N 2.3522 E and 52.52 N 13.405 E?", "geo_geodesic_midpoint", {{"distance", 879699.3, 0.1}}},
        // the words of a rhumb line still choose it
        {"Rhumb line distance from Paris (48.8566 N, 2.3522 E) to Berlin (52.52 N, 13.405 E)?",
         "geo_rhumb_line_inverse",
         {{"distance", 880517.9, 0.1}}},
        {"loxodrome distance from 48.8566 N 2.3522 E to 52.52 N 13.405 E",
         "geo_rhumb_line_inverse",
         {{"distance", 880517.9, 0.1}}},
        // the asked result in a closing sentence with no verb and no question mark
        {"Paris 48.8566 N 2.3522 E; Berlin 52.52 N 13.405 E. Geodesic distance from Paris to Berlin.",
         "geo_geodesic_midpoint",
         {{"distance", 879699.3, 0.1}}},
        // an age in the story is no value
        {"I'm 42 and in 2019 I walked from 48.8566 N 2.3522 E to 52.52 N 13.405 E, how far was that?",
         "geo_geodesic_midpoint",
         {{"distance", 879699.3, 0.1}}},
    };
    for (const Case& c : cases) expect_solves(c);
    // the headline is the asked result, not the capability's first one
    const qv::JsonValue reply = qv::answer_question(
        geo::domain_model(), "Paris 48.8566 N 2.3522 E; Berlin 52.52 N 13.405 E. Geodesic distance from Paris to Berlin.");
    EXPECT_EQ(qv::json_get_string(reply, "target"), "distance") << qv::json_write(reply);
}

// No capability gives a geodesic's azimuth beside its distance or midpoint:
// a question asking for one is refused, never answered without it.
TEST(AskedResults, AnAzimuthAskedOfTwoPointsIsNeverLeftOut) {
    const char* const questions[] = {
        "Geodesic distance and initial azimuth from 51.5074 N 0.1278 W to 48.8566 N 2.3522 E?",
        "Halfway point between 59.91 N 10.75 E and 60.39 N 5.32 E, and the azimuth there?",
        "Survey pillars at 56.7270 N 6.0263 W and 56.7325 N 6.0170 W: ellipsoidal distance and forward azimuth, WGS84.",
        "How far is it from 40.7128 N 74.0060 W to 34.0522 N 118.2437 W, and on what bearing do I set off?",
    };
    for (const char* q : questions) {
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

TEST(AskedResults, EastingNorthingAndZoneAreTheUtmCoordinates) {
    const std::vector<Case> cases = {
        {"UTM easting, northing and zone for 50.85 N 1.104 W",
         "geo_utm_forward",
         {{"easting", 633465.15, 0.01}, {"northing", 5634857.33, 0.01}, {"zone", 30.0, 0.0}}},
        {"Zone, easting and northing in UTM for 50.85 N 1.104 W",
         "geo_utm_forward",
         {{"easting", 633465.15, 0.01}, {"northing", 5634857.33, 0.01}, {"zone", 30.0, 0.0}}},
        {"UTM for 50.85 N 1.104 W: zone, easting and northing", "geo_utm_forward", {{"zone", 30.0, 0.0}}},
        // the zone alone is still the zone's
        {"Which UTM zone is 50.85 N 1.104 W in?", "geo_utm_zone", {{"zone", 30.0, 0.0}}},
    };
    for (const Case& c : cases) expect_solves(c);
}

// A question that asks for a result one capability lacks is never answered
// by it, whatever else fits.
TEST(AskedResults, AResultAskedIsNeverLeftOut) {
    const char* const questions[] = {
        "Which UTM zone and easting hold 50.85 N 1.104 W?",
        "UTM zone, easting and northing of Southampton, 50.85 N 1.104 W, for the survey",
        // the asked results after a sentence of context, with no asking verb
        "Site datum on Portsdown Hill, 50.850000 N, 1.104000 W. UTM easting, northing and zone for the site record sheet.",
        "Site datum on Portsdown Hill, 50.85 N, 1.104 W. UTM easting and northing for the site record sheet.",
        "Benchmark at 50.85 N, 1.104 W. Easting, northing, zone and hemisphere in UTM for the log.",
    };
    for (const char* q : questions) {
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        EXPECT_FALSE(qv::json_get_string(reply, "outcome") == "SOLVED" &&
                     qv::json_get_string(reply, "capability") == "geo_utm_zone")
            << qv::json_write(reply);
    }
}

// "How many" asks for a count: a direction code does not answer it, while the
// same DEM asked for its directions is still read as D8 flow direction.
TEST(AskedResults, ACountIsNotAnsweredByACode) {
    const char* dem = "the DEM [[12, 11, 9], [10, 8, 6], [9, 7, 3]] with 30 meters cells";
    const qv::JsonValue counted =
        qv::answer_question(geo::domain_model(), std::string("How many cells drain through each cell of ") + dem + "?");
    EXPECT_FALSE(qv::json_get_string(counted, "outcome") == "SOLVED" &&
                 qv::json_get_string(counted, "capability") == "geo_d8_flow_direction")
        << qv::json_write(counted);
    expect_solves({(std::string("Which way does each cell of ") + dem + " drain?").c_str(), "geo_d8_flow_direction", {}});
}

}  // namespace

namespace {

// A negated choice reads as the choice it leaves; a negation the capability
// states itself, or of words it does not use, is no doubt; a negation of
// its own words still refuses.
TEST(AskedResults, NegationsReadAsTheChoiceTheyLeave) {
    // lag with the weights as given: 9 + 5, 14 + 22, 9 + 5, 14 + 22
    const char* const as_given[] = {
        "Spatial lag of y = [14, 9, 22, 5] with weights W = [[0,1,0,1],[1,0,1,0],[0,1,0,1],[1,0,1,0]], binary and "
        "not standardised",
        "Spatial lag of y = [14, 9, 22, 5] with weights W = [[0,1,0,1],[1,0,1,0],[0,1,0,1],[1,0,1,0]] (no row "
        "standardisation)",
    };
    for (const char* q : as_given) {
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(qv::json_write(*geo_test::output_value(reply, "lag")), "[14.0,36.0,14.0,36.0]");
        EXPECT_EQ(qv::json_write(*qv::json_get(*qv::json_get(reply, "inputs"), "transform")), "\"none\"");
    }
    // Ripley's K has no edge correction by definition: K(1) = 72 * 8 / 64 = 9
    const qv::JsonValue ripley = qv::answer_question(
        geo::domain_model(),
        "ripley K and L at d=[1.0, 2.0, 3.0] for x=[0.0, 0.8, 1.5, 4.0, 4.6, 5.2, 8.0, 9.0], y=[0.0, 0.5, 0.2, 3.0, "
        "3.5, 2.8, 7.0, 8.0] (no edge correction, bbox window)");
    ASSERT_EQ(qv::json_get_string(ripley, "outcome"), "SOLVED") << qv::json_write(ripley);
    EXPECT_EQ(qv::json_write(*geo_test::output_value(ripley, "K")), "[9.0,15.75,15.75]");

    // local Moran's I always row-standardises: asked without, it is refused
    const qv::JsonValue local = qv::answer_question(
        geo::domain_model(),
        "Local Moran's I of y = [14, 9, 22, 5] with W = [[0,1,0,1],[1,0,1,0],[0,1,0,1],[1,0,1,0]], no row "
        "standardisation");
    EXPECT_NE(qv::json_get_string(local, "outcome"), "SOLVED") << qv::json_write(local);
}

// Results asked in the person's words: a closing "please", the name asked on
// the line after pasted rows, the asked result said to be missing, an aside
// on the asker's own steps, and a heading of values that carries its unit.
// Reference values: numpy and scipy (Clark-Evans with SE 0.26136 / sqrt(n^2/A);
// local Moran's I and Geary's C with row-standardised weights).
TEST(AskedResults, ResultsAskedInThePersonsWords) {
    const std::vector<Case> cases = {
        {"Hearth stones on the grid (m): x = 1, 4, 7, 2, 5, 8 and y = 1, 1, 2, 5, 4, 6. The study area is 60 m². "
         "Clark-Evans R and its z-score please.",
         "geo_nearest_neighbour_index",
         {{"R", 1.9421321344, 1e-9}, {"z", 4.41487411914, 1e-9}}},
        {"Sherds on the site grid, E N in m:\n10.0 20.0\n12.0 21.0\n11.0 23.0\n13.0 22.0\nMean centre and standard "
         "distance?",
         "geo_mean_center_standard_distance",
         {{"mean_x", 11.5, 1e-9}, {"mean_y", 21.5, 1e-9}, {"std_distance", 1.58113883008, 1e-9}}},
        {"The sketch plan has no scale printed on it; a 1 m scale bar beside the trench is drawn 5 cm long. What "
         "scale is the plan?",
         "geo_map_scale_from_distances",
         {{"scale", 20.0, 1e-9}}},
        {"Old survey sheet, no scale shown. A 250 m fence line measures 12.5 mm on the sheet. What is the scale?",
         "geo_map_scale_from_distances",
         {{"scale", 20000.0, 1e-6}}},
        {"Display helper: 151.2093 is a longitude. What are its degrees, minutes and seconds (I append the E myself)?",
         "geo_decimal_to_dms",
         {{"minutes", 12.0, 0.0}, {"seconds", 33.48, 1e-9}}},
        {"Loss ratio (%) by county: C1 60.5, C2 72.1, C3 55.0, C4 80.2, C5 66.6. Counties that touch: C1-C2, C2-C3, "
         "C3-C4, C4-C5, C5-C1. Geary's C with row-standardised weights?",
         "geo_gearys_c",
         {{"C", 1.32873239728, 1e-9}}},
    };
    for (const Case& c : cases) expect_solves(c);
    // the statistic named is the one computed: Geary's C reads the same
    // values and neighbours, and never answers local Moran's I
    const qv::JsonValue lisa = qv::answer_question(
        geo::domain_model(),
        "Loss ratio (%) by county: C1 60.5, C2 72.1, C3 55.0, C4 80.2, C5 66.6. Counties that touch: C1-C2, C2-C3, "
        "C3-C4, C4-C5, C5-C1. Local Moran's I of each county with row-standardised weights.");
    ASSERT_EQ(qv::json_get_string(lisa, "capability"), "geo_local_morans_i") << qv::json_write(lisa);
    ASSERT_EQ(qv::json_get_string(lisa, "outcome"), "SOLVED") << qv::json_write(lisa);
    EXPECT_EQ(qv::json_write(*geo_test::output_value(lisa, "quadrant")), "[2.0,4.0,2.0,4.0,2.0]");

    // still refused: another negation of the result, a number in the aside,
    // and a ratio asked of two values
    const char* const refused[] = {
        "The map is 4 cm for 2 km, not the scale I need; what scale is it?",
        "Display helper: 151.2093 is a longitude. What are its degrees, minutes and seconds (before I add 5 seconds)?",
        "What is the ratio (%) of C1 60.5 to C2 72.1?",
    };
    for (const char* q : refused) {
        SCOPED_TRACE(q);
        EXPECT_NE(qv::json_get_string(qv::answer_question(geo::domain_model(), q), "outcome"), "SOLVED");
    }
}

// What is asked in the person's words: a point named by where it is before one
// coordinate of it is asked, a parallel numbered with a hyphen, and "where"
// after a move along a path the question names.
// Reference values: geographiclib's WGS84 and GRS80 (N cos(phi) times the
// difference of longitude; Direct for the destinations).
TEST(AskedResults, AskedInThePersonsWordsAndNamedAfter) {
    const std::vector<Case> cases = {
        {"The wreck position is 41°43'32\" N, 49°56'49\" W. Convert the longitude to signed decimal degrees.",
         "geo_dms_to_decimal",
         {{"decimal", -49.94694444444444, 1e-9}}},
        {"Ship's fix: 50°12'30\" N, 004°08'45\" W. What is the longitude in decimal degrees?",
         "geo_dms_to_decimal",
         {{"decimal", -4.145833333333334, 1e-9}}},
        {"How long is the 49th-parallel stretch of the border, from 123.3225° W to 95.1532° W? Following the "
         "parallel at 49° N on WGS84.",
         "geo_parallel_arc",
         {{"distance", 2061198.1984685394, 1e-3}}},
        {"Length of the 60th-parallel arc between 5 W and 25 E (GRS80)?",
         "geo_parallel_arc",
         {{"distance", 1674000.0471937528, 1e-3}}},
        // "where" after a move along a named path: the point reached (GeodSolve)
        {"A boat leaves 50.1 N, 1.4 W on an azimuth of 120 degrees and goes 35 km along the geodesic (WGS84). Where "
         "should it be now?",
         "geo_geodesic_destination",
         {{"lat2", 49.94189781107622, 1e-9}, {"lon2", -0.9777359176969649, 1e-9}}},
        {"Walk 2 km on a geodesic from 51.5 N 0.1 W, azimuth 45 degrees, GRS80. Where would I be?",
         "geo_geodesic_destination",
         {{"lat2", 51.51270935454186, 1e-9}, {"lon2", -0.07962850608067673, 1e-9}}},
    };
    for (const Case& c : cases) expect_solves(c);
    // still refused: yes-or-no questions a later sentence answers only by a
    // method's name, and a stated point asked for what this capability lacks
    const char* const refused[] = {
        "Are the stores clustered? y = 1, 2, 3, 4 W = [[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]]. Moran's I = 0.3 "
        "last year.",
        "Is it clustered? y = 1, 2, 3, 4 W = [[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]]. Mean centre of the points.",
        "The position is 41°43'32\" N, 49°56'49\" W. What is the slope?",
        // "where" names no way of moving: a bearing held or a geodesic
        "A ship leaves 50.1 N, 1.4 W and sails 35 km bearing 120 degrees. Where is it now?",
        // an everyday word asking for a result of another kind than the
        // ground distance these values give
        "14.5 cm on a 1:50000 map: how steep is it?",
        "A trench is 3.2 cm long on the 1:200 plan. How deep is it?",
    };
    for (const char* q : refused) {
        SCOPED_TRACE(q);
        EXPECT_NE(qv::json_get_string(qv::answer_question(geo::domain_model(), q), "outcome"), "SOLVED");
    }
}

// One coordinate of a point written as two signed decimals, the point a named
// projection plots, and a yes-or-no question that the statistic it names
// answers ("clustered": spatial autocorrelation, "go with": cross-correlation).
// Reference values: exact arithmetic for degrees, minutes and seconds; pyproj
// (aeqd, laea on WGS84); numpy (Moran's I, bivariate Moran's I and Geary's C
// with row-standardised weights).
TEST(AskedResults, OneCoordinatePlottedPointAndYesOrNoByTheStatistic) {
    const std::vector<Case> cases = {
        {"Our gauge is at 57.10318, -3.66432. For the station sheet I need the longitude written in degrees, "
         "minutes and seconds.",
         "geo_decimal_to_dms",
         {{"degrees", 3.0, 0.0}, {"minutes", 39.0, 0.0}, {"seconds", 51.552, 1e-9}}},
        {"The trap camera sits at -33.91874, 151.22961. Please give me its latitude expressed in degrees, minutes "
         "and seconds.",
         "geo_decimal_to_dms",
         {{"degrees", 33.0, 0.0}, {"minutes", 55.0, 0.0}, {"seconds", 7.464, 1e-9}}},
        {"Site coordinates 48.85837, 2.29448 \u2014 I need the longitude given in degrees, minutes and seconds for the "
         "report.",
         "geo_decimal_to_dms",
         {{"degrees", 2.0, 0.0}, {"minutes", 17.0, 0.0}, {"seconds", 40.128, 1e-9}}},
        {"On a map centred on the Berlin station (52.52 N, 13.405 E), azimuthal equidistant, WGS84: where does the "
         "Moscow site (55.7558 N, 37.6173 E) plot?",
         "geo_azimuthal_equidistant_forward",
         {{"x", 1491136.295303809, 1e-3}, {"y", 617657.6552206157, 1e-3}}},
        {"We use an azimuthal equidistant map centred at 40.7128 N, 74.0060 W on WGS84. Where would London "
         "(51.5074 N, 0.1278 W) end up on the map?",
         "geo_azimuthal_equidistant_forward",
         {{"x", 4355301.7922465205, 1e-3}, {"y", 3496595.5484836977, 1e-3}}},
        {"Lambert azimuthal equal-area, centre 52 N, 10 E, WGS84. Where does a point at 48.8566 N, 2.3522 E land on "
         "the map?",
         "geo_lambert_azimuthal_equal_area_forward",
         {{"x", -560228.1351569172, 1e-3}, {"y", -320515.19810032134, 1e-3}}},
        {"Are our burglary rates clustered? Global Moran's I, y = 12, 15, 9, 20, 18, W = [[0,1,0,0,1],[1,0,1,0,0],"
         "[0,1,0,1,0],[0,0,1,0,1],[1,0,0,1,0]], row-standardised.",
         "geo_morans_i",
         {{"I", -0.30710659898477155, 1e-9}}},
        {"Is the nitrate level clustered across the wells? Geary's C for 3.2, 4.1, 2.8, 5.0, 4.4 with "
         "row-standardised W = [[0,1,1,0,0],[1,0,1,0,0],[1,1,0,1,0],[0,0,1,0,1],[0,0,0,1,0]].",
         "geo_gearys_c",
         {{"C", 0.8656249999999996, 1e-9}}},
        {"Is crop yield related to soil moisture next door? Bivariate Moran's I with x = yield 4.1, 3.8, 5.2, 4.9 "
         "and y = moisture 22, 19, 30, 27, binary weights W = [[0,1,0,1],[1,0,1,0],[0,1,0,1],[1,0,1,0]].",
         "geo_bivariate_morans_i",
         {{"I_xy", -0.09238668906353459, 1e-9}}},
        {"Do bike-share trips go together with station density? Bivariate Moran's I: x = 120, 95, 143, 80, 110, 99; "
         "y = 14, 9, 17, 6, 12, 10; W rows 0 1 0 1 1 0, 1 0 1 1 1 1, 0 1 0 0 1 1, 1 1 0 0 1 0, 1 1 1 1 0 1, "
         "0 1 1 0 1 0.",
         "geo_bivariate_morans_i",
         {{"I_xy", -0.21344903377665259, 1e-9}}},
    };
    for (const Case& c : cases) expect_solves(c);
    const char* const refused[] = {
        // a pair whose order the question leaves open, or a first value no latitude
        "Sensor at 12.5, 99.0 (lon, lat): longitude written in DMS please.",
        "Sensor at 99.5, 12.0: longitude written in DMS please.",
        "Our gauge is at 57.10318, -3.66432. I need the longitude and latitude written in degrees, minutes and "
        "seconds.",
        // "where does it plot" with no projection that tells this one from its rivals
        "On a map centred on the Berlin station (52.52 N, 13.405 E), WGS84: where does the Moscow site (55.7558 N, "
        "37.6173 E) plot?",
        // the yes-or-no word asks what the statistic named does not tell
        "Are the values clustered? Bivariate Moran's I with x = 4.1, 3.8, 5.2, 4.9 and y = 22, 19, 30, 27, W = "
        "[[0,1,0,1],[1,0,1,0],[0,1,0,1],[1,0,1,0]].",
        "Is crop yield related to soil moisture? Moran's I, y = 4.1, 3.8, 5.2, 4.9, W = [[0,1,0,1],[1,0,1,0],"
        "[0,1,0,1],[1,0,1,0]].",
        "Are the trees clustered? Mean centre and standard distance of (0,0), (2,1), (3,4), (1,5).",
    };
    for (const char* q : refused) {
        SCOPED_TRACE(q);
        EXPECT_NE(qv::json_get_string(qv::answer_question(geo::domain_model(), q), "outcome"), "SOLVED");
    }
}

// A short word of a heading that the question writes again as the name of
// its data, with the data's unit alone in a bracket ("mean Au (ppb) of ..."),
// names what the values are of; a short word said once stays a symbol asked.
TEST(AskedResults, AShortNameOfTheDataIsNoSymbolAsked) {
    const std::string rest = " of 7 sample lines: L1 18, L2 42, L3 11, L4 66, L5 29, L6 8, L7 51. Neighbouring lines: "
                             "L1-L2, L1-L3, L2-L4, L2-L5, L3-L5, L3-L6, L4-L7, L5-L7, L6-L7. Local Moran's I for each "
                             "line (row-standardised weights) and its scatterplot quadrant.";
    const char* const onsets[] = {"Zq", "Vx", "Kb", "Qu", "Jw", "Fz"};
    for (const char* name : onsets) {
        const std::string n(name);
        const qv::JsonValue read =
            qv::answer_question(geo::domain_model(), "Soil " + n + " anomaly check, mean " + n + " (ppb)" + rest);
        EXPECT_EQ(qv::json_get_string(read, "outcome"), "SOLVED") << n << ": " << qv::json_get_string(read, "message");
        // reference: the shared reading set's value of line L4 for these values and neighbours
        const qv::JsonValue* is = geo_test::output_value(read, "Is");
        ASSERT_NE(is, nullptr) << n;
        const qv::JsonValue& values = qv::json_unpacked(*is);
        ASSERT_EQ(values.items.size(), 7u) << n;
        EXPECT_TRUE(geo_test::same_answer_number(values.items[3], 1.02736801242)) << n;
        const qv::JsonValue once =
            qv::answer_question(geo::domain_model(), "Soil " + n + " anomaly check, mean grade (ppb)" + rest);
        EXPECT_NE(qv::json_get_string(once, "outcome"), "SOLVED") << n;
    }
}

// One letter asked, the initial of the one result whose name the question
// writes, asks that result and heads the answer with it.
TEST(AskedResults, TheInitialOfANamedResultAsksIt) {
    const std::string data = " hw. 4 areas, group A is 120, 300, 60, 20 and the total population is 400, 500, 300, 200. ";
    const qv::JsonValue d = qv::answer_question(geo::domain_model(), "index of dissimilarity" + data + "what is D");
    ASSERT_EQ(qv::json_get_string(d, "outcome"), "SOLVED") << qv::json_get_string(d, "message");
    EXPECT_EQ(qv::json_get_string(d, "target"), "dissimilarity");
    const qv::JsonValue* value = geo_test::output_value(d, "dissimilarity");
    ASSERT_NE(value, nullptr);
    // half the sum of |a_i/A - (t_i - a_i)/(T - A)| by hand: 0.3777...
    EXPECT_TRUE(geo_test::same_answer_number(*value, 0.377777777778));
    // the result's name unwritten, the letter names nothing the words settle
    const qv::JsonValue unnamed = qv::answer_question(geo::domain_model(), "segregation" + data + "what is D");
    EXPECT_NE(qv::json_get_string(unnamed, "outcome"), "SOLVED");
}

}  // namespace

namespace {

// "How many <thing>" of a thing no capability knows and the question names
// nowhere else asks a count no reading gives: refused by the thing's name.
// The twin reads: the capability's own things (nodes, points), and a thing
// the question names beside its data ("Flurbs live at the nodes").
TEST(AskedResults, ACountOfAThingNoCapabilityCountsIsRefusedByName) {
    const qv::DomainModel& model = geo::domain_model();
    geo_test::MadeUpWords words(8801);
    const std::string network = " within 2 km of A? Roads A-B 1 km, B-C 1.5 km, C-D 2 km";
    const std::string points = " are in each quadrat of a 2 x 2 grid over points (1,1), (2,3), (3,2), (4,4), (6,6), (7,7)?";
    for (int round = 0; round < 8; ++round) {
        words.next_question();
        const std::string noun = words.noun();
        const std::string tail = round % 2 == 0 ? " are" + network : points;
        // a measure, or a count of more words than one, is no such count: left to the other checks
        const std::string q = "How many " + noun + tail;
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find("asks how many " + noun + ","), std::string::npos)
            << qv::json_write(reply);
        // the twin: the same count of the capability's own things, or of the
        // made-up thing the question places on them
        const std::string own = round % 2 == 0 ? "How many nodes are" + network : "How many points" + points;
        const std::string placed = std::string(1, static_cast<char>(noun[0] - 'a' + 'A')) + noun.substr(1) +
                                   (round % 2 == 0 ? " stand at the nodes. " : " are the points. ") + q;
        for (const std::string& read : {own, placed}) {
            const qv::JsonValue solved = qv::answer_question(model, read);
            EXPECT_EQ(qv::json_get_string(solved, "outcome"), "SOLVED") << read << "\n" << qv::json_write(solved);
        }
    }
}

}  // namespace
