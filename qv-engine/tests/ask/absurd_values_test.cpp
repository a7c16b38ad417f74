/*
 * Tests how an input's meaning is sorted into a kind of value, which numbers are absurd for each
 * kind, and how a doubt about such a number is worded. The first test surrounds the telling words
 * with random nouns, the second goes through a table of kinds and values, and the third runs both
 * steps together on a small procedure with its read values.
 */
#include <random>
#include <string>

#include "qv-engine/src/ask/choosing/absurd_values.hpp"

#include <gtest/gtest.h>

namespace {

// Made-up nouns, syllables joined at random: no table of the reader knows them.
struct MadeUpWords {
    std::mt19937 rng;
    std::string noun() {
        static constexpr const char* kSyllables[] = {"zor", "blat", "quim", "flur", "bix", "tan", "drom", "vel",
                                                     "kop", "snar", "rib", "gu", "pell", "wix", "trun", "mab"};
        // The upper bound 15 is the last index of the sixteen syllables and has to follow the
        // array when it changes; a noun has two or three of them.
        std::uniform_int_distribution<int> pick(0, 15), count(2, 3);
        std::string w;
        for (int n = count(rng); n > 0; --n) w += kSyllables[pick(rng)];
        return w;
    }
};

// Only the meaning and, for scalars, the type vary between the tests; the symbol "v" is a
// placeholder that a test replaces where the name matters.
qv::ProcedureInput input(std::string meaning, std::string type = "vector") {
    qv::ProcedureInput in;
    in.symbol = "v";
    in.kind = "number";
    in.type = std::move(type);
    in.meaning = std::move(meaning);
    return in;
}

// The kind is read from the head of the input's meaning, whatever the words
// around it: what is counted, where, of what.
TEST(AbsurdValues, KindsComeFromTheHeadOfTheMeaning) {
    // The fixed seed repeats the same nouns on each run with the same standard library, and the
    // trace below prints the pair that failed.
    MadeUpWords words{std::mt19937(20261216)};
    for (int i = 0; i < 200; ++i) {
        const std::string a = words.noun(), b = words.noun();
        SCOPED_TRACE(a + " " + b);
        EXPECT_EQ(qv::value_kind_of(input("populations of the " + a + "s (any order)")), qv::ValueKind::WholeCount);
        EXPECT_EQ(qv::value_kind_of(input(a + " population at " + b + "s 0 .. n-1")), qv::ValueKind::WholeCount);
        EXPECT_EQ(qv::value_kind_of(input(a + " count in each " + b)), qv::ValueKind::WholeCount);
        EXPECT_EQ(qv::value_kind_of(input("scale denominator (1 : " + a + ")", "number")), qv::ValueKind::MapScale);
        EXPECT_EQ(qv::value_kind_of(input("number of pixels across " + a, "integer")), qv::ValueKind::ImagePixels);
        // densities, weights and masses of people are no counts of them
        EXPECT_EQ(qv::value_kind_of(input("population densities at those " + a + "s")), qv::ValueKind::Other);
        // The word "population" stands only in the bracketed example here, while the head is
        // "weight", so it must not make the input a count.
        EXPECT_EQ(qv::value_kind_of(input("weight of each " + a + " (e.g. population)")), qv::ValueKind::Other);
        EXPECT_EQ(qv::value_kind_of(input(a + " masses (e.g. populations)")), qv::ValueKind::Other);
        EXPECT_EQ(qv::value_kind_of(input("number of " + a + "s", "integer")), qv::ValueKind::Other);
        EXPECT_EQ(qv::value_kind_of(input(a + " " + b, "number")), qv::ValueKind::Other);
    }
}

// The rows pin the edges: a map scale of 99 is absurd and 100 is not, and a count fails for a
// fraction (8.9) or a negative number (-3) while 0 is a fair count.
TEST(AbsurdValues, EachKindHasItsAbsurdValues) {
    const struct {
        qv::ValueKind kind;
        double value;
        bool absurd;
    } cases[] = {
        {qv::ValueKind::MapScale, 25.0, true},        {qv::ValueKind::MapScale, 99.0, true},
        {qv::ValueKind::MapScale, 100.0, false},      {qv::ValueKind::MapScale, 25000.0, false},
        {qv::ValueKind::WholeCount, 8.9, true},       {qv::ValueKind::WholeCount, -3.0, true},
        {qv::ValueKind::WholeCount, 0.0, false},      {qv::ValueKind::WholeCount, 8900000.0, false},
        {qv::ValueKind::ImagePixels, 2.0, true},      {qv::ValueKind::ImagePixels, 5472.0, false},
        {qv::ValueKind::Other, 0.25, false},          {qv::ValueKind::Other, -1e9, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qv::absurd_for(c.kind, c.value).has_value(), c.absurd) << static_cast<int>(c.kind) << " " << c.value;
    }
}

// A doubt names the input and the value read, for every list that holds one.
TEST(AbsurdValues, DoubtsNameTheInputAndTheValue) {
    qv::Procedure p;
    p.inputs = {input("populations of the settlements (any order)"), input("population densities")};
    p.inputs[0].symbol = "populations";
    p.inputs[1].symbol = "D";
    const std::vector<qv::NamedInput> read = {
        {"populations", qv::InputValue::json(qv::json_array({qv::json_from_f64(8.9), qv::json_from_f64(2.0)}))},
        {"D", qv::InputValue::json(qv::json_array({qv::json_from_f64(0.5)}))},
    };
    // Exactly one doubt is expected from three values: 2.0 is a whole count, and 0.5 belongs to
    // the densities, whose kind has no absurd values. The bracketed "(any order)" is dropped from
    // the wording, and the symbol takes its place.
    EXPECT_EQ(qv::absurd_value_doubts(p, read),
              (std::vector<std::string>{"the populations of the settlements (populations) is read as 8.9, but 8.9 is "
                                        "no count of whole people or things"}));
}

}  // namespace
