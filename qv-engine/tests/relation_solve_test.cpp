// Solving one relation for its target: candidates, signs, range, ambiguity,
// consistency, and the sentences that explain failures.
#include "qv-engine/src/relation/relation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using qv::ConditionResult;

// A pack holding one relation y(a, b) of length symbols; `forms` gives y's forms.
qv::ModelPack pack_with(const std::string& forms, const std::string& y_sign = "any",
                        const std::string& residual = R"([{"s": "y"}])", bool dimensions_consistent = false) {
    // The arguments are pasted in as raw JSON, so forms and residual must be complete arrays.
    // Symbol a is declared positive and b has no sign, which lets a test choose whether an input
    // can fail the sign check. All three are lengths in metres, so the messages below end in m.
    std::string text = R"({"kinds": {"length": {"dim": ["0", "1"], "unit": "m"}}, "relations": [{
        "key": "geo_rel", "name": "Rel", "lhs": "y", "order": ["y", "a", "b"],
        "dimensions_consistent": )" + std::string(dimensions_consistent ? "true" : "false") + R"(,
        "symbols": {"y": {"kind": "length", "sign": ")" + y_sign + R"("},
                    "a": {"kind": "length", "sign": "positive", "desc": "first length"},
                    "b": {"kind": "length"}},
        "forms": {"y": )" + forms + R"(},
        "residual_terms": )" + residual + R"(, "residual_bounded": []}]})";
    qv::PackLoad load = qv::load_pack(text);
    EXPECT_TRUE(load) << load.error;
    return load ? std::move(*load.pack) : qv::ModelPack{};
}

// Wraps an expression as one form of y, with both term lists empty because these tests need just
// the value.
std::string form(const std::string& expr) { return R"({"form": )" + expr + R"(, "terms": [], "bounded_terms": []})"; }

// Calls the solver below the level of names, units and defaults: values are already SI numbers
// keyed by symbol, and the result is the variant itself, so a test can see which failure was
// chosen.
ConditionResult solve(const qv::ModelPack& pack, qv::SymbolValues values) {
    return qv::solve_relation_target(pack.relations.at(0), "y", values);
}

// Texts in given replace the formatted number for the symbols they name, so a message can quote
// what the user typed instead of its SI value.
std::string message(const qv::ModelPack& pack, const ConditionResult& r, qv::GivenTexts given = {}) {
    return qv::condition_failure_message(pack.relations.at(0).symbols, pack, r, given);
}

// Residual y - b, so a candidate equal to b is consistent.
const std::string kResidualYMinusB = R"([{"s": "y"}, {"*": [{"n": -1}, {"s": "b"}]}])";

TEST(RelationSolve, GivenSignsAreCheckedFirstAndNaNPasses) {
    qv::ModelPack pack = pack_with("[" + form(R"({"s": "b"})") + "]", "any", kResidualYMinusB);
    // The form of y uses b alone and would give 2, but a = 0 breaks its positive sign, and that is
    // reported before any candidate is computed.
    ConditionResult r = solve(pack, {{"a", 0.0}, {"b", 2.0}});
    ASSERT_TRUE(std::holds_alternative<qv::RelSignViolation>(r));
    EXPECT_EQ(message(pack, r), "first length (a) must be greater than zero, but it was given as 0 m. Check this input.");
    EXPECT_EQ(message(pack, r, {{"a", "0 km"}}),
              "first length (a) must be greater than zero, but it was given as 0 km. Check this input.");
    // NaN is not counted as a sign violation. Because a occurs neither in the form nor in the
    // residual, the NaN does not reach the result and y = b = 2 is found.
    ConditionResult found = solve(pack, {{"a", std::nan("")}, {"b", 2.0}});
    ASSERT_TRUE(std::holds_alternative<qv::RelFound>(found));
    EXPECT_EQ(std::get<qv::RelFound>(found).value, 2.0);
}

TEST(RelationSolve, CandidatesMergeWhenCloseAndAreAmbiguousOtherwise) {
    // The two forms differ by 1e-6, a relative gap of 5e-7, and count as one root; the first value
    // is kept, not an average. The constant residual 0 accepts each candidate, so the outcome
    // depends on the merging alone.
    qv::ModelPack close = pack_with("[" + form(R"({"n": 2.0})") + ", " + form(R"({"n": 2.000001})") + "]", "any",
                                    R"([{"n": 0}])");
    ConditionResult one = solve(close, {});
    ASSERT_TRUE(std::holds_alternative<qv::RelFound>(one));
    EXPECT_EQ(std::get<qv::RelFound>(one).value, 2.0);

    // A gap of 0.1 is far too wide to be rounding, so both values are kept, in the order of the
    // forms.
    qv::ModelPack apart = pack_with("[" + form(R"({"n": 2.0})") + ", " + form(R"({"n": 2.1})") + "]", "any",
                                    R"([{"n": 0}])");
    ConditionResult two = solve(apart, {});
    ASSERT_TRUE(std::holds_alternative<qv::RelAmbiguous>(two));
    EXPECT_EQ(std::get<qv::RelAmbiguous>(two).values, (std::vector<double>{2.0, 2.1}));
    EXPECT_EQ(message(apart, two),
              "these inputs allow 2 values of y (y): 2 m, 2.1 m. The formula alone cannot choose between them; use a "
              "capability or a condition that tells them apart.");
}

TEST(RelationSolve, TargetSignRejectsCandidates) {
    // The one candidate, -3, satisfies the residual but not the sign of y. The rejected value
    // travels in the result so that the message can show what the inputs would have led to.
    qv::ModelPack pack = pack_with("[" + form(R"({"n": -3})") + "]", "positive", R"([{"n": 0}])");
    ConditionResult r = solve(pack, {});
    ASSERT_TRUE(std::holds_alternative<qv::RelRejected>(r));
    EXPECT_EQ(std::get<qv::RelRejected>(r).values, std::vector<double>{-3.0});
    EXPECT_EQ(message(pack, r),
              "with these inputs, y (y) would come out as -3 m, which is impossible: it must be greater than zero. These "
              "inputs cannot all hold at once: check each value and its unit.");
}

TEST(RelationSolve, NoFormsOrOnlyComplexValues) {
    // With no forms there is nothing to try, which ends in the same result as a form whose value
    // is not real.
    qv::ModelPack none = pack_with("[]");
    EXPECT_TRUE(std::holds_alternative<qv::RelNoRealValue>(solve(none, {})));
    // The form gives 1 + 1i; a candidate with an imaginary part this large is dropped before it
    // could become a root.
    qv::ModelPack complex = pack_with("[" + form(R"({"c": [1, 1]})") + "]", "any", R"([{"n": 0}])");
    ConditionResult r = solve(complex, {});
    ASSERT_TRUE(std::holds_alternative<qv::RelNoRealValue>(r));
    EXPECT_EQ(message(complex, r),
              "with these inputs, no real value of y (y) satisfies the formula (it would need, for example, the square "
              "root or logarithm of a negative number, or a division by zero). These inputs cannot all hold at once: "
              "check each value and its unit.");
}

TEST(RelationSolve, ValuesBeyondTheFloatRange) {
    const std::string overflow = R"({"f": "exp", "a": [{"n": 1000}]})";
    qv::ModelPack big = pack_with("[" + form(overflow) + "]", "positive");
    ConditionResult r = solve(big, {});
    ASSERT_TRUE(std::holds_alternative<qv::RelOutOfRange>(r));
    // exp(1000) overflows a double, so the size is carried as a base-10 logarithm: 1000 / ln 10 =
    // 434.29. The message keeps the whole exponent, about 1e434.
    EXPECT_NEAR(std::get<qv::RelOutOfRange>(r).magnitude, 1000 / std::log(10.0), 1e-9);
    EXPECT_EQ(message(big, r),
              "with these inputs, y (y) comes out at about 1e434 m, larger than the largest number this program can "
              "represent (about 1e308).");

    // -exp(1000) is both out of range and negative while y must be positive. The sign is the more
    // useful complaint, since no wider number format would make these inputs possible, and it
    // takes precedence.
    qv::ModelPack negative = pack_with("[" + form(R"({"*": [{"n": -1}, )" + overflow + "]}") + "]", "positive");
    ConditionResult w = solve(negative, {});
    ASSERT_TRUE(std::holds_alternative<qv::RelWrongSignMagnitude>(w));
    EXPECT_EQ(message(negative, w),
              "with these inputs, y (y) would come out at about -1e434 m, which is impossible: it must be greater than "
              "zero. These inputs cannot all hold at once: check each value and its unit.");

    // 1e-310 can be stored as a subnormal double but has lost precision, so it is reported as too
    // small instead of being returned as a result.
    qv::ModelPack tiny = pack_with("[" + form(R"({"n": 1e-310})") + "]");
    ConditionResult t = solve(tiny, {});
    ASSERT_TRUE(std::holds_alternative<qv::RelOutOfRange>(t));
    EXPECT_EQ(message(tiny, t),
              "with these inputs, y (y) comes out at about 1e-310 m, smaller than the smallest number this program can "
              "represent (about 1e-308): it is effectively zero.");
}

TEST(RelationSolve, CandidateWithinItsErrorOfZero) {
    // (a + b) - a with a much larger than b: the value is rounding noise.
    const std::string noise = R"({"+": [{"+": [{"s": "a"}, {"s": "b"}]}, {"*": [{"n": -1}, {"s": "a"}]}]})";
    qv::ModelPack any = pack_with("[" + form(noise) + "]", "any", R"([{"n": 0}])");
    // Doubles near 1e20 are 16384 apart, so adding 3000 leaves a unchanged and the form yields 0
    // where exact arithmetic gives 3000. With no sign demanded, 0 is accepted.
    ConditionResult r = solve(any, {{"a", 1e20}, {"b", 3000.0}});
    ASSERT_TRUE(std::holds_alternative<qv::RelFound>(r));
    EXPECT_EQ(std::get<qv::RelFound>(r).value, 0.0);
    qv::ModelPack positive = pack_with("[" + form(noise) + "]", "positive", R"([{"n": 0}])");
    // The same zero fails a strictly positive target, and the rejected value is listed as exactly
    // 0.0.
    ConditionResult p = solve(positive, {{"a", 1e20}, {"b", 3000.0}});
    ASSERT_TRUE(std::holds_alternative<qv::RelRejected>(p));
    EXPECT_EQ(std::get<qv::RelRejected>(p).values, std::vector<double>{0.0});
}

TEST(RelationSolve, ResidualCheck) {
    qv::ModelPack pack = pack_with("[]", "any", R"([{"s": "a"}, {"*": [{"n": -1}, {"s": "b"}]}])");
    // The pair holds the relative residual and its error bound. Equal terms give a residual of 0,
    // but the bound stays above zero because rounding is still allowed for.
    auto equal = qv::relation_residual_check(pack.relations[0], {{"a", 3.0}, {"b", 3.0}});
    ASSERT_TRUE(equal);
    EXPECT_EQ(equal->first, 0.0);
    EXPECT_GT(equal->second, 0.0);
    EXPECT_LT(equal->second, 1e-15);
    EXPECT_TRUE(qv::residual_consistent(*equal));
    auto apart = qv::relation_residual_check(pack.relations[0], {{"a", 3.0}, {"b", 3.1}});
    ASSERT_TRUE(apart);
    // The sum is scaled by the sizes of its terms: |3 - 3.1| / (3 + 3.1) = 0.1 / 6.1, about 0.016,
    // far above the bound.
    EXPECT_DOUBLE_EQ(apart->first, 0.1 / 6.1);
    EXPECT_FALSE(qv::residual_consistent(*apart));
    EXPECT_FALSE(qv::relation_residual_check(pack.relations[0], {{"a", 3.0}}));  // b has no value
    // With both terms zero the scale is zero too; the result is a plain pair of zeros, not the NaN
    // of 0 / 0.
    auto zero = qv::relation_residual_check(pack.relations[0], {{"a", 0.0}, {"b", 0.0}});
    EXPECT_EQ(zero, (std::pair<double, double>{0.0, 0.0}));
}

TEST(RelationSolve, FailureOfANameThatIsNoSymbolHasNoMessage) {
    qv::ModelPack pack = pack_with("[]");
    // The result names a symbol that the relation does not have, so there is no label or unit to
    // build a sentence from, and the text is empty.
    EXPECT_EQ(message(pack, qv::RelNoRealValue{"zz"}), "");
    // Numbers in messages are cut to four significant digits, 1234.5678 giving 1235, and an empty
    // unit adds no trailing space.
    EXPECT_EQ(qv::value_with_unit(1234.5678, "m"), "1235 m");
    EXPECT_EQ(qv::value_with_unit(0.5, ""), "0.5");
}

// [SECTION] Cancellation in a relation whose dimensions are consistent

qv::EngineAnswer solve_difference(bool dimensions_consistent, double a, double b) {
    // y = a - b, checked by y - a + b.
    qv::ModelPack pack = pack_with(
        "[" + form(R"({"+": [{"s": "a"}, {"*": [{"n": -1}, {"s": "b"}]}]})") + "]", "any",
        R"([{"s": "y"}, {"*": [{"n": -1}, {"s": "a"}]}, {"s": "b"}])", dimensions_consistent);
    // Goes through solve_relation and not the bare solver, because the check on lost digits shows
    // in the finished answer. The target is left open and is y, the one symbol without an input.
    return qv::solve_relation(pack, pack.relations[0],
                              {{"a", qv::InputValue::real(a)}, {"b", qv::InputValue::real(b)}}, std::nullopt);
}

TEST(RelationSolve, CancellationIsOutOfScopeOnlyWhenDimensionsAreConsistent) {
    // The form is correct and the residual agrees, so the loss of digits in the subtraction is the
    // sole reason to refuse. The target and both SI inputs stay in the answer.
    qv::EngineAnswer some = solve_difference(true, 1.00000000001, 1.0);
    EXPECT_EQ(some.outcome, "OUT_OF_SCOPE") << some.message;
    EXPECT_EQ(some.solved_for, "y");
    EXPECT_EQ(some.si.size(), 2u);
    // y = 1.0000000827e-11 with an error bound near 5 ulp of 1: about 1e-4 relative.
    EXPECT_EQ(some.message,
              "Rel: with these inputs only about 3 significant digits of length (y) are certain (nearly equal "
              "quantities cancel in the formula): length \xE2\x89\x88 1e-11 m. Give the inputs with more significant "
              "digits, or check that they are not almost equal by mistake.");

    // The inputs differ by 5.68e-14, which is 256 steps of a double at 1. Against a bound of about
    // 5 steps that is 2 percent uncertainty, too much to quote any digits, so this message gives
    // no approximate value.
    qv::EngineAnswer none = solve_difference(true, 1.0000000000000568, 1.0);
    EXPECT_EQ(none.outcome, "OUT_OF_SCOPE");
    EXPECT_EQ(none.message,
              "Rel: with these inputs length (y) cannot be computed reliably: nearly equal quantities cancel in the "
              "formula. Give the inputs with more significant digits, or check that they are not almost equal by "
              "mistake.");

    // The same two subtractions are answered when the relation is not marked as dimensionally
    // consistent, so that flag alone switches the refusal on.
    EXPECT_EQ(solve_difference(false, 1.00000000001, 1.0).outcome, "SOLVED");
    EXPECT_EQ(solve_difference(false, 1.0000000000000568, 1.0).outcome, "SOLVED");
}

}  // namespace

namespace {

TEST(RelationSolve, ASymbolOfAKindThePackLacksIsRefusedByName) {
    // The loader accepts symbols whose kind is not defined, so the refusal has to come at solve
    // time.
    qv::PackLoad load = qv::load_pack(R"({"kinds": {}, "relations": [{"key": "geo_q", "order": ["q", "p"],
        "symbols": {"q": {"kind": "mystery"}, "p": {"kind": "mystery"}}, "forms": {},
        "residual_terms": [], "residual_bounded": []}]})");
    ASSERT_TRUE(load) << load.error;
    qv::EngineAnswer a = qv::solve_relation(*load.pack, load.pack->relations[0],
                                            {{"q", qv::InputValue::integer(1)}}, std::nullopt);
    EXPECT_EQ(a.outcome, "INVALID_INPUT");
    EXPECT_EQ(a.message, "q has the kind mystery, which this model does not define.");
    // Such a kind has the empty unit in the descriptions; without lhs every symbol is in the example.
    qv::EngineAnswer needs = qv::solve_relation(*load.pack, load.pack->relations[0], {}, std::nullopt);
    // Neither symbol has a default, so both are reported as needed, and the empty unit leaves the
    // gap after each comma and after the dots.
    EXPECT_EQ(needs.message, "geo_q needs q (mystery, ), p (mystery, ). Example: solve('geo_q', q='... ', p='... ').");
}

}  // namespace
