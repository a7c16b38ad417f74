// The procedure path of the solver over the fixture pack of native
// procedures, with a stand-in run function that records what it received.
#include "qv-engine/src/engine/answer_build.hpp"
#include "qv-engine/src/engine/engine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fixture_files.hpp"

namespace {

using qv::EngineAnswer;
using qv::InputValue;
using qv::NamedInput;

// What the stand-in run function answers, and what it last received.
struct StandIn {
    // Until a test sets an outcome, the run function declines, which the engine reports as an
    // internal error.
    qv::NativeOutcome outcome = qv::NativeNotHandled{};
    // Overwritten by each call and left alone when the engine refuses a request before calling, so
    // it may still hold the inputs of an earlier request.
    qv::NativeInputs received;
    int calls = 0;
};
// One instance serves all the tests here, and its contents outlive each test. A test must
// therefore set outcome before it solves, or it gets whatever the previous test left.
StandIn& stand_in() {
    static StandIn s;
    return s;
}
// Returns a copy of the outcome, so one assignment serves any number of requests.
qv::NativeOutcome stand_in_run(std::string_view, const qv::NativeInputs& inputs) {
    stand_in().received = inputs;
    ++stand_in().calls;
    return stand_in().outcome;
}

// Loaded once, on first use, and then shared as const. A test that needs a different model copies
// the pack, as the test without a run function does.
const qv::DomainModel& fixture_model() {
    static const qv::DomainModel model = [] {
        qv::PackLoad load = qv::load_pack(qv_test::read_fixture("native_pack.json"));
        EXPECT_TRUE(load) << load.error;
        qv::DomainModel m;
        if (load) m.pack = std::move(*load.pack);
        m.run = stand_in_run;
        return m;
    }();
    return model;
}

// Takes the value without looking at the parse error, so the text passed in must be valid JSON.
qv::JsonValue json(std::string_view text) { return qv::json_parse(text).value; }

// Values for the four outputs, of which x is the primary one. Tests vary just the residual, which
// decides whether the engine shows these values or withholds them.
qv::NativeSolved albers_outputs(double residual) {
    qv::NativeSolved s;
    s.outputs = {{"x", json("-338796.0")}, {"y", json("1.5e7")}, {"h", json("0.99")}, {"k", json("1.01")}};
    s.residual = residual;
    return s;
}

// A complete request: six numeric inputs and one text, which is where the expected sizes of 6 for
// si and 7 for inputs_used come from. FE and FN are optional and left out. The ellipsoid is in
// lower case so that matching it to the declared spelling is exercised too.
std::vector<NamedInput> albers_inputs() {
    return {{"lat", InputValue::integer(40)},     {"lon", InputValue::integer(-100)},
            {"lat1", InputValue::real(29.5)},     {"lat2", InputValue::real(45.5)},
            {"lat0", InputValue::integer(23)},    {"lon0", InputValue::integer(-96)},
            {"ellipsoid", InputValue::text("grs80")}};
}

// Passes a target with every request to show that a procedure disregards it: the answers still
// name the primary output, such as x, as solved_for and target.
EngineAnswer solve(std::string_view key, std::vector<NamedInput> inputs) {
    return qv::solve_capability(fixture_model(), key, inputs, std::string("ignored"));
}

// Appends the input after the standard ones. A name that is already there, such as lat, then
// occurs twice and the later value wins; FE is simply added.
EngineAnswer albers_with(std::string_view name, InputValue value) {
    std::vector<NamedInput> inputs = albers_inputs();
    inputs.push_back({std::string(name), std::move(value)});
    return solve("geo_albers_equal_area_forward", std::move(inputs));
}

// Meaningful only after a request that reached the run function; check the outcome first, or the
// number may come from an earlier request.
double received_number(std::string_view name) {
    return stand_in().received.at(std::string(name)).as_number();
}

TEST(ReadInputs, SolvedAnswerCarriesPrimaryUnitsAndInputsUsed) {
    stand_in().outcome = albers_outputs(0.0);
    std::vector<NamedInput> inputs = albers_inputs();
    // FE goes in front, and both si and inputs_used are expected to start with it. The 3 km arrive
    // as 3000.0, already in metres.
    inputs.insert(inputs.begin(), {"FE", InputValue::text("3 km")});
    EngineAnswer a = solve("geo_albers_equal_area_forward", inputs);
    EXPECT_EQ(qv::answer_to_json(a),
              "{\"outcome\":\"SOLVED\",\"message\":\"\",\"value\":-338796.0,\"unit\":\"m\",\"solved_for\":\"x\","
              "\"si\":[[\"FE\",3000.0],[\"lat\",40.0],[\"lon\",-100.0],[\"lat1\",29.5],[\"lat2\",45.5],[\"lat0\",23.0],"
              "[\"lon0\",-96.0]],\"values\":[[\"x\",-338796.0,\"m\"],[\"y\",1.5e7,\"m\"],[\"h\",0.99,\"\"],[\"k\",1.01,\"\"]],"
              "\"target\":\"x\",\"phrase\":\"easting\",\"assumptions\":[\"the ellipsoid is WGS84 or GRS80\","
              "\"the standard parallels are distinct\"],\"name\":\"Albers equal-area conic projection: coordinates and "
              "scale factors\",\"equation\":\"Snyder (1987) eqs. 14-3 to 14-19 on the ellipsoid\"}");
    // The choice arrives spelled as declared; optional FN is absent.
    EXPECT_EQ(stand_in().received.at("ellipsoid").as_text(), "GRS80");
    EXPECT_EQ(stand_in().received.count("FN"), 0u);
    EXPECT_EQ(received_number("FE"), 3000.0);
    // Numeric inputs in the order given, then the text inputs.
    ASSERT_EQ(a.inputs_used.size(), 8u);
    EXPECT_EQ(a.inputs_used[0].name, "FE");
    EXPECT_EQ(a.inputs_used[0].unit, "m");
    EXPECT_EQ(a.inputs_used[1].name, "lat");
    EXPECT_EQ(a.inputs_used[1].unit, "");
    EXPECT_EQ(a.inputs_used[7].name, "ellipsoid");
    // A text input has no number, so its value is NaN and its content is in text. Code that reads
    // inputs_used has to tell the two apart.
    EXPECT_TRUE(std::isnan(a.inputs_used[7].value));
    EXPECT_EQ(a.inputs_used[7].text, "GRS80");
}

TEST(ReadInputs, ResidualAtTheThresholdPassesAndAboveOrNaNIsWithheld) {
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double residual;
        bool solved;
    };
    // The limit of 1e-9 is inclusive. NaN needs its own case because every ordered comparison with
    // it is false: a check that only asked whether the residual is above the limit would let it
    // through.
    const Case cases[] = {{0.0, true}, {1e-9, true}, {1.0000001e-9, false}, {1e-3, false}, {kNaN, false}};
    for (const Case& c : cases) {
        stand_in().outcome = albers_outputs(c.residual);
        EngineAnswer a = solve("geo_albers_equal_area_forward", albers_inputs());
        if (c.solved) {
            EXPECT_EQ(a.outcome, "SOLVED") << c.residual;
            EXPECT_EQ(a.values.size(), 4u);
            continue;
        }
        EXPECT_EQ(a.outcome, "INTERNAL_ERROR") << c.residual;
        EXPECT_EQ(a.message, "I computed a value but it did not pass the checks, so I am not showing it.");
        // Withholding removes the numbers but keeps the context: unit, target, name and inputs
        // stay, so the user can see what was asked.
        EXPECT_FALSE(a.value);
        EXPECT_TRUE(a.values.empty());
        EXPECT_EQ(a.unit, "m");
        EXPECT_EQ(a.target, "x");
        EXPECT_EQ(a.si.size(), 6u);
        EXPECT_EQ(a.name, "Albers equal-area conic projection: coordinates and scale factors");
        EXPECT_EQ(a.inputs_used.size(), 7u);
    }
}

TEST(ReadInputs, RunFunctionOutcomesBecomeRefusalsOrDefects) {
    stand_in().outcome = qv::NativeInvalid{"the ellipsoid must be WGS84 or GRS80"};
    EngineAnswer invalid = solve("geo_albers_equal_area_forward", albers_inputs());
    EXPECT_EQ(invalid.outcome, "INVALID_INPUT");
    // The reason from the run function is put after the procedure name and closed with a full
    // stop.
    EXPECT_EQ(invalid.message,
              "Albers equal-area conic projection: coordinates and scale factors: the ellipsoid must be WGS84 or GRS80.");
    EXPECT_EQ(invalid.solved_for, "x");
    EXPECT_EQ(invalid.si.size(), 6u);
    // A refusal has no unit, unlike a withheld answer, which keeps it.
    EXPECT_FALSE(invalid.unit);

    // Declining a procedure that the pack declares counts as a defect of the engine. The answer is
    // then bare, without si, name or target.
    stand_in().outcome = qv::NativeNotHandled{};
    EngineAnswer defect = solve("geo_albers_equal_area_forward", albers_inputs());
    EXPECT_EQ(qv::answer_to_json(defect),
              "{\"outcome\":\"INTERNAL_ERROR\",\"message\":\"Internal error: this is a defect in the engine, not a "
              "property of your question. Please report it with the question.\",\"value\":null,\"unit\":null}");

    // The shared model is const and has a run function, so its pack is copied into a model whose
    // run stays unset.
    qv::DomainModel without_run;
    without_run.pack = fixture_model().pack;
    // The counter lives across tests, so the check compares it with its value before the request
    // instead of with zero.
    int calls = stand_in().calls;
    EngineAnswer none = qv::solve_capability(without_run, "geo_albers_equal_area_forward", albers_inputs(), {});
    EXPECT_EQ(none.outcome, "INTERNAL_ERROR");
    EXPECT_EQ(stand_in().calls, calls);
}

TEST(ReadInputs, PrimaryOfAnotherKindOrNotANumber) {
    // geo_dms_to_decimal: the primary is the second output, of kind angle;
    // the first output is a text; an undeclared output has no unit.
    qv::NativeSolved s;
    // The residual keeps its default here, and the answer is still expected to pass the check.
    s.outputs = {{"label", json("\"52° 12' N\"")}, {"decimal", json("[52.2]")}, {"extra", json("1")}};
    stand_in().outcome = s;
    EngineAnswer a = solve("geo_dms_to_decimal", {{"degrees", InputValue::integer(52)},
                                                  {"minutes", InputValue::text("12")},
                                                  {"seconds", InputValue::integer(0)},
                                                  {"hemisphere", InputValue::text("n")}});
    EXPECT_EQ(a.outcome, "SOLVED");
    EXPECT_FALSE(a.value);  // the primary is a list
    EXPECT_EQ(a.unit, "rad");
    EXPECT_EQ(a.phrase, "decimal degrees");
    // The undeclared output is kept in the list of values, with an empty unit, and does not cause
    // a refusal.
    ASSERT_EQ(a.values.size(), 3u);
    EXPECT_EQ(a.values[0].unit, "");
    EXPECT_EQ(a.values[2].unit, "");
    // The text "12" reached the run function as an integer, so conversion follows the declared
    // input and not the form in which the value was given.
    EXPECT_EQ(stand_in().received.at("minutes").as_integer(), 12);
}

TEST(ReadInputs, PlainNumbersFromTextsAndValues) {
    stand_in().outcome = albers_outputs(0.0);
    struct Case {
        InputValue value;
        double expected;
    };
    // Spaces around and inside a number are dropped, so " 1 000 " is 1000. A fraction is divided
    // out: 1/4 gives 0.25. The numerator may be inf, although inf alone is refused below, and the
    // JSON booleans count as 1 and 0.
    const Case accepted[] = {
        {InputValue::text("1/4"), 0.25},         {InputValue::text(" 1 000 "), 1000.0},
        {InputValue::text("1e3"), 1000.0},       {InputValue::text("inf/2"), HUGE_VAL},
        {InputValue::text("-.5"), -0.5},         {InputValue::json(json("true")), 1.0},
        {InputValue::json(json("false")), 0.0},  {InputValue::real(2.5), 2.5},
    };
    for (const Case& c : accepted) {
        // The standard request already has lat=40, so receiving the expected number also shows
        // that the appended value replaced it.
        EngineAnswer a = albers_with("lat", c.value);
        EXPECT_EQ(a.outcome, "SOLVED") << a.message;
        EXPECT_EQ(received_number("lat"), c.expected);
    }
    struct Refused {
        InputValue value;
        const char* message;
    };
    // Each message repeats the input as given: texts in quotes, JSON values without, and null
    // written as None. A zero denominator is refused and does not become infinity.
    const Refused refused[] = {
        {InputValue::text("1/0"), "lat='1/0' is not a number."},
        {InputValue::text("2/x"), "lat='2/x' is not a number."},
        {InputValue::text("inf"), "lat='inf' is not a number."},
        {InputValue::text("nan"), "lat='nan' is not a number."},
        {InputValue::text("12 m"), "lat='12 m' is not a number."},
        {InputValue::text("4\xC3\xA9"), "lat='4\xC3\xA9' is not a number."},
        {InputValue::text(""), "lat='' is not a number."},
        {InputValue::json(json("[1]")), "lat=[1] is not a number."},
        {InputValue::json(json("null")), "lat=None is not a number."},
    };
    for (const Refused& c : refused) {
        EngineAnswer a = albers_with("lat", c.value);
        EXPECT_EQ(a.outcome, "INVALID_INPUT");
        EXPECT_EQ(a.message, c.message);
    }
}

TEST(ReadInputs, QuantitiesConvertToSiOrAreRefused) {
    stand_in().outcome = albers_outputs(0.0);
    struct Case {
        InputValue value;
        double si;
    };
    // FE is a length, so a bare number is taken to be in metres. With a unit the value is scaled:
    // -2e3 mm is -2000 times 0.001, which is -2. The results are compared exactly, without a
    // tolerance.
    const Case accepted[] = {
        {InputValue::text("3 km"), 3000.0},   {InputValue::text("3"), 3.0},
        {InputValue::text(".5 km"), 500.0},   {InputValue::text("  -2e3 mm"), -2.0},
        {InputValue::integer(7), 7.0},
    };
    for (const Case& c : accepted) {
        EngineAnswer a = albers_with("FE", c.value);
        EXPECT_EQ(a.outcome, "SOLVED") << a.message;
        EXPECT_EQ(received_number("FE"), c.si);
    }
    // An "e" without digits is not part of the number: the unit is "e m".
    EXPECT_EQ(albers_with("FE", InputValue::text("1e m")).message,
              "cannot read FE='1e m': give a number and a unit of length (e.g. '3 m').");
    EXPECT_EQ(albers_with("FE", InputValue::text("km")).message,
              "cannot read FE='km': give a number and a unit of length (e.g. '3 m').");
    EXPECT_EQ(albers_with("FE", InputValue::json(json("[3]"))).message,
              "cannot read FE=[3]: give a number and a unit of length (e.g. '3 m').");
    EXPECT_EQ(albers_with("FE", InputValue::text("3 furlong")).message,
              "cannot read FE='3 furlong': give a number and a unit of length (e.g. '3 m').");
    // A unit that is known but has the wrong dimension gets its own message, which names the
    // expected unit. The unknown furlong above gets the general one.
    EXPECT_EQ(albers_with("FE", InputValue::text("3 s")).message, "FE is a length: its unit must be like m, not 's'.");
}

// Both kinds have the same dimension and the same unit, K; just the difference flag separates
// them. It decides whether the 273.15 offset is added when degrees Celsius are converted.
TEST(ReadInputs, TemperatureDifferenceConvertsWithoutTheOffset) {
    // A pack whose only procedure takes a temperature and a temperature difference.
    qv::PackLoad load = qv::load_pack(R"({"relations": [], "kinds": {
        "temperature": {"dim": ["0", "0", "0", "0", "1"], "unit": "K"},
        "temperature_difference": {"dim": ["0", "0", "0", "0", "1"], "unit": "K", "difference": true}},
        "procedures": [{"key": "geo_t", "native": true, "primary": "y", "inputs": [
            {"symbol": "t", "kind": "temperature"}, {"symbol": "dt", "kind": "temperature_difference"}]}]})");
    // ASSERT ends the test here if the load failed, before the pack is dereferenced.
    ASSERT_TRUE(load);
    qv::DomainModel m;
    m.pack = std::move(*load.pack);
    m.run = stand_in_run;
    // An outcome without any outputs still counts as solved, even though the primary y is absent.
    // That suffices here, since the test looks at the received inputs.
    stand_in().outcome = qv::NativeSolved{};
    EngineAnswer a = qv::solve_capability(m, "geo_t", {{"t", InputValue::text("25 degC")}, {"dt", InputValue::text("25 degC")}}, {});
    EXPECT_EQ(a.outcome, "SOLVED");
    // As a temperature, 25 degC is 298.15 K. As a difference it stays 25, because a degree Celsius
    // and a kelvin have the same size.
    EXPECT_EQ(received_number("t"), 25 + 273.15);
    EXPECT_EQ(received_number("dt"), 25.0);
}

TEST(ReadInputs, RefusalsInRequestOrderBeforeMissingInputs) {
    stand_in().outcome = albers_outputs(0.0);
    // A repeated name: the later value wins, si keeps the first position.
    std::vector<NamedInput> repeated = albers_inputs();
    // lon0 is now given twice, first as 5 and later as -96. The expected entry has the position of
    // the first and the value of the second, and si still holds six entries, not seven.
    repeated.insert(repeated.begin(), {"lon0", InputValue::integer(5)});
    EngineAnswer a = solve("geo_albers_equal_area_forward", repeated);
    EXPECT_EQ(a.si.front(), (std::pair<std::string, double>{"lon0", -96.0}));
    EXPECT_EQ(a.si.size(), 6u);

    // An unreadable value is reported before missing inputs, and the first bad one wins.
    EngineAnswer bad = solve("geo_albers_equal_area_forward",
                             {{"lon", InputValue::text("x")}, {"lat", InputValue::text("y")}});
    // Both values are unreadable, and lon is reported because it comes first in the request. The
    // other required inputs are missing too, but that would be reported only after all the given
    // values could be read.
    EXPECT_EQ(bad.message, "lon='x' is not a number.");

    // Just minutes is given, so the message lists the other three inputs, then their meanings in
    // the same order. The example at the end shows a complete call and so includes minutes again.
    EngineAnswer missing = solve("geo_dms_to_decimal", {{"minutes", InputValue::integer(3)}});
    EXPECT_EQ(missing.outcome, "NEEDS_INPUT");
    EXPECT_EQ(missing.message,
              "geo_dms_to_decimal needs degrees, seconds, hemisphere (whole degrees; seconds; hemisphere letter). "
              "Example: solve('geo_dms_to_decimal', degrees=52, minutes=12, seconds=0, hemisphere='N').");
}

TEST(ReadInputs, CoercionRefusalsAreWordedWithTheInput) {
    stand_in().outcome = qv::NativeSolved{};
    // The three inputs that every case below starts from. A case that passes edges again replaces
    // this value, since the later of two equal names wins.
    std::vector<NamedInput> base = {{"edges", InputValue::text("0-1 2; 1-2 3")},
                                    {"source", InputValue::text("0")},
                                    {"target_node", InputValue::text("2")}};
    // Copies base on each call, so no case sees the input added by another.
    auto with = [&](std::string name, InputValue v) {
        std::vector<NamedInput> inputs = base;
        inputs.push_back({std::move(name), std::move(v)});
        return solve("geo_shortest_path_length", inputs);
    };
    // A single number is not widened to a vector of one element. When an element is bad, as in the
    // next case, the message quotes that element and not the whole text.
    EXPECT_EQ(with("demand", InputValue::integer(5)).message, "demand: expected a vector, got 5.");
    EXPECT_EQ(with("demand", InputValue::text("[1, x]")).message, "demand: 'x' is not a number.");
    EXPECT_EQ(with("edges", InputValue::text("A-B-C")).message,
              "edges: cannot read the edge 'A-B-C'; write 'A-B 4' or 'A B 4'.");
    EngineAnswer ok = with("demand", InputValue::text("1 2 3"));
    EXPECT_EQ(ok.outcome, "SOLVED");
    EXPECT_EQ(stand_in().received.at("demand").as_vector(), (std::vector<double>{1, 2, 3}));
    // The semicolon separates edges, so "0-1 2; 1-2 3" gives two.
    EXPECT_EQ(stand_in().received.at("edges").as_edges().size(), 2u);
    // Text inputs are listed in declaration order after the numeric ones.
    ASSERT_EQ(ok.inputs_used.size(), 2u);
    // The size of 2 shows that demand and edges, a vector and an edge list, are not listed,
    // although the run function received both.
    EXPECT_EQ(ok.inputs_used[0].name, "source");
    EXPECT_EQ(ok.inputs_used[1].name, "target_node");
}

// [SECTION] Procedures that are not native

const qv::DomainModel& expression_model() {
    // A pack whose procedure is not native: each output has an expression tree. With a and b as
    // inputs, r is a times b to the power -1, s is a to the power 0.5 and e is exp(-b). The
    // equation r * b = a serves as the check on the result.
    static const qv::DomainModel model = [] {
        qv::PackLoad load = qv::load_pack(R"({"relations": [], "kinds": {"length": {"dim": ["0", "1"], "unit": "m"}},
          "procedures": [{"key": "geo_ratio", "name": "Ratio", "primary": "r", "method": "r = a / b",
            "inputs": [{"symbol": "a", "kind": "length"}, {"symbol": "b", "kind": "length"},
                       {"symbol": "n", "kind": "integer", "required": false},
                       {"symbol": "mode", "type": "choice", "choices": ["fast"], "required": false},
                       {"symbol": "v", "type": "vector", "required": false}],
            "conditions": [{"text": "b != 0", "diff": {"s": "b"}, "op": "!="}],
            "outputs": [{"symbol": "r", "kind": "number", "meaning": "ratio",
                         "expr": {"*": [{"s": "a"}, {"^": [{"s": "b"}, {"n": -1}]}]}},
                        {"symbol": "s", "kind": "length", "expr": {"^": [{"s": "a"}, {"n": 0.5}]}},
                        {"symbol": "e", "kind": "number", "expr": {"f": "exp", "a": [{"*": [{"n": -1}, {"s": "b"}]}]}}],
            "equations": [{"lhs": {"*": [{"s": "r"}, {"s": "b"}]}, "rhs": {"s": "a"}}]}]})");
        EXPECT_TRUE(load) << load.error;
        // The run function stays unset, so the answers can come only from the trees in the pack.
        // The optional inputs n, mode and v are there for the refusal tests.
        qv::DomainModel m;
        if (load) m.pack = std::move(*load.pack);
        return m;
    }();
    return model;
}

EngineAnswer ratio(std::vector<NamedInput> inputs) {
    return qv::solve_capability(expression_model(), "geo_ratio", inputs, {});
}

TEST(ExpressionOutputs, ComputedFromTheTreesAndCheckedByTheEquations) {
    // With a = 6 and b = 3, r is 2, s is the square root of 6 and e is exp(-3), about 0.0498; the
    // equation holds because 2 times 3 is 6. The mode is accepted in capitals, but being a text it
    // does not appear in si.
    EngineAnswer a = ratio({{"a", InputValue::text("6 m")}, {"b", InputValue::integer(3)}, {"mode", InputValue::text("FAST")}});
    EXPECT_EQ(qv::answer_to_json(a),
              "{\"outcome\":\"SOLVED\",\"message\":\"\",\"value\":2.0,\"unit\":\"\",\"solved_for\":\"r\","
              "\"si\":[[\"a\",6.0],[\"b\",3.0]],\"values\":[[\"r\",2.0,\"\"],[\"s\",2.449489742783178,\"m\"],"
              "[\"e\",0.049787068367863944,\"\"]],\"target\":\"r\",\"phrase\":\"ratio\",\"name\":\"Ratio\","
              "\"equation\":\"r = a / b\"}");
}

TEST(ExpressionOutputs, RefusalsAfterTheInputsWereRead) {
    // The declared condition is tested before r is shown, so b = 0 gives its text as the reason
    // and not a failed division.
    EXPECT_EQ(ratio({{"a", InputValue::integer(6)}, {"b", InputValue::integer(0)}}).message,
              "Ratio: the condition b != 0 does not hold for these inputs.");
    // The square root of -4 is not real, and the message names s, the output concerned, although r
    // alone would have the value -4.
    EXPECT_EQ(ratio({{"a", InputValue::integer(-4)}, {"b", InputValue::integer(1)}}).message,
              "Ratio: s has no real value for these inputs.");
    // exp(-800) is about 10 to the power -347.4, far below what a double can hold, and would come
    // out as plain 0. The engine reports the magnitude instead, with the exponent rounded down to
    // -348.
    EXPECT_EQ(ratio({{"a", InputValue::integer(1)}, {"b", InputValue::integer(800)}}).message,
              "Ratio: with these inputs, e comes out at about 1e-348, smaller than the smallest number this program "
              "can represent (about 1e-308): it is effectively zero.");
    // The text 2.5 is read as a number first and refused as not whole afterwards, which is why si
    // already holds a, b and n.
    EngineAnswer whole = ratio({{"a", InputValue::integer(1)}, {"b", InputValue::integer(1)}, {"n", InputValue::text("2.5")}});
    EXPECT_EQ(whole.message, "Ratio: n must be a whole number.");
    EXPECT_EQ(whole.si.size(), 3u);
    // Vectors are refused for a procedure computed from trees, while the native path accepts them,
    // as demand shows above.
    EXPECT_EQ(ratio({{"a", InputValue::integer(1)}, {"b", InputValue::integer(1)}, {"v", InputValue::text("1 2")}}).message,
              "v: a vector input is not supported by this build.");
    EXPECT_EQ(ratio({{"a", InputValue::integer(1)}, {"b", InputValue::integer(1)}, {"mode", InputValue::text("slow")}}).message,
              "mode: one of fast; got 'slow'.");
}

// An unknown or empty kind gives an empty unit, the same as a plain number does, so the caller
// cannot tell from the result whether the pack declares the kind.
TEST(BuildAnswer, KindUnitOfNumbersAndUnknownKinds) {
    const qv::ModelPack& pack = fixture_model().pack;
    EXPECT_EQ(qv::kind_unit(pack, "length"), "m");
    EXPECT_EQ(qv::kind_unit(pack, "number"), "");
    EXPECT_EQ(qv::kind_unit(pack, "furlongs"), "");
    EXPECT_EQ(qv::kind_unit(pack, ""), "");
}

}  // namespace
