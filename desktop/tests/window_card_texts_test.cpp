// The texts and sizes of the answer, inputs and reading cards that are
// decided without a window.
#include <gtest/gtest.h>

#include "qv-engine/src/text/utf8.hpp"

#include "desktop/src/app/number_texts.hpp"
#include "desktop/src/app/readable_text.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/src/window/input_rows.hpp"
#include "desktop/src/window/reading_texts.hpp"
#include "desktop/src/window/soft_wrap.hpp"
#include "desktop/src/window/value_forms.hpp"

namespace desk {
namespace {

// The number of decimals follows the unrounded value: two below 1, one from 1 to below 100, none
// from 100 up. So 0.999 is still printed with two decimals and reads "1.00 ms", and 99.96 with one
// reads "100.0 ms". The tie 1234.5 goes to the even 1234.
TEST(AnswerTexts, ElapsedTimeDecimalsByMagnitude) {
    struct Case {
        double ms;
        const char* text;
    } cases[] = {{0.5, "0.50 ms"},     {0.004, "0.00 ms"},  {0.999, "1.00 ms"}, {1.0, "1.0 ms"},
                 {12.34, "12.3 ms"},   {99.96, "100.0 ms"}, {100.0, "100 ms"},  {1234.5, "1234 ms"}};
    for (const Case& c : cases) EXPECT_EQ(elapsed_text(c.ms), c.text) << c.ms;
    // The label puts its words behind the same elapsed text, so 12.34 keeps its one decimal here
    // too.
    EXPECT_EQ(timing_label(12.34), "12.3 ms on this computer");
}

// The one-argument form of the heading knows nothing of where the values came from. An absent
// answer means the computation is still running, not that it failed.
TEST(AnswerTexts, HeadingFollowsTheAnswer) {
    EXPECT_EQ(answer_heading(std::nullopt).state, AnswerState::Computing);
    EXPECT_EQ(answer_heading(std::nullopt).text, "Computing");
    ComputeAnswer solved;
    solved.solved = true;
    solved.outcome = "SOLVED";
    EXPECT_EQ(answer_heading(solved).state, AnswerState::Solved);
    EXPECT_EQ(answer_heading(solved).text, "Answer");
    // Here the solved flag is left as it is constructed and just the outcome is set. The heading
    // then words the failure by that outcome instead of showing the code INVALID_INPUT.
    ComputeAnswer refused;
    refused.outcome = "INVALID_INPUT";
    EXPECT_EQ(answer_heading(refused).state, AnswerState::Failed);
    EXPECT_EQ(answer_heading(refused).text, "An input cannot be used");
}

// "Answer" only for what the question in the banner asked; the form's and the
// worked example's values are titled as what they are, and a changed form
// has no answer until it is computed.
TEST(AnswerTexts, TheTitleSaysWhatTheValuesWereComputedFrom) {
    ComputeAnswer solved;
    solved.solved = true;
    solved.outcome = "SOLVED";
    ComputeAnswer refused;
    refused.outcome = "INVALID_INPUT";
    using S = AnswerSource;
    // Each row pairs an answer with the source of its values and three flags. The flags outrank
    // the answer: the first replaces a solved answer with "Question not answered", the second
    // alone gives "Not yet computed", and the second with the third gives "Computing". The source
    // changes the title of a solved answer, while a refused one reads the same for the worked
    // example as without any facts.
    struct Case {
        // A pointer lets the rows share the two answers above, which must stay alive and unchanged
        // until the loop is done.
        const ComputeAnswer* answer;
        CardFacts facts;
        AnswerState state;
        const char* text;
    } cases[] = {
        {&solved, {S::Question, false, false, false}, AnswerState::Solved, "Answer"},
        {&solved, {S::Form, false, false, false}, AnswerState::Solved, "Answer to the form"},
        {&solved, {S::WorkedExample, false, false, false}, AnswerState::Example, "Worked example"},
        {&solved, {S::Question, false, true, false}, AnswerState::NotComputed, "Not yet computed"},
        {&solved, {S::Question, false, true, true}, AnswerState::Computing, "Computing"},
        // a refused reading waits for the form whatever was there before
        {&solved, {S::Question, true, false, false}, AnswerState::Failed, "Question not answered"},
        {&refused, {S::WorkedExample, false, false, false}, AnswerState::Failed, "An input cannot be used"},
        {&refused, {S::Form, false, true, false}, AnswerState::NotComputed, "Not yet computed"},
    };
    for (const Case& c : cases) {
        const AnswerHeading heading = answer_heading(*c.answer, c.facts);
        EXPECT_EQ(heading.text, c.text);
        EXPECT_EQ(heading.state, c.state) << c.text;
    }
}

// The answer (and its explanation) with every computed digit, the state
// report's short form with six; plain from 1e-4 up to 1e15, grouped in threes
// from five integer digits, and times a power of ten beyond, never in a
// program's exponent form.
TEST(AnswerTexts, NumbersArePlainAndGroupedInTheirRange) {
    // U+202F is a narrow no-break space, so neither a grouped number nor its power of ten can be
    // torn apart at a line end. The exponents in the rows are superscript characters, with U+207B
    // as their minus sign.
    const std::string g = "\u202f", times = "\u202f\u00d7\u202f10";
    struct Case {
        double x;
        // Six digits in the summary limit the fraction but never round away integer digits:
        // 5411717.18 becomes 5 411 717, not 5 411 720, and the fifteen nines stay whole. A number
        // with fewer digits is not padded, so 0.00012345 is the same in both forms. Digits behind
        // the point are not grouped, and 1234.5678901 with its four integer digits is not grouped
        // either.
        std::string answer, summary;
    } cases[] = {
        {5411717.18, "5" + g + "411" + g + "717.18", "5" + g + "411" + g + "717"},
        {343923.120091, "343" + g + "923.120091", "343" + g + "923"},
        {452483, "452" + g + "483", "452" + g + "483"},
        {1234.5678901, "1234.5678901", "1234.57"},
        {-0.489452306031, "-0.489452306031", "-0.489452"},
        {0.00012345, "0.00012345", "0.00012345"},
        {0.00001234, "1.234" + times + "\u207b\u2075", "1.234" + times + "\u207b\u2075"},
        {3.48324957522e-05, "3.48324957522" + times + "\u207b\u2075", "3.48325" + times + "\u207b\u2075"},
        {999999999999999.0, "999" + g + "999" + g + "999" + g + "999" + g + "999", "999" + g + "999" + g + "999" + g + "999" + g + "999"},
        {2e15, "2" + times + "\u00b9\u2075", "2" + times + "\u00b9\u2075"},
        {-6.5e20, "-6.5" + times + "\u00b2\u2070", "-6.5" + times + "\u00b2\u2070"},
        {0.0, "0", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(answer_number_text(c.x), c.answer) << c.x;
        EXPECT_EQ(summary_number_text(c.x), c.summary) << c.x;
    }
}

// What the window shows of the engine's and the reader's texts is for people.
TEST(AnswerTexts, NoInternalNamesOrFlattenedValues) {
    // Two rewrites meet in this text. The capability's key becomes its title, and the solve call
    // becomes a plain list of "name = value" in which the key is dropped and the quotes around
    // values go.
    EXPECT_EQ(readable_text("geo_geodetic_to_enu needs h0. Example: solve('geo_geodetic_to_enu', lat0=46.017, "
                            "h0='1673 m', ellipsoid='WGS84')."),
              "Geodetic to local east-north-up (ENU) coordinates needs h0. Example: lat0 = 46.017, h0 = 1673 m, "
              "ellipsoid = WGS84.");
    // An underscore alone does not make a word a key: a name that matches no capability must pass
    // through unchanged.
    EXPECT_EQ(readable_text("row_standardized w, not a key"), "row_standardized w, not a key");
    // Rows come first in the size: four inner lists of three values are a 4 x 3 matrix.
    EXPECT_EQ(read_value_text("[[0, 1, 0], [1, 0, 1], [0, 1, 0], [1, 1, 1]]"), "a 4 x 3 matrix");
    // A fraction of just ".0" is dropped, but 2.50 keeps its final zero, since the value is shown
    // as it was written and not reformatted.
    EXPECT_EQ(read_value_text("12.0, 15.0, 2.50"), "12, 15, 2.50");
    // Rows of unequal length have no single column count, so the text is left as it is rather than
    // given a false size.
    EXPECT_EQ(read_value_text("[[1, 2], [3]]"), "[[1, 2], [3]]");
    EXPECT_EQ(read_value_text("WGS84"), "WGS84");
}

// The limit is 1500 characters, and a value of exactly that length is shown whole. One more
// character brings the cut and the mark, which come on top of the 1500.
TEST(AnswerTexts, LongValuesAreCutByCharactersNotBytes) {
    EXPECT_EQ(display_value_text(std::string(1500, '7')), std::string(1500, '7'));
    EXPECT_EQ(display_value_text(std::string(1501, '7')), std::string(1500, '7') + " \u2026");
    std::string wide;
    for (int i = 0; i < 1501; ++i) wide += "\u00e9";  // two bytes each
    std::string cut = display_value_text(wide);
    // 1500 characters of two bytes make 3000, the blank adds one byte and the ellipsis three:
    // 3004. A cut counted in bytes would stop at half the characters and could split one.
    EXPECT_EQ(cut.size(), 1500u * 2 + 4);
    EXPECT_TRUE(cut.ends_with(" \u2026"));
    // These 3000 bytes are 1500 characters, so nothing may be cut. The substring ends between two
    // characters because each takes two bytes.
    EXPECT_EQ(display_value_text(wide.substr(0, 1500 * 2)), wide.substr(0, 1500 * 2));
}

// A long list is cut after a whole value and says how many values it holds
// (a 90 x 90 weights matrix is 8,100); lists inside a sentence are cut alike.
TEST(AnswerTexts, LongListsSayHowManyValuesTheyHold) {
    // Each row takes 540 characters, so the whole matrix has 48,780 and lies far above the limit
    // of a displayed value.
    std::string matrix = "[";
    for (int i = 0; i < 90; ++i) {
        matrix += i ? ", [" : "[";
        for (int j = 0; j < 90; ++j) matrix += j ? ", 0.25" : "0.25";
        matrix += "]";
    }
    matrix += "]";
    std::string shown = display_value_text(matrix);
    EXPECT_LE(qv::utf8_length(shown), 1500u + 20u);
    EXPECT_TRUE(shown.ends_with("0.25, \u2026 (8100 values)")) << shown.substr(shown.size() - 40);
    EXPECT_TRUE(shown.starts_with("[[0.25, 0.25"));

    // One long and one short list share the sentence, to show that each list is judged on its own:
    // the matrix is cut, [1, 2, 3] stays, and the words between and after them survive.
    std::string sentence = "Using distances " + matrix + " and heights [1, 2, 3], the method checks.";
    std::string short_form = shorten_long_lists(sentence);
    EXPECT_TRUE(short_form.starts_with("Using distances [[0.25"));
    EXPECT_NE(short_form.find(", \u2026 (8100 values) and heights [1, 2, 3], the method checks."), std::string::npos)
        << short_form;
    EXPECT_LE(qv::utf8_length(short_form), 400u);
    EXPECT_EQ(shorten_long_lists("no lists [1, 2] here"), "no lists [1, 2] here");
    // Text without a list has a limit of its own, 6000 characters, and ends in the plain mark
    // since there are no values to count.
    EXPECT_EQ(shorten_long_lists(std::string(7000, 'a')), std::string(6000, 'a') + " \u2026");
}

TEST(AnswerTexts, ValueSizesDropFromFortyOneCharacters) {
    std::string forty(40, '1'), forty_one(41, '1');
    std::string forty_wide;
    // At three bytes each, these would pass for 120 characters if the size were chosen by bytes,
    // and the value would be drawn small although it fits.
    for (int i = 0; i < 40; ++i) forty_wide += "\u2212";  // 40 characters, 120 bytes
    EXPECT_EQ(large_value_size(forty), 30.0f);
    EXPECT_EQ(large_value_size(forty_wide), 30.0f);
    EXPECT_EQ(large_value_size(forty_one), 17.0f);
    EXPECT_EQ(row_value_size(forty), 22.0f);
    EXPECT_EQ(row_value_size(forty_one), 15.0f);
}

TEST(AnswerTexts, AssumptionsLine) {
    // No assumptions give an empty text, not a bare "Assumes:", so a caller can tell that there is
    // nothing to show.
    EXPECT_EQ(assumptions_line({}), "");
    EXPECT_EQ(assumptions_line({"a"}), "Assumes: a");
    EXPECT_EQ(assumptions_line({"a", "b"}), "Assumes: a; b");
    // in the signs of the conditions beside it
    EXPECT_EQ(assumptions_line({"latitude from -90 to 90", "|latitude| <= 80"}),
              "Assumes: latitude from \u221290 to 90; |latitude| \u2264 80");
}

// The label takes 0.42 of the row, held between 96 and 250. The value gets what is left after the
// label, 80 for a unit box if there is one, and 22 more in either case: 400 - 168 - 80 - 22 = 130.
// At 150 that sum would be -48, so the minimum of 50 applies and the three widths together exceed
// the row.
TEST(InputRows, WidthsOfLabelUnitAndValue) {
    struct Case {
        float available;
        bool unit;
        float label, value;
    } cases[] = {
        {200, false, 96, 82},    // label held at its minimum
        {400, true, 168, 130},   // 0.42 A
        {400, false, 168, 210},  // 80 wider without the unit box
        {1000, true, 250, 648},  // label held at its maximum
        {150, true, 96, 50},     // value held at its minimum
    };
    for (const Case& c : cases) {
        InputRowWidths w = input_row_widths(c.available, c.unit);
        EXPECT_FLOAT_EQ(w.label, c.label) << c.available;
        EXPECT_FLOAT_EQ(w.value, c.value) << c.available << " " << c.unit;
        EXPECT_FLOAT_EQ(w.unit, c.unit ? 80.0f : 0.0f);
    }
    EXPECT_EQ(input_columns(819.0f), 1);
    EXPECT_EQ(input_columns(820.0f), 2);
}

// Builds an input with no value and no choices, which is the state the closed texts and hints
// start from.
InputField field(std::string symbol, std::string type, bool required, std::string si_unit = "") {
    InputField f;
    f.symbol = std::move(symbol);
    // Read from the field and not from the parameter, which has just been moved from and no longer
    // has a dependable content.
    f.meaning = "what " + f.symbol + " is";
    f.type = std::move(type);
    f.required = required;
    f.si_unit = std::move(si_unit);
    return f;
}

TEST(InputRows, UnitsHintsAndClosedTexts) {
    EXPECT_TRUE(has_unit_field(field("s", "number", true, "m")));
    // The unit "1" marks a dimensionless number, which gets no unit box, just like an empty unit.
    EXPECT_FALSE(has_unit_field(field("k", "number", true, "1")));
    EXPECT_FALSE(has_unit_field(field("k", "number", true, "")));

    EXPECT_EQ(value_hint(field("v", "vector", true)), "e.g. 1, 2, 3");
    // For a matrix the example of how to write it wins over "default", even though this input is
    // optional. A number needs no such example, so there the hint depends on whether it is
    // required.
    EXPECT_EQ(value_hint(field("m", "matrix", false)), "e.g. [[1, 2], [3, 4]]");
    EXPECT_EQ(value_hint(field("x", "number", false)), "default");
    EXPECT_EQ(value_hint(field("x", "number", true)), "");

    EXPECT_EQ(input_label_text(field("x", "number", true)), "what x is");
    EXPECT_EQ(input_label_text(field("x", "number", false)), "what x is (optional)");

    // One field is changed step by step here, so the order matters: empty and optional reads
    // "default", empty and required reads "choose", and a set value is shown whether or not the
    // input is required.
    InputField ellipsoid = field("ellipsoid", "choice", false);
    ellipsoid.choices = {"WGS84", "GRS80"};
    EXPECT_TRUE(is_dropdown(ellipsoid));
    EXPECT_EQ(choice_closed_text(ellipsoid), "default");
    ellipsoid.required = true;
    EXPECT_EQ(choice_closed_text(ellipsoid), "choose");
    ellipsoid.value = "GRS80";
    EXPECT_EQ(choice_closed_text(ellipsoid), "GRS80");
    EXPECT_EQ(dropdown_choices(ellipsoid), (std::vector<std::string>{"WGS84", "GRS80"}));
    // A boolean needs no choices of its own: the list supplies true and false.
    EXPECT_EQ(dropdown_choices(field("b", "boolean", true)), (std::vector<std::string>{"true", "false"}));
    EXPECT_FALSE(is_dropdown(field("v", "vector", true)));
}

TEST(InputRows, TargetLeavesItsInputOutAndNamesTheFindBox) {
    CapabilityForm form;
    form.inputs = {field("a", "number", true), field("b", "number", true), field("c", "number", true)};
    // The result holds positions in the form's inputs, not copies. With b as the target, c
    // therefore keeps its position 2 instead of moving up to 1.
    EXPECT_EQ(shown_inputs(form), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(find_closed_text(form), "");
    form.target = "b";
    EXPECT_EQ(shown_inputs(form), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(find_closed_text(form), "b   what b is");
    form.target = "z";  // names no input: every input stays, the box shows the text
    EXPECT_EQ(shown_inputs(form), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(find_closed_text(form), "z");
}

// The model's name is the same for each hit made here, so where a label adds it, the model id must
// have made the difference.
SearchHit hit(std::string key, std::string name, std::string_view model_id = kModelId) {
    SearchHit h;
    h.key = std::move(key);
    h.name = std::move(name);
    h.model = "Other analytics";
    h.model_id = model_id;
    return h;
}

class ReadingTexts : public ::testing::Test {
protected:
    QuestionReading reading;
    OpenCapability open;
    // The framework builds a new fixture for each test, so tests may change the reading and the
    // open capability freely. Both start with the same key, which makes the reading the primary
    // one.
    void SetUp() override {
        reading.capability = hit("geo_geodesic_destination", "Geodesic destination");
        reading.outcome = "NEEDS_INPUT";
        reading.message = "It needs distance.";
        reading.values = {{"lat1", "52.0", ""}, {"distance", "100", "km"}};
        open.key = "geo_geodesic_destination";
        open.title = "Geodesic destination";
    }
};

TEST_F(ReadingTexts, PrimaryReadingThatLacksAnInput) {
    ASSERT_TRUE(reading_is_primary(reading, open));
    EXPECT_EQ(reading_row_label(reading, true), "Closest match");
    // The values carry just their symbols, and the text names them by meaning. The number loses
    // its ".0", and a unit follows where there is one.
    EXPECT_EQ(reading_values_text(reading), "with latitude of the start point = 52, geodesic distance travelled = 100 km");
    // A value the reading assumed is said as an assumption only, never as given.
    reading.values.push_back({"ellipsoid", "WGS84", ""});
    reading.assumed.push_back({"ellipsoid", "WGS84", "WGS84, since the question names no ellipsoid"});
    EXPECT_EQ(reading_values_text(reading), "with latitude of the start point = 52, geodesic distance travelled = 100 km");
    EXPECT_TRUE(shows_reading_message(reading, true, open));

    ComputeAnswer unsolved;
    // The blanks and the line break around the message must not count when it is compared with the
    // reading's, or the same sentence would stand on both cards.
    unsolved.message = "  It needs distance.\n";
    open.answer = unsolved;
    EXPECT_FALSE(shows_reading_message(reading, true, open));  // the answer card says it already
    open.answer->message = "Another failure.";
    EXPECT_TRUE(shows_reading_message(reading, true, open));
    // A solved answer does not hide the reading's message even if its own text is equal: just an
    // unsolved one counts as having said it.
    open.answer->solved = true;
    open.answer->message = "It needs distance.";
    EXPECT_TRUE(shows_reading_message(reading, true, open));
    // The outcome is still NEEDS_INPUT, yet once the reading is answered the message goes and the
    // label turns to "Read as".
    reading.answered = true;
    EXPECT_FALSE(shows_reading_message(reading, true, open));
    EXPECT_EQ(reading_row_label(reading, true), "Read as");
}

TEST_F(ReadingTexts, RowLabelByOutcome) {
    struct Case {
        const char* outcome;
        bool primary;
        const char* label;
    } cases[] = {{"", true, "Closest match"},          {"AMBIGUOUS", true, "Closest match"},
                 {"NEEDS_INPUT", false, "Read as"},     {"SOLVED", true, "Read as"},
                 {"OUT_OF_SCOPE", true, "Read as"}};
    for (const Case& c : cases) {
        reading.outcome = c.outcome;
        EXPECT_EQ(reading_row_label(reading, c.primary), c.label) << c.outcome;
    }
    // With no values the text is empty, without a leftover "with".
    reading.values.clear();
    EXPECT_EQ(reading_values_text(reading), "");
}

// "Read as" names the capability as its page is titled, whatever result was asked.
TEST_F(ReadingTexts, TitleIsTheCapabilitysOwn) {
    // Target and headline vary from row to row, and are absent or differ in places, to show that
    // neither finds its way into the title.
    struct Case {
        std::optional<std::string> target;
        bool primary;
        const char* title;
        const char* headline;
    } cases[] = {
        {"distance", true, "Midpoint of a geodesic on the ellipsoid", "lat_mid"},
        {"northing", true, "Latitude and longitude to UTM coordinates", "easting"},
        {"count", true, "Network service area", "nodes"},
        {"distance", false, "Midpoint of a geodesic on the ellipsoid", "lat_mid"},
        {std::nullopt, true, "UTM zone", "zone"},
    };
    for (const Case& c : cases) {
        reading.target = c.target;
        EXPECT_EQ(reading_title(reading, c.primary, c.title, c.headline), c.title) << c.title;
    }
}

TEST_F(ReadingTexts, ChosenAlternativeListsTheReadingFirstWithModelNames) {
    reading.alternatives = {hit("geo_geodesic_inverse", "Geodesic inverse"), hit("x_key", "Far away", "other_model"),
                            hit("geo_rhumb_destination", "Rhumb destination")};
    open.key = "geo_rhumb_destination";  // the user chose the third reading
    EXPECT_FALSE(reading_is_primary(reading, open));
    EXPECT_FALSE(shows_reading_message(reading, false, open));
    EXPECT_EQ(reading_row_label(reading, false), "Read as");
    // The opened reading is left out, the reading's own capability comes first, and the remaining
    // alternatives keep their order. Just the hit with another model id gets the model's name
    // behind it.
    EXPECT_EQ(other_reading_labels(reading, open),
              (std::vector<std::string>{"Geodesic destination", "Geodesic inverse", "Far away \u00b7 Other analytics"}));
}

// The banner's question row keeps the question's lines: a pasted table
// keeps its rows, tabs become blanks, blank lines around it go.
TEST(ReadingQuestionRow, KeepsTheLinesAsTyped) {
    // A tab becomes three blanks, and "\r\n" counts as one break. An empty line between two lines
    // of text stays, because just those at the start and end are dropped, as are the blanks behind
    // the last line.
    struct Case {
        const char* question;
        std::vector<std::string> lines;
    } cases[] = {
        {"Gini of this:\nzone\tpop\r\nA\t120\nB\t80\n\n", {"Gini of this:", "zone   pop", "A   120", "B   80"}},
        {"\n| x | y |\n|---|---|\n| 1 | 2 |", {"| x | y |", "|---|---|", "| 1 | 2 |"}},
        {"Distance from 51.5, -0.12\n\nto 48.85, 2.35", {"Distance from 51.5, -0.12", "", "to 48.85, 2.35"}},
        {"from 1,2 to 3,4  ", {"from 1,2 to 3,4"}},
    };
    for (const Case& c : cases) EXPECT_EQ(question_row_lines(c.question), c.lines) << c.question;
}

// The ask box wraps its text itself: blanks where a line breaks become
// breaks, byte for byte, and the breaks the user typed stay theirs
// through an edit.
TEST(AskBoxWrap, BlanksBreakLinesAndFollowEdits) {
    // Measuring each byte as one unit makes the widths below plain character counts. With a width
    // of 10, "the quick" takes 9 and fits, while " brown" would bring it to 15 and so goes to the
    // next line.
    const TextMeasure chars = [](std::string_view t) { return static_cast<float>(t.size()); };
    struct Case {
        const char* text;
        float width;
        const char* shown;
    } cases[] = {
        {"the quick brown fox jumps", 10, "the quick\nbrown fox\njumps"},
        {"the quick", 10, "the quick"},
        {"a verylongwordhere b", 6, "a\nverylongwordhere\nb"},  // a word wider than the line stays whole
        {"one two\nthree four five", 10, "one two\nthree four\nfive"},
        {"two  blanks here", 8, "two \nblanks\nhere"},
    };
    for (const Case& c : cases) {
        SoftWrapped wrapped = soft_wrap(c.text, c.width, chars);
        EXPECT_EQ(wrapped.shown, c.shown) << c.text;
        // A wrap must be fully reversible: the soft positions tell the breaks it made from the
        // typed ones, and turning just those back into blanks gives the original text. With two
        // blanks in a row, one becomes the break and the other stays in front of it.
        EXPECT_EQ(without_soft_breaks(wrapped.shown, wrapped.soft), c.text) << c.text;
    }
    // Typing before a wrap's break moves it; one typed after the edit stays.
    SoftWrapped wrapped = soft_wrap("one two\nthree four five", 10, chars);  // soft break after "four"
    // The comma goes in at byte 3, so the soft break moves from 18 to 19. The typed break moves
    // from 7 to 8 and must not be taken for a soft one.
    const std::string edited = "one, two\nthree four\nfive";
    std::vector<std::size_t> carried = carry_soft_breaks(wrapped.shown, edited, wrapped.soft);
    EXPECT_EQ(without_soft_breaks(edited, carried), "one, two\nthree four five");
    // Deleting the break itself joins the words; the typed break stays.
    const std::string joined = "one two\nthree fourfive";
    // The carried positions must no longer hold the deleted break. Otherwise a blank would be
    // written over a letter of the joined word.
    EXPECT_EQ(without_soft_breaks(joined, carry_soft_breaks(wrapped.shown, joined, wrapped.soft)), joined);
}

TEST(ReadingFit, FourLabelsOfThirtyCharacters) {
    std::vector<std::string> labels(4, std::string(30, 'x'));  // 4 x (210 + 34) = 976
    EXPECT_FALSE(other_readings_fit(labels, 1000.0f));
    // The width given is the banner's, of which 120 is not room for labels: 1095 leaves 975, one
    // short of the 976 needed, and 1096 is an exact fit, which counts as fitting.
    EXPECT_FALSE(other_readings_fit(labels, 1095.0f));
    EXPECT_TRUE(other_readings_fit(labels, 1096.0f));
    EXPECT_EQ(more_readings_text(4), "4 more \u25be");
}

TEST(ReadingApplies, OnlyForTheCapabilityTheReadingOpened) {
    DesktopApp app;
    OpenCapability open;
    open.key = "geo_geodesic_inverse";
    QuestionReading reading;
    reading.capability = hit("geo_geodesic_destination", "Geodesic destination");
    reading.alternatives = {hit("geo_geodesic_inverse", "Geodesic inverse")};
    // Without a reading there is nothing to apply, whatever capability is open.
    EXPECT_FALSE(reading_applies(app, open));
    app.question_reading = reading;
    // The pair holds the model id and the key of what the reading opened. Two conditions must both
    // hold: this key is the open one, and the open capability is the reading's own or one of its
    // alternatives.
    app.reading_capability = std::pair<std::string, std::string>(std::string(kModelId), "geo_geodesic_inverse");
    EXPECT_TRUE(reading_applies(app, open));  // an alternative
    app.reading_capability->second = "geo_geodesic_destination";
    EXPECT_FALSE(reading_applies(app, open));  // the reading opened another capability
    // Now the opened and the open key agree with each other, so this case fails on the second
    // condition alone.
    app.reading_capability->second = "geo_utm_zone";
    open.key = "geo_utm_zone";
    EXPECT_FALSE(reading_applies(app, open));  // neither the capability nor an alternative
}

}  // namespace
}  // namespace desk
