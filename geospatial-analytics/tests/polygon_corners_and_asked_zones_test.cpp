// Corners of a polygon on the ellipsoid written as a JSON list of pairs or
// as bare pairs after a first corner that names its axes (in any language
// of the reader's tables), and a UTM zone asked in the words of another
// language. Around them stand made-up names. A polygon is solved with
// every corner, in the order the words say, or refused: never with a
// corner set aside, the axes swapped or by a capability nobody asked.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::ask_briefly;
using geo_test::BriefReply;
using geo_test::MadeUpWords;

struct Corner {
    double lat;
    double lon;
};

std::string fixed(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", x);
    return buf;
}

double rounded(double x) { return std::round(x * 1e4) / 1e4; }

// A small quadrilateral about (lat, lon), corners rounded as written.
std::vector<Corner> quadrilateral(MadeUpWords& words, double lat, double lon) {
    const double d = words.between(0.002, 0.02);
    return {{rounded(lat), rounded(lon)},
            {rounded(lat + d * 0.3), rounded(lon + d)},
            {rounded(lat - d * 0.6), rounded(lon + d * 1.2)},
            {rounded(lat - d), rounded(lon + d * 0.1)}};
}

std::vector<double> numbers(const qv::JsonValue* list) {
    std::vector<double> out;
    if (!list) return out;
    for (const qv::JsonValue& v : list->items) out.push_back(qv::json_number_f64(v).value_or(NAN));
    return out;
}

// Solved as the geodesic polygon with these corners in order, or refused.
void expect_corners_or_refused(const std::string& q, const std::vector<Corner>& corners, bool must_solve) {
    const BriefReply r = ask_briefly(q);
    if (r.outcome != "SOLVED") {
        EXPECT_FALSE(must_solve) << q << "\n" << r.message;
        return;
    }
    ASSERT_EQ(r.capability, "geo_geodesic_polygon_area") << q;
    const std::vector<double> lats = numbers(geo_test::input_value(r.reply, "lats"));
    const std::vector<double> lons = numbers(geo_test::input_value(r.reply, "lons"));
    ASSERT_EQ(lats.size(), corners.size()) << q;
    ASSERT_EQ(lons.size(), corners.size()) << q;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(lats[i], corners[i].lat, 1e-9) << q;
        EXPECT_NEAR(lons[i], corners[i].lon, 1e-9) << q;
    }
}

std::string json_pairs(const std::vector<Corner>& corners, bool lon_first) {
    std::string out = "[";
    for (const Corner& c : corners) {
        if (out.size() > 1) out += ",";
        out += "[" + fixed(lon_first ? c.lon : c.lat) + "," + fixed(lon_first ? c.lat : c.lon) + "]";
    }
    return out + "]";
}

TEST(PolygonCorners, JsonPairsReadInTheOrderTheWordsSay) {
    MadeUpWords words(88101);
    for (int sample = 0; sample < 6; ++sample) {
        words.next_question();
        const std::vector<Corner> corners = quadrilateral(words, words.between(-60.0, 60.0), words.between(-80.0, 80.0));
        const std::string zone = words.noun() + " zone";
        // the order said, either way round; a question that opens with its
        // list's name ("The ... zone polygon from the ... panel") is read
        // whole or refused, never by a planar capability
        expect_corners_or_refused("Geodesic area and perimeter on WGS84 of the " + zone + " polygon (order is lng,lat): " +
                                      json_pairs(corners, true),
                                  corners, true);
        expect_corners_or_refused(words.name() + " polygon (lat, lng): " + json_pairs(corners, false) +
                                      " geodesic area and perimeter on WGS84?",
                                  corners, true);
        expect_corners_or_refused("The " + zone + " polygon from the " + words.word() + " panel (order is lng,lat): " +
                                      json_pairs(corners, true) + " Area in m\u00b2 and perimeter on WGS84 with geodesic edges?",
                                  corners, false);
        // the twin: no order said and both sides within 90 degrees; the
        // list is read neither way round, and no planar capability answers it
        const BriefReply r = ask_briefly("The " + zone + " polygon " + json_pairs(corners, true) +
                                         " area and perimeter on WGS84?");
        EXPECT_NE(r.outcome, "SOLVED") << r.capability;
    }
}

TEST(PolygonCorners, LongitudesBeyondNinetyTellTheOrderUnsaid) {
    MadeUpWords words(88102);
    for (int sample = 0; sample < 4; ++sample) {
        words.next_question();
        const double lon = words.between(95.0, 175.0) * (words.chance(0.5) ? 1.0 : -1.0);
        const std::vector<Corner> corners = quadrilateral(words, words.between(-60.0, 60.0), lon);
        const bool lon_first = words.chance(0.5);
        expect_corners_or_refused(words.name() + " polygon " + json_pairs(corners, lon_first) +
                                      " geodesic area on WGS84?",
                                  corners, true);
    }
}

// Each language's words for the two axes, as its speakers write them
// before a value (independent of the reader's tables).
struct AxisWords {
    const char* language;
    const char* latitude;
    const char* longitude;
    const char* opening;  // "Area of the", before a made-up noun
    const char* corners;  // the label of the corners
    const char* area;     // the asking words
};

constexpr AxisWords kAxes[] = {
    {"English", "latitude", "longitude", "Area of the", "Vertices", "Area in m\u00b2 and perimeter?"},
    {"Spanish", "latitud", "longitud", "Superficie del", "V\u00e9rtices", "\u00c1rea en m\u00b2 y per\u00edmetro"},
    {"German", "Breite", "L\u00e4nge", "Fl\u00e4che des", "Ecken", "Fl\u00e4che in m\u00b2 und Umfang?"},
};

TEST(PolygonCorners, FirstCornerNamingItsAxesBelongsToTheRing) {
    MadeUpWords words(88103);
    for (const AxisWords& l : kAxes) {
        SCOPED_TRACE(l.language);
        for (int sample = 0; sample < 3; ++sample) {
            words.next_question();
            const std::vector<Corner> corners =
                quadrilateral(words, words.between(-60.0, 60.0), words.between(-80.0, 80.0));
            // the twin writes the first corner longitude first, and the others so too
            for (bool lon_first : {false, true}) {
                const Corner& c = corners[0];
                std::string q = std::string(l.opening) + " " + words.word() + " " + words.name() + " (WGS84). " + l.corners + ": ";
                q += lon_first ? std::string(l.longitude) + " " + fixed(c.lon) + ", " + l.latitude + " " + fixed(c.lat)
                               : std::string(l.latitude) + " " + fixed(c.lat) + ", " + l.longitude + " " + fixed(c.lon);
                for (std::size_t i = 1; i < corners.size(); ++i) {
                    q += "; " + fixed(lon_first ? corners[i].lon : corners[i].lat) + ", " +
                         fixed(lon_first ? corners[i].lat : corners[i].lon);
                }
                q += ". " + std::string(l.area);
                // "Fläche" is no quantity the German table glosses: read whole or refused
                expect_corners_or_refused(q, corners, l.language != std::string("German"));
            }
        }
    }
}

TEST(AskedZones, ZoneBandAndMeridianAskedInOtherLanguages) {
    MadeUpWords words(88104);
    struct Asked {
        const char* question;  // %s: the site's name; then the latitude and the longitude
        const char* capability;
    };
    const Asked kAsked[] = {
        {"\u00bfQu\u00e9 huso UTM y banda corresponden al yacimiento de %s (latitud %s N, longitud %s O)? Y el "
         "meridiano central.",
         "geo_utm_zone"},
        {"\u00bfQu\u00e9 huso UTM corresponde al yacimiento de %s (latitud %s N, longitud %s O)?", "geo_utm_zone"},
        {"\u00bfQu\u00e9 meridiano central corresponde a %s (latitud %s N, longitud %s O)?", "geo_utm_zone"},
        {"Quel fuseau UTM et quelle bande pour %s (latitude %s N, longitude %s O) ?", "geo_utm_zone"},
        // the twin asks the coordinates: never the zone
        {"\u00bfCoordenadas UTM (este y norte) de %s (latitud %s N, longitud %s O)?", "geo_utm_forward"},
    };
    for (const Asked& a : kAsked) {
        for (int sample = 0; sample < 3; ++sample) {
            words.next_question();
            const double lat = words.between(1.0, 70.0), lon = words.between(1.0, 170.0);
            char q[512];
            std::snprintf(q, sizeof q, a.question, words.name().c_str(), fixed(lat).c_str(), fixed(lon).c_str());
            const BriefReply r = ask_briefly(q);
            if (r.outcome != "SOLVED") {
                EXPECT_NE(std::string(a.capability), "geo_utm_zone") << q << "\n" << r.message;
                continue;
            }
            EXPECT_EQ(r.capability, a.capability) << q;
            EXPECT_NEAR(geo_test::input_number(r.reply, "lon"), -rounded(lon), 1e-9) << q;
            if (r.capability == std::string("geo_utm_zone")) {
                const qv::JsonValue* zone = geo_test::output_value(r.reply, "zone");
                ASSERT_TRUE(zone) << q;
                EXPECT_EQ(qv::json_number_f64(*zone).value_or(NAN), std::floor((180.0 - rounded(lon)) / 6.0) + 1.0) << q;
            }
        }
    }
}

}  // namespace
