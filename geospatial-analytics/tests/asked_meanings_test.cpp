// What a question asks by the meaning of its words, not by a result's or an
// input's name: a span said from a start ("15 degrees further north") is no
// end, a result asked by what it means ("which way does it face", "when I
// arrive", "its boundary line") heads the answer or the question is refused,
// and results asked of which the capability gives only part go to the one
// that gives them all. The things named are made up by a seeded generator,
// so no list of words can read them; each rule has its twin, where the words
// it reads are left out and the plain reading holds.
#include <cctype>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::Case;
using geo_test::expect_all;
using geo_test::text;
using geo_test::f64;
using geo_test::judge;
using geo_test::MadeUpWords;
using geo_test::num;
using qv::JsonValue;

// The result that heads a SOLVED reply, or "refused".
std::string headline(const std::string& question) {
    const JsonValue reply = qv::answer_question(geo::domain_model(), question);
    if (qv::json_get_string(reply, "outcome") != "SOLVED") return "refused";
    return std::string(qv::json_get_string(reply, "target"));
}

// A span from a start latitude or longitude, in any direction and by any
// word that runs it on, is refused; the twin that writes the end is solved.
TEST(AskedMeanings, ASpanFromAStartNeverFillsTheEnd) {
    MadeUpWords words(0x66757274);
    std::vector<Case> cases;
    const std::string directions[] = {"north", "south"};
    for (int k = 0; k < 12; ++k) {
        words.next_question();
        const int start = 5 + static_cast<int>(words.below(50)), span = 2 + static_cast<int>(words.below(20));
        const std::string noun = words.word(), dir = directions[k % 2];
        const std::string spans[] = {std::to_string(span) + " degrees further " + dir,
                                     std::to_string(span) + "\u00b0 farther " + dir,
                                     std::to_string(span) + " degrees beyond it",
                                     std::to_string(span) + " degrees " + dir + " of there"};
        cases.push_back({"Meridian arc from latitude " + std::to_string(start) + " to a " + noun + " " + spans[k % 4] +
                             (k % 3 ? " on WGS84" : ""),
                         ""});
        cases.push_back({"Meridian arc from latitude " + std::to_string(start) + " north for a further " +
                             std::to_string(span) + " degrees to the " + noun,
                         ""});
        const int end = k % 2 ? start - span : start + span;
        cases.push_back({"Meridian arc from latitude " + std::to_string(start) + " to latitude " + std::to_string(end) +
                             (k % 3 ? " on WGS84" : ""),
                         "geo_meridian_arc", {{"lat1", f64(start)}, {"lat2", f64(end)}, {"ellipsoid", text("WGS84")}}});
        // a parallel's arc: the second longitude as a span east of the first
        const double lat = 20 + static_cast<int>(words.below(40)) + 0.5, lon1 = 1 + static_cast<int>(words.below(30)) + 0.25;
        cases.push_back({"Arc length along the parallel at latitude " + num(lat, 1) + " from longitude " + num(lon1, 2) +
                             " to the " + noun + " " + std::to_string(span) + " degrees further east on WGS84",
                         ""});
        cases.push_back({"Arc length along the parallel at latitude " + num(lat, 1) + " from longitude " + num(lon1, 2) +
                             " to " + num(lon1 + span, 2) + " on WGS84",
                         "geo_parallel_arc",
                         {{"lat", f64(lat)}, {"lon1", f64(lon1)}, {"lon2", f64(lon1 + span)}, {"ellipsoid", text("WGS84")}}});
    }
    expect_all(cases);
}

// "Which way does it face", "when it arrives", "its boundary line", said of
// a made-up thing: the result so meant heads the answer, or, where the
// capability gives no such result, the question is refused. Without those
// words the capability's main result heads it.
TEST(AskedMeanings, AResultAskedByItsMeaningHeadsTheAnswer) {
    MadeUpWords words(0x66616365);
    const std::string window = "window 102 104 107 / 101 103 106 / 99 100 104, cell size 10 m";
    const std::string corners = "on WGS84 with corners (lat, lon) (47.05, 8.3), (47.06, 8.33), (47.04, 8.35), (47.03, 8.31).";
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const std::string noun = words.word();
        const double lat = 30 + static_cast<int>(words.below(30)) + 0.15, lon = -20 + static_cast<int>(words.below(40)) + 0.06;
        const int azimuth = 10 + static_cast<int>(words.below(330)), km = 50 + static_cast<int>(words.below(900));
        const std::string move = "Geodesic destination from " + num(lat, 2) + ", " + num(lon, 2) + ", azimuth " +
                                 std::to_string(azimuth) + ", distance " + std::to_string(km) + " km";
        const std::string faces[] = {"Which way does this " + noun + " face?", "Which way is the " + noun + " facing?"};
        EXPECT_EQ(headline(faces[k % 2] + " " + window), "aspect_deg") << noun;
        EXPECT_EQ(headline("How steep is this " + noun + "? " + window), "slope_deg") << noun;
        // a direction asked after another result is the second asked
        EXPECT_EQ(headline("How steep is this " + noun + ", and which way does it face? " + window), "slope_deg") << noun;
        const std::string arrivals[] = {": which way will the " + noun + " face when it arrives?",
                                        ": I only need which way the " + noun + " faces when it arrives"};
        EXPECT_EQ(headline(move + arrivals[k % 2]), "azimuth2") << noun;
        EXPECT_EQ(headline(move), "lat2") << noun;
        // a rhumb line's destination gives no direction at all
        EXPECT_EQ(headline("Sail a rhumb line from " + num(lat, 2) + ", " + num(lon, 2) + " on bearing " +
                           std::to_string(azimuth) + " for " + std::to_string(km) + " km: which way does the " + noun +
                           " face when it arrives?"),
                  "refused")
            << noun;
        const std::string thing = std::string(1, static_cast<char>(std::toupper(noun[0]))) + noun.substr(1);
        EXPECT_EQ(headline(thing + " " + corners + " How long is its boundary line?"), "perimeter") << noun;
        EXPECT_EQ(headline(thing + " " + corners + " How big is it?"), "area") << noun;
    }
}

// Results asked together of which the capability read gives only part (a
// UTM zone gives no coordinates) go to the capability that gives them all.
TEST(AskedMeanings, ResultsAskedTogetherGoToTheCapabilityGivingThemAll) {
    MadeUpWords words(0x7a6f6e65);
    std::vector<Case> cases;
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const double lat = 10 + words.below(60) + 0.1466, lon = 1 + words.below(170) + 0.9426;
        const std::string point = num(lat, 4) + " N " + num(lon, 4) + (k % 2 ? " W" : " E");
        const double signed_lon = k % 2 ? -lon : lon;
        cases.push_back({"What UTM zone and coordinates is the " + words.word() + " at " + point + " in?", "geo_utm_forward",
                         {{"lat", f64(lat)}, {"lon", f64(signed_lon)}, {"ellipsoid", text("WGS84")}}});
        cases.push_back({"What UTM zone is the " + words.word() + " at " + point + " in?", "geo_utm_zone",
                         {{"lat", f64(lat)}, {"lon", f64(signed_lon)}}});
    }
    expect_all(cases);
}

// Plain questions of a move and of corners, with made-up things: "where
// does it end up" asks the point reached where a word only this way of
// moving has says which ("at an azimuth of"), and is refused where none does;
// a bracket of the capability's own words after a value names no input;
// corners written "lat lon; lat lon; ..." are read as pairs.
TEST(AskedMeanings, PlainMovesAndCornersRead) {
    MadeUpWords words(0x6d6f7665);
    std::vector<Case> cases;
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const double lat = -40 + static_cast<int>(words.below(80)) + 0.4326, lon = -120 + static_cast<int>(words.below(240)) + 0.1332;
        const int azimuth = 10 + static_cast<int>(words.below(340)), km = 20 + static_cast<int>(words.below(300));
        const std::string noun = words.word(), start = num(lat, 4) + ", " + num(lon, 4);
        const std::vector<std::pair<std::string, JsonValue>> moved = {
            {"lat1", f64(lat)}, {"lon1", f64(lon)}, {"azimuth", f64(azimuth)},
            {"distance", text(std::to_string(km) + " km")}, {"ellipsoid", text("WGS84")}};
        cases.push_back({"If the " + noun + " travels " + std::to_string(km) + " km from " + start + " at an azimuth of " +
                             std::to_string(azimuth) + "\u00b0, where does it end up?",
                         "geo_geodesic_destination", moved});
        cases.push_back({"If the " + noun + " travels " + std::to_string(km) + " km from " + start + " on a bearing of " +
                             std::to_string(azimuth) + "\u00b0, where does it end up?",
                         ""});
        cases.push_back({"Starting at " + start + " the " + noun + " goes " + std::to_string(km) + " km on bearing " +
                             std::to_string(azimuth) + " (geodesic). Where is it?",
                         "geo_geodesic_destination", moved});
        const double a = 40 + static_cast<int>(words.below(10)) + 0.201, b = 5 + static_cast<int>(words.below(10)) + 0.14;
        const double lats[] = {a, a + 0.007, a + 0.003, a - 0.004}, lons[] = {b, b + 0.011, b + 0.023, b + 0.009};
        std::string corners;
        JsonValue lat_list = qv::json_array(), lon_list = qv::json_array();
        for (int i = 0; i < 4; ++i) {
            corners += (i ? "; " : "") + num(lats[i], 3) + " " + num(lons[i], 3);
            qv::json_push(lat_list, f64(std::stod(num(lats[i], 3))));
            qv::json_push(lon_list, f64(std::stod(num(lons[i], 3))));
        }
        cases.push_back({"Area and perimeter on WGS84 of the " + noun + " (lat lon) " + corners, "geo_geodesic_polygon_area",
                         {{"lats", lat_list}, {"lons", lon_list}, {"ellipsoid", text("WGS84")}}});
    }
    expect_all(cases);
}

// A length asked round a made-up thing ("how many metres of <thing> would
// go all round it", "how long is the outline") heads with the perimeter;
// the area asked around it stays the area. A made-up noun after an aside in
// brackets is a result no capability gives; the twin names a result there.
TEST(AskedMeanings, ALengthRoundAThingAndTheNounAfterAnAside) {
    MadeUpWords words(0x726f756e);
    const std::string corners = "46.201 6.14; 46.208 6.151; 46.204 6.163; 46.197 6.149";
    for (int k = 0; k < 6; ++k) {
        words.next_question();
        const std::string noun = words.word(), thing = words.word();
        const std::string plot = "The " + noun + " corners (lat lon, WGS84): " + corners + ".";
        EXPECT_EQ(headline(plot + " How many metres of " + thing + " would go all round it?"), "perimeter") << thing;
        EXPECT_EQ(headline(plot + " How long is the outline?"), "perimeter") << noun;
        EXPECT_EQ(headline(plot + " What is the area around it?"), "area") << noun;
        EXPECT_EQ(headline(plot + " How big is it and how long is the walk round it?"), "area") << noun;
        EXPECT_EQ(headline("Geodesic (area-weighted) " + thing + " of the polygon " + corners), "refused") << thing;
        EXPECT_EQ(headline("Geodesic (WGS84) perimeter of the " + noun + " " + corners), "perimeter") << noun;
    }
}

}  // namespace

// A direction asked at the end of the way in any words ("when it gets
// there", "final course") heads the answer where the capability gives one,
// and is refused where it gives none (a rhumb line keeps one bearing; a
// midpoint gives no direction at all); said of the way there ("to reach
// it") it is no end. A back azimuth points the other way from the forward
// one on arrival, and no capability gives it.
TEST(AskedMeanings, ADirectionAtTheEndIsTheFinalOneOrRefused) {
    MadeUpWords words(0x656e6473);
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const std::string noun = words.word();
        const double lat = -40 + static_cast<int>(words.below(80)) + 0.25, lon = -60 + static_cast<int>(words.below(120)) + 0.5;
        const int azimuth = 10 + static_cast<int>(words.below(330)), km = 100 + static_cast<int>(words.below(900));
        const std::string start = num(lat, 2) + ", " + num(lon, 2);
        const std::string end = num(lat + 3.5, 2) + ", " + num(lon + 4.25, 2);
        const std::string geodesic[] = {
            "The " + noun + " flies a great-circle (geodesic) route from " + start + ", initial course " +
                std::to_string(azimuth) + "\u00b0, " + std::to_string(km) + " km. What heading will it have when it gets there?",
            "Final course of the " + noun + " after " + std::to_string(km) + " km on the geodesic from " + start +
                " with starting azimuth " + std::to_string(azimuth) + "?",
            "Geodesic destination of the " + noun + " from " + start + ", azimuth " + std::to_string(azimuth) + ", distance " +
                std::to_string(km) + " km. And the azimuth on arrival?"};
        EXPECT_EQ(headline(geodesic[k % 3]), "azimuth2") << geodesic[k % 3];
        const std::string back[] = {"The back azimuth of the " + noun + " only: " + std::to_string(km) + " km on azimuth " +
                                        std::to_string(azimuth) + " from " + start,
                                    "Reverse bearing of the " + noun + " after " + std::to_string(km) +
                                        " km on the geodesic from " + start + " with azimuth " + std::to_string(azimuth) + "?"};
        EXPECT_EQ(headline(back[k % 2]), "refused") << back[k % 2];
        const std::string rhumb[] = {
            "The " + noun + " sails a rhumb line from " + start + " on bearing " + std::to_string(azimuth) + " for " +
                std::to_string(km) + " km. What heading will it have when it gets there?",
            "Back-azimuth at the start of the rhumb line of the " + noun + " from " + start + " to " + end,
            "Final course of the " + noun + " on the rhumb line from " + start + " to " + end + "?"};
        EXPECT_EQ(headline(rhumb[k % 3]), "refused") << rhumb[k % 3];
        // the twin: the bearing held to get there is the rhumb line's own
        EXPECT_EQ(headline("What constant bearing must the " + noun + " hold on a rhumb line from " + start + " to reach " +
                           end + "?"),
                  "bearing")
            << noun;
        // the course at the end of a way between two points is no result here
        EXPECT_EQ(headline("What heading will the " + noun + " have when it reaches " + end + " flying the geodesic from " +
                           start + "?"),
                  "refused")
            << noun;
        // a course asked between two points is never a midpoint's
        const std::string inverse = headline("Great-circle initial course and distance of the " + noun + " from " + start +
                                             " to " + end);
        EXPECT_TRUE(inverse == "refused" || inverse == "azimuth" || inverse == "distance") << inverse;
        EXPECT_EQ(headline("Geodesic midpoint of the " + noun + " from " + start + " to " + end), "lat_mid") << noun;
    }
}

// A statistic named by a variant's name ("G-star", "plain Gi", "not counted
// as its own neighbour") is that variant, of the capability that computes
// it, never a neighbour's statistic of the same values.
TEST(AskedMeanings, ANamedVariantChoosesThatVariant) {
    MadeUpWords words(0x67737461);
    const std::string w = "[[0,1,0,0,0,0],[1,0,1,0,0,0],[0,1,0,1,0,0],[0,0,1,0,1,0],[0,0,0,1,0,1],[0,0,0,0,1,0]]";
    std::vector<Case> cases;
    for (int k = 0; k < 6; ++k) {
        words.next_question();
        const std::string noun = words.word();
        std::vector<double> y;
        std::string ys;
        for (int i = 0; i < 6; ++i) {
            y.push_back(1 + static_cast<int>(words.below(40)));
            ys += (i ? ", " : "") + num(y.back(), 0);
        }
        qv::JsonValue weights = qv::json_array();
        for (int i = 0; i < 6; ++i) {
            qv::JsonValue row = qv::json_array();
            for (int j = 0; j < 6; ++j) qv::json_push(row, qv::json_from_f64(std::abs(i - j) == 1 ? 1.0 : 0.0));
            qv::json_push(weights, std::move(row));
        }
        const auto gi = [&](const std::string& statistic) {
            return std::vector<std::pair<std::string, JsonValue>>{{"y", geo_test::list_of(y)}, {"W", weights},
                                                                   {"statistic", text(statistic)}};
        };
        cases.push_back({"Local G-star of the " + noun + " values " + ys + " with weights " + w, "geo_local_getis_ord_gi",
                         gi("gi_star")});
        cases.push_back({"Plain Gi (the " + noun + " not counted as its own neighbour) z-scores of " + ys + ", W = " + w,
                         "geo_local_getis_ord_gi", gi("gi")});
        cases.push_back({"Local Getis-Ord Gi of the " + noun + " values " + ys + ", each location excluded from its own "
                         "neighbourhood, W = " + w,
                         "geo_local_getis_ord_gi", gi("gi")});
        // the twin: the statistic the words leave is still the one named
        cases.push_back({"Local Moran's I of the " + noun + " values " + ys + " with weights " + w, "geo_local_morans_i",
                         {{"y", geo_test::list_of(y)}, {"W", weights}}});
        EXPECT_EQ(headline("Plain Gi (the " + noun + " not counted as its own neighbour) z-scores of " + ys + ", W = " + w),
                  "Zs");
    }
    expect_all(cases);
}

// A result asked of a thing by a word of its meaning ("half-height of the
// cell") heads the answer where the capability gives it, and is refused
// where the capability chosen gives no such result ("half-height of the
// tile", "kriging weights of each sample"), never answered with its main result.
TEST(AskedMeanings, AResultAskedOfAThingIsGivenOrRefused) {
    MadeUpWords words(0x68616c66);
    for (int k = 0; k < 6; ++k) {
        words.next_question();
        const std::string noun = words.word();
        const double lat = -50 + static_cast<int>(words.below(100)) + 0.8566, lon = -120 + static_cast<int>(words.below(240)) + 0.3522;
        const std::string point = num(lat, 4) + ", " + num(lon, 4);
        EXPECT_EQ(headline("Geohash of the " + noun + " at " + point + " at precision 7: what is the half-height of the cell?"),
                  "lat_error")
            << noun;
        EXPECT_EQ(headline("Geohash of the " + noun + " at " + point + " at precision 7: what is the half-width of the cell?"),
                  "lon_error")
            << noun;
        EXPECT_EQ(headline("Web map tile of the " + noun + " at " + point + " at zoom 9: what is the half-height of the tile?"),
                  "refused")
            << noun;
        const std::string samples = " samples x = [3.3, 3, 5.4, 5.7], y = [9.4, 0.9, 1.9, 6], z = [5.29, 3.54, 1.9, 8.51], "
                                    "spherical variogram nugget 0.1, sill 2, range 12, target (2.7, 7.5)";
        EXPECT_EQ(headline("Ordinary kriging weights of each " + noun + ":" + samples), "refused") << noun;
        EXPECT_EQ(headline("Ordinary kriging estimate at the " + noun + ":" + samples), "estimate") << noun;
    }
}
