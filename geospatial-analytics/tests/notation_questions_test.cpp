// Questions whose values are written in the notations people use (degrees,
// minutes and seconds in every style, thousands separators, scales, ranges,
// heights beside their points, numbers of context), read into the right
// inputs or refused.
#include <cmath>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/question_reading.hpp"
#include "geospatial-analytics/tests/solving_questions.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::input_value;

double si_input(const qv::JsonValue& reply, std::string_view symbol) {
    const qv::JsonValue* v = input_value(reply, symbol);
    return v ? qv::json_number_f64(*v).value_or(NAN) : NAN;
}

std::string_view outcome_of(const qv::JsonValue& reply) { return qv::json_get_string(reply, "outcome"); }

// 52°42′07″N 8°55′29″W in decimal degrees.
constexpr double kLat = 52.0 + 42.0 / 60.0 + 7.0 / 3600.0;
constexpr double kLon = -(8.0 + 55.0 / 60.0 + 29.0 / 3600.0);

TEST(NotationQuestions, EveryDegreeMinuteSecondNotationIsAPoint) {
    const qv::DomainModel& model = geo::domain_model();
    for (std::string point : {"52°42'07\"N 8°55'29\"W", "52°42′07″N, 8°55′29″W", "52° 42' 07\" N, 8° 55' 29\" W",
                              "N52°42'07\" W008°55'29\"", "52 deg 42 min 7 sec N, 8 deg 55 min 29 sec W",
                              "52d42m07sN 8d55m29sW", "52 42 07 N  8 55 29 W", "52º42'07\"N 8º55'29\"W",
                              "latitude 52° 42′ 7″ north, longitude 8° 55′ 29″ west", "52:42:07N 8:55:29W"}) {
        const std::string question = "Web Mercator x and y of " + point;
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        ASSERT_EQ(outcome_of(reply), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_web_mercator_forward");
        EXPECT_NEAR(si_input(reply, "lat"), kLat, 1e-12);
        EXPECT_NEAR(si_input(reply, "lon"), kLon, 1e-12);
    }
}

// A height written beside a point is that point's: the station's 650 m is
// never the target's 400 km.
TEST(NotationQuestions, HeightsBelongToTheirPoints) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue reply = qv::answer_question(
        model, "Look angles from a ground station at -35.4, 149.0, altitude 650 m to a target at -34.0, 151.0, altitude 400 km");
    ASSERT_EQ(outcome_of(reply), "SOLVED") << qv::json_write(reply);
    EXPECT_EQ(si_input(reply, "lat0"), -35.4);
    EXPECT_EQ(si_input(reply, "h0"), 650.0);
    EXPECT_EQ(si_input(reply, "lat"), -34.0);
    EXPECT_EQ(si_input(reply, "h"), 400000.0);

    // an observer written other than as a point leaves the roles unsaid
    const qv::JsonValue satcom = qv::answer_question(
        model, "Boat at 14°35.0'N 061°04.0'W, antenna 6 m above the ellipsoid. The satellite is geostationary over "
               "63°00.0'W (latitude 0°, 35 786 km up). Azimuth and elevation?");
    EXPECT_NE(outcome_of(satcom), "SOLVED") << qv::json_write(satcom);
}

TEST(NotationQuestions, GroupedNumbersScalesAndRangesReadWhole) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue ecef = qv::answer_question(model, "Geocentric ECEF coordinates of 45 N 7 E, height 1,220 m, WGS84");
    ASSERT_EQ(outcome_of(ecef), "SOLVED") << qv::json_write(ecef);
    EXPECT_EQ(si_input(ecef, "h"), 1220.0);

    for (const char* scale : {"1:25 000", "1 : 25 000", "1:25,000"}) {
        const std::string question = std::string("On a ") + scale + " map the path measures 4.3 cm. How far is that on the ground?";
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        ASSERT_EQ(outcome_of(reply), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(si_input(reply, "scale"), 25000.0);
    }

    const qv::JsonValue cell = qv::answer_question(model, "Area of the cell 46–47°N and 7–8°E on WGS84");
    ASSERT_EQ(outcome_of(cell), "SOLVED") << qv::json_write(cell);
    EXPECT_EQ(si_input(cell, "lat1"), 46.0);
    EXPECT_EQ(si_input(cell, "lat2"), 47.0);
    EXPECT_EQ(si_input(cell, "lon1"), 7.0);
    EXPECT_EQ(si_input(cell, "lon2"), 8.0);
}

// Numbers of context are no stated values: the question reads as without them.
TEST(NotationQuestions, ContextNumbersAreNotValues) {
    const qv::DomainModel& model = geo::domain_model();
    for (const char* question : {"Web Mercator x and y of 52.2 N 0.12 E. Thanks, ext. 2231",
                                 "Web Mercator x and y of 52.2 N 0.12 E. Ticket #88213",
                                 "Web Mercator x and y of 52.2 N 0.12 E, at 14:30 UTC on 7 June 2024",
                                 "Question 5. Web Mercator x and y of 52.2 N 0.12 E",
                                 "14 of us want the Web Mercator x and y of 52.2 N 0.12 E"}) {
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        ASSERT_EQ(outcome_of(reply), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(si_input(reply, "lat"), 52.2);
        EXPECT_EQ(si_input(reply, "lon"), 0.12);
    }
}

// Notations of values that reach their inputs: hemisphere-first decimal
// minutes, ellipsoids written apart, UTM zones with their hemisphere, compass
// directions, one value for two symbols, and the bounds of a scale of values
// that are no values at all.
constexpr geo_test::ReadingCase kNotationReadings[] = {
    {"Web Mercator x and y of N 50° 05.118 E 014° 24.702", "geo_web_mercator_forward", R"({"lat":50.0853,"lon":14.4117})"},
    {"Geocentric ECEF coordinates of 45 N 7 E, height 1,220 m, GRS 80", "geo_geodetic_to_ecef",
     R"({"lat":45.0,"lon":7.0,"h":"1220 m","ellipsoid":"GRS80"})"},
    {"Geocentric ECEF coordinates of 45 N 7 E, height 1,220 m, GRS-80", "geo_geodetic_to_ecef",
     R"({"lat":45.0,"lon":7.0,"h":"1220 m","ellipsoid":"GRS80"})"},
    {"Geocentric ECEF coordinates of 45 N 7 E, height 1,220 m, WGS 84", "geo_geodetic_to_ecef",
     R"({"lat":45.0,"lon":7.0,"h":"1220 m","ellipsoid":"WGS84"})"},
    {"UTM 18N easting 583960 northing 4507523 to latitude and longitude", "geo_utm_inverse",
     R"({"easting":"583960 m","northing":"4507523 m","zone":18,"hemisphere":"N","ellipsoid":"WGS84"})"},
    {"UTM zone 18S easting 583960 northing 4507523 to latitude and longitude", "geo_utm_inverse",
     R"({"easting":"583960 m","northing":"4507523 m","zone":18,"hemisphere":"S","ellipsoid":"WGS84"})"},
    // band S (32 N to 40 N) cannot hold this northing, so the S is the southern hemisphere
    {"18S 583960 4507523 to latitude and longitude", "geo_utm_inverse",
     R"({"easting":"583960 m","northing":"4507523 m","zone":18,"hemisphere":"S","ellipsoid":"WGS84"})"},
    // each coordinate after its letter, or before it; the grid's zone and band said again in brackets
    {"The listing gives the final as UTM 18N E 583960 N 4477105 (WGS84). What's that in latitude/longitude?",
     "geo_utm_inverse",
     R"({"easting":"583960 m","northing":"4477105 m","zone":18,"hemisphere":"N","ellipsoid":"WGS84"})"},
    {"UTM zone 30 north, 630084 E 5707840 N (WGS84) -> lat/long?", "geo_utm_inverse",
     R"({"easting":"630084 m","northing":"5707840 m","zone":30,"hemisphere":"N","ellipsoid":"WGS84"})"},
    {"Caller reads a UTM grid off her phone: 33T 412345 5012345 (zone 33, band T, WGS84). Convert to lat/long.",
     "geo_utm_inverse",
     R"({"easting":"412345 m","northing":"5012345 m","zone":33,"hemisphere":"N","ellipsoid":"WGS84"})"},
    {"Helo departing 61.2176 N 149.8997 W, track 012 true, 38 km along the geodesic (WGS84) to the crash site. "
     "Coordinates of the site?",
     "geo_geodesic_destination",
     R"({"lat1":61.2176,"lon1":-149.8997,"azimuth":12.0,"distance":"38 km","ellipsoid":"WGS84"})"},
    {"destination point 50 miles due east of 40.7128, -74.006", "geo_geodesic_destination",
     R"({"lat1":40.7128,"lon1":-74.006,"azimuth":90.0,"distance":"50 mi","ellipsoid":"WGS84"})"},
    {"Starting at 40.7128, -74.006 I walk 5 km north-east. Where do I end up?", "geo_geodesic_destination",
     R"({"lat1":40.7128,"lon1":-74.006,"azimuth":45.0,"distance":"5 km","ellipsoid":"WGS84"})"},
    {"From 40.7128, -74.006 steer SSW for 50 nm on a constant course (rhumb line). Where am I?",
     "geo_rhumb_line_destination", R"({"lat1":40.7128,"lon1":-74.006,"bearing":202.5,"distance":"50 nmi","ellipsoid":"WGS84"})"},
    {"Transverse Mercator easting and northing of lat 52.5, lon 13.4 with lat0 0, lon0 15, k0 0.9996 on GRS80, FE = FN = 0",
     "geo_transverse_mercator_forward",
     R"({"lat":52.5,"lon":13.4,"lat0":0.0,"lon0":15.0,"k0":0.9996,"ellipsoid":"GRS80","FE":"0 m","FN":"0 m"})"},
    {"Where is the half-way point between 48.8566 N 2.3522 E and 52.52 N 13.405 E?", "geo_geodesic_midpoint",
     R"({"lat1":48.8566,"lon1":2.3522,"lat2":52.52,"lon2":13.405,"ellipsoid":"WGS84"})"},
    {"hillshade of window 130 128 127 / 126 124 122 / 121 119 118, cells 10 m, sun azimuth 135° at altitude 30 "
     "degrees; give the 0-255 hillshade value",
     "geo_hillshade",
     R"({"window":[[130.0,128.0,127.0],[126.0,124.0,122.0],[121.0,119.0,118.0]],"cell_size":"10 m","sun_azimuth":135.0,"sun_altitude":30.0})"},
    // two standard parallels with one hemisphere letter, or each with its own and a degree mark
    {"Lambert conformal conic on GRS80, standard parallels 33 and 45 N, latitude of origin 23 N, central meridian "
     "96 W: x and y of 39.7392 N 104.9903 W",
     "geo_lambert_conformal_conic_forward",
     R"({"lat":39.7392,"lon":-104.9903,"lat1":33.0,"lat2":45.0,"lat0":23.0,"lon0":-96.0,"ellipsoid":"GRS80"})"},
    {"Albers equal-area conic on GRS80: standard parallels 18°S and 36°S, latitude of origin 0°, central meridian "
     "132°E. Project 30 S 140 E.",
     "geo_albers_equal_area_forward",
     R"({"lat":-30.0,"lon":140.0,"lat1":-18.0,"lat2":-36.0,"lat0":0.0,"lon0":132.0,"ellipsoid":"GRS80"})"},
    {"3.2 inches on an old sheet (1:63,360): how far is that on the ground in km?", "geo_map_scale_ground_distance",
     R"({"map_distance":"3.2 inch","scale":63360.0})"},
    {"Geodesic destination from 33.8 S 151.2 E on WGS84, initial azimuth 112.5 degrees, 500 statute miles. Where "
     "do I end up?",
     "geo_geodesic_destination", R"({"lat1":-33.8,"lon1":151.2,"azimuth":112.5,"distance":"500 mi","ellipsoid":"WGS84"})"},
    // the central meridian by its initials
    {"TM with CM 27 E, k0 0.9999, lat of origin 0, WGS84: where is 30 S 28.5 E?", "geo_transverse_mercator_forward",
     R"({"lat":-30.0,"lon":28.5,"lat0":0.0,"lon0":27.0,"k0":0.9999,"ellipsoid":"WGS84"})"},
    {"Survey control on TM (GRS80, C.M. 15°E, latitude of origin 0, k0 0.9996): easting and northing of 59.3293 N "
     "18.0686 E?",
     "geo_transverse_mercator_forward",
     R"({"lat":59.3293,"lon":18.0686,"lat0":0.0,"lon0":15.0,"k0":0.9996,"ellipsoid":"GRS80"})"},
    {"Lambert conformal conic, standard parallels 33 and 45, lat0 23, CM = -96, WGS84: project 35 N 100 W",
     "geo_lambert_conformal_conic_forward",
     R"({"lat":35.0,"lon":-100.0,"lat1":33.0,"lat2":45.0,"lat0":23.0,"lon0":-96.0,"ellipsoid":"WGS84"})"},
    {"sinusoidal, CM 0, WGS84: x and y of 40 N 30 E", "geo_sinusoidal_forward",
     R"({"lat":40.0,"lon":30.0,"lon0":0.0,"ellipsoid":"WGS84"})"},
    // easting and northing asked by their letters
    {"Project 48.8566 N 2.3522 E to UTM on WGS84, give N/E", "geo_utm_forward",
     R"({"lat":48.8566,"lon":2.3522,"ellipsoid":"WGS84"})"},
    {"Stockholm 59.3293 N 18.0686 E on TM (GRS80, CM 15E, latitude of origin 0, k0 0.9996). What are E and N?",
     "geo_transverse_mercator_forward",
     R"({"lat":59.3293,"lon":18.0686,"lat0":0.0,"lon0":15.0,"k0":0.9996,"ellipsoid":"GRS80"})"},
    // the equator named where a latitude is stated
    {"Mercator on the GRS80 ellipsoid, central meridian 3°W, true scale along the equator: what is the scale factor "
     "at 55.95N 3.19W?",
     "geo_mercator_forward", R"({"lat":55.95,"lon":-3.19,"lon0":-3.0,"lat_ts":0.0,"ellipsoid":"GRS80"})"},
    {"How long is the arc along the equator from 10°E to 25°E on WGS84?", "geo_parallel_arc",
     R"({"lat":0.0,"lon1":10.0,"lon2":25.0,"ellipsoid":"WGS84"})"},
    // an ordinal of the capability's own word naming the latitude read again
    {"Power trail along the 45th parallel: from 75° W to 70° W. How long is that on the WGS84 ellipsoid, and what's "
     "the radius of the 45° N parallel?",
     "geo_parallel_arc", R"({"lat":45.0,"lon1":-75.0,"lon2":-70.0,"ellipsoid":"WGS84"})"},
    {"area of 1x1 degree cell, lat 40 to 41 N, lon -74 to -73, wgs84", "geo_graticule_cell_area",
     R"({"lat1":40.0,"lat2":41.0,"lon1":-74.0,"lon2":-73.0,"ellipsoid":"WGS84"})"},
    // a zero needs no hemisphere: the other end's letter gives its axis; bounds in either order
    {"Find the area of the graticule cell bounded by 50° N, 55° N, 0° and 5° E on the WGS 84 ellipsoid.",
     "geo_graticule_cell_area", R"({"lat1":50.0,"lat2":55.0,"lon1":0.0,"lon2":5.0,"ellipsoid":"WGS84"})"},
    {"Area of the cell between 10° S and 0°, 20° E and 25° E, WGS84?", "geo_graticule_cell_area",
     R"({"lat1":-10.0,"lat2":0.0,"lon1":20.0,"lon2":25.0,"ellipsoid":"WGS84"})"},
    // a hemisphere letter after a symbol's value is no unit (newton, watt)
    {"For a geodetic latitude φ = 41°24′ N on the GRS 80 ellipsoid, compute the geocentric latitude.",
     "geo_auxiliary_latitudes", R"({"lat":41.4,"ellipsoid":"GRS80"})"},
    {"lon = 2 W, lat = 41.4 N: UTM zone?", "geo_utm_zone", R"({"lat":41.4,"lon":-2.0})"},
    // the hemisphere of a zone in words; the N labelling a northing is none
    {"UTM zone 56 in the southern hemisphere, easting 334786 m, N 6252361 m, GRS80. Latitude and longitude?",
     "geo_utm_inverse",
     R"({"easting":"334786 m","northing":"6252361 m","zone":56,"hemisphere":"S","ellipsoid":"GRS80"})"},
    {"The UTM coordinates of a point are E = 334 786 m, N = 6 252 361 m in zone 56, southern hemisphere, on the "
     "GRS 80 ellipsoid. Find its latitude and longitude.",
     "geo_utm_inverse",
     R"({"easting":"334786 m","northing":"6252361 m","zone":56,"hemisphere":"S","ellipsoid":"GRS80"})"},
    // blanks group the one value after its label, before a comma, a dash or the line's end
    {"EPSG:3857 coordinates x = 612 455.3, y = 5 108 220.6 for the buoy. Lat/lon?", "geo_web_mercator_inverse",
     R"({"x":"612455.3 m","y":"5108220.6 m"})"},
    {"Geocacher: the listing gives Web Mercator x = -13 627 361.0, y = 4 548 863.8 - what is that in lat/lon?",
     "geo_web_mercator_inverse", R"({"x":"-13627361 m","y":"4548863.8 m"})"},
    {"ECEF from the receiver log:\nX = 4 197 452.318\nY = -2 692 220.528\nZ = 4 000 000.0 m\nWGS84 latitude, "
     "longitude and height?",
     "geo_ecef_to_geodetic", R"({"X":"4197452.318 m","Y":"-2692220.528 m","Z":"4000000 m","ellipsoid":"WGS84"})"},
    {"Surveyor: UTM zone 32 north, E 512 880.4  N 5 402 115.0 - latitude and longitude please (WGS84)",
     "geo_utm_inverse",
     R"({"easting":"512880.4 m","northing":"5402115 m","zone":32,"hemisphere":"N","ellipsoid":"WGS84"})"},
    {"Albers inverse for the CONUS parallels 29.5 and 45.5, origin 23 N 96 W, GRS80: x = 556 318.35, "
     "y = 3 506 628.82. Latitude and longitude?",
     "geo_albers_equal_area_inverse",
     R"({"x":"556318.35 m","y":"3506628.82 m","lat1":29.5,"lat2":45.5,"lat0":23.0,"lon0":-96.0,"ellipsoid":"GRS80"})"},
    // a GPS unit pads an easting with a zero
    {"My handheld shows 31U 0412650 5402115. Latitude and longitude?", "geo_utm_inverse",
     R"({"easting":"412650 m","northing":"5402115 m","zone":31,"hemisphere":"N","ellipsoid":"WGS84"})"},
    {"UTM 30N, E 0412650 m, N 05402115 m: latitude and longitude on WGS84?", "geo_utm_inverse",
     R"({"easting":"412650 m","northing":"5402115 m","zone":30,"hemisphere":"N","ellipsoid":"WGS84"})"},
    // lengths south and west are negative east and north coordinates
    {"Local ENU to geodetic on WGS84: origin 51.178882 N, 1.826215 W, ellipsoidal height 148.72 m; the point is "
     "12.40 m west, 3.85 m south and 0.62 m up. Latitude, longitude and height?",
     "geo_enu_to_geodetic",
     R"({"lat0":51.178882,"lon0":-1.826215,"h0":"148.72 m","e":"-12.4 m","n":"-3.85 m","u":"0.62 m","ellipsoid":"WGS84"})"},
    // a direction is no value for a capability that takes none
    {"Running due north along the meridian from 10°00.0'N to 20°00.0'N. Exact distance run along the meridian on "
     "the WGS84 ellipsoid, please.",
     "geo_meridian_arc", R"({"lat1":10.0,"lat2":20.0,"ellipsoid":"WGS84"})"},
};

TEST(NotationQuestions, NotationsReachTheirInputs) {
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : kNotationReadings) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = geo_test::expect_read_into(model, c);
        EXPECT_EQ(outcome_of(reply), "SOLVED") << qv::json_write(reply);
    }
}

// A length along a diagonal is no east or north coordinate: the question is refused.
TEST(NotationQuestions, DiagonalLengthIsNoComponent) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue reply = qv::answer_question(
        model, "Local ENU to geodetic on WGS84: origin 51.178882 N, 1.826215 W, ellipsoidal height 148.72 m; the point "
               "is 12.40 m east, 3.85 m north-west and 0.62 m up. Latitude, longitude and height?");
    EXPECT_NE(outcome_of(reply), "SOLVED") << qv::json_write(reply);
    EXPECT_EQ(input_value(reply, "n"), nullptr) << qv::json_write(reply);
}

// The letter labelling a northing is no hemisphere, and the southern
// hemisphere said of no zone is no sign: neither question is answered.
TEST(NotationQuestions, HemisphereIsReadOnlyWhereItIsSaid) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue labelled =
        qv::answer_question(model, "UTM zone 56, easting 334786 m, N = 6252361 m, GRS80. Latitude and longitude?");
    EXPECT_NE(outcome_of(labelled), "SOLVED") << qv::json_write(labelled);
    EXPECT_EQ(input_value(labelled, "hemisphere"), nullptr) << qv::json_write(labelled);
    const qv::JsonValue unsigned_south =
        qv::answer_question(model, "Web Mercator x and y of 33.9, 151.2 in the southern hemisphere");
    EXPECT_NE(outcome_of(unsigned_south), "SOLVED") << qv::json_write(unsigned_south);
}

// Two legs in two directions are no one bearing: the question is refused.
TEST(NotationQuestions, TwoDirectionsAreNoBearing) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue reply = qv::answer_question(
        model, "Starting at 40.7128, -74.006 walk 5 km north-east, then walk 3 km due east. Where do I end up?");
    EXPECT_NE(outcome_of(reply), "SOLVED") << qv::json_write(reply);
    EXPECT_EQ(input_value(reply, "azimuth"), nullptr) << qv::json_write(reply);
}

// Questions as engineers and surveyors in Germany, France and Slovenia
// write their numbers; the values are those of pyproj and geographiclib.
TEST(NotationQuestions, DecimalCommasSolveAsWritten) {
    struct Case {
        const char* question;
        const char* key;
        const char* output;
        double value;
        double tolerance;
    };
    const Case cases[] = {
        {"Web Mercator x and y of φ = 46,048312°; λ = 14,505876°", "geo_web_mercator_forward", "y",
         5788094.635035277, 1e-3},
        {"Web Mercator x and y of 47,0707; 15,4395 (lat; lon)", "geo_web_mercator_forward", "x", 1718717.2781027474, 1e-3},
        {"Scale 1:2.500, 7,35 cm on the plan: how long is that on the ground?", "geo_map_scale_ground_distance",
         "ground_distance", 183.75, 1e-9},
        {"How long on the ground is 12,5 mm on a 1:25.000 map?", "geo_map_scale_ground_distance", "ground_distance",
         312.5, 1e-9},
        // asked with no verb, in a closing phrase after a dash
        {"4,5 cm on a 1:25.000 map - ground distance in km?", "geo_map_scale_ground_distance", "ground_distance", 1.125,
         1e-12},
        {"4.5 cm on a 1:25,000 map: ground distance?", "geo_map_scale_ground_distance", "ground_distance", 1125.0, 1e-9},
        {"Convert 48°12'30,5\" N to decimal degrees", "geo_dms_to_decimal", "decimal", 48.20847222222223, 1e-12},
        {"UTM zone 33N, easting 512.880,4 m, northing 5.213.440,2 m: latitude and longitude on WGS84?",
         "geo_utm_inverse", "lat", 47.07434843736629, 1e-9},
        {"Transverse Mercator on GRS80 with k0 = 0,9996, lat0 = 0, lon0 = 15, of lat 46,05, lon 14,5",
         "geo_transverse_mercator_forward", "x", -38681.25157703434, 1e-4},
        // X is the easting, as the French write it
        {"RGF93 / Lambert-93: X = 652 469,02 m; Y = 6 862 035,26 m. Latitude and longitude?",
         "geo_lambert_conformal_conic_inverse", "lon", 2.3521999630139847, 1e-9},
        {"Lambert-93 X = 652469.02 m, Y = 6862035.26 m: latitude and longitude?", "geo_lambert_conformal_conic_inverse",
         "lat", 48.8566000050153, 1e-9},
    };
    for (const Case& c : cases) geo_test::expect_solves_near(c.question, c.key, {{c.output, c.value, c.tolerance}});
}

// A comma that may part two values, or a point that may group thousands,
// or a decimal comma where the question writes decimal points too: refused
// by the number as written.
TEST(NotationQuestions, UnsettledDecimalMarksAreRefusedByTheNumber) {
    const qv::DomainModel& model = geo::domain_model();
    const struct {
        const char* question;
        const char* number;
    } cases[] = {
        {"Web Mercator x and y of latitude 46,5 longitude 14", "46,5"},
        // the scale is 1:2500 in either setting; the comma is what stays unsettled
        {"Ground distance of 7,35 cm and 0.5 mm on a 1:2.500 map", "7,35"},
        {"Geodesic destination from 45 N 7 E, azimuth 45, distance 1,5 km or 1.5 km", "1,5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_NE(outcome_of(reply), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find(std::string(c.number) + " may be a number"),
                  std::string::npos)
            << qv::json_write(reply);
    }
}

}  // namespace
