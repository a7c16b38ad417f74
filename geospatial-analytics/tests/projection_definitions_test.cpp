// A projection's parameters as a question writes them out in full beside a
// made-up name or scene: parallels with degree signs and no letter, values
// with decimal commas inside a bracket of words, a parallel named by its
// ordinal and said again in brackets. Each is read as the words give it, or
// refused where they leave it open.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::MadeUpWords;

double input_number(const qv::JsonValue& reply, const char* name) {
    const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
    const qv::JsonValue* v = inputs ? qv::json_get(*inputs, name) : nullptr;
    return v ? std::strtod(v->text.c_str(), nullptr) : NAN;
}

bool solved(const qv::JsonValue& reply) { return qv::json_get_string(reply, "outcome") == "SOLVED"; }

std::string whole(std::size_t v) { return std::to_string(v); }

// "along the 60th parallel (60 N) from 0 to 90 E": the bracket says the
// ordinal again, in the north; the south or another value is no such saying.
TEST(ProjectionDefinitions, AParallelNamedByItsOrdinalAndSaidAgain) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x6f726469);
    for (int k = 0; k < 18; ++k) {
        words.next_question();
        const std::size_t lat = 20 + words.below(60), lon2 = 10 + words.below(150);
        const int form = k % 3;
        const std::string bracket = form == 0 ? whole(lat) + " N" : form == 1 ? whole(lat) + " S" : whole(lat + 5) + " N";
        const std::string q = "How far is it from the " + words.word() + " along the " + whole(lat) + "th parallel (" +
                              bracket + ") from 0 to " + whole(lon2) + " E? WGS84.";
        const qv::JsonValue reply = qv::answer_question(model, q);
        if (form != 0) {
            EXPECT_FALSE(solved(reply)) << q << "\n" << qv::json_write(reply);
            continue;
        }
        ASSERT_TRUE(solved(reply)) << q << "\n" << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_parallel_arc");
        EXPECT_EQ(input_number(reply, "lat"), static_cast<double>(lat)) << q;
        EXPECT_EQ(input_number(reply, "lon2"), static_cast<double>(lon2)) << q;
    }
}

// "(LCC, standard parallels 44° and 49°, origin 46,5° N 3° E, ...)": the
// parallels read with their degree signs, and a decimal comma in a bracket
// of words reads where the question writes its numbers so; in a question
// that writes decimal points too, it stays refused.
TEST(ProjectionDefinitions, ParametersWrittenOutInABracketOfWords) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x6c636363);
    for (int k = 0; k < 16; ++k) {
        words.next_question();
        const std::size_t p1 = 40 + words.below(5), p2 = p1 + 3 + words.below(4), lon0 = words.below(10);
        const std::size_t lat0_whole = p1 + 1, lat0_tenth = 1 + words.below(9);
        const std::string lat0_comma = whole(lat0_whole) + "," + whole(lat0_tenth);
        const bool points = k % 4 == 3;  // the coordinates with decimal points
        const std::string xy = points ? "X = 652410.30 m, Y = 6862270.10 m" : "X = 652 410,30 m ; Y = 6 862 270,10 m";
        const std::string origin = k % 2 == 0 ? "origin " + lat0_comma + "° N " + whole(lon0) + "° E"
                                              : "lat0 " + lat0_comma + ", lon0 " + whole(lon0);
        const std::string q = words.name() + " " + words.word() + ": " + xy + ". Latitude and longitude? (LCC, standard "
                              "parallels " + whole(p1) + "° and " + whole(p2) + "°, " + origin +
                              ", GRS80, false easting 700 000 m, false northing 6 600 000 m)";
        const qv::JsonValue reply = qv::answer_question(model, q);
        if (points) {
            EXPECT_FALSE(solved(reply)) << q << "\n" << qv::json_write(reply);
            continue;
        }
        ASSERT_TRUE(solved(reply)) << q << "\n" << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_lambert_conformal_conic_inverse");
        EXPECT_EQ(input_number(reply, "lat1"), static_cast<double>(p1)) << q;
        EXPECT_EQ(input_number(reply, "lat2"), static_cast<double>(p2)) << q;
        EXPECT_DOUBLE_EQ(input_number(reply, "lat0"), static_cast<double>(lat0_whole) + lat0_tenth / 10.0) << q;
        EXPECT_EQ(input_number(reply, "lon0"), static_cast<double>(lon0)) << q;
    }
    // a plural that names no axis gives the pair none: it stays unread
    const qv::JsonValue elevations =
        qv::answer_question(model, "LCC with elevations 44° and 49°, lat0 46.5, lon0 3, GRS80: x, y of 43.3 N 5.4 E?");
    EXPECT_FALSE(solved(elevations)) << qv::json_write(elevations);
}

// "Belgian Lambert 2008 (EPSG:3812) ... Definition: Lambert conformal conic,
// ...", "State Plane <place> zone 5 (NAD83, metres) ... Zone definition:
// ...": the number of a system's name is set aside where the question writes
// every parameter out; with the ellipsoid left to the name, nothing is read
// from the name and the question stays refused.
TEST(ProjectionDefinitions, TheNumberOfASystemsNameWhoseDefinitionIsWrittenOut) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x73797374);
    for (int k = 0; k < 16; ++k) {
        words.next_question();
        const bool zone = k % 2 == 0, ellipsoid_said = k % 4 != 3;
        const std::size_t number = zone ? 1 + words.below(9) : 1990 + words.below(30);
        const std::string name = zone ? "State Plane " + words.name() + " zone " + whole(number) + " (NAD83, metres)"
                                      : words.name() + " " + words.name() + " " + whole(number) + " (EPSG:3812)";
        const std::string q = "The " + words.word() + " in " + name + ": x = 2073456.21 m, y = 612345.67 m. Definition: "
                              "Lambert conformal conic, standard parallels 35°28' N and 34°02' N, latitude of origin "
                              "33°30' N, central meridian 118°00' W, false easting 2 000 000 m, false northing 500 000 m" +
                              (ellipsoid_said ? ", GRS80" : "") + ". Latitude and longitude?";
        const qv::JsonValue reply = qv::answer_question(model, q);
        if (!ellipsoid_said) {
            EXPECT_FALSE(solved(reply)) << q << "\n" << qv::json_write(reply);
            continue;
        }
        ASSERT_TRUE(solved(reply)) << q << "\n" << qv::json_write(reply);
        EXPECT_EQ(input_number(reply, "lat0"), 33.5) << q;
        EXPECT_EQ(input_number(reply, "FN"), 500000.0) << q;
        EXPECT_NE(qv::json_write(reply).find(whole(number) + " (the name of a reference system"), std::string::npos)
            << qv::json_write(reply);
    }
    // a zone a capability takes is never set aside as a name
    const qv::JsonValue utm = qv::answer_question(
        model, "Point in ETRS89 / UTM zone 33 (GRS80): E = 500000 m, N = 5000000 m, zone 32 N. Latitude and longitude?");
    EXPECT_FALSE(solved(utm)) << qv::json_write(utm);
}

// "standard parallel = the equator" states latitude 0 as "standard parallel
// the equator" does; "what r x and y" writes the verb as it sounds, before
// the capability's own result symbols.
TEST(ProjectionDefinitions, AHomeworkMercatorWithItsParametersInWords) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x686f6d65);
    for (int k = 0; k < 8; ++k) {
        words.next_question();
        const std::size_t lat = 10 + words.below(60), lon = 5 + words.below(60);
        const std::string q = words.word() + " project the point " + whole(lat) + "° N, " + whole(lon) +
                              "° E with the Mercator projection (WGS84 ellipsoid, central meridian 0, standard parallel "
                              "= the equator). what r x and y and the scale factor k";
        const qv::JsonValue reply = qv::answer_question(model, q);
        ASSERT_TRUE(solved(reply)) << q << "\n" << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_mercator_forward");
        EXPECT_EQ(input_number(reply, "lat_ts"), 0.0) << q;
        EXPECT_EQ(input_number(reply, "lat"), static_cast<double>(lat)) << q;
    }
}

}  // namespace
