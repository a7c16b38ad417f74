// The map projection capabilities answered through the engine, as the engine
// driver runs them (pack declarations, procedure table, self-check):
// seeded random cases against PROJ and GeographicLib (tests/data/
// make_projection_cases.py holds the commands), the published worked
// examples, the refusals users see, and the limits where the formulas would
// otherwise lose their digits.
#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/src/procedures/framework/procedure_table.hpp"
#include "geospatial-analytics/tests/capability_requests.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace geo {
namespace {

using qv::JsonKind;
using qv::JsonValue;

using capability_requests::solve;
using capability_requests::value_named;

double number(const qv::EngineAnswer& answer, std::string_view name) {
    const qv::AnswerValue* v = value_named(answer, name);
    if (!v || v->value.kind != JsonKind::Number) {
        ADD_FAILURE() << "no number " << name;
        return std::nan("");
    }
    return *qv::json_number_f64(v->value);
}

// Compares one output with its expected value under a tolerance written
// "abs:1e-4" (metres or degrees), "lon:1e-8" (degrees modulo 360),
// "rel:1e-9" or "exact" (ints and texts).
void expect_close(const qv::AnswerValue& got, const JsonValue& want, std::string_view tol) {
    if (tol == "exact") {
        EXPECT_EQ(qv::json_write(got.value), qv::json_write(want));
        return;
    }
    ASSERT_EQ(got.value.kind, JsonKind::Number) << qv::json_write(got.value);
    const double g = *qv::json_number_f64(got.value), w = *qv::json_number_f64(want);
    const double bound = std::strtod(std::string(tol.substr(4)).c_str(), nullptr);
    double diff = std::fabs(g - w);
    if (tol.starts_with("lon:")) diff = std::fabs(std::remainder(g - w, 360.0));
    if (tol.starts_with("rel:")) diff /= std::fabs(w);
    EXPECT_LE(diff, bound) << "got " << qv::json_number_text(got.value) << ", want " << qv::json_write(want);
}

TEST(ProjectionCapabilities, AgreeWithProjAndGeographicLib) {
    const char* root = std::getenv("QV_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/geospatial-analytics/tests/data/projection_cases.jsonl");
    ASSERT_TRUE(in) << "set QV_SOURCE_DIR to the source tree";
    std::set<std::string> keys;
    std::string line;
    while (std::getline(in, line)) {
        qv::JsonParseResult c = qv::json_parse(line);
        ASSERT_FALSE(c.error) << line;
        SCOPED_TRACE(line);
        keys.insert(std::string(qv::json_get_string(c.value, "key")));
        qv::EngineAnswer answer = solve(c.value);
        ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
        const JsonValue* tol = qv::json_get(c.value, "tol");
        for (const qv::JsonMember& want : qv::json_get(c.value, "expected")->members) {
            SCOPED_TRACE(want.key);
            const qv::AnswerValue* got = value_named(answer, want.key);
            ASSERT_NE(got, nullptr);
            expect_close(*got, want.value, qv::json_get_string(*tol, want.key));
        }
    }
    // Every projection row of the table has its cases.
    for (const qv::Procedure& p : domain_model().pack.procedures) {
        if (p.topic == "map projections") {
            EXPECT_TRUE(keys.count(p.key)) << p.key;
        }
    }
}

struct Published {
    const char* request;
    const char* expected;  // output name to value
    double tol;            // absolute
};

// Worked examples with their sources.
const Published kPublished[] = {
    // echo "51.5 -0.13" | GeoConvert -u -p 6
    {R"({"key": "geo_utm_forward", "inputs": {"lat": 51.5, "lon": -0.13, "ellipsoid": "WGS84"}})",
     R"({"easting": 699195.875854, "northing": 5709335.01926, "zone": 30, "hemisphere": "N"})", 1e-5},
    // EPSG Guidance Note 7-2, Lambert Azimuthal Equal Area (EPSG:9820) example
    {R"({"key": "geo_lambert_azimuthal_equal_area_forward", "inputs": {"lat": 50, "lon": 5, "lat0": 52, "lon0": 10,
         "ellipsoid": "GRS80", "FE": "4321000 m", "FN": "3210000 m"}})",
     R"({"x": 3962799.45, "y": 2999718.85})", 5e-3},
    // the tile formula: floor(4096 (lon + 180) / 360), floor(4096 (1/2 - asinh(tan lat) / 2 pi))
    {R"({"key": "geo_web_map_tile", "inputs": {"lat": 51.5, "lon": -0.13, "zoom": 12}})",
     R"({"tile_x": 2046, "tile_y": 1362, "quadkey": "031313131130"})", 0},
    // Snyder, Map Projections: A Working Manual, p. 20: Mercator h = k = sec 60
    {R"({"key": "geo_tissot_indicatrix", "inputs": {"projection": "mercator", "lat": 60, "lon": 0}})",
     R"({"h": 2.0, "k": 2.0, "theta_prime": 90.0, "a": 2.0, "b": 2.0, "omega": 0.0, "s": 4.0})", 1e-12},
    // Exact values: x = cos 10 sin 20, y = -sin 10 (degrees)
    {R"({"key": "geo_orthographic_forward", "inputs": {"lat": -10, "lon": 100, "lat0": 0, "lon0": 80, "R": "1 m"}})",
     R"({"x": 0.336824088833, "y": -0.173648177667})", 1e-12},
    // Exact values: x = -sqrt(3)/6, y = -0.5
    {R"({"key": "geo_gnomonic_forward", "inputs": {"lat": 60, "lon": -30, "lat0": 90, "lon0": 0, "R": "1 m"}})",
     R"({"x": -0.288675134595, "y": -0.5})", 1e-12},
    // Exact values: x = -2 sqrt 2, y = 0 on the equator at 180 W (the west edge)
    {R"({"key": "geo_mollweide_forward", "inputs": {"lat": 0, "lon": -180, "lon0": 0, "R": "1 m"}})",
     R"({"x": -2.82842712475, "y": 0.0})", 1e-11},
};

TEST(ProjectionCapabilities, PublishedExamples) {
    for (const Published& c : kPublished) {
        SCOPED_TRACE(c.request);
        qv::EngineAnswer answer = solve(c.request);
        ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
        qv::JsonParseResult expected = qv::json_parse(c.expected);
        for (const qv::JsonMember& want : expected.value.members) {
            SCOPED_TRACE(want.key);
            const qv::AnswerValue* got = value_named(answer, want.key);
            ASSERT_NE(got, nullptr);
            if (want.value.kind != JsonKind::Number || qv::json_number_i64(want.value)) {
                EXPECT_EQ(qv::json_write(got->value), qv::json_write(want.value));
            } else {
                EXPECT_NEAR(*qv::json_number_f64(got->value), *qv::json_number_f64(want.value), c.tol);
            }
        }
    }
}

// Standard parallels a hair apart: the cone constant's divided differences
// keep every digit that the outputs carry, where the two-parallel quotient
// as written loses most of them (about 1 m at a gap of 2e-10 degrees).
// Values: echo "40 -100" | ConicProj -c|-a 45 LAT2 -l -96 -e 6378137 1/298.257222101 -p 10,
// minus the northing of "23 -96".
struct NearlyTangent {
    const char* key;
    double lat2, x, y, k;
};
const NearlyTangent kNearlyTangent[] = {
    {"geo_lambert_conformal_conic_forward", 45.0000000002, -342700.4019007010, 1949548.4719134925, 1.0037010966256932},
    {"geo_lambert_conformal_conic_forward", 45.00000001, -342700.4019031232, 1949548.4719494274, 1.0037010966328572},
    {"geo_lambert_conformal_conic_forward", 45.000001, -342700.4021478231, 1949548.4755796245, 1.0037010973565794},
    {"geo_albers_equal_area_forward", 45.0000000002, -342633.8464194544, 1847055.4044046770, 1.0035061689012346},
    {"geo_albers_equal_area_forward", 45.00000001, -342633.8464216782, 1847055.4043794600, 1.0035061689078173},
    {"geo_albers_equal_area_forward", 45.000001, -342633.8466463253, 1847055.4018320781, 1.0035061695728074},
};

TEST(ProjectionCapabilities, NearlyEqualParallelsKeepTheirDigits) {
    for (const NearlyTangent& c : kNearlyTangent) {
        char request[512];
        std::snprintf(request, sizeof request,
                      R"({"key": "%s", "inputs": {"lat": 40, "lon": -100, "lat1": 45, "lat2": %.10f, "lat0": 23,
                          "lon0": -96, "ellipsoid": "GRS80"}})",
                      c.key, c.lat2);
        SCOPED_TRACE(request);
        qv::EngineAnswer answer = solve(request);
        ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
        EXPECT_NEAR(number(answer, "x"), c.x, 1e-5);
        EXPECT_NEAR(number(answer, "y"), c.y, 1e-4);
        EXPECT_NEAR(number(answer, "k"), c.k, 1e-11);
    }
}

// A point far off the map is named by its inputs; one next to the apex is
// refused for the pole it lies at.
TEST(ProjectionCapabilities, FarOffTheConeIsAnInvalidInput) {
    const std::string frame = R"(, "lat1": 33, "lat2": 45, "lat0": 23, "lon0": -96, "ellipsoid": "GRS80"}})";
    const std::string name = "Inverse Lambert conformal conic projection (two standard parallels): ";
    qv::EngineAnswer far = solve(R"({"key": "geo_lambert_conformal_conic_inverse", "inputs": {"x": "1e300 m",
        "y": "0 m")" + frame);
    EXPECT_EQ(far.outcome, "INVALID_INPUT");
    EXPECT_EQ(far.message, name + "x and y lie too far from the map's origin.");
    qv::EngineAnswer below = solve(R"({"key": "geo_lambert_conformal_conic_inverse", "inputs": {"x": "0 m",
        "y": "-1e300 m")" + frame);
    EXPECT_EQ(below.message, name + "x and y lie too far from the map's origin.");
}

// A longitude 180 degrees west of the central meridian lies at the west edge
// of the map, as PROJ places it (it was folded to the east edge).
//   echo '-180 30' | proj +proj=webmerc +a=6378137 +b=6378137 -f %.6f
//   echo '-160 30' | proj +proj=merc +ellps=WGS84 +lon_0=20 -f %.6f
//   echo '-160 30' | proj +proj=sinu +ellps=WGS84 +lon_0=20 -f %.6f
//   echo '-160 30' | proj +proj=eqc +R=6371000 +lon_0=20 -f %.6f
//   echo '-160 30' | proj +proj=cea +R=6371000 +lat_ts=30 +lon_0=20 -f %.6f
//   echo '-160 30' | proj +proj=moll +R=6371000 +lon_0=20 -f %.6f
TEST(ProjectionCapabilities, TheWestEdgeStaysWest) {
    struct Case {
        const char* key;
        const char* inputs;  // after lat and lon
        double x;
    };
    const Case cases[] = {
        {"geo_web_mercator_forward", "", -20037508.342789},
        {"geo_mercator_forward", R"(, "lon0": 20, "lat_ts": 0, "ellipsoid": "WGS84")", -20037508.342789},
        {"geo_sinusoidal_forward", R"(, "lon0": 20, "ellipsoid": "WGS84")", -17367530.445161},
        {"geo_equirectangular_forward", R"(, "lat_ts": 0, "lat0": 0, "lon0": 20, "R": "6371 km")", -20015086.796021},
        {"geo_cylindrical_equal_area_forward", R"(, "lat_ts": 30, "lon0": 20, "R": "6371 km")", -17333573.624304},
        {"geo_mollweide_forward", R"(, "lon0": 20, "R": "6371 km")", -16484090.686214},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const bool web = std::string_view(c.key) == "geo_web_mercator_forward";
        const std::string lon = web ? "-180" : "-160";
        qv::EngineAnswer answer = solve(std::string(R"({"key": ")") + c.key + R"(", "inputs": {"lat": 30, "lon": )" +
                                        lon + c.inputs + "}}");
        ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
        EXPECT_NEAR(number(answer, "x"), c.x, 1e-3);
    }
    // Web-map columns count from 180 W: -180 is column 0, +180 the last.
    qv::EngineAnswer west = solve(R"({"key": "geo_web_map_tile", "inputs": {"lat": -10, "lon": -180, "zoom": 3}})");
    EXPECT_EQ(number(west, "tile_x"), 0.0);
    EXPECT_EQ(number(west, "tile_y"), 4.0);
    EXPECT_EQ(qv::json_write(value_named(west, "quadkey")->value), "\"200\"");
    qv::EngineAnswer east = solve(R"({"key": "geo_web_map_tile", "inputs": {"lat": -10, "lon": 180, "zoom": 3}})");
    EXPECT_EQ(number(east, "tile_x"), 7.0);
    EXPECT_EQ(qv::json_write(value_named(east, "quadkey")->value), "\"311\"");
}

}  // namespace
}  // namespace geo
