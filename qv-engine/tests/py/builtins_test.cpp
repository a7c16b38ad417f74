/*
 * Checks the engine's Python-style builtins and container operations against exact expected
 * output. Short helpers build the input values, the function under test returns a PyResult, and
 * show turns that result or its error into text, so one table can mix successes with failures.
 * Comparing reprs instead of values matters because 1, 1.0 and True are equal to each other yet
 * must stay distinguishable. Lists and dicts are shared boxes, so several tests keep a second
 * handle to see whether a change was made in place. The work-limit state outlives a single test,
 * and the test that lowers the limit has to put it back.
 */
#include "qv-engine/src/py/builtins.hpp"

#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace qv {
namespace {

PyValue s(const char* text) { return str_value_new(text); }
PyValue i(std::int64_t n) { return PyValue::from_int(n); }
PyValue f(double x) { return PyValue::from_float(x); }
PyValue b(bool x) { return PyValue::from_bool(x); }
// GMP picks the base from the prefix when none is given, so a leading zero would be read as octal.
// Pass digits that start with a nonzero digit, after an optional minus.
PyValue big(const char* decimal) { return int_value_from_bigint(mpz_class(decimal)); }
// mpq_class does not reduce a numerator and denominator pair by itself, so pass lowest terms with
// a positive denominator, as the callers here do.
PyValue frac(long n, long d) { return fraction_value_new(mpq_class(n, d)); }
PyValue L(std::vector<PyValue> items) { return list_value_new(std::move(items)); }
PyValue T(std::vector<PyValue> items) { return tuple_value_new(std::move(items)); }
PyValue S(std::vector<PyValue> members) { return set_value_new(std::move(members)); }
PyValue D(std::vector<std::pair<PyValue, PyValue>> entries) { return dict_value_new(std::move(entries)); }

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A value by its repr (so 1, 1.0 and True differ, and lists differ from
// tuples), an error by its debug form.
std::string show(const PyResult& r) {
    if (!r.ok()) return error_debug(r.error());
    return value_repr(r.value());
}

// A function value that negates Ints, and one that always fails.
PyValue negate_fn() {
    // Reads args[0] as an Int without checking count or kind, so use it just with one or more
    // arguments and small Int items.
    return function_value_new([](const PyValue* args, std::size_t) -> PyResult {
        return PyValue::from_int(-args[0].as_int());
    });
}
PyValue failing_fn() {
    return function_value_new([](const PyValue*, std::size_t) -> PyResult { return value_error("boom"); });
}

// ---------------------------------------------------------------------------
// Calling, indexing, slicing, `in`, iteration, identity
// ---------------------------------------------------------------------------

TEST(Builtins, CallGivesTheFunctionsResultOrRefusesOtherKinds) {
    // The argument goes in as a pointer and a count, so a single value can be passed by address
    // without a vector.
    PyValue arg = i(4);
    EXPECT_EQ(show(value_call(negate_fn(), &arg, 1)), "-4");
    EXPECT_EQ(show(value_call(failing_fn(), &arg, 1)), "Value(\"boom\")");
    EXPECT_EQ(show(value_call(i(1), &arg, 1)), "Type(\"object is not callable\")");
}

TEST(Builtins, GetItemCountsCodePointsAndChecksKeys) {
    // Five code points in six bytes, because the second character takes two bytes. Index 5 is
    // therefore out of range although a byte with that offset exists.
    const PyValue hello = s("h\xC3\xA9llo");
    const PyValue list = L({i(10), i(20), i(30)});
    const PyValue dict = D({{i(1), s("a")}});
    struct Case { PyValue container, key; const char* expected; };
    // Negative keys count from the end: -1 is the last item and -6 is one before the start of a
    // five-character text. True works as index 1, but 1.0 is refused for sequences while it finds
    // key 1 in a dict, where lookup goes by equality. The smallest 64-bit integer must end as an
    // Index error, so the code may not negate it, which would overflow. An integer beyond 64 bits
    // gives a different error from an index that is merely out of range.
    const std::vector<Case> cases = {
        {hello, i(1), "'\xC3\xA9'"},
        {hello, i(-1), "'o'"},
        {hello, b(true), "'\xC3\xA9'"},
        {hello, i(5), "Index"},
        {hello, i(-6), "Index"},
        {hello, f(1.0), "Type(\"an integer is required\")"},
        {hello, big("18446744073709551616"), "Unsupported(\"an integer beyond 64 bits\")"},
        {list, i(-3), "10"},
        {list, i(3), "Index"},
        {list, i(std::numeric_limits<std::int64_t>::min()), "Index"},
        {T({i(1), i(2)}), i(-1), "2"},
        {dict, f(1.0), "'a'"},
        {dict, b(true), "'a'"},
        {dict, s("x"), "Key(\"'x'\")"},
        {i(5), i(0), "Type(\"object is not subscriptable\")"},
        {S({i(1)}), i(0), "Type(\"object is not subscriptable\")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(value_getitem(c.container, c.key)), c.expected)
            << value_repr(c.container) << "[" << value_repr(c.key) << "]";
}

TEST(Builtins, SetItemReplacesInPlaceAndKeepsTheStoredKey) {
    PyValue dict = D({{i(1), s("a")}, {i(2), s("b")}});
    // 1.0 equals the stored key 1, so the value is replaced but the key still prints as 1. Key 3
    // matches nothing and is added at the end.
    ASSERT_TRUE(value_setitem(dict, f(1.0), s("z")).ok());
    ASSERT_TRUE(value_setitem(dict, i(3), s("c")).ok());
    EXPECT_EQ(value_repr(dict), "{1: 'z', 2: 'b', 3: 'c'}");

    PyValue list = L({i(1), i(2), i(3)});
    // Copies the handle, not the items, so the assignment below must show through alias.
    PyValue alias = list;
    ASSERT_TRUE(value_setitem(list, i(-1), s("x")).ok());
    EXPECT_EQ(value_repr(alias), "[1, 2, 'x']");
    // Index 3 is one past the end of a three-item list; assignment does not append.
    EXPECT_EQ(error_debug(value_setitem(list, i(3), i(0)).error()), "Index");
    EXPECT_EQ(error_debug(value_setitem(list, f(0.0), i(0)).error()), "Type(\"an integer is required\")");
    // Neither failed assignment may have touched the list.
    EXPECT_EQ(value_repr(list), "[1, 2, 'x']");
    EXPECT_EQ(error_debug(value_setitem(T({i(1)}), i(0), i(2)).error()),
              "Type(\"object does not support item assignment\")");
}

TEST(Builtins, SlicesClampAndKeepTheKindOfStrAndTuple) {
    using Bound = std::optional<std::int64_t>;
    const PyValue text = s("abcdef");
    struct Case { PyValue value; Bound start, stop; const char* expected; };
    // A negative bound has the length added first, so -2 on six characters starts at 4. Bounds
    // that still fall outside are clamped, giving the whole text for -100 to 100, and a start
    // after the stop gives an empty result instead of an error. Texts are cut by code points, and
    // a dict yields a list of its keys.
    const std::vector<Case> cases = {
        {text, -2, std::nullopt, "'ef'"},
        {text, 4, 2, "''"},
        {text, -100, 100, "'abcdef'"},
        {text, std::nullopt, std::nullopt, "'abcdef'"},
        {s("h\xC3\xA9llo"), 1, 3, "'\xC3\xA9l'"},
        {T({i(1), i(2), i(3)}), 1, std::nullopt, "(2, 3)"},
        {L({i(1), i(2), i(3)}), std::nullopt, -1, "[1, 2]"},
        {D({{s("k"), i(1)}, {s("m"), i(2)}}), 1, std::nullopt, "['m']"},
        {i(3), 0, 1, "Type(\"object is not iterable\")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(value_getslice(c.value, c.start, c.stop)), c.expected) << value_repr(c.value);
}

TEST(Builtins, ContainsByKindWithValueEquality) {
    struct Case { PyValue container, item; const char* expected; };
    // For a str this is a substring search, so the empty text is found and "ac" is not found in
    // "abc". A list matches by equality, which lets 1.0 find 1. A dict looks at its keys, so the
    // value 1 is not found.
    const std::vector<Case> cases = {
        {s("abc"), s(""), "True"},
        {s("abc"), s("bc"), "True"},
        {s("abc"), s("ac"), "False"},
        {s("abc"), i(1), "Type(\"a str is required\")"},
        {L({i(1)}), f(1.0), "True"},
        {T({i(1), i(2)}), i(3), "False"},
        {S({s("a")}), s("a"), "True"},
        {D({{s("a"), i(1)}}), s("a"), "True"},
        {D({{s("a"), i(1)}}), i(1), "False"},
        {i(5), i(5), "Type(\"object is not iterable\")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(value_contains(c.container, c.item)), c.expected)
            << value_repr(c.item) << " in " << value_repr(c.container);
}

TEST(Builtins, IterationOverAListSeesAppendsOtherKindsDoNot) {
    PyValue list = L({i(1), i(2)});
    auto it = value_iter(list);
    ASSERT_TRUE(it.ok());
    std::vector<std::int64_t> seen;
    // The end is signalled by no_value, not by an error, so the loop has to test for it before
    // calling as_int.
    for (PyValue v = value_iter_next(it.value()); !v.is_no_value(); v = value_iter_next(it.value())) {
        seen.push_back(v.as_int());
        // Appending once, during the first pass, proves that the iterator checks the list's
        // current length. Appending on each pass would never end.
        if (seen.size() == 1) list_append(list, i(3));
    }
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3}));

    PyValue dict = D({{i(1), i(0)}});
    auto dict_it = value_iter(dict);
    ASSERT_TRUE(dict_it.ok());
    // The key is added after the iterator was made, and the iterator must not yield it: it gives 1
    // and then ends.
    dict_set_item(dict, i(2), i(0));
    EXPECT_EQ(value_repr(value_iter_next(dict_it.value())), "1");
    EXPECT_TRUE(value_iter_next(dict_it.value()).is_no_value());
    EXPECT_EQ(error_debug(value_iter(f(1.0)).error()), "Type(\"object is not iterable\")");
}

TEST(Builtins, IdentityFollowsSmallIntsAndSharedBoxes) {
    PyValue list = L({});
    struct Case { PyValue a, b; bool expected; };
    // Equal Ints are identical from -5 to 256 and distinct just outside, at -6 and 257. Boxed
    // values are identical when they share one box, so a list is itself, but two empty lists are
    // not the same object. True and 1 are equal without being identical.
    const std::vector<Case> cases = {
        {i(256), i(256), true}, {i(257), i(257), false}, {i(-5), i(-5), true}, {i(-6), i(-6), false},
        {s("ab"), s("ab"), false}, {list, list, true}, {L({}), L({}), false},
        {PyValue::none(), PyValue::none(), true}, {b(true), b(true), true}, {b(true), i(1), false},
        {f(1.0), f(1.0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value_is(c.a, c.b), c.expected) << value_repr(c.a) << " is " << value_repr(c.b);
}

TEST(Builtins, RealAndImagAttributes) {
    struct Case { PyValue v; const char* real; const char* imag; };
    // The real part of True is the Int 1, not True. The imaginary part follows the kind: 0 for
    // Ints, 0.0 for floats. Fractions have neither attribute here.
    const std::vector<Case> cases = {
        {b(true), "1", "0"},
        {i(2), "2", "0"},
        {f(2.5), "2.5", "0.0"},
        {PyValue::from_complex(1.5, -2.0), "1.5", "-2.0"},
        {frac(1, 2), "Type(\"object has no attribute 'real'\")", "Type(\"object has no attribute 'imag'\")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(value_attr_real(c.v)), c.real) << value_repr(c.v);
        EXPECT_EQ(show(value_attr_imag(c.v)), c.imag) << value_repr(c.v);
    }
}

// ---------------------------------------------------------------------------
// min, max, sorting
// ---------------------------------------------------------------------------

TEST(Builtins, MinMaxKeepTheEarliestOfEqualCandidates) {
    auto minmax = [](std::vector<PyValue> args, MinMax which) {
        return show(builtin_min_max(args.data(), args.size(), which));
    };
    // A later candidate wins only if it is strictly better, so whichever of 1 and 1.0 comes first
    // is kept. The repr shows which one that was.
    EXPECT_EQ(minmax({i(1), f(1.0)}, MinMax::Max), "1");
    EXPECT_EQ(minmax({f(1.0), i(1)}, MinMax::Max), "1.0");
    // A single argument is iterated for its candidates, while two or more are the candidates
    // themselves. That is also why a lone 7 fails below as not iterable.
    EXPECT_EQ(minmax({s("bca")}, MinMax::Min), "'a'");
    EXPECT_EQ(minmax({L({i(3), i(-1), i(2)})}, MinMax::Min), "-1");
    EXPECT_EQ(minmax({L({i(3), i(-1), i(2)})}, MinMax::Max), "3");
    EXPECT_EQ(minmax({L({})}, MinMax::Min), "Value(\"min() arg is an empty sequence\")");
    EXPECT_EQ(minmax({L({})}, MinMax::Max), "Value(\"min() arg is an empty sequence\")");
    EXPECT_EQ(minmax({i(1), s("a")}, MinMax::Min), "Type(\"'<' not supported\")");
    EXPECT_EQ(minmax({i(7)}, MinMax::Min), "Type(\"object is not iterable\")");
}

TEST(Builtins, MinMaxCountOneWorkStepPerComparison) {
    // Must be a reference: the builtins read and write this same state, so a copy would neither
    // show their steps nor impose a limit.
    WorkLimitState& w = work_limit_state();
    std::uint64_t before = w.work_steps;
    PyValue items = L({i(4), i(2), i(9), i(1)});
    ASSERT_TRUE(builtin_min_max(&items, 1, MinMax::Min).ok());
    // Four items need three comparisons, since the first one is taken without comparing.
    EXPECT_EQ(w.work_steps - before, 3u);

    // With the limit at the current count plus one, the second comparison fails.
    w.work_limit = w.work_steps + 1;
    EXPECT_EQ(show(builtin_min_max(&items, 1, MinMax::Max)), "Unsupported(\"work limit\")");
    EXPECT_TRUE(w.work_limit_hit);
    // Lifts the limit and clears the flag so that later tests do not inherit them. The checks
    // above use EXPECT, which carries on after a failure; an ASSERT there could return before this
    // point.
    w.work_limit = std::numeric_limits<std::uint64_t>::max();
    w.work_limit_hit = false;
}

TEST(Builtins, MinMaxWithKeyComparesKeysAndGivesTheItem) {
    const PyValue items = L({i(3), i(-7), i(5)});
    // The keys are -3, 7 and -5. The smallest key, -5, belongs to 5 and the largest, 7, to -7; the
    // item is returned, not its key.
    EXPECT_EQ(show(builtin_min_max_key(items, negate_fn(), MinMax::Min)), "5");
    EXPECT_EQ(show(builtin_min_max_key(items, negate_fn(), MinMax::Max)), "-7");
    // An empty sequence is reported before the key is ever called, so a key that is not callable
    // goes unnoticed. With one item, as in the next line, the key is called although there is
    // nothing to compare.
    EXPECT_EQ(show(builtin_min_max_key(L({}), i(0), MinMax::Min)), "Value(\"min() arg is an empty sequence\")");
    EXPECT_EQ(show(builtin_min_max_key(L({i(1)}), i(0), MinMax::Min)), "Type(\"object is not callable\")");
    EXPECT_EQ(show(builtin_min_max_key(items, failing_fn(), MinMax::Max)), "Value(\"boom\")");
}

TEST(Builtins, SortedIsStableAndReversesWhole) {
    struct Case { PyValue items; bool reverse; const char* expected; };
    // Reversing turns the whole ascending result around, equal items included: 1 and 1.0 come out
    // as 1.0 and 1. Dicts are sorted by key and texts by character, and both give lists.
    const std::vector<Case> cases = {
        {L({i(1), f(1.0)}), false, "[1, 1.0]"},
        {L({i(1), f(1.0)}), true, "[1.0, 1]"},
        {L({i(3), i(1), i(2)}), true, "[3, 2, 1]"},
        {D({{s("b"), i(1)}, {s("a"), i(2)}}), false, "['a', 'b']"},
        {s("cab"), false, "['a', 'b', 'c']"},
        {L({i(3), s("a")}), false, "Type(\"'<' not supported\")"},
        {f(1.0), false, "Type(\"object is not iterable\")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(builtin_sorted(c.items, c.reverse)), c.expected) << value_repr(c.items);
}

TEST(Builtins, SortedKeepsInputOrderOfEqualItemsBeyondInsertionSize) {
    // 1, 1.0 and True compare equal; their reprs show the order they end in.
    std::vector<PyValue> equal;
    std::string expected = "[";
    for (int k = 0; k < 25; ++k) {
        // Neighbours always differ in kind, so swapping any two adjacent items changes the printed
        // result.
        PyValue v = k % 3 == 0 ? i(1) : k % 3 == 1 ? f(1.0) : b(true);
        // The repr has to be taken before the value is moved into the vector on the next line.
        expected += (k ? ", " : "") + value_repr(v);
        equal.push_back(std::move(v));
    }
    EXPECT_EQ(show(builtin_sorted(L(equal), false)), expected + "]");

    // A larger shuffled input against the plain order of its numbers.
    std::vector<PyValue> items;
    std::vector<std::int64_t> numbers;
    std::uint64_t x = 12345;
    for (int k = 0; k < 200; ++k) {
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same input on
        // every run. The shift leaves 24 bits, so the cast cannot be negative and n lies between
        // -25 and 24. With 200 items over 50 possible values, duplicates are certain.
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        std::int64_t n = static_cast<std::int64_t>(x >> 40) % 50 - 25;
        numbers.push_back(n);
        items.push_back(i(n));
    }
    std::sort(numbers.begin(), numbers.end());
    auto sorted = builtin_sorted(L(items), false);
    ASSERT_TRUE(sorted.ok());
    // Refers into the list held by sorted, which must stay alive until the loop is done.
    const auto& out = sorted.value().as_list().items;
    // Stops the test on a mismatch, because the loop indexes numbers by the size of out.
    ASSERT_EQ(out.size(), numbers.size());
    for (std::size_t k = 0; k < out.size(); ++k) EXPECT_EQ(out[k].as_int(), numbers[k]) << k;
}

TEST(Builtins, SortedByKeyOrdersItemsByTheirKeys) {
    const PyValue items = L({i(1), i(3), i(-2), i(3)});
    // The keys are -1, -3, 2 and -3, so ascending keys put both 3s first and -2 last.
    EXPECT_EQ(show(builtin_sorted_key(items, negate_fn(), false)), "[3, 3, 1, -2]");
    EXPECT_EQ(show(builtin_sorted_key(items, negate_fn(), true)), "[-2, 1, 3, 3]");
    EXPECT_EQ(show(builtin_sorted_key(items, failing_fn(), false)), "Value(\"boom\")");
    // With no items the key is never called, so a non-callable key is accepted.
    EXPECT_EQ(show(builtin_sorted_key(L({}), i(0), false)), "[]");
    EXPECT_EQ(show(builtin_sorted_key(items, i(0), false)), "Type(\"object is not callable\")");
    // Keys that do not compare: the sort finishes and reports the failure.
    PyValue to_mixed = function_value_new([](const PyValue* args, std::size_t) -> PyResult {
        // Of the items above, just -2 gets a text key, so some comparison has to pit an Int
        // against a str.
        return args[0].as_int() > 0 ? PyValue::from_int(0) : str_value_new("neg");
    });
    EXPECT_EQ(show(builtin_sorted_key(items, to_mixed, false)), "Type(\"'<' not supported\")");
}

TEST(Builtins, ListSortInPlaceAndUnchangedOnFailure) {
    PyValue list = L({i(3), i(1), i(2)});
    PyValue alias = list;
    EXPECT_EQ(show(list_sort(list)), "None");
    EXPECT_EQ(value_repr(alias), "[1, 2, 3]");

    PyValue mixed = L({i(3), s("a"), i(1)});
    EXPECT_EQ(show(list_sort(mixed)), "Type(\"'<' not supported\")");
    // The original order must survive a failed sort; a half-sorted list would show here.
    EXPECT_EQ(value_repr(mixed), "[3, 'a', 1]");
    EXPECT_EQ(show(list_sort(T({i(1)}))), "Type(\"sort of a non-list\")");

    // (distance, path) pairs: by the float, then the tuple item by item, then its length.
    PyValue pairs = L({T({f(2.0), T({i(1)})}), T({f(1.0), T({i(2), i(1)})}), T({f(1.0), T({i(2)})}),
                       T({f(1.0), T({i(1), i(9)})})});
    EXPECT_EQ(show(list_sort(pairs)), "None");
    // Three pairs tie on 1.0, so their paths decide: (1, 9) precedes (2,) because 1 < 2, and (2,)
    // precedes (2, 1) because a prefix sorts before the longer tuple.
    EXPECT_EQ(value_repr(pairs), "[(1.0, (1, 9)), (1.0, (2,)), (1.0, (2, 1)), (2.0, (1,))]");
}

// ---------------------------------------------------------------------------
// Conversions and arithmetic
// ---------------------------------------------------------------------------

TEST(Builtins, IntOfTextsAndNumbers) {
    struct Case { PyValue v; const char* expected; };
    // White space is trimmed at both ends, and an underscore is valid only between two digits.
    // Base prefixes and decimal points are refused, and the error quotes the text. Numbers are cut
    // toward zero, so -2.7 gives -2 and -7/2 gives -3. The em space literal is split in two
    // because a hex escape would otherwise swallow the digit 5.
    const std::vector<Case> cases = {
        {s("  1_000 "), "1000"},
        {s("007"), "7"},
        {s("-0"), "0"},
        {s("+42"), "42"},
        {s("\xE2\x80\x83" "5\n"), "5"},  // em space and line feed are white space
        {s("99999999999999999999"), "99999999999999999999"},
        {s("1__0"), "Value(\"invalid literal for int() with base 10: '1__0'\")"},
        {s("_1"), "Value(\"invalid literal for int() with base 10: '_1'\")"},
        {s("1_"), "Value(\"invalid literal for int() with base 10: '1_'\")"},
        {s("+"), "Value(\"invalid literal for int() with base 10: '+'\")"},
        {s(""), "Value(\"invalid literal for int() with base 10: ''\")"},
        {s("0x10"), "Value(\"invalid literal for int() with base 10: '0x10'\")"},
        {s("1.5"), "Value(\"invalid literal for int() with base 10: '1.5'\")"},
        {s(" 1 "), "1"},
        {s("\xD9\xA3"), "Value(\"invalid literal for int() with base 10: '\xD9\xA3'\")"},  // Arabic-Indic three
        {f(-2.7), "-2"},
        {f(1e20), "100000000000000000000"},
        {f(-0.0), "0"},
        {f(kNaN), "Value(\"cannot convert float NaN to integer\")"},
        {f(kInf), "Overflow"},
        {b(true), "1"},
        {frac(-7, 2), "-3"},
        {PyValue::none(), "Type(\"unsupported operand for int\")"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(builtin_int(c.v)), c.expected) << value_repr(c.v);
    // The repr has the same digits whatever the storage, so the tag is checked separately.
    EXPECT_TRUE(builtin_int(f(1e20)).value().is(PyTag::BigInt));
}

TEST(Builtins, IntOfTextHasADigitLimit) {
    std::string over(4301, '7');
    EXPECT_EQ(show(builtin_int(s(over.c_str()))),
              "Value(\"Exceeds the limit (4300 digits) for integer string conversion: value has 4301 "
              "digits; use sys.set_int_max_str_digits() to increase the limit\")");
    // 4300 digits with a sign and underscores between them convert.
    std::string at = "-1" + std::string(4299, '0');
    // The text is now a sign, 4300 digits and, after the next insert, two underscores. That is
    // 4303 characters, so the limit has to count digits alone.
    at.insert(10, "_");
    at.insert(20, "_");
    auto r = builtin_int(s(at.c_str()));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().as_bigint(), -mpz_class("1" + std::string(4299, '0')));
}

TEST(Builtins, FloatOfTexts) {
    struct Case { const char* text; double expected; };
    // Values too large become infinity instead of an error, and values too small become zero. In
    // the last entry the exponent alone would fit a double; the mantissa's zeros push the value
    // below the smallest one.
    const std::vector<Case> good = {
        {" 1.5 ", 1.5}, {"2_5.5", 25.5}, {"1.", 1.0}, {".5", 0.5}, {"2e-3", 0.002}, {"-1E2", -100.0},
        {"Infinity", kInf}, {"-inf", -kInf}, {"1e400", kInf}, {"-1e400", -kInf}, {"1e-400", 0.0},
        {"0.0000000000000000000000000000000000001e-300", 0.0},
    };
    for (const Case& c : good) {
        auto r = builtin_float(s(c.text));
        ASSERT_TRUE(r.ok()) << c.text;
        EXPECT_EQ(r.value().as_float(), c.expected) << c.text;
    }
    // -0.0 compares equal to 0.0, so only the sign bit shows that the minus was kept. NaN is
    // unequal even to itself and needs its own test too.
    EXPECT_TRUE(std::signbit(builtin_float(s("-0")).value().as_float()));
    EXPECT_TRUE(std::isnan(builtin_float(s("-NaN")).value().as_float()));
    for (const char* bad : {"_1", "1_", "1__0", "e5", "+-1", "1e", "abc", "", "1.5.2", ". 5"})
        EXPECT_EQ(show(builtin_float(s(bad))),
                  "Value(\"could not convert string to float: " + str_repr(bad) + "\")")
            << bad;
    EXPECT_EQ(show(builtin_float(i(3))), "3.0");
    EXPECT_EQ(show(builtin_float(frac(1, 4))), "0.25");
    EXPECT_EQ(show(builtin_float(L({}))), "Type(\"a number is required\")");
}

TEST(Builtins, RoundToEvenAndAbs) {
    struct Case { PyValue v; const char* expected; };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Fractions
    // follow the same rule. The result is an Int, so -0.5 gives 0 without a sign.
    const std::vector<Case> rounds = {
        {f(2.5), "2"}, {f(3.5), "4"}, {f(-2.5), "-2"}, {f(0.5), "0"}, {f(-0.5), "0"}, {f(2.6), "3"},
        {frac(5, 2), "2"}, {frac(7, 2), "4"}, {frac(-5, 2), "-2"}, {frac(7, 3), "2"}, {frac(-7, 3), "-2"},
        {b(true), "1"},
        {f(kNaN), "Value(\"cannot convert float NaN to integer\")"}, {f(-kInf), "Overflow"},
        {s("1"), "Type(\"a number is required\")"},
    };
    for (const Case& c : rounds) EXPECT_EQ(show(builtin_round(c.v)), c.expected) << value_repr(c.v);
    mpz_class e300;
    // The double nearest to 1e300 is not exactly ten to the 300th, so the expected integer is
    // taken from the double itself.
    mpz_set_d(e300.get_mpz_t(), 1e300);
    EXPECT_EQ(builtin_round(f(1e300)).value().as_bigint(), e300);

    // The magnitude of the smallest 64-bit integer is 2^63, which needs a BigInt. For complex
    // values an infinite part beats NaN. Parts of 1e308 would overflow if squared directly, yet
    // their magnitude fits; with 1.7e308 the result, about 2.4e308, really exceeds the range and
    // is an Overflow.
    const std::vector<Case> abs_cases = {
        {i(std::numeric_limits<std::int64_t>::min()), "9223372036854775808"},
        {i(-3), "3"}, {b(true), "1"}, {f(-0.0), "0.0"},
        {big("-18446744073709551616"), "18446744073709551616"},
        {PyValue::from_complex(3, 4), "5.0"},
        {PyValue::from_complex(kInf, kNaN), "inf"},
        {PyValue::from_complex(kNaN, 1), "nan"},
        {PyValue::from_complex(1e308, 1e308), "1.4142135623730951e+308"},
        {PyValue::from_complex(1.7e308, 1.7e308), "Overflow"},
        {PyValue::from_complex(5e-324, 5e-324), "5e-324"},
        {frac(-3, 4), "Fraction(3, 4)"},
        {s("x"), "Type(\"unsupported operand for abs\")"},
    };
    for (const Case& c : abs_cases) EXPECT_EQ(show(builtin_abs(c.v)), c.expected) << value_repr(c.v);
    EXPECT_TRUE(builtin_abs(i(std::numeric_limits<std::int64_t>::min())).value().is(PyTag::BigInt));
}

TEST(Builtins, LenCountsCodePointsAndEntries) {
    struct Case { PyValue v; const char* expected; };
    const std::vector<Case> cases = {
        {s("h\xC3\xA9llo"), "5"}, {L({i(1), i(2)}), "2"}, {T({}), "0"}, {S({i(1)}), "1"},
        {D({{i(1), i(2)}}), "1"}, {i(5), "Type(\"object has no len()\")"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(builtin_len(c.v)), c.expected) << value_repr(c.v);
}

TEST(Builtins, SumExactThenCompensatedThenGeneric) {
    // Adding 0.1 ten times with plain doubles ends just below 1.0; the expected 1.0 needs the lost
    // low bits carried along.
    std::vector<PyValue> tenths(10, f(0.1));
    struct Case { PyValue items; PyValue start; const char* expected; };
    // no_value means that no start was given, and the total then begins at 0. Plain addition would
    // lose the 1.0 beside 1e100 and give 0.0. Integer totals are kept exact past 64 bits, also
    // when a float follows. With an infinity the correction term would be inf - inf, which is NaN,
    // so it must not reach the result.
    const std::vector<Case> cases = {
        {L({i(1), i(2), i(3)}), PyValue::no_value(), "6"},
        {L(tenths), PyValue::no_value(), "1.0"},
        {L({f(1e100), f(1.0), f(-1e100)}), PyValue::no_value(), "1.0"},
        {L({i(1), f(2.5)}), PyValue::no_value(), "3.5"},
        {L({i(9223372036854775807LL), i(1)}), PyValue::no_value(), "9223372036854775808"},
        {L({i(9223372036854775807LL), i(9223372036854775807LL), f(0.5)}), PyValue::no_value(),
         "1.8446744073709552e+19"},
        {L({s("a"), s("b")}), s(""), "'ab'"},
        {L({}), f(2.5), "2.5"},
        {L({}), PyValue::no_value(), "0"},
        {L({frac(1, 2), frac(1, 3)}), PyValue::no_value(), "Fraction(5, 6)"},
        {L({i(1), s("a")}), PyValue::no_value(), "Type(\"unsupported operand for +\")"},
        {L({f(kInf), f(1.0)}), PyValue::no_value(), "inf"},
        {i(3), PyValue::no_value(), "Type(\"object is not iterable\")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(builtin_sum(c.items, c.start)), c.expected) << value_repr(c.items);
}

TEST(Builtins, InPlaceAddExtendsTheSharedList) {
    PyValue list = L({i(1), i(2)});
    PyValue alias = list;
    // Both operands are the same list, so its items must be fixed before appending starts, or the
    // loop would chase its own additions. The result is the left operand itself, not a copy.
    auto r = value_iadd(list, list);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(value_is(r.value(), list));
    EXPECT_EQ(value_repr(alias), "[1, 2, 1, 2]");
    ASSERT_TRUE(value_iadd(list, T({i(3)})).ok());
    EXPECT_EQ(value_repr(alias), "[1, 2, 1, 2, 3]");

    // A tuple += a list is plain addition, which has no such pair.
    EXPECT_EQ(show(value_iadd(T({i(1)}), L({i(2)}))), "Type(\"unsupported operand for +\")");
    EXPECT_EQ(show(value_iadd(i(2), f(0.5))), "2.5");
}

// ---------------------------------------------------------------------------
// Sequence builders
// ---------------------------------------------------------------------------

TEST(Builtins, MapZipReversedEnumerate) {
    EXPECT_EQ(show(builtin_map(negate_fn(), L({i(1), i(2)}))), "[-1, -2]");
    // The function is first needed when there is an item, so a non-callable passes for an empty
    // list and fails for one item.
    EXPECT_EQ(show(builtin_map(i(0), L({}))), "[]");
    EXPECT_EQ(show(builtin_map(i(0), L({i(1)}))), "Type(\"object is not callable\")");
    EXPECT_EQ(show(builtin_map(failing_fn(), L({i(1)}))), "Value(\"boom\")");

    // Zipping stops at the shortest input, so the 3 has no partner and is dropped.
    std::vector<PyValue> zip_args = {L({i(1), i(2), i(3)}), s("ab")};
    EXPECT_EQ(show(builtin_zip(zip_args.data(), zip_args.size())), "[(1, 'a'), (2, 'b')]");
    // With a count of zero the null pointer must not be read.
    EXPECT_EQ(show(builtin_zip(nullptr, 0)), "[]");
    std::vector<PyValue> bad_zip = {L({i(1)}), i(2)};
    EXPECT_EQ(show(builtin_zip(bad_zip.data(), bad_zip.size())), "Type(\"object is not iterable\")");

    // The result is a list even when a tuple goes in.
    EXPECT_EQ(show(builtin_reversed(T({i(1), s("x")}))), "['x', 1]");
    EXPECT_EQ(show(builtin_enumerate(s("ab"), 0)), "[(0, 'a'), (1, 'b')]");
    EXPECT_EQ(show(builtin_enumerate(L({f(0.5)}), -3)), "[(-3, 0.5)]");
}

TEST(Builtins, EnumeratePassesTheEndOf64Bits) {
    // The second index is 2^63, one more than a 64-bit integer holds, so the counter has to move
    // on to a big integer instead of wrapping.
    EXPECT_EQ(show(builtin_enumerate(s("ab"), std::numeric_limits<std::int64_t>::max())),
              "[(9223372036854775807, 'a'), (9223372036854775808, 'b')]");
}

TEST(Builtins, ListTupleRangeAnyAllDivmod) {
    EXPECT_EQ(show(builtin_list(D({{s("k"), i(1)}}))), "['k']");
    EXPECT_EQ(show(builtin_tuple(s("ab"))), "('a', 'b')");
    EXPECT_EQ(show(builtin_tuple(i(1))), "Type(\"object is not iterable\")");

    struct RangeCase { std::int64_t start, stop, step; const char* expected; };
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    // The range from min to max with step max yields min, then -1, then max - 1. One more step
    // would overflow, as would computing stop - start in 64 bits, so the end must be found without
    // either.
    const std::vector<RangeCase> ranges = {
        {0, 3, 1, "[0, 1, 2]"}, {3, 0, 1, "[]"}, {1, 8, 3, "[1, 4, 7]"}, {5, 0, -2, "[5, 3, 1]"},
        {0, 0, 1, "[]"}, {max - 1, max, 1, "[9223372036854775806]"},
        {min, max, max, "[-9223372036854775808, -1, 9223372036854775806]"},
        {0, 1, 0, "Value(\"range() arg 3 must not be zero\")"},
    };
    for (const RangeCase& r : ranges)
        EXPECT_EQ(show(builtin_range(r.start, r.stop, r.step)), r.expected)
            << r.start << " " << r.stop << " " << r.step;

    // 0 and the empty text are false, so the True comes from NaN, which counts as true. In the all
    // case below, a list holding just 0 is true because it is not empty.
    EXPECT_EQ(show(builtin_any(L({i(0), s(""), f(kNaN)}))), "True");
    EXPECT_EQ(show(builtin_any(L({}))), "False");
    EXPECT_EQ(show(builtin_all(L({i(1), L({i(0)})}))), "True");
    EXPECT_EQ(show(builtin_all(T({i(1), PyValue::none()}))), "False");
    EXPECT_EQ(show(builtin_all(L({}))), "True");
    EXPECT_EQ(show(builtin_any(i(1))), "Type(\"object is not iterable\")");

    // Division rounds down and the remainder takes the divisor's sign: -7 / 2 is -3.5, giving -4
    // and 1, while 7.5 / -2 is -3.75, giving -4.0 and 7.5 - 8 = -0.5.
    EXPECT_EQ(show(builtin_divmod(i(-7), i(2))), "(-4, 1)");
    EXPECT_EQ(show(builtin_divmod(f(7.5), i(-2))), "(-4.0, -0.5)");
    EXPECT_EQ(show(builtin_divmod(i(5), i(0))), "ZeroDivision");
}

TEST(Builtins, DictFromPairsDictsAndExtras) {
    // An element may be any iterable of two items, so the text "bc" supplies key 'b' and value
    // 'c'.
    EXPECT_EQ(show(builtin_dict(L({T({s("a"), i(1)}), s("bc")}))), "{'a': 1, 'b': 'c'}");
    EXPECT_EQ(show(builtin_dict(L({T({i(1), i(2), i(3)})}))),
              "Value(\"dictionary update sequence element has the wrong length\")");
    EXPECT_EQ(show(builtin_dict(L({i(1)}))), "Type(\"object is not iterable\")");

    PyValue source = D({{i(1), s("a")}, {i(2), s("b")}});
    // The extra entries are applied after the copy: 1.0 matches key 1 and replaces its value but
    // not the key, and 3 is added. The source must stay as it was.
    auto copy = builtin_dict(source, {{f(1.0), s("z")}, {i(3), s("c")}});
    EXPECT_EQ(show(copy), "{1: 'z', 2: 'b', 3: 'c'}");
    EXPECT_EQ(value_repr(source), "{1: 'a', 2: 'b'}");
    EXPECT_EQ(show(builtin_dict(L({T({i(1), s("x")}), T({b(true), s("y")})}))), "{1: 'y'}");
}

TEST(Builtins, VectorNormIsExactToTheLastBit) {
    struct Case { std::vector<double> v; double expected; };
    // Squaring 1e308 overflows and squaring the subnormal pair gives zero, so both need scaling
    // before the sum. The comparison is exact, with no tolerance.
    const std::vector<Case> cases = {
        {{3, 4}, 5.0},
        {{1e308, 1e308}, 1.4142135623730951e308},
        {{1, 1, 1, 1}, 2.0},
        {{0.1, 0.2, 0.3}, 0.3741657386773941},  // python3: math.hypot(0.1, 0.2, 0.3)
        {{2.2250738585072014e-308 / 4, 2.2250738585072014e-308 / 4}, 7.866824069956793e-309},  // math.hypot of the two
    };
    for (const Case& c : cases) {
        double max = 0;
        // The caller supplies the largest magnitude. Plain fmax suffices because the inputs here
        // are not negative; otherwise absolute values would be needed.
        for (double x : c.v) max = std::fmax(max, x);
        EXPECT_EQ(vector_norm(c.v.data(), c.v.size(), max, false), c.expected);
    }
    double v[2] = {kInf, 1.0};
    // The last argument tells the function that a NaN was met, and it is believed without one in
    // the data. An infinite maximum still wins over it; with a finite maximum, as in the next
    // line, the result is NaN.
    EXPECT_EQ(vector_norm(v, 2, kInf, true), kInf);
    EXPECT_TRUE(std::isnan(vector_norm(v + 1, 1, 1.0, true)));
}

}  // namespace
}  // namespace qv
