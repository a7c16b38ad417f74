// A fixture procedure, linked only into this test binary, that reads an
// elevation profile as a formula and calls S, diff and integrate through the
// runtime: the whole road from solve_capability to the answer's JSON.
#include "sym_helpers.hpp"

#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/pack/pack.hpp"

#include "../fixture_files.hpp"

namespace qv::test {
namespace {

// A foreign key or an absent input is answered as not handled, which differs from invalid: that
// one means the inputs were there but the formula or its calculus was refused, and it carries the
// runtime's message.
NativeOutcome profile_calculus(std::string_view key, const NativeInputs& inputs) {
    if (key != "fixture_profile_calculus") return NativeNotHandled{};
    auto profile = inputs.find("profile");
    auto at = inputs.find("at");
    if (profile == inputs.end() || at == inputs.end()) return NativeNotHandled{};
    PyResult e = fn("S", {str(profile->second.as_text())});
    if (e.is_error()) return NativeInvalid{e.error().message};
    // The variable is a plain string, which diff, subs and integrate accept in place of a symbol.
    PyValue x = str("x");
    PyValue d_at_x = fn("diff", {e.value(), x}).take();
    PyValue distance = PyValue::from_float(at->second.as_number());
    // The substitution alone yields an expression, so N is needed to turn it into a number. For
    // 0.5x^2 + 3x at 2, x + 3 becomes 5.0.
    PyResult slope = fn("N", {method(d_at_x, "subs", {x, distance}).take()});
    PyResult area = method(e.value(), "integrate", {tuple_value_new({x, PyValue::from_int(0), distance})});
    PyResult antiderivative = method(e.value(), "integrate", {x});
    if (!slope.ok() || !area.ok() || !antiderivative.ok()) {
        // The first failure in the order slope, area, antiderivative supplies the message. A
        // result may also be not ok without being an error, hence the fallback text.
        const PyResult& bad = !slope.ok() ? slope : (!area.ok() ? area : antiderivative);
        return NativeInvalid{bad.is_error() ? bad.error().message : "no value"};
    }
    NativeSolved s;
    // Despite its name, d_at_x is the derivative before substitution, so this output is a formula
    // such as x + 3.
    s.outputs = {{"slope", value_to_json(slope.value())},
                 {"area", value_to_json(area.value())},
                 {"derivative", value_to_json(d_at_x)},
                 {"antiderivative", value_to_json(antiderivative.value())}};
    return s;
}

const DomainModel& fixture_model() {
    // The pack is loaded once, on the first call, and the reference stays valid for the whole run.
    // A failed load is reported here and leaves the model with a default pack.
    static const DomainModel model = [] {
        PackLoad load = load_pack(qv_test::read_fixture("sym_pack.json"));
        EXPECT_TRUE(load) << load.error;
        DomainModel m;
        if (load) m.pack = std::move(*load.pack);
        m.run = profile_calculus;
        return m;
    }();
    return model;
}

EngineAnswer solve(const char* profile, double at) {
    std::vector<NamedInput> inputs = {{"profile", InputValue::text(profile)}, {"at", InputValue::real(at)}};
    return solve_capability(fixture_model(), "fixture_profile_calculus", inputs, std::string("ignored"));
}

TEST(SymFixtureProcedure, SolvesThroughTheEngine) {
    EngineAnswer a = solve("0.5x^2 + 3x", 2.0);
    ASSERT_EQ(a.outcome, "SOLVED") << a.message;
    ASSERT_EQ(a.values.size(), 4u);
    std::string json = answer_to_json(a);
    // The search text stops before the closing bracket, so trailing digits of the number do not
    // matter. The area is 8/6 + 6, about 7.3333.
    EXPECT_NE(json.find("[\"slope\",5.0"), std::string::npos) << json;
    EXPECT_NE(json.find("[\"area\",7.333333333333333"), std::string::npos) << json;
    EXPECT_NE(json.find("[\"derivative\",\"x + 3\""), std::string::npos) << json;
    EXPECT_NE(json.find("[\"antiderivative\",\"x**3/6 + 3*x**2/2\""), std::string::npos) << json;
}

// The two formulas fail at different stages: theta is refused while S reads the text, and x*sin(x)
// reads and differentiates but cannot be integrated.
TEST(SymFixtureProcedure, RefusalsReachTheAnswer) {
    EngineAnswer bad = solve("0.5x^2 + theta", 2.0);
    EXPECT_EQ(bad.outcome, "INVALID_INPUT");
    EXPECT_NE(bad.message.find("unknown name 'theta' (this capability uses x, y, z, t)"), std::string::npos)
        << bad.message;
    EngineAnswer non_poly = solve("x*sin(x)", 1.0);
    EXPECT_EQ(non_poly.outcome, "INVALID_INPUT");
    EXPECT_NE(non_poly.message.find("integrate of a non-polynomial"), std::string::npos) << non_poly.message;
}

}  // namespace
}  // namespace qv::test
