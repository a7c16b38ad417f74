// Values as people state them beside the capability's own: points with
// their heights and roles, a unit written once, map scales and their
// lengths, a grid cell's size, a value said twice, and numbers of context.
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/question_reading.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

TEST(StatedValuesQuestions, ReadIntoTheirInputsAndSolve) {
    const geo_test::ReadingCase cases[] = {
        // points: a height after each, a role after the point or by its name said elsewhere
        {"Dam crest at 46.5630 N 8.3300 E, h = 1930 m, is my local ENU origin. The gauging weir is at 46.5702 N 8.3421 E, h = 1790 m. ENU coordinates of the weir?",
         "geo_geodetic_to_enu",
         R"({"lat0":46.563,"lon0":8.33,"h0":"1930 m","lat":46.5702,"lon":8.3421,"h":"1790 m","ellipsoid":"WGS84"})"},
        {"The weather radar is at 47.3769 N 8.5417 E, 408 m ellipsoidal height, and the corner reflector on the mast is at 47.3497 N 8.4920 E, 870 m. At what azimuth and elevation angle must the radar point to see the reflector?",
         "geo_look_angles",
         R"({"lat0":47.3769,"lon0":8.5417,"h0":"408 m","lat":47.3497,"lon":8.492,"h":"870 m","ellipsoid":"WGS84"})"},
        // a unit written once for a run of bare numbers
        {"Convert geocentric coordinates X 4075539.5, Y 931735.3, Z 4801629.6 (metres, GRS80 ellipsoid) to geodetic latitude, longitude and ellipsoidal height.",
         "geo_ecef_to_geodetic",
         R"({"X":"4075539.5 m","Y":"931735.3 m","Z":"4801629.6 m","ellipsoid":"GRS80"})"},
        // or once in a bracket and a colon that open the run
        {"The receiver reports its antenna in ECEF (WGS84, metres): X = -2693725.409, Y = -4298231.380, Z = 3853549.119. "
         "Latitude, longitude and ellipsoidal height?",
         "geo_ecef_to_geodetic",
         R"({"X":"-2693725.409 m","Y":"-4298231.380 m","Z":"3853549.119 m","ellipsoid":"WGS84"})"},
        {"ECEF (GRS80, km): X = 4075.5395, Y = 931.7353, Z = 4801.6296. Geodetic latitude, longitude and height?",
         "geo_ecef_to_geodetic",
         R"({"X":"4075.5395 km","Y":"931.7353 km","Z":"4801.6296 km","ellipsoid":"GRS80"})"},
        // map scales: a stated scale is not asked; a bare asked name; lengths by their size
        {"On the 1:2,500 site plan the east section of trench 3 measures 13.7 cm. What's that on the ground?",
         "geo_map_scale_ground_distance",
         R"({"map_distance":"13.7 cm","scale":2500.0})"},
        {"On the 1:500 000 VFR chart the leg from the VOR to the field measures 15.4 cm. Ground distance?",
         "geo_map_scale_ground_distance",
         R"({"map_distance":"15.4 cm","scale":500000.0})"},
        {"Two junctions that are 850 metres apart on the ground are 3.4 cm apart on my printed plan. What scale is the plan?",
         "geo_map_scale_from_distances",
         R"({"map_distance":"3.4 cm","ground_distance":"850 m"})"},
        {"A river that is 12 kilometres long measures 24 cm on an atlas map. Write the scale of the map as a representative fraction, 1:n.",
         "geo_map_scale_from_distances",
         R"({"map_distance":"24 cm","ground_distance":"12 km"})"},
        {"map is 1:50000, the transect line measures 63 mm on it -- real length on the ground?",
         "geo_map_scale_ground_distance",
         R"({"map_distance":"63 mm","scale":50000.0})"},
        // a cell size in degrees, a value said twice, corners as bare pairs
        {"Area of a 1° x 1° grid cell spanning 10–11°N and 20–21°E on WGS84?",
         "geo_graticule_cell_area",
         R"({"lat1":10.0,"lat2":11.0,"lon1":20.0,"lon2":21.0,"ellipsoid":"WGS84"})"},
        {"Along the 60°N parallel from 005°W to 010°E: how long is that arc of the parallel, and what's the radius of the 60°N parallel itself?",
         "geo_parallel_arc",
         R"({"lat":60.0,"lon1":-5.0,"lon2":10.0,"ellipsoid":"WGS84"})"},
        {"Area of the boundary with vertices 51.5000,-0.1200; 51.5030,-0.1150; 51.5010,-0.1080; 51.4975,-0.1120 (WGS84), in square metres.",
         "geo_geodesic_polygon_area",
         R"({"lats":[51.5,51.503,51.501,51.4975],"lons":[-0.12,-0.115,-0.108,-0.112],"ellipsoid":"WGS84"})"},
        // numbers of context: flight levels, Mach, years, a form's field, a count of times
        {"EINN-CYYR planning, FL390-410, M.80. From Shannon 52°42'07\"N 008°55'29\"W I take up an initial true course of 287° and fly 610 NM along the geodesic (WGS84). What's the lat/long at that point?",
         "geo_geodesic_destination",
         R"({"lat1":52.70194444444445,"lon1":-8.924722222222222,"azimuth":287.0,"distance":"610 nmi","ellipsoid":"WGS84"})"},
        {"Found my grandfather's notebook from 1953 (page 47): the summit is at 27°59′17″ N. What's that in decimal degrees?",
         "geo_dms_to_decimal",
         R"({"degrees":27,"minutes":59,"seconds":17.0,"hemisphere":"N"})"},
        {"Convert latitude -33.9461 to degrees, minutes and seconds for field 18 of the flight plan.",
         "geo_decimal_to_dms",
         R"({"decimal":-33.9461,"axis":"latitude"})"},
        {"My app stores places as geohashes, and my route (did it 4 times last week) starts at 'gcpvj0duq'. What are the centre coordinates?",
         "geo_geohash_decode",
         R"({"geohash":"gcpvj0duq"})"},
        // 'the find' names a thing, not a question's verb; a trench's datum is no figure of the Earth
        {"Trench datum: 51.178882 N, 1.826215 W, ellipsoidal height 148.72 m. A find lies 12.40 m east, 3.85 m south and 0.62 m above the datum. Latitude of the find?",
         "geo_enu_to_geodetic",
         R"({"lat0":51.178882,"lon0":-1.826215,"h0":"148.72 m","e":"12.40 m","n":"-3.85 m","u":"0.62 m","ellipsoid":"WGS84"})"},
        // the shortest line by another name (a great ellipse is another
        // line, refused where it is named), a short form of a word
        {"We sail from the origin 36.85 S, 174.78 E. Course 065 degrees, distance 850 nautical miles along a great "
         "circle on WGS84. Destination latitude and longitude, and the final heading?",
         "geo_geodesic_destination",
         R"({"lat1":-36.85,"lon1":174.78,"azimuth":65.0,"distance":"850 nmi","ellipsoid":"WGS84"})"},
        // a value said twice: the saying that names its input is read, in either order
        {"Our rule: stations within 5 km of each other are neighbours. Station coordinates in km: (0, 0), (3, 1), "
         "(9, 2), (8, 6), (15, 3), (2, -4). Using a 5 km distance band, how many neighbours does each station have?",
         "geo_distance_band_weights",
         R"({"x":[0.0,3.0,9.0,8.0,15.0,2.0],"y":[0.0,1.0,2.0,6.0,3.0,-4.0],"threshold":5.0})"},
        {"Distance band weights with threshold 5 km for points (km): (0, 0), (3, 1), (9, 2), (8, 6), (15, 3), "
         "(2, -4); crews within 5 km of each other share a truck. Neighbour counts, total weight, islands?",
         "geo_distance_band_weights",
         R"({"x":[0.0,3.0,9.0,8.0,15.0,2.0],"y":[0.0,1.0,2.0,6.0,3.0,-4.0],"threshold":5.0})"},
        // an origin at zero latitude and longitude, in whichever order
        {"Equirectangular projection, sphere R = 6371 km, true scale at 30\u00b0 N, origin at 0\u00b0/0\u00b0: x and y "
         "of 48.8566 N, 2.3522 E?",
         "geo_equirectangular_forward",
         R"({"lat":48.8566,"lon":2.3522,"lat_ts":30.0,"lat0":0.0,"lon0":0.0,"R":"6371 km"})"},
        {"Local ENU with origin at 0/0, height 0 m on WGS84: ENU of 0.01 N, 0.02 E, 10 m?",
         "geo_geodetic_to_enu",
         R"({"lat0":0.0,"lon0":0.0,"h0":"0 m","lat":0.01,"lon":0.02,"h":"10 m","ellipsoid":"WGS84"})"},
        {"geohash with 9 chars for 35.6586,139.7454 please, plus center and error",
         "geo_geohash_encode",
         R"({"lat":35.6586,"lon":139.7454,"precision":9})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = geo_test::expect_read_into(model, c);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

// A list is read whole, every element in the order written, or not at all;
// the labels of its items are set aside and said beside the answer.
TEST(StatedValuesQuestions, ListsAreReadWholeWithTheirLabelsSaid) {
    struct Case {
        geo_test::ReadingCase reading;
        const char* note;  // the one note, or none
    };
    const char* w4 = "W = [[0,1,0,1],[1,0,1,0],[0,1,0,1],[1,0,1,0]]";
    const std::string lag = std::string("Spatial lag, row-standardised, ") + w4 + ", of ";
    const std::string moran = std::string("Global Moran's I, weights as given, ") + w4 + ", of ";
    const std::string rows = R"(,"W":[[0,1,0,1],[1,0,1,0],[0,1,0,1],[1,0,1,0]])";
    const std::string lag_y = R"({"y":[14.0,22.0,9.0,31.0])" + rows + R"(,"transform":"row"})";
    const std::string moran_y = R"({"y":[2.4,3.1,3.8,4.6])" + rows + R"(,"transform":"none"})";
    const std::string lag_q1 = lag + "burglaries per ward: Ashby 14, Bexley 22, Carlton 9 and Dunmore 31";
    const std::string lag_q2 = lag + "counts per block: B1 14, B2 22, B3 9, B4 31";
    const std::string moran_q1 = moran + "the prevalence:\nD0;2.4\nD1;3.1\nD2;3.8\nD3;4.6";
    const std::string moran_q2 = moran + "prevalence D0 2.4 D1 3.1 D2 3.8 D3 4.6";
    const Case cases[] = {
        {{lag_q1.c_str(), "geo_spatial_lag", lag_y.c_str()}, "Not used: Ashby, Bexley, Carlton, Dunmore (labels)"},
        {{lag_q2.c_str(), "geo_spatial_lag", lag_y.c_str()}, "Not used: B1, B2, B3, B4 (labels)"},
        // one item a line, the first line no header
        {{moran_q1.c_str(), "geo_morans_i", moran_y.c_str()}, "Not used: D0, D1, D2, D3 (labels)"},
        {{moran_q2.c_str(), "geo_morans_i", moran_y.c_str()}, "Not used: D0, D1, D2, D3 (labels)"},
        {{"Rank-size rule (Zipf) for Lagos 15,400,000; Kano 4,100,000; Ibadan 3,600,000; Port Harcourt 3,200,000",
          "geo_rank_size_rule", R"({"populations":[15400000.0,4100000.0,3600000.0,3200000.0]})"},
         "Not used: Lagos, Kano, Ibadan, Port Harcourt (labels)"},
        // points after their labels with semicolons between, side by side, or bare pairs
        {{"Mean centre of the boreholes BH1 (10, 20); BH2 (30, 25); BH3 (22, 41); BH4 (15, 33)",
          "geo_mean_center_standard_distance", R"({"x":[10.0,30.0,22.0,15.0],"y":[20.0,25.0,41.0,33.0]})"},
         nullptr},
        {{"Mean centre of the huts: Alpine (2, 3), Birch (5, 1), Cedar (4, 4), Dune (0, 2)",
          "geo_mean_center_standard_distance", R"({"x":[2.0,5.0,4.0,0.0],"y":[3.0,1.0,4.0,2.0]})"},
         nullptr},
        {{"Standard distance of the nests, positions in metres: 12,40; 18,22; 31,35; 25,11",
          "geo_mean_center_standard_distance", R"({"x":[12.0,18.0,31.0,25.0],"y":[40.0,22.0,35.0,11.0]})"},
         nullptr},
        // a list after a word that is another capability's symbol keeps its first element
        {{"Douglas-Peucker simplification, tolerance 1.5, vertices in order: (0, 0), (3, 1.2), (6, 0.4), (9, 2.2)",
          "geo_douglas_peucker_simplification", R"({"x":[0.0,3.0,6.0,9.0],"y":[0.0,1.2,0.4,2.2],"tolerance":1.5})"},
         nullptr},
        {{"Geodesic area on WGS84 of the corners in order: 34.51234 S, 146.07311 E 34.50988 S, 146.08145 E "
          "34.51512 S, 146.08720 E",
          "geo_geodesic_polygon_area",
          R"({"lats":[-34.51234,-34.50988,-34.51512],"lons":[146.07311,146.08145,146.0872],"ellipsoid":"WGS84"})"},
         nullptr},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Case& c : cases) geo_test::expect_solved_noting(model, c.reading, c.note);
    // a list broken off or written otherwise part of the way is not read in part
    const char* broken[] = {
        "Rank-size rule for towns T1 52000, T2 31000, T3 20500 km, T4 16000 and T5 12100.",
        "Rank-size rule for towns T1 52000, T2 31000, T3 20500. T4 16000 and T5 12100.",
        "Rank-size rule: Alpha 52000, Beta 31000, Gamma 20500; Delta 16000, Epsilon 9000.",
        "Rank-size rule: Alpha 52000, Beta 31000, Gamma 20500. Delta 16000.",
        "Rank-size rule for towns T1 52000, T2 31000, T3 20500, 16000.",
        "Standard distance of the nests, positions in metres: 12,40; 18,22; 31,35; 25,11; 40",
        "Mean centre of the boreholes BH1 (10, 20); BH2 (30, 25); BH3 (22, 41), BH4 (15, 33)",
    };
    for (const char* q : broken) {
        SCOPED_TRACE(q);
        EXPECT_NE(geo_test::outcome_of(qv::answer_question(model, q)), "SOLVED");
    }
}

// Readings the words do not settle are refused, never guessed.
TEST(StatedValuesQuestions, WhatTheWordsDoNotSettleIsRefused) {
    const char* questions[] = {
        // two points, neither named as the origin
        "The dam is at 46.5630 N 8.3300 E, h = 1930 m. The weir is at 46.5702 N 8.3421 E, h = 1790 m. ENU coordinates?",
        // each name given both roles
        "The radar is at 47.3769 N 8.5417 E, 408 m, and the reflector is at 47.3497 N 8.4920 E, 870 m. Point the "
        "radar to the reflector and the reflector to the radar: azimuth and elevation?",
        // a unit written for one number of the run only
        "Convert geocentric X 4075539.5 m, Y 931735.3, Z 4801629.6 (GRS80 ellipsoid) to geodetic latitude, "
        "longitude and height.",
        // the words put the shorter length on the ground
        "The map distance is 5 km and it stands for 2 cm on the ground. What scale is the map?",
        // a rule of another distance than the band's
        "Stations within 4 km of each other are neighbours. Station coordinates in km: (0, 0), (3, 1), (9, 2), "
        "(8, 6), (15, 3), (2, -4). Using a 5 km distance band, how many neighbours does each station have?",
        // an origin of two values in an order not said, or said again otherwise, or a false origin
        "Equirectangular projection, sphere R = 6371 km, true scale at 30\u00b0 N, origin at 10/0: x and y of "
        "48.8566 N, 2.3522 E?",
        "Equirectangular projection, sphere R = 6371 km, true scale at 30\u00b0 N, origin at 0/0, central meridian "
        "10\u00b0 E: x and y of 48.8566 N, 2.3522 E?",
        "Equirectangular projection, sphere R = 6371 km, true scale at 30\u00b0 N, false origin at 0/0: x and y of "
        "48.8566 N, 2.3522 E?",
        // two parallels: a value said again must be the same value
        "How long is the arc of the 60\u00b0N parallel from 005\u00b0W to 010\u00b0E, and the radius of the "
        "61\u00b0N parallel?",
        // bare pairs with nothing to say they are on the Earth may be a plane's
        "Area of the polygon with vertices 0,0; 10,0; 10,5; 0,5 (metres)",
        // a datum that may be another figure of the Earth
        "Station at 51.178882 N, 1.826215 W, height 148.72 m on the local datum. A point lies 12.40 m east and "
        "3.85 m north of it. Latitude of the point?",
        // a cell's size without its edges
        "Area of a 1\u00b0 x 1\u00b0 grid cell whose corner is at 10\u00b0N 20\u00b0E on WGS84?",
        // pairs said to be y first
        "Rainfall at gauges (y, x in km): (2,3) 12.4 mm, (8,1) 18.0 mm, (5,7) 9.6 mm, (1,9) 15.2 mm, (9,8) 21.5 mm. "
        "IDW at x = 5, y = 4, power 2.",
        // a limit on the data that no input takes
        "Rainfall at five gauges (x, y in km): (2,3) 12.4 mm, (8,1) 18.0 mm, (5,7) 9.6 mm, (1,9) 15.2 mm, (9,8) 21.5 "
        "mm. IDW estimate at (5,4), power 2, using only the 3 nearest gauges.",
        "Rainfall at five gauges (x, y in km): (2,3) 12.4 mm, (8,1) 18.0 mm, (5,7) 9.6 mm, (1,9) 15.2 mm, (9,8) 21.5 "
        "mm. IDW estimate at (5,4), power 2, within a 5 km search radius.",
        "spatial lag of burglary counts per ward, row-standardised weights. counts: 4, 7, 2, 9, 5. contiguity matrix "
        "[[0, 1, 1, 0, 0], [1, 0, 1, 1, 0], [1, 1, 0, 0, 1], [0, 1, 0, 0, 1], [0, 0, 1, 1, 0]], with ward 3 excluded",
        // nine towns counted, eight populations listed
        "Homework: the 9 towns in our county have populations 48000, 21500, 17200, 12100, 9800, 8300, 7100 and "
        "5900. Fit the rank-size rule. What is q?",
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const char* q : questions) {
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

TEST(StatedValuesQuestions, PolygonCornersAreLongitudeFirstWhereTheQuestionSaysSo) {
    const geo_test::ReadingCase c{
        "Area of the polygon with vertices -0.1200,51.5000; -0.1150,51.5030; -0.1080,51.5010 given as lon/lat "
        "(WGS84)?",
        "geo_geodesic_polygon_area", R"({"lats":[51.5,51.503,51.501],"lons":[-0.12,-0.115,-0.108],"ellipsoid":"WGS84"})"};
    geo_test::expect_read_into(geo::domain_model(), c);
}

TEST(StatedValuesQuestions, ContextIsSaidAndValuesLeftOverAreNamedAsWritten) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue cell = qv::answer_question(model, "Area of a 1\u00b0 x 1\u00b0 grid cell spanning 10\u201311\u00b0N and 20\u201321\u00b0E on WGS84?");
    const qv::JsonValue* notes = qv::json_get(cell, "notes");
    ASSERT_NE(notes, nullptr) << qv::json_write(cell);
    ASSERT_EQ(notes->items.size(), 1u);
    EXPECT_EQ(notes->items[0].text, "Not used: 1\u00b0 x 1\u00b0 (cell size)");

    // the readers meet 52.70194444444445; the person wrote 52\u00b042'07"N
    const qv::JsonValue refused = qv::answer_question(
        model, "The dam is at 52\u00b042'07\"N 8\u00b055'29\"W, 120 m. The weir is at 52\u00b043'00\"N 8\u00b054'00\"W, 100 m. "
               "ENU coordinates?");
    const std::string message(qv::json_get_string(refused, "message"));
    EXPECT_NE(message.find("could not place 52\u00b042'07\"N 8\u00b055'29\"W, 120 m, 52\u00b043'00\"N 8\u00b054'00\"W and 100 m"),
              std::string::npos)
        << message;
    EXPECT_EQ(message.find("52.70194"), std::string::npos) << message;
}

}  // namespace
