// A result the question names that the chosen capability does not give is
// refused, never answered by the capability's own result: the weights of
// kriging or of IDW (weights are another capability's result), a made-up
// result of a geohash, several geohashes of one cell. Its twin names a real
// result of the same capability in other words ("kriging estimate", "the
// interpolated value", "geohash of") and still solves.
//
// Reference values: the engine's own computation of the inputs the words
// give (judged_cases.hpp).
#include <set>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::Case;
using geo_test::expect_all;
using geo_test::f64;
using geo_test::list_of;
using geo_test::MadeUpWords;
using geo_test::num;

const char* const kSamples = "from samples (0,0) 10, (8,0) 14, (0,6) 9, (8,6) 20";

// The nouns of results the interpolators do not give, taken from the other
// capabilities' results in the pack, so that no list written here decides.
std::vector<std::string> results_of_others(const std::set<std::string>& own_keys, const std::set<std::string>& own_words) {
    std::vector<std::string> nouns;
    for (const qv::Procedure& p : geo::domain_model().pack.procedures) {
        if (own_keys.count(p.key)) continue;
        for (const qv::ProcedureOutput& out : p.outputs) {
            for (const std::string& w : {std::string("weights"), std::string("residuals"), std::string("quadrats")}) {
                if (out.meaning.find(w) != std::string::npos && !own_words.count(w)) nouns.push_back(w);
            }
        }
    }
    return nouns;
}

TEST(AskedResultNouns, AResultOfAnotherCapabilityNamedAfterThisOnesMethodIsRefused) {
    const std::vector<std::string> nouns =
        results_of_others({"geo_ordinary_kriging", "geo_idw_interpolation"}, {"estimate", "variance"});
    ASSERT_FALSE(nouns.empty());
    MadeUpWords words(0x6b726967);
    std::vector<Case> cases;
    for (std::size_t k = 0; k < 6; ++k) {
        words.next_question();
        const std::string noun = nouns[k % nouns.size()], place = words.name();
        cases.push_back({"Kriging " + noun + " for the " + place + " well at (2,3) " + kSamples +
                             " with a spherical variogram, sill 10, range 20, nugget 0",
                         ""});
        cases.push_back({"IDW " + noun + " for the " + place + " well at (2,3) " + kSamples + ", power 2", ""});
    }
    expect_all(cases);
}

// The twins: the same phrase naming a result these capabilities give.
TEST(AskedResultNouns, AResultOfThisCapabilityInOtherWordsStillSolves) {
    MadeUpWords words(0x65737469);
    std::vector<Case> cases;
    const std::vector<std::pair<std::string, qv::JsonValue>> idw = {
        {"x", list_of({0, 8, 0, 8})}, {"y", list_of({0, 0, 6, 6})}, {"z", list_of({10, 14, 9, 20})},
        {"px", f64(2)},           {"py", f64(3)},           {"power", f64(2)}};
    for (int k = 0; k < 3; ++k) {
        words.next_question();
        const std::string place = words.name();
        cases.push_back({"IDW estimate for the " + place + " well at (2,3) " + kSamples + ", power 2",
                         "geo_idw_interpolation", idw});
        cases.push_back({"Interpolated value for the " + place + " well at (2,3) " + kSamples +
                             " by inverse distance weighting, power 2",
                         "geo_idw_interpolation", idw});
    }
    expect_all(cases);
    // the kriging estimate, asked by its name, is still given
    const qv::JsonValue reply = qv::answer_question(
        geo::domain_model(), std::string("Kriging estimate for the well at (2,3) ") + kSamples +
                                 " with a spherical variogram, sill 10, range 20, nugget 0");
    EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_ordinary_kriging") << qv::json_write(reply);
}

// A code given one at a time (a geohash) asked in a plural its texts never
// write is several codes, which it does not give; the same point asked
// for its geohash, or a made-up thing's geohash, solves.
TEST(AskedResultNouns, SeveralCodesOfOneCellAreRefusedAndOneIsGiven) {
    MadeUpWords words(0x67656f68);
    std::vector<Case> cases;
    for (int k = 0; k < 4; ++k) {
        words.next_question();
        const double lat = 40 + static_cast<double>(words.below(9000)) / 1000.0;
        const double lon = 2 + static_cast<double>(words.below(9000)) / 1000.0;
        const std::string point = num(lat, 4) + ", " + num(lon, 4), thing = words.name();
        const std::string precision = std::to_string(5 + k);
        cases.push_back({"The eight neighbouring geohashes of the cell containing " + point + " at precision " + precision, ""});
        cases.push_back({"Geohashes of the " + thing + " cell at " + point + ", precision " + precision, ""});
        cases.push_back({"Geohash of the " + thing + " at " + point + ", precision " + precision, "geo_geohash_encode",
                         {{"lat", f64(lat)}, {"lon", f64(lon)}, {"precision", f64(5 + k)}}});
    }
    expect_all(cases);
}

// A result asked in a unit and told what it is of by a passive ("area in km²
// covered by the tile") is weighed as one asked "of" the thing: a result no
// text of the tile's capability names is refused, made-up or real; the tile
// itself, asked of the same point, solves.
TEST(AskedResultNouns, AResultInAUnitCoveredByTheThingIsRefusedAndTheThingSolves) {
    MadeUpWords words(0x74696c65);
    std::vector<Case> cases;
    for (int k = 0; k < 4; ++k) {
        words.next_question();
        const double lat = 40 + static_cast<double>(words.below(9000)) / 1000.0;
        const double lon = 2 + static_cast<double>(words.below(9000)) / 1000.0;
        const std::string point = num(lat, 4) + ", " + num(lon, 4), zoom = std::to_string(12 + k);
        cases.push_back({"The " + words.noun() + " in km² covered by the zoom-" + zoom + " tile holding " + point, ""});
        cases.push_back({"Ground area in km² covered by the zoom-" + zoom + " tile holding " + point, ""});
        cases.push_back({"Ground area in square kilometres of the zoom-" + zoom + " tile holding " + point, ""});
        cases.push_back({"Tile x and y at zoom " + zoom + " for " + point, "geo_web_map_tile",
                         {{"lat", f64(lat)}, {"lon", f64(lon)}, {"zoom", f64(12 + k)}}});
    }
    expect_all(cases);
}

// Cells named by the code right before them ("geohash cells") are the cells
// of several codes; the one code of the point, asked at a number of
// characters, solves.
TEST(AskedResultNouns, CellsOfSeveralCodesAreRefusedAndTheCodeSolves) {
    MadeUpWords words(0x63656c6c);
    std::vector<Case> cases;
    for (int k = 0; k < 4; ++k) {
        words.next_question();
        const double lat = 40 + static_cast<double>(words.below(9000)) / 1000.0;
        const double lon = 2 + static_cast<double>(words.below(9000)) / 1000.0;
        const std::string point = num(lat, 4) + ", " + num(lon, 4), precision = std::to_string(5 + k);
        cases.push_back({"The eight neighbouring geohash cells of the " + precision + "-character geohash of " + point, ""});
        cases.push_back({"Geohash cells around the " + words.name() + " at " + point + ", precision " + precision, ""});
        cases.push_back({"Geohash of " + point + " at " + precision + " characters", "geo_geohash_encode",
                         {{"lat", f64(lat)}, {"lon", f64(lon)}, {"precision", f64(5 + k)}}});
    }
    expect_all(cases);
}

}  // namespace
