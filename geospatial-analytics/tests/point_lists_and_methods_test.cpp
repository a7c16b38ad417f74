// Points and weights written the ways people write them (a bracketed list
// of pairs, labelled rows, numbered vertices, comma rows under a heading,
// points with a label and a value, routes with arrows, a legend beside the
// weights) and words that state a value or the capability's own convention
// ("no nugget", "not Gi*", "under no clustering", "clockwise from north").
// Each solves with the reference values; the questions after them ask for
// another computation, or give values no reading may take, and must not
// solve.
//
// Reference values: direct evaluation of the textbook formulas in Python
// (inverse-distance weights, the ordinary kriging system with a spherical
// variogram and the nugget at every non-zero lag, the general G and its
// expectation S0/(n(n-1)), the discrete Frechet recurrence, Douglas-Peucker
// with distances to the segment, population standard distance).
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

TEST(PointListsAndMethods, PointsAndWeightsAsPeopleWriteThem) {
    const std::vector<SolvingQuestion> cases = {
        // one bracketed list of pairs: the x and y of the points
        {"k nearest neighbour weights, k = 2, for the wells [[0, 0], [1, 0], [3.5, 0], [6, 0], [10, 0.5]]: what is S0?",
         "geo_knn_weights",
         {{"s0", {10.0}}}},
        // a label before every point and its value after it, one to a line
        {"Nitrate (mg/l) in wells on the site grid (m):\nW1 (0.0, 0.0) 12\nW2 (10.0, 0.0) 18\nW3 (0.0, 10.0) 15\n"
         "IDW estimate at (4.0, 3.0), power 2?",
         "geo_idw_interpolation",
         {{"estimate", {14.312775330396475}}}},
        // named places, each with what it has, the thing counted said once
        {"Towns on the county grid (km): Alby (0, 0) has 10 shops, Brant (4, 0) has 30, Corby (0, 4) has 20. Where "
         "is the shop-weighted mean centre?",
         "geo_weighted_mean_center",
         {{"wmean_x", {2.0}}, {"wmean_y", {4.0 / 3.0}}}},
        // rows after labels, and vertices numbered from 0
        {"Mean centre and standard distance of the finds (site grid, m):\nP1 1.0 2.0\nP2 3.0 4.0\nP3 5.0 0.0",
         "geo_mean_center_standard_distance",
         {{"mean_x", {3.0}}, {"mean_y", {2.0}}, {"std_distance", {2.309401076758503}}}},
        {"Douglas-Peucker with tolerance 0.5, vertices in order:\n0: 0, 0\n1: 2, 0.1\n2: 4, 0.2\n3: 6, 2\n4: 8, 2.1\n"
         "which are kept?",
         "geo_douglas_peucker_simplification",
         {{"kept", {0.0, 2.0, 3.0, 4.0}}}},
        // comma rows under a heading: "1,260,310" is a row, not a grouped number
        {"knn weights (k = 2) of the kiosks:\nid,x,y\n0,120,340\n1,260,310\n2,410,450\n3,150,620\n4,520,180\n"
         "the sum of the weights?",
         "geo_knn_weights",
         {{"s0", {10.0}}}},
        // two routes written with arrows
        {"Discrete Frechet distance between the track (0,0) -> (2,1) -> (4,0) -> (6,2) and the track "
         "(0,1) -> (3,2) -> (6,1)?",
         "geo_discrete_frechet_distance",
         {{"distance", {2.23606797749979}}}},
        // sides that restate the stated area; a value with decimals before a colon is no numbering
        {"Six trees at (1,1), (4,2), (2,5), (6,6), (8,3), (5,8) in a 10 m x 10 m plot (area 100 m2). Nearest "
         "neighbour index R?",
         "geo_nearest_neighbour_index",
         {{"R", {1.4703302089196228}}, {"d_obs", {3.001298971044053}}}},
        {"douglas peucker with tolerance 0.3: x = 0,2,4,6,8 y = 0,0.1,0.2,2,2.1 - which indices are kept?",
         "geo_douglas_peucker_simplification",
         {{"kept", {0.0, 2.0, 3.0, 4.0}}}},
        // two distances after the plural that names them, in the points' own unit
        {"Ripley's K at distances 1.5 and 2 km for the kiosks (0.2, 0.4), (1.1, 0.9), (2.5, 0.3), (3.0, 2.8), "
         "(0.7, 2.2) in km, bounding-box window, no edge correction",
         "geo_ripley_k",
         {{"K", {1.12, 2.24}}}},
        // each distance with its unit, or two after a symbol
        {"Ripley's K for the kiosks at 1.5 km and 2 km: (0.2, 0.4), (1.1, 0.9), (2.5, 0.3), (3.0, 2.8), "
         "(0.7, 2.2) in km, bounding-box window, no edge correction",
         "geo_ripley_k",
         {{"K", {1.12, 2.24}}}},
        {"Ripley's K at d = 1.5 and 2 for the kiosks (0.2, 0.4), (1.1, 0.9), (2.5, 0.3), (3.0, 2.8), "
         "(0.7, 2.2) in km, bounding-box window, no edge correction",
         "geo_ripley_k",
         {{"K", {1.12, 2.24}}}},
        // a map's values as a grid, numbered row by row like the weights' rows
        {"Four counties form a 2 \u00d7 2 grid, coded 1 (black) or 0 (white), row by row: 1 0 / 1 1. Using rook "
         "contiguity, W = [[0,1,1,0],[1,0,0,1],[1,0,0,1],[0,1,1,0]], count the BB and BW joins.",
         "geo_join_counts",
         {{"BB", {2.0}}, {"BW", {2.0}}}},
        // a legend beside the weights is no value and no topic
        {"Join counts, black = 1: values 1, 1, 0, 0 and weights (1 = neighbour): 0 1 0 0; 1 0 1 0; 0 1 0 1; 0 0 1 0. "
         "BB joins?",
         "geo_join_counts",
         {{"BB", {1.0}}, {"BW", {1.0}}}},
    };
    for (const SolvingQuestion& c : cases) expect_solves(c);
}

TEST(PointListsAndMethods, WordsThatStateAValueOrTheCapabilitysOwnConvention) {
    const std::vector<SolvingQuestion> cases = {
        // "no nugget": a nugget of 0; the range in the coordinates' metres
        {"Ordinary kriging of the water table (m) at (180, 150): wells at (0, 0), (300, 50), (120, 260) and (350, 300), "
         "coordinates in metres, heads 41.2, 39.5, 43.0 and 40.1. Spherical variogram with no nugget, sill 10, range "
         "500 m. Estimate and variance?",
         "geo_ordinary_kriging",
         {{"estimate", {41.35025293587409}}, {"variance", {4.163955142395415}}}},
        // the divisor the capability's population form uses, the other one negated
        {"Mean centre and standard distance (divide by n, not n - 1) of the finds at (1, 2), (3, 4) and (5, 0)?",
         "geo_mean_center_standard_distance",
         {{"mean_x", {3.0}}, {"std_distance", {2.309401076758503}}}},
        // what a result is said to integrate to is no value
        {"Kernel density at (0.5, 0.5) of the nests (0,0), (1,0), (0,1), epanechnikov kernel, bandwidth 2: the density "
         "(the one that integrates to 1) and the intensity?",
         "geo_kernel_density",
         {{"density", {0.13926057520540844}}, {"intensity", {0.4177817256162253}}}},
        // the hypothesis an expected value is taken under
        {"General G of the values 5, 7, 3 and 9 with binary weights W = [[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]]: G "
         "and its expected value under no clustering?",
         "geo_getis_ord_general_g",
         {{"G", {0.4029126213592233}}, {"EG", {0.5}}}},
        // "total sill" names the sill, nugget plus partial sill (the reference values of the fit are
        // confirmed to 2e-8 by a least-squares solver in all three parameters)
        {"Fit an exponential variogram model. Lags (m): 50, 100, 150, 200, 250, 300, 350, 400. Semivariance: 2.695, "
         "3.735, 4.306, 4.619, 4.791, 4.885, 4.937, 4.965. What nugget and total sill come out?",
         "geo_variogram_model_fit",
         {{"nugget", {0.7990400824450037}}, {"sill", {4.999695028430739}}}},
        // the sense of rotation the orientation is measured in
        {"Standard deviational ellipse of (2,1), (4,4), (5,6), (7,7), (8,10): the orientation measured clockwise from "
         "north?",
         "geo_standard_deviational_ellipse",
         {}},
        // conventions the capability follows, said: a true azimuth, rows counted
        // from 0 from the north, a map without a scale bar whose scale is asked
        {"Survey marker at 52.2053 N 0.1218 E; the next marker is 1.2 km away on a true azimuth of 135 degrees along "
         "the WGS84 geodesic. Its latitude and longitude?",
         "geo_geodesic_destination",
         {}},
        {"Which cells drain to the culvert at row 2, column 1 (0-based, row 0 is the top row)? DEM with 5 m cells:\n"
         "40.2 39.8 39.5 39.9\n39.6 38.7 38.1 39.0\n39.1 37.9 38.4 38.8\n39.4 38.6 38.9 39.2\nHow many cells and what "
         "area?",
         "geo_watershed_delineation",
         {{"cells", {16.0}}, {"area", {400.0}}}},
        // the diagonal distance D8 takes, said with its number
        {"D8 flow direction codes (E = 1, SE = 2, S = 4, SW = 8, W = 16, NW = 32, N = 64, NE = 128) of this DEM, 30 m "
         "cells, north row first, diagonal distances \u221a2 \u00d7 cell size:\n52 50 49\n51 47 45\n50 46 44",
         "geo_d8_flow_direction",
         {{"direction", {2.0, 2.0, 4.0, 1.0, 2.0, 4.0, 1.0, 1.0, 0.0}}}},
        {"Old survey sheet, the scale bar is missing. 4.5 cm on the sheet is 900 m on the ground: what is the scale?",
         "geo_map_scale_from_distances",
         {{"scale", {20000.0}}}},
    };
    for (const SolvingQuestion& c : cases) expect_solves(c);

    // the last lag after "and", with the unit of the whole list
    const qv::JsonValue fit = qv::answer_question(
        geo::domain_model(),
        "Fit an exponential model to the semivariances 2.1, 3.6, 5.2, 6.1, 6.6, 6.9 and 7.0 at lags h = 5, 10, 20, 30, "
        "40, 60 and 80 m: the range?");
    ASSERT_EQ(qv::json_get_string(fit, "outcome"), "SOLVED") << qv::json_write(fit);
    const qv::JsonValue* lags = geo_test::input_value(fit, "h");
    ASSERT_NE(lags, nullptr);
    EXPECT_EQ(qv::json_write(*lags), "[5.0,10.0,20.0,30.0,40.0,60.0,80.0]");

    // "not Gi*" leaves the other statistic of two
    const qv::JsonValue reply = qv::answer_question(
        geo::domain_model(),
        "Local Getis-Ord statistic for the values 3.1, 5.6, 2.2, 7.9 and 6.4, weights 0 1 1 0 0; 1 0 1 1 0; 1 1 0 0 1; "
        "0 1 0 0 1; 0 0 1 1 0, the Gi version (not Gi*): z-scores?");
    ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    const qv::JsonValue* statistic = geo_test::input_value(reply, "statistic");
    ASSERT_NE(statistic, nullptr);
    EXPECT_EQ(statistic->text, "gi");
}

TEST(PointListsAndMethods, AnotherComputationOrValuesNoReadingTakesDoNotSolve) {
    const char* questions[] = {
        // an area in km2 over points in no stated unit: the points' unit is unknown
        "Nearest-neighbour index of points (1, 2), (3, 4), (5, 1), (2, 7), (6, 6) with a study area of 1 km2",
        // a time on a distance threshold
        "Distance band weights: x = [0, 1, 3, 6, 10], y = [0, 0, 0, 0, 0], threshold = 2 hours",
        // a nugget stated, then negated: which one is meant is unclear
        "Ordinary kriging at (180, 150): samples (0, 0) 41.2; (300, 50) 39.5; (120, 260) 43.0; (350, 300) 40.1. "
        "Spherical model, nugget 2, sill 10, range 500 m, no nugget. Estimate?",
        // z-scores from the population standard deviation give another local Moran's I
        "Local Moran's I of 14, 9, 22, 17 and 5 with neighbours 0 1 1 0 0; 1 0 1 0 1; 1 1 0 1 0; 0 0 1 0 1; "
        "0 1 0 1 0, z-scores from the population standard deviation, row-standardised weights?",
        // a K function over n(n-1) pairs is not this capability's
        "Ripley's K at distances 2, 3 and 4 for the points (1,1), (3,2), (2,5), (8,3), (9,8), with "
        "K = A * pairs / (n(n-1)), bounding box, no edge correction",
        // rows listing each row's neighbours are no coordinates
        "Mean centre of the points:\n0: 1, 2\n1: 0, 2\n2: 0, 1",
        // distances in km beside points in metres: the list is not in the points' unit
        "Ripley's K at distances 1.5 and 2 km for the kiosks (200, 400), (1100, 900), (2500, 300), (3000, 2800), "
        "(700, 2200) in metres",
        "Ripley's K at 1.5 km and 2 km for the kiosks (200, 400), (1100, 900), (2500, 300), (3000, 2800), "
        "(700, 2200) in metres",
        // a grid of values without the order of its cells
        "Four counties form a 2 \u00d7 2 grid, coded 1 (black) or 0 (white): 1 0 / 1 1. Using rook contiguity, "
        "W = [[0,1,1,0],[1,0,0,1],[1,0,0,1],[0,1,1,0]], count the BB and BW joins.",
        // a partial sill where the capability takes the whole sill (nugget + partial sill)
        "Ordinary kriging at (18, 22): samples (5,5) 2.8; (35,8) 3.5; (20,30) 4.1; (8,40) 3.0; (40,38) 4.6. Spherical "
        "model, nugget 0.2, partial sill 1.0, range 40 m. Estimate?",
        // "no range" is no range of 0
        "Ordinary kriging at (18, 22): samples (5,5) 2.8; (35,8) 3.5; (20,30) 4.1; (8,40) 3.0. Exponential model, no "
        "range, sill 1.2, nugget 0.2. Estimate?",
        // sides in metres beside points in km restate nothing
        "Nearest neighbour index of (1,1), (4,2), (2,5), (6,6), (8,3), (5,8) km in a 10 m x 10 m plot (area 100 m2)",
        // the choice named and negated both
        "Local Getis-Ord Gi* for the values 3.1, 5.6, 2.2, 7.9 and 6.4, weights 0 1 1 0 0; 1 0 1 1 0; 1 1 0 0 1; "
        "0 1 0 0 1; 0 0 1 1 0 (not Gi*): z-scores?",
        // a sense of rotation other than the capability's own
        "Standard deviational ellipse of (2,1), (4,4), (5,6), (7,7), (8,10): the orientation measured anticlockwise "
        "from east?",
        // "counter-clockwise from north" is no "clockwise from north"
        "From 47.3686 N 8.5392 E walk 187 m at a bearing of 243\u00b0 counter-clockwise from north along the WGS84 "
        "geodesic. Where do I end up?",
        // an accumulation without the cell itself, where the capability counts it
        "D8 flow accumulation of the DEM, north row first: 9 8 7 / 8 6 5 / 7 5 3, cell size 10 m, upstream cells "
        "only, excluding the cell itself. Largest accumulation?",
    };
    for (const char* q : questions) {
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << q << "\n" << qv::json_write(reply);
    }
}

}  // namespace
