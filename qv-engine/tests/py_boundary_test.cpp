/*
 * Runs values through both crossings between the runtime and its callers: outward through
 * value_to_json and json_write, inward through typed_input_to_value. The outward checks compare
 * finished JSON text, so the spelling of numbers, the order of set items and the fate of dict keys
 * all count. The inward checks read the new value back with value_repr. Containers are shared by
 * reference here, so two tests also change a list afterwards to show what a conversion kept or
 * shared.
 */
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/boundary.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/mp_number.hpp"
#include "qv-engine/src/py/text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qv {
namespace {

std::string json_of(const PyValue& v) { return json_write(value_to_json(v)); }

TEST(PyBoundary, ValueToJson) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        PyValue v;
        const char* json;
    };
    // JSON has no NaN or infinity, so they become null, in a complex number one part at a time.
    // Dict keys turn into text, and keys that meet there collapse: 1 and "1" leave a single "1"
    // with the later value, "b". mpq_class(2, 4) is not reduced by its constructor, yet its key
    // must come out as 1/2.
    const Case cases[] = {
        {py_float(1.0), "1.0"},
        {py_float(1e21), "1e21"},
        {py_float(0.1), "0.1"},
        {py_float(-0.0), "0.0"},
        {py_float(1e-7), "1e-7"},
        {py_float(inf), "null"},
        {py_float(nan), "null"},
        {py_int(-7), "-7"},
        {py_bool(true), "true"},
        {py_none(), "null"},
        {fraction_value_new(mpq_class(1, 2)), "0.5"},
        {fraction_value_new(mpq_class(1, 3)), "0.3333333333333333"},
        {py_complex(1.0, -2.0), "{\"re\":1.0,\"im\":-2.0}"},
        {py_complex(inf, 0.0), "{\"re\":null,\"im\":0.0}"},
        {py_tuple({py_int(1), py_str("a")}), "[1,\"a\"]"},
        {set_value_new({py_int(3), py_int(1)}), "[3,1]"},
        {py_list({py_list({}), py_str("q\"")}), "[[],\"q\\\"\"]"},
        {int_value_from_bigint(mpz_class(1) << 64), "18446744073709551616"},
        {py_dict({{py_int(1), py_str("a")}, {py_str("1"), py_str("b")}}), "{\"1\":\"b\"}"},
        {py_dict({{py_tuple({py_int(1), py_int(2)}), py_int(0)}, {py_none(), py_int(1)},
                  {fraction_value_new(mpq_class(2, 4)), py_int(2)}, {fraction_value_new(mpq_class(3)), py_int(3)}}),
         "{\"(1, 2)\":0,\"None\":1,\"1/2\":2,\"3\":3}"},
        {function_value_new([](const PyValue*, std::size_t) -> PyResult { return py_none(); }), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(json_of(c.v), c.json) << value_repr(c.v);
}

TEST(PyBoundary, MultiprecisionOutputsGoOutAsTheirNearestFloat) {
    auto scope = MpPrecisionScope::enter("workdps", py_int(30));
    ASSERT_TRUE(scope.ok());
    auto one = mpmath_mpf(py_int(1));
    ASSERT_TRUE(one.ok());
    auto third = value_truediv(one.value(), py_int(3));
    // Without the tag check the test could pass on a plain Float and not reach the Mpf output
    // path.
    ASSERT_TRUE(third.ok() && third.value().is(PyTag::Mpf));
    auto tenth = mpmath_mpf(py_str("0.1"));
    ASSERT_TRUE(tenth.ok() && tenth.value().is(PyTag::Mpf));
    EXPECT_EQ(json_of(py_dict({{py_str("third"), third.value()}, {py_str("tenth"), tenth.value()}})),
              "{\"third\":0.3333333333333333,\"tenth\":0.1}");
}

TEST(PyBoundary, IntegerDigitLimitInJson) {
    // 10^4299 has 4300 digits, which is still written out; the minus sign makes 4301 characters
    // but is not counted. Ten times as much has 4301 digits and becomes null.
    mpz_class ten_4299;
    mpz_ui_pow_ui(ten_4299.get_mpz_t(), 10, 4299);
    std::string written = json_of(int_value_from_bigint(-ten_4299));
    EXPECT_EQ(written, "-" + ten_4299.get_str());
    EXPECT_EQ(written.size(), 4301u);
    EXPECT_EQ(json_of(int_value_from_bigint(ten_4299 * 10)), "null");
}

TEST(PyBoundary, OutputConversionLeavesContainersFree) {
    PyValue inner = py_list({py_float(1.5)});
    PyValue outer = py_dict({{py_str("xs"), inner}, {py_str("s"), set_value_new({inner})}});
    // Read after both containers are built, so the count already includes their hold on inner. An
    // equal count after the conversion means that it kept no reference.
    std::uint32_t holders = inner.box()->holders;
    EXPECT_EQ(json_of(outer), "{\"xs\":[1.5],\"s\":[[1.5]]}");
    EXPECT_EQ(inner.box()->holders, holders);
    list_append(inner, py_none());  // no borrow left behind
    EXPECT_EQ(json_write(values_to_json_array({py_int(1), inner})), "[1,[1.5,null]]");
}

TEST(PyBoundary, TypedInputToValue) {
    EXPECT_EQ(value_repr(typed_input_to_value(TypedInput::number(3.0))), "3.0");
    EXPECT_EQ(value_repr(typed_input_to_value(TypedInput::integer(-4))), "-4");
    EXPECT_EQ(value_repr(typed_input_to_value(TypedInput::text("km"))), "'km'");
    EXPECT_EQ(value_repr(typed_input_to_value(TypedInput::boolean(true))), "True");
    EXPECT_EQ(value_repr(typed_input_to_value(TypedInput::vector({1, 2.5}))), "[1.0, 2.5]");
    EXPECT_EQ(value_repr(typed_input_to_value(TypedInput::matrix({{1, 2}, {3, 4}}))), "[[1.0, 2.0], [3.0, 4.0]]");
    PyValue edges = typed_input_to_value(TypedInput::edges({{"A", "B", std::nullopt}, {"B", "C", 4.0}}));
    // An edge without a weight becomes a pair, not a triple with None.
    EXPECT_EQ(value_repr(edges), "[('A', 'B'), ('B', 'C', 4.0)]");
    EXPECT_EQ(edges.as_list().items[1].as_tuple().items[0].tag(), PyTag::Str);

    // Every conversion makes new containers: two conversions share nothing.
    TypedInput m = TypedInput::matrix({{1}});
    PyValue a = typed_input_to_value(m);
    PyValue b = typed_input_to_value(m);
    // The append goes to the inner row, so a copy of just the outer list would be caught too.
    list_append(a.as_list().items[0], py_float(9));
    EXPECT_EQ(value_repr(b), "[[1.0]]");
}

}  // namespace
}  // namespace qv
