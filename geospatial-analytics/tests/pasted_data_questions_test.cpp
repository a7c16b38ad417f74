// Questions with their data pasted as a spreadsheet's rows, matrices on
// lines or between slashes, lines of a name and its value, a call's
// keyword arguments, edges with their lengths and points of three
// coordinates: each is read into the inputs shown. Data that no input
// takes, or a word that only names the rows, never makes another reading.
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "question_reading.hpp"

#include <gtest/gtest.h>

namespace {

constexpr const char* kWeightedCases = R"({"x":[2.1,5.8,3.3],"y":[4.4,3.9,7.0],"w":[120.0,48.0,75.0]})";
constexpr const char* kSegregation = R"({"x":[420.0,95.0,610.0,60.0],"t":[1900.0,1400.0,2200.0,1250.0]})";

TEST(PastedDataQuestions, ReadIntoTheirInputs) {
    const geo_test::ReadingCase cases[] = {
        // a table: x and y by name, the measured value after them by its place
        {"IDW estimate at x=300, y=200 with power 2.\nwell;x;y;head_m\nA;100;100;40.5\nB;500;150;38.2\nC;300;400;41.0\n"
         "D;50;300;39.9",
         "geo_idw_interpolation",
         R"({"x":[100.0,500.0,300.0,50.0],"y":[100.0,150.0,400.0,300.0],"z":[40.5,38.2,41.0,39.9],"px":300.0,)"
         R"("py":200.0,"power":2.0})"},
        // a header listing the items, a named row, a matrix on lines; "rows" names the matrix's rows
        {"Spatial lag of the values, weights row-standardised.\nzone;A;B;C;D\nvalue;4;8;6;3\nW, rows A..D:\n0;1;1;0\n"
         "1;0;1;1\n1;1;0;1\n0;1;1;0",
         "geo_spatial_lag",
         R"({"y":[4.0,8.0,6.0,3.0],"W":[[0.0,1.0,1.0,0.0],[1.0,0.0,1.0,1.0],[1.0,1.0,0.0,1.0],[0.0,1.0,1.0,0.0]],)"
         R"("transform":"row"})"},
        {"Shimbel index of each node.\nfrom;to;km\n0;1;2.5\n1;2;3\n2;0;4\n2;3;1.5", "geo_shimbel_index",
         R"({"edges":"0-1 2.5; 1-2 3; 2-0 4; 2-3 1.5"})"},
        {"Closest facility for every node, facilities at nodes 0 and 3:\na;b;length\n0;1;2\n1;2;3\n2;3;1\n3;4;2",
         "geo_closest_facility", R"({"edges":"0-1 2; 1-2 3; 2-3 1; 3-4 2","facilities":[0.0,3.0]})"},
        {"Look angles from the station to the aircraft:\nname;lat;lon;h_m\nStation;51.0;-1.0;50\nAircraft;51.2;-0.8;10000",
         "geo_look_angles",
         R"({"lat0":51.0,"lon0":-1.0,"h0":"50 m","lat":51.2,"lon":-0.8,"h":"10000 m","ellipsoid":"WGS84"})"},
        // two records: the one labelled the origin fills lat0, lon0, h0; heights take the header's unit
        {"ENU of the mast relative to the base:\nname;lat;lon;h_m\nMast;52.1010;5.1210;14.0\nBase (origin);52.1000;5.1200;10.5",
         "geo_geodetic_to_enu",
         R"({"lat0":52.1,"lon0":5.12,"h0":"10.5 m","lat":52.101,"lon":5.121,"h":"14 m","ellipsoid":"WGS84"})"},
        // "W rows:" is no row standardisation: the weights stay as given
        {"Geary's C, weights unstandardised.\nrate: 1.5;2.5;1.0;3.5;4.0\nW rows: 0 1 1 0 0 / 1 0 1 0 0 / 1 1 0 1 0 / "
         "0 0 1 0 1 / 0 0 0 1 0",
         "geo_gearys_c",
         R"({"y":[1.5,2.5,1.0,3.5,4.0],"W":[[0.0,1.0,1.0,0.0,0.0],[1.0,0.0,1.0,0.0,0.0],[1.0,1.0,0.0,1.0,0.0],)"
         R"([0.0,0.0,1.0,0.0,1.0],[0.0,0.0,0.0,1.0,0.0]],"transform":"none"})"},
        {"Moran's I, weights as given:\nvalue: 3;5;4;8;9\nW rows: 0 1 0 0 1 / 1 0 1 0 0 / 0 1 0 1 0 / 0 0 1 0 1 / "
         "1 0 0 1 0",
         "geo_morans_i",
         R"({"y":[3.0,5.0,4.0,8.0,9.0],"W":[[0.0,1.0,0.0,0.0,1.0],[1.0,0.0,1.0,0.0,0.0],[0.0,1.0,0.0,1.0,0.0],)"
         R"([0.0,0.0,1.0,0.0,1.0],[1.0,0.0,0.0,1.0,0.0]],"transform":"none"})"},
        // the DEM's shape, "3 x 3", states no value
        {"D8 flow directions for this 3 x 3 DEM, 10 m cells, north row first:\n10.0;9.0;8.0\n9.5;8.5;7.0\n9.0;8.0;6.0",
         "geo_d8_flow_direction", R"({"dem":[[10.0,9.0,8.0],[9.5,8.5,7.0],[9.0,8.0,6.0]],"cell_size":"10 m"})"},
        {"Camera set-up:\npixel pitch\t4.4 \u00b5m\nlens\t24 mm\nflying height\t90 m\npixels across track\t6000\n"
         "GSD and swath?",
         "geo_ground_sample_distance",
         R"({"pixel_pitch":"4.4 µm","focal_length":"24 mm","altitude":"90 m","pixels":6000})"},
        // a call's notation: PROJ names, digit groups, lengths in metres, a point with its order
        {"ortho(lat=40.0, lon=5.0, lat_0=45.0, lon_0=0.0, R=6_371_000.0) -> x, y", "geo_orthographic_forward",
         R"({"lat":40.0,"lon":5.0,"lat0":45.0,"lon0":0.0,"R":"6371000.0 m"})"},
        {"laea forward, lat_0=52, lon_0=10, x_0=4321000, y_0=3210000, ellps='GRS80'; points = [[48.2, 16.37]] (lat, lon) "
         "-> x, y",
         "geo_lambert_azimuthal_equal_area_forward",
         R"({"lat":48.2,"lon":16.37,"lat0":52.0,"lon0":10.0,"ellipsoid":"GRS80","FE":"4321000 m","FN":"3210000 m"})"},
        {"edges = [(0, 1), (1, 2), (2, 0), (2, 3)] -> components, alpha, beta", "geo_network_connectivity_indices",
         R"({"edges":"0-1; 1-2; 2-0; 2-3"})"},
        {"Hansen accessibility with power impedance, beta 1.2: roads 0-1 (4 km), 1-2 (6 km) and 0-2 (9 km), with "
         "100, 250 and 80 jobs.",
         "geo_gravity_accessibility",
         R"({"edges":"0-1 4; 1-2 6; 0-2 9","opportunities":[100.0,250.0,80.0],"beta":1.2,"impedance":"power"})"},
        {"fit a first-order trend surface to (x, y, z): (0, 0, 10), (10, 0, 12), (0, 10, 11), (10, 10, 14), (5, 5, 12)",
         "geo_trend_surface",
         R"({"x":[0.0,10.0,0.0,10.0,5.0],"y":[0.0,0.0,10.0,10.0,5.0],"z":[10.0,12.0,11.0,14.0,12.0],"order":1})"},
        // a spreadsheet's names of coordinates; a column numbering the vertices names them
        {"Geodesic area of this field boundary on WGS84:\nvertex;latitude;longitude\n1;52.0;5.0\n2;52.0;5.01\n"
         "3;52.01;5.01\n4;52.01;5.0",
         "geo_geodesic_polygon_area",
         R"({"lats":[52.0,52.0,52.01,52.01],"lons":[5.0,5.01,5.01,5.0],"ellipsoid":"WGS84"})"},
        {"UTM coordinates for the survey mark:\nname,latitude,longitude\nTP-7,51.4778,-0.0015", "geo_utm_forward",
         R"({"lat":51.4778,"lon":-0.0015,"ellipsoid":"WGS84"})"},
        {"Mean centre and standard distance of A(0,0), B(3,4), C(5,1) and D(2,6)", "geo_mean_center_standard_distance",
         R"({"x":[0.0,3.0,5.0,2.0],"y":[0.0,4.0,1.0,6.0]})"},
        {"IDW at (5, 5), power 2, rain gauges: (0,0) 12.4 mm, (10,0) 18.1 mm, (0,10) 9.6 mm, (10,10) 15.0 mm",
         "geo_idw_interpolation",
         R"({"x":[0.0,10.0,0.0,10.0],"y":[0.0,0.0,10.0,10.0],"z":[12.4,18.1,9.6,15.0],"px":5.0,"py":5.0,"power":2.0})"},
        {"Moran's I with y = [3, 5, 4, 8] and W = [0 1 0 1; 1 0 1 0; 0 1 0 1; 1 0 1 0], row-standardised",
         "geo_morans_i",
         R"({"y":[3,5,4,8],"W":[[0.0,1.0,0.0,1.0],[1.0,0.0,1.0,0.0],[0.0,1.0,0.0,1.0],[1.0,0.0,1.0,0.0]],)"
         R"("transform":"row"})"},
        {"Mean centre and standard distance:\nid   x     y\nA    1.0   2.0\nB    4.0   5.0\nC    7.0   1.0",
         "geo_mean_center_standard_distance", R"({"x":[1.0,4.0,7.0],"y":[2.0,5.0,1.0]})"},
        {"Weighted centre of (0, 0) with 12 people, (40, 10) with 30 people and (25, 35) with 8 people?",
         "geo_weighted_mean_center", R"({"x":[0.0,40.0,25.0],"y":[0.0,10.0,35.0],"w":[12.0,30.0,8.0]})"},
        // rows of two or three numbers, no header, no matrix asked: points
        {"Mean centre and standard distance of the shops (km):\n2, 3\n5, 4\n4, 7\n8, 6",
         "geo_mean_center_standard_distance", R"({"x":[2.0,5.0,4.0,8.0],"y":[3.0,4.0,7.0,6.0]})"},
        {"First-order trend surface of these spot heights:\n0 0 52\n50 0 55\n100 0 61\n0 50 54\n50 50 58",
         "geo_trend_surface",
         R"({"x":[0.0,50.0,100.0,0.0,50.0],"y":[0.0,0.0,0.0,50.0,50.0],"z":[52.0,55.0,61.0,54.0,58.0],"order":1})"},
        {"Segregation dissimilarity index:\ntract;minority;total_pop\nA;100;1000\nB;300;800\nC;50;1200",
         "geo_segregation_evenness", R"({"x":[100.0,300.0,50.0],"t":[1000.0,800.0,1200.0]})"},
        // a rule under the header, lines without cells after the table
        {"Mean centre and standard distance:\nid;x;y\n=====\nA;1;2\nB;4;5\nC;7;1", "geo_mean_center_standard_distance",
         R"({"x":[1.0,4.0,7.0],"y":[2.0,5.0,1.0]})"},
        {"Global Moran's I of the prices, weights as given:\nid,price\n1,8\n2,6\n3,7\n4,3\n"
         "W = [[0,1,0,1],[1,0,1,0],[0,1,0,1],[1,0,1,0]]",
         "geo_morans_i",
         R"({"y":[8.0,6.0,7.0,3.0],"W":[[0,1,0,1],[1,0,1,0],[0,1,0,1],[1,0,1,0]],"transform":"none"})"},
        // the same unit in every header, in parentheses or after "_"
        {"Mean centre and standard distance:\nid;x (m);y (m)\nA;1;2\nB;4;5\nC;7;1", "geo_mean_center_standard_distance",
         R"({"x":[1.0,4.0,7.0],"y":[2.0,5.0,1.0]})"},
        {"Mean centre and standard distance:\nid;x_km;y_km\nA;1;2\nB;4;5\nC;7;1", "geo_mean_center_standard_distance",
         R"({"x":[1.0,4.0,7.0],"y":[2.0,5.0,1.0]})"},
        // a table drawn with bars; a first column of ranks and one of names are no values
        {"Rank-size fit:\n| Rank | City | Population |\n|---|---|---|\n| 1 | Alpha | 90,000 |\n| 2 | Beta | 41,000 |\n"
         "| 3 | Gamma | 30,500 |",
         "geo_rank_size_rule", R"({"populations":[90000.0,41000.0,30500.0]})"},
        // a column the question says is the weights
        {"Weighted mean centre (weights = visits):\nsite;x;y;visits\nA;2;3;10\nB;5;1;4\nC;4;6;7",
         "geo_weighted_mean_center", R"({"x":[2.0,5.0,4.0],"y":[3.0,1.0,6.0],"w":[10.0,4.0,7.0]})"},
        // a table written in running text: a header, then a label and a number per column
        {"Weighted mean centre: id x y w A 1 2 3 B 4 5 6 C 7 1 2", "geo_weighted_mean_center",
         R"({"x":[1.0,4.0,7.0],"y":[2.0,5.0,1.0],"w":[3.0,6.0,2.0]})"},
        {"Rank-size rule fit, rank city population 1 Alpha 90000 2 Beta 41000 3 Gamma 30500 4 Delta 22000",
         "geo_rank_size_rule", R"({"populations":[90000.0,41000.0,30500.0,22000.0]})"},
        // columns the prose gives a symbol, in brackets after their words or after "="
        {"bivariate Moran's I of commute time (y) against rent burden (x), row-standardised weights\n"
         "zone,commute,rent\nZ1,42,18\nZ2,38,15\nZ3,25,9\nZ4,20,6\nW:\n0,1,0,1\n1,0,1,0\n0,1,0,1\n1,0,1,0",
         "geo_bivariate_morans_i",
         R"({"x":[18.0,15.0,9.0,6.0],"y":[42.0,38.0,25.0,20.0],"W":[[0.0,1.0,0.0,1.0],[1.0,0.0,1.0,0.0],)"
         R"([0.0,1.0,0.0,1.0],[1.0,0.0,1.0,0.0]]})"},
        {"bivariate Moran's I, y = rent burden, x = commute time, row-standardised weights\n"
         "zone,commute,rent\nZ1,42,18\nZ2,38,15\nZ3,25,9\nZ4,20,6\nW:\n0,1,0,1\n1,0,1,0\n0,1,0,1\n1,0,1,0",
         "geo_bivariate_morans_i",
         R"({"x":[42.0,38.0,25.0,20.0],"y":[18.0,15.0,9.0,6.0],"W":[[0.0,1.0,0.0,1.0],[1.0,0.0,1.0,0.0],)"
         R"([0.0,1.0,0.0,1.0],[1.0,0.0,1.0,0.0]]})"},
        // corners on the Earth, one pair a line, latitude first
        {"Geodesic area of the paddock (WGS84), corners:\n-35.2801, 149.1290\n-35.2795, 149.1342\n-35.2840, 149.1350",
         "geo_geodesic_polygon_area",
         R"({"lats":[-35.2801,-35.2795,-35.284],"lons":[149.129,149.1342,149.135],"ellipsoid":"WGS84"})"},
        // each point's value named at every point, after the point or before it
        {"Weighted mean centre: (2.1, 4.4) weight 120; (5.8, 3.9) weight 48; (3.3, 7.0) weight 75.",
         "geo_weighted_mean_center", kWeightedCases},
        {"Weighted mean centre of the outbreak: (2.1, 4.4) cases 120, (5.8, 3.9) cases 48, (3.3, 7.0) cases 75",
         "geo_weighted_mean_center", kWeightedCases},
        {"Weighted mean centre: 120 cases at (2.1, 4.4), 48 cases at (5.8, 3.9), 75 cases at (3.3, 7.0).",
         "geo_weighted_mean_center", kWeightedCases},
        {"Weighted mean centre: 120 at (2.1, 4.4); 48 at (5.8, 3.9); 75 at (3.3, 7.0)", "geo_weighted_mean_center",
         kWeightedCases},
        {"IDW at (3, 3), power 2: (0, 0) elevation 12, (6, 0) elevation 18, (0, 6) elevation 9, (6, 6) elevation 15",
         "geo_idw_interpolation",
         R"({"x":[0.0,6.0,0.0,6.0],"y":[0.0,0.0,6.0,6.0],"z":[12.0,18.0,9.0,15.0],"px":3.0,"py":3.0,"power":2.0})"},
        // each area's part of its whole, written as one: "of", "out of", "/"; the labels are said aside
        {"Dissimilarity index for four tracts: tract A: 420 of 1900; B: 95 of 1400; C: 610 of 2200; D: 60 of 1250.",
         "geo_segregation_evenness", kSegregation},
        {"Gini segregation index, tracts A 420/1900, B 95/1400, C 610/2200 and D 60/1250 (minority of total).",
         "geo_segregation_evenness", kSegregation},
        {"Dissimilarity: 420 out of 1900, 95 out of 1400, 610 out of 2200 and 60 out of 1250",
         "geo_segregation_evenness", kSegregation},
        {"Interaction and isolation for the estates: Ashby 210 of 880 and Brook 40 of 900 and Carr 330 of 1010",
         "geo_segregation_exposure", R"({"x":[210.0,40.0,330.0],"t":[880.0,900.0,1010.0]})"},
        // rows after their labels, the columns named in the words before them, in their order
        {"Dissimilarity index of these tracts (tract, total, minority):\nA,1900,420\nB,1400,95\nC,2200,610\nD,1250,60",
         "geo_segregation_evenness", kSegregation},
        {"Isolation index, each line gives tract, minority count and total population:\nT1 420 1900\nT2 95 1400\n"
         "T3 610 2200\nT4 60 1250",
         "geo_segregation_exposure", kSegregation},
        // lines of an item's name and its value
        {"Getis-Ord general G of the readings, W = [[0,1,0,1],[1,0,1,0],[0,1,0,1],[1,0,1,0]]:\nNorth Well,12.5\n"
         "Mill,8.1\nGrange,15.2\nFord,9.9",
         "geo_getis_ord_general_g", R"({"y":[12.5,8.1,15.2,9.9],"W":[[0,1,0,1],[1,0,1,0],[0,1,0,1],[1,0,1,0]]})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = geo_test::expect_read_into(model, c);
        const qv::JsonValue* answer = qv::json_get(reply, "answer");
        ASSERT_NE(answer, nullptr) << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(*answer, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

// Rows that sum up a table and points the question leaves out are no data:
// read without them, and said.
TEST(PastedDataQuestions, SummaryRowsAndLeftOutPointsAreNoData) {
    struct Case {
        geo_test::ReadingCase reading;
        const char* note;
    };
    const char* mean_centre = "geo_mean_center_standard_distance";
    const char* abc = R"({"x":[1.0,4.0,7.0],"y":[2.0,5.0,1.0]})";
    const char* abc_points = R"({"x":[0.0,3.0,5.0],"y":[0.0,4.0,1.0]})";
    const Case cases[] = {
        {{"Mean centre and standard distance:\nid;x;y\nA;1;2\nB;4;5\nC;7;1\nTotal;12;8", mean_centre, abc},
         "the row \"Total\" sums up the table: left out"},
        {{"Mean centre and standard distance:\nid;x;y\nA;1;2\nB;4;5\nC;7;1\n-----\nmean;4;2.67", mean_centre, abc},
         "the row \"mean\" sums up the table: left out"},
        {{"Mean centre and standard distance:\nid\tx\ty\nA\t1\t2\nB\t4\t5\nC\t7\t1\naverage\t4\t2.67", mean_centre, abc},
         "the row \"average\" sums up the table: left out"},
        // a row named for the whole area sums it up as well
        {{"Mean centre and standard distance:\nid;x;y\nA;1;2\nB;4;5\nC;7;1\nCity;12;8", mean_centre, abc},
         "the row \"City\" sums up the table: left out"},
        {{"Mean centre and standard distance:\nid,x,y\nA,1,2\nB,4,5\nC,7,1\nAll three,12,8", mean_centre, abc},
         "the row \"All three\" sums up the table: left out"},
        {{"Mean centre and standard distance of A(0,0), B(3,4), C(5,1) and D(2,6); exclude D", mean_centre, abc_points},
         "point D left out"},
        {{"Mean centre and standard distance of A(0,0), B(3,4), D(2,6) and C(5,1) without D", mean_centre, abc_points},
         "point D left out"},
        {{"What are the mean centre and standard distance of A(0,0), B(3,4), C(5,1) and D(2,6), leaving out D?",
          mean_centre, abc_points},
         "point D left out"},
        {{"Mean centre and standard distance of A(0,0), E(9,9), B(3,4) and C(5,1), except E", mean_centre, abc_points},
         "point E left out"},
        {{"Mean centre and standard distance:\nid;x;y\nA;1;2\nB;4;5\nE;9;9\nC;7;1\nexclude E", mean_centre, abc},
         "row E left out"},
        // the labels of areas whose parts and wholes are read
        {{"Compute the dissimilarity index: A 420/1900, B 95/1400, C 610/2200, D 60/1250.", "geo_segregation_evenness",
          kSegregation},
         "Not used: A, B, C, D (labels)"},
        {{"Dissimilarity index (tract, minority, total):\nA,420,1900\nB,95,1400\nC,610,2200\nD,60,1250",
          "geo_segregation_evenness", kSegregation},
         "Not used: A, B, C, D (labels)"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Case& c : cases) geo_test::expect_solved_noting(model, c.reading, c.note);
}

// Data in the layout people paste it: lines of a name and a number, labelled
// rows, columns the prose names (the weights, a group's population, flows), E
// and N for x and y, profiles joined by a colon or a slash.
TEST(PastedDataQuestions, ReadInThePersonsLayout) {
    const geo_test::ReadingCase cases[] = {
        {"Rank-size fit of the market towns:\nAshby: 12,370\nMelton: 27,158\nOakham: 11,253\nStamford: 23,871\n"
         "exponent q?",
         "geo_rank_size_rule", R"({"populations":[12370.0,27158.0,11253.0,23871.0]})"},
        {"Gaussian kernel density at x = 5, y = 5, bandwidth 2, of the incidents:\nR1, 3.5, 4.0\nR2, 6.0, 5.5\n"
         "R3, 4.5, 6.5\nR4, 5.5, 3.0",
         "geo_kernel_density",
         R"({"x":[3.5,6.0,4.5,5.5],"y":[4.0,5.5,6.5,3.0],"px":5.0,"py":5.0,"bandwidth":2.0,"kernel":"gaussian"})"},
        {"Sales-weighted mean centre:\nshop | x_km | y_km | sales (GBP k)\nS1 | 2.1 | 4.4 | 120\nS2 | 5.8 | 3.9 | 48\n"
         "S3 | 3.3 | 7.0 | 75",
         "geo_weighted_mean_center", kWeightedCases},
        {"Case-weighted mean centre: Clinic x_km y_km cases CL1 2.1 4.4 120 CL2 5.8 3.9 48 CL3 3.3 7.0 75",
         "geo_weighted_mean_center", kWeightedCases},
        {"Mean centre weighted by cases. Clinics (km) and cases:\n2.1 4.4 120\n5.8 3.9 48\n3.3 7.0 75",
         "geo_weighted_mean_center", kWeightedCases},
        {"Dissimilarity index of the four tracts, with the Roma population and the total population:\n"
         "tract,roma,total\n101,420,1900\n102,95,1400\n103,610,2200\n104,60,1250",
         "geo_segregation_evenness", kSegregation},
        {"Poisson gravity fit of the parcel flows between depots:\norig_size,dest_size,km,parcels\n5200,4300,85,420\n"
         "3100,2700,160,155\n6800,5100,60,610\n2400,1800,210,88\n4100,3900,120,265\n5200,3600,95,340",
         "geo_gravity_model_poisson_fit",
         R"({"T":[420.0,155.0,610.0,88.0,265.0,340.0],"O":[5200.0,3100.0,6800.0,2400.0,4100.0,5200.0],)"
         R"("D":[4300.0,2700.0,5100.0,1800.0,3900.0,3600.0],"d":[85.0,160.0,60.0,210.0,120.0,95.0]})"},
        {"Epanechnikov kernel, bandwidth 2, density at N 6.0, E 4.5 of the finds:\nno\tE\tN\n41\t3.5\t4.0\n42\t6.0\t5.5\n"
         "43\t4.5\t6.5",
         "geo_kernel_density",
         R"({"x":[3.5,6.0,4.5],"y":[4.0,5.5,6.5],"px":4.5,"py":6.0,"bandwidth":2.0,"kernel":"epanechnikov"})"},
        {"Profile from the mast (m : m):\n0 : 410\n1000 : 395\n2000 : 388\n3000 : 402\nEye 10 m above ground, target "
         "2 m above ground, curvature and refraction (k = 0.13, R = 6371 km). Which points are visible?",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,1000.0,2000.0,3000.0],"z":[410.0,395.0,388.0,402.0],"observer_height":"10 m",)"
         R"("target_height":"2 m","curvature":"earth_refraction"})"},
        {"Geodesic area on WGS84 of the corners:\n1. 52.0 N, 5.0 E\n2. 52.0 N, 5.01 E\n3. 52.01 N, 5.01 E\n"
         "4. 52.01 N, 5.0 E",
         "geo_geodesic_polygon_area",
         R"({"lats":[52.0,52.0,52.01,52.01],"lons":[5.0,5.01,5.01,5.0],"ellipsoid":"WGS84"})"},
        // values with an inch mark, where the question says inches
        {"Rain gauges (totals in inches) at grid km: (0, 0) 2.4\", (10, 0) 3.1\", (0, 10) 1.8\", (10, 10) 2.9\". "
         "IDW with power 2 at (4, 6)?",
         "geo_idw_interpolation",
         R"({"x":[0.0,10.0,0.0,10.0],"y":[0.0,0.0,10.0,10.0],"z":[2.4,3.1,1.8,2.9],"px":4.0,"py":6.0,"power":2.0})"},
        // the size limit of what is counted and a span of days say only the scene
        {"Ripley K and L at 3 m and 4 m for these 6 oaks (all stems >= 20 cm DBH): (0,0) (4,1) (2,3) (5,5) (1,6) "
         "(6,2); window = bounding box, no edge correction",
         "geo_ripley_k",
         R"({"x":[0.0,4.0,2.0,5.0,1.0,6.0],"y":[0.0,1.0,3.0,5.0,6.0,2.0],"d":[3.0,4.0]})"},
        {"Drone survey 9-11 May: green 0.08, NIR 0.40, SWIR1 0.30, SWIR2 0.12, compute NBR.",
         "geo_water_burn_built_indices",
         R"({"green":0.08,"nir":0.4,"swir1":0.3,"swir2":0.12})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) geo_test::expect_read_and_solved(model, c);
}

TEST(PastedDataQuestions, DataNoInputTakesIsNotSolved) {
    const char* questions[] = {
        // a column of colours is no weight: the unweighted mean centre is asked
        "Mean centre and standard distance of these points:\nid;x;y;colour\nA;1;2;3\nB;4;5;6\nC;7;1;2",
        // heights without a unit in the header
        "ENU of the mast relative to the base:\nname;lat;lon;h\nMast;52.1010;5.1210;14.0\nBase (origin);52.1000;5.1200;10.5",
        // two records, neither labelled the origin: a projection's origin is no point
        "Transverse Mercator on GRS80, k0 0.9996:\nsite;lat;lon\nA;53.35;-6.26\nB;53.30;-6.20",
        // a second named row no input takes
        "Getis-Ord general G:\ncount: 5;8;3;9\narea: 2;3;4;5\nW rows: 0 1 1 0 / 1 0 1 0 / 1 1 0 1 / 0 0 1 0",
        // columns named for no input
        "IDW at (250, 250), power 2:\nid;u;v;val\nA;100;400;3.1\nB;300;120;4.2\nC;50;60;2.2",
        // points of three coordinates that no input takes
        "Mean centre and standard distance of the points (1, 2, 3), (4, 5, 6) and (7, 8, 9)",
        // a name no input has and no kind left to take it
        "Camera set-up:\npixel pitch\t4.4 \u00b5m\nshutter\t2 ms\nflying height\t90 m\npixels across track\t6000",
        // lists take plain numbers: columns of one kind in different units would mix
        "Mean centre and standard distance:\nid;x (m);y (km)\nA;1;2\nB;4;5\nC;7;1",
        "Mean centre and standard distance:\nid;x_m;y_km\nA;1;2\nB;4;5\nC;7;1",
        "Mean centre and standard distance:\nid;x [km];y [m]\nA;1;2\nB;4;5\nC;7;1",
        // a point to leave out that is not stated, or too few left
        "Mean centre and standard distance of A(0,0), B(3,4), C(5,1) and D(2,6); exclude E",
        "Mean centre and standard distance of A(0,0), B(3,4), C(5,1) and D(2,6) without B and C",
        "Mean centre and standard distance:\nid;x;y\nA;1;2\nB;4;5\nC;7;1\nD;2;2\nexclude E",
        // points no reader leaves out
        "Mean centre and standard distance of the points A(0, 0, 1), B(3, 4, 1), C(5, 1, 2) and D(2, 6, 1) except D",
        "Geodesic area of the field A 52.0 N 5.0 E, B 52.0 N 5.01 E, C 52.01 N 5.01 E, D 52.01 N 5.0 E without D",
        // rows of labelled numbers are no lists: without a header naming the columns nothing is read
        "Weighted mean centre of CL1 10.5 22.4 37 CL2 14.2 25.8 12 CL3 18.9 21.3 54",
        "Weighted mean centre: Clinic x_km y_km cases CL1 10.5 22.4 37 CL2 14.2 25.8 12 CL3 18.9 21.3 54",
        // parts of wholes read whole or not at all: a part above its whole, a
        // separator that changes, an item without its whole, rows whose columns no words name
        "Dissimilarity for tracts A: 1900 of 420, B: 95 of 1400, C: 610 of 2200",
        "Dissimilarity: A 420/1900, B 95/1400; C 610/2200",
        "Dissimilarity index: A: 420 of 1900, B: 95 of 1400, C: 610 of 2200, D: 60",
        "Dissimilarity index of these tracts:\nA,420,1900\nB,95,1400\nC,610,2200",
        "Weighted mean centre: A 2/4, B 5/1, C 3/7",
        // a value whose name is dropped, or said at some points only
        "Weighted mean centre: (2.1, 4.4) weight 120; (5.8, 3.9) 48; (3.3, 7.0) weight 75.",
        "Weighted mean centre: 120 cases at (2.1, 4.4), 48 cases at (5.8, 3.9), 75 at (3.3, 7.0).",
        // two columns given one symbol
        "bivariate Moran's I of commute time (x) and rent (x), row-standardised weights\nzone,commute,rent\nZ1,42,18\n"
        "Z2,38,15\nZ3,25,9\nZ4,20,6\nW:\n0,1,0,1\n1,0,1,0\n0,1,0,1\n1,0,1,0",
        // items and values that go on in another notation, or a value with a unit
        "Getis-Ord general G, W = [[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]]:\nNorth Well,12.5\nMill,8.1\nGrange,15.2\n"
        "Ford,n/a",
        "Getis-Ord general G, W = [[0,1,0,0],[1,0,1,0],[0,1,0,1],[0,0,1,0]]:\nW01;12.5\nW02;8.1\nW03;15.2\nW04;9.9 mg",
        // names of the field's words label values; they name no items
        "Rank-size exponent of these:\nlat: 52.1\nlon: 0.2\nheight: 40",
        "Rank-size exponent of these:\nlat;52.1\nlon;0.2\nheight;40",
        // the weights named by a word no column has
        "Income-weighted mean centre:\nshop | x_km | y_km | sales\nS1 | 2.1 | 4.4 | 120\nS2 | 5.8 | 3.9 | 48\n"
        "S3 | 3.3 | 7.0 | 75",
        "Income-weighted mean centre. Shops (km) and sales:\n2.1 4.4 120\n5.8 3.9 48\n3.3 7.0 75",
        // a group column the prose does not name
        "Dissimilarity index of the four tracts:\ntract,roma,total\n101,420,1900\n102,95,1400\n103,610,2200\n104,60,1250",
        // an Earth radius other than the correction's own
        "Profile (m : m):\n0 : 410\n1000 : 395\n2000 : 388\n3000 : 402\nEye 10 m above ground, target 2 m above "
        "ground, curvature and refraction (k = 0.13, R = 8500 km). Which points are visible?",
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const char* q : questions) {
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(geo_test::outcome_of(reply), "SOLVED") << q << "\n" << qv::json_write(reply);
    }
}

}  // namespace
