// Questions whose extra words (people, vehicles, places, purposes, roles)
// name nothing the program computes, and questions whose direction (forward
// or inverse, scale from distances or distance from a scale) follows from
// what they give. Each solves as its capability with the reference values;
// the questions after them must not solve as another capability, because
// their words name what another capability computes.
//
// Reference values, with the inputs of the round-2 fresh questions:
//   GeodSolve -E -p 12 (geodesic destination), RhumbSolve -p 12 (rhumb line),
//   CartConvert -p 12 (ECEF, look angles), GeoConvert -u -p 6 (UTM),
//   GeodesicProj -z and GeodSolve -i (azimuthal equidistant),
//   networkx (closest facility), gdaldem-style D8 (flow accumulation),
//   the textbook formulas for radii of curvature, Planck's inverse
//   (brightness temperature) and the discrete Frechet recurrence.
#include <cmath>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/solving_questions.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

struct Expected {
    const char* symbol;
    double value;
};

struct SolvingQuestion {
    const char* question;
    const char* key;
    std::vector<Expected> values;
};

// `rel`: the relative tolerance of the reference values
void expect_solves(const SolvingQuestion& c, double rel = 1e-9) {
    std::vector<geo_test::NearValue> near;
    for (const Expected& e : c.values) near.push_back({e.symbol, e.value, std::max(rel * std::fabs(e.value), 1e-7)});
    geo_test::expect_solves_near(c.question, c.key, near);
}

TEST(ContextWords, WordsThatNameNothingComputedDoNotRefuse) {
    const std::vector<SolvingQuestion> cases = {
        // vessel, port, "true": context; "finish" a role word
        {"Our research vessel leaves port at 33.9 S, 18.4 E on an initial course of 250 degrees true and follows the "
         "geodesic for 1200 nautical miles on WGS84. Where does it finish?",
         "geo_geodesic_destination",
         {{"lat2", -38.41713972724951}, {"lon2", -5.740899870822833}}},
        // camera, balloon
        {"Tracking camera: the observer is at 45 N 7 E, 300 m, the balloon target at 45.5 N 7.4 E, 10000 m, on WGS84. "
         "Azimuth, elevation and range?",
         "geo_look_angles",
         {{"azimuth", 29.328501193360513}, {"elevation", 8.347471909357568}, {"slant_range", 64610.31590249689}}},
        // web app
        {"which geohash with precision 8 should my web app store for lat 35.6895, lon 139.6917?",
         "geo_geohash_encode",
         {{"lat_center", 35.68951606750488}, {"lon_center", 139.69167709350586}}},
        // upslope contributing cells: the only capability the matrix and the cell size fill this well
        {"upslope contributing cells for the terrain [[9, 8, 7], [8, 6, 5], [7, 5, 2]], cellsize 2 m",
         "geo_d8_flow_accumulation",
         {{"max_accumulation", 9.0}}},
        // "hill" is only a piece of "hill shading": the person's own field
        {"Frost pocket on the hill block? 3x3 grid of heights, 10 m spacing, north row first:\n318.4 317.9 317.1\n"
         "318.8 318.2 317.5\n319.3 318.7 318.0\nSlope and aspect of the centre cell by Horn's method.",
         "geo_slope_aspect_horn",
         {{"slope_deg", 4.440741144282265}, {"slope_percent", 7.766112283504643}, {"aspect_deg", 56.82148834060726}}},
        // a drone is a camera's word, but no camera holds a terrain profile
        {"Line of sight for the survey drone. Profile (distance in m -> ground height in m):\n0 -> 412\n300 -> 418\n"
         "600 -> 441\n900 -> 425\n1200 -> 409\n1500 -> 404\nEye height 1.8 m, the drone 30 m above the ground at "
         "each point, no curvature. Which points can I see the drone at?",
         "geo_line_of_sight_profile",
         {{"n_visible", 3.0}}},
        // the instrument that measured the values: a search word of the ECEF
        // conversions, never what is computed
        {"Permanent plot P-112 has GPS coordinates 46.85217, -121.75932 on WGS84. UTM easting and northing?",
         "geo_utm_forward",
         {{"easting", 594582.789954}, {"northing", 5189483.703353}}},
        {"Two surveys of the same ditch, local grid in m.\n2019 (GPS): (0.0,0.0) (2.1,0.8) (4.3,1.1) (6.2,2.0) "
         "(8.0,3.4) (9.7,4.9)\n2024 (RTK GNSS): (0.2,-0.3) (1.6,0.6) (3.5,1.3) (5.1,1.5) (6.9,2.6) (8.4,3.9) "
         "(9.9,5.1)\nHow far apart are the two lines? Discrete Frechet distance.",
         "geo_discrete_frechet_distance",
         {{"distance", 0.921954445729289}}},
        // "two" says how many sites there are, not a two-step catchment
        {"Which of the two depots is closest to each stop? Network (km): 0-1 2.4, 1-2 1.7, 2-3 3.1, 3-4 2.2, 4-5 1.9, "
         "5-6 2.8, 6-0 3.5, 2-5 4. Depots at nodes 1 and 4. Nearest depot, distance to it and the mean distance.",
         "geo_closest_facility",
         {{"mean_distance", 1.8428571428571427}}},
    };
    for (const SolvingQuestion& c : cases) expect_solves(c);
}

TEST(ContextWords, TheDirectionFollowsWhatIsGiven) {
    const std::vector<SolvingQuestion> cases = {
        // points named by letters take the roles their names were given:
        // from A to B is A first, whatever order the values come in
        {"For the ferry timetable: the rhumb line from A to B, A = 35.0 S 18.0 E, B = 30 S 31 E, on WGS84. What "
         "bearing and distance?",
         "geo_rhumb_line_inverse",
         {{"distance", 1340996.7337926517}, {"bearing", 65.57617286331615}}},
        {"Back from UTM to geographic: zone 33 north, easting 389000 m, northing 5819000 m, WGS84. Latitude and "
         "longitude?",
         "geo_utm_inverse",
         {{"lat", 52.50980605634439}, {"lon", 13.36441397981619}}},
        {"From geodetic to earth-centred cartesian: 52.2 N, 0.12 E, ellipsoidal height 25 m, WGS84",
         "geo_geodetic_to_ecef",
         {{"X", 3917407.0470646448}, {"Y", 8204.6101299387}, {"Z", 5016493.303219575}}},
        {"How much ground distance does 30 mm represent on a 1:50000 map?",
         "geo_map_scale_ground_distance",
         {{"ground_distance", 1500.0}}},
        // a point after "centred at" is the projection's centre, the other the projected point
        {"Where does Tokyo (35.68 N, 139.69 E) plot on an azimuthal equidistant map centred at 21.3 N, 157.86 W on "
         "WGS84?",
         "geo_azimuthal_equidistant_forward",
         {{"x", -5414808.581700857}, {"y", 3051756.719985742}, {"distance", 6215574.877228934}}},
    };
    for (const SolvingQuestion& c : cases) expect_solves(c);
}

// Words that name what another capability computes, or that tell two
// capabilities with the same inputs apart, still keep a question from
// solving as the one that does not have them.
TEST(ContextWords, WordsOfAnotherCapabilityStillHold) {
    struct Refused {
        const char* question;
        const char* not_key;
    };
    const Refused cases[] = {
        // the sinusoidal reading fills, but the question names Mercator
        {"Project latitude 60.17, longitude 24.94 with the ellipsoidal Mercator projection, central meridian 0 and true "
         "scale at the equator on WGS84",
         "geo_sinusoidal_forward"},
        // "keeps heading" is a rhumb line; the geodesic destination reads the same inputs
        {"If a ship keeps heading 045 degrees true from latitude 20, longitude -60 for 800 km on GRS80, what are its "
         "final coordinates?",
         "geo_geodesic_destination"},
        // grid convergence is a result of the transverse Mercator family, not of the sinusoidal projection
        {"What is the grid convergence at 45 N 10 E on the sinusoidal projection with central meridian 0 on WGS84?",
         "geo_sinusoidal_forward"},
        // a method's word before a place's noun may still say the method
        {"Destination from the rhumb station at 52.2, 0.12, azimuth 45, distance 100 km, WGS84?",
         "geo_geodesic_destination"},
        // two capabilities read one DEM: direction and accumulation stay apart
        {"Flow accumulation for the DEM [[20, 19, 18, 17, 16], [19, 17, 15, 14, 15], [18, 15, 12, 11, 13], [17, 14, "
         "10, 8, 9], [16, 13, 9, 6, 7]] (10 m cells): how many cells drain through each, and what's the largest?",
         "geo_d8_flow_direction"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        const bool solved_as_other =
            qv::json_get_string(reply, "outcome") == "SOLVED" && qv::json_get_string(reply, "capability") == c.not_key;
        EXPECT_FALSE(solved_as_other) << qv::json_write(reply);
    }
}

// Words that say which or how many, a model restated in its own symbols, a
// result listed with "plus", "+" or "/", "times" as a noun, a hyphenated
// name, an acronym of a capability whose reading does not take the asked
// words, a word naming data the question labels with an input's symbol, a
// word naming the place a point stands at, and a purpose written before
// pasted rows: none argues for another capability, so none refuses.
TEST(ContextWords, WordsThatArgueForNoRivalDoNotRefuse) {
    const std::vector<SolvingQuestion> cases = {
        // "every" and "itself" are in the name of D8 flow direction
        {"D8 flow accumulation of every cell (counting the cell itself) for the DEM [[9, 8, 7], [8, 6, 5], [7, 5, 2]], "
         "cellsize 2 m",
         "geo_d8_flow_accumulation",
         {{"max_accumulation", 9.0}}},
        {"give me a 9-char geohash for the gauging station at lat 64.1466 lon -21.9426, plus the longitude of the cell "
         "centre",
         "geo_geohash_encode",
         {{"lon_center", -21.942594051361084}}},
        {"Fire station at node 0, 8-minute response target. Road links:\nfrom;to;minutes\n0;1;2.5\n1;2;3.0\n0;3;4.0\n"
         "3;4;2.0\n2;4;1.5\n4;5;3.5\n2;6;4.0\nWhich nodes are within 8 min, how many, and what's the longest of those "
         "travel times?",
         "geo_service_area",
         {{"count", 5.0}, {"farthest", 6.0}}},
        {"Ten bus shelters at (0,0), (1.5,3.1), (2.2,1.4), (4.8,0.6), (5.3,2.7), (7.9,3.5), (8.6,1.2), (3.7,5.4), "
         "(6.4,4.9) and (9,6), in km. Draw a grid of 3 columns by 2 rows over the rectangle that just contains all the "
         "shelters, count shelters per cell and do a chi-squared test against an even spread. What are chi-squared and "
         "the degrees of freedom?",
         "geo_quadrat_test",
         {{"chi2", 2.0}, {"df", 5.0}}},
        {"Spatial interaction model, Poisson GLM with log link: ln T = ln k + alpha ln O + beta ln D - gamma ln d. "
         "Shopping trips T = [382, 555, 772, 208, 833, 344, 791, 333]; origin population O = [1500, 2200, 900, 3100, "
         "1800, 2600, 1200, 2000]; destination floorspace D = [800, 1900, 1400, 600, 2500, 1100, 1700, 950]; distance "
         "d (km) = [3.2, 5.8, 2.1, 7.4, 4.5, 6.3, 2.8, 5.1]. Report k and the distance-decay gamma.",
         "geo_gravity_model_poisson_fit",
         {{"k", 0.34425676378837616}, {"gamma", 0.8416084514991304}}},
        // "+" joining two words of the capability joins them as "and" does
        {"Ground heights every 1.5 km, the first one at the tower base (m AMSL): 196, 178, 170, 184, 168, 177, 161, "
         "170, 159. Tower antenna 45 m above ground, handset 1.5 m. Which of those points have line of sight to the "
         "antenna, with the curvature + refraction correction (refraction coefficient 0.13, R = 6371 km)?",
         "geo_line_of_sight_profile",
         {{"n_visible", 6.0}}},
        // GPS is a keyword of the ECEF conversion, which gives no zone
        {"GPS fix: which UTM zone is 45 N 7 E in?", "geo_utm_zone", {{"zone", 32.0}, {"central_meridian", 9.0}}},
        // "neighbours'" names the data the question labels (y), not a neighbour statistic
        {"Bivariate Moran's I between the share of adults with a degree (x) and the neighbours' median rent (y) for six "
         "districts:\ndistrict,pct_degree,median_rent\n1,38.5,1420\n2,22.1,1105\n3,45.7,1630\n4,17.9,980\n5,29.4,1215\n"
         "6,51.2,1790\nQueen weights (row-standardise them):\n0 1 1 0 0 0\n1 0 1 1 0 0\n1 1 0 1 1 0\n0 1 1 0 1 1\n"
         "0 0 1 1 0 1\n0 0 0 1 1 0",
         "geo_bivariate_morans_i",
         {{"I_xy", -0.388150181223}}},
        // "earth" names the station the latitude is of, not a quantity of the earth
        {"The link-budget sheet wants the geocentric latitude of the Stockholm earth station, and the antenna vendor's "
         "tool also asks for the reduced (parametric) latitude. Geodetic latitude 59.3293\u00b0 on WGS84.",
         "geo_auxiliary_latitudes",
         {{"geocentric", 59.160177444}, {"reduced", 59.2448064544}}},
        // the name asked after the rows ("D8 flow accumulation (...)?"), not the purpose before them, is asked
        {"Haul road drainage design. 5 x 5 DEM with 10 m cells (row 0 = north):\n318.4 317.9 317.2 316.8 317.1\n"
         "317.6 316.8 316.1 315.9 316.3\n316.9 315.7 314.8 315.0 315.6\n316.2 314.9 313.6 314.1 314.8\n"
         "315.8 314.3 312.7 313.5 314.2\nD8 flow accumulation (each cell counting itself) and the maximum accumulation?",
         "geo_d8_flow_accumulation",
         {{"max_accumulation", 25.0}}},
    };
    // the reference values of these questions are given to about 1e-6
    for (const SolvingQuestion& c : cases) expect_solves(c, 1e-6);
}

// A word that changes the asked result still refuses, where the same question
// without it solves: an operation on the result, one joining a quantity this
// capability does not give, a sum of two results ("the total of the nugget
// and the range"), a result no capability computes.
TEST(ContextWords, WordsThatChangeTheAskedResultStillRefuse) {
    const char* const refused[] = {
        "what is twice the geodesic distance from 48.8566, 2.3522 to 52.52, 13.405 on WGS84?",
        "give me a 9-char geohash for lat 64.1466 lon -21.9426, plus the offset of the cell",
        "Fit an exponential variogram model to my experimental semivariogram. Lags (m): 50, 100, 150, 200, 250, 300, "
        "350, 400. Semivariance: 2.695, 3.735, 4.306, 4.619, 4.791, 4.885, 4.937, 4.965. What is the total of the "
        "nugget and the range?",
        "what is the timezone at 45 N 7 E?",
        // "+" joining a word the capability does not know
        "Ground heights every 1.5 km (m AMSL): 196, 178, 170, 184, 168, 177, 161, 170, 159. Tower antenna 45 m above "
        "ground, handset 1.5 m. Which points have line of sight, with the curvature + quimbrel correction?",
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const char* question : refused) {
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
    // the same questions without the word solve
    for (const char* question : {"what is the geodesic distance from 48.8566, 2.3522 to 52.52, 13.405 on WGS84?",
                                 "give me a 9-char geohash for lat 64.1466 lon -21.9426"}) {
        SCOPED_TRACE(question);
        EXPECT_EQ(qv::json_get_string(qv::answer_question(model, question), "outcome"), "SOLVED");
    }
}

// A refusal names its real causes: the words of a heading ("Homework: ...")
// are not among them.
TEST(ContextWords, AHeadingIsNoCauseOfARefusal) {
    const qv::JsonValue reply = qv::answer_question(
        geo::domain_model(),
        "Homework: a pixel over farmland has red reflectance 0.12 and near-infrared reflectance 0.31. Work out the NDVI "
        "and the soil-adjusted vegetation index SAVI with L = 0.5.");
    const std::string text = qv::json_write(reply);
    EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << text;
    EXPECT_EQ(text.find("homework"), std::string::npos) << text;
}

}  // namespace

namespace {

constexpr const char* kFiveW = "W = [[0,1,0,0,1],[1,0,1,0,0],[0,1,0,1,0],[0,0,1,0,1],[1,0,0,1,0]]";

// A question with the five-area weights appended.
std::string with_w(const char* question) { return std::string(question) + " " + kFiveW; }

struct NamedCase {
    std::string question;
    const char* refusal;  // a part of the refusal's message; nullptr when it solves
    const char* key = nullptr;  // the capability that solves it
    const char* choice_symbol = nullptr;  // a choice input the words set, and its value
    const char* choice = nullptr;
};

}  // namespace

// A method the question names is answered by its capability or refused; a
// variant or convention a capability does not follow is refused by name; a
// convention that is one of a capability's choices sets it. Each question
// without its variant solves (checked beside it), so the refusal comes from
// the named variant alone.
TEST(ContextWords, NamedMethodsVariantsAndConventions) {
    const std::vector<NamedCase> cases = {
        // "Moran's I" is the global statistic, whose transform is a required choice
        {with_w("Moran's I of y = [3, 5, 2, 8, 6] with"), "it needs: transform"},
        // Gi* by its names and by a location counted as its own neighbour
        {with_w("Getis-Ord Gi-star of y = [3, 5, 2, 8, 6] with"), nullptr, "geo_local_getis_ord_gi", "statistic", "gi_star"},
        {with_w("Getis-Ord Gi* of y = [3, 5, 2, 8, 6] with"), nullptr, "geo_local_getis_ord_gi", "statistic", "gi_star"},
        {with_w("Getis-Ord Gi of y = [3, 5, 2, 8, 6], each location counted as its own neighbour,"), nullptr,
         "geo_local_getis_ord_gi", "statistic", "gi_star"},
        {with_w("Getis-Ord Gi of y = [3, 5, 2, 8, 6] with"), nullptr, "geo_local_getis_ord_gi", "statistic", "gi"},
        {with_w("G* statistic of y = [3, 5, 2, 8, 6] with"), "asked quantity"},
        // kriging named is never IDW
        {"interpolate by kriging with power 2 at (5, 5) from samples x = [0, 10, 0, 10], y = [0, 0, 10, 10], z = [1, 2, "
         "3, 4]",
         "names kriging"},
        // two interpolators named as alternatives: which one is asked is not read
        {"Kriging estimate (or IDW, power 2, if kriging needs more) at (5, 3) from samples (0,0) 10, (10,0) 14, (0,10) "
         "12, (10,10) 18, (4,7) 11",
         "which one it asks for"},
        {"IDW (not kriging) estimate at (5, 3) from samples (0,0) 10, (10,0) 14, (0,10) 12, (10,10) 18, (4,7) 11, "
         "power 2",
         nullptr, "geo_idw_interpolation"},
        // the segregation's entropy index is Theil's H, never his T
        {"Theil T (GE(1)) segregation index for minority 230, 45, 610, 120 of totals 1200, 980, 1500, 1100",
         "names a Theil T"},
        // a bearing from one point to another is the geodesic azimuth, which nothing here gives
        {"bearing from 40 N 10 E to 50 N 20 E on WGS84", "initial geodesic azimuth"},
        {"distance and bearing from 48.8566, 2.3522 to 52.52, 13.405", "initial geodesic azimuth"},
        {"rhumb-line bearing from 40 N 10 E to 50 N 20 E on WGS84", nullptr, "geo_rhumb_line_inverse"},
        {"constant bearing from 40 N 10 E to 50 N 20 E on WGS84", nullptr, "geo_rhumb_line_inverse"},
        // variants not computed
        {"Standard distance of the points x = [0, 2, 4, 1, 3], y = [1, 3, 0, 2, 4] using the n - 1 divisor",
         "the n - 1 divisor"},
        {"Calculate the standard distance of five crime locations with x coordinates 101, 105, 98, 110, 103 km and "
         "y coordinates 55, 60, 52, 58, 49 km, divided by n - 1.",
         "the n - 1 divisor"},
        {"Ripley's K at d = [1, 2] for points x = [0, 2, 4, 1, 3], y = [1, 3, 0, 2, 4] with Ripley's isotropic edge "
         "correction",
         "an edge correction"},
        {"Ripley's K at d = [1, 2] for points x = [0, 2, 4, 1, 3], y = [1, 3, 0, 2, 4], no edge correction", nullptr,
         "geo_ripley_k"},
        {"Hillshade with cast shadows of the window [[10, 12, 14], [11, 13, 15], [12, 14, 16]], cell size 10 m, sun "
         "azimuth 315, altitude 45",
         "cast shadows"},
        {"Arc length along the parallel 45 N from 10 E to 20 E the long way round on WGS84", "the longer arc"},
        {"Douglas-Peucker simplification of x = [0, 1, 2, 3, 4], y = [0, 0.5, -0.2, 1, 0] with tolerance 0.4, "
         "distances to the infinite line",
         "the infinite line"},
        {"Ground sample distance: pixel pitch 4.4 um, focal length 35 mm, altitude 120 m, 5472 pixels, 2x2 binning",
         "tilted or bins"},
        {"Ground sample distance: pixel pitch 4.4 um, focal length 35 mm, altitude 120 m, 5472 pixels, camera tilted "
         "30 degrees",
         "tilted or bins"},
        {with_w("Global Moran's I of y = [3, 5, 2, 8, 6], row standardised, one-sided p-value,"), "one-sided"},
        {"Geodesic destination from 40 N 10 E, grid azimuth 45, distance 100 km on WGS84", "a grid direction"},
        {"Geodesic destination from 40 N 10 E, azimuth 45, distance 10 miles (nautical or statute, I forget) on WGS84",
         "miles of an unknown kind"},
        {"Geodesic destination from 40 N 10 E, azimuth 45, 3 legs of 2.5 km each on WGS84", "several legs"},
        {"Tissot indicatrix of the Mercator projection at 45 N 10 E on the ellipsoid", "ellipsoidal indicatrix"},
        {"Terrain curvature x 100 of the window [[10, 12, 14], [11, 13, 15], [12, 14, 17]], cell size 10 m",
         "times 100"},
        {"Douglas-Peucker simplification of x = [0, 1, 2, 3, 4], y = [0, 0.5, -0.2, 1, 0] with tolerance 0.4, "
         "vertices numbered from 1",
         "counted from 1"},
        {"Line of sight along the profile d = [0, 1000, 2000, 3000], z = [100, 120, 110, 105], observer height 2 m, "
         "target height 10 m, profile runs the other way",
         "from the target"},
        // conventions
        {with_w("Join counts for y = [1, 0, 1, 1, 0] with black = 0 and white = 1,"), "black as 0"},
        {with_w("Bivariate Moran's I of x = [1, 2, 3, 4, 5] and y = [3, 5, 2, 8, 6]: y against the lag of x,"),
         "the lag of x"},
        {"Shimbel index counting links for edges 0-1 2.5, 1-2 3, 2-3 1.5, 0-3 4", "count of links"},
        {"Shimbel index counting links for edges 0-1, 1-2, 2-3, 0-3", nullptr, "geo_shimbel_index"},
        {"Exposure: minority x = [10, 20, 30], other residents t = [90, 80, 70]", "another group"},
        {"Line of sight along the profile d = [0, 1000, 2000, 3000], z = [100, 120, 110, 105], observer height 2 m, "
         "target height 10 m, with Earth curvature but no refraction",
         "curvature without refraction"},
        {"Line of sight along the profile d = [0, 1000, 2000, 3000], z = [100, 120, 110, 105], observer height 2 m, "
         "target height 10 m, with no curvature or refraction",
         nullptr, "geo_line_of_sight_profile", "curvature", "none"},
        {"Tile at zoom 10 for 48.85 N 2.35 E (TMS, y from the south)", "TMS"},
        {"Mean centre of the points (0, 1), (2, 3), (4, 0), (1, 2), (3, 4), without the last one", "left out"},
        // variants and conventions of single capabilities
        {"Standard deviational ellipse with no small-sample correction for x = [2, 5, 4, 8, 6, 3], y = [3, 4, 7, 6, 1, "
         "5]",
         "without the small-sample correction"},
        {"Standard deviational ellipse for x = [2, 5, 4, 8, 6, 3], y = [3, 4, 7, 6, 1, 5]", nullptr,
         "geo_standard_deviational_ellipse"},
        {with_w("Moran's I of y = [3, 5, 2, 8, 6], row standardised, with a permutation p-value from 999 permutations,"),
         "permutation p-value"},
        {"Clark-Evans R with Donnelly's edge correction, x = [12, 30, 45, 60, 70], y = [15, 80, 40, 10, 65], area 10000 "
         "m2",
         "Donnelly"},
        {"Clark-Evans R, x = [12, 30, 45, 60, 70], y = [15, 80, 40, 10, 65], area 10000 m2", nullptr,
         "geo_nearest_neighbour_index"},
        {"Profile curvature by Evans' method of the window [[10, 12, 14], [11, 13, 15], [12, 14, 17]], cell size 10 m",
         "Evans-Young"},
        {"Line of sight along the profile d = [0, 1000, 2000, 3000], z = [100, 120, 110, 105], observer height 2 m, "
         "target height 10 m; the profile is listed from the far end",
         "from the target"},
        {"TRI (Wilson 2007) of the window [[812, 815, 820], [809, 813, 818], [805, 807, 811]]", "Wilson"},
        {"Quadratic-weighted kappa for [[50, 3, 2], [4, 40, 6], [1, 5, 39]]", "weighted kappa"},
        {"Balanced accuracy and F1 for [[50, 3, 2], [4, 40, 6], [1, 5, 39]]", "F score"},
        {"Kappa for [[50, 3, 2], [4, 40, 6], [1, 5, 39]]", nullptr, "geo_classification_accuracy"},
        {"MGRS of 40.6892 N 74.0445 W in the old AL lettering scheme", "old MGRS lettering"},
        {"Midpoint of 38.77 N 9.13 W and 64.13 N 21.93 W by averaging the coordinates (mid-latitude), WGS84",
         "averaged midpoint"},
        {"Midpoint of 38.77 N 9.13 W and 64.13 N 21.93 W, WGS84", nullptr, "geo_geodesic_midpoint"},
        {"Kernel density at (2, 2), Gaussian kernel, bandwidth 1.5 as the FWHM: x = [1, 2.5, 3.1, 0.4], y = [1.5, 2.4, "
         "1.2, 2.8]",
         "half maximum"},
        {"Trend surface of order 2 by robust regression: x = [0, 1, 2, 0, 1, 2, 0.5], y = [0, 0, 0, 1, 1, 1, 2], z = [1, "
         "2, 3, 2, 3, 5, 4]",
         "robust"},
        {"Theil T segregation index for minority 230, 45, 610, 120 of totals 1200, 980, 1500, 1100", "Theil T"},
        {"Isolation index of group A: A = 450, 120, 80, 900; everyone else = 1050, 1880, 1520, 900", "another group"},
        // methods people name that nothing here computes, refused by name whichever capability their values fit
        {"Distance from 48.8566 N 2.3522 E to 51.5074 N 0.1278 W by haversine", "the haversine formula"},
        {"Distance from 48.8566 N 2.3522 E to 51.5074 N 0.1278 W by the Andoyer-Lambert formula", "Andoyer-Lambert"},
        {"Destination from 48.8566 N 2.3522 E, bearing 45, distance 100 km, by Puissant's method", "Puissant"},
        {"Slope of the window [[10, 12, 14], [11, 13, 15], [12, 14, 16]], cell size 10 m, by the 4-cell method",
         "4-cell"},
        {"Slope of the window [[10, 12, 14], [11, 13, 15], [12, 14, 16]], cell size 10 m (Ritter's method)", "Ritter"},
        {"Slope of the window [[10, 12, 14], [11, 13, 15], [12, 14, 16]], cell size 10 m, Prewitt operator", "Prewitt"},
        {"Slope (Wood 1996) of the window [[10, 12, 14], [11, 13, 15], [12, 14, 16]], cell size 10 m", "Wood"},
        {"Swiss hillshade of the window [[10, 12, 14], [11, 13, 15], [12, 14, 16]], cell size 10 m, sun azimuth 315, "
         "altitude 45",
         "Swiss hillshade"},
        {"Multidirectional hillshade of the window [[10, 12, 14], [11, 13, 15], [12, 14, 16]], cell size 10 m, sun "
         "azimuth 315, altitude 45",
         "multidirectional"},
        {with_w("LOSH of y = [3, 5, 2, 8, 6], row standardised,"), "LOSH"},
        {"p-center: 1 facility on the network 0-1 2, 1-2 3, 2-3 4, demand 10, 20, 30, 40, candidates 0, 1, 2, 3",
         "p-center"},
        {"LSCP on the network 0-1 2, 1-2 3, 2-3 4, demand 10, 20, 30, 40, candidates 0, 1, 2, 3, coverage 3", "LSCP"},
        {"E2SFCA accessibility on the network 0-1 2, 1-2 3, 2-3 4, population 100, 200, 300, 400, sites at nodes 0 "
         "and 3 with capacity 10 and 20, threshold 5",
         "two-step"},
        {"3SFCA accessibility on the network 0-1 2, 1-2 3, 2-3 4, population 100, 200, 300, 400, sites at nodes 0 "
         "and 3 with capacity 10 and 20, threshold 5",
         "two-step"},
        {"Capacitated p-median: 1 facility on the network 0-1 2, 1-2 3, 2-3 4, demand 10, 20, 30, 40, candidates 0, "
         "1, 2, 3",
         "capacitated"},
        {"Line of sight along the profile d = [0, 1000, 2000, 3000], z = [100, 120, 110, 105], observer height 2 m, "
         "target height 10 m, with curvature and refraction, k = 0.13 by day and 0.20 at night",
         "refraction coefficients 0.13 and 0.20"},
        {"Land surface temperature from radiance 10.5 W/(m2 sr um), K1 = 774.8853, K2 = 1321.0789",
         "land surface temperature"},
        {"Tau coefficient of the error matrix [[50, 3], [5, 42]]", "Tau"},
        {"Ripley's L(d) - d at d = [10] for x = [0, 3, 10, 7, 5], y = [0, 4, 2, 8, 5]", "L(d) - d"},
        {"Fit Newling's density model to densities 12000, 8100, 5500, 3700, 2500 at 1, 2, 3, 4, 5 km", "Newling"},
        {"Fit Smeed's density model to densities 12000, 8100, 5500, 3700, 2500 at 1, 2, 3, 4, 5 km", "Smeed"},
        {"Ellipsoidal gnomonic projection of 40 N 10 E centred on 45 N 5 E, R = 6371 km", "ellipsoidal"},
        {"Sinusoidal (spherical) projection of 48.85 N 2.35 E, WGS84, central meridian 0", "on a sphere"},
        {"Discrete Frechet distance of A (0,0) (1,1) (2,0) and B (0,1) (1,2) (2,1), each read in either direction",
         "direction"},
        // a path along a parallel is no geodesic: along the parallel east it is the rhumb line (7.28035 E)
        {"From 52 N 0 E go 500 km east along the 52nd parallel on WGS84. Destination?", nullptr,
         "geo_rhumb_line_destination"},
        {"Geodesic destination from 52 N 0 E, 500 km along the parallel, WGS84", "along a parallel"},
        // the same questions without the variant solve
        {"Standard distance of the points x = [0, 2, 4, 1, 3], y = [1, 3, 0, 2, 4]", nullptr,
         "geo_mean_center_standard_distance"},
        {"Hillshade of the window [[10, 12, 14], [11, 13, 15], [12, 14, 16]], cell size 10 m, sun azimuth 315, altitude "
         "45",
         nullptr, "geo_hillshade"},
        {"Arc length along the parallel 45 N from 10 E to 20 E on WGS84", nullptr, "geo_parallel_arc"},
        {"Slope of the window [[10, 12, 14], [11, 13, 15], [12, 14, 16]], cell size 10 m", nullptr,
         "geo_slope_aspect_horn"},
        {"Fit the density gradient to densities 12000, 8100, 5500, 3700, 2500 at 1, 2, 3, 4, 5 km", nullptr,
         "geo_density_gradient"},
        {"Brightness temperature from radiance 10.5 W/(m2 sr um), K1 = 774.8853, K2 = 1321.0789", nullptr,
         "geo_brightness_temperature"},
        {"Final leg of the Paris Wherigo: from N 48° 51.502 E 002° 17.665 project 2.75 km at 164° along the WGS84 "
         "geodesic. Lat/lon of the final, please?",
         nullptr, "geo_geodesic_destination"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const NamedCase& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        const std::string text = qv::json_write(reply);
        if (c.refusal) {
            EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << text;
            EXPECT_NE(text.find(c.refusal), std::string::npos) << text;
            continue;
        }
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << text;
        EXPECT_EQ(qv::json_get_string(reply, "capability"), c.key) << text;
        if (c.choice_symbol) {
            const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
            ASSERT_NE(inputs, nullptr) << text;
            EXPECT_EQ(qv::json_get_string(*inputs, c.choice_symbol), c.choice) << text;
        }
    }
}
