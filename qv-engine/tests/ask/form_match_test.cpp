#include "qv-engine/src/ask/forms/form_match.hpp"

#include <gtest/gtest.h>

#include "qv-engine/src/ask/notation/text_values.hpp"

namespace qv {
namespace {

std::vector<Token> question_tokens(const std::string& text) {
    std::vector<Token> tokens = tokenize_text(text);
    auto [start, end] = trim_question_tokens(tokens);
    return std::vector<Token>(tokens.begin() + static_cast<std::ptrdiff_t>(start),
                              tokens.begin() + static_cast<std::ptrdiff_t>(end));
}

FormIndexEntry entry_of(const std::string& text, std::vector<FormSlot> slots = {}) {
    FormIndexEntry entry;
    entry.tokens = question_tokens(text);
    entry.exact.assign(entry.tokens.size(), 0);
    entry.outcome = "SOLVED";
    entry.key = "geo_test";
    entry.slots = std::move(slots);
    return entry;
}

// "I:12", "F:0.05", "T:-5", "J:[1,2]": the kind and JSON text of a value.
std::string show(const InputValue& v) {
    const char tag = "JTIF"[static_cast<int>(v.kind())];
    return std::string(1, tag) + ":" + json_write(input_value_to_json(v));
}

std::string read_one(const FormIndexEntry& entry, const std::string& question) {
    std::optional<std::vector<NamedInput>> read = match_form_tokens(entry, question_tokens(question));
    if (!read) return "absent";
    std::string out;
    for (const NamedInput& in : *read) out += (out.empty() ? "" : " ") + in.name + "=" + show(in.value);
    return out;
}

TEST(MatchFormTokens, SlotReadings) {
    struct Case {
        const char* form;
        SlotKind kind;
        std::size_t position;
        const char* question;
        const char* read;
    };
    const Case cases[] = {
        {"n = 10", NumericSlot{true}, 2, "n = 12", "v=I:12"},
        {"n = 10", NumericSlot{true}, 2, "n = 12.5", "absent"},
        {"n = 10", NumericSlot{true}, 2, "n = 1e16", "absent"},
        {"n = 10", NumericSlot{false}, 2, "n = 12.5", "v=F:12.5"},
        {"n = 10", NumericSlot{false}, 2, "n = 1e999", "absent"},
        {"rate 3 %", PercentSlot{}, 1, "rate 5 %", "v=F:0.05"},
        {"x = 7", LiteralSlot{"", true}, 2, "x = 5", "v=T:\"-5\""},
        {"x = 7", LiteralSlot{"", true}, 2, "x = +5", "v=T:\"-5\""},
        {"x = 7", LiteralSlot{"", true}, 2, "x = -5", "v=T:\"5\""},
        {"x = 7 m", LiteralSlot{"m", false}, 2, "x = 300000 m", "v=T:\"300000 m\""},
        {"x = 7 m", LiteralSlot{"m", true}, 2, "x = 300000 m", "v=T:\"-300000 m\""},
        {"d = 7 km", QuantitySlot{"km"}, 2, "d = 100 km", "v=F:100000.0"},
        {"t = 7 degC", QuantitySlot{"degC"}, 2, "t = 20 degC", "v=F:293.15"},
        {"t = 7 furlong", QuantitySlot{"furlong"}, 2, "t = 20 furlong", "absent"},
        {"v = [1, 2, 3]", ListElementSlot{1, true}, 2, "v = [1, 7, 3]", "v=I:7"},
        {"v = [1, 2, 3]", ListElementSlot{1, true}, 2, "v = [4, 7, 3]", "absent"},
        {"v = [1, 2, 3]", ListElementSlot{1, true}, 2, "v = [1, 7]", "absent"},
        {"v = [1, 2, 3]", ListElementSlot{1, true}, 2, "v = [1, [7], 3]", "absent"},
        {"v = [1, 2, 3]", ListElementSlot{1, false}, 2, "v = [1.0, 7.5, 3]", "v=F:7.5"},
        {"m = [[1, 2], [3, 4]]", WholeListSlot{}, 2, "m = [[5, 6]]", "v=J:[[5,6]]"},
        {"m = [[1, 2], [3, 4]]", WholeListSlot{}, 2, "m = [5, 6]", "absent"},
        {"v = (8, 9)", ListTextSlot{true}, 2, "v = (1, 2)", "v=T:\"[1, 2]\""},
        {"v = (8, 9)", ListTextSlot{false}, 2, "v = (1, 2)", "v=T:\"1, 2\""},
        {"v = [8, 9]", ListTextSlot{false}, 2, "v = [[1], [2]]", "absent"},  // depth 2 against 1
        {"n = 10", NumericSlot{false}, 2, "n = ten", "absent"},            // a word where a number stood
    };
    for (const Case& c : cases) {
        FormIndexEntry entry = entry_of(c.form, {token_form_slot("v", c.kind, c.position)});
        EXPECT_EQ(read_one(entry, c.question), c.read) << c.form << " / " << c.question;
    }
}

TEST(MatchFormTokens, WordsOutsideSlots) {
    const std::string form = "Albers equal-area forward: lat = 40, lon = -100, ellipsoid = GRS80, zone = 40.0";
    FormIndexEntry entry = entry_of(form, {token_form_slot("lat", NumericSlot{false}, 6),
                                          token_form_slot("lon", NumericSlot{false}, 10),
                                          fixed_form_slot("ellipsoid", json_string("GRS80"))});
    const std::string read = "lat=F:41.0 lon=F:-99.5 ellipsoid=T:\"GRS80\"";
    struct Case {
        const char* question;
        const char* read;
    };
    const Case cases[] = {
        {"Albers equal-area forward: lat = 41, lon = -99.5, ellipsoid = GRS80, zone = 40.0", read.c_str()},
        {"albers equal-area Forward: lat = 41, lon = -99.5, ellipsoid = GRS80, zone = 40.0", read.c_str()},
        {"Albers Equal-Area forward: lat = 41, lon = -99.5, ellipsoid = GRS80, zone = 40.0", "absent"},
        {"Please albers equal-area forward: lat = 41, lon = -99.5, ellipsoid = GRS80, zone = 40.0?", read.c_str()},
        {"ALBERS equal-area forward: lat = 41, lon = -99.5, ellipsoid = GRS80, zone = 40.0", "absent"},
        {"Albers equal-area forward: lat = 41, lon = -99.5, ellipsoid = grs80, zone = 40.0", "absent"},
        {"Albers equal-area forward: lat = 41, lon = -99.5, ellipsoid = WGS84, zone = 40.0", "absent"},
        {"Albers equal-area forward: lat = 41, lon = -99.5, ellipsoid = GRS80, zone = 40", "absent"},
        {"Albers equal-area forward: lat = 41, please lon = -99.5, ellipsoid = GRS80, zone = 40.0", "absent"},
        {"Albers equal-area forward: lat = 41 lon = -99.5, ellipsoid = GRS80, zone = 40.0", "absent"},
        {"Albers equal-area forward: LAT = 41, lon = -99.5, ellipsoid = GRS80, zone = 40.0", "absent"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_one(entry, c.question), c.read) << c.question;
}

TEST(MatchFormTokens, ListsExactFlagsAndSlotlessEntries) {
    FormIndexEntry lists = entry_of("sum of [1, 2]");
    EXPECT_EQ(read_one(lists, "sum of [1,2]"), "");
    EXPECT_EQ(read_one(lists, "Sum of [ 1 , 2 ]"), "");
    EXPECT_EQ(read_one(lists, "sum of [1, 3]"), "absent");

    // A unit after a literal slot must be written as documented, even a long one.
    FormIndexEntry unit = entry_of("x = 5 Metres", {token_form_slot("x", LiteralSlot{"Metres", false}, 2)});
    EXPECT_EQ(read_one(unit, "x = 6 metres"), "x=T:\"6 Metres\"");
    unit.exact[3] = 1;
    EXPECT_EQ(read_one(unit, "x = 6 metres"), "absent");
    EXPECT_EQ(read_one(unit, "x = 6 Metres"), "x=T:\"6 Metres\"");

    FormIndexEntry fixed = entry_of("the usual case", {fixed_form_slot("n", *json_number_from_text("3")),
                                                       fixed_form_slot("e", json_string("WGS84"))});
    EXPECT_EQ(read_one(fixed, "The usual case"), "n=I:3 e=T:\"WGS84\"");
    EXPECT_EQ(read_one(fixed, "the unusual case"), "absent");
}

TEST(IsExactWord, ShortOrInnerCapitals) {
    const std::pair<const char*, bool> cases[] = {
        {"km", true}, {"dB", true}, {"UTM", true}, {"WGS84", true}, {"pH", true},
        {"Albers", false}, {"the", false}, {"The", false}, {"IS", false}, {"5", false}, {"\u00C9CEF", true},
    };
    for (const auto& [text, exact] : cases) {
        EXPECT_EQ(is_exact_word(tokenize_text(text).at(0)), exact) << text;
    }
}

TEST(ListDepth, FirstEntryChain) {
    EXPECT_EQ(list_depth(*parse_list_value("[1, 2]")), 1u);
    EXPECT_EQ(list_depth(*parse_list_value("[[1, 2], [3, 4]]")), 2u);
    EXPECT_EQ(list_depth(*parse_list_value("[]")), 1u);
    EXPECT_EQ(list_depth(*parse_list_value("[[]]")), 2u);
    EXPECT_EQ(list_depth(*parse_list_value("[1, [[2]]]")), 1u);
}

}  // namespace
}  // namespace qv
