// The shapes of words that size a person's thing, state a rate or claim a
// result: which numbers they cover and which noun they tell of. Whether a
// reading says them aside is weighed elsewhere, against the capability.
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/placement/claimed_results.hpp"
#include "qv-engine/src/ask/placement/stated_rates.hpp"
#include "qv-engine/src/ask/placement/thing_sizes.hpp"

#include <gtest/gtest.h>

namespace {

// The position of the n-th token whose text is `text`.
std::size_t at(const std::vector<qv::Token>& tokens, const std::string& text, int nth = 0) {
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].text == text && nth-- == 0) return k;
    }
    ADD_FAILURE() << "no token " << text;
    return 0;
}

TEST(ThingSizes, SidesOfASizeAndTheirNoun) {
    struct Row {
        const char* text;
        const char* side;  // a number of the size
        const char* noun;  // the noun it tells of, or "" for none
        std::size_t sides;
    };
    const Row rows[] = {
        {"burrows in the 60 x 40 m paddock", "60", "paddock", 2},
        {"burrows in the 60 x 40 m paddock", "40", "paddock", 2},
        {"a 60 m x 40 m pen", "40", "pen", 2},
        {"a 60 by 40 by 3 m tank", "3", "tank", 3},
        {"the plot (100 m x 100 m, area 1 ha)", "100", "plot", 2},
        // no unit: a count of cells, not a size
        {"a 3 x 3 window of cells", "3", "", 0},
        // four sides are no size of a thing
        {"the 2 x 3 x 4 x 5 m crate", "3", "", 0},
        // sides of two kinds
        {"the 60 m x 40 s flurb", "60", "", 0},
        // a bare product is no size
        {"60 x 40 m, please", "60", "", 0},
    };
    for (const Row& r : rows) {
        const std::vector<qv::Token> tokens = qv::tokenize_text(r.text);
        const std::optional<qv::SideOfSize> side = qv::side_of_size(tokens, at(tokens, r.side));
        if (std::string(r.noun).empty()) {
            EXPECT_FALSE(side) << r.text;
            continue;
        }
        ASSERT_TRUE(side) << r.text;
        EXPECT_EQ(tokens[side->noun].text, r.noun) << r.text;
        EXPECT_EQ(side->sides.size(), r.sides) << r.text;
    }
}

TEST(ThingSizes, ExtentsRightAfterTheirNoun) {
    struct Row {
        const char* text;
        const char* noun;  // "" for none
    };
    const Row rows[] = {
        {"Survey, vessel 78 m long: look angles", "vessel"},
        {"the runway 2.4 km wide.", "runway"},
        // a height may add to a height the capability takes
        {"the mast 78 m high: look angles", ""},
        // said of a place's thing in a sentence of its own
        {"The tower at Zorblat is 78 m long.", ""},
        // the clause goes on: the length may be what is asked about
        {"a road 78 m long from the gate", ""},
    };
    for (const Row& r : rows) {
        const std::vector<qv::Token> tokens = qv::tokenize_text(r.text);
        std::size_t number = 0;
        for (std::size_t t = 0; t < tokens.size(); ++t) {
            if (tokens[t].kind == qv::TokenKind::Number) number = t;
        }
        const std::optional<qv::UnitReading> unit = qv::read_unit_tokens(tokens, number);
        ASSERT_TRUE(unit) << r.text;
        const std::optional<std::size_t> noun = qv::extent_of_noun_before(tokens, number, *unit);
        if (std::string(r.noun).empty()) {
            EXPECT_FALSE(noun) << r.text;
        } else {
            ASSERT_TRUE(noun) << r.text;
            EXPECT_EQ(tokens[*noun].text, r.noun) << r.text;
        }
    }
}

TEST(ThingSizes, RatesOverABaseQuantity) {
    const std::vector<qv::Token> pace = qv::tokenize_text("my pace count is 61 double paces per 100 m, so");
    const std::optional<qv::StatedRate> from_count = qv::rate_at(pace, at(pace, "61"));
    const std::optional<qv::StatedRate> from_base = qv::rate_at(pace, at(pace, "100"));
    ASSERT_TRUE(from_count);
    ASSERT_TRUE(from_base);
    EXPECT_EQ(from_count->numerator, from_base->numerator);
    EXPECT_EQ(from_count->base, at(pace, "100"));
    EXPECT_FALSE(qv::is_dimensionless(from_count->dim));  // a count per length
    // a length per length is a ratio, the kind of a map's scale
    const std::vector<qv::Token> scale = qv::tokenize_text("at 1 cm per 250 m");
    const std::optional<qv::StatedRate> ratio = qv::rate_at(scale, at(scale, "1"));
    ASSERT_TRUE(ratio);
    EXPECT_TRUE(qv::is_dimensionless(ratio->dim));
    // no rate: nothing counted, no number after "per", a value of a run
    for (const char* text : {"about 61 per 100 m", "61 paces per km", "12, 61 paces per 100 m"}) {
        const std::vector<qv::Token> tokens = qv::tokenize_text(text);
        EXPECT_FALSE(qv::rate_at(tokens, at(tokens, "61"))) << text;
    }
}

TEST(ThingSizes, ClaimsOfAResultNotOfAnInput) {
    qv::Procedure p;
    p.inputs.push_back(qv::ProcedureInput{});
    p.inputs.back().symbol = "lat";
    p.outputs.push_back(qv::ProcedureOutput{});
    p.outputs.back().symbol = "s";
    struct Row {
        const char* text;
        const char* claimed;  // "" for none
    };
    const Row rows[] = {
        {"my teacher says s is 4 lol", "s"},
        {"the app claims s = 4", "s"},
        {"my teacher says lat is 4", ""},    // an input's value, stated
        {"s is 4", ""},                      // no one says it: a value
        {"she says it. Then s is 4", ""},    // the saying ends with its sentence
        {"my teacher says S is 4", ""},      // a one-letter symbol is written as it is
    };
    for (const Row& r : rows) {
        const std::vector<qv::Token> tokens = qv::tokenize_text(r.text);
        const std::optional<std::string> claim = qv::claimed_result(tokens, at(tokens, "4"), p);
        EXPECT_EQ(claim.value_or(""), r.claimed) << r.text;
    }
}

}  // namespace
