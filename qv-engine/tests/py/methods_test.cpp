/*
 * Checks method calls on Python values, one receiver type after another, through call_method. Most
 * tests are tables: a row holds a receiver, a method name and arguments, and run_cases compares
 * both the result text and the receiver's text after the call, so a method that wrongly changes
 * its receiver, or fails halfway through a change, is caught. Errors and values share one text
 * column. Separate tests cover what a table cannot show: a receiver passed as its own argument,
 * and results that share storage with the receiver.
 */
#include "qv-engine/src/py/methods.hpp"

#include "qv-engine/src/py/pyre.hpp"
#include "qv-engine/src/py/text.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace qv {
namespace {

PyValue s(const char* text) { return str_value_new(text); }
PyValue i(std::int64_t n) { return PyValue::from_int(n); }
PyValue f(double x) { return PyValue::from_float(x); }
PyValue b(bool x) { return PyValue::from_bool(x); }
PyValue L(std::vector<PyValue> items) { return list_value_new(std::move(items)); }
PyValue T(std::vector<PyValue> items) { return tuple_value_new(std::move(items)); }
PyValue S(std::vector<PyValue> members) { return set_value_new(std::move(members)); }
PyValue D(std::vector<std::pair<PyValue, PyValue>> entries) { return dict_value_new(std::move(entries)); }

// A success gives the repr and a failure gives the error's debug text, such as Index or
// Type("..."), so one expected column serves both outcomes.
std::string show(const PyResult& r) {
    if (!r.ok()) return error_debug(r.error());
    return value_repr(r.value());
}

// One call: the receiver is made fresh for the row, so in-place methods can
// be checked by the receiver's text afterwards.
struct Case {
    PyValue receiver;
    const char* method;
    std::vector<PyValue> args;
    const char* result;
    const char* after;  // the receiver's repr after the call
};

void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Taken before the call, because an in-place method would otherwise make the failure
        // message show the changed receiver.
        std::string before = value_repr(c.receiver);
        // The row is const, but a container's contents are reached through a shared handle, so the
        // call can still change them and the check below sees it.
        EXPECT_EQ(show(call_method(c.receiver, c.method, c.args.data(), c.args.size())), c.result)
            << before << "." << c.method << " with " << c.args.size() << " arguments";
        EXPECT_EQ(value_repr(c.receiver), c.after) << before << "." << c.method;
    }
}

const char* kMissingPop = "Type(\"pop() missing an argument\")";

// Lists also answer to deque and set names here: appendleft and popleft work at the front, while
// add, discard and update treat the list as a collection without repeats. Equality is Python's, so
// 1, 1.0 and True match one another in remove, add, index and count.
TEST(Methods, ListMethodsChangeInPlace) {
    // insert clamps its position: on three items -10 means the front, 10 the end, and -1 the place
    // before the last item. pop does not clamp: with three items 3 and -4 are both Index errors.
    // Rows that fail also pin that the list is left as it was.
    run_cases({
        {L({i(1)}), "append", {s("x")}, "None", "[1, 'x']"},
        {L({i(1)}), "append", {}, "Type(\"append() missing an argument\")", "[1]"},
        {L({i(1)}), "appendleft", {i(0)}, "None", "[0, 1]"},
        {L({i(1)}), "extend", {s("ab")}, "None", "[1, 'a', 'b']"},
        {L({i(1)}), "extend", {i(5)}, "Type(\"object is not iterable\")", "[1]"},
        {L({i(1), i(2), i(3)}), "insert", {i(-10), i(0)}, "None", "[0, 1, 2, 3]"},
        {L({i(1), i(2), i(3)}), "insert", {i(10), i(4)}, "None", "[1, 2, 3, 4]"},
        {L({i(1), i(2), i(3)}), "insert", {i(-1), i(9)}, "None", "[1, 2, 9, 3]"},
        {L({i(1)}), "insert", {f(0.0), i(9)}, "Type(\"an integer is required\")", "[1]"},
        {L({i(1)}), "insert", {i(0)}, "Type(\"insert() missing an argument\")", "[1]"},
        {L({i(1), i(2), i(3)}), "pop", {}, "3", "[1, 2]"},
        {L({i(1), i(2), i(3)}), "pop", {i(-1)}, "3", "[1, 2]"},
        {L({i(1), i(2), i(3)}), "pop", {i(0)}, "1", "[2, 3]"},
        {L({i(1), i(2), i(3)}), "pop", {i(3)}, "Index", "[1, 2, 3]"},
        {L({i(1), i(2), i(3)}), "pop", {i(-4)}, "Index", "[1, 2, 3]"},
        {L({}), "pop", {}, "Index", "[]"},
        {L({}), "pop", {s("x")}, "Index", "[]"},  // emptiness decided first
        {L({i(1)}), "pop", {s("x")}, "Type(\"an integer is required\")", "[1]"},
        {L({i(1), i(2)}), "popleft", {}, "1", "[2]"},
        {L({}), "popleft", {}, "Index", "[]"},
        {L({i(1), i(2), i(1)}), "remove", {f(1.0)}, "None", "[2, 1]"},
        {L({i(1), i(2)}), "remove", {i(5)}, "Value(\"list.remove(x): x not in list\")", "[1, 2]"},
        {L({i(1), i(2)}), "discard", {i(5)}, "None", "[1, 2]"},
        {L({i(1), i(2)}), "discard", {i(2)}, "None", "[1]"},
        {L({i(1)}), "add", {b(true)}, "None", "[1]"},
        {L({i(1)}), "add", {i(2)}, "None", "[1, 2]"},
        {L({i(1)}), "update", {L({i(2), i(1), i(2), i(3)})}, "None", "[1, 2, 3]"},
        {L({i(1), i(2)}), "index", {f(2.0)}, "1", "[1, 2]"},
        {L({i(1), i(2)}), "index", {i(3)}, "Value(\"3 is not in list\")", "[1, 2]"},
        {L({i(1), i(2)}), "index", {s("a")}, "Value(\"'a' is not in list\")", "[1, 2]"},
        {L({i(1), f(1.0), b(true), i(2)}), "count", {i(1)}, "3", "[1, 1.0, True, 2]"},
        {L({i(1), i(2)}), "copy", {}, "[1, 2]", "[1, 2]"},
        {L({i(1), i(2)}), "clear", {}, "None", "[]"},
        {L({i(1), i(2), i(3)}), "reverse", {}, "None", "[3, 2, 1]"},
        {L({i(2), i(1)}), "sort", {}, "Unsupported(\"method .sort\")", "[2, 1]"},
        {L({}), "Append", {i(1)}, "Unsupported(\"method .Append\")", "[]"},
    });
}

TEST(Methods, ListExtendedOrUpdatedWithItself) {
    PyValue list = L({i(1), i(2)});
    // This is a second handle to the same list, not a copy of its items, so receiver and argument
    // are one object.
    PyValue copy = list;
    // The items to add must be fixed before the first append, since a loop that kept reading the
    // growing list would not end.
    ASSERT_TRUE(call_method(list, "extend", &copy, 1).ok());
    EXPECT_EQ(value_repr(list), "[1, 2, 1, 2]");
    // update adds just the items not yet present, and here each one is, so the list keeps its four
    // items.
    ASSERT_TRUE(call_method(list, "update", &copy, 1).ok());
    EXPECT_EQ(value_repr(list), "[1, 2, 1, 2]");
    // A copy is a new list: changing it leaves the original alone.
    auto fresh = call_method(list, "copy", nullptr, 0);
    ASSERT_TRUE(fresh.ok());
    list_append(fresh.value(), i(9));
    EXPECT_EQ(value_repr(list), "[1, 2, 1, 2]");
}

TEST(Methods, TupleSearchesOnly) {
    // index gives the first match, so the two 2s at positions 1 and 2 give 1. A method that would
    // change the tuple is answered as unsupported.
    run_cases({
        {T({i(1), i(2), i(2)}), "index", {i(2)}, "1", "(1, 2, 2)"},
        {T({i(1), i(2), i(2)}), "count", {i(2)}, "2", "(1, 2, 2)"},
        {T({i(1)}), "index", {}, "Type(\"index() missing an argument\")", "(1,)"},
        {T({i(1)}), "append", {i(2)}, "Unsupported(\"method .append\")", "(1,)"},
    });
}

TEST(Methods, DictMethods) {
    // Keys match by equality: 1.0 finds the key 1, and updating with True replaces the value while
    // the key still shows as 1. Removing an entry keeps the order of the rest. setdefault needs
    // its second argument just when the key is absent, and pop turns a missing key into an error
    // unless a default is given. keys, values and items come back as plain lists.
    run_cases({
        {D({{i(1), s("a")}}), "get", {f(1.0)}, "'a'", "{1: 'a'}"},
        {D({{i(1), s("a")}}), "get", {i(2)}, "None", "{1: 'a'}"},
        {D({{i(1), s("a")}}), "get", {i(2), i(0)}, "0", "{1: 'a'}"},
        {D({{i(1), s("a")}, {i(2), s("b")}, {i(3), s("c")}}), "pop", {i(2)}, "'b'", "{1: 'a', 3: 'c'}"},
        {D({}), "pop", {s("a")}, "Key(\"'a'\")", "{}"},
        {D({}), "pop", {s("a"), i(0)}, "0", "{}"},
        {D({}), "pop", {}, kMissingPop, "{}"},
        {D({{i(1), s("a")}}), "setdefault", {i(1)}, "'a'", "{1: 'a'}"},
        {D({{i(1), s("a")}}), "setdefault", {i(2), s("b")}, "'b'", "{1: 'a', 2: 'b'}"},
        {D({{i(1), s("a")}}), "setdefault", {i(2)}, "Type(\"setdefault() missing an argument\")", "{1: 'a'}"},
        {D({{i(1), s("a")}, {s("k"), i(2)}}), "keys", {}, "[1, 'k']", "{1: 'a', 'k': 2}"},
        {D({{i(1), s("a")}, {s("k"), i(2)}}), "values", {}, "['a', 2]", "{1: 'a', 'k': 2}"},
        {D({{i(1), s("a")}, {s("k"), i(2)}}), "items", {}, "[(1, 'a'), ('k', 2)]", "{1: 'a', 'k': 2}"},
        {D({{i(1), s("a")}}), "copy", {}, "{1: 'a'}", "{1: 'a'}"},
        {D({{i(1), s("a")}}), "clear", {}, "None", "{}"},
        {D({{i(1), s("a")}, {i(2), s("b")}}), "update", {D({{b(true), s("z")}, {i(3), s("c")}})}, "None",
         "{1: 'z', 2: 'b', 3: 'c'}"},
        {D({}), "update", {L({T({i(1), i(2)})})}, "Unsupported(\"dict.update with a non-dict\")", "{}"},
        {D({}), "popitem", {}, "Unsupported(\"method .popitem\")", "{}"},
    });
}

TEST(Methods, SetdefaultGivesTheStoredValueItself) {
    // Adjacency lists are grown through the value setdefault returns.
    PyValue graph = D({});
    // The edges are a to b, a to c and b to c. The second one finds the key 'a' already there, so
    // its new empty list goes unused and 'c' joins 'b' in the stored list.
    for (const auto& [from, to] : {std::pair{"a", "b"}, {"a", "c"}, {"b", "c"}}) {
        PyValue args[] = {s(from), L({})};
        PyResult neighbours = call_method(graph, "setdefault", args, 2);
        ASSERT_TRUE(neighbours.ok());
        PyValue target = s(to);
        // The append goes through the returned value. If setdefault gave a copy, the graph would
        // keep its empty lists.
        ASSERT_TRUE(call_method(neighbours.value(), "append", &target, 1).ok());
    }
    EXPECT_EQ(value_repr(graph), "{'a': ['b', 'c'], 'b': ['c']}");
}

TEST(Methods, DictUpdatedWithItselfIsUnchanged) {
    PyValue dict = D({{i(1), s("a")}, {i(2), s("b")}});
    PyValue same = dict;
    // Receiver and argument are the same dict, so the entries are written into the storage they
    // are read from; keys, values and order must all survive.
    EXPECT_EQ(show(call_method(dict, "update", &same, 1)), "None");
    EXPECT_EQ(value_repr(dict), "{1: 'a', 2: 'b'}");
}

TEST(Methods, SetMethods) {
    const char* kIterError = "Type(\"object is not iterable\")";
    // Members show in insertion order, and pop takes the first of them. A result keeps the
    // receiver's order: {1, 2, 3} intersected with [3, 1] and {1, 3, 4} gives {1, 3}. Repeats in
    // an argument must count once: in symmetric_difference with [2, 3, 3], switching 3 on and off
    // again would lose it. An argument given to pop is refused as not iterable, though pop has no
    // use for it. union and intersection without arguments give the receiver's members.
    run_cases({
        {S({i(1), i(2)}), "add", {f(2.0)}, "None", "{1, 2}"},
        {S({i(1), i(2)}), "add", {i(3)}, "None", "{1, 2, 3}"},
        {S({i(1), i(2)}), "add", {}, "Type(\"add() missing an argument\")", "{1, 2}"},
        {S({i(1), i(2)}), "remove", {i(1)}, "None", "{2}"},
        {S({i(1), i(2)}), "remove", {i(3)}, "Key(\"3\")", "{1, 2}"},
        {S({i(1), i(2)}), "discard", {i(3)}, "None", "{1, 2}"},
        {S({i(1), i(2)}), "pop", {}, "1", "{2}"},
        {S({}), "pop", {}, "Key(\"'pop from an empty set'\")", "set()"},
        {S({i(1), i(2)}), "pop", {i(5)}, kIterError, "{1, 2}"},
        {S({i(1), i(2)}), "union", {L({i(3), i(3), i(1), i(4)})}, "{1, 2, 3, 4}", "{1, 2}"},
        {S({i(1)}), "union", {}, "{1}", "{1}"},
        {S({i(1)}), "update", {s("ab"), T({i(1), i(2)})}, "None", "{1, 'a', 'b', 2}"},
        {S({i(1), i(2), i(3)}), "intersection", {L({i(3), i(1)}), S({i(1), i(3), i(4)})}, "{1, 3}", "{1, 2, 3}"},
        {S({i(1), i(2)}), "intersection", {}, "{1, 2}", "{1, 2}"},
        {S({i(1), i(2), i(3)}), "intersection_update", {L({i(2)})}, "None", "{2}"},
        {S({i(1), i(2), i(3)}), "difference", {L({i(2)}), L({i(3)})}, "{1}", "{1, 2, 3}"},
        {S({i(1), i(2), i(3)}), "difference_update", {L({f(1.0)})}, "None", "{2, 3}"},
        {S({i(1), i(2)}), "symmetric_difference", {L({i(2), i(3), i(3)})}, "{1, 3}", "{1, 2}"},
        {S({i(1), i(2)}), "symmetric_difference", {}, "Type(\"symmetric_difference() missing an argument\")",
         "{1, 2}"},
        {S({i(1), i(2)}), "issubset", {L({i(1), i(2), i(3)})}, "True", "{1, 2}"},
        {S({i(1), i(2)}), "issubset", {L({i(1)})}, "False", "{1, 2}"},
        {S({}), "issubset", {L({})}, "True", "set()"},
        {S({i(1), i(2)}), "issubset", {}, "Type(\"issubset() missing an argument\")", "{1, 2}"},
        {S({i(1), i(2)}), "issuperset", {L({i(2), i(2)})}, "True", "{1, 2}"},
        {S({i(1), i(2)}), "issuperset", {L({i(3)})}, "False", "{1, 2}"},
        {S({i(1), i(2)}), "isdisjoint", {L({i(3)})}, "True", "{1, 2}"},
        {S({i(1), i(2)}), "isdisjoint", {L({f(2.0)})}, "False", "{1, 2}"},
        {S({i(1)}), "copy", {}, "{1}", "{1}"},
        {S({i(1)}), "clear", {}, "None", "set()"},
        {S({i(1)}), "union", {i(1)}, kIterError, "{1}"},
        {S({i(1)}), "issubset", {i(1)}, kIterError, "{1}"},
        {S({i(1)}), "sort", {}, "Unsupported(\"method set.sort\")", "{1}"},
    });
}

TEST(Methods, SetCombinedWithItself) {
    PyValue set = S({i(1), i(2)});
    PyValue same = set;
    // The order of these calls matters. update and symmetric_difference leave the set holding 1
    // and 2, the latter giving its empty result as a new set, while difference_update empties the
    // receiver and so has to come last.
    EXPECT_EQ(show(call_method(set, "update", &same, 1)), "None");
    EXPECT_EQ(show(call_method(set, "symmetric_difference", &same, 1)), "set()");
    // The members to remove are read from the very set being emptied, so removal must not upset
    // the reading.
    EXPECT_EQ(show(call_method(set, "difference_update", &same, 1)), "None");
    EXPECT_EQ(value_repr(set), "set()");
}

TEST(Methods, NumberMethods) {
    const double inf = std::numeric_limits<double>::infinity();
    // Bools act as the integers 0 and 1, so conjugate of True gives 1. bit_length counts the bits
    // of the magnitude: 5 is 101 in binary, so -5 gives 3, and the smallest 64-bit integer gives
    // 64 although its magnitude, 2^63, does not fit the signed type. Conjugating 3+0j flips the
    // sign of the zero, which shows as -0j. GMP does not reduce mpq_class(6, 3) by itself, yet the
    // value shows as Fraction(2, 1) and counts as an integer.
    run_cases({
        {b(true), "conjugate", {}, "1", "True"},
        {b(true), "bit_length", {}, "1", "True"},
        {b(false), "is_integer", {}, "True", "False"},
        {i(-5), "bit_length", {}, "3", "-5"},
        {i(0), "bit_length", {}, "0", "0"},
        {i(std::numeric_limits<std::int64_t>::min()), "bit_length", {}, "64", "-9223372036854775808"},
        {int_value_from_bigint(mpz_class(1) << 100), "bit_length", {}, "101", "1267650600228229401496703205376"},
        {i(7), "conjugate", {}, "7", "7"},
        {f(2.0), "is_integer", {}, "True", "2.0"},
        {f(2.5), "is_integer", {}, "False", "2.5"},
        {f(inf), "is_integer", {}, "False", "inf"},
        {f(2.0), "bit_length", {}, "Unsupported(\"method .bit_length\")", "2.0"},
        {f(-1.5), "conjugate", {}, "-1.5", "-1.5"},
        {PyValue::from_complex(3, 4), "conjugate", {}, "(3-4j)", "(3+4j)"},
        {PyValue::from_complex(3, 0), "conjugate", {}, "(3-0j)", "(3+0j)"},
        {PyValue::from_complex(3, 4), "is_integer", {}, "Unsupported(\"method .is_integer\")", "(3+4j)"},
        {fraction_value_new(mpq_class(6, 3)), "is_integer", {}, "True", "Fraction(2, 1)"},
        {fraction_value_new(mpq_class(1, 3)), "is_integer", {}, "False", "Fraction(1, 3)"},
        {fraction_value_new(mpq_class(1, 3)), "conjugate", {}, "Fraction(1, 3)", "Fraction(1, 3)"},
        {PyValue::none(), "conjugate", {}, "Unsupported(\"method .conjugate\")", "None"},
    });
}

TEST(Methods, TextsMatchesAndPatternsGoToTheirModules) {
    // The translate table is keyed by code point: 97 turns 'a' into 'x', None for 98 drops 'b',
    // and 'c' has no entry and stays, which gives 'xc'.
    run_cases({
        {s(" Ab "), "strip", {}, "'Ab'", "' Ab '"},
        {s("-"), "join", {L({s("a"), s("b")})}, "'a-b'", "'-'"},
        {s("abc"), "translate", {D({{i(97), s("x")}, {i(98), PyValue::none()}})}, "'xc'", "'abc'"},
        {s("abc"), "rfind", {s("c")}, "Unsupported(\"str.rfind\")", "'abc'"},
    });
    auto pattern = compile_regex("b");
    ASSERT_TRUE(pattern.ok());
    // One compiled pattern serves these rows, and its repr is the same after each call. sub with a
    // replacement but no subject is a Type error, as is a subject that is not text.
    run_cases({
        {pattern.value(), "findall", {s("abcb")}, "['b', 'b']", "re.compile('b')"},
        {pattern.value(), "sub", {s("x")}, "Type(\"sub()\")", "re.compile('b')"},
        {pattern.value(), "search", {i(5)}, "Type(\"a str is required\")", "re.compile('b')"},
        {pattern.value(), "finditer", {s("b")}, "Unsupported(\"re.finditer\")", "re.compile('b')"},
    });
    PyValue subject = s("ab");
    auto match = call_method(pattern.value(), "search", &subject, 1);
    ASSERT_TRUE(match.ok());
    PyValue zero = i(0);
    // Group 0 is the whole match. The 'b' in "ab" starts at 1, and the end is exclusive, hence (1,
    // 2).
    EXPECT_EQ(show(call_method(match.value(), "span", &zero, 1)), "(1, 2)");
    EXPECT_EQ(show(call_method(match.value(), "expand", nullptr, 0)), "Unsupported(\"Match.expand\")");
}

}  // namespace
}  // namespace qv
