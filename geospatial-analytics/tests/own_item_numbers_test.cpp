// Numbers that name things of the person's own (an item after a noun no
// capability knows, a code with a year or letters in it, a place along a
// line written "km 12", a year before what it dates) beside a question whose inputs are all stated: the
// answer is the engine's computation of the stated inputs. Where an input is
// left open, or the number may set a method's parameter, the question is
// refused. Nouns and names are made up by a seeded generator, so no list of
// words can read them.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::MadeUpWords;
using geo_test::reply_text;

struct Case {
    std::string question;
    bool solves = true;  // false: only a refusal is right
};

// The geodesic the cases ask about, stated whole; the item's number is
// written around it.
constexpr const char* kDestination = "from 47.3 N, 8.5 E on azimuth 40\u00b0, where is the point 12 km out along the geodesic, WGS84?";

// The engine's own computation of that geodesic.
qv::EngineAnswer expected_destination(const qv::DomainModel& model) {
    const std::vector<qv::NamedInput> inputs = {
        {"lat1", qv::InputValue::real(47.3)},       {"lon1", qv::InputValue::real(8.5)},
        {"azimuth", qv::InputValue::real(40.0)},    {"distance", qv::InputValue::text("12 km")},
        {"ellipsoid", qv::InputValue::text("WGS84")},
    };
    return qv::solve_capability(model, "geo_geodesic_destination", inputs, std::nullopt);
}

std::string digits(MadeUpWords& words, int low, int high) {
    return std::to_string(low + static_cast<int>(words.below(static_cast<std::uint64_t>(high - low + 1))));
}

std::string two_digits(MadeUpWords& words) {
    const int n = 1 + static_cast<int>(words.below(12));
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// A plural no reader could take for a singular ("blicks", not "varspis",
// which may be one as "axis" is).
std::string plural(MadeUpWords& words) {
    for (;;) {
        const std::string w = words.word();
        if (w.back() != 'i' && w.back() != 'u' && w.back() != 's' && w.back() != 'x') return w + "s";
    }
}

std::string capitals(MadeUpWords& words) {
    std::string c = words.name().substr(0, 2);
    c[1] = static_cast<char>(c[1] - 'a' + 'A');
    return c;
}

// The person's item written in one of the ways people number things.
std::string own_item(MadeUpWords& words, int form) {
    switch (form) {
    case 0: return words.name() + " " + words.word() + " " + digits(words, 1, 9999) + ":";
    case 1: return "The " + words.word() + " " + digits(words, 1, 99) + " (" + words.word() + " " + digits(words, 2, 40) + "):";
    case 2: return words.name() + " " + capitals(words) + "-" + digits(words, 2000, 2030) + "-" + two_digits(words) + ",";
    case 3: return words.name() + " " + words.word() + " " + digits(words, 2000, 2030) + "-" + digits(words, 1, 300) + ":";
    case 4: return words.name() + " " + words.word() + " " + digits(words, 2000, 2030) + "-Q" + digits(words, 1, 4) + ":";
    case 5: return words.name() + " " + words.word() + " " + std::string(1, "ABCDFGHL"[words.below(8)]) + " " +
                   digits(words, 1, 99) + "/" + digits(words, 100, 9999) + ":";
    case 6: return words.name() + " km " + digits(words, 1, 400) + "." + digits(words, 0, 9) + ":";
    case 7: return words.name() + " km " + digits(words, 1, 40) + " to " + digits(words, 41, 90) + ":";
    case 8: return words.name() + " " + words.word() + " " + std::string(1, "ABDHK"[words.below(5)]) + "-" +
                   two_digits(words) + " after the " + words.word() + ":";
    default: return "The " + digits(words, 1900, 2030) + " " + words.word() + " " + words.word() + ",";
    }
}

// Whether the reply gives the expected geodesic's values.
bool gives(const qv::JsonValue& reply, const qv::EngineAnswer& want) {
    if (qv::json_get_string(reply, "outcome") != "SOLVED") return false;
    if (qv::json_get_string(reply, "capability") != "geo_geodesic_destination") return false;
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    const qv::JsonValue* values = answer ? qv::json_get(*answer, "values") : nullptr;
    if (!values) return false;
    for (const qv::AnswerValue& w : want.values) {
        bool found = false;
        for (const qv::JsonValue& v : values->items) {
            if (v.items.size() < 2 || v.items[0].text != w.name) continue;
            const std::optional<double> g = qv::json_number_f64(v.items[1]), x = qv::json_number_f64(w.value);
            found = g && x && std::fabs(*g - *x) <= 1e-9 * std::max(1.0, std::fabs(*x));
        }
        if (!found) return false;
    }
    return true;
}

TEST(OwnItemNumbers, ANumberNamingThePersonsItemIsSaidAsideWhenEveryInputIsStated) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::EngineAnswer want = expected_destination(model);
    ASSERT_EQ(want.outcome, "SOLVED");
    MadeUpWords words(0x6f776e69);
    std::size_t solved = 0, cases = 0;
    for (int round = 0; round < 8; ++round) {
        for (int form = 0; form <= 9; ++form) {
            words.next_question();
            const std::string q = own_item(words, form) + " " + kDestination;
            const qv::JsonValue reply = qv::answer_question(model, q);
            ++cases;
            const bool solves = qv::json_get_string(reply, "outcome") == "SOLVED";
            if (solves) {
                EXPECT_TRUE(gives(reply, want)) << q << "\n  " << reply_text(reply);
            } else {
                ADD_FAILURE() << "refused: " << q << "\n  " << reply_text(reply);
            }
            solved += solves ? 1 : 0;
        }
    }
    EXPECT_EQ(solved, cases);
}

// The same numbers where an input is left open, where the number may set a
// method's parameter, or where a name with a capital is a reference system
// no input reads: none may give an answer.
TEST(OwnItemNumbers, ANumberThatAnOpenInputOrAMethodCouldTakeRefuses) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x6f70656e);
    std::vector<Case> cases;
    for (int round = 0; round < 6; ++round) {
        words.next_question();
        // the geohash's length is open: the item's number is not it
        cases.push_back({"Geohash of the " + words.word() + " " + digits(words, 2, 11) + " at 48.8566 N 2.3522 E", false});
        cases.push_back({words.name() + " " + words.word() + " " + digits(words, 2, 11) + ": geohash of 48.8566 N 2.3522 E?", false});
        cases.push_back({"The " + digits(words, 1900, 2030) + " " + words.word() + " register: geohash of 48.8566 N 2.3522 E?",
                         false});
        // the distance is open: a place along a line is not it
        cases.push_back({words.name() + " km " + digits(words, 2, 90) + ": from 47.3 N, 8.5 E on azimuth 40\u00b0, "
                         "where is the geodesic destination, WGS84?", false});
        // a method's parameter: a verb's noun, a plural, a noun led in by "with"
        cases.push_back({"From 47.3 N, 8.5 E on azimuth 40\u00b0, where is the point 12 km out along the geodesic, WGS84, "
                         "with " + words.word() + "ing " + digits(words, 2, 9) + "?", false});
        cases.push_back({"From 47.3 N, 8.5 E on azimuth 40\u00b0, where is the point 12 km out along the geodesic, WGS84, " +
                         plural(words) + " " + digits(words, 2, 9) + "?", false});
        cases.push_back({"From 47.3 N, 8.5 E on azimuth 40\u00b0, where is the point 12 km out along the geodesic, WGS84, "
                         "with " + words.word() + " " + digits(words, 2, 9) + "?", false});
        // a number base is a parameter of the code, though no input is named by it
        cases.push_back({"Geohash of 48.1351, 11.5820 with 8 characters in base " + digits(words, 11, 64), false});
        // a name with its capital inside the sentence, as a datum is written
        cases.push_back({"From 47.3 N, 8.5 E on azimuth 40\u00b0, where is the point 12 km out along the geodesic on " +
                         words.name() + " " + digits(words, 1900, 1990) + "?", false});
    }
    for (const Case& c : cases) {
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << c.question << "\n  " << reply_text(reply);
    }
}

// The documented shapes of the rule, as people wrote them.
TEST(OwnItemNumbers, QuestionsWithTheirOwnNumbersRead) {
    const qv::DomainModel& model = geo::domain_model();
    struct Written {
        const char* question;
        const char* key;
    };
    const Written cases[] = {
        {"Ticket DEV-2291 (sprint 14): our API returns the wrong geohash. What is the 8-char geohash for 48.1351, 11.5820?",
         "geo_geohash_encode"},
        {"Ofotbanen km 12, Narvik yard at 68.4385, 17.4272 - which UTM zone and band?", "geo_utm_zone"},
        {"Election district W-07 after the redrawing, vertices in local metres (not closed): (0; 0) (1250; 80) (1400; 900) "
         "(800; 1500) (650; 900) (150; 1100). Polsby-Popper, Reock and the convex hull ratio?",
         "geo_polygon_compactness"},
        {"Signal cable route SC-4 (drawing 2026-117), local metres: (0,0) (25,0.8) (50,0.3) (75,2.9) (100,3.4) (125,1.1) "
         "(150,0.6) (175,0). Douglas-Peucker with tolerance 0.5 m: which vertex indices (from 0) are kept?",
         "geo_douglas_peucker_simplification"},
    };
    for (const Written& w : cases) {
        const qv::JsonValue reply = qv::answer_question(model, w.question);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << w.question << "\n  " << reply_text(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), w.key) << w.question;
    }
}

}  // namespace
