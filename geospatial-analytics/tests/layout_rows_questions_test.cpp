// Rows, lists and tables written in the person's own layout: a profile of
// "a/b" pairs under a bracketed heading of two columns, lines of bare x,y
// pairs after a label, distance classes written "0-1.5 m, 1.5-3 m", rows of
// an area's code and its value, the one column of a table the prose names, a
// centre named by its noun. Where the layout leaves a reading open (a comma
// that may group thousands or be a decimal comma, units that differ, columns
// nobody names), the question is refused.
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "question_reading.hpp"

#include <gtest/gtest.h>

namespace {

// Eight counties' policies and loss ratios, then their adjacency in the same
// order: which column is the data only the asked words say.
constexpr char kCountyBook[] =
    "county,policies,loss_ratio\n"
    "Harris,41230,0.82\n"
    "Fort Bend,12870,0.64\n"
    "Brazoria,9640,0.91\n"
    "Galveston,8115,1.12\n"
    "Chambers,1904,0.97\n"
    "Liberty,2311,0.58\n"
    "Montgomery,15502,0.47\n"
    "Waller,1288,0.52\n"
    "County adjacency (same order, 1 = shares a border):\n"
    "0,1,1,1,1,1,1,1\n"
    "1,0,1,0,0,0,0,1\n"
    "1,1,0,1,0,0,0,0\n"
    "1,0,1,0,1,0,0,0\n"
    "1,0,0,1,0,1,0,0\n"
    "1,0,0,0,1,0,1,0\n"
    "1,0,0,0,0,1,0,1\n"
    "1,1,0,0,0,0,1,0\n";

TEST(LayoutRowsQuestions, PairsAndClassesInThePersonsLayoutAreRead) {
    const geo_test::ReadingCase cases[] = {
        // the heading in brackets names the halves of each "a/b" at its comma
        {"Fire lookout coverage. Profile from the tower towards the north-east (distance in m, ground "
         "elevation in m):\n"
         "0/1342, 4000/1210, 8000/1185, 12000/1290\n"
         "The cab is 15 m above ground, and we count a smoke column 10 m above the ground as seen. Correct for "
         "earth curvature and refraction (k = 0.13, R = 6371 km). Which profile points are visible from the "
         "cab?",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,4000.0,8000.0,12000.0],"z":[1342.0,1210.0,1185.0,1290.0],)"
         R"("observer_height":"15 m","target_height":"10 m","curvature":"earth_refraction"})"},
        // in either order, each half in its own unit
        {"Profile (ground elevation in m, distance in km):\n"
         "1342/0, 1210/4, 1185/8, 1290/12\n"
         "Observer 15 m, target 10 m, with earth curvature and refraction. Which profile points are visible?",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,4000.0,8000.0,12000.0],"z":[1342.0,1210.0,1185.0,1290.0],)"
         R"("observer_height":"15 m","target_height":"10 m","curvature":"earth_refraction"})"},
        // bare x,y pairs with blanks between, one labelled line per polyline
        {"Did van 7 stick to the planned route? Local metres.\n"
         "planned: 0,0 400,0 800,50 1200,300 1500,700\n"
         "GPS: 10,15 220,-8 410,22 790,80 1010,190 1230,320 1490,680\n"
         "Discrete Fr\u00e9chet distance between them?",
         "geo_discrete_frechet_distance",
         R"({"x1":[0.0,400.0,800.0,1200.0,1500.0],"y1":[0.0,0.0,50.0,300.0,700.0],)"
         R"("x2":[10.0,220.0,410.0,790.0,1010.0,1230.0,1490.0],)"
         R"("y2":[15.0,-8.0,22.0,80.0,190.0,320.0,680.0]})"},
        // one line, for a capability that takes x and y alone
        {"Simplify this line with Douglas-Peucker, tolerance 5 m. line: 0,0 10,2 20,-1 30,8 40,0",
         "geo_douglas_peucker_simplification",
         R"({"x":[0.0,10.0,20.0,30.0,40.0],"y":[0.0,2.0,-1.0,8.0,0.0],"tolerance":5.0})"},
        // pairs with decimal points throughout
        {"Comparing two digitised shorelines (local grid, metres).\n"
         "1998 survey: 0.5,1.0 3.2,1.8 6.0,2.5 9.1,4.0\n"
         "2021 survey: 0.7,1.3 3.0,2.2 6.4,2.1 8.8,4.4 10.2,4.9\n"
         "What is the discrete Frechet distance?",
         "geo_discrete_frechet_distance",
         R"({"x1":[0.5,3.2,6.0,9.1],"y1":[1.0,1.8,2.5,4.0],"x2":[0.7,3.0,6.4,8.8,10.2],"y2":[1.3,2.2,2.1,4.4,4.9]})"},
        // one unit after the last class
        {"Soil moisture samples (x, y in m):\n"
         "(0.0, 0.0) -> 6.1\n"
         "(2.0, 0.5) -> 6.4\n"
         "(4.1, 0.2) -> 6.0\n"
         "(0.6, 2.2) -> 5.8\n"
         "(2.9, 2.4) -> 6.6\n"
         "(4.4, 3.1) -> 6.9\n"
         "(1.2, 4.0) -> 5.7\n"
         "Semivariogram, lag classes 0-2, 2-4, 4-6 m: semivariance and number of pairs in each bin.",
         "geo_empirical_semivariogram",
         R"({"x":[0.0,2.0,4.1,0.6,2.9,4.4,1.2],"y":[0.0,0.5,0.2,2.2,2.4,3.1,4.0],)"
         R"("z":[6.1,6.4,6.0,5.8,6.6,6.9,5.7],"bin_edges":[0.0,2.0,4.0,6.0]})"},
        // a unit after every class
        {"Moisture readings at (0, 0) = 21, (10, 0) = 25, (8, 5) = 23, (5, 15) = 28, (15, 15) = 26, (25, 20) = "
         "30 (coordinates in metres). Empirical semivariogram for distance classes 0-10 m, 10-20 m, 20-30 m: "
         "semivariance and pair counts.",
         "geo_empirical_semivariogram",
         R"({"x":[0.0,10.0,8.0,5.0,15.0,25.0],"y":[0.0,0.0,5.0,15.0,15.0,20.0],)"
         R"("z":[21.0,25.0,23.0,28.0,26.0,30.0],"bin_edges":[0.0,10.0,20.0,30.0]})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) geo_test::expect_read_and_solved(model, c);
}

// Layouts that leave the values open are never read as pairs or classes.
TEST(LayoutRowsQuestions, LayoutsThatLeaveTheValuesOpenAreRefused) {
    const char* const questions[] = {
        // every item shaped as a number grouped in thousands
        "planned: 1,200 2,300 3,400\nGPS: 1,210 2,290 3,420 4,100\nDiscrete Fr\u00e9chet distance between them?",
        // pairs written with and without decimal points
        "planned: 0,0 1.5,2 3,4 5,5\nGPS: 0,1 2,2 3,3 5,6\nDiscrete Fr\u00e9chet distance between them?",
        // labels naming one axis each: the commas may be decimal commas
        "x1: 1,5 2,5 3,5 4,5\n"
        "y1: 2,5 3,5 1,5 4,0\n"
        "x2: 1,0 2,0 3,0 4,0\n"
        "y2: 2,0 3,0 1,0 4,0\n"
        "Discrete Fr\u00e9chet distance?",
        // classes in kilometres beside coordinates in metres
        "Soil moisture samples (x, y in m):\n"
        "(0.0, 0.0) -> 6.1\n"
        "(2.0, 0.5) -> 6.4\n"
        "(4.1, 0.2) -> 6.0\n"
        "(0.6, 2.2) -> 5.8\n"
        "(2.9, 2.4) -> 6.6\n"
        "(4.4, 3.1) -> 6.9\n"
        "(1.2, 4.0) -> 5.7\n"
        "Semivariogram, lag classes 0-0.002 km, 0.002-0.004 km, 0.004-0.006 km: semivariance and number of "
        "pairs in each bin.",
        // classes in two units
        "Soil moisture samples (x, y in m):\n"
        "(0.0, 0.0) -> 6.1\n"
        "(2.0, 0.5) -> 6.4\n"
        "(4.1, 0.2) -> 6.0\n"
        "(0.6, 2.2) -> 5.8\n"
        "(2.9, 2.4) -> 6.6\n"
        "(4.4, 3.1) -> 6.9\n"
        "(1.2, 4.0) -> 5.7\n"
        "Semivariogram, lag classes 0-2 m, 2-4 ft, 4-6 m: semivariance and number of pairs in each bin.",
        // a list of values open beside x and y: "12,5" may be a decimal comma
        "Readings: 12,5 14,0 9,5 11,0\n"
        "Easting: 0 10 20 30\n"
        "Northing: 0 0 10 10\n"
        "IDW estimate at (15, 5), power 2?",
        // a heading of three columns for pairs of two
        "Profile (distance in m, ground elevation in m, slope):\n"
        "0/1342, 4000/1210, 8000/1185, 12000/1290\n"
        "Observer 15 m, target 10 m, with earth curvature and refraction. Which profile points are visible?",
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const char* q : questions) {
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(geo_test::outcome_of(reply), "SOLVED") << q << "\n" << qv::json_write(reply);
    }
}

// A point named by its noun and later called the map's centre is the centre;
// a length that is the whole profile's is said beside the answer.
TEST(LayoutRowsQuestions, NamedCentresAndRestatedLengthsAreRead) {
    const geo_test::ReadingCase cases[] = {
        // a length that is the whole profile restates it
        {"Can the relay see the ridge? Profile (distance in m -> ground height in m): 0 -> 310, 2000 -> 295, "
         "4000 -> 300, 6000 -> 288. The path is 6 km long. Observer 2 m above ground, target 3 m above ground, "
         "no curvature. Which points are visible?",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,2000.0,4000.0,6000.0],"z":[310.0,295.0,300.0,288.0],)"
         R"("observer_height":"2 m","target_height":"3 m","curvature":"none"})"},
        // so does "It's 10 km" beside pairs joined by spaced colons
        {"Ground profile along the sightline (distance from the cairn in m : ground height in m):\n"
         "0 : 412\n"
         "2500 : 398\n"
         "5000 : 405\n"
         "7500 : 380\n"
         "10000 : 395\n"
         "Walker's eye 1.6 m above ground, flag 3 m high at each point. It's 10 km, so correct for earth "
         "curvature and refraction (k = 0.13). Which profile points are visible?",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,2500.0,5000.0,7500.0,10000.0],"z":[412.0,398.0,405.0,380.0,395.0],)"
         R"("observer_height":"1.6 m","target_height":"3 m","curvature":"earth_refraction"})"},
        // a height equal to the profile's length is still a height
        {"Short check, no curvature. Profile (distance in m -> ground height in m): 0 -> 50, 50 -> 48, 100 -> "
         "49, 150 -> 47. A 150 m tall mast at the start; target 2 m. Which points are visible?",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,50.0,100.0,150.0],"z":[50.0,48.0,49.0,47.0],)"
         R"("observer_height":"150 m","target_height":"2 m","curvature":"none"})"},
        // the centre named by the noun written before its point
        {"Flood gauge 52.37 N, 4.89 E is our reference. Our network map is azimuthal equidistant centred on "
         "the gauge (WGS84). Station B is at 52.09 N, 5.12 E. Its x, y on that map?",
         "geo_azimuthal_equidistant_forward",
         R"({"lat":52.09,"lon":5.12,"lat0":52.37,"lon0":4.89,"ellipsoid":"WGS84"})"},
        // distances measured from the centre agree with it
        {"The mainshock epicentre 38.32 N, 142.37 E. We use an azimuthal equidistant projection centered on "
         "the epicentre, WGS84. Where does Sendai (38.27 N, 140.87 E) plot, and how far is it from the "
         "epicentre?",
         "geo_azimuthal_equidistant_forward",
         R"({"lat":38.27,"lon":140.87,"lat0":38.32,"lon0":142.37,"ellipsoid":"WGS84"})"},
        {"Weather radar 40.1 N, 3.2 W. Azimuthal equidistant map centred on the radar, WGS84; the storm cell "
         "is at 41.0 N, 2.5 W. x and y?",
         "geo_azimuthal_equidistant_forward",
         R"({"lat":41.0,"lon":-2.5,"lat0":40.1,"lon0":-3.2,"ellipsoid":"WGS84"})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) geo_test::expect_read_and_solved(model, c);
}

TEST(LayoutRowsQuestions, CentresAndLengthsLeftOpenAreRefused) {
    const char* const questions[] = {
        // a length that is not the profile's
        "Can the relay see the ridge? Profile (distance in m -> ground height in m): 0 -> 310, 2000 -> 295, "
        "4000 -> 300, 6000 -> 288. The path is 7 km long. Observer 2 m above ground, target 3 m above ground, "
        "no curvature. Which points are visible?",
        // the point is the centre and the end of a distance to it
        "USGS epicentre 37.166 N, 37.032 E. Azimuthal equidistant map centred on the epicentre (WGS84). Plant "
        "TR-0147 is at 37.5733 N, 36.9228 E. Its x, y on that map and its distance to the epicentre?",
        // no centre named
        "USGS epicentre 37.166 N, 37.032 E. Azimuthal equidistant map (WGS84). Plant TR-0147 is at 37.5733 N, "
        "36.9228 E. Its x, y on that map?",
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const char* q : questions) {
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(geo_test::outcome_of(reply), "SOLVED") << q << "\n" << qv::json_write(reply);
    }
}

// Tables of areas: rows of a code and a value under a name that says what
// the codes are, and the one column of several that the prose names.
TEST(LayoutRowsQuestions, CodedRowsAndNamedColumnsAreRead) {
    const std::string named_column = std::string("Homeowners book by county, AY 2019-2023:\n") + kCountyBook +
                                     "Global Moran's I on the loss ratio with row-standardised weights - I, z-score "
                                     "and p-value under randomisation.";
    const geo_test::ReadingCase cases[] = {
        // rows of a code and its value under "by tract", the matrix in their order
        {"Burglaries by tract:\n"
         "101 14\n"
         "102 22\n"
         "205 9\n"
         "206 17\n"
         "310 30\n"
         "Rook contiguity (same order):\n"
         "0 1 0 0 1\n"
         "1 0 1 0 0\n"
         "0 1 0 1 0\n"
         "0 0 1 0 1\n"
         "1 0 0 1 0\n"
         "Getis-Ord Gi* for each tract (self included): the G values and z-scores.",
         "geo_local_getis_ord_gi",
         R"({"y":[14.0,22.0,9.0,17.0,30.0],"W":[[0.0,1.0,0.0,0.0,1.0],[1.0,0.0,1.0,0.0,0.0],)"
         R"([0.0,1.0,0.0,1.0,0.0],[0.0,0.0,1.0,0.0,1.0],[1.0,0.0,0.0,1.0,0.0]],"statistic":"gi_star"})"},
        // "per ZIP"
        {"Median rent per ZIP:\n"
         "10001 3200\n"
         "10002 2700\n"
         "10003 3500\n"
         "10009 2900\n"
         "10011 3800\n"
         "Contiguity (rows in this order):\n"
         "0 1 0 0 1\n"
         "1 0 1 0 0\n"
         "0 1 0 1 0\n"
         "0 0 1 0 1\n"
         "1 0 0 1 0\n"
         "Global Moran's I with row-standardised weights: I and the z-score under randomisation.",
         "geo_morans_i",
         R"({"y":[3200.0,2700.0,3500.0,2900.0,3800.0],"W":[[0.0,1.0,0.0,0.0,1.0],[1.0,0.0,1.0,0.0,0.0],)"
         R"([0.0,1.0,0.0,1.0,0.0],[0.0,0.0,1.0,0.0,1.0],[1.0,0.0,0.0,1.0,0.0]],"transform":"row"})"},
        // the column the prose names is the values, wherever it stands; the other is said
        {named_column.c_str(),
         "geo_morans_i",
         R"({"y":[0.82,0.64,0.91,1.12,0.97,0.58,0.47,0.52],"W":[[0.0,1.0,1.0,1.0,1.0,1.0,1.0,1.0],)"
         R"([1.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0],[1.0,1.0,0.0,1.0,0.0,0.0,0.0,0.0],)"
         R"([1.0,0.0,1.0,0.0,1.0,0.0,0.0,0.0],[1.0,0.0,0.0,1.0,0.0,1.0,0.0,0.0],)"
         R"([1.0,0.0,0.0,0.0,1.0,0.0,1.0,0.0],[1.0,0.0,0.0,0.0,0.0,1.0,0.0,1.0],)"
         R"([1.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0]],"transform":"row"})"},
        {"Burglaries by district:\n"
         "district,households,burglary_rate\n"
         "A,1200,3.1\n"
         "B,950,4.4\n"
         "C,2100,2.2\n"
         "D,800,5.0\n"
         "E,1500,3.9\n"
         "Rook adjacency (same order):\n"
         "0,1,0,0,1\n"
         "1,0,1,0,0\n"
         "0,1,0,1,0\n"
         "0,0,1,0,1\n"
         "1,0,0,1,0\n"
         "Moran's I of the burglary rate, row-standardised: I and z under randomisation.",
         "geo_morans_i",
         R"({"y":[3.1,4.4,2.2,5.0,3.9],"W":[[0.0,1.0,0.0,0.0,1.0],[1.0,0.0,1.0,0.0,0.0],)"
         R"([0.0,1.0,0.0,1.0,0.0],[0.0,0.0,1.0,0.0,1.0],[1.0,0.0,0.0,1.0,0.0]],"transform":"row"})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) geo_test::expect_read_and_solved(model, c);
    // the column left over is said beside the answer
    const qv::JsonValue reply = qv::answer_question(model, cases[2].question);
    EXPECT_NE(qv::json_write(reply).find("Not used: \\\"policies\\\" (column)"), std::string::npos)
        << qv::json_write(reply);
}

TEST(LayoutRowsQuestions, CodesAndColumnsLeftOpenAreRefused) {
    const std::string questions[] = {
        // no name says the first column holds codes
        "Claims:\n"
        "77002 23\n"
        "77003 31\n"
        "77004 28\n"
        "77010 9\n"
        "77011 6\n"
        "Binary contiguity (rows/cols in the order above):\n"
        "0 1 1 0 0\n"
        "1 0 1 1 0\n"
        "1 1 0 0 1\n"
        "0 1 0 0 1\n"
        "0 0 1 1 0\n"
        "Getis-Ord Gi* for each ZIP, G values and z-scores.",
        // a code written twice
        "Claims per ZIP:\n"
        "77002 23\n"
        "77003 31\n"
        "77003 28\n"
        "77010 9\n"
        "77011 6\n"
        "Binary contiguity (rows/cols in the order above):\n"
        "0 1 1 0 0\n"
        "1 0 1 1 0\n"
        "1 1 0 0 1\n"
        "0 1 0 0 1\n"
        "0 0 1 1 0\n"
        "Getis-Ord Gi* for each ZIP, G values and z-scores.",
        // no column named: which is the values is not said
        std::string("Homeowners book by county:\n") + kCountyBook +
            "Global Moran's I with row-standardised weights - I, z-score and p-value under randomisation.",
        // both columns named
        std::string("Homeowners book by county:\n") + kCountyBook +
            "Global Moran's I on the loss ratio per policies with row-standardised weights - I, z-score and "
            "p-value under randomisation.",
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const std::string& q : questions) {
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(geo_test::outcome_of(reply), "SOLVED") << q << "\n" << qv::json_write(reply);
    }
}

// "our mast ... the far tower": the far one is looked at, unless the
// question looks from it; the other point is the observer.
TEST(LayoutRowsQuestions, TheFarEndIsTheTarget) {
    const geo_test::ReadingCase cases[] = {
        {"our mast top is at 51.5007 N, 0.1246 W, 96 m ellipsoidal; the far tower top is at 51.5081 N, 0.0759 "
         "W, 310 m. Azimuth and elevation?",
         "geo_look_angles",
         R"({"lat0":51.5007,"lon0":-0.1246,"h0":"96 m","lat":51.5081,"lon":-0.0759,"h":"310 m",)"
         R"("ellipsoid":"WGS84"})"},
        {"My dish sits at 47.3769 N, 8.5417 E, 480 m ellipsoidal height; the far relay is at 47.2950 N, 8.6480 "
         "E, 1120 m. Azimuth, elevation and range?",
         "geo_look_angles",
         R"({"lat0":47.3769,"lon0":8.5417,"h0":"480 m","lat":47.295,"lon":8.648,"h":"1120 m",)"
         R"("ellipsoid":"WGS84"})"},
        {"From the far tower at 51.5081 N, 0.0759 W, 310 m ellipsoidal, what azimuth and elevation to our mast "
         "top at 51.5007 N, 0.1246 W, 96 m?",
         "geo_look_angles",
         R"({"lat0":51.5081,"lon0":-0.0759,"h0":"310 m","lat":51.5007,"lon":-0.1246,"h":"96 m",)"
         R"("ellipsoid":"WGS84"})"},
        {"The far tower top is at 33.8688 S, 151.2093 E, 250 m; our mast is at 33.9000 S, 151.1000 E, 60 m "
         "ellipsoidal. Azimuth and elevation?",
         "geo_look_angles",
         R"({"lat0":-33.9,"lon0":151.1,"h0":"60 m","lat":-33.8688,"lon":151.2093,"h":"250 m",)"
         R"("ellipsoid":"WGS84"})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) geo_test::expect_read_and_solved(model, c);
    // "how far" names no end of the line ("our mast" would: the writer's own end)
    const char* const unnamed =
        "How far is it? The mast top is at 51.5007 N, 0.1246 W, 96 m ellipsoidal; the tower top is at 51.5081 N, "
        "0.0759 W, 310 m. Azimuth and elevation?";
    EXPECT_NE(geo_test::outcome_of(qv::answer_question(model, unnamed)), "SOLVED");
}

}  // namespace
