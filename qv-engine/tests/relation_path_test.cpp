// The relation path of the solver over the fixture pack of relations.
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/relation/relation.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "fixture_files.hpp"

namespace {

using qv::EngineAnswer;
using qv::InputValue;
using qv::NamedInput;

// Loads the fixture once, on first use, and shares it between the tests, which read it through a
// const reference. A failed load is recorded as a test failure and leaves the pack empty.
const qv::DomainModel& relation_model() {
    static const qv::DomainModel model = [] {
        qv::PackLoad load = qv::load_pack(qv_test::read_fixture("relation_pack.json"));
        EXPECT_TRUE(load) << load.error;
        qv::DomainModel m;
        if (load) m.pack = std::move(*load.pack);
        return m;
    }();
    return model;
}

// Leaving out the target makes the engine pick the unknown itself from what the inputs and
// defaults leave open.
EngineAnswer solve(std::string_view key, std::vector<NamedInput> inputs, std::optional<std::string> target = {}) {
    return qv::solve_capability(relation_model(), key, inputs, target);
}

// Values go in as text, so each test also passes through the reading of numbers and units; a bare
// number such as "1" is taken in the unit of the quantity.
NamedInput in(const char* name, const char* value) { return {name, InputValue::text(value)}; }

TEST(RelationPath, SolvesTheOneUnknownWithADefault) {
    // 100 cm becomes L = 1 m and g is filled from its default, leaving T as the one unknown: 2 pi
    // sqrt(1 / 9.80665) = 2.00640929... s.
    EngineAnswer a = solve("geo_pendulum", {in("pendulum length", "100 cm")});
    EXPECT_EQ(qv::answer_to_json(a),
              "{\"outcome\":\"SOLVED\",\"message\":\"\",\"value\":2.0064092925890407,\"unit\":\"s\",\"solved_for\":\"T\","
              "\"si\":[[\"L\",1.0],[\"g\",9.80665]],\"target\":\"T\",\"phrase\":\"period of the pendulum\","
              "\"assumptions\":[\"the swing is small\",\"standard gravity\",\"the situation is: small angle, rigid rod\"],"
              "\"name\":\"Simple pendulum\",\"equation\":\"T = 2 pi sqrt(L / g)\"}");
    ASSERT_EQ(a.inputs_used.size(), 2u);
    EXPECT_EQ(a.inputs_used[0].name, "L");
    EXPECT_EQ(a.inputs_used[0].unit, "m");
    // The record keeps the text as it was typed, while name and unit are the resolved symbol and
    // the SI unit. A default has no typed text and is labelled as a default instead.
    EXPECT_EQ(a.inputs_used[0].text, "100 cm");
    EXPECT_EQ(a.inputs_used[1].text, "default: standard gravity");
}

TEST(RelationPath, TargetFromAlternativeAndVariants) {
    // The form of g is not finite (1/0): the alternative gives it.
    EngineAnswer a = solve("geo_pendulum", {in("T", "2.0064092925890407"), in("length", "1")}, "gravity");
    ASSERT_EQ(a.outcome, "SOLVED") << a.message;
    EXPECT_EQ(a.solved_for, "g");
    // The inputs are the period and length of the previous test turned round, so 4 pi^2 L / T^2
    // must lead back to 9.80665. A tolerance is needed because the result passes through rounded
    // arithmetic.
    EXPECT_NEAR(*a.value, 9.80665, 1e-12);
    EXPECT_EQ(a.phrase, "acceleration");  // no description: the kind
    EXPECT_EQ(a.assumptions.front(), "the swing is small");
    EXPECT_EQ(a.inputs_used.size(), 2u);  // a target's default is not applied
}

TEST(RelationPath, NamesResolveBySymbolKindRoleLabelOrDescription) {
    const qv::ModelPack& pack = relation_model().pack;
    const qv::Relation& pendulum = pack.relations[0];
    struct Case {
        const char* given;
        std::optional<std::string> symbol;
    };
    // Words match regardless of case, outer spaces and underscores, but a symbol is
    // case-sensitive: "T" resolves and "t" does not. After a slash the role must agree, so
    // "length/pendulum" finds L and "length/plain" finds nothing, while an empty role as in
    // "time/" is accepted.
    const Case cases[] = {
        {"T", "T"},        {"length", "L"},           {" Length ", "L"},         {"length/pendulum", "L"},
        {"time/", "T"},    {"length/plain", {}},       {"pendulum length", "L"}, {"gravity", "g"},
        {"period_of_the_pendulum", "T"}, {"side", "L"}, {"t", {}},              {"speed", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::resolve_symbol_name(c.given, pendulum, pack), c.symbol) << c.given;
}

TEST(RelationPath, RefusalsBeforeSolving) {
    struct Case {
        std::vector<NamedInput> inputs;
        std::optional<std::string> target;
        const char* outcome;
        const char* message;
    };
    // The rows run from bad names and units, through inputs that leave nothing or too much to
    // compute, to values that the relation itself refuses. The messages are compared whole because
    // users read them: they list the accepted inputs and give a call to copy.
    const Case cases[] = {
        {{in("zz", "1")}, {}, "INVALID_INPUT",
         "'zz' is not an input of geo_pendulum. It takes: T (time, s), L (length/pendulum, m), g (acceleration/gravity, "
         "m/s^2)."},
        {{in("L", "3 s")}, {}, "INVALID_INPUT", "L is a length: its unit must be like m, not 's'."},
        {{in("L", "abc")}, {}, "INVALID_INPUT",
         "cannot read L='abc': give a number and a unit of length (e.g. '3 m')."},
        {{}, "speed", "INVALID_INPUT",
         "target 'speed' is not a quantity of geo_pendulum. It has: T (time, s), L (length/pendulum, m), g "
         "(acceleration/gravity, m/s^2)."},
        {{in("T", "2"), in("L", "1")}, {}, "INVALID_INPUT",
         "every quantity of geo_pendulum is given; leave out the one to compute (or pass target=)."},
        {{in("T", "2"), in("L", "1")}, "T", "INVALID_INPUT", "T is given as an input and asked for as the target."},
        {{}, {}, "NEEDS_INPUT",
         "geo_pendulum needs L (length, m). Example: solve('geo_pendulum', L='... m', g='... m/s^2')."},
        // The default's unit does not parse: g stays unknown.
        {{in("L", "1")}, {}, "NEEDS_INPUT",
         "geo_pendulum_moon needs g (acceleration, m/s^2). Example: solve('geo_pendulum_moon', L='... m', g='... "
         "m/s^2')."},
        {{in("L", "-1 m")}, {}, "INVALID_INPUT",
         "Simple pendulum: L (L) must be greater than zero, but it was given as -1 m. Check this input."},
        {{in("A", "4")}, {}, "AMBIGUOUS",
         "Square: these inputs allow 2 values of x (x): 2 m, -2 m. The formula alone cannot choose between them; use "
         "a capability or a condition that tells them apart."},
    };
    // Runs parallel to cases: entry i is the capability for row i, so a row added or moved above
    // needs the same change here.
    const char* keys[] = {"geo_pendulum", "geo_pendulum", "geo_pendulum", "geo_pendulum", "geo_pendulum",
                          "geo_pendulum", "geo_pendulum", "geo_pendulum_moon", "geo_pendulum", "geo_square_relation"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EngineAnswer a = solve(keys[i], cases[i].inputs, cases[i].target);
        EXPECT_EQ(a.outcome, cases[i].outcome) << i;
        EXPECT_EQ(a.message, cases[i].message) << i;
        // A refusal carries no value, and that includes the ambiguous row, where 2 and -2 were
        // both found but appear in the message alone.
        EXPECT_FALSE(a.value) << i;
    }
}

TEST(RelationPath, FailedSolveKeepsTargetAndSi) {
    // The length is refused for its sign, yet the answer still says what was being solved for and
    // lists the SI values of L and the default g, so a caller can show what was tried.
    EngineAnswer a = solve("geo_pendulum", {in("L", "-1 m")});
    EXPECT_EQ(a.solved_for, "T");
    EXPECT_EQ(a.si.size(), 2u);
    EXPECT_FALSE(a.unit);
}

TEST(RelationPath, RepeatedQuantityKeepsItsFirstPosition) {
    // L is given twice, first by symbol and then by description. The later value 1 wins but stays
    // in the first slot, ahead of g. Since g is given as well, "standard gravity" is missing from
    // the assumptions.
    EngineAnswer a = solve("geo_pendulum", {in("L", "4"), in("g", "9.80665"), in("pendulum length", "1")});
    EXPECT_EQ(a.outcome, "SOLVED");
    ASSERT_EQ(a.si.size(), 2u);
    EXPECT_EQ(a.si[0], (std::pair<std::string, double>{"L", 1.0}));
    EXPECT_EQ(a.assumptions, (std::vector<std::string>{"the swing is small", "the situation is: small angle, rigid rod"}));
}

TEST(RelationPath, ProcedureWinsOverARelationOfTheSameKey) {
    EngineAnswer a = solve("geo_square", {in("A", "4")}, "x");
    // The listed input is x with no kind or unit, which comes from the procedure; reaching the
    // relation would have shown a different list.
    EXPECT_EQ(a.message, "'A' is not an input of geo_square. It takes: x ().");
    EXPECT_EQ(solve("geo_nothing", {}).message, "unknown capability 'geo_nothing'");
}

}  // namespace
