// What the question names is what it gets: a capability named by its own
// word is not passed over for one chosen by a word of its parameters
// ("level", "zoom"); the result named by a word of its meaning heads the
// answer; a result, variant or method that no capability gives is refused,
// never answered by a neighbour. Each rule runs on made-up words (a made-up
// property, a made-up parameter word) and on its twin, where the word named
// is exactly the capability's own and the answer must carry it.
#include <cstdio>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/text/unicode.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::MadeUpWords;
using qv::JsonValue;

std::string num(double x, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    return buf;
}

JsonValue ask(const std::string& q) { return qv::answer_question(geo::domain_model(), q); }

std::string outcome(const JsonValue& r) { return std::string(qv::json_get_string(r, "outcome")); }

void expect_refused(const std::string& q, const std::string& named = {}) {
    SCOPED_TRACE(q);
    const JsonValue r = ask(q);
    EXPECT_NE(outcome(r), "SOLVED") << qv::json_write(r);
    if (!named.empty()) EXPECT_NE(qv::json_write(r).find(named), std::string::npos) << qv::json_write(r);
}

void expect_headed(const std::string& q, const std::string& key, const std::string& target) {
    SCOPED_TRACE(q);
    const JsonValue r = ask(q);
    EXPECT_EQ(outcome(r), "SOLVED") << qv::json_write(r);
    EXPECT_EQ(qv::json_get_string(r, "capability"), key) << qv::json_write(r);
    EXPECT_EQ(qv::json_get_string(r, "target"), target) << qv::json_write(r);
}

const JsonValue* input_of(const JsonValue& r, const char* symbol) {
    const JsonValue* inputs = qv::json_get(r, "inputs");
    return inputs ? qv::json_get(*inputs, symbol) : nullptr;
}

// A geohash asked "at level N" or "at zoom N" is a geohash, never the web
// map's tile at that zoom; said as its precision, it is read as one.
TEST(AskedNames, AGeohashIsNotATileChosenByItsLevelWord) {
    MadeUpWords words(80201);
    for (int k = 0; k < 12; ++k) {
        const std::string lat = num(words.between(-60, 60), 4), lon = num(words.between(-170, 170), 4);
        const int n = 4 + static_cast<int>(words.below(6));
        const char* const by[] = {"level", "zoom"};
        const std::string word = words.pick(by);
        const std::string q = k % 2 ? "Geohash of " + lat + ", " + lon + " at " + word + " " + std::to_string(n)
                                    : "What is the geohash of " + lat + ", " + lon + " at " + word + " " +
                                          std::to_string(n) + "?";
        SCOPED_TRACE(q);
        const JsonValue r = ask(q);
        EXPECT_NE(qv::json_get_string(r, "capability"), "geo_web_map_tile") << qv::json_write(r);
        if (outcome(r) == "SOLVED") {
            const JsonValue* p = input_of(r, "precision");
            ASSERT_TRUE(p) << qv::json_write(r);
            EXPECT_EQ(qv::json_number_f64(*p), n) << qv::json_write(r);
        }
        // the twins: the geohash's own word for its size, and the tile's own name
        const std::string geohash = "Geohash of " + lat + ", " + lon + ", precision " + std::to_string(n);
        const JsonValue g = ask(geohash);
        EXPECT_EQ(qv::json_get_string(g, "capability"), "geo_geohash_encode") << geohash;
        const JsonValue* p = input_of(g, "precision");
        EXPECT_TRUE(p && qv::json_number_f64(*p) == n) << qv::json_write(g);
        const std::string tile = "Web-map tile of " + lat + ", " + lon + " at " + word + " " + std::to_string(n);
        const JsonValue t = ask(tile);
        EXPECT_EQ(outcome(t), "SOLVED") << tile << "\n" << qv::json_write(t);
        const JsonValue* z = input_of(t, "zoom");
        EXPECT_TRUE(z && qv::json_number_f64(*z) == n) << qv::json_write(t);
    }
}

// "How long is its X?", "What is its X?": the property asked of the polygon
// heads the answer when a result is it, and a made-up property is refused
// (never answered with the area).
TEST(AskedNames, ThePropertyAskedOfThePolygonHeadsTheAnswer) {
    MadeUpWords words(80202);
    const std::string corners = "A field has corners at latitudes [0, 0, 1, 1] and longitudes [0, 1, 1, 0] on WGS84. ";
    const struct {
        const char* asked;
        const char* target;
    } own[] = {
        {"How long is its boundary?", "perimeter"},
        {"How long is its perimeter?", "perimeter"},
        {"What is its perimeter?", "perimeter"},
        {"How big is its area?", "area"},
    };
    for (const auto& o : own) expect_headed(corners + o.asked, "geo_geodesic_polygon_area", o.target);
    expect_headed("How long is the boundary of the polygon with corners at (0, 0), (0, 1), (1, 1) and (1, 0) in degrees?",
                  "geo_geodesic_polygon_area", "perimeter");
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const std::string made_up = words.word();
        expect_refused(corners + (k % 2 ? "How long is its " : "What is its ") + made_up + "?");
        expect_refused(corners + "And how big is their " + made_up + "?");
        // asked by a word that is no headline's: the result it names, or a refusal
        expect_refused(corners + "Its " + made_up + "?");
        expect_refused(corners + "How much " + made_up + " do I need to go round it?");
        expect_refused("How long is the " + made_up +
                       " of the polygon with corners at (0, 0), (0, 1), (1, 1) and (1, 0) in degrees?");
    }
    for (const char* asked : {"Its circumference?", "How much fence do I need to go round it?"}) {
        SCOPED_TRACE(asked);
        const JsonValue r = ask(corners + asked);
        if (outcome(r) == "SOLVED") EXPECT_EQ(qv::json_get_string(r, "target"), "perimeter") << qv::json_write(r);
    }
    expect_headed(corners + "Its perimeter?", "geo_geodesic_polygon_area", "perimeter");
}

// "Where do I end up? And the azimuth on arrival?": the result of a closing
// "And the X?" heads the answer; a made-up one is refused, never answered
// with the destination's latitude.
TEST(AskedNames, TheResultOfAClosingAndTheHeadsTheAnswer) {
    MadeUpWords words(80203);
    const std::string trip = "Start at 40 N, 10 E and go 1000 km on azimuth 45 along a geodesic. Where do I end up? ";
    for (const char* asked : {"And the azimuth on arrival?", "And the final azimuth?", "And the azimuth?"}) {
        expect_headed(trip + asked, "geo_geodesic_destination", "azimuth2");
    }
    for (int k = 0; k < 6; ++k) {
        words.next_question();
        expect_refused(trip + "And the " + words.word() + (k % 2 ? " on arrival?" : "?"));
    }
}

// A spelling that runs past a shorter one names the statistic: "local
// G-star" is Gi*, never local Moran's I; the plain Gi and Gi* are read as
// named.
TEST(AskedNames, TheNamedStatisticIsTheOneAnswered) {
    const std::string data =
        " of y = [10, 12, 11, 2, 3, 2] with W = [[0, 1, 1, 0, 0, 0], [1, 0, 1, 0, 0, 0], [1, 1, 0, 1, 0, 0], "
        "[0, 0, 1, 0, 1, 1], [0, 0, 0, 1, 0, 1], [0, 0, 0, 1, 1, 0]]";
    for (const char* named : {"Local G-star", "Local G star", "Local Gi-star", "G-star hot spots"}) {
        const std::string q = named + data;
        SCOPED_TRACE(q);
        const JsonValue r = ask(q);
        if (outcome(r) == "SOLVED") {
            EXPECT_EQ(qv::json_get_string(r, "capability"), "geo_local_getis_ord_gi") << qv::json_write(r);
            const JsonValue* s = input_of(r, "statistic");
            EXPECT_TRUE(s && qv::json_write(*s) == "\"gi_star\"") << qv::json_write(r);
        }
    }
    const struct {
        const char* named;
        const char* statistic;
    } twins[] = {{"Local Gi*", "\"gi_star\""}, {"Local Getis-Ord Gi", "\"gi\""}, {"Local Gi (not Gi*)", "\"gi\""}};
    for (const auto& t : twins) {
        const std::string q = t.named + data;
        SCOPED_TRACE(q);
        const JsonValue r = ask(q);
        EXPECT_EQ(outcome(r), "SOLVED") << qv::json_write(r);
        const JsonValue* s = input_of(r, "statistic");
        EXPECT_TRUE(s && qv::json_write(*s) == t.statistic) << qv::json_write(r);
    }
}

// Results no capability gives are refused, not answered by the nearest one;
// the twin names the result the capability gives and heads with it.
TEST(AskedNames, AResultNoCapabilityGivesIsRefused) {
    const std::string gi_data =
        " of y = [10, 12, 11, 2, 3, 2] with W = [[0, 1, 1, 0, 0, 0], [1, 0, 1, 0, 0, 0], [1, 1, 0, 1, 0, 0], "
        "[0, 0, 1, 0, 1, 1], [0, 0, 0, 1, 0, 1], [0, 0, 0, 1, 1, 0]]";
    const std::string kriging = " at px = 4, py = 6 from x = [0, 10, 0, 10], y = [0, 0, 10, 10], z = [11, 12, 13, 14] "
                                "with a spherical variogram, nugget 0.1, sill 2, range 20";
    const std::string sde = " of the standard deviational ellipse of the points x = [0, 1, 2, 3, 4, 5], "
                            "y = [0, 1.5, 1.8, 3.2, 3.9, 5.5]";
    for (const std::string& q : {
             std::string("Area scale factor of UTM at 48.8566, 2.3522"),
             std::string("What is the area scale factor of UTM at lat 48.8566, lon 2.3522?"),
             std::string("Bounding box of the zoom-15 tile containing 48.8566, 2.3522"),
             "P-values of the local Gi*" + gi_data,
         }) {
        expect_refused(q);
    }
    expect_headed("What is the scale factor of UTM at lat 48.8566, lon 2.3522?", "geo_utm_forward", "k");
    expect_headed("Kriging variance" + kriging, "geo_ordinary_kriging", "variance");
    expect_headed("Orientation" + sde, "geo_standard_deviational_ellipse", "orientation");
}

// Methods no capability computes are refused naming the method; the method
// the capability computes, named the same way, is answered.
TEST(AskedNames, AMethodNoCapabilityComputesIsRefusedByName) {
    const std::string lines = " between x1 = [0, 1, 2], y1 = [0, 1, 0] and x2 = [0, 1, 2], y2 = [1, 2, 1]";
    const std::string points = " of x = [0, 4, 2, 7], y = [0, 0, 3, 5]";
    const std::string flows = ": T = [10, 20, 30, 40, 50, 60], O = [100, 200, 300, 400, 500, 600], "
                              "D = [50, 60, 70, 80, 90, 100], d = [1, 2, 3, 4, 5, 6]";
    const struct {
        std::string question;
        const char* named;
    } refused[] = {
        {"The continuous Fr\u00e9chet distance" + lines, "continuous Frechet"},
        {"Continuous Frechet distance" + lines, "continuous Frechet"},
        {"Use the Kolmogorov-Smirnov statistic for complete spatial randomness: points x = [1, 2, 3, 4, 5, 6], "
         "y = [1, 3, 2, 5, 4, 6], 2 x 2 quadrats",
         "Kolmogorov-Smirnov"},
        {"Weber point" + points, "Weber point"},
        {"What's the geometric median" + points + "?", "Weber point"},
        {"Pixel coordinates at zoom 15 of 48.8566, 2.3522", "pixel coordinates"},
        {"What are the global pixel coordinates of 48.8566, 2.3522 at zoom 15?", "pixel coordinates"},
        {"Fit the gravity model with a negative binomial GLM" + flows, "Poisson regression"},
        {"Gravity model by OLS on the logs" + flows, "Poisson regression"},
    };
    for (const auto& r : refused) expect_refused(r.question, r.named);
    expect_headed("Discrete Fr\u00e9chet distance" + lines, "geo_discrete_frechet_distance", "distance");
    expect_headed("Mean centre" + points, "geo_mean_center_standard_distance", "mean_x");
    expect_headed("Tile x and y at zoom 15 of 48.8566, 2.3522", "geo_web_map_tile", "tile_x");
}

// A code system, grid or method named by a word no capability uses, with
// nothing of the capability that reads the numbers named, is what the
// question asks: refused naming it, never a geohash of the same point. The
// capability's own name still reads with the same numbers.
TEST(AskedNames, ASystemNoCapabilityComputesIsRefusedByName) {
    MadeUpWords words(80202);
    const char* const kinds[] = {"locator", "code", "grid reference", "index"};
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const std::string lat = num(words.between(-60, 60), 4), lon = num(words.between(-170, 170), 4);
        const std::string n = std::to_string(4 + words.below(6));
        const std::string system = words.name();
        const std::string lower = qv::uni_lower(system);
        expect_refused(system + " " + words.pick(kinds) + " of " + lat + ", " + lon + " to " + n + " characters", lower);
        expect_refused(system + "'s spatial scan statistic for (1,2), (3,7), (8,1), (4,4), (9,9), (2,8)", lower);
        expect_headed("Geohash of " + lat + ", " + lon + " to " + n + " characters", "geo_geohash_encode", "geohash");
        expect_headed(system + " trail post at " + lat + ", " + lon + ": its geohash with " + n + " characters?",
                      "geo_geohash_encode", "geohash");
    }
    expect_refused("Maidenhead locator of 48.8566, 2.3522 to 6 characters", "maidenhead");
    expect_refused("GEOREF code of 48.8566, 2.3522 at 1 minute precision", "georef");
}

// A result asked of a capability by its own name that it does not give
// ("eccentricity of the standard deviational ellipse"),
// or of another thing than its result's ("latitude of the vertex" where the
// result is the midpoint's), is refused; its own results so asked read.
TEST(AskedNames, AResultAskedOfTheCapabilityByNameMustBeItsOwn) {
    MadeUpWords words(80203);
    const std::string pattern = " of the standard deviational ellipse of (0,0), (2,1), (4,3), (1,5), (6,2)";
    const std::string route = " of the great circle from 52.3702, 4.8952 to 40.7128, -74.006";
    const std::string kriging = " at (5,5) from (0,0) 1, (10,0) 2, (0,10) 3, (10,10) 4 with a spherical model, "
                                "sill 1, range 20, nugget 0";
    for (int k = 0; k < 6; ++k) {
        words.next_question();
        const std::string made = words.word();
        std::string cap = made;
        cap[0] = static_cast<char>(cap[0] - 'a' + 'A');
        expect_refused(cap + pattern, made);
        expect_refused("Latitude of the " + made + route, made);
    }
    expect_refused("Eccentricity" + pattern, "eccentricity");
    expect_refused("Latitude of the vertex" + route, "vertex");
    expect_headed("Orientation" + pattern, "geo_standard_deviational_ellipse", "orientation");
    expect_headed("Latitude of the midpoint" + route, "geo_geodesic_midpoint", "lat_mid");
    expect_headed("Kriging estimate" + kriging, "geo_ordinary_kriging", "estimate");
}

// The result asked in the last clause of the one sentence (", and what is
// the X?") heads the answer, or the question is refused when no result is X.
TEST(AskedNames, TheResultOfALastClauseHeadsTheAnswer) {
    MadeUpWords words(80204);
    const std::string trip = "From 52.2, 0.12 on WGS84 I go 100 km along the geodesic at azimuth 45";
    expect_headed(trip + ", and what is the azimuth on arrival?", "geo_geodesic_destination", "azimuth2");
    expect_headed("Decode geohash u09tvw, and what is the half-height of the cell?", "geo_geohash_decode", "lat_error");
    expect_refused(trip + ", and what is the half-height?");
    expect_refused(trip + ", and what is the boundary?");
    for (int k = 0; k < 4; ++k) {
        words.next_question();
        const std::string made = words.word();
        expect_refused(trip + ", and what is the " + made + " on arrival?", made);
        expect_refused(trip + ". And the " + made + " on arrival?", made);
        expect_refused("Decode geohash u09tvw, and what is the half-" + made + " of the cell?", made);
    }
}

// A length asked of what gives only numbers, codes or angles ("how many
// metres wide is the tile") is refused naming the unit; the tile and the
// geohash asked for themselves are read.
TEST(AskedNames, ALengthAskedOfResultsWithoutOneIsRefused) {
    MadeUpWords words(0x6d657472);
    const char* const units[] = {"metres", "meters", "km", "feet"};
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const std::string lat = num(words.between(-60, 60), 4), lon = num(words.between(-170, 170), 4);
        const std::string zoom = std::to_string(8 + words.below(10)), place = words.name();
        const std::string unit = words.pick(units);
        expect_refused("How many " + unit + " wide is the web map tile at zoom " + zoom + " over " + lat + ", " + lon +
                           " (" + place + ")?",
                       unit);
        expect_refused("How many " + unit + " wide is the geohash cell of " + lat + ", " + lon + " at precision " +
                           std::to_string(4 + words.below(5)) + "?",
                       unit);
        expect_headed("Which web map tile at zoom " + zoom + " covers " + lat + ", " + lon + " (" + place + ")?",
                      "geo_web_map_tile", "tile_x");
        expect_headed("Geohash of " + lat + ", " + lon + " at precision 6", "geo_geohash_encode", "geohash");
    }
}

}  // namespace
