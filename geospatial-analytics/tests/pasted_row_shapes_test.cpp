// Rows of numbers pasted as people write them: between bars or semicolons,
// after labels that count them, under a stated shape, or as pairs under a
// heading that names both columns. Each is read whole or refused by name,
// never read by dropping or shifting a cell.
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::input_value;

// The numbers of a list input, or of each row of a matrix input; empty when none.
std::vector<double> numbers_of(const qv::JsonValue& v) {
    // Cells stay in their order and none is skipped, so a place in the result is the same place in
    // the reply's row.
    std::vector<double> out;
    // An item that is no number becomes NaN, which equals nothing, itself included. A comparison
    // with expected numbers then fails at that cell instead of passing over a shortened row.
    for (const qv::JsonValue& x : v.items) out.push_back(qv::json_number_f64(x).value_or(NAN));
    return out;
}

// Reads the named input as rows, each through numbers_of. The result can be compared with a
// made-up grid by ==, which checks the number of rows, the width of each and each value.
std::vector<std::vector<double>> matrix_input(const qv::JsonValue& reply, std::string_view symbol) {
    std::vector<std::vector<double>> rows;
    const qv::JsonValue* m = input_value(reply, symbol);
    // A missing input or one that is no array gives no rows. The grids in these tests have at
    // least three, so the caller's comparison fails with the reply printed and nothing null is
    // dereferenced.
    if (!m || m->kind != qv::JsonKind::Array) return rows;
    for (const qv::JsonValue& row : m->items) rows.push_back(numbers_of(row));
    return rows;
}

// Writes a row as it is pasted, with one space between cells and none before the first. One
// decimal is enough because made_up_grid rounds its values to tenths.
std::string row_text(const std::vector<double>& row) {
    std::string out;
    for (double v : row) out += (out.empty() ? "" : " ") + geo_test::fixed_text(v, 1);
    return out;
}

std::vector<std::vector<double>> made_up_grid(geo_test::MadeUpWords& words, std::size_t rows, std::size_t columns) {
    std::vector<std::vector<double>> grid(rows);
    for (auto& row : grid) {
        // Rounding to tenths keeps the value and its pasted text the same number, which the exact
        // comparisons in the tests rely on. For example 123.4567 becomes 1234.567, then 1235, then
        // 123.5.
        for (std::size_t c = 0; c < columns; ++c) row.push_back(std::round(words.between(100.0, 140.0) * 10.0) / 10.0);
    }
    return grid;
}

TEST(PastedRowShapes, RowsBetweenBarsOrSemicolonsFillTheWindow) {
    const qv::DomainModel& model = geo::domain_model();
    geo_test::MadeUpWords words(891217);
    for (int i = 0; i < 6; ++i) {
        words.next_question();
        const std::vector<std::vector<double>> grid = made_up_grid(words, 3, 3);
        // Even turns use semicolons and odd turns bars, so six turns try each separator three
        // times.
        const std::string sep = i % 2 ? " | " : "; ";
        std::string rows;
        for (const auto& row : grid) rows += (rows.empty() ? "" : sep) + row_text(row);
        const std::string question = "TRI, TPI and relief for the 3x3 around the " + words.word() + " (m): " + rows;
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        // A solved outcome alone would not show a shifted or dropped cell, so the whole window is
        // compared with the numbers that were pasted.
        EXPECT_EQ(matrix_input(reply, "window"), grid) << qv::json_write(reply);
    }
}

TEST(PastedRowShapes, LabelsThatCountTheRowsFillTheGrid) {
    const qv::DomainModel& model = geo::domain_model();
    geo_test::MadeUpWords words(891218);
    for (int i = 0; i < 6; ++i) {
        words.next_question();
        const std::string stem = words.word();
        const std::vector<std::vector<double>> grid = made_up_grid(words, 4, 5);
        std::string question = "Tile, 5 m cells, rows from north:\n";
        // The same stem with a running number labels each row. Since % binds tighter than +, the
        // count starts at 0 on even turns and at 1 on odd ones: stem0 to stem3, then stem1 to
        // stem4. The label's number must not end up in the grid as a sixth cell.
        for (std::size_t r = 0; r < grid.size(); ++r) question += stem + std::to_string(r + i % 2) + ": " + row_text(grid[r]) + "\n";
        question += "D8 flow direction grid?";
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(matrix_input(reply, "dem"), grid) << qv::json_write(reply);
    }
}

// A stated shape that agrees is read as the shape, not as values; one said
// in rows or columns that disagrees, and rows of unequal widths, are
// refused by name.
TEST(PastedRowShapes, StatedShapesAndUnequalRows) {
    const qv::DomainModel& model = geo::domain_model();
    geo_test::MadeUpWords words(891219);
    // One grid of 3 rows and 4 columns serves all the cases below, so only the stated shape
    // decides between solving and refusal.
    const std::vector<std::vector<double>> grid = made_up_grid(words, 3, 4);
    std::string lines;
    for (const auto& row : grid) lines += row_text(row) + "\n";
    // A shape may give both counts or the rows alone. "4 rows × 3 columns" is the subtle refusal:
    // it makes 12 cells like the real grid, so a check of the total alone would let it through.
    struct Case {
        std::string shape;
        bool solves;
    };
    const Case cases[] = {
        {"4 columns × 3 rows", true},
        {"3 rows by 4 columns", true},
        {"3 x 4", true},
        {"3 rows", true},
        {"5 columns × 3 rows", false},
        {"4 rows × 3 columns", false},
        {"6 rows", false},
    };
    for (const Case& c : cases) {
        words.next_question();
        const std::string question = "D8 flow direction of this " + words.word() + " DEM, " + c.shape + ", 10 m cells:\n" + lines + "Grid?";
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        if (c.solves) {
            EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            EXPECT_EQ(matrix_input(reply, "dem"), grid) << qv::json_write(reply);
        } else {
            EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            // The refusal must also give its reason. Another failure, such as a missing input,
            // would satisfy the outcome check but not this one.
            EXPECT_NE(qv::json_get_string(reply, "message").find("said to be"), std::string::npos) << qv::json_write(reply);
        }
    }
    // The middle row is one cell short in the first text (widths 3, 2, 3) and one cell long in the
    // second (3, 4, 3), so both padding and cutting a row to fit would be caught.
    for (const std::string rows : {"48.2 47.5 46.9 | 47.8 47.1 | 47.4 46.6 45.8", "48.2 47.5 46.9; 47.8 47.1 46.3 45.1; 47.4 46.6 45.8"}) {
        const std::string question = "TRI, TPI and relief for the window around the " + words.word() + " (m): " + rows;
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(qv::json_get_string(reply, "message").find("not all as long"), std::string::npos) << qv::json_write(reply);
    }
}

// Pairs under a heading that names both columns fill the profile; a heading
// whose second name is no word of the capability places nothing.
TEST(PastedRowShapes, PairsUnderAHeadingOfTwoNames) {
    const qv::DomainModel& model = geo::domain_model();
    geo_test::MadeUpWords words(891220);
    // Each pair holds the distance first and the ground elevation second, five pairs in all. The
    // expected list further down repeats the second numbers and must change with this text.
    const std::string pairs = "0 2012 | 800 1944 | 1600 1978 | 2400 1890 | 3200 1921";
    const std::string tail = ". Observer 10 m, target 2 m, with earth curvature and refraction. Which points are visible?";
    for (const std::string heading : {"Distances (m) and ground elevation (m)", "distance (m), ground (m)", "distance m : elevation m"}) {
        words.next_question();
        const std::string question = "Profile from the " + words.word() + " tower. " + heading + ": " + pairs + tail;
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        const qv::JsonValue* z = input_value(reply, "z");
        // This check ends the test when it fails, because the next line dereferences z.
        ASSERT_NE(z, nullptr) << qv::json_write(reply);
        // Taking the wrong column would give 0, 800, 1600 and so on, so this also shows that the
        // heading's order decided which number is the elevation.
        EXPECT_EQ(numbers_of(*z), (std::vector<double>{2012, 1944, 1978, 1890, 1921})) << qv::json_write(reply);
    }
    for (int i = 0; i < 4; ++i) {
        words.next_question();
        // The pairs and the closing sentence are the ones solved above. Here the made-up word
        // stands where the second column's name was.
        const std::string question = "Profile from the tower. Distances (m) and " + words.word() + " (m): " + pairs + tail;
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        // Any outcome but SOLVED will do here; unlike the shape tests, no wording of the message
        // is required.
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

}  // namespace
