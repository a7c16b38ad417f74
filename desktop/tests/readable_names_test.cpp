// Inputs by what they mean, values as written and engine messages in words:
// the one place the banner, the ask box's hint, refusals and the worked
// example's line take them from, over the program's own pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "desktop/src/app/compute.hpp"
#include "desktop/src/app/readable_text.hpp"
#include "desktop/src/app/data.hpp"
#include "desktop/src/app/search.hpp"
#include "qv-engine/src/engine/domain_model.hpp"

namespace desk {
namespace {

TEST(ReadableNames, AnInputIsNamedByItsMeaningWithoutCodesOrDetails) {
    struct Case {
        const char* key;
        const char* symbol;
        const char* name;
    };
    for (const Case& c : {
             Case{"geo_map_scale_ground_distance", "map_distance", "distance measured on the map"},
             // a closing remark in brackets (the unit) goes
             Case{"geo_geodesic_destination", "lat1", "latitude of the start point"},
             Case{"geo_slope_aspect_horn", "cell_size", "cell size"},
             // the details after a comma go
             Case{"geo_slope_aspect_horn", "window", "3 x 3 elevations in metres"},
             // the choices' codes in brackets go: the words say them
             Case{"geo_morans_i", "transform", "row-standardize the weights or use them as given"},
             // brackets inside the meaning stay
             Case{"geo_polar_stereographic_forward", "lon0",
                  "longitude of the downward (north pole) or upward (south pole) y axis"},
             // a symbol the capability has no input of, as people write it
             Case{"geo_map_scale_ground_distance", "no_such_input", "no such input"},
         }) {
        EXPECT_EQ(input_name(c.key, c.symbol), c.name) << c.key << " " << c.symbol;
    }
}

TEST(ReadableNames, ValuesKeepTheDigitsTheyWereWrittenWith) {
    EXPECT_EQ(written_value_text("[12.0, 15.0]"), "[12, 15]");
    EXPECT_EQ(written_value_text("12.0, 15.0, 9.5"), "12, 15, 9.5");
    EXPECT_EQ(written_value_text("[[1.0, 2.50], [3.0, -4.0]]"), "[[1, 2.50], [3, -4]]");
    EXPECT_EQ(written_value_text("12.0"), "12");
    EXPECT_EQ(written_value_text("1.0e5"), "1.0e5");
    EXPECT_EQ(written_value_text("gi_star"), "gi_star");  // the form sends a choice back as its code
    EXPECT_EQ(named_value_text("map distance", "4.2", "cm"), "map distance = 4.2 cm");
    EXPECT_EQ(named_value_text("scale", "50000.0", "1"), "scale = 50000");
    EXPECT_EQ(named_value_text("area", "2", "m^2"), "area = 2 m\u00b2");
}

TEST(ReadableNames, RefusalsNameTheInputsTheyAskFor) {
    EXPECT_EQ(readable_message("it needs: pole, lat_ts, lon0, ellipsoid", "geo_polar_stereographic_forward"),
              "it needs: pole at the projection centre, latitude of true scale, longitude of the downward (north "
              "pole) or upward (south pole) y axis, reference ellipsoid");
    // the engine's own form: symbols, then their meanings in brackets
    const std::string horn = readable_message(
        "geo_slope_aspect_horn needs cell_size (cell size (square cells)). Example: solve('geo_slope_aspect_horn', "
        "cell_size='10 m').",
        "geo_slope_aspect_horn");
    EXPECT_NE(horn.find("needs cell size. Example: cell size = 10 m."), std::string::npos) << horn;
    EXPECT_EQ(horn.find("cell_size"), std::string::npos) << horn;
    // symbols and meanings each in brackets; a word after the list that is no input ends it
    EXPECT_EQ(readable_message("needs lat1 (latitude), lon1 (longitude), then more", "geo_geodesic_destination"),
              "needs latitude of the start point, longitude of the start point, then more");
    // the list ends at its first word that is no input; that word stays
    EXPECT_EQ(readable_message("it needs: lat1, somewhere", "geo_geodesic_destination"),
              "it needs: latitude of the start point, somewhere");
    EXPECT_EQ(readable_message("it needs: somewhere, lat1", "geo_geodesic_destination"), "it needs: somewhere, lat1");
    EXPECT_EQ(readable_message("nothing needs saying", "geo_geodesic_destination"), "nothing needs saying");
}

TEST(ReadableNames, AWorkedExampleAndItsQuestionSayTheInputsInWords) {
    std::optional<CapabilityForm> form = capability_form("geo_map_scale_ground_distance");
    ASSERT_TRUE(form.has_value());
    const std::string said = example_inputs_text(*form);
    EXPECT_NE(said.find("distance measured on the map = "), std::string::npos) << said;
    EXPECT_EQ(said.find("map_distance"), std::string::npos) << said;
    EXPECT_EQ(question_in_words("Map scale: map_distance = 4.2 cm, scale = 50000", "geo_map_scale_ground_distance"),
              "Map scale: distance measured on the map = 4.2 cm, scale denominator = 50000");
    EXPECT_TRUE(written_in_words("How far on the ground is 4.2 cm on a 1:50000 map?", "geo_map_scale_ground_distance"));
    EXPECT_FALSE(written_in_words("Map scale: map_distance = 4.2 cm", "geo_map_scale_ground_distance"));
    EXPECT_FALSE(written_in_words("x of lat 75 with lat_ts 70 and lon0 -45", "geo_polar_stereographic_forward"));
    EXPECT_TRUE(written_in_words("x of lat 75 north of 70", "geo_polar_stereographic_forward"));
    // a symbol that is not followed by its value is no assignment
    EXPECT_EQ(question_in_words("the scale of map_distance", "geo_map_scale_ground_distance"),
              "the scale of map_distance");
}

// An output is named as the statistic a choice input picked: its symbol and
// the word of the statistic in its meaning take the chosen variant's mark.
TEST(ReadableNames, AnOutputFollowsTheStatisticChosen) {
    std::optional<CapabilityForm> form = capability_form("geo_local_getis_ord_gi");
    ASSERT_TRUE(form.has_value());
    auto with_statistic = [&](const std::string& code) {
        std::vector<InputField> inputs = form->inputs;
        for (InputField& input : inputs)
            if (input.symbol == "statistic") input.value = code;
        return inputs;
    };
    struct Case {
        const char* statistic;
        const char* symbol;
        const char* meaning;
        const char* written;
        const char* named;
    };
    for (const Case& c : {
             Case{"gi_star", "Gs", "local G of each location", "G\u1d62*", "local G* of each location"},
             Case{"gi", "Gs", "local G of each location", "G\u1d62", "local G of each location"},
             // the statistic named by its subscript letters too, never twice marked
             Case{"gi_star", "Gs", "local Gi, local G* and Gin", "G\u1d62*", "local Gi*, local G* and Gin"},
             // another output of the capability is not the statistic
             Case{"gi_star", "Zs", "z-score of each location", "z\u1d62", "z-score of each location"},
         }) {
        const OutputName name = output_name(c.symbol, c.meaning, with_statistic(c.statistic));
        EXPECT_EQ(name.symbol, c.written) << c.statistic << " " << c.symbol;
        EXPECT_EQ(name.meaning, c.named) << c.statistic << " " << c.meaning;
    }
    // No choice input: as the symbol is written.
    EXPECT_EQ(output_name("Gs", "local G", {}).symbol, "G\u1d62");
}

}  // namespace
}  // namespace desk

namespace desk {
namespace {

// What a person reads of the engine's codes: an input whose meaning opens
// with a choice is named by its symbol's words, lists by their numbers, the
// reader's doubts and the inputs a refusal names in words.
TEST(ReadableNames, RefusalsAndDoubtsSayNoCodes) {
    EXPECT_EQ(input_name("geo_line_of_sight_profile", "curvature"), "curvature");
    EXPECT_EQ(readable_message("it needs: z, curvature", "geo_line_of_sight_profile"),
              "it needs: ground elevations in metres, curvature");
    EXPECT_EQ(readable_text("could not place [4.0,60.0,6.0] and [1, 2.50]"), "could not place 4, 60, 6 and 1, 2.50");
    EXPECT_EQ(readable_text("a matrix [[1.0, 2.0], [3.0, 4.0]] and [a, b]"), "a matrix [[1.0, 2.0], [3.0, 4.0]] and [a, b]");
    EXPECT_EQ(readable_message("Geodetic to geocentric (ECEF) coordinates: lat must be a finite number.", "geo_geodetic_to_ecef"),
              "Geodetic to geocentric (ECEF) coordinates: geodetic latitude must be a finite number.");
    const std::string doubts = readable_message(
        "could not be read completely (the asked quantity is the input h; the asked 'doe' is not a word of this "
        "capability; the asked quantity is written as the symbol 'lat')",
        "geo_geodetic_to_ecef");
    EXPECT_EQ(doubts.find("the asked"), std::string::npos) << doubts;
    EXPECT_NE(doubts.find("the question asks for the ellipsoidal height, an input here"), std::string::npos) << doubts;
    EXPECT_NE(doubts.find("\u201cdoe\u201d is not a word this calculation knows"), std::string::npos) << doubts;
    EXPECT_NE(doubts.find("the question asks for \u201clat\u201d, a symbol, not a name"), std::string::npos) << doubts;
}

TEST(ReadableNames, AFormulaMeaningIsNamedByItsSymbol) {
    EXPECT_EQ(value_row_name("EVI", "2.5 (NIR - R)/(NIR + 6R - 7.5B + 1)"), "EVI = 2.5 (NIR - R)/(NIR + 6R - 7.5B + 1)");
    EXPECT_EQ(value_row_name("NDWI", "(G - NIR)/(G + NIR)"), "NDWI = (G - NIR)/(G + NIR)");
    EXPECT_EQ(value_row_name("Zs", "z-score of each location"), "z-score of each location");
    EXPECT_EQ(value_row_name("x", "x"), "x");
    EXPECT_EQ(value_row_name("x", ""), "x");
}

// A choice written as its code in a question ("statistic gi_star") is shown
// by its words, and the question so written reads to the same inputs.
TEST(ReadableNames, AQuestionShowsItsChoicesInWordsAndReadsTheSame) {
    EXPECT_EQ(question_in_words("local Gi* of y = [1, 2], statistic gi_star", "geo_local_getis_ord_gi"),
              "local Gi* of positive values at the n locations = [1, 2], statistic Gi*");
    std::size_t checked = 0;
    for (const qv::Procedure& p : models()[0].accessor().pack.procedures) {
        for (const std::string& question : p.questions) {
            const std::string shown = question_in_words(question, p.key);
            if (shown == question || !written_in_words(question, p.key)) continue;
            const QuestionResult asked = ask_question(question), again = ask_question(shown);
            const auto* a = std::get_if<QuestionReading>(&asked);
            const auto* b = std::get_if<QuestionReading>(&again);
            ASSERT_TRUE(a != nullptr && b != nullptr) << shown;
            EXPECT_EQ(a->capability.key, b->capability.key) << shown;
            // Each choice read from the codes is read from the words.
            std::optional<CapabilityForm> form = capability_form(p.key);
            ASSERT_TRUE(form.has_value());
            for (const ReadValue& v : a->values) {
                const bool choice = std::any_of(form->inputs.begin(), form->inputs.end(), [&](const InputField& in) {
                    return in.symbol == v.name && !in.choices.empty();
                });
                if (!choice) continue;
                const auto same = std::find_if(b->values.begin(), b->values.end(), [&](const ReadValue& w) { return w.name == v.name; });
                ASSERT_NE(same, b->values.end()) << shown << ": " << v.name;
                EXPECT_EQ(same->value, v.value) << shown;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0u);
}

}  // namespace
}  // namespace desk
