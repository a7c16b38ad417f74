/*
 * Checks how a documented question, with its inputs and its check examples, is turned into an
 * index entry whose slots say which tokens may vary and which inputs stay fixed. Helpers assemble
 * the form as JSON text, pass it through read_form_entry and print the resulting slots in a
 * compact notation that the tables compare. Plain forms use an empty pack, while formula forms
 * need a pack with a relation and kinds. The last tests call the steps of the verification
 * directly: comparing values, finding changed tokens and inputs, and filtering candidates.
 */
#include "qv-engine/src/ask/forms/form_entry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "qv-engine/src/ask/forms/form_verify.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/tests/ask/ask_fixtures.hpp"

namespace qv {
namespace {

// EXPECT is used because the fatal ASSERT macros need a function that returns void. After a parse
// error the test is marked as failed but goes on with whatever value the parser left.
JsonValue json(const std::string& text) {
    JsonParseResult parsed = json_parse(text);
    EXPECT_FALSE(parsed.error) << text;
    return parsed.value;
}

std::string kind_name(const SlotKind& kind) {
    if (const auto* s = std::get_if<NumericSlot>(&kind)) return s->as_integer ? "Int" : "Num";
    if (std::holds_alternative<PercentSlot>(kind)) return "Pct";
    // The suffix goes in the brackets, so a plain literal in metres prints as Lit[m] and a negated
    // one without a unit as Neg[].
    if (const auto* s = std::get_if<LiteralSlot>(&kind)) return (s->negate ? "Neg[" : "Lit[") + s->suffix + "]";
    if (const auto* s = std::get_if<QuantitySlot>(&kind)) return "Qty[" + s->form_unit + "]";
    if (const auto* s = std::get_if<ListElementSlot>(&kind)) return "Elem" + std::to_string(s->entry_index);
    if (std::holds_alternative<WholeListSlot>(kind)) return "List";
    // This last branch assumes a ListTextSlot. std::get throws for any other alternative, so a new
    // slot kind needs its own branch above.
    return std::get<ListTextSlot>(kind).bracket ? "Text[]" : "Text";
}

// "lat@6:Num ellipsoid=\"GRS80\"": token slots with position and kind, fixed slots with their JSON.
std::string slots_of(const FormIndexEntry& entry) {
    std::string out;
    // Slots are printed in stored order, so the expected strings pin that order as well.
    for (const FormSlot& s : entry.slots) {
        if (!out.empty()) out += ' ';
        out += s.is_fixed() ? s.name + "=" + json_write(*s.fixed_value)
                            : s.name + "@" + std::to_string(s.position) + ":" + kind_name(s.kind);
    }
    return out;
}

// A solved form of `q` with `inputs` and one check per (question, inputs) pair.
std::string solved_form(const std::string& q, const std::string& inputs,
                        const std::vector<std::pair<std::string, std::string>>& checks, bool with_checks = true) {
    // The question is pasted in without escaping, so it must not contain quotes or backslashes,
    // and the inputs must already be valid JSON.
    std::string form = "{\"q\": \"" + q + "\", \"outcome\": \"SOLVED\", \"key\": \"geo_test\", \"inputs\": " + inputs;
    // Leaving out the checks member is not the same as passing an empty array: for "a = 5" the
    // first gives a@2:Int and the second a=5.
    if (with_checks) {
        form += ", \"checks\": [";
        for (std::size_t k = 0; k < checks.size(); ++k) {
            form += (k ? ", " : "") + std::string("{\"q\": \"") + checks[k].first + "\", \"inputs\": " + checks[k].second + "}";
        }
        form += "]";
    }
    return form + "}";
}

// With no relations in the pack, the inputs of a form are read as plain values and not as objects
// with an SI value.
const ModelPack& empty_pack() {
    static const ModelPack pack = test::pack_from_json(R"({"kinds": {}, "relations": []})");
    return pack;
}

std::optional<FormIndexEntry> entry_of(const std::string& form) { return read_form_entry(empty_pack(), json(form)); }

// Takes the form as JSON text and reports a rejected form as "absent", so a table can compare both
// results as strings.
std::string slots_of(const std::string& form) {
    std::optional<FormIndexEntry> entry = entry_of(form);
    return entry ? slots_of(*entry) : "absent";
}

// The four rejected forms have, in turn, no question, a question that is not a string, a solved
// outcome without a key, and solved inputs that are not an object.
TEST(ReadFormEntry, UnsolvedAndIncompleteForms) {
    EXPECT_FALSE(entry_of(R"({"outcome": "SOLVED", "key": "k", "inputs": {}})"));
    EXPECT_FALSE(entry_of(R"({"q": 5, "outcome": "NEEDS_INPUT"})"));
    EXPECT_FALSE(entry_of(R"({"q": "a = 1", "outcome": "SOLVED", "inputs": {"a": 1}})"));
    EXPECT_FALSE(entry_of(R"({"q": "a = 1", "outcome": "SOLVED", "key": "k", "inputs": [1]})"));

    // A form that is not solved keeps its tokens and its outcome, but the documented key, target
    // and inputs are dropped.
    std::optional<FormIndexEntry> needs =
        entry_of(R"({"q": "What is the UTM zone of lat = 52.2?", "outcome": "NEEDS_INPUT", "key": "geo_utm_zone",
                     "target": "zone", "inputs": {"lat": 52.2}})");
    ASSERT_TRUE(needs);
    EXPECT_EQ(needs->tokens.size(), 6u);  // "what is the" and "?" trimmed
    EXPECT_EQ(needs->exact, std::vector<std::uint8_t>(6, 0));
    EXPECT_EQ(needs->outcome, "NEEDS_INPUT");
    EXPECT_EQ(needs->key, "");
    EXPECT_TRUE(needs->slots.empty());
    EXPECT_FALSE(needs->target);

    // An outcome that is not a string is read as empty instead of rejecting the form. The missing
    // key does no harm, since only a solved form needs one.
    std::optional<FormIndexEntry> other = entry_of(R"({"q": "zz = 1", "outcome": 3})");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->outcome, "");
}

TEST(ReadFormEntry, AlbersFormWithOneCheckPerNumber) {
    const std::string q = "Albers equal-area forward: lat = 40, lon = -100, lat1 = 29.5, lat2 = 45.5, lat0 = 23, "
                          "lon0 = -96, ellipsoid = GRS80";
    const std::string inputs = R"({"lat": 40.0, "lon": -100.0, "lat1": 29.5, "lat2": 45.5, "lat0": 23.0, "lon0": -96.0, "ellipsoid": "GRS80"})";
    std::vector<std::pair<std::string, std::string>> checks;
    struct Change {
        const char* from;
        const char* to;
        const char* documented;
    };
    // Each row holds the number in the question, its replacement, and the value the check
    // documents for it. The rows run parallel to the names below.
    const Change changes[] = {{"40", "41", "41.0"},     {"-100", "-101", "-101.0"}, {"29.5", "30.5", "30.5"},
                              {"45.5", "46.5", "46.5"}, {"23", "24", "24.0"},       {"-96", "-97", "-97.0"}};
    const char* names[] = {"lat", "lon", "lat1", "lat2", "lat0", "lon0"};
    for (std::size_t k = 0; k < 6; ++k) {
        // The search includes "= " so that it hits a value and not digits elsewhere. The 2 added
        // to the length covers those two characters.
        std::string check_q = q;
        check_q.replace(check_q.find(std::string("= ") + changes[k].from), 2 + std::strlen(changes[k].from),
                        std::string("= ") + changes[k].to);
        JsonValue check_inputs = json(inputs);
        json_set(check_inputs, names[k], json(changes[k].documented));
        checks.emplace_back(check_q, json_write(check_inputs));
    }
    std::optional<FormIndexEntry> entry = entry_of(solved_form(q, inputs, checks));
    ASSERT_TRUE(entry);
    // Commas count as tokens and a signed number is one token, which is why the values lie four
    // positions apart. No check changes the ellipsoid, so it stays fixed.
    EXPECT_EQ(slots_of(*entry), "lat@6:Num lon@10:Num lat1@14:Num lat2@18:Num lat0@22:Num lon0@26:Num ellipsoid=\"GRS80\"");
    EXPECT_EQ(entry->key, "geo_test");

    auto read = [&](const std::string& question) {
        std::vector<Token> tokens = tokenize_text(question);
        return match_form_tokens(*entry, tokens);
    };
    // The lower-case first word still matches. The values come back in slot order, with lon0 at
    // index 5 and the fixed ellipsoid after it at index 6.
    std::optional<std::vector<NamedInput>> values = read(
        "albers equal-area forward: lat = 10, lon = 20, lat1 = 30, lat2 = 40, lat0 = 50, lon0 = 60, ellipsoid = GRS80");
    ASSERT_TRUE(values);
    EXPECT_EQ(values->at(5).value.as_float(), 60.0);
    EXPECT_EQ(values->at(6).value.as_text(), "GRS80");
    // The ellipsoid is fixed, so another name at that token means no match at all, not a new
    // value.
    EXPECT_FALSE(read("Albers equal-area forward: lat = 10, lon = 20, lat1 = 30, lat2 = 40, lat0 = 50, lon0 = 60, "
                      "ellipsoid = WGS84"));
}

// An input prints as name@position when a check confirms that its value follows that token, and as
// name=value when it stays fixed. A fixed slot is the fallback whenever the evidence is missing or
// contradictory.
TEST(ReadFormEntry, CandidatesAndChecks) {
    struct Case {
        const char* what;
        std::string form;
        const char* slots;
    };
    // In the row on checks without a verdict, the first check changes two tokens, the second is
    // shorter and the third differs at four tokens, so none of them counts. The fourth changes
    // token 6 alone, from 7 to 9, and b follows, so b varies while a stays 5. In the row before
    // it, one check confirms a but another turns 9 into 8, and that single contradiction makes a
    // fixed again. A bracketed list is one token: in the row with two lists they sit at 2 and 6.
    const Case cases[] = {
        {"a quantity as text with its unit",
         solved_form("x = -338796.0 m", R"({"x": "-338796.0 m"})", {{"x = -300000.0 m", R"({"x": "-300000.0 m"})"}}),
         "x@2:Lit[m]"},
        {"a text holding only a number", solved_form("d = 51", R"({"degrees": "51"})", {{"d = 52", R"({"degrees": "52"})"}}),
         "degrees=\"51\""},
        {"an integer, a percentage and a unit read from numbers",
         solved_form("n = 12, p = 5 %, d = 2 km", R"({"n": 12, "p": 0.05, "d": 2000})",
                     {{"n = 13, p = 5 %, d = 2 km", R"({"n": 13, "p": 0.05, "d": 2000})"},
                      {"n = 12, p = 7 %, d = 2 km", R"({"n": 12, "p": 0.07, "d": 2000})"},
                      {"n = 12, p = 5 %, d = 3 km", R"({"n": 12, "p": 0.05, "d": 3000})"}}),
         "n@2:Int p@6:Pct d@11:Qty[km]"},
        {"two inputs with one value", solved_form("a = 5", R"({"a": 5, "b": 5})", {{"a = 6", R"({"a": 6, "b": 5})"}}),
         "a=5 b=5"},
        {"one value at two places", solved_form("a = 5, b = 5", R"({"a": 5})", {{"a = 6, b = 5", R"({"a": 6})"}}),
         "a=5"},
        {"a second 2 elsewhere", solved_form("x = 2 and 2 more", R"({"x": 2})", {{"x = 3 and 2 more", R"({"x": 3})"}}),
         "x=2"},
        {"a 2 after ^ does not count", solved_form("x = 2 in m^2", R"({"x": 2})", {{"x = 3 in m^2", R"({"x": 3})"}}),
         "x@2:Int"},
        {"an empty checks array", solved_form("a = 5", R"({"a": 5})", {}), "a=5"},
        {"no checks array", solved_form("a = 5", R"({"a": 5})", {}, false), "a@2:Int"},
        {"a check that changes two inputs at one token",
         solved_form("a = 5, b = 7", R"({"a": 5, "b": 7})", {{"a = 6, b = 7", R"({"a": 6, "b": 8})"}}), "a=5 b=7"},
        {"a verified candidate rejected by another check",
         solved_form("a = 5, b = 7", R"({"a": 5, "b": 7})",
                     {{"a = 6, b = 7", R"({"a": 6, "b": 7})"}, {"a = 9, b = 7", R"({"a": 8, "b": 7})"}}),
         "a=5 b=7"},
        {"checks of another length or two changed tokens give no verdict",
         solved_form("a = 5, b = 7", R"({"a": 5, "b": 7})",
                     {{"a = 6, b = 8", R"({"a": 6, "b": 8})"}, {"a = 6", R"({"a": 6})"}, {"b = 8, a = 5", R"({"a": 5, "b": 8})"},
                      {"a = 5, b = 9", R"({"a": 5, "b": 9})"}}),
         "a=5 b@6:Int"},
        {"list entries", solved_form("v = [8, 6, 6, 3]", R"({"n": 3, "m": 6})", {{"v = [8, 6, 6, 4]", R"({"n": 4, "m": 6})"}}),
         "n@2:Elem3 m=6"},
        {"a whole list and a list as text",
         solved_form("a = [1, 2], b = (3, 4)", R"({"a": [1, 2], "b": "3, 4"})",
                     {{"a = [1, 5], b = (3, 4)", R"({"a": [1, 5], "b": "3, 4"})"},
                      {"a = [1, 2], b = (3, 6)", R"({"a": [1, 2], "b": "3, 6"})"}}),
         "a@2:List b@6:Text"},
        {"a matrix as text never agrees with a list",
         solved_form("m = [[0, 1], [1, 0]]", R"({"m": "0, 1; 1, 0"})", {{"m = [[0, 2], [1, 0]]", R"({"m": "0, 2; 1, 0"})"}}),
         "m=\"0, 1; 1, 0\""},
    };
    for (const Case& c : cases) EXPECT_EQ(slots_of(c.form), c.slots) << c.what;

    // This relies on the quantity with a unit staying the first row. Its tokens are x, =, the
    // number and m, and only the unit carries the flag.
    std::optional<FormIndexEntry> literal = entry_of(cases[0].form);
    ASSERT_TRUE(literal);
    EXPECT_EQ(literal->exact, (std::vector<std::uint8_t>{0, 0, 0, 1}));
}

TEST(ReadFormEntry, OnlyTheFirst32ChecksCount) {
    // Puts the given number of useless checks, each changing both numbers, before the one check
    // that can confirm a.
    auto form_with_verifier_at = [](std::size_t at) {
        std::vector<std::pair<std::string, std::string>> checks(at, {"a = 6, b = 8", R"({"a": 6, "b": 8})"});
        checks.emplace_back("a = 6, b = 7", R"({"a": 6, "b": 7})");
        return solved_form("a = 5, b = 7", R"({"a": 5, "b": 7})", checks);
    };
    // Index 31 is the 32nd check and is still read. Index 32 is the 33rd, so its evidence is
    // ignored and a stays fixed.
    EXPECT_EQ(slots_of(form_with_verifier_at(31)), "a@2:Int b=7");
    EXPECT_EQ(slots_of(form_with_verifier_at(32)), "a=5 b=7");
}

// A pack with one relation, for the forms of formula capabilities.
ModelPack formula_pack() {
    // The two temperature kinds share dimension and unit and differ only in the difference flag,
    // which decides whether the Celsius offset is applied.
    ModelPack pack = test::pack_from_json(R"({"kinds": {
        "length": {"dim": ["0", "1"], "unit": "m"},
        "temperature": {"dim": ["0", "0", "0", "0", "1"], "unit": "K"},
        "temperature_difference": {"dim": ["0", "0", "0", "0", "1"], "unit": "K", "difference": true},
        "ratio": {"dim": [], "unit": "1"}}, "relations": []})");
    Relation r;
    r.key = "heat";
    // The element type of the list is deduced from the first pair, so the others can be plain
    // braces.
    for (const auto& [name, kind] : {std::pair{"d", "length"}, {"t", "temperature"}, {"dt", "temperature_difference"},
                                     {"q", "ratio"}}) {
        RelationSymbol s;
        s.name = name;
        s.kind = kind;
        r.symbols.push_back(s);
    }
    pack.relations.push_back(std::move(r));
    return pack;
}

TEST(ReadFormEntry, FormulaForms) {
    const ModelPack pack = formula_pack();
    auto slots = [&](const std::string& form) {
        std::optional<FormIndexEntry> entry = read_form_entry(pack, json(form));
        return entry ? slots_of(*entry) : "absent";
    };
    const std::string q = "d = 5 km, t = 20 degC, dt = 3 degC, q = -0.5, n = 7";
    // Formula inputs are documented as objects with an SI value. For example, 20 degC is 293.15
    // for t, but 3 degC is 3.0 for the difference dt. The question has q = -0.5 while the input is
    // 0.5, which calls for a negated literal.
    const std::string inputs =
        R"({"d": {"si": 5000.0}, "t": {"si": 293.15}, "dt": {"si": 3.0}, "q": {"si": 0.5}, "n": {"si": 7}})";
    // Replaces the first occurrence only, so the text to replace must be specific enough to hit
    // the intended value. The matching SI value is changed along with it to keep the check
    // consistent.
    auto check = [&](const char* from, const char* to, const char* name, const char* si) {
        std::string check_q = q;
        check_q.replace(check_q.find(from), std::strlen(from), to);
        JsonValue in = json(inputs);
        json_set(in, name, json(std::string("{\"si\": ") + si + "}"));
        return std::pair{check_q, json_write(in)};
    };
    // The key has to equal that of the relation in the pack, or the inputs would not be read as
    // formula symbols.
    const std::string form = "{\"q\": \"" + q + "\", \"outcome\": \"SOLVED\", \"key\": \"heat\", \"inputs\": " + inputs +
                             ", \"checks\": [" + [&] {
                                 std::string out;
                                 for (auto [cq, ci] : {check("5 km", "6 km", "d", "6000"), check("20 degC", "25 degC", "t", "298.15"),
                                                       check("3 degC", "4 degC", "dt", "4.0"), check("-0.5", "-0.75", "q", "0.75")}) {
                                     out += (out.empty() ? "" : ", ") + ("{\"q\": \"" + cq + "\", \"inputs\": " + ci + "}");
                                 }
                                 return out;
                             }() + "]}";
    // n names no symbol of the relation, so it keeps its SI value as a fixed slot.
    EXPECT_EQ(slots(form), "d@2:Lit[km] t@7:Lit[degC] dt@12:Lit[degC] q@17:Neg[] n=7.0");

    // The form's own inputs come before its checks, so find hits those first, and 14 is the length
    // of the replaced text. One input without an SI object is enough to reject the whole form.
    std::string no_si = form;
    no_si.replace(no_si.find("\"n\": {\"si\": 7}"), 14, "\"n\": 7");
    EXPECT_EQ(slots(no_si), "absent");
}

TEST(FormValuesAgree, Table) {
    struct Case {
        const char* a;
        const char* b;
        bool formula;
        bool agree;
    };
    // Numbers agree within a small tolerance: 0.30000000000000004 matches 0.3, but 1.001 does not
    // match 1. A number too large for a double does not agree even with itself. A list written as
    // text agrees with a real list, with or without brackets, whereas a matrix does not, and 5
    // does not agree with the text "5". Objects ignore member order but not the spelling of
    // numbers, so 1 and 1.0 differ there. With the formula flag both sides need an SI value, and
    // those are compared with tolerance.
    const Case cases[] = {
        {"40.0", "40", false, true},
        {"1", "1.001", false, false},
        {"0.30000000000000004", "0.3", false, true},
        {"1e400", "1e400", false, false},
        {"\"1,2\"", "\"[1, 2.0]\"", false, true},
        {"\"[1, 2]\"", "\"[1, 2, 3]\"", false, false},
        {"\"1,2\"", "[1, 2.0000001]", false, true},
        {"[1, 2]", "\"1, 2\"", false, true},
        {"\"0, 1; 1, 0\"", "[[0, 1], [1, 0]]", false, false},
        {"\"-300000.0 m\"", "\"-300000.0 m\"", false, true},
        {"\"-300000 m\"", "\"-300000.0 m\"", false, true},
        {"\"-300000 m\"", "\"-300000 km\"", false, false},
        {"\"GRS80\"", "\"GRS80\"", false, true},
        {"\"GRS80\"", "\"grs80\"", false, false},
        {"true", "true", false, true},
        {"{\"a\": 1, \"b\": 2}", "{\"b\": 2, \"a\": 1}", false, true},
        {"{\"a\": 1}", "{\"a\": 1.0}", false, false},
        {"5", "\"5\"", false, false},
        {"{\"si\": 1.0}", "{\"si\": 1.0000000001}", true, true},
        {"{\"si\": 1.0}", "{\"si\": 1.1}", true, false},
        {"{\"si\": 1.0}", "1.0", true, false},
        {"{\"si\": 1.0}", "{\"x\": 1.0}", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(form_values_agree(json(c.a), json(c.b), c.formula), c.agree) << c.a << " / " << c.b;
    }
}

TEST(SlotVerification, Operations) {
    std::vector<Token> a = tokenize_text("x = 1, y = 2");
    std::vector<Token> b = tokenize_text("x = 1.0, y = 3");
    // Position 2 is reported although 1 and 1.0 are equal in value, so this comparison is stricter
    // than token_lists_agree, which accepts 1e0 against 1.0000000000001.
    EXPECT_EQ(differing_token_positions(a, b, 0, a.size()), (std::vector<std::size_t>{2, 6}));
    // The end of the range is exclusive: the difference at 6 is left out.
    EXPECT_EQ(differing_token_positions(a, b, 3, 6), (std::vector<std::size_t>{}));
    EXPECT_FALSE(token_lists_agree(a, b));
    EXPECT_TRUE(token_lists_agree(tokenize_text("x = 1e0 m"), tokenize_text("x = 1.0000000000001 m")));

    // A removed input (a), a changed one (c) and an added one (d) all count as changed, while b
    // stays within the tolerance.
    EXPECT_EQ(changed_input_names(json(R"({"a": 1, "b": 2, "c": 3})"), json(R"({"b": 2.0000001, "c": 4, "d": 5})"), false),
              (NameSet{"a", "c", "d"}));

    // Two candidates share token 2 on purpose, since one number may explain several inputs until a
    // check separates them.
    CandidateMap map{{"a", SlotPlace{2, NumericSlot{}}}, {"b", SlotPlace{2, ListElementSlot{1, false}}},
                     {"c", SlotPlace{4, PercentSlot{}}}};
    NameSet at2 = candidates_at_position(map, 2);
    // Sorting keeps the test independent of the order in which the map yields its names.
    std::sort(at2.begin(), at2.end());
    EXPECT_EQ(at2, (NameSet{"a", "b"}));
    // The filter edits its argument in place, so it runs on a copy and the full map stays
    // available for the last call.
    CandidateMap kept = map;
    // Rejection outweighs confirmation: c is in both lists and goes, and b goes because it was
    // never confirmed. Only a remains.
    keep_verified_candidates(kept, {"a", "c"}, {"c"});
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept.contains("a"));
    keep_verified_candidates(map, {}, {});
    EXPECT_TRUE(map.empty());
}

TEST(SlotVerification, CandidatesReadTheCheck) {
    const ModelPack pack = formula_pack();
    std::vector<Token> check = tokenize_text("lat = 41, lon = 7");
    CandidateMap map{{"lat", SlotPlace{2, NumericSlot{false}}}};
    // The candidate reads 41 at token 2 and the documented value is 41.0, so it passes. Each call
    // below breaks one condition: the two name lists differ, the documented value is 42.0, or lat
    // is not documented at all.
    EXPECT_TRUE(verify_slot_candidates({"lat"}, {"lat"}, map, pack, "k", check, json(R"({"lat": 41.0})"), false));
    EXPECT_FALSE(verify_slot_candidates({"lat"}, {"lon"}, map, pack, "k", check, json(R"({"lat": 41.0})"), false));
    EXPECT_FALSE(verify_slot_candidates({"lat"}, {"lat"}, map, pack, "k", check, json(R"({"lat": 42.0})"), false));
    EXPECT_FALSE(verify_slot_candidates({"lat"}, {"lat"}, map, pack, "k", check, json(R"({"lon": 41.0})"), false));

    // Formula readings compare through the SI value of the symbol's kind.
    struct Case {
        const char* name;
        const char* check;
        const char* si;
    };
    // The same text "20 degC" must give 293.15 for t and 20.0 for dt, which shows that the
    // symbol's kind and not the unit alone decides the conversion.
    const Case cases[] = {{"d", "d = 5 km", "5000.0"}, {"t", "t = 20 degC", "293.15"}, {"dt", "dt = 20 degC", "20.0"}};
    for (const Case& c : cases) {
        // The suffix is what follows the last space, so "d = 5 km" gives km, and token 2 is the
        // number before it.
        CandidateMap m{{c.name, SlotPlace{2, LiteralSlot{std::string(c.check).substr(std::string(c.check).rfind(' ') + 1), false}}}};
        std::vector<Token> tokens = tokenize_text(c.check);
        const JsonValue documented = json(std::string("{\"") + c.name + "\": {\"si\": " + c.si + "}}");
        EXPECT_TRUE(verify_slot_candidates({c.name}, {c.name}, m, pack, "heat", tokens, documented, true)) << c.check;
    }
}

}  // namespace
}  // namespace qv
