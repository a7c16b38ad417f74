/*
 * Exercises the Python-like value layer through its free functions: values are built, copied and
 * changed, then read back mostly as repr text, which shows contents and entry order at once.
 * Copies of a list or a cell are handles on one shared body, so a change through one handle shows
 * in the others, while a number is replaced rather than changed. Failing operations return a
 * result carrying an error, compared by kind and text, whereas a borrow that conflicts with
 * another throws Panic.
 */
#include "qv-engine/src/platform/panic.hpp"
#include "qv-engine/src/py/builtins.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/src/py/value.hpp"
#include "qv-engine/tests/py_show.hpp"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::pow2;

TEST(PyValue, ListCopiesShareTheBodyIntCopiesDoNot) {
    PyValue a = py_list({py_int(1)});
    PyValue b = value_clone(a);
    // The count covers the handles alive now, so a and its clone give 2; the scoped copy further
    // down raises it to 3 until its block ends.
    EXPECT_EQ(a.box()->holders, 2u);
    list_append(b, py_int(2));
    EXPECT_EQ(value_repr(a), "[1, 2]");

    PyValue i = py_int(5);
    PyValue j = value_clone(i);
    // Arithmetic builds a new value and rebinds j, so i has nothing in common with it that could
    // change.
    j = py_int(j.as_int() + 1);
    EXPECT_EQ(i.as_int(), 5);

    { PyValue c = a; EXPECT_EQ(a.box()->holders, 3u); }
    EXPECT_EQ(a.box()->holders, 2u);
}

TEST(PyValue, IteratingAListSeesAppendsIteratingADictDoesNot) {
    PyValue list = py_list({py_int(0)});
    PyIter it = PyIter::over_list(list);
    std::vector<std::int64_t> seen;
    // The end is signalled by a marker value and not by None, so a list may hold None without
    // ending the loop early. Each pass appends the next number while v is below 3, so the list
    // grows from [0] to [0, 1, 2, 3] under the iterator.
    for (PyValue v = value_iter_next(it); !v.is_no_value(); v = value_iter_next(it)) {
        seen.push_back(v.as_int());
        if (v.as_int() < 3) list_append(list, py_int(v.as_int() + 1));
    }
    EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 1, 2, 3}));
    // After the end it keeps giving the marker, even when the list grows again.
    EXPECT_TRUE(value_iter_next(it).is_no_value());
    EXPECT_TRUE(value_iter_next(it).is_no_value());

    PyValue dict = py_dict({{py_int(1), py_str("a")}, {py_int(2), py_str("b")}});
    // The keys are copied into a vector before the loop starts. The insertions below therefore
    // cannot extend the walk: it visits 1 and 2, adds 11 and 12, and stops at a count of 2.
    PyIter keys = PyIter::over_vector(value_iter_to_vec(dict).take());
    std::size_t count = 0;
    for (PyValue k = value_iter_next(keys); !k.is_no_value(); k = value_iter_next(keys)) {
        dict_set_item(dict, py_int(10 + k.as_int()), py_none());
        ++count;
    }
    EXPECT_EQ(count, 2u);
    EXPECT_TRUE(value_iter_next(keys).is_no_value());
    EXPECT_EQ(value_repr(dict), "{1: 'a', 2: 'b', 11: None, 12: None}");
}

TEST(PyValue, ValueToI64) {
    EXPECT_EQ(value_to_i64(py_bool(true)).value(), 1);
    EXPECT_EQ(value_to_i64(py_int(-7)).value(), -7);

    struct Case {
        PyValue v;
        PyErrorKind kind;
        const char* message;
    };
    // A float is refused even when it is integral, as 2.0 is. An int that is merely too wide gets
    // Unsupported instead of Type, so callers can tell a wrong type from a limit of the engine.
    const Case refused[] = {
        {py_float(2.0), PyErrorKind::Type, "an integer is required"},
        {py_str("2"), PyErrorKind::Type, "an integer is required"},
        {py_none(), PyErrorKind::Type, "an integer is required"},
        {int_value_from_bigint(pow2(64)), PyErrorKind::Unsupported, "an integer beyond 64 bits"},
    };
    for (const Case& c : refused) {
        auto r = value_to_i64(c.v);
        ASSERT_TRUE(r.is_error()) << value_repr(c.v);
        EXPECT_EQ(r.error().kind, c.kind) << value_repr(c.v);
        EXPECT_EQ(r.error().message, c.message);
    }
}

TEST(PyValue, SharedCell) {
    SharedCell cell;
    // A fresh cell holds no value, and reading it is an error rather than None.
    auto unset = shared_cell_get(cell);
    ASSERT_TRUE(unset.is_error());
    EXPECT_EQ(error_debug(unset.error()), "Other(\"NameError\")");

    // Copying the cell copies the handle, so writes are seen in both directions: first through
    // alias, then through cell.
    SharedCell alias = cell;
    shared_cell_set(alias, py_str("x"));
    EXPECT_EQ(value_repr(shared_cell_get(cell).value()), "'x'");
    shared_cell_set(cell, py_int(3));
    EXPECT_EQ(shared_cell_get(alias).value().as_int(), 3);
}

TEST(PyValue, ErrorDebugForm) {
    EXPECT_EQ(error_debug(type_error("a number is required")), "Type(\"a number is required\")");
    // The debug form escapes quotes, backslashes and newlines in the message. Kinds without a
    // message print as the bare name, with no parentheses.
    EXPECT_EQ(error_debug(value_error("say \"hi\"\\")), "Value(\"say \\\"hi\\\"\\\\\")");
    EXPECT_EQ(error_debug(value_error("a\nb")), "Value(\"a\\nb\")");
    EXPECT_EQ(error_debug(zero_division_error()), "ZeroDivision");
    EXPECT_EQ(error_debug(overflow_error()), "Overflow");
    EXPECT_EQ(error_debug(index_error()), "Index");
    EXPECT_EQ(error_debug(key_error("'k'")), "Key(\"'k'\")");
    EXPECT_EQ(error_debug(unsupported_error("nan")), "Unsupported(\"nan\")");
}

TEST(PyValue, DictKeysAreMatchedByEquality) {
    PyValue d = dict_value_new({});
    dict_set_item(d, py_int(1), py_str("a"));
    dict_set_item(d, py_int(2), py_str("b"));
    // Setting an existing key replaces its value but keeps its place, so 1 still comes before 2.
    dict_set_item(d, py_int(1), py_str("c"));
    EXPECT_EQ(value_repr(d), "{1: 'c', 2: 'b'}");

    // 1, 1.0 and True name one entry; the key first stored stays.
    PyValue e = dict_value_new({});
    dict_set_item(e, py_int(1), py_str("int"));
    dict_set_item(e, py_float(1.0), py_str("float"));
    dict_set_item(e, py_bool(true), py_str("bool"));
    EXPECT_EQ(value_repr(e), "{1: 'bool'}");
    EXPECT_EQ(value_repr(dict_get(e, py_float(1.0)).value()), "'bool'");
    // The error text carries the repr of the key, hence the single quotes inside the double ones.
    auto missing = dict_get(e, "k");
    ASSERT_TRUE(missing.is_error());
    EXPECT_EQ(error_debug(missing.error()), "Key(\"'k'\")");

    PyValue s = set_value_new({});
    set_add(s, py_int(3));
    // 3.0 equals the stored 3 and adds nothing. The repr then shows insertion order, {3, 1}, not
    // sorted order.
    set_add(s, py_float(3.0));
    set_add(s, py_int(1));
    EXPECT_EQ(value_repr(s), "{3, 1}");
}

TEST(PyValue, ConflictingBorrowsPanic) {
    PyValue list = py_list({py_int(1)});
    {
        ReadBorrow reading(list.as_list().borrow);
        // Appending needs the write borrow, which cannot be had while a reader is alive. The throw
        // comes before the list changes, as the final repr without a doubled 2 shows.
        EXPECT_THROW(list_append(list, py_int(2)), Panic);
        ReadBorrow second_reader(list.as_list().borrow);  // readers share
    }
    {
        WriteBorrow writing(list.as_list().borrow);
        // Even printing takes a read borrow, so it conflicts with a live writer.
        EXPECT_THROW(value_repr(list), Panic);
    }
    list_append(list, py_int(2));  // free again after both left
    EXPECT_EQ(value_repr(list), "[1, 2]");
}

TEST(PyValue, IntegerNormalForm) {
    struct Case {
        mpz_class n;
        PyTag tag;
    };
    // Both sides of each 64-bit limit: 2^63 - 1 and -2^63 still fit and must be Int, while one
    // step further out must be BigInt. One number thus has one representation, and code may branch
    // on the tag.
    const Case cases[] = {
        {pow2(63) - 1, PyTag::Int},
        {pow2(63), PyTag::BigInt},
        {-pow2(63), PyTag::Int},
        {-pow2(63) - 1, PyTag::BigInt},
        {mpz_class(0), PyTag::Int},
    };
    for (const Case& c : cases) {
        PyValue v = int_value_from_bigint(c.n);
        EXPECT_EQ(v.tag(), c.tag) << c.n.get_str();
        EXPECT_EQ(*value_to_bigint(v), c.n);
    }
    EXPECT_EQ(int_value_from_bigint(-pow2(63)).as_int(), INT64_MIN);

    // 2^(kMaxIntBits - 1) needs exactly kMaxIntBits bits and passes; 2^kMaxIntBits needs one more
    // and is refused. The second call uses the negative number to show that the limit applies to
    // the magnitude.
    EXPECT_TRUE(int_value_bounded(pow2(kMaxIntBits - 1)).ok());
    auto too_big = int_value_bounded(-pow2(kMaxIntBits));
    ASSERT_TRUE(too_big.is_error());
    EXPECT_EQ(error_debug(too_big.error()), "Unsupported(\"an integer beyond 64 bits\")");
}

TEST(PyValue, FunctionsAndFacadePropagation) {
    PyValue twice = function_value_new([](const PyValue* args, std::size_t count) -> PyResult {
        if (count != 1) return type_error("one argument");
        // QV_TRY returns the error of to_float from the lambda at once, so the caller receives the
        // same Type error that the conversion produced.
        QV_TRY(double x, to_float(args[0]));
        return py_float(2 * x);
    });
    PyValue arg = py_int(4);
    EXPECT_EQ(twice.as_function().call(&arg, 1).value().as_float(), 8.0);
    PyValue text = py_str("4");
    auto failed = twice.as_function().call(&text, 1);
    ASSERT_TRUE(failed.is_error());
    EXPECT_EQ(error_debug(failed.error()), "Type(\"a number is required\")");

    // A callable reads a missing argument as None and ignores extra ones.
    PyValue second = function_value_new([](const PyValue* args, std::size_t count) -> PyResult {
        return py_arg(args, count, 1);
    });
    PyValue three[] = {py_int(1), py_str("b"), py_int(3)};
    EXPECT_EQ(value_repr(value_call(second, three, 3).value()), "'b'");
    // The array holds three values but the count says one, so index 1 lies past the end and reads
    // as None; the count decides, not the storage.
    EXPECT_EQ(value_repr(value_call(second, three, 1).value()), "None");

    // A not-applicable outcome passes through QV_TRY unchanged.
    auto pass_on = []() -> PyResultOf<double> {
        // The macro leaves the lambda here, so 1.0 is not returned. The outcome also crosses from
        // a PyValue result to a double result without becoming an error.
        QV_TRY(PyValue v, PyResult(py_not_applicable));
        return 1.0;
    };
    EXPECT_TRUE(pass_on().is_not_applicable());
}

}  // namespace
}  // namespace qv
