// Data pasted as records and rows: items whose values are named alike on
// every line ("B1: x 15, y 20, depth 2.8"), grids of decimal commas parted
// by semicolons with no heading, pairs parted by slashes under their
// heading, values joined by arrows, items after the bracket naming their
// columns, headings of bare words, a grid of 0/1 under its layout, pairs of neighbours after their
// phrase, shares in brackets after their labels, and the D8 codes
// written with an ellipsis. Each reads into the inputs shown; records whose
// columns cannot be told apart, and commas that may group thousands, are
// refused, never guessed.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "question_reading.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PastedRecords, ReadIntoTheirInputs) {
    const geo_test::ReadingCase cases[] = {
        // rows of decimal commas parted by semicolons, no heading: a grid of decimals, not of points
        {"Small DEM, 2 m cells, row 0 = north, heights in m:\n58,9; 58,4; 58,0\n58,5; 57,7; 57,2\n58,2; 57,3; 56,6\n"
         "D8 flow accumulation of every cell?",
         "geo_d8_flow_accumulation",
         R"({"dem":[[58.9,58.4,58.0],[58.5,57.7,57.2],[58.2,57.3,56.6]],"cell_size":"2 m"})"},
        // named values: x and y by their names, the depth by its place after them
        {"Depth of the clay (m) at the borings, site grid in m:\nB1: x 15, y 20, depth 2.8\nB2: x 85, y 10, depth 3.4\n"
         "B3: x 160, y 35, depth 2.1\nB4: x 40, y 110, depth 3.9\nIDW estimate at x = 120, y = 85, power 2?",
         "geo_idw_interpolation",
         R"({"x":[15.0,85.0,160.0,40.0],"y":[20.0,10.0,35.0,110.0],"z":[2.8,3.4,2.1,3.9],"px":120.0,"py":85.0,)"
         R"("power":2.0})"},
        // "name=value" parted by semicolons with decimal commas, the level unnamed
        {"Levels at the wells (m a.s.l.):\nW1; x=120,0; y=45,5; 312,41\nW2; x=260,0; y=80,0; 311,87\n"
         "W3; x=180,5; y=210,0; 312,95\nIDW at x=200,0; y=120,0, power 2.",
         "geo_idw_interpolation",
         R"({"x":[120.0,260.0,180.5],"y":[45.5,80.0,210.0],"z":[312.41,311.87,312.95],"px":200.0,"py":120.0,)"
         R"("power":2.0})"},
        // a price in a record is its value, no number of context
        {"Sales with their positions in km:\nS1: x 1.85, y 4.33, $412/sq ft\nS2: x 2.62, y 3.71, $448/sq ft\n"
         "S3: x 1.14, y 3.96, $389/sq ft\nIDW (power 2) estimate at (2.05, 4.40)?",
         "geo_idw_interpolation",
         R"({"x":[1.85,2.62,1.14],"y":[4.33,3.71,3.96],"z":[412.0,448.0,389.0],"px":2.05,"py":4.4,"power":2.0})"},
        // arrows between single values: "38.4, 1.5" is no point
        {"Density by ring (km -> dwellings per ha): 0.5 -> 38.4, 1.5 -> 29.1, 2.5 -> 21.7, 3.5 -> 16.2. Density "
         "gradient D0 and b?",
         "geo_density_gradient", R"({"r":[0.5,1.5,2.5,3.5],"D":[38.4,29.1,21.7,16.2]})"},
        // pairs parted by a slash on lines of their own, under the heading of both halves
        {"Terrain profile, ground (m) / distance (m):\n312 / 0\n318 / 4000\n305 / 8000\n309 / 12000\n"
         "Observer height 12 m, target height 9 m, no curvature. Which points are visible?",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,4000.0,8000.0,12000.0],"z":[312.0,318.0,305.0,309.0],"observer_height":"12 m",)"
         R"("target_height":"9 m","curvature":"none"})"},
        // a heading of bare words over rows of as many numbers: the columns by their names
        {"density km\n12000 1\n8000 3\n5200 5\n3100 7\nWhat are D0 and b (density gradient)?", "geo_density_gradient",
         R"({"r":[1.0,3.0,5.0,7.0],"D":[12000.0,8000.0,5200.0,3100.0]})"},
        // a line of bare words whose words head no column names the rows under it, as before
        {"Slope and aspect (Horn), 10 m cells.\nElevations north first\n10 9 8\n9 8 7\n8 7 6", "geo_slope_aspect_horn",
         R"({"window":[[10.0,9.0,8.0],[9.0,8.0,7.0],[8.0,7.0,6.0]],"cell_size":"10 m"})"},
        // a distance with its unit and the value at it, side by side
        {"Density gradient: 1 km 12000, 3 km 8000, 5 km 5200, 7 km 3100, 9 km 2000", "geo_density_gradient",
         R"({"r":[1.0,3.0,5.0,7.0,9.0],"D":[12000.0,8000.0,5200.0,3100.0,2000.0]})"},
        // the codes written with an ellipsis are the capability's own: no values
        {"D8 flow direction of this DEM, 5 m cells, row 0 north (codes 1, 2, 4 ... 128):\n"
         "[[104.85, 104.6, 104.42], [104.55, 104.21, 104.05], [104.38, 103.97, 103.71]]",
         "geo_d8_flow_direction",
         R"({"dem":[[104.85,104.6,104.42],[104.55,104.21,104.05],[104.38,103.97,103.71]],"cell_size":"5 m"})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) {
        SCOPED_TRACE(c.question);
        geo_test::expect_read_and_solved(model, c);
    }
}

// Where the records or the rows do not say which value is which, nothing is solved.
TEST(PastedRecords, UnsettledRecordsAndRowsAreRefused) {
    const char* questions[] = {
        // the names change places from line to line
        "Depth at the borings:\nB1: x 15, y 20, depth 2.8\nB2: x 85, depth 10, y 3.4\nB3: x 160, y 35, depth 2.1\n"
        "IDW estimate at x = 120, y = 85, power 2?",
        // two values without a name: which is which cannot be told
        "Depth at the borings:\nB1: x 15, 20, 2.8\nB2: x 85, 10, 3.4\nB3: x 160, 35, 2.1\n"
        "IDW estimate at x = 120, y = 85, power 2?",
        // one column in two units
        "Depth at the borings:\nB1: x 15, y 20, 2.8 m\nB2: x 85, y 10, 3.4 ft\nB3: x 160, y 35, 2.1 m\n"
        "IDW estimate at x = 120, y = 85, power 2?",
        // pairs with a slash and no heading: which half is which is not said
        "Terrain profile:\n0 / 312\n4000 / 318\n8000 / 305\n12000 / 309\n"
        "Observer height 12 m, target height 9 m, no curvature. Which points are visible?",
        // the first item written otherwise: the tail of the list is not read alone
        "Density gradient: 1 km has 12000, 3 km 8000, 5 km 5200, 7 km 3100, 9 km 2000",
        // three digits after every comma: decimals or thousands
        "Small DEM, 2 m cells, heights in m:\n58,900; 58,400; 58,000\n58,500; 57,700; 57,200\n58,200; 57,300; 56,600\n"
        "Slope and aspect of the centre cell (Horn)?",
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const char* q : questions) {
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(geo_test::outcome_of(reply), "SOLVED") << q << "\n" << qv::json_write(reply);
    }
}

// Records labelled, named and introduced in made-up words: the names x and y
// place their columns, the made-up value name takes the measured values by
// its place, and the estimate is the inverse-distance one of those values.
TEST(PastedRecords, MadeUpLabelsAndValueNamesReadAsTheirColumns) {
    geo_test::MadeUpWords words(0x7ab1e5);
    const qv::DomainModel& model = geo::domain_model();
    for (int round = 0; round < 24; ++round) {
        words.next_question();
        const std::string prefix = words.name().substr(0, 2 + words.below(3));
        const std::string value_name = words.word();
        const bool equals = words.chance(0.5);
        const std::size_t n = 3 + words.below(4);
        std::vector<double> xs, ys, zs;
        std::string q = words.name() + " " + words.noun() + " at the " + words.noun() + ":\n";
        for (std::size_t i = 0; i < n; ++i) {
            xs.push_back(std::round(words.between(0.0, 500.0)));
            ys.push_back(std::round(words.between(0.0, 500.0)));
            zs.push_back(std::round(words.between(10.0, 90.0) * 10.0) / 10.0);
            auto num = [](double v) {
                std::string s = std::to_string(v);
                s.erase(s.find_last_not_of('0') + 1);
                if (s.back() == '.') s.pop_back();
                return s;
            };
            const std::string sep = equals ? "=" : " ";
            q += prefix + std::to_string(i + 1) + ": x" + sep + num(xs.back()) + ", y" + sep + num(ys.back()) + ", " +
                 value_name + sep + num(zs.back()) + "\n";
        }
        q += "IDW estimate at x = 250, y = 250 with power 2?";
        SCOPED_TRACE(q);
        double num = 0.0, den = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double d2 = (xs[i] - 250.0) * (xs[i] - 250.0) + (ys[i] - 250.0) * (ys[i] - 250.0);
            num += zs[i] / d2;
            den += 1.0 / d2;
        }
        const qv::JsonValue reply = qv::answer_question(model, q);
        ASSERT_EQ(geo_test::outcome_of(reply), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_idw_interpolation");
        const qv::JsonValue* estimate = geo_test::output_value(reply, "estimate");
        ASSERT_NE(estimate, nullptr) << qv::json_write(reply);
        const std::optional<double> got = qv::json_number_f64(*estimate);
        ASSERT_TRUE(got.has_value()) << qv::json_write(reply);
        EXPECT_NEAR(*got, num / den, 1e-9 * std::fabs(num / den));
    }
}

// Values joined by arrows, introduced by made-up nouns: the distances and
// the values of a profile, never points made of a value and the next distance.
TEST(PastedRecords, ArrowsBetweenSingleValuesMakeNoPoints) {
    geo_test::MadeUpWords words(0xa770);
    const qv::DomainModel& model = geo::domain_model();
    for (int round = 0; round < 12; ++round) {
        words.next_question();
        std::string q = words.name() + " " + words.noun() + " by distance from the centre: ";
        std::string r = "[", d = "[";
        double value = 40.0 + static_cast<double>(words.below(20));
        for (int k = 0; k < 5; ++k) {
            const std::string dist = std::to_string(k) + ".5";
            const std::string v = std::to_string(static_cast<int>(value)) + ".4";
            q += (k ? ", " : "") + dist + " -> " + v;
            r += (k ? "," : "") + dist;
            d += (k ? "," : "") + v;
            value *= 0.75;
        }
        q += ". Density gradient D0 and b?";
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_density_gradient") << qv::json_write(reply);
        const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
        ASSERT_NE(inputs, nullptr);
        EXPECT_EQ(qv::json_write(*inputs), R"({"r":)" + r + R"(],"D":)" + d + "]}");
        EXPECT_EQ(geo_test::outcome_of(reply), "SOLVED") << qv::json_write(reply);
    }
}

// A grid of 0/1 under its layout, "3 rows x 4": the values row by row, the
// weights those of the layout; a size after the second number is no layout.
TEST(PastedRecords, AGridOfZerosAndOnesReadsByItsRowsAndColumns) {
    const qv::DomainModel& model = geo::domain_model();
    const std::string grid = "1 = black:\n1 1 0 0\n1 1 1 0\n0 1 0 0\nRook adjacency. BB, BW and WW join counts?";
    const qv::JsonValue reply = qv::answer_question(model, "Which of the 12 cells (3 rows x 4, north to south) are black? " + grid);
    ASSERT_EQ(geo_test::outcome_of(reply), "SOLVED") << qv::json_write(reply);
    // rook joins of the grid: 6 black-black, 7 black-white, 4 white-white
    const std::pair<const char*, double> joins[] = {{"BB", 6.0}, {"BW", 7.0}, {"WW", 4.0}};
    for (const auto& [symbol, want] : joins) {
        const qv::JsonValue* got = geo_test::output_value(reply, symbol);
        ASSERT_NE(got, nullptr) << symbol;
        EXPECT_EQ(qv::json_number_f64(*got), want) << symbol;
    }
    const qv::JsonValue sized = qv::answer_question(model, "Which of the 12 cells (3 rows x 4 m) are black? " + grid);
    EXPECT_NE(geo_test::outcome_of(sized), "SOLVED") << qv::json_write(sized);
}

// Items on one line after the bracket that names their columns: a column
// the prose names and one of "all" of the noun, the whole, take the group
// counts and the totals whatever the nouns; a bracket naming more columns
// than the items hold (and their labels) reads none of them.
TEST(PastedRecords, ItemsAfterTheBracketThatNamesTheirColumns) {
    geo_test::MadeUpWords words(0x1743);
    const qv::DomainModel& model = geo::domain_model();
    for (int round = 0; round < 12; ++round) {
        words.next_question();
        const std::string group = words.word(), noun = words.noun(), prefix = words.name().substr(0, 1);
        std::string items, x = "[", t = "[";
        for (int k = 0; k < 4; ++k) {
            const int part = 50 + static_cast<int>(words.below(400)), whole = 1000 + static_cast<int>(words.below(900));
            items += (k ? "; " : "") + prefix + std::to_string(k + 1) + " " + std::to_string(part) + ", " + std::to_string(whole);
            x += (k ? "," : "") + std::to_string(part) + ".0";
            t += (k ? "," : "") + std::to_string(whole) + ".0";
        }
        const std::string q = "Per tract (" + group + ", all " + noun + "): " + items +
                              ". Isolation index and exposure index of the " + group + " group?";
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_segregation_exposure") << qv::json_write(reply);
        const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
        ASSERT_NE(inputs, nullptr);
        EXPECT_EQ(qv::json_write(*inputs), R"({"x":)" + x + R"(],"t":)" + t + "]}");
        EXPECT_EQ(geo_test::outcome_of(reply), "SOLVED") << qv::json_write(reply);

        const std::string four = "Per tract (" + group + ", " + words.word() + ", " + words.word() + ", all " + noun +
                                 "): " + items + ". Isolation index and exposure index of the " + group + " group?";
        EXPECT_NE(geo_test::outcome_of(qv::answer_question(model, four)), "SOLVED") << four;
    }
}

// Pairs of neighbours after a phrase that ends in a colon ("neighbours by
// common edge: D0-D1; ..."), labelled with any letter, Q among them (no
// question number): the weights of the pairs, the values in label order.
TEST(PastedRecords, NeighbourPairsAfterTheirPhrase) {
    geo_test::MadeUpWords words(0x9e1);
    const qv::DomainModel& model = geo::domain_model();
    const int values[] = {1, 1, 0, 1, 0, 0, 1, 0};
    const int pairs[][2] = {{0, 1}, {1, 2}, {2, 3}, {4, 5}, {5, 6}, {6, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int round = 0; round < 8; ++round) {
        words.next_question();
        const std::string prefix = round == 0 ? "Q" : words.name().substr(0, 1);
        std::string q = words.name() + " per " + words.word() + ", 1 = " + words.word() + ": ";
        for (int k = 0; k < 8; ++k) q += (k ? "; " : "") + prefix + std::to_string(k) + " " + std::to_string(values[k]);
        q += ". Neighbours by " + words.word() + " " + words.word() + ": ";
        for (std::size_t k = 0; k < std::size(pairs); ++k) {
            q += (k ? "; " : "") + prefix + std::to_string(pairs[k][0]) + "-" + prefix + std::to_string(pairs[k][1]);
        }
        q += ". How many BB, BW and WW joins?";
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        ASSERT_EQ(geo_test::outcome_of(reply), "SOLVED") << qv::json_write(reply);
        // joins of the pairs by hand: one black-black (Q0-Q1), eight black-white, one white-white (Q4-Q5)
        const std::pair<const char*, double> joins[] = {{"BB", 1.0}, {"BW", 8.0}, {"WW", 1.0}};
        for (const auto& [symbol, want] : joins) {
            const qv::JsonValue* got = geo_test::output_value(reply, symbol);
            ASSERT_NE(got, nullptr) << symbol;
            EXPECT_EQ(qv::json_number_f64(*got), want) << symbol;
        }
    }
}

// A heading of made-up words names no column: which is the distance and
// which the density is not said, and nothing is solved.
TEST(PastedRecords, AHeadingOfUnknownWordsPlacesNoColumn) {
    geo_test::MadeUpWords words(0xbea7);
    const qv::DomainModel& model = geo::domain_model();
    for (int round = 0; round < 8; ++round) {
        words.next_question();
        const std::string q = words.word() + " " + words.word() + "\n12000 1\n8000 3\n5200 5\n3100 7\n"
                              "What are D0 and b (density gradient)?";
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(geo_test::outcome_of(reply), "SOLVED") << q << "\n" << qv::json_write(reply);
    }
}

// Each item's part of its whole in brackets after its label, "Zorblat (120
// blicks of 400), Quimby (80 of 300)", the labels and the counted noun made
// up: the parts and the wholes; an item written without its bracket breaks
// the list, and nothing is read of it.
TEST(PastedRecords, SharesInBracketsAfterTheirLabels) {
    geo_test::MadeUpWords words(0x5a7e);
    const qv::DomainModel& model = geo::domain_model();
    for (int round = 0; round < 10; ++round) {
        words.next_question();
        const std::string noun = words.noun();
        std::string items, x = "[", t = "[";
        std::vector<std::string> names;
        for (int k = 0; k < 4; ++k) {
            const int part = 10 + static_cast<int>(words.below(200)), whole = 300 + static_cast<int>(words.below(300));
            items += (k ? ", " : "") + words.name() + " (" + std::to_string(part) + (k == 0 ? " " + noun : "") + " of " +
                     std::to_string(whole) + ")";
            x += (k ? "," : "") + std::to_string(part) + ".0";
            t += (k ? "," : "") + std::to_string(whole) + ".0";
        }
        const std::string q = "Isolation and exposure for " + items;
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_segregation_exposure") << qv::json_write(reply);
        const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
        ASSERT_NE(inputs, nullptr);
        EXPECT_EQ(qv::json_write(*inputs), R"({"x":)" + x + R"(],"t":)" + t + "]}");
        EXPECT_EQ(geo_test::outcome_of(reply), "SOLVED") << qv::json_write(reply);

        // the last item without its bracket: the run is written two ways
        std::string broken = q;
        broken.erase(broken.rfind('('), 1);
        broken.pop_back();
        EXPECT_NE(geo_test::outcome_of(qv::answer_question(model, broken)), "SOLVED") << broken;
    }
}

}  // namespace
