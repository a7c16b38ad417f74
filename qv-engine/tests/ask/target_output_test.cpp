#include "qv-engine/src/ask/choosing/target_output.hpp"
#include "qv-engine/tests/ask/ask_fixture.hpp"

#include <gtest/gtest.h>

namespace {

std::optional<std::string> target(const qv::Procedure& p, const char* question) {
    return qv::find_target_output(p, qv::tokenize_text(question));
}

qv::ProcedureOutput output(std::string symbol, std::string meaning) {
    qv::ProcedureOutput o;
    o.symbol = std::move(symbol);
    o.meaning = std::move(meaning);
    return o;
}

TEST(TargetOutput, AlbersOutputs) {
    const qv::Procedure& albers = qv_test::procedure(qv_test::ask_model(), "geo_albers_equal_area_forward");
    struct Case {
        const char* question;
        std::optional<std::string> target;
    } cases[] = {
        {"What is the northing?", "y"},
        {"What is the scale factor along the meridian?", "h"},
        {"What is the scale factor?", std::nullopt},  // k and h tie, both with extra words
        {"What is the projection?", "x"},              // the name's last head word, primary output
        {"Use lat = 40, lon = -100 for the northing", "y"},  // overlap path
        {"Use lat = 40", std::nullopt},
        {"What is y?", "y"},  // a single one-character word is its own focus
    };
    for (const Case& c : cases) EXPECT_EQ(target(albers, c.question), c.target) << c.question;
}

TEST(TargetOutput, ScoresExtrasAndSymbolPieces) {
    qv::Procedure p;
    p.name = "Midpoint of a segment";
    p.primary = "lat_mid";
    p.outputs = {output("lat_mid", "latitude"), output("lon_mid", "longitude")};
    EXPECT_EQ(target(p, "What is the mid latitude?"), std::optional<std::string>("lat_mid"));
    EXPECT_EQ(target(p, "Find the mid value"), std::nullopt);  // both name "mid", equal scores and extras
    EXPECT_EQ(target(p, "What is the midpoint?"), std::optional<std::string>("lat_mid"));  // name path, primary

    // Equal scores: the candidate without extra words wins; label letters count as extras.
    p.outputs = {output("hemi", "hemisphere, N, S, E or W"), output("side", "hemisphere")};
    EXPECT_EQ(target(p, "Which hemisphere?"), std::optional<std::string>("side"));

    qv::Procedure none;
    none.name = "Nothing at all";
    EXPECT_EQ(target(none, "What is nothing?"), std::nullopt);
    EXPECT_EQ(target(none, "nothing"), std::nullopt);
}

TEST(TargetOutput, TargetWordsDropStopAndDatasetWords) {
    EXPECT_EQ(qv::target_words(qv::tokenize_text("What is the semi-major axis of the data?")),
              (std::vector<std::string>{"semi-major", "semi", "major", "axis"}));
    EXPECT_EQ(qv::target_words(qv::tokenize_text("Find the sample values")), (std::vector<std::string>{}));
}

}  // namespace
