#include "qv-engine/src/ask/choosing/named_results.hpp"
#include "qv-engine/tests/ask/ask_fixture.hpp"

#include <gtest/gtest.h>

namespace {

qv::ProcedureOutput output(std::string symbol, std::string meaning) {
    qv::ProcedureOutput o;
    o.symbol = std::move(symbol);
    o.meaning = std::move(meaning);
    return o;
}

TEST(NamedResults, RestrictedPhraseIsTheOneAfterOrBeforeTheRestrictingWord) {
    struct Case {
        const char* question;
        std::vector<std::string> words;
        bool opens;
    } cases[] = {
        {"UTM of Paris (48.8566, 2.3522): only the northing, please", {"northing"}, true},
        {"Only the Z coordinate (ECEF) of 45.5 N 7.25 E, 408 m", {"z", "coordinate"}, true},
        {"Just the slope in percent of the window", {"slope", "in", "percent"}, true},
        {"slope of the window, just the slope in %", {"slope", "in", "percent"}, true},
        {"UTM of 48.8566, 2.3522, northing only", {"northing"}, true},
        {"UTM of 48.8566, 2.3522: the northing alone, please", {"northing"}, true},
        {"I only need the northing: UTM of 48.8566 N 2.3522 E", {"northing"}, false},
        {"Just the lat/long.", {"lat"}, true},
        // an adverb, a count or a verb's restriction names no result
        {"a point just north of the station", {}, false},
        {"Use only 3 points of the list", {}, false},
        {"Use 3 points only.", {}, false},
        {"The export only has UTM (zone 10 north).", {}, false},
        {"Just to check: UTM of 48.8566, 2.3522", {}, false},
    };
    for (const Case& c : cases) {
        const qv::RestrictedResult r = qv::restricted_result_words(qv::tokenize_text(c.question));
        EXPECT_EQ(r.words, c.words) << c.question;
        if (!c.words.empty()) {
            EXPECT_EQ(r.opens, c.opens) << c.question;
        }
    }
}

TEST(NamedResults, AResultIsNamedByItsOwnName) {
    const qv::Procedure& albers = qv_test::procedure(qv_test::ask_model(), "geo_albers_equal_area_forward");
    const qv::Procedure& destination = qv_test::procedure(qv_test::ask_model(), "geo_geodesic_destination");
    struct Case {
        const qv::Procedure* p;
        std::vector<std::string> words;  // as a question writes them
        std::optional<std::string> named;
    } cases[] = {
        {&albers, {"northing"}, "y"},
        {&albers, {"scale", "factor", "along", "the", "meridian"}, "h"},
        {&albers, {"scale", "factor"}, std::nullopt},  // along which line is not said
        {&albers, {"zone"}, std::nullopt},
        {&destination, {"lat"}, "lat2"},  // a short form and a numbered symbol
        {&destination, {"longitude"}, "lon2"},
    };
    for (const Case& c : cases) {
        std::string said;
        for (const std::string& w : c.words) said += w + " ";
        EXPECT_EQ(qv::result_named(*c.p, qv::result_naming_words(c.words)), c.named) << said;
    }
}

// Results that differ only in their head and are of one thing ("x of the
// mean centre", "y of the mean centre") are that thing, headed by its first
// part; the unit they are asked in tells results of one name apart.
TEST(NamedResults, PartsOfOneThingAndUnitsTellResultsApart) {
    qv::Procedure centre;
    centre.outputs = {output("mean_x", "x of the mean centre"), output("mean_y", "y of the mean centre"),
                      output("std_distance", "standard distance: root-mean-square distance from the mean centre")};
    EXPECT_EQ(qv::result_named(centre, qv::result_naming_words({"mean", "centre"})), "mean_x");
    EXPECT_EQ(qv::result_named(centre, qv::result_naming_words({"standard", "distance"})), "std_distance");
    qv::Procedure slope;
    slope.outputs = {output("slope_deg", "slope (degrees)"), output("slope_percent", "slope (per cent)")};
    EXPECT_EQ(qv::result_named(slope, qv::result_naming_words({"slope"})), std::nullopt);
    EXPECT_EQ(qv::result_named(slope, qv::result_naming_words({"slope", "in", "per", "cent"})), "slope_percent");
    EXPECT_EQ(qv::result_named(slope, qv::result_naming_words({"slope", "in", "deg"})), "slope_deg");
    EXPECT_EQ(qv::asked_unit_phrase(qv::tokenize_text("What is the slope in per cent of the window?")),
              (std::vector<std::string>{"per", "cent"}));
}

}  // namespace
