/*
 * Runs JSON texts through load_pack and checks either the error text or the fields of the pack it
 * yields. Broken documents come from fixture files, while the small packs are written inline and
 * pass through load_ok. Those carry "kinds" and "relations" even when empty, because a load
 * without them fails before anything else can be checked. Many inline values have the wrong type
 * on purpose: they pin down which ones are dropped, which read as a default and which are kept as
 * written.
 */
#include "qv-engine/src/pack/pack.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fixture_files.hpp"

namespace {

using qv::load_pack;

// A failed load is recorded with its error and yields an empty pack, so the calling test runs on.
// Callers therefore assert a size or a pointer before they index into the result. EXPECT is needed
// here because gtest's ASSERT macros only work in functions that return void.
qv::ModelPack load_ok(const std::string& text) {
    qv::PackLoad load = load_pack(text);
    EXPECT_TRUE(load) << load.error;
    return load ? std::move(*load.pack) : qv::ModelPack{};
}

// Each malformed pack fails with the fault of its earliest step, even when a
// later step would fail too.
TEST(PackLoad, MalformedPacksFailWithTheFirstFaultInStepOrder) {
    struct Case {
        const char* file;
        const char* error;
    };
    // The error texts are compared whole, so rewording a message in the loader breaks its row
    // here.
    const Case cases[] = {
        {"01_syntax", "expected value at line 2 column 16"},
        {"02_no_kinds", "no kinds"},
        {"03_no_kinds_nor_relations", "no kinds"},
        {"04_bad_dimension", "bad dimension of speed"},
        {"05_no_relations", "no relations"},
        {"06_no_symbols", "no symbols"},
        {"07_order_unknown_symbol", "order names w, which is not among the symbols"},
        {"08_default_empty_string", "cannot parse float from empty string"},
        {"09_default_not_a_float", "invalid float literal"},
        {"10_default_not_a_number", "geo_rel: bad default"},
        {"11_no_forms", "no forms"},
        {"12_bad_forms", "bad forms"},
        {"13_form_without_terms", "expected a list"},
        {"14_form_without_form", "an expression node must be an object"},
        {"15_bad_variant", "unknown constant tau"},
        {"16_no_residual_bounded", "expected a list"},
        {"17_bad_output_expr", "bad number"},
        {"18_condition_without_diff", "an expression node must be an object"},
        {"19_equation_without_rhs", "an expression node must be an object"},
    };
    for (const Case& c : cases) {
        // The row "01_syntax" reads malformed/01_syntax.json.
        std::string text = qv_test::read_fixture(std::string("malformed/") + c.file + ".json");
        // An empty text ends the whole test here, whereas a wrong result below only marks its row
        // and lets the next one run.
        ASSERT_FALSE(text.empty()) << c.file;
        qv::PackLoad load = load_pack(text);
        EXPECT_FALSE(load) << c.file;
        EXPECT_EQ(load.error, c.error) << c.file;
    }
}

TEST(PackLoad, NonObjectDocumentAndEmptyTables) {
    // A list at the top level has no "kinds" entry, so it fails just as an object without one
    // does.
    EXPECT_EQ(load_pack("[1, 2]").error, "no kinds");
    EXPECT_EQ(load_pack(R"({"kinds": {}, "relations": []})").error, "");
    // Empty tables load, but "relations" has to be a list: an empty object is refused.
    EXPECT_FALSE(load_pack(R"({"kinds": {}, "relations": {}})"));
}

TEST(PackLoad, DimensionTextsFillPositionsInOrder) {
    qv::ModelPack pack = load_ok(R"({"relations": [], "kinds": {
        "short": {"dim": ["0", "1"], "unit": "m"},
        "mixed": {"dim": ["1", 2, "3"]},
        "none": {"dim": "0 1"},
        "frac": {"dim": ["1/2", "-0.5", "0", "0", "0", "0", "0", "0", "x"], "difference": true},
        "dt": {"dim": ["0"], "difference": "yes"}}})");
    // Two texts fill the first two of eight positions and the other six stay zero.
    const qv::QuantityKind* s = qv::find_kind(pack, "short");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->dim, qv::whole_dimension({0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s->unit, "m");
    EXPECT_FALSE(s->difference);
    // A number is skipped, so "3" takes the length position.
    EXPECT_EQ(qv::find_kind(pack, "mixed")->dim, qv::whole_dimension({1, 3, 0, 0, 0, 0, 0, 0}));
    // A dimension given as one text instead of a list counts as no dimension.
    EXPECT_TRUE(qv::find_kind(pack, "none")->dim.dimensionless());
    const qv::QuantityKind* f = qv::find_kind(pack, "frac");
    // Fractions and decimals both become reduced fractions: "-0.5" is stored as -1/2.
    EXPECT_EQ(f->dim.exps[0], (qv::Exponent{1, 2}));
    EXPECT_EQ(f->dim.exps[1], (qv::Exponent{-1, 2}));  // the ninth text is never read
    EXPECT_TRUE(f->difference);
    // Only a JSON true sets the flag; the text "yes" does not.
    EXPECT_FALSE(qv::find_kind(pack, "dt")->difference);
    EXPECT_EQ(qv::find_kind(pack, "missing"), nullptr);
}

TEST(PackLoad, LabelsThatAreNotPairsAreLeftOut) {
    qv::ModelPack pack = load_ok(R"({"kinds": {}, "relations": [], "labels": {
        "absolute pressure": ["pressure", "plain"],
        "one": ["length"], "three": ["a", "b", "c"], "text": "length",
        "odd": [1, "radius"]}})");
    // Of the five labels only the two lists of exactly two elements stay.
    EXPECT_EQ(pack.labels.size(), 2u);
    const qv::PackLabel* l = qv::seeded_map_find(pack.labels, "absolute pressure");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->kind, "pressure");
    EXPECT_EQ(l->role, "plain");
    // A pair keeps its place even if an element is not text; that element, here the number 1,
    // reads as empty.
    EXPECT_EQ(qv::seeded_map_find(pack.labels, "odd")->kind, "");
}

TEST(PackLoad, InputFieldsKeepBoundTextsAndDefaults) {
    qv::ModelPack pack = load_ok(R"({"kinds": {}, "relations": [], "procedures": [
        {"key": "geo_a", "inputs": [
            {"symbol": "a", "min": 180, "max": 180.0, "min_length": 4, "max_length": 4.0},
            {"symbol": "b", "min": 1e400, "max": "180", "min_length": -4, "max_length": 18446744073709551616},
            {"symbol": "c", "min": -0.5, "max": 9223372036854775807, "required": false, "min_length": 18446744073709551615},
            7],
         "outputs": [{"symbol": "x", "expr": null}, {"symbol": "y"}]},
        "not a record"]})");
    // The entry that is not an object still takes a place in the list, with its fields empty.
    ASSERT_EQ(pack.procedures.size(), 2u);
    const qv::Procedure& p = pack.procedures[0];
    ASSERT_EQ(p.inputs.size(), 4u);
    // A bound keeps its source text beside the parsed value, so 180 and 180.0 stay distinct
    // although they are equal as numbers.
    EXPECT_EQ(p.inputs[0].min->text, "180");
    EXPECT_EQ(p.inputs[0].max->text, "180.0");
    EXPECT_EQ(p.inputs[0].max->value, 180.0);
    EXPECT_EQ(p.inputs[0].min_length, 4u);
    // A length must be written as a whole number: 4 is taken, 4.0 is not.
    EXPECT_FALSE(p.inputs[0].max_length);
    // 1e400 is beyond the range of a double, and the maximum "180" is text, so neither becomes a
    // bound.
    EXPECT_FALSE(p.inputs[1].min);
    EXPECT_FALSE(p.inputs[1].max);
    EXPECT_FALSE(p.inputs[1].min_length);
    // 18446744073709551616 is 2^64, one more than 64 unsigned bits hold; the third input's 2^64 -
    // 1 is the largest length that fits.
    EXPECT_FALSE(p.inputs[1].max_length);
    EXPECT_EQ(p.inputs[2].min->text, "-0.5");
    // A double cannot hold 2^63 - 1 exactly, but the kept text can.
    EXPECT_EQ(p.inputs[2].max->text, "9223372036854775807");
    EXPECT_EQ(p.inputs[2].min_length, 18446744073709551615u);
    EXPECT_TRUE(p.inputs[0].required);
    EXPECT_FALSE(p.inputs[2].required);
    EXPECT_EQ(p.inputs[3].symbol, "");  // not an object: every field missing
    EXPECT_TRUE(p.inputs[3].required);
    EXPECT_FALSE(p.native);
    // An expression that is null and one that is absent both load as none.
    EXPECT_FALSE(p.outputs[0].expr);
    EXPECT_FALSE(p.outputs[1].expr);
    EXPECT_EQ(pack.procedures[1].key, "");
}

TEST(PackLoad, RelationSymbolsDefaultsAndForms) {
    qv::ModelPack pack = load_ok(R"({"kinds": {}, "procedures": [], "relations": [{
        "key": "geo_r", "order": ["a", "b", "c", "d"],
        "symbols": {"a": {"role": "", "default": 3}, "b": {"default": {"value": " 2.5 ", "assumption": 4}},
                    "c": {"default": {"value": 1e400, "unit": "m", "assumption": "flat"}, "sign": "positive"},
                    "d": {"default": {"value": "-INF"}}, "unlisted": {}},
        "forms": {"a": [{"form": {"s": "b"}, "alt": 5, "variants": {"s": "c"}, "terms": [], "bounded_terms": []},
                        {"form": {"s": "b"}, "alt": {"s": "c"}, "variants": [{"s": "d"}], "terms": [{"n": 1}], "bounded_terms": []}]},
        "residual_terms": [{"s": "a"}], "residual_bounded": [], "requires": ["fluid_depth", 3]}]})");
    ASSERT_EQ(pack.relations.size(), 1u);
    const qv::Relation& r = pack.relations[0];
    // Symbols follow "order", so index 0 is a and 3 is d; "unlisted" is not in the order and is
    // left out.
    ASSERT_EQ(r.symbols.size(), 4u);
    EXPECT_EQ(r.symbols[0].role, "plain");
    EXPECT_EQ(r.symbols[0].sign, "any");
    EXPECT_FALSE(r.symbols[0].default_value);  // a bare number is no default
    // A default may be given as text, and the spaces around 2.5 are ignored.
    EXPECT_EQ(r.symbols[1].default_value->value, 2.5);
    EXPECT_FALSE(r.symbols[1].default_value->assumption);
    EXPECT_EQ(r.symbols[2].default_value->value, 0.0);  // a number that is not finite reads 0
    EXPECT_EQ(r.symbols[2].default_value->assumption, "flat");
    EXPECT_EQ(r.symbols[2].sign, "positive");
    // Text can give an infinite default, in upper case too, unlike the number 1e400 above.
    EXPECT_EQ(r.symbols[3].default_value->value, -HUGE_VAL);
    const std::vector<qv::RelationForm>* forms = qv::seeded_map_find(r.forms, "a");
    ASSERT_TRUE(forms);
    ASSERT_EQ(forms->size(), 2u);
    // An alternative that is not an object, or variants that are not a list, are dropped without
    // failing the load.
    EXPECT_FALSE((*forms)[0].alt);
    EXPECT_TRUE((*forms)[0].variants.empty());
    EXPECT_TRUE((*forms)[1].alt);
    EXPECT_EQ((*forms)[1].variants.size(), 1u);
    EXPECT_EQ((*forms)[1].terms.size(), 1u);
    // The number 3 is skipped because only texts count as words.
    EXPECT_EQ(r.requires_words, std::vector<std::string>{"fluid_depth"});
    EXPECT_EQ(r.residual_terms.size(), 1u);
}

TEST(PackLoad, TermsAndFormsAreKeptAsWritten) {
    qv::ModelPack without = load_ok(R"({"kinds": {}, "relations": [], "forms": {"q": "x"}})");
    // Absent terms read as JSON null, and forms that are not a list leave the table empty.
    EXPECT_EQ(without.terms.kind, qv::JsonKind::Null);
    EXPECT_TRUE(without.forms.empty());
    qv::ModelPack with = load_ok(
        R"({"kinds": {}, "relations": [], "terms": "odd", "forms": [{"q": "a", "inputs": {"lat": 41.0}}, 3],
            "model": "m", "distribution": 5, "version": "1.5.0"})");
    EXPECT_EQ(qv::json_write(with.terms), "\"odd\"");
    ASSERT_EQ(with.forms.size(), 2u);
    // Member order and the spelling 41.0 survive the round trip; only the spaces go.
    EXPECT_EQ(qv::json_write(with.forms[0]), R"({"q":"a","inputs":{"lat":41.0}})");
    EXPECT_EQ(with.model, "m");
    EXPECT_EQ(with.distribution, "");
    EXPECT_EQ(with.version, "1.5.0");
}

// Both packs hold the same data with the keys swapped at every level: document, kind, procedure
// and input.
TEST(PackLoad, KeyOrderDoesNotChangeTheResult) {
    qv::ModelPack a = load_ok(R"({"version": "1", "relations": [], "kinds": {"m": {"unit": "m", "dim": ["0", "1"]}},
        "procedures": [{"name": "N", "key": "geo_k", "inputs": [{"type": "number", "symbol": "x"}]}]})");
    qv::ModelPack b = load_ok(R"({"procedures": [{"inputs": [{"symbol": "x", "type": "number"}], "key": "geo_k", "name": "N"}],
        "kinds": {"m": {"dim": ["0", "1"], "unit": "m"}}, "relations": [], "version": "1"})");
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.procedures[0].key, b.procedures[0].key);
    EXPECT_EQ(a.procedures[0].name, b.procedures[0].name);
    EXPECT_EQ(a.procedures[0].inputs[0].type, b.procedures[0].inputs[0].type);
    EXPECT_EQ(qv::find_kind(a, "m")->dim, qv::find_kind(b, "m")->dim);
}

}  // namespace
