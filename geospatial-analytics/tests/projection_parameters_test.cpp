// Projection questions with their parameters written as people write them:
// an origin as one point ("origin 23N 96W", "origin 0°, 0°") beside the
// projected point or alone in an inverse projection, "no false origin", a
// meridian named ("central meridian Greenwich"), projections by their other
// names ("plate carrée"), reference systems by their bare codes ("3857 to
// lat lon"), and the context around them ("3 C-130 flights", "a 1990s
// report", "site datum"). Each is read into the inputs shown; what would be
// read wrong is refused.
#include <string>
#include <string_view>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "question_reading.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::outcome_of;

TEST(ProjectionParameters, ReadIntoTheirInputs) {
    const geo_test::ReadingCase cases[] = {
        // "false origin" names no centre: the origin and the projected point each fill their pair
        {"LCC with standard parallels 33 and 45 N, origin 23N 96W, no false origin: where does 39.74 N 104.99 W "
         "land (x, y)?",
         "geo_lambert_conformal_conic_forward",
         R"({"lat":39.74,"lon":-104.99,"lat1":33.0,"lat2":45.0,"lat0":23.0,"lon0":-96.0,"ellipsoid":"WGS84"})"},
        // an inverse projection's centre is a point too, named by its centre word
        {"Lambert conformal conic inverse: x = 150000 m, y = -200000 m, standard parallels 40° and 60°N, origin "
         "50°N 10°E. What lat/lon?",
         "geo_lambert_conformal_conic_inverse",
         R"({"x":"150000 m","y":"-200000 m","lat1":40.0,"lat2":60.0,"lat0":50.0,"lon0":10.0,"ellipsoid":"WGS84"})"},
        {"Inverse Albers on GRS 80: x = -1 200 000 m, y = 1 800 000 m, standard parallels 29.5 and 45.5 N, origin "
         "23N 96W. Which latitude and longitude?",
         "geo_albers_equal_area_inverse",
         R"({"x":"-1200000 m","y":"1800000 m","lat1":29.5,"lat2":45.5,"lat0":23.0,"lon0":-96.0,"ellipsoid":"GRS80"})"},
        // the inverse Mercator's latitude of true scale is its standard parallel
        {"Mercator x 320000, y 5500000, central meridian 15E, standard parallel 40N: back to lat/lon",
         "geo_mercator_inverse", R"({"x":"320000 m","y":"5500000 m","lon0":15.0,"lat_ts":40.0,"ellipsoid":"WGS84"})"},
        // "ellipsoid: x, y" asks for x and y; the ellipsoid is the GRS80 before it
        {"Lambert azimuthal equal-area centred on 52N 10E, false easting 4 321 000 m, false northing 3 210 000 m, "
         "GRS80 ellipsoid: x, y for Dublin (53.35, -6.26)?",
         "geo_lambert_azimuthal_equal_area_forward",
         R"({"lat":53.35,"lon":-6.26,"lat0":52.0,"lon0":10.0,"ellipsoid":"GRS80","FE":"4321000 m","FN":"3210000 m"})"},
        // "South" in the heading states the pole; it is not the quantity asked
        {"South polar stereographic on WGS84, true scale at 71°S, central meridian 0°: project the station at "
         "77.85 S 166.67 E.",
         "geo_polar_stereographic_forward",
         R"({"lat":-77.85,"lon":166.67,"pole":"south","lat_ts":-71.0,"lon0":0.0,"ellipsoid":"WGS84"})"},
        // a charge ("3 C") competes with no grid coordinate
        {"Cargo planning, 3 C-130 flights. Polar stereographic south, true scale at 71°S, central meridian 0°, "
         "WGS84, no false origin. Station at 77°51'S 166°40'E - x, y and scale factor?",
         "geo_polar_stereographic_forward",
         R"({"lat":-77.85,"lon":166.66666666666666,"pole":"south","lat_ts":-71.0,"lon0":0.0,"ellipsoid":"WGS84"})"},
        // two standard parallels with a comma between
        {"Albers equal-area conic, standard parallels 29.5°, 45.5°, latitude of origin 23, central meridian -96: "
         "x and y of 40 N 100 W on GRS80",
         "geo_albers_equal_area_forward",
         R"({"lat":40.0,"lon":-100.0,"lat1":29.5,"lat2":45.5,"lat0":23.0,"lon0":-96.0,"ellipsoid":"GRS80"})"},
        {"Exam Q7: Using the Lambert Conformal Conic with standard parallels at 20°N and 60°N, central meridian "
         "100°W, latitude of origin 40°N, on the GRS 80 ellipsoid, compute the easting and northing of 35°N, 75°W.",
         "geo_lambert_conformal_conic_forward",
         R"({"lat":35.0,"lon":-75.0,"lat1":20.0,"lat2":60.0,"lat0":40.0,"lon0":-100.0,"ellipsoid":"GRS80"})"},
        // a heading before a colon describes neither an input nor a result
        {"Inverse Lambert conformal conic: E 700000, N 6600000, GRS80, standard parallels 44 N and 49 N, origin "
         "46.5 N 3 E, false easting 700 km, false northing 6600 km",
         "geo_lambert_conformal_conic_inverse",
         R"({"x":"700000 m","y":"6600000 m","lat1":44.0,"lat2":49.0,"lat0":46.5,"lon0":3.0,"ellipsoid":"GRS80",)"
         R"("FE":"700 km","FN":"6600 km"})"},
        // "origin 0°, 0°" is a centre; the plate carrée is the equirectangular projection
        {"Plate carrée on a sphere of radius 6 371 007 m, standard parallel the equator, origin 0°, 0°: project "
         "the plot at -12.5, 130.8.",
         "geo_equirectangular_forward",
         R"({"lat":-12.5,"lon":130.8,"lat_ts":0.0,"lat0":0.0,"lon0":0.0,"R":"6371007 m"})"},
        {"Lambert cylindrical equal-area on a sphere of radius 6371 km, standard parallel at the equator, central "
         "meridian Greenwich: project 30°N 60°E.",
         "geo_cylindrical_equal_area_forward", R"({"lat":30.0,"lon":60.0,"lat_ts":0.0,"lon0":0.0,"R":"6371 km"})"},
        // the words after a value stop at "no": the false northing is left at its default
        {"A transverse Mercator grid on the GRS 80 ellipsoid, latitude of origin 0°, central meridian 27° E, scale "
         "factor 0.9996 and a false easting of 500 000 m (no false northing). Find the grid coordinates at "
         "60.17 N, 24.94 E.",
         "geo_transverse_mercator_forward",
         R"({"lat":60.17,"lon":24.94,"lat0":0.0,"lon0":27.0,"k0":0.9996,"ellipsoid":"GRS80","FE":"500000 m"})"},
        // a site datum is a survey mark: the ellipsoid is still WGS84 by default
        {"Site datum at 50.85 N, 1.104 W. UTM easting, northing and zone for the record sheet.", "geo_utm_forward",
         R"({"lat":50.85,"lon":-1.104,"ellipsoid":"WGS84"})"},
        // a decade's "s" is no hemisphere
        {"Grid ref from a 1990s report: UTM zone 33 north, E 448 251 m, N 5 411 932 m (WGS84). What's that in "
         "lat/long?",
         "geo_utm_inverse",
         R"({"easting":"448251 m","northing":"5411932 m","zone":33,"hemisphere":"N","ellipsoid":"WGS84"})"},
        // bare codes at the ends of a conversion
        {"3857 to lat lon: x=-8238310.24 y=4970071.58", "geo_web_mercator_inverse",
         R"({"x":"-8238310.24 m","y":"4970071.58 m"})"},
        {"convert 40.7128, -74.006 from 4326 to 3857", "geo_web_mercator_forward", R"({"lat":40.7128,"lon":-74.006})"},
        // a datum fixes its ellipsoid: NAD83 is on GRS80
        {"Albers equal area (NAD83 conus): std parallels 29.5N & 45.5N, lat of origin 23N, central meridian 96W -- "
         "project 40N 100W",
         "geo_albers_equal_area_forward",
         R"({"lat":40.0,"lon":-100.0,"lat1":29.5,"lat2":45.5,"lat0":23.0,"lon0":-96.0,"ellipsoid":"GRS80"})"},
        {"UTM easting and northing of 52.5 N 13.4 E in ETRS 89", "geo_utm_forward",
         R"({"lat":52.5,"lon":13.4,"ellipsoid":"GRS80"})"},
        // PROJ strings, the scale factor as "+k" among them
        {"+proj=lcc +lat_1=33 +lat_2=45 +lat_0=23 +lon_0=-96 +ellps=GRS80: project lat 40, lon -100",
         "geo_lambert_conformal_conic_forward",
         R"({"lat":40.0,"lon":-100.0,"lat1":33.0,"lat2":45.0,"lat0":23.0,"lon0":-96.0,"ellipsoid":"GRS80"})"},
        {"+proj=tmerc +lat_0=0 +lon_0=9 +k=0.9996 +x_0=500000 +y_0=0 +ellps=WGS84 -- forward 48.1 N 11.6 E",
         "geo_transverse_mercator_forward",
         R"({"lat":48.1,"lon":11.6,"lat0":0.0,"lon0":9.0,"k0":0.9996,"ellipsoid":"WGS84","FE":"500000 m","FN":"0 m"})"},
        // an exam's Greek symbols, with degree signs after the values
        {"Problem 3: Albers conic equal-area, GRS80, φ1 = 29.5°, φ2 = 45.5°, φ0 = 23°, λ0 = −96°. Find x, y for "
         "φ = 35°, λ = −75°.",
         "geo_albers_equal_area_forward",
         R"({"lat":35.0,"lon":-75.0,"lat1":29.5,"lat2":45.5,"lat0":23.0,"lon0":-96.0,"ellipsoid":"GRS80"})"},
        // the central meridian of an azimuthal projection is its centre's longitude
        {"orthographic projection centered on the north pole, sphere radius 6371 km, central meridian 0: x and y "
         "of 60 N 45 E",
         "geo_orthographic_forward", R"({"lat":60.0,"lon":45.0,"lat0":90.0,"lon0":0.0,"R":"6371 km"})"},
        // projections by their other names, and distortion asked as "how distorted"
        {"How distorted is the plate carrée at 50°N, 0°E? the maximum angular deformation and the area scale "
         "factor, on a sphere",
         "geo_tissot_indicatrix", R"({"projection":"equirectangular","lat":50.0,"lon":0.0})"},
        {"Tissot's indicatrix of the Sanson-Flamsteed projection at 40 N 30 E", "geo_tissot_indicatrix",
         R"({"projection":"sinusoidal","lat":40.0,"lon":30.0})"},
        // a stated central meridian 0 is the indicatrix's own
        {"For the Mollweide projection of the sphere (central meridian 0°), compute Tissot's indicatrix at 35° N, "
         "120° E: the scale factors h and k.",
         "geo_tissot_indicatrix", R"({"projection":"mollweide","lat":35.0,"lon":120.0})"},
        // ... but a projection that takes it as its input, and fills every other, is the one asked
        {"Writing my 2nd post this month about map distortion. For the (ellipsoidal) sinusoidal projection with "
         "central meridian 0, where does Reykjavik (64.1466, -21.9426) end up, x and y in metres?",
         "geo_sinusoidal_forward", R"({"lat":64.1466,"lon":-21.9426,"lon0":0.0,"ellipsoid":"WGS84"})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) {
        const qv::JsonValue reply = geo_test::expect_read_into(model, c);
        EXPECT_EQ(outcome_of(reply), "SOLVED") << c.question << "\n" << qv::json_write(reply);
    }
}

// What the reader sets aside or agrees with is said beside the answer.
TEST(ProjectionParameters, ValuesReadAsContextAreSaid) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue tissot = qv::answer_question(
        model, "For the Mollweide projection of the sphere (central meridian 0°), compute Tissot's indicatrix at "
               "35° N, 120° E: the scale factors h and k.");
    ASSERT_EQ(outcome_of(tissot), "SOLVED") << qv::json_write(tissot);
    const qv::JsonValue* assumed = qv::json_get(tissot, "assumed");
    ASSERT_NE(assumed, nullptr) << qv::json_write(tissot);
    EXPECT_EQ(qv::json_get_string(assumed->items.at(0), "value"), "central meridian 0");

    const qv::JsonValue dated = qv::answer_question(
        model, "Grid ref from a 1990s report: UTM zone 33 north, E 448 251 m, N 5 411 932 m (WGS84). What's that in "
               "lat/long?");
    const qv::JsonValue* notes = qv::json_get(dated, "notes");
    ASSERT_NE(notes, nullptr) << qv::json_write(dated);
    EXPECT_EQ(notes->items.at(0).text, "Not used: 1990s (date)");
}

// A meridian other than the indicatrix's own, or a datum named beside a
// site datum, is not read away: the question is refused, naming it.
TEST(ProjectionParameters, WhatDiffersFromTheConventionIsRefused) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue other_meridian = qv::answer_question(
        model, "For the Mollweide projection of the sphere (central meridian 10°), compute Tissot's indicatrix at "
               "35° N, 120° E: the scale factors h and k.");
    EXPECT_NE(outcome_of(other_meridian), "SOLVED") << qv::json_write(other_meridian);
    EXPECT_NE(std::string(qv::json_get_string(other_meridian, "message")).find("could not place 10"), std::string::npos)
        << qv::json_write(other_meridian);

    // a datum on another ellipsoid, however written, is never solved on WGS84
    for (const char* datum_question :
         {"Site datum on ED50 at 50.85 N, 1.104 W. UTM easting, northing and zone for the record sheet.",
          "Project 52.5 N 13.4 E to UTM easting and northing on ED-50", "UTM easting and northing of 52.5 N 13.4 E (NAD-27)"}) {
        const qv::JsonValue datum = qv::answer_question(model, datum_question);
        const qv::JsonValue* inputs = qv::json_get(datum, "inputs");
        ASSERT_NE(inputs, nullptr) << qv::json_write(datum);
        EXPECT_EQ(qv::json_get(*inputs, "ellipsoid"), nullptr) << datum_question << "\n" << qv::json_write(datum);
    }

    // another grid's code is no Web Mercator, whose words the question shares
    for (const char* other_grid : {"EPSG:27700 easting and northing for 51.5007, -0.1246",
                                   "x/y in EPSG:3395 of 53.4794, -2.2453",
                                   "convert x = -249945.65, y = 7072170.98 from EPSG:3395 to lat lon"}) {
        const qv::JsonValue grid = qv::answer_question(model, other_grid);
        EXPECT_NE(outcome_of(grid), "SOLVED") << other_grid << "\n" << qv::json_write(grid);
    }
    const qv::JsonValue own_grid = qv::answer_question(model, "convert 40.7128, -74.006 from EPSG:4326 to EPSG:900913");
    EXPECT_EQ(outcome_of(own_grid), "SOLVED") << qv::json_write(own_grid);

    // a Mercator on a named ellipsoid is not the Web Mercator's sphere, unless the question says web
    for (const char* on_ellipsoid : {"Mercator x y of 52.2 N 0.12 E on WGS84",
                                     "Mercator projection of 52.2 N 0.12 E on the GRS80 ellipsoid: x and y",
                                     "Mercator x = 13358, y = 6836369 on the WGS84 ellipsoid to lat lon"}) {
        const qv::JsonValue mercator = qv::answer_question(model, on_ellipsoid);
        EXPECT_NE(outcome_of(mercator), "SOLVED") << on_ellipsoid << "\n" << qv::json_write(mercator);
    }
    const qv::JsonValue web = qv::answer_question(model, "Web Mercator x = 13358, y = 6836369 (WGS84) to lat lon");
    EXPECT_EQ(outcome_of(web), "SOLVED") << qv::json_write(web);

    // a centre and another central meridian: which is meant is not said
    const qv::JsonValue two_meridians = qv::answer_question(
        model, "orthographic projection centred on 40 N 100 W, central meridian 0, sphere radius 6371 km: x and y "
               "of 45 N 90 W");
    EXPECT_NE(outcome_of(two_meridians), "SOLVED") << qv::json_write(two_meridians);

    // a degree sign with a hemisphere after a symbol's value is not read without its sign
    const qv::JsonValue west = qv::answer_question(
        model, "Albers equal-area conic on GRS80, lat1 = 29.5°, lat2 = 45.5°, lat0 = 23°, lon0 = 96° W. Find x, y "
               "for lat = 35°, lon = -75°.");
    EXPECT_NE(outcome_of(west), "SOLVED") << qv::json_write(west);

    // a pair of degrees that no centre word names is no point: "parallels 30°, 60°" are two latitudes
    const qv::JsonValue parallels = qv::answer_question(
        model, "Lambert conformal conic with parallels 30°, 60°, origin 45 N 10 E: project 50 N 12 E");
    EXPECT_NE(outcome_of(parallels), "SOLVED") << qv::json_write(parallels);
    const qv::JsonValue* inputs = qv::json_get(parallels, "inputs");
    ASSERT_NE(inputs, nullptr) << qv::json_write(parallels);
    EXPECT_EQ(qv::json_write(*inputs), R"({"lat":50.0,"lon":12.0,"lat0":45.0,"lon0":10.0})");
}

}  // namespace
