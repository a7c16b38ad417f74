// Coordinates pasted as calls of the libraries people use, each read in its
// library's own order: pyproj's transform with and without always_xy
// (EPSG:4326 is latitude first), shapely's Point and PostGIS x first,
// Leaflet's and Google's LatLng latitude first, Mapbox's LngLat,
// OpenLayers' fromLonLat and turf's point longitude first, and a name that
// spells its order. A call of a made-up name with two numbers that could
// be a latitude and a longitude either way is refused naming the order.
// Every SOLVED answer is checked against Web Mercator computed here from its
// definition (EPSG Guidance Note 7-2, 1.3.3.2).
#include <cmath>
#include <cstdio>
#include <string>

#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::ask_briefly;
using geo_test::BriefReply;
using geo_test::MadeUpWords;

constexpr double kPi = 3.14159265358979323846;

std::string fixed(double x) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.4f", x);
    return buf;
}

double rounded(double x) { return std::round(x * 1e4) / 1e4; }

// Solved by Web Mercator at (lat, lon) with the definition's x and y; with
// `may_refuse`, refused instead, but never another point.
void expect_solved_at(const std::string& q, double lat, double lon, bool may_refuse = false) {
    const BriefReply r = ask_briefly(q);
    if (may_refuse && r.outcome != "SOLVED") return;
    ASSERT_EQ(r.outcome, "SOLVED") << q << "\n" << r.message;
    ASSERT_EQ(r.capability, "geo_web_mercator_forward") << q;
    constexpr double a = 6378137.0;
    const double x = a * lon * kPi / 180.0, y = a * std::log(std::tan(kPi / 4.0 + lat * kPi / 360.0));
    const qv::JsonValue* gx = geo_test::output_value(r.reply, "x");
    const qv::JsonValue* gy = geo_test::output_value(r.reply, "y");
    ASSERT_TRUE(gx && gy) << q;
    EXPECT_NEAR(qv::json_number_f64(*gx).value_or(NAN), x, 1e-3) << q;
    EXPECT_NEAR(qv::json_number_f64(*gy).value_or(NAN), y, 1e-3) << q;
}

void expect_order_refused(const std::string& q) {
    const BriefReply r = ask_briefly(q);
    EXPECT_NE(r.outcome, "SOLVED") << q << "\n" << qv::json_write(r.reply);
    EXPECT_NE(r.message.find("latitude"), std::string::npos) << q << "\n" << r.message;
}

// Each call with its coordinates in its library's order: {lat} and {lon}
// stand for the numbers.
struct KnownCall {
    const char* written;
};

constexpr KnownCall kKnownCalls[] = {
    {"Transformer.from_crs('EPSG:4326', 'EPSG:3857', always_xy=True).transform({lon}, {lat})"},
    {"Transformer.from_crs(\"EPSG:4326\", \"EPSG:3857\").transform({lat}, {lon})"},
    {"t = Transformer.from_crs('EPSG:4326', 'EPSG:3857', always_xy=True)\nx, y = t.transform({lon}, {lat})"},
    {"tr = pyproj.Transformer.from_crs('epsg:4326', 'epsg:3857')\ntr.transform({lat}, {lon})"},
    {"Transformer.from_crs('OGC:CRS84', 'EPSG:3857').transform({lon}, {lat})"},
    {"from shapely.geometry import Point\np = Point({lon}, {lat})"},
    {"from geopy.point import Point\np = Point({lat}, {lon})"},
    {"L.latLng({lat}, {lon})"},
    {"L.latLng([{lat}, {lon}])"},
    {"new google.maps.LatLng({lat}, {lon})"},
    {"new mapboxgl.LngLat({lon}, {lat})"},
    {"ol.proj.fromLonLat([{lon}, {lat}])"},
    {"turf.point([{lon}, {lat}])"},
};

std::string filled(std::string text, double lat, double lon) {
    for (const auto& [key, value] : {std::pair{std::string("{lat}"), lat}, std::pair{std::string("{lon}"), lon}}) {
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key)) {
            text.replace(at, key.size(), fixed(value));
        }
    }
    return text;
}

TEST(LibraryCallOrders, KnownCallsReadInTheirLibrarysOrder) {
    MadeUpWords words(80401);
    for (const KnownCall& call : kKnownCalls) {
        for (int sample = 0; sample < 3; ++sample) {
            words.next_question();
            // both numbers within 90, so that no range tells the order
            const double lat = rounded(words.between(-80.0, 80.0)), lon = rounded(words.between(-89.0, 89.0));
            const std::string code = filled(call.written, lat, lon);
            expect_solved_at("What are the Web Mercator x and y of " + words.name() + "? " + code, lat, lon);
            expect_solved_at(code + "\nWeb Mercator x and y of the " + words.noun() + " please", lat, lon, true);
        }
    }
}

// The examples as people wrote them, with the values pyproj gives
// (Transformer.from_crs("EPSG:4326", "EPSG:3857", always_xy=True).transform(2.3522, 48.8566)
// = (261845.7062, 6250564.3495)).
TEST(LibraryCallOrders, ParisAsPyprojAndShapelyWriteIt) {
    expect_solved_at("Web Mercator x and y of Transformer.from_crs('EPSG:4326','EPSG:3857', "
                     "always_xy=True).transform(2.3522, 48.8566)",
                     48.8566, 2.3522);
    expect_solved_at("Using shapely: Web Mercator x and y of Point(2.3522, 48.8566)", 48.8566, 2.3522);
    // Point with no library said: shapely and geopy disagree, unless the first number can be no latitude
    expect_order_refused("Web Mercator x and y of Point(2.3522, 48.8566)");
    expect_solved_at("Web Mercator x and y of Point(151.2099, -33.8651)", -33.8651, 151.2099);
    // a transformer from a system whose order is not known here
    expect_order_refused("Web Mercator x and y of Transformer.from_crs('EPSG:2154', 'EPSG:3857').transform(48.8566, 2.3522)");
}

// The twin: made-up names with two bare coordinates say no order and are
// refused; a made-up name that spells its order is read in it, and one that
// spells the order of what it gives ("to_latlon") says nothing of its own.
TEST(LibraryCallOrders, MadeUpCallsAreRefusedUnlessTheirNameSpellsTheOrder) {
    MadeUpWords words(80402);
    for (int sample = 0; sample < 12; ++sample) {
        words.next_question();
        const double lat = rounded(words.between(-80.0, 80.0)), lon = rounded(words.between(-89.0, 89.0));
        const std::string a = words.word(), b = words.word();
        std::string B = b;
        B[0] = static_cast<char>(B[0] - 'a' + 'A');
        const std::string args = "(" + fixed(lon) + ", " + fixed(lat) + ")";
        const std::string ask = "What are the Web Mercator x and y of ";
        expect_order_refused(ask + a + args + "?");
        expect_order_refused(ask + a + "_" + b + args + "?");
        expect_order_refused(ask + a + "." + b + args + "?");
        expect_order_refused(ask + a + B + args + "?");
        expect_order_refused(ask + a + "_to_latlon" + args + "?");
        expect_solved_at(ask + a + "LngLat" + args + "?", lat, lon);
        expect_solved_at(ask + a + "_lon_lat" + args + "?", lat, lon);
        expect_solved_at(ask + a + "LatLng(" + fixed(lat) + ", " + fixed(lon) + ")?", lat, lon);
        expect_solved_at(ask + "from_lat_lon_" + a + "([" + fixed(lat) + ", " + fixed(lon) + "])?", lat, lon);
    }
}

}  // namespace
