// The self-check of procedure results and the native dispatch around it,
// driven by a stand-in body whose two runs the tests script.
#include "geospatial-analytics/src/procedures/framework/native_dispatch.hpp"
#include "geospatial-analytics/src/procedures/framework/self_check.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/text.hpp"

namespace geo {
namespace {

using namespace qv;

// Expected as the residual when the second run fails or has no matching value, and fed in as an
// output that must be refused.
constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN equals nothing, itself included, so expectations that use it go through std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// [SECTION] The stand-in body

// What the stand-in returns on its first and second run, and what it saw.
struct Script {
    // Takes the converted arguments by reference, so a script can change them in place as a real
    // body might.
    std::function<PyResult(std::vector<PyValue>&)> first;
    std::function<PyResult(std::vector<PyValue>&)> second;
    // Its length also counts the runs, so it has to be empty before a new pair of runs starts.
    std::vector<std::string> seen;  // each run's arguments, as reprs
};
// The body is a plain function with no captures, so the active script reaches it through this
// pointer. A test sets it before dispatching and clears it before its local Script goes away.
Script* script = nullptr;

// Records the arguments first and then picks the script: one entry in seen means this is the first
// run, and any later run gets the second script. Recording before the call also means the log
// shows the values as received, not as a script left them.
PyResult stand_in(NativeArguments&& args) {
    std::string seen;
    // Each repr ends in a semicolon, so the row's three values 1, absent, absent are logged as
    // "1.0;0.0;0.0;".
    for (const PyValue& v : args.values) seen += value_repr(v) + ";";
    script->seen.push_back(seen);
    return script->seen.size() == 1 ? script->first(args.values) : script->second(args.values);
}

// A row read like the projections: a number, then FE and FN that may be absent.
const NativeProcedure kRow{"geo_stand_in_row", ProcedureBody(&stand_in, 3),
                           {param::number("a"), param::optional_number("FE"), param::optional_number("FN")}};

// FE and FN are left out, which is why the refusal messages in the failure table speak of "these
// values of a" alone.
const NativeInputs kInputs{{"a", TypedInput::number(1.0)}};

using Make = std::function<PyResult()>;

// The stand-in's two runs, then the outcome, with stderr captured.
struct ScriptedRun {
    // Holds one of NativeSolved, NativeInvalid or NativeNotHandled.
    NativeOutcome outcome;
    std::string lines;
    // 1 when the outcome was settled by the first result, 2 when the check ran the body again.
    std::size_t body_runs = 0;
};

// Wraps two argument-free makers as a Script, dispatches the row once and gathers outcome, stderr
// and run count. The script lives on this stack frame, so the global pointer is cleared before
// returning.
ScriptedRun run_scripted(Make first, Make second, const NativeInputs& inputs = kInputs, const NativeProcedure& row = kRow) {
    Script s;
    s.first = [&](std::vector<PyValue>&) { return first(); };
    // A null second stands for a run that should not happen. Calling an empty std::function would
    // throw, so an error result is returned instead, and the run count then exposes the unexpected
    // run.
    s.second = [&](std::vector<PyValue>&) { return second ? second() : PyResult(other_error("no second run")); };
    script = &s;
    // Capture has to start before the dispatch and is ended by GetCapturedStderr, so the lines
    // belong to this run alone.
    testing::internal::CaptureStderr();
    NativeOutcome outcome = run_native_procedure(row, inputs);
    ScriptedRun run{std::move(outcome), testing::internal::GetCapturedStderr(), s.seen.size()};
    script = nullptr;
    return run;
}

// [SECTION] QV_DEBUG

// Restores QV_DEBUG as it was before the test.
class SelfCheck : public testing::Test {
protected:
    void SetUp() override {
        // The text is copied because the pointer from getenv may stop being valid once a test
        // calls setenv.
        if (const char* v = std::getenv("QV_DEBUG")) saved_ = v;
    }
    // Runs after a failed assertion too, so one test's setting does not leak into the next.
    void TearDown() override {
        if (saved_) setenv("QV_DEBUG", saved_->c_str(), 1);
        else unsetenv("QV_DEBUG");
    }
    static void debug_on() { setenv("QV_DEBUG", "", 1); }  // the empty value counts as set
    static void debug_off() { unsetenv("QV_DEBUG"); }

private:
    // Empty optional means the variable was not set, which differs from set to the empty string,
    // since that turns debugging on.
    std::optional<std::string> saved_;
};

// A result with three outputs, built anew on each call, so a case may alter its copy without
// touching the other run's.
PyValue centre() {
    return py_dict({{py_str("wmean_x"), py_float(1.5)},
                    {py_str("wmean_y"), py_float(3.5)},
                    {py_str("weighted_std_distance"), py_float(0.7071)}});
}
// A result with a single output, for cases where one value decides the residual.
PyValue one(const char* name, PyValue v) { return py_dict({{py_str(name), std::move(v)}}); }

// [SECTION] The failure table

TEST_F(SelfCheck, FailureTable) {
    // Mirrors the three alternatives of NativeOutcome, so each row can say which one it expects.
    enum class Variant { Invalid, NotHandled, Solved };
    struct Case {
        const char* what;
        Make first;
        // Null where the outcome must be settled by the first result.
        Make second;
        Variant variant;
        double residual;       // Solved only; NaN for NaN
        const char* message;   // Invalid only
        // The exact stderr text; without QV_DEBUG the same case must print nothing.
        const char* lines;     // with QV_DEBUG set
    };
    // 2^1100 is beyond the double range, which ends just below 2^1024, so comparing it with the
    // float 1.0 overflows and the check itself reports an error.
    const PyValue huge = int_value_from_bigint(mpz_class(1) << 1100);
    // The rows fall into three groups. An error or a value that is no dict in the first run ends
    // the call; a value that is not finite, at any depth, is refused; otherwise the outcome is
    // solved and the second run shapes only the residual. A plain failure or mismatch there gives
    // infinity, while an error the check cannot judge gives NaN. The names compared are the second
    // result's: one it adds gives infinity, one it lacks costs nothing.
    const Case cases[] = {
        {"first ValueError", [] { return value_error("the weights must not all be zero"); }, nullptr,
         Variant::Invalid, 0, "the weights must not all be zero", ""},
        {"first ValueError, empty", [] { return value_error(""); }, nullptr, Variant::Invalid, 0, "", ""},
        // Arithmetic that left the double range on the request's values.
        {"first ZeroDivision", [] { return zero_division_error(); }, nullptr, Variant::Invalid, 0,
         "no finite result for these values of a (too large or too small to compute)", ""},
        {"first Overflow", [] { return overflow_error(); }, nullptr, Variant::Invalid, 0,
         "no finite result for these values of a (too large or too small to compute)", ""},
        {"first Key", [] { return key_error("'lat'"); }, nullptr, Variant::NotHandled, 0, nullptr,
         "internal error: Key(\"'lat'\")\n"},
        {"first Unsupported", [] { return unsupported_error("work limit"); }, nullptr, Variant::NotHandled, 0,
         nullptr, "internal error: Unsupported(\"work limit\")\n"},
        {"first None", [] { return PyResult(py_none()); }, nullptr, Variant::NotHandled, 0, nullptr, ""},
        {"first number", [] { return PyResult(py_float(2)); }, nullptr, Variant::NotHandled, 0, nullptr, ""},
        {"first str", [] { return PyResult(py_str("x")); }, nullptr, Variant::NotHandled, 0, nullptr, ""},
        {"first list of pairs", [] { return PyResult(py_list({py_tuple({py_str("x"), py_int(1)})})); }, nullptr,
         Variant::NotHandled, 0, nullptr, ""},
        {"empty dicts", [] { return PyResult(py_dict({})); }, [] { return PyResult(py_dict({})); },
         Variant::Solved, 0, nullptr, ""},
        {"identical", [] { return PyResult(centre()); }, [] { return PyResult(centre()); }, Variant::Solved, 0,
         nullptr, ""},
        {"second ValueError", [] { return PyResult(centre()); }, [] { return value_error("late"); },
         Variant::Solved, kInf, nullptr, "check failed: residual inf\n"},
        {"second ZeroDivision", [] { return PyResult(centre()); }, [] { return zero_division_error(); },
         Variant::Solved, kInf, nullptr, "check failed: residual inf\n"},
        {"second None", [] { return PyResult(centre()); }, [] { return PyResult(py_none()); }, Variant::Solved,
         kInf, nullptr, "check failed: residual inf\n"},
        {"second Unsupported", [] { return PyResult(centre()); }, [] { return unsupported_error("work limit"); },
         Variant::Solved, kNaN, nullptr,
         "check error: Unsupported(\"work limit\")\ncheck failed: residual NaN\n"},
        {"second not a dict", [] { return PyResult(centre()); }, [] { return PyResult(py_list({})); },
         Variant::Solved, kNaN, nullptr, "check error: Unsupported(\"method .items\")\ncheck failed: residual NaN\n"},
        {"second has an extra name",
         [] { return PyResult(centre()); },
         [] {
             // Starts from the same three outputs, so the added name is the sole difference
             // between the runs.
             PyValue d = centre();
             dict_set_item(d, py_str("extra"), py_int(0));
             return PyResult(d);
         },
         Variant::Solved, kInf, nullptr, "check failed: residual inf\n"},
        {"second lacks a name", [] { return PyResult(centre()); },
         [] { return PyResult(one("wmean_y", py_float(3.5))); }, Variant::Solved, 0, nullptr, ""},
        {"second differs", [] { return PyResult(one("x", py_float(100))); },
         [] { return PyResult(one("x", py_float(101))); }, Variant::Solved, 1.0 / 101, nullptr,
         "check failed: residual 0.009900990099009901\n"},
        // |a - b| / max(|a|, |b|) is exactly the double 1e-9, then the next double above it.
        {"residual at the limit", [] { return PyResult(one("x", py_float(1.000000081740371))); },
         [] { return PyResult(one("x", py_float(1.000000082740371))); }, Variant::Solved, 1e-9, nullptr, ""},
        {"residual just above", [] { return PyResult(one("x", py_float(1.0000000817403707))); },
         [] { return PyResult(one("x", py_float(1.0000000827403708))); }, Variant::Solved,
         std::nextafter(1e-9, 1.0), nullptr, "check failed: residual 0.0000000010000000000000003\n"},
        // A result that is not finite is refused whatever the second run says,
        // nested values included; the message names the output and the inputs.
        {"NaN in the first run", [] { return PyResult(one("x", py_float(kNaN))); },
         [] { return PyResult(one("x", py_float(kNaN))); }, Variant::Invalid, 0,
         "x is not a finite number for these values of a (too large or too small to compute)", ""},
        {"infinity after a finite output",
         [] { return PyResult(py_dict({{py_str("rf"), py_float(0.0)}, {py_str("scale"), py_float(kInf)}})); },
         nullptr, Variant::Invalid, 0,
         "scale is not a finite number for these values of a (too large or too small to compute)", ""},
        {"-infinity inside a list", [] { return PyResult(one("xs", py_list({py_float(1), py_float(-kInf)}))); },
         nullptr, Variant::Invalid, 0,
         "xs is not a finite number for these values of a (too large or too small to compute)", ""},
        {"NaN inside a nested dict", [] { return PyResult(one("d", one("y", py_float(kNaN)))); }, nullptr,
         Variant::Invalid, 0, "d is not a finite number for these values of a (too large or too small to compute)",
         ""},
        {"None in both runs", [] { return PyResult(one("half_distance", py_none())); },
         [] { return PyResult(one("half_distance", py_none())); }, Variant::Solved, 0, nullptr, ""},
        {"text output differs", [] { return PyResult(one("hemisphere", py_str("N"))); },
         [] { return PyResult(one("hemisphere", py_str("S"))); }, Variant::Solved, kInf, nullptr,
         "check failed: residual inf\n"},
        {"comparison fails", [&] { return PyResult(one("n", huge)); },
         [] { return PyResult(one("n", py_float(1.0))); }, Variant::Solved, kNaN, nullptr,
         "check error: Overflow\ncheck failed: residual NaN\n"},
    };
    for (const Case& c : cases) {
        // Each case runs both ways to show that QV_DEBUG changes what is printed and never the
        // outcome.
        for (bool debug : {false, true}) {
            debug ? debug_on() : debug_off();
            SCOPED_TRACE(std::string(c.what) + (debug ? " with QV_DEBUG" : ""));
            ScriptedRun run = run_scripted(c.first, c.second);
            EXPECT_EQ(run.lines, debug ? c.lines : "");
            // A solved outcome is the one kind that needs the second run; the other two stop after
            // the first.
            EXPECT_EQ(run.body_runs, c.variant == Variant::Solved ? 2u : 1u);
            switch (c.variant) {
            case Variant::Invalid:
                // ASSERT rather than EXPECT, because std::get on the wrong alternative would
                // throw.
                ASSERT_TRUE(std::holds_alternative<NativeInvalid>(run.outcome));
                EXPECT_EQ(std::get<NativeInvalid>(run.outcome).message, c.message);
                break;
            case Variant::NotHandled:
                EXPECT_TRUE(std::holds_alternative<NativeNotHandled>(run.outcome));
                break;
            case Variant::Solved: {
                ASSERT_TRUE(std::holds_alternative<NativeSolved>(run.outcome));
                double residual = std::get<NativeSolved>(run.outcome).residual;
                // Other residuals are compared exactly, without a tolerance: the two rows around
                // 1e-9 differ by a single double step, and infinity equals itself.
                if (std::isnan(c.residual)) EXPECT_TRUE(std::isnan(residual)) << residual;
                else EXPECT_EQ(residual, c.residual);
                break;
            }
            }
        }
    }
}

// The comparison counts against the same work limit as the runs: 100 against
// 101 takes four steps and the running maximum one more.
TEST_F(SelfCheck, ComparisonSpendsTheWorkLimit) {
    // The lines are part of what is checked: they show that the work limit, not a mismatch, caused
    // the NaN.
    debug_on();
    Make first = [] { return PyResult(one("x", py_float(100))); };
    Make second = [] { return PyResult(one("x", py_float(101))); };
    {
        // One step short of the five needed. The block ends this limit before the next one is set
        // up.
        GovernedWork governed(4);
        ScriptedRun run = run_scripted(first, second);
        // Running out of work during the comparison keeps the first result as solved and marks its
        // residual NaN.
        EXPECT_TRUE(std::isnan(std::get<NativeSolved>(run.outcome).residual));
        EXPECT_EQ(run.lines, "check error: Unsupported(\"work limit\")\ncheck failed: residual NaN\n");
    }
    {
        // Exactly enough: four steps for the value and one for the maximum, so the real residual
        // |100 - 101| / 101 comes out.
        GovernedWork governed(5);
        ScriptedRun run = run_scripted(first, second);
        EXPECT_EQ(std::get<NativeSolved>(run.outcome).residual, 1.0 / 101);
    }
}

// [SECTION] Outputs

std::vector<std::pair<std::string, std::string>> outputs(const NativeOutcome& outcome) {
    // Turns a solved outcome into name and JSON text pairs, which compare order and value type as
    // well as content. A list of pairs is used, not a map, because two outputs may share a name.
    // Any other outcome makes std::get throw.
    std::vector<std::pair<std::string, std::string>> out;
    for (const OutputEntry& e : std::get<NativeSolved>(outcome).outputs) out.emplace_back(e.name, json_write(e.value));
    return out;
}

TEST_F(SelfCheck, OutputsFollowTheFirstResult) {
    debug_off();
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Insertion order, not sorted; the first run's values even when the second differs.
    ScriptedRun run = run_scripted([] { return PyResult(py_dict({{py_str("b"), py_int(2)}, {py_str("a"), py_none()}})); },
                           [] { return PyResult(py_dict({{py_str("b"), py_int(3)}})); });
    EXPECT_EQ(outputs(run.outcome), (Pairs{{"b", "2"}, {"a", "null"}}));
    // For b the two runs give |2 - 3| / 3; a is missing from the second result and adds nothing.
    EXPECT_EQ(std::get<NativeSolved>(run.outcome).residual, 1.0 / 3);

    // A key that is not a str is named by its str text; 1 and "1" stay two outputs.
    auto keys = [] {
        // The integer 1 and the text "1" are different dict keys, so neither overwrites the other
        // even though both are named 1 in the outputs. The tuple is written as a JSON array.
        return PyResult(py_dict({{py_int(1), py_str("one")}, {py_str("1"), py_list({py_float(0.5)})},
                                 {py_int(3), py_tuple({py_str("a"), py_none()})}}));
    };
    run = run_scripted(keys, keys);
    EXPECT_EQ(outputs(run.outcome), (Pairs{{"1", "\"one\""}, {"1", "[0.5]"}, {"3", "[\"a\",null]"}}));
    EXPECT_EQ(std::get<NativeSolved>(run.outcome).residual, 0.0);
}

// [SECTION] Arguments of the two runs

TEST_F(SelfCheck, FalseOriginIsZeroInBothRuns) {
    debug_off();
    Script s;
    // Returns the arguments both runs saw. Clearing seen first restarts the run count; otherwise
    // the second call would return four entries.
    auto run_with = [&](const NativeInputs& inputs) {
        s.seen.clear();
        s.first = s.second = [](std::vector<PyValue>&) { return PyResult(one("x", py_float(1))); };
        script = &s;
        NativeOutcome outcome = run_native_procedure(kRow, inputs);
        script = nullptr;
        EXPECT_EQ(std::get<NativeSolved>(outcome).residual, 0.0);
        return s.seen;
    };
    // An absent FE or FN reaches the body as the number 0.0, not as None.
    EXPECT_EQ(run_with(kInputs), (std::vector<std::string>{"1.0;0.0;0.0;", "1.0;0.0;0.0;"}));
    NativeInputs with_fe = kInputs;
    with_fe.emplace("FE", TypedInput::number(500000));
    // Each of the two defaults on its own: giving FE leaves FN at zero.
    EXPECT_EQ(run_with(with_fe), (std::vector<std::string>{"1.0;500000.0;0.0;", "1.0;500000.0;0.0;"}));
}

// The second run gets values converted afresh: a body that changes its input
// list in the first run does not change what the second run receives.
TEST_F(SelfCheck, SecondRunGetsFreshValues) {
    debug_off();
    const NativeProcedure row{"geo_stand_in_list", ProcedureBody(&stand_in, 1), {param::vector("x")}};
    const NativeInputs inputs{{"x", TypedInput::vector({1, 2})}};
    Script s;
    s.first = s.second = [](std::vector<PyValue>& args) {
        // Appends in place, so each run returns the length 3. Were the list shared, the second run
        // would receive three items and return 4, for a residual of 1/4.
        list_append(args[0], py_float(99));
        return PyResult(one("n", py_int(static_cast<std::int64_t>(args[0].as_list().items.size()))));
    };
    script = &s;
    NativeOutcome outcome = run_native_procedure(row, inputs);
    script = nullptr;
    // The integers 1 and 2 arrive as floats, and the second entry shows no trace of the appended
    // 99.
    EXPECT_EQ(s.seen, (std::vector<std::string>{"[1.0, 2.0];", "[1.0, 2.0];"}));
    EXPECT_EQ(std::get<NativeSolved>(outcome).residual, 0.0);
}

// A required input that the map lacks: before the first run the call is not
// handled, silently; were it missing at the second run only, that run fails.
TEST_F(SelfCheck, MissingRequiredInput) {
    debug_on();
    Script s;
    s.first = s.second = [](std::vector<PyValue>&) { return PyResult(one("x", py_float(1))); };
    script = &s;
    testing::internal::CaptureStderr();
    // FE alone is given, so the required a cannot be converted and the body is never entered.
    NativeOutcome outcome = run_native_procedure(kRow, NativeInputs{{"FE", TypedInput::number(1)}});
    // Empty although QV_DEBUG is set: a missing input is not reported as an internal error.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(std::holds_alternative<NativeNotHandled>(outcome));
    EXPECT_TRUE(s.seen.empty());

    testing::internal::CaptureStderr();
    // Calls the check directly with a ready first result, the way to reach a second run whose
    // inputs lack a. The failed conversion counts as a failed run, so the residual is infinite
    // while the outcome stays solved.
    outcome = check_procedure_result(kRow, PyResult(one("x", py_float(1))), NativeInputs{});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "check failed: residual inf\n");
    EXPECT_EQ(std::get<NativeSolved>(outcome).residual, kInf);
    // Still empty, since the conversion fails before the body is called.
    EXPECT_TRUE(s.seen.empty());
    script = nullptr;
}

// [SECTION] Dispatch by key

// A body written as a plain function of positional values, some taken by
// value and some by reference, is attached to a row by name.
PyResult plain_body(PyValue lat, const PyValue& ellipsoid, PyValue fixed) {
    // Returns its arguments under their own names, so the outputs show which position each one
    // came in at.
    return py_dict({{py_str("lat"), std::move(lat)}, {py_str("ellipsoid"), ellipsoid}, {py_str("fixed"), std::move(fixed)}});
}

TEST_F(SelfCheck, PlainFunctionBodies) {
    debug_off();
    // The arity is worked out from the function's signature at compile time, which is what lets
    // the static_assert check it.
    constexpr ProcedureBody body = positional_body<plain_body>();
    static_assert(body.arity == 3);
    // The parameters are listed in the order of the function's arguments. The fixed text is
    // supplied by the row itself, so the inputs below hold two values for three positions.
    const NativeProcedure row{"geo_plain_body", body,
                              {param::number("lat"), param::text("ellipsoid"), param::fixed_text("WGS84")}};
    NativeOutcome outcome =
        run_native_procedure(row, {{"lat", TypedInput::number(-33.5)}, {"ellipsoid", TypedInput::text("GRS80")}});
    ASSERT_TRUE(std::holds_alternative<NativeSolved>(outcome));
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(outputs(outcome), (Pairs{{"lat", "-33.5"}, {"ellipsoid", "\"GRS80\""}, {"fixed", "\"WGS84\""}}));
    EXPECT_EQ(std::get<NativeSolved>(outcome).residual, 0.0);
}

TEST_F(SelfCheck, KeysWithoutRowsAreNotHandled) {
    debug_on();
    // The same inputs serve every key, so a refusal comes from the key or, for the tile, from the
    // absent zoom.
    const NativeInputs inputs{{"lat", TypedInput::number(51.5)}, {"lon", TypedInput::number(-0.1)}};
    testing::internal::CaptureStderr();
    // The lookup is exact: different case, a trailing space, an empty key and a longer name each
    // find no row.
    for (std::string_view key : {"GEO_UTM_ZONE", "geo_utm_zone ", "", "geo_lambert_conformal_conic_forward_extra",
                                 "geo_web_map_tile"}) {
        // geo_web_map_tile has a row but its zoom is missing.
        EXPECT_TRUE(std::holds_alternative<NativeNotHandled>(run_native(key, inputs))) << key;
    }
    // Checked once for the whole loop: none of the keys may print anything, even with QV_DEBUG
    // set.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace geo
