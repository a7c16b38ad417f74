// The terrain and remote-sensing capabilities answered through the engine:
// seeded random requests with reference values from gdaldem, numpy and
// scikit-learn (tests/data/make_terrain_cases.py writes them), the worked
// examples, and refusals as the user reads them.
#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/src/procedures/framework/procedure_table.hpp"
#include "geospatial-analytics/tests/capability_requests.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace geo {
namespace {

using qv::JsonKind;
using qv::JsonValue;

using capability_requests::solve;

// Gives the value of one named output, or null when the answer has no output of that name, so a
// caller must check the pointer before it reads through it. The answer should be kept in a
// variable while the pointer is in use, as the tests below do. The qualified call inside reaches
// the shared helper, not this function, which has the same name and parameters.
const JsonValue* value_named(const qv::EngineAnswer& answer, std::string_view name) {
    const qv::AnswerValue* value = capability_requests::value_named(answer, name);
    return value != nullptr ? &value->value : nullptr;
}

// Within rel * |want| + abs of want, item by item through lists; null only
// for null. Bearings compare around the circle.
void expect_close(const JsonValue& got, const JsonValue& want, double rel, double abs, bool bearing = false) {
    // The expected value picks the branch, so a reference null demands a null that is present in
    // the answer: a flat window has a slope of 0 but no aspect. A missing output never gets here,
    // because the callers stop on a null pointer first. The opposite case, a null where a number
    // is wanted, fails at the kind check for numbers.
    if (want.kind == JsonKind::Null) {
        EXPECT_EQ(got.kind, JsonKind::Null) << qv::json_write(got);
        return;
    }
    if (want.kind == JsonKind::Array) {
        ASSERT_EQ(got.kind, JsonKind::Array) << qv::json_write(got);
        // The sizes must match before the loop, which indexes both lists by the expected length. A
        // fatal check here leaves only this call, so the caller still goes on to its next output.
        ASSERT_EQ(got.items.size(), want.items.size());
        // A matrix is a list of rows, so a 4 x 4 direction grid passes through here twice before
        // numbers are compared. The bearing flag is not handed down: items of a list compare as
        // plain numbers, and a list of bearings would need it passed on.
        for (std::size_t i = 0; i < want.items.size(); ++i) expect_close(got.items[i], want.items[i], rel, abs);
        return;
    }
    // This check guards the two dereferences below, which need a number to be there. It also turns
    // a null or text answer into a readable failure that prints what was found.
    ASSERT_EQ(got.kind, JsonKind::Number) << qv::json_write(got);
    const double g = *qv::json_number_f64(got), w = *qv::json_number_f64(want);
    double d = std::fabs(g - w);
    // North is both 0 and 360, so 359.9999 against 0.0001 differs by 359.9998 one way and 0.0002
    // the other, and the shorter way counts. Both bearings must lie from 0 to 360, or the second
    // difference could come out negative and pass.
    if (bearing) d = std::min(d, 360.0 - d);
    // The two allowances add up. With rel 1e-6 and abs 1e-5, a wanted 45 may be off by 5.5e-5. For
    // a wanted 0 the relative part vanishes, so abs alone decides, and with abs 0 the answer must
    // be exactly 0.
    EXPECT_LE(d, rel * std::fabs(w) + abs) << "got " << g << ", want " << w;
}

// QV_SOURCE_DIR, when set, is taken as the root of the source tree. Otherwise the data folder is
// looked for beside this source file as the compiler recorded its path; if that path is relative,
// it resolves against the directory the test is run from.
std::filesystem::path data_path(const char* name) {
    const char* root = std::getenv("QV_SOURCE_DIR");
    const std::filesystem::path base = root ? std::filesystem::path(root) / "geospatial-analytics" / "tests"
                                            : std::filesystem::path(__FILE__).parent_path();
    return base / "data" / name;
}

// Reads one JSON case per line. The function returns a value, so it cannot use the fatal ASSERT
// checks, which return nothing: a file that does not open is recorded as a failure and yields an
// empty list, and the callers carry on with that.
std::vector<JsonValue> reference_cases() {
    std::vector<JsonValue> cases;
    std::ifstream in(data_path("terrain_cases.jsonl"));
    EXPECT_TRUE(in) << data_path("terrain_cases.jsonl");
    for (std::string line; std::getline(in, line);) {
        // A blank line is not a JSON value and would be reported as a parse error, so it is passed
        // over first.
        if (line.empty()) continue;
        qv::JsonParseResult parsed = qv::json_parse(line);
        EXPECT_FALSE(parsed.error) << line;
        // A line that does not parse has already failed the test with its text shown. It is left
        // out so that the remaining lines are still read and no half-read case reaches the engine.
        if (!parsed.error) cases.push_back(std::move(parsed.value));
    }
    return cases;
}

// numpy and scikit-learn evaluate the formulas in float64: the answers agree
// to their twelve digits. gdaldem computes in Float32 and writes hillshade as
// a byte 1 + 254 cos i, so its values agree to about 1e-6, and the hillshade
// to within half a byte step.
TEST(TerrainCapabilities, AgreeWithGdaldemNumpyAndScikitLearn) {
    const std::vector<JsonValue> cases = reference_cases();
    // The loop below would pass without checking anything on an empty list, so a floor on the
    // count catches a file cut short. Regenerating the data with fewer than 190 cases means
    // changing this number as well.
    EXPECT_GE(cases.size(), 190u);
    for (const JsonValue& c : cases) {
        SCOPED_TRACE(qv::json_write(c));
        qv::EngineAnswer answer = solve(c);
        // Fatal, unlike the comparisons: the first case that is not solved ends the whole test,
        // and later cases are not run. The trace set above prints the complete case, so it can be
        // repeated alone.
        ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
        // Each case must hold an "expected" object, since the pointer is followed without a check.
        // Only the outputs named there are compared; another output of the same answer goes
        // unnoticed.
        for (const qv::JsonMember& want : qv::json_get(c, "expected")->members) {
            SCOPED_TRACE(want.key);
            const JsonValue* got = value_named(answer, want.key);
            ASSERT_NE(got, nullptr);
            // Twelve significant digits can be off by as much as 5e-12 of the value, when it
            // begins with 1, so 1e-11 leaves room for rounding on both sides. The absolute 1e-13
            // serves wanted values at or near zero. Only aspect_deg is compared around the circle.
            expect_close(*got, want.value, 1e-11, 1e-13, want.key == "aspect_deg");
        }
        const JsonValue* gdal = qv::json_get(c, "gdal");
        // The gdaldem values are optional, and a case without them is finished once its float64
        // values agree.
        if (!gdal) continue;
        for (const qv::JsonMember& want : gdal->members) {
            SCOPED_TRACE("gdaldem " + want.key);
            const JsonValue* got = value_named(answer, want.key);
            ASSERT_NE(got, nullptr);
            if (want.key == "hillshade") {
                // The answer is 255 cos i, while gdaldem's byte moves 254 steps over the same
                // range. Half a byte step is therefore 0.5 * 255 / 254, about 0.50197 on the
                // answer's scale, and 1e-9 covers a value right on the edge. The reference must
                // already be on the 255 scale, as it is compared directly.
                expect_close(*got, want.value, 0.0, 255.0 / 254 / 2 + 1e-9);
            } else {
                expect_close(*got, want.value, 1e-6, 1e-5, want.key == "aspect_deg");
            }
        }
    }
}

// Every terrain and remote-sensing row is among the reference cases.
TEST(TerrainCapabilities, EveryRowHasReferenceCases) {
    std::set<std::string> covered;
    for (const JsonValue& c : reference_cases()) covered.insert(std::string(qv::json_get_string(c, "key")));
    int rows = 0;
    for (const NativeProcedure& row : native_procedures()) {
        // The table row holds the native body and the model's pack holds the topic, so the two are
        // joined by key. A row whose key the pack does not have is skipped here, not failed.
        const qv::Procedure* p = qv::find_procedure_by_key(domain_model().pack.procedures, row.key);
        if (!p || (p->topic != "terrain analysis" && p->topic != "remote sensing")) continue;
        ++rows;
        EXPECT_TRUE(row.body) << row.key;
        EXPECT_TRUE(covered.count(std::string(row.key))) << row.key;
    }
    // Topics are matched by their exact text, so a renamed topic would quietly skip its rows; the
    // fixed count makes that fail. A new capability under either topic needs this number raised
    // and at least one reference case.
    EXPECT_EQ(rows, 14);
}

// Both fields are JSON text. A matrix in a request may be written as rows split by semicolons or
// as nested lists. The examples also check one another: the accumulation grid holds 8 at row 2,
// column 2, counting the cell itself, and the watershed of that outlet has 8 cells, which at 10 m
// a side make an area of 800.
struct Worked {
    const char* request;
    const char* expected;  // output name to value; rel 1e-12
};

// The worked examples: exact values where the formula gives a fraction,
// otherwise Python's float64 evaluation of the same formula.
const Worked kWorked[] = {
    {R"({"key": "geo_d8_flow_direction", "inputs": {"dem": "78 72 69 71; 74 67 56 49; 69 53 44 37; 64 58 55 22", "cell_size": "10 m"}})",
     R"({"direction": [[2, 2, 2, 4], [2, 2, 2, 4], [1, 1, 2, 4], [128, 128, 1, 0]]})"},
    {R"({"key": "geo_d8_flow_direction", "inputs": {"dem": "5 4; 4 4", "cell_size": "1 m"}})", R"({"direction": [[1, 0], [0, 0]]})"},
    {R"({"key": "geo_d8_flow_direction", "inputs": {"dem": "5 4; 4 3", "cell_size": "1 m"}})", R"({"direction": [[2, 4], [1, 0]]})"},
    {R"({"key": "geo_d8_flow_accumulation", "inputs": {"dem": "78 72 69 71; 74 67 56 49; 69 53 44 37; 64 58 55 22", "cell_size": "10 m"}})",
     R"({"accumulation": [[1, 1, 1, 1], [1, 2, 2, 3], [1, 4, 8, 6], [1, 1, 1, 16]], "max_accumulation": 16})"},
    {R"({"key": "geo_d8_flow_accumulation", "inputs": {"dem": "7 7 7; 7 7 7", "cell_size": "3 m"}})",
     R"({"accumulation": [[1, 1, 1], [1, 1, 1]], "max_accumulation": 1})"},
    // Two pits, (0, 0) and (2, 2), share the 9 cells; the centre's SE and NW
    // drops tie and SE comes first.
    {R"({"key": "geo_d8_flow_accumulation", "inputs": {"dem": "0 5 9; 5 9 5; 9 5 0", "cell_size": "1 m"}})",
     R"({"accumulation": [[3, 1, 1], [1, 1, 2], [1, 2, 6]], "max_accumulation": 6})"},
    {R"({"key": "geo_watershed_delineation", "inputs": {"dem": "78 72 69 71; 74 67 56 49; 69 53 44 37; 64 58 55 22", "cell_size": "10 m", "row": 2, "col": 2}})",
     R"({"cells": 8, "area": 800, "mask": [[1, 0, 0, 0], [1, 1, 0, 0], [1, 1, 1, 0], [1, 1, 0, 0]]})"},
    {R"({"key": "geo_watershed_delineation", "inputs": {"dem": "78 72 69 71; 74 67 56 49; 69 53 44 37; 64 58 55 22", "cell_size": "0.1 m", "row": 1, "col": 3}})",
     R"({"cells": 3, "area": 0.03, "mask": [[0, 0, 1, 1], [0, 0, 0, 1], [0, 0, 0, 0], [0, 0, 0, 0]]})"},
    // dz/dx = 0.5, dz/dy = -0.8: atan(sqrt(0.89)), 100 sqrt(0.89), 360 - atan(0.5/0.8)
    {R"({"key": "geo_slope_aspect_horn", "inputs": {"window": "37.2 42 47.2; 45.2 50 55.2; 53.2 58 63.2", "cell_size": "10 m"}})",
     R"({"slope_deg": 43.3317197502, "slope_percent": 94.3398113206, "aspect_deg": 327.994616792})"},
    {R"({"key": "geo_slope_aspect_horn", "inputs": {"window": "100 101 102; 100 101 102; 100 101 102", "cell_size": "10 m"}})",
     R"({"slope_deg": 5.7105931375, "slope_percent": 10.0, "aspect_deg": 270.0})"},
    {R"({"key": "geo_slope_aspect_horn", "inputs": {"window": "100 100 100; 101 101 101; 102 102 102", "cell_size": "1 m"}})",
     R"({"slope_deg": 45.0, "slope_percent": 100.0, "aspect_deg": 0.0})"},
    {R"({"key": "geo_slope_aspect_horn", "inputs": {"window": "5 5 5; 5 5 5; 5 5 5", "cell_size": "1 m"}})",
     R"({"slope_deg": 0.0, "slope_percent": 0.0, "aspect_deg": null})"},
    // A bearing 1.1e-10 degrees west of north rounds to 360 at twelve digits: reported as 0.
    {R"({"key": "geo_slope_aspect_horn", "inputs": {"window": [[99, 99, 99], [100, 100, 100], [101, 101, 101.00000000001]], "cell_size": "1 m"}})",
     R"({"slope_deg": 45.0, "slope_percent": 100.0, "aspect_deg": 0.0})"},
    {R"({"key": "geo_hillshade", "inputs": {"window": "5 5 5; 5 5 5; 5 5 5", "cell_size": "1 m", "sun_azimuth": 315, "sun_altitude": 30}})",
     R"({"illumination": 0.5, "hillshade": 127.5})"},
    // Facing west at 45 degrees under a sun low in the east: cos 125 degrees, in self-shadow.
    {R"({"key": "geo_hillshade", "inputs": {"window": "100 101 102; 100 101 102; 100 101 102", "cell_size": "1 m", "sun_azimuth": 90, "sun_altitude": 10}})",
     R"({"illumination": -0.573576436351, "hillshade": 0.0})"},
    {R"({"key": "geo_terrain_curvature", "inputs": {"window": "10 12 14; 9 10 13; 7 9 11", "cell_size": "1 m"}})",
     R"({"curvature": -3.0, "profile": -1.64, "plan": 1.36})"},
    {R"({"key": "geo_terrain_curvature", "inputs": {"window": "10 12 14; 9 10 13; 7 9 11", "cell_size": "2 m"}})",
     R"({"curvature": -0.75, "profile": -0.41, "plan": 0.34})"},
    {R"({"key": "geo_terrain_curvature", "inputs": {"window": "105 100 98; 104 101 97; 106 103 99", "cell_size": "10 m"}})",
     R"({"curvature": 0.0, "profile": 0.00689655172414, "plan": 0.00689655172414})"},
    {R"({"key": "geo_terrain_ruggedness", "inputs": {"window": "10 12 14; 9 10 13; 7 9 11"}})",
     R"({"TRI": 6.40312423743, "TPI": -0.625, "relief": 7.0})"},
    {R"({"key": "geo_terrain_ruggedness", "inputs": {"window": "10 10 10; 10 20 10; 10 10 10"}})",
     R"({"TRI": 28.2842712475, "TPI": 10.0, "relief": 10.0})"},
    {R"({"key": "geo_line_of_sight_profile", "inputs": {"d": "0 100 200 300 400 500", "z": "100 104 112 103 101 109", "observer_height": "2 m", "target_height": "2 m", "curvature": "none"}})",
     R"({"visible": [1, 1, 1, 0, 0, 0], "n_visible": 2})"},
    {R"({"key": "geo_line_of_sight_profile", "inputs": {"d": "0 10000 20000", "z": "10 10 10", "observer_height": "1 m", "target_height": "1 m", "curvature": "earth_refraction"}})",
     R"({"visible": [1, 1, 0], "n_visible": 1})"},
    // A ground point exactly on the sight line blocks it.
    {R"({"key": "geo_line_of_sight_profile", "inputs": {"d": "0 1 2", "z": "0 1 0", "observer_height": "1 m", "target_height": "1 m", "curvature": "none"}})",
     R"({"visible": [1, 1, 0], "n_visible": 1})"},
    {R"({"key": "geo_vegetation_indices", "inputs": {"red": 0.08, "nir": 0.45, "blue": 0.04, "L": 0.5}})",
     R"({"NDVI": 0.698113207547, "EVI": 0.567484662577, "SAVI": 0.538834951456, "OSAVI": 0.536231884058, "MSAVI": 0.546887112585, "EVI2": 0.563337393423})"},
    {R"({"key": "geo_vegetation_indices", "inputs": {"red": 0.3, "nir": 0.3, "blue": 0.1, "L": 0.5}})",
     R"({"NDVI": 0.0, "EVI": 0.0, "SAVI": 0.0, "OSAVI": 0.0, "MSAVI": 0.0, "EVI2": 0.0})"},
    {R"({"key": "geo_water_burn_built_indices", "inputs": {"green": 0.08, "nir": 0.03, "swir1": 0.02, "swir2": 0.01}})",
     R"({"NDWI": 0.454545454545, "MNDWI": 0.6, "NDMI": 0.2, "NBR": 0.5, "NDBI": -0.2})"},
    // doy 1: factor 1.00011 + 0.034221 + 0.000719, distance its inverse square root
    {R"({"key": "geo_toa_reflectance", "inputs": {"radiance": 0, "esun": 1536, "doy": 1, "sun_elevation": 90}})",
     R"({"earth_sun_distance": 0.98292263256, "reflectance": 0.0})"},
    {R"({"key": "geo_brightness_temperature", "inputs": {"radiance": 10.5, "K1": 774.8853, "K2": 1321.0789}})",
     R"({"T": 306.173902537})"},
    {R"({"key": "geo_ground_sample_distance", "inputs": {"pixel_pitch": "0.0024 mm", "focal_length": "8.8 mm", "altitude": "120 m", "pixels": 5472}})",
     R"({"gsd": 0.0327272727273, "swath": 179.083636364})"},
    {R"({"key": "geo_ground_sample_distance", "inputs": {"pixel_pitch": "0.012 mm", "focal_length": "1200 mm", "altitude": "700 km", "pixels": 12000}})",
     R"({"gsd": 7.0, "swath": 84000.0})"},
    {R"({"key": "geo_classification_accuracy", "inputs": {"matrix": "45 5; 10 40"}})",
     R"({"overall": 0.85, "kappa": 0.7, "producers": [0.818181818182, 0.888888888889], "users": [0.9, 0.8]})"},
    {R"({"key": "geo_classification_accuracy", "inputs": {"matrix": "0 10; 10 0"}})",
     R"({"overall": 0.0, "kappa": -1.0, "producers": [0.0, 0.0], "users": [0.0, 0.0]})"},
};

TEST(TerrainCapabilities, WorkedExamples) {
    for (const Worked& w : kWorked) {
        SCOPED_TRACE(w.request);
        qv::EngineAnswer answer = solve(w.request);
        ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
        qv::JsonParseResult expected = qv::json_parse(w.expected);
        // An expected text with a typing error could otherwise leave no members to loop over, and
        // the example would pass unchecked.
        ASSERT_FALSE(expected.error);
        for (const qv::JsonMember& want : expected.value.members) {
            SCOPED_TRACE(want.key);
            const JsonValue* got = value_named(answer, want.key);
            ASSERT_NE(got, nullptr);
            // The bearing flag is left off and abs is 0, so an aspect of 360 fails where 0 is
            // wanted, which the example just west of north relies on. A traced case: rows of 100
            // 101 102 with 10 m cells give (408 - 400) / 80 = 0.1 eastward, hence 10 percent, atan
            // 0.1 = 5.7106 degrees, and a slope facing west, 270.
            expect_close(*got, want.value, 1e-11, 0.0);
        }
    }
}

// Some requests are wrong in two ways, and so fix the order of the checks. The 3 x 1 raster with a
// zero cell size and row 9 must be refused for its shape, and the 2 x 2 window with a zero cell
// size for the window. Reordering the checks in a body changes which message appears.
struct Refusal {
    const char* request;
    // A refusal while reading starts with the input's name, as in "dem:", and one from the body
    // starts with the capability's title. The title is thus part of the expected text, and
    // rewording it means editing these entries.
    const char* message;
};

// Bad rasters and windows as the user reads them: the engine refuses a
// ragged matrix or a non-finite cell while reading the input, the body its
// shape, size and values.
const Refusal kRefusals[] = {
    {R"({"key": "geo_d8_flow_direction", "inputs": {"dem": "1 2 3; 4 5", "cell_size": "1 m"}})",
     "dem: expected a rectangular matrix (rows of equal length)."},
    {R"({"key": "geo_d8_flow_accumulation", "inputs": {"dem": "1 2; 3 nan", "cell_size": "1 m"}})",
     "dem: 'nan' is not a finite number."},
    {R"({"key": "geo_d8_flow_direction", "inputs": {"dem": "1 2 3", "cell_size": "1 m"}})",
     "D8 flow direction of every cell of a small DEM: the elevation raster must be a rectangular matrix of at least 2 x 2."},
    {R"({"key": "geo_watershed_delineation", "inputs": {"dem": "1; 2; 3", "cell_size": "0 m", "row": 9, "col": 0}})",
     "Watershed (catchment) of an outlet cell on a small DEM: the elevation raster must be a rectangular matrix of at least 2 x 2."},
    {R"({"key": "geo_watershed_delineation", "inputs": {"dem": "1 2; 3 4", "cell_size": "1 m", "row": 2, "col": 0}})",
     "Watershed (catchment) of an outlet cell on a small DEM: the outlet must be a cell of the raster (row and column from 0)."},
    {R"({"key": "geo_d8_flow_accumulation", "inputs": {"dem": "1 2; 3 4", "cell_size": "-10 m"}})",
     "D8 flow accumulation of a small DEM: the cell size must be a positive number."},
    {R"({"key": "geo_slope_aspect_horn", "inputs": {"window": "1 2; 3 4", "cell_size": "0 m"}})",
     "Slope and aspect of a 3x3 elevation window (Horn's method): the elevation window must be 3 x 3 (row 0 to the north)."},
    {R"({"key": "geo_terrain_ruggedness", "inputs": {"window": "1 2 3 4; 5 6 7 8; 9 10 11 12"}})",
     "Terrain ruggedness index (Riley), topographic position index and local relief: the elevation window must be 3 x 3 (row 0 to the north)."},
    {R"({"key": "geo_terrain_curvature", "inputs": {"window": "1 0 1; 0 0 0; 1 0 1", "cell_size": "1 m"}})",
     "Terrain curvature: total, profile and plan curvature (Zevenbergen-Thorne): profile and plan curvature are undefined on a flat centre (zero gradient)."},
    {R"({"key": "geo_hillshade", "inputs": {"window": "1 2 3; 4 5 6; 7 8 9", "cell_size": "1 m", "sun_azimuth": 0, "sun_altitude": 90.5}})",
     "Hillshade (analytical relief shading) of a 3x3 elevation window: the sun altitude must lie between 0 and 90 degrees."},
    {R"({"key": "geo_line_of_sight_profile", "inputs": {"d": "0 2 2", "z": "1 2 3", "observer_height": "1 m", "target_height": "1 m", "curvature": "none"}})",
     "Line-of-sight visibility along a terrain profile (with Earth curvature and refraction): distances must start at 0 (the observer) and increase."},
    {R"({"key": "geo_vegetation_indices", "inputs": {"red": 1.5, "nir": 0.3, "blue": 0.1, "L": 7}})",
     "Vegetation indices: NDVI, EVI, SAVI, OSAVI, MSAVI and EVI2 from band reflectances: each band must be a reflectance between 0 and 1."},
    {R"({"key": "geo_vegetation_indices", "inputs": {"red": 0, "nir": 0.5, "blue": 0.2, "L": 0.5}})",
     "Vegetation indices: NDVI, EVI, SAVI, OSAVI, MSAVI and EVI2 from band reflectances: the EVI denominator must be positive."},
    {R"({"key": "geo_water_burn_built_indices", "inputs": {"green": 0.2, "nir": 0, "swir1": 0, "swir2": 0.1}})",
     "Water, moisture, burn and built-up indices: NDWI, MNDWI, NDMI, NBR and NDBI: a normalized difference needs a non-zero sum of the bands."},
    {R"({"key": "geo_toa_reflectance", "inputs": {"radiance": 10, "esun": 1536, "doy": 100, "sun_elevation": 0}})",
     "Top-of-atmosphere reflectance from at-sensor radiance: the sun must be above the horizon (elevation 0-90 degrees)."},
    {R"({"key": "geo_brightness_temperature", "inputs": {"radiance": 10, "K1": 774.8853, "K2": 0}})",
     "At-sensor brightness temperature from thermal radiance: K1 and K2 must be a positive number."},
    {R"({"key": "geo_ground_sample_distance", "inputs": {"pixel_pitch": "2 um", "focal_length": "0 mm", "altitude": "100 m", "pixels": 10}})",
     "Ground sample distance and swath of a nadir-looking camera: the pixel pitch, focal length and altitude must be a positive number."},
    {R"({"key": "geo_classification_accuracy", "inputs": {"matrix": "5 0; 0 0"}})",
     "Thematic map accuracy: overall accuracy, kappa, producer's and user's accuracy: every class needs reference and map samples."},
};

TEST(TerrainCapabilities, RefusalsAsTheUserSeesThem) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.request);
        qv::EngineAnswer answer = solve(r.request);
        // These checks are not fatal, so one run shows the outcome and message of every refusal
        // that has changed.
        EXPECT_EQ(answer.outcome, "INVALID_INPUT");
        EXPECT_EQ(answer.message, r.message);
        // A refusal must carry no outputs at all, so that a reader of the answer cannot take a
        // partly computed value for a result.
        EXPECT_TRUE(answer.values.empty());
    }
}

}  // namespace
}  // namespace geo
