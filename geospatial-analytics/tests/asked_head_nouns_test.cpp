// The noun that heads the asked phrase is what the question wants: one no
// capability uses ("what is the kiglash of ...") is refused by name, however
// plainly the question names the capability, never set aside for the
// capability's first result. Its twins solve: the head is a word of the
// result, the made-up word names the thing located after "of", or the head
// is the capability's own name.
#include <cstdio>
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::fixed_text;
using geo_test::MadeUpWords;
using qv::JsonValue;

JsonValue ask(const std::string& q) { return qv::answer_question(geo::domain_model(), q); }

std::string outcome(const JsonValue& r) { return std::string(qv::json_get_string(r, "outcome")); }

// One capability named by its own words, and the phrasings that ask a thing of a point.
struct Named {
    const char* key;
    const char* before;  // what the question says before asking, or ""
    const char* after;   // what it says after the point, or ""
    bool hemispheres;    // the point written as "43.2150 N 25.6120 W"
};

constexpr Named kNamed[] = {
    {"geo_web_mercator_forward", "", " in Web Mercator", false},
    {"geo_lambert_azimuthal_equal_area_forward", "Lambert azimuthal equal-area centred at 40 N 30 W on WGS84: ", "", true},
    {"geo_lambert_azimuthal_equal_area_forward",
     "Home ranges are computed on a Lambert azimuthal equal-area grid centred at 40 N 30 W (WGS84, no false origin). ", "",
     true},
    {"geo_utm_forward", "", " in UTM", false},
    {"geo_geodetic_to_ecef", "", ", height 100 m, in ECEF", true},
};

std::string point(MadeUpWords& words, bool hemispheres) {
    const double lat = words.between(38, 48), lon = words.between(20, 32);
    return hemispheres ? fixed_text(lat, 4) + " N " + fixed_text(lon, 4) + " W" : fixed_text(lat, 4) + ", " + fixed_text(lon, 4);
}

TEST(AskedHeadNouns, AMadeUpNounAskedOfAPointIsRefusedByName) {
    MadeUpWords words(86101);
    const char* const asks[] = {"what is the %s of %s?", "what is the %s of the point %s?", "give me the %s of %s.",
                                "what's the %s of the fix %s?"};
    for (const Named& n : kNamed) {
        for (const char* form : asks) {
            words.next_question();
            const std::string w = words.word();
            char asked[256];
            std::snprintf(asked, sizeof asked, form, w.c_str(), (point(words, n.hemispheres) + n.after).c_str());
            const std::string before = n.before;
            // a new sentence opens with a capital; after a colon it runs on
            if (before.empty() || before.ends_with(". ")) asked[0] = static_cast<char>(asked[0] - 'a' + 'A');
            const std::string q = before + asked;
            SCOPED_TRACE(q);
            const JsonValue r = ask(q);
            EXPECT_NE(outcome(r), "SOLVED") << qv::json_write(r);
            EXPECT_NE(qv::json_write(r).find("'" + w + "'"), std::string::npos) << qv::json_write(r);
        }
    }
}

TEST(AskedHeadNouns, TheResultsWordsAThingAfterOfAndTheCapabilitysNameSolve) {
    MadeUpWords words(86102);
    struct Twin {
        const char* form;  // %s: the made-up word, then the point
        const char* key;
        const char* target;
    };
    const Twin twins[] = {
        {"What are the coordinates of the %s at %s in Web Mercator?", "geo_web_mercator_forward", "x"},
        {"In Web Mercator, what are the x and y of the %s at %s?", "geo_web_mercator_forward", "x"},
        {"What is the x of the %s at %s in Web Mercator?", "geo_web_mercator_forward", "x"},
        {"In Web Mercator, what is the y of the %s at %s?", "geo_web_mercator_forward", "y"},
        {"What is the position of the %s %s in Web Mercator?", "geo_web_mercator_forward", "x"},
        {"What is the Web Mercator of the %s at %s?", "geo_web_mercator_forward", "x"},
        {"What are the UTM coordinates of the %s at %s?", "geo_utm_forward", "easting"},
    };
    for (const Twin& t : twins) {
        for (int k = 0; k < 2; ++k) {
            words.next_question();
            const std::string w = words.word();
            char q[256];
            std::snprintf(q, sizeof q, t.form, w.c_str(), point(words, false).c_str());
            SCOPED_TRACE(q);
            const JsonValue r = ask(q);
            EXPECT_EQ(outcome(r), "SOLVED") << qv::json_write(r);
            EXPECT_EQ(qv::json_get_string(r, "capability"), t.key) << qv::json_write(r);
            EXPECT_EQ(qv::json_get_string(r, "target"), t.target) << qv::json_write(r);
        }
    }
}

// A word that picks among the things the question lists ("the longest of
// those times") asks of them, not for a thing of its own.
TEST(AskedHeadNouns, ASuperlativeOfThoseItemsIsNoMadeUpResult) {
    const std::string q =
        "Fire station at node 0. Road links: 0-1 2.5, 1-2 3, 0-3 4, 3-4 2, 2-4 1.5, 4-5 3.5, 2-6 4. "
        "Which nodes are within 8 min, how many, and what's the longest of those travel times?";
    SCOPED_TRACE(q);
    const JsonValue r = ask(q);
    EXPECT_EQ(outcome(r), "SOLVED") << qv::json_write(r);
    EXPECT_EQ(qv::json_get_string(r, "capability"), "geo_service_area") << qv::json_write(r);
}

}  // namespace
