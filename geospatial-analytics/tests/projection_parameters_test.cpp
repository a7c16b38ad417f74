// Projection questions with their parameters written as people write them:
// an origin as one point ("origin 23N 96W", "origin 0°, 0°") beside the
// projected point or alone in an inverse projection, "no false origin", a
// meridian named ("central meridian Greenwich"), projections by their other
// names ("plate carrée"), reference systems by their bare codes ("3857 to
// lat lon"), and the context around them ("3 C-130 flights", "a 1990s
// report", "site datum"). Each is read into the inputs shown; what would be
// read wrong is refused.
#include <algorithm>
#include <string>
#include <string_view>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/engine/engine.hpp"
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
        // one value for a false easting and northing named together, the
        // northing's "false" left out; a plain 0 is 0 in the grid's metres
        {"Albers equal-area conic on GRS80, standard parallels 29.5 N and 45.5 N, latitude of origin 23 N, central "
         "meridian 96 W, false easting and northing 0. Where is 41.5868, -93.6250 (x, y)?",
         "geo_albers_equal_area_forward",
         R"({"lat":41.5868,"lon":-93.625,"lat1":29.5,"lat2":45.5,"lat0":23.0,"lon0":-96.0,"ellipsoid":"GRS80",)"
         R"("FE":"0 m","FN":"0 m"})"},
        {"Polar stereographic, north pole, true scale at 70° N, central meridian 45° W, WGS84, false easting/northing "
         "0. Plot 78.22 N 15.65 E: x, y and scale factor?",
         "geo_polar_stereographic_forward",
         R"({"lat":78.22,"lon":15.65,"pole":"north","lat_ts":70.0,"lon0":-45.0,"ellipsoid":"WGS84","FE":"0 m",)"
         R"("FN":"0 m"})"},
        // one value each, in the order the joined label names them
        {"Inverse LCC, GRS80, parallels 44 and 49, origin 46.5 N 3 E, false easting and northing 700 km and 6600 km: "
         "x 652469.02 m, y 6862035.26 m -> lat, lon",
         "geo_lambert_conformal_conic_inverse",
         R"({"x":"652469.02 m","y":"6862035.26 m","lat1":44.0,"lat2":49.0,"lat0":46.5,"lon0":3.0,"ellipsoid":"GRS80",)"
         R"("FE":"700 km","FN":"6600 km"})"},
        // the whole label of the scale factor, not the central meridian it ends with
        {"Transverse Mercator on GRS 80; central meridian 15° E; latitude of origin 0°; scale factor on the central "
         "meridian 0.9996; false easting 500 000 m; false northing 0. Easting, northing and grid convergence of "
         "59.3293° N, 18.0686° E?",
         "geo_transverse_mercator_forward",
         R"({"lat":59.3293,"lon":18.0686,"lat0":0.0,"lon0":15.0,"k0":0.9996,"ellipsoid":"GRS80","FE":"500000 m",)"
         R"("FN":"0 m"})"},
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

    // a Mercator on a named ellipsoid is not the Web Mercator's sphere, unless the question says web:
    // it is the ellipsoidal (World) Mercator
    for (const char* on_ellipsoid : {"Mercator x y of 52.2 N 0.12 E on WGS84",
                                     "Mercator projection of 52.2 N 0.12 E on the GRS80 ellipsoid: x and y",
                                     "Mercator x = 13358, y = 6836369 on the WGS84 ellipsoid to lat lon"}) {
        const qv::JsonValue mercator = qv::answer_question(model, on_ellipsoid);
        EXPECT_EQ(std::string(qv::json_get_string(mercator, "capability")).rfind("geo_mercator_", 0), 0u)
            << on_ellipsoid << "\n" << qv::json_write(mercator);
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

// A question that names a projection, ellipsoid or datum is answered by
// what computes that one or refused naming it, whatever other capability
// its values fit: a shape never chooses a method the question did not name.
TEST(ProjectionParameters, NamedMethodsAreComputedOrRefusedByName) {
    const qv::DomainModel& model = geo::domain_model();
    struct Refused {
        const char* question;
        const char* says;  // in the message
    };
    const Refused refused[] = {
        {"Winkel tripel projection of 48.85 N 2.35 E, R = 6371 km, central meridian 0",
         "Winkel tripel is not one of this program's projections; it has Mollweide, sinusoidal"},
        {"Winkel tripel projection of 48.85 N 2.35 E, WGS84, central meridian 0", "Winkel tripel is not"},
        {"Robinson projection of 48.85 N 2.35 E, WGS84, central meridian 0", "Robinson is not"},
        {"Equal Earth x, y of 48.85 N 2.35 E on a sphere of radius 6371 km, central meridian 0", "Equal Earth is not"},
        {"Cassini projection of 48.85 N 2.35 E, WGS84, central meridian 2", "Cassini is not"},
        {"Hammer projection of 48.85 N 2.35 E, R = 6371 km, central meridian 0", "Hammer is not"},
        {"Aitoff x and y of 48.85 N 2.35 E, R = 6371 km, central meridian 0", "Aitoff is not"},
        {"Bonne projection of 48.85 N 2.35 E, standard parallel 45 N, central meridian 0, WGS84", "Bonne is not"},
        {"Polyconic projection of 48.85 N 2.35 E, central meridian 0, origin latitude 0, WGS84", "polyconic is not"},
        {"Goode homolosine of 48.85 N 2.35 E, R = 6371 km, central meridian 0", "Goode homolosine is not"},
        {"Times projection of 48.85 N 2.35 E, R = 6371 km, central meridian 0", "Times is not"},
        {"Eckert IV x, y of 48.85 N 2.35 E, R = 6371 km, central meridian 0", "Eckert IV is not"},
        {"Miller cylindrical projection of 48.85 N 2.35 E, R = 6371 km", "Miller cylindrical is not"},
        {"Van der Grinten projection of 48.85 N 2.35 E, R = 6371 km, central meridian 0", "Van der Grinten is not"},
        {"Oblique stereographic projection of 52.1 N 5.39 E centred on 52.15 N 5.38 E, WGS84",
         "oblique stereographic is not"},
        {"Swiss oblique Mercator of 46.95 N 7.44 E", "Swiss oblique Mercator is not"},
        {"Equidistant conic projection of 40 N 100 W, standard parallels 33 and 45, origin 23 N 96 W, GRS80",
         "equidistant conic is not"},
        // Lambert conformal and Albers fit a bare conic alike
        {"conic projection, standard parallels 33 and 45, origin 23 N 96 W: x, y of 40 N 100 W on GRS80",
         "\"Conic projection\" alone is not one of this program's projections; it has Lambert conformal conic, "
         "Albers equal-area conic"},
        // PROJ strings by their short names and the parameters not honoured
        {"+proj=robin +lon_0=0 +R=6371000 for 48.85 N 2.35 E", "Robinson is not"},
        {"+proj=eqearth +lon_0=0 +ellps=WGS84: 48.85 N 2.35 E", "Equal Earth is not"},
        {"+proj=eck4 +lon_0=0 +R=6371000: 48.85 N 2.35 E", "Eckert IV is not"},
        {"+proj=mill +R=6371000: 48.85 N 2.35 E", "Miller cylindrical is not"},
        {"+proj=wintri +R=6371000: 48.85 N 2.35 E", "Winkel tripel is not"},
        {"+proj=hammer +R=6371000: 48.85 N 2.35 E", "Hammer is not"},
        {"+proj=sterea +lat_0=52.15 +lon_0=5.38 +k=0.9999 +ellps=GRS80: 52.1 N 5.39 E", "oblique stereographic is not"},
        {"+proj=somerc +lat_0=46.95 +lon_0=7.44 +ellps=GRS80: 46.9 N 7.5 E", "Swiss oblique Mercator is not"},
        {"+proj=lcca +lat_0=45 +lon_0=10 +ellps=WGS84: 46 N 11 E", "Lambert conformal conic with one standard"},
        {"+proj=geos +h=35785831 +lon_0=0 +ellps=WGS84: x, y of 48.85 N 2.35 E", "geostationary satellite view is not"},
        {"+proj=merc +pm=paris +ellps=WGS84 +lon_0=0 +lat_ts=0: x, y of 48.85 N 2.35 E", "+pm=paris is not read"},
        {"+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96 +ellps=GRS80 +units=km: x = -1200, y = 1800 to "
         "lat lon",
         "+units=km is not read"},
        {"+proj=tmerc +lat_0=0 +lon_0=3 +k=0.9996 +ellps=WGS84 +axis=wsu: x, y of 48.85 N 2.35 E",
         "+axis=wsu is not read"},
        {"+proj=tmerc +lat_0=0 +lon_0=3 +k=0.9996 +x_0=500000 +ellps=intl: 48.85 N 2.35 E",
         "International 1924 is not one of this program's ellipsoids"},
        {"+proj=utm +zone=31 +datum=NAD27: 48.85 N 2.35 E", "NAD27 is on the Clarke 1866 ellipsoid"},
        // datums on other ellipsoids, and other ellipsoids, for every capability on an ellipsoid
        {"UTM coordinates of 48.85 N 2.35 E on ED50", "ED50 is on the International 1924 ellipsoid, which is not"},
        {"UTM coordinates of 40 N 100 W on NAD27", "NAD27 is on the Clarke 1866 ellipsoid"},
        {"UTM coordinates of 35.68 N 139.69 E on the Tokyo datum", "Tokyo is on the Bessel 1841 ellipsoid"},
        {"UTM coordinates of 35.68 N 139.69 E on Tokyo", "Tokyo is on the Bessel 1841 ellipsoid"},
        {"UTM coordinates of 51.5 N 0.12 W on OSGB36", "OSGB36 is on the Airy 1830 ellipsoid"},
        {"UTM coordinates of 48.85 N 2.35 E on WGS 72", "WGS 72 is not one of this program's ellipsoids"},
        {"UTM coordinates of 48.85 N 2.35 E on the Krassowsky ellipsoid", "Krassowsky is not"},
        {"UTM coordinates of 35.3 S 149.1 E on AGD66", "AGD66 is on the Australian National ellipsoid"},
        {"UTM coordinates of 52.15 N 5.38 E on Amersfoort", "Amersfoort is on the Bessel 1841 ellipsoid"},
        {"UTM coordinates of 52.5 N 13.4 E on DHDN", "DHDN is on the Bessel 1841 ellipsoid"},
        {"Geodesic distance from 48.85 N 2.35 E to 51.5 N 0.12 W on the Krassowsky ellipsoid", "Krassowsky is not"},
        {"Geodesic distance from 48.85 N 2.35 E to 51.5 N 0.12 W on the Bessel 1841 ellipsoid", "Bessel 1841 is not"},
        {"Geodesic distance from 48.85 N 2.35 E to 51.5 N 0.12 W on the Hough ellipsoid",
         "the Hough ellipsoid is not one of this program's ellipsoids"},
        {"Project 40 N 100 W to a conic with standard parallels 29.5 and 45.5, lat0 23, lon0 -96, NAD83",
         "\"Conic projection\" alone is not"},
        // a projection named by a name the table does not hold
        {"Wagner VI projection of 40.71 N 74.01 W, R = 6371 km, central meridian 0",
         "Wagner VI is not one of this program's projections; it has Mercator, Web Mercator"},
        {"Patterson projection of 23.55 S 46.63 W, R = 6371 km, central meridian 0", "Patterson is not"},
        {"Project 35.68 N, 139.69 E with the Larrivée projection on WGS84 (central meridian 0)", "Larrivée is not"},
        {"Project 35.68 N, 139.69 E with the equal-area Hufnagel projection on WGS84", "Hufnagel is not"},
        {"Map coordinates of 55.75 N 37.62 E in Fahey (sphere of radius 6,371,000 m, lon_0 = 0)", "Fahey is not"},
        {"x, y of 55.75 N 37.62 E in Peirce quincuncial (R = 6371 km)", "Peirce quincuncial is not"},
        // a figure named after its word
        {"rhumb line distance and bearing from 40 N 10 W to 35 N 20 W, ellipsoid Tokyo",
         "Tokyo is on the Bessel 1841 ellipsoid"},
        {"Geodesic distance from 48.85 N 2.35 E to 51.5 N 0.12 W, ellipsoid: Hough 1960",
         "Hough 1960 is not one of this program's ellipsoids"},
        // terrain methods: flow by D8 alone, slope by Horn's window
        {"D-infinity flow direction for the centre cell of 10 m grid: 105 104 103 / 104 102 100 / 103 101 99",
         "the question names D-infinity, which this capability does not compute"},
        {"multiple flow direction (MFD, Freeman) accumulation for dem [[9,8,7],[8,6,5],[7,5,3]], 30 m cells",
         "the question names multiple flow direction"},
        {"Slope by the Evans-Young method, 10 m cells: 251 249.5 247.8 / 252.3 250.6 248.9 / 253.1 251.4 250",
         "the question names the Evans-Young method"},
        // Zevenbergen and Thorne's window gives the curvature here, never the slope
        {"Slope by Zevenbergen-Thorne at the centre, 10 m cells: 251 249.5 247.8 / 252.3 250.6 248.9 / 253.1 251.4 "
         "250",
         "Zevenbergen-Thorne"},
    };
    for (const Refused& c : refused) {
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_NE(outcome_of(reply), "SOLVED") << c.question << "\n" << qv::json_write(reply);
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find(c.says), std::string::npos)
            << c.question << "\n" << qv::json_write(reply);
    }

    // a named method with nothing to compute it from, or no method at all of
    // the ones the values fit, is not answered by a rival
    for (const char* unnamed : {"Mercator x and y of 40 N 30 E with the central meridian of the sheet",
                                "Transverse Mercator coordinates of 48.85 N 2.35 E, WGS84",
                                "Gauss-Krüger coordinates of 48.2 N 16.37 E",
                                "UTM coordinates of 48.85 N 2.35 E, WGS84, with false northing 10000 km",
                                // a stated zone is no context beside the zone the point lies in
                                "UTM zone 30 coordinates of 48.85 N 2.35 E, WGS84"}) {
        const qv::JsonValue reply = qv::answer_question(model, unnamed);
        EXPECT_NE(outcome_of(reply), "SOLVED") << unnamed << "\n" << qv::json_write(reply);
    }

    const geo_test::ReadingCase read[] = {
        {"Pseudo-Mercator x and y of 48.85 N 2.35 E", "geo_web_mercator_forward", R"({"lat":48.85,"lon":2.35})"},
        // a PROJ string names its projection as the words do: "merc" is the ellipsoidal Mercator
        {"+proj=merc +lon_0=0 +lat_ts=0 +ellps=WGS84: x, y of 40 N 30 E", "geo_mercator_forward",
         R"({"lat":40.0,"lon":30.0,"lon0":0.0,"lat_ts":0.0,"ellipsoid":"WGS84"})"},
        // datums on GRS80 are read as GRS80
        {"UTM coordinates of 41.3 S 174.78 E on NZGD2000", "geo_utm_forward",
         R"({"lat":-41.3,"lon":174.78,"ellipsoid":"GRS80"})"},
        {"UTM coordinates of 41.3 S 174.78 E on ITRF2014", "geo_utm_forward",
         R"({"lat":-41.3,"lon":174.78,"ellipsoid":"GRS80"})"},
        // a zone's parameters are the transverse Mercator's, not the UTM zone the point lies in
        {"Transverse Mercator (UTM zone 30 parameters) of 48.85 N 2.35 W, WGS84", "geo_transverse_mercator_forward",
         R"({"lat":48.85,"lon":-2.35,"lat0":0.0,"lon0":-3.0,"k0":0.9996,"ellipsoid":"WGS84","FE":"500000 m",)"
         R"("FN":"0 m"})"},
        {"Gauss-Krüger coordinates of latitude 48.2, longitude 16.37, origin lat0 = 0, lon0 = 15, scale k0 = 1, "
         "GRS80",
         "geo_transverse_mercator_forward",
         R"({"lat":48.2,"lon":16.37,"lat0":0.0,"lon0":15.0,"k0":1.0,"ellipsoid":"GRS80"})"},
    };
    for (const geo_test::ReadingCase& c : read) {
        EXPECT_EQ(outcome_of(geo_test::expect_read_whole(model, c)), "SOLVED") << c.question;
    }
}

// What the table of the field's names says computes a name is a capability
// of this model, or a choice its input offers: a key mistyped there would
// hold back every reading of the method it names.
TEST(ProjectionParameters, FieldNamesNameCapabilitiesOfThePack) {
    const qv::ModelPack& pack = geo::domain_model().pack;
    for (const qv::FieldName& f : qv::field_names()) {
        if (qv::is_meaning_word(f)) continue;  // words of the question, not names of methods
        for (const std::string_view part : qv::field_parts(f.computes, ' ')) {
            const std::size_t eq = part.find('=');
            if (eq == std::string_view::npos) {
                EXPECT_NE(qv::find_procedure_by_key(pack.procedures, part), nullptr) << f.names << ": " << part;
                continue;
            }
            const std::string_view input = part.substr(0, eq), choice = part.substr(eq + 1);
            bool offered = false;
            for (const qv::Procedure& p : pack.procedures) {
                for (const qv::ProcedureInput& in : p.inputs) {
                    offered = offered || (in.symbol == input && std::find(in.choices.begin(), in.choices.end(),
                                                                          choice) != in.choices.end());
                }
            }
            EXPECT_TRUE(offered) << f.names << ": " << part;
        }
        // a unit read in its symbol is no refusal
        if (!qv::is_computed(f) && f.unit.empty()) EXPECT_FALSE(f.detail.empty()) << f.names << ": a refusal names the nearest";
    }
}

}  // namespace
