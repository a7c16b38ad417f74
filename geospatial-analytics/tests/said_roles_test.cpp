// Roles and parameters the words of a question settle, around made-up names
// and nouns: which point is a local frame's origin or the observer, a
// coordinate said twice, a constant written with the unit it is taken in,
// and words of the person's work ("the <noun> bearing", "the <noun>
// projection:") that are no input. Every reading is checked against the
// values the words give; where they settle nothing, only a refusal is right.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::MadeUpWords;

std::string num(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", x);
    std::string s(buf);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

double rounded4(double x) { return std::round(x * 1e4) / 1e4; }

struct Point {
    double lat = 0.0, lon = 0.0, h = 0.0;
    std::string written() const {
        return num(std::fabs(lat)) + (lat < 0 ? " S, " : " N, ") + num(std::fabs(lon)) + (lon < 0 ? " W" : " E");
    }
};

Point point_near(MadeUpWords& words, double lat, double lon, double spread) {
    return Point{rounded4(lat + words.between(-spread, spread)), rounded4(lon + words.between(-spread, spread)),
                 static_cast<double>(10 * words.below(200) + 5)};
}

// The reply's input as a number: a plain number, or the number before a unit.
double input_number(const qv::JsonValue& reply, const char* name) {
    const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
    const qv::JsonValue* v = inputs ? qv::json_get(*inputs, name) : nullptr;
    if (!v) return NAN;
    return std::strtod(v->text.c_str(), nullptr);
}

bool solved(const qv::JsonValue& reply) { return qv::json_get_string(reply, "outcome") == "SOLVED"; }

// Solved by `key` with the observer or origin at o and the target or point at p.
void expect_frame(const qv::JsonValue& reply, const char* key, const Point& o, const Point& p, const std::string& q) {
    SCOPED_TRACE(q);
    ASSERT_TRUE(solved(reply)) << qv::json_write(reply);
    EXPECT_EQ(qv::json_get_string(reply, "capability"), key);
    EXPECT_EQ(input_number(reply, "lat0"), o.lat);
    EXPECT_EQ(input_number(reply, "lon0"), o.lon);
    EXPECT_EQ(input_number(reply, "lat"), p.lat);
    EXPECT_EQ(input_number(reply, "lon"), p.lon);
}

// The nouns that usually give a point a role ("base", "station"), standing in
// a name of several words whose other words are made up.
constexpr const char* kRoleNouns[] = {"base", "reference", "station", "antenna", "site", "receiver"};

// "Shack (origin): ... Tower base: ...", "where is the tower base relative to
// the shack": a role said in so many words outweighs the one a noun of the
// other point's name usually gives; with nothing said, nouns alone settle nothing.
TEST(SaidRoles, ANounOfAPointsNameGivesWayToARoleSaidInWords) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x726f6c65);
    std::size_t refused = 0;
    for (int k = 0; k < 40; ++k) {
        words.next_question();
        const Point o = point_near(words, words.between(-50, 60), words.between(-120, 120), 0.0);
        const Point p = point_near(words, o.lat, o.lon, 0.002);
        const std::string origin = words.name();
        std::string other = words.name() + " " + kRoleNouns[words.below(std::size(kRoleNouns))];
        if (words.chance(0.4)) other += " " + words.word();  // "antenna mount"
        const std::string lo = o.written() + ", " + num(o.h) + " m ellipsoidal";
        const std::string lp = p.written() + ", " + num(p.h) + " m ellipsoidal";
        const bool origin_first = words.chance(0.5);
        std::string q;
        switch (k % 3) {
            case 0:
                q = origin_first ? origin + " (origin): " + lo + ". " + other + ": " + lp + "."
                                 : other + ": " + lp + ". " + origin + " (origin): " + lo + ".";
                break;
            case 1:
                q = "Where is the " + other + " relative to the " + origin + "? " +
                    (origin_first ? origin + ": " + lo + ". " + other + ": " + lp + "."
                                  : other + ": " + lp + ". " + origin + ": " + lo + ".");
                break;
            default: {
                // both named by nouns alone: which is the origin is not said
                const std::string first = words.name() + " " + kRoleNouns[words.below(std::size(kRoleNouns))];
                q = first + ": " + lo + ". " + other + ": " + lp + ".";
                break;
            }
        }
        q += " WGS84. East, north, up in metres?";
        const qv::JsonValue reply = qv::answer_question(model, q);
        if (k % 3 == 2) {
            EXPECT_FALSE(solved(reply)) << q << "\n" << qv::json_write(reply);
            refused += solved(reply) ? 0 : 1;
        } else {
            expect_frame(reply, "geo_geodetic_to_enu", o, p, q);
        }
    }
    EXPECT_GT(refused, 10u);
}

// "ENU of the rover ... relative to the drone ...": the words before a point
// make it the origin, whatever its noun usually is (a target, a thing looked
// at), and whatever the other point's noun is.
TEST(SaidRoles, RelativeToMakesThePointAfterItTheOriginWhateverItsNoun) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x72656c74);
    const char* nouns[] = {"drone", "target", "satellite", "base", "station"};
    for (int k = 0; k < 15; ++k) {
        words.next_question();
        const Point o = point_near(words, words.between(-50, 60), words.between(-120, 120), 0.0);
        const Point p = point_near(words, o.lat, o.lon, 0.002);
        const std::string thing = words.pick(nouns);
        const std::string q = "ENU of the " + words.word() + " " + p.written() + ", " + num(p.h) +
                              " m relative to the " + thing + " " + o.written() + ", " + num(o.h) + " m (WGS84)";
        expect_frame(qv::answer_question(model, q), "geo_geodetic_to_enu", o, p, q);
    }
}

// "... and the drone ..., relative to the drone": the noun that gave the
// point its role (the one looked at) is written again where the origin is
// named, so the point has two roles and nothing is solved.
TEST(SaidRoles, ARoleNounWrittenAgainAsTheOriginGivesThePointTwoRoles) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x74776f72);
    const char* nouns[] = {"drone", "target", "satellite", "balloon", "helicopter"};
    for (int k = 0; k < 10; ++k) {
        words.next_question();
        const Point o = point_near(words, words.between(-50, 60), words.between(-120, 120), 0.0);
        const Point p = point_near(words, o.lat, o.lon, 0.002);
        const std::string thing = words.pick(nouns);
        const std::string q = "ENU between the " + words.word() + " " + o.written() + ", " + num(o.h) + " m and the " +
                              thing + " " + p.written() + ", " + num(p.h) + " m, relative to the " + thing + " (WGS84)";
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_FALSE(solved(reply)) << q << "\n" << qv::json_write(reply);
    }
}

// "QTH <code>: ..., antenna at 1528 m ellipsoidal height": the thing whose
// height a point carries names its role, wherever the points stand; a
// made-up thing names none, and the observer stays unsaid.
TEST(SaidRoles, TheThingWhoseHeightAPointCarriesNamesItsRole) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x686f6c72);
    for (int k = 0; k < 30; ++k) {
        words.next_question();
        const Point o = point_near(words, words.between(-50, 60), words.between(-120, 120), 0.0);
        Point p = point_near(words, o.lat, o.lon, 2.0);
        p.h = static_cast<double>(100 + words.below(800));
        const bool known = k % 3 != 2;
        const std::string holder = known ? (words.chance(0.5) ? "antenna" : "receiver") : words.word();
        const std::string observer = words.name() + " " + words.name() + ": " + o.written() + ", " + holder + " at " +
                                     num(o.h) + " m ellipsoidal height.";
        const std::string target = "The " + words.word() + " should be over " + p.written() + " at " + num(p.h) +
                                   " km above the ellipsoid.";
        const std::string q = (words.chance(0.5) ? observer + " " + target : target + " " + observer) +
                              " WGS84. Azimuth, elevation and slant range?";
        const qv::JsonValue reply = qv::answer_question(model, q);
        if (!known) {
            EXPECT_FALSE(solved(reply)) << q << "\n" << qv::json_write(reply);
            continue;
        }
        expect_frame(reply, "geo_look_angles", o, p, q);
        const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
        ASSERT_NE(inputs, nullptr);
        EXPECT_EQ(qv::json_get_string(*inputs, "h"), num(p.h) + " km") << q;
    }
}

// "geostationary at 57° E, i.e. above 0° N 57° E": a longitude said again
// reads with its point, and the words before it still give the point its
// role; a different value is a second longitude, and refuses. Where the
// capability takes another latitude ("true scale at 60 N"), the same value
// is that input's, not the point's said again.
TEST(SaidRoles, ACoordinateSaidAgainReadsWithItsPoint) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x61676169);
    for (int k = 0; k < 30; ++k) {
        words.next_question();
        const Point o = point_near(words, words.between(-50, 50), words.between(0, 90), 0.0);
        const double sub = rounded4(o.lon + words.between(-40, 40));
        const Point p{0.0, sub, 35786.0};
        const bool same = k % 3 != 2;
        const double said = same ? sub : rounded4(sub + 1.5);
        const std::string q = words.name() + " terminal at " + o.written() + ", " + num(o.h) +
                              " m ellipsoidal height (WGS84). The satellite is geostationary at " + num(said) +
                              "° E, i.e. above 0° N " + num(sub) + "° E at 35786 km over the ellipsoid. Azimuth and "
                              "elevation to point the " + words.word() + "?";
        const qv::JsonValue reply = qv::answer_question(model, q);
        if (same) {
            expect_frame(reply, "geo_look_angles", o, p, q);
        } else {
            EXPECT_FALSE(solved(reply)) << q << "\n" << qv::json_write(reply);
        }
    }
    // two points on one meridian: each longitude stands beside its latitude, neither is said again
    for (int k = 0; k < 10; ++k) {
        words.next_question();
        const double lon = static_cast<double>(5 + words.below(100));
        const double from = static_cast<double>(words.below(40)), to = from + 1 + static_cast<double>(words.below(30));
        const std::string q = "Rhumb line bearing to " + num(to) + " N " + num(lon) + " E from " + num(from) + " N " +
                              num(lon) + " E for the " + words.word() + "? WGS84";
        const qv::JsonValue reply = qv::answer_question(model, q);
        ASSERT_TRUE(solved(reply)) << q << "\n" << qv::json_write(reply);
        EXPECT_EQ(input_number(reply, "lat1"), from) << q;
        EXPECT_EQ(input_number(reply, "lat2"), to) << q;
    }
    for (int k = 0; k < 10; ++k) {
        words.next_question();
        const double lat = static_cast<double>(20 + words.below(50)), lon = static_cast<double>(5 + words.below(40));
        const std::string q = "Ellipsoidal Mercator of " + num(lat) + " N " + num(lon) + " E with central meridian " +
                              num(lon - 5) + " and true scale at " + num(lat) + " N on WGS84: x, y and the scale factor";
        const qv::JsonValue reply = qv::answer_question(model, q);
        ASSERT_TRUE(solved(reply)) << q << "\n" << qv::json_write(reply);
        EXPECT_EQ(input_number(reply, "lat_ts"), lat) << q;
    }
}

// "K2 = 1321.0789 K" of a constant taken in kelvin: the unit its meaning
// names reads with the number; another unit of temperature, or a scale of
// the kelvin, does not, nor does the letter after an input of no unit.
TEST(SaidRoles, AUnitTheInputsMeaningNamesReadsWithItsValue) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x6b656c76);
    struct Written {
        const char* unit;
        bool reads;
    };
    const Written forms[] = {{" K", true}, {"K", true}, {" mK", false}, {" °C", false}};
    for (int k = 0; k < 24; ++k) {
        words.next_question();
        const double radiance = rounded4(words.between(5, 12)), k1 = rounded4(words.between(400, 900)),
                     k2 = rounded4(words.between(1100, 1400));
        const Written& w = forms[k % 4];
        const std::string q = "Scene over " + words.name() + " " + words.name() + ", band 10 radiance " + num(radiance) +
                              ", K1 = " + num(k1) + ", K2 = " + num(k2) + w.unit + ". Brightness temperature?";
        const qv::JsonValue reply = qv::answer_question(model, q);
        if (!w.reads) {
            EXPECT_FALSE(solved(reply)) << q << "\n" << qv::json_write(reply);
            continue;
        }
        ASSERT_TRUE(solved(reply)) << q << "\n" << qv::json_write(reply);
        EXPECT_EQ(input_number(reply, "K2"), k2) << q;
        EXPECT_EQ(input_number(reply, "K1"), k1) << q;
    }
    // K1 is taken in W/(m² sr µm): a kelvin after it is no unit of its own
    const qv::JsonValue k1_kelvin = qv::answer_question(
        model, "Brightness temperature: radiance = 10.5, K1 = 774.8853 K, K2 = 1321.0789");
    EXPECT_FALSE(solved(k1_kelvin)) << qv::json_write(k1_kelvin);
}

// "Survey of the bridge bearing (...), ... I need latitude and longitude": a
// bearing named as a thing of the work, given no value and asked by no
// sentence, is no direction; a bearing asked still refuses where the
// capability has none.
TEST(SaidRoles, ABearingOfTheWorkIsNoDirectionAsked) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x62656172);
    for (int k = 0; k < 16; ++k) {
        words.next_question();
        const bool asked = k % 4 == 3;
        const std::string q = "Survey of the " + words.word() + " bearing (" + words.name() +
                              "), coordinates in UTM zone 32N (GRS80): E = 691607.32 m; N = 5334762.55 m. " +
                              (asked ? "Latitude, longitude and what is the bearing?" : "I need latitude and longitude.");
        const qv::JsonValue reply = qv::answer_question(model, q);
        if (asked) {
            EXPECT_FALSE(solved(reply)) << q << "\n" << qv::json_write(reply);
            continue;
        }
        ASSERT_TRUE(solved(reply)) << q << "\n" << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_utm_inverse");
        EXPECT_EQ(input_number(reply, "easting"), 691607.32);
    }
}

// "Before we settle on the atlas projection: Tissot's indicatrix of the
// sinusoidal projection ...": a symbol of the capability written as a noun
// of the sentence labels no value; the projection is the one named.
TEST(SaidRoles, ASymbolWrittenAsANounLabelsNoValue) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x6e6f756e);
    for (int k = 0; k < 10; ++k) {
        words.next_question();
        const double lat = static_cast<double>(10 + words.below(60)), lon = static_cast<double>(10 + words.below(100));
        const std::string q = "Before we settle on the " + words.word() + " projection: Tissot's indicatrix of the "
                              "sinusoidal projection at latitude " + num(lat) + "° and longitude " + num(lon) +
                              "°. Maximum angular distortion?";
        const qv::JsonValue reply = qv::answer_question(model, q);
        ASSERT_TRUE(solved(reply)) << q << "\n" << qv::json_write(reply);
        const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
        ASSERT_NE(inputs, nullptr);
        EXPECT_EQ(qv::json_get_string(*inputs, "projection"), "sinusoidal") << q;
        EXPECT_EQ(input_number(reply, "lat"), lat);
    }
}

// "GSD at 400 ft with 2.41 µm pixels": a value right after "at" that follows
// a result's name is where the result is taken; the result's words give it
// to no input, and the input its own words leave open takes it.
TEST(SaidRoles, AValueAtWhichAResultIsTakenIsNoneOfTheResultsInputs) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x67736461);
    const char* const results[] = {"GSD", "Ground sample distance", "Swath"};
    for (int k = 0; k < 12; ++k) {
        words.next_question();
        const std::size_t feet = 100 + 50 * words.below(10), pixels = 3000 + words.below(5000);
        const std::string pitch = num(rounded4(words.between(1.5, 6.0))), focal = num(8 + words.below(30));
        const std::string q = words.name() + " " + words.word() + ": " + results[k % 3] + " at " + std::to_string(feet) +
                              " ft with " + pitch + " µm pixels, an " + focal + " mm lens and " + std::to_string(pixels) +
                              " px across?";
        const qv::JsonValue reply = qv::answer_question(model, q);
        ASSERT_TRUE(solved(reply)) << q << "\n" << qv::json_write(reply);
        const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
        ASSERT_NE(inputs, nullptr);
        EXPECT_EQ(qv::json_get_string(*inputs, "altitude"), std::to_string(feet) + " ft") << q;
        EXPECT_EQ(qv::json_get_string(*inputs, "pixel_pitch"), pitch + " µm") << q;
        EXPECT_EQ(qv::json_get_string(*inputs, "focal_length"), focal + " mm") << q;
    }
}

}  // namespace
