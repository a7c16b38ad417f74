/*
 * Runs the runtime's heap functions and its combinations function on Python values, then compares
 * the repr of the results or the exact error kind and message. A heap is an ordinary list value:
 * the callee changes it in place, and the test reads it back through its own handle to the same
 * list. Heap functions are reached by name through one helper, while combinations are called
 * directly. Work limits are set by a scoped run object that counts the steps taken while it is
 * open.
 */
#include "qv-engine/src/py/heapq.hpp"

#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/facade.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using qv::PyErrorKind;
using qv::PyValue;

PyValue ints(std::initializer_list<std::int64_t> xs) {
    std::vector<PyValue> items;
    for (auto x : xs) items.push_back(qv::py_int(x));
    return qv::py_list(std::move(items));
}

// The name goes in without its module, though errors report it with the prefix, as in
// "heapq.heappush". The argument vector lives until the call has returned.
qv::PyResult call(const char* name, std::vector<PyValue> args) {
    return qv::heapq_function(name, args.data(), args.size());
}

// ASSERT_TRUE guards the reads of r.error() below. It leaves this helper but not the calling test,
// whose later checks still run.
void expect_error(const qv::PyResult& r, PyErrorKind kind, const std::string& message) {
    ASSERT_TRUE(r.is_error()) << message;
    EXPECT_EQ(r.error().kind, kind);
    EXPECT_EQ(r.error().message, message);
}

TEST(Heapq, PushPopAndHeapifyKeepTheOrder) {
    PyValue heap = qv::py_list({});
    for (std::int64_t x : {5, 1, 3}) {
        qv::PyResult r = call("heappush", {heap, qv::py_int(x)});
        ASSERT_TRUE(r.ok());
        EXPECT_TRUE(r.value().is_none());
    }
    // 5 goes in first, 1 rises above it to give [1, 5], and 3 stays at the end because its parent
    // 1 is smaller.
    EXPECT_EQ(qv::value_repr(heap), "[1, 5, 3]");
    qv::PyResult smallest = call("heappop", {heap});
    ASSERT_TRUE(smallest.ok());
    EXPECT_EQ(qv::value_repr(smallest.value()), "1");
    // The last item, 3, moves to the root and stays there, since 5 is not smaller.
    EXPECT_EQ(qv::value_repr(heap), "[3, 5]");

    struct Case {
        PyValue list;
        const char* expected;
    };
    // The exact layout is checked, not just the heap property, so another valid heap order would
    // fail. In the nine-item row the parents are settled from index 3 back to 0: first 6 swaps
    // with 1, and at the end 9 sinks from the root to index 8.
    const Case heapify_cases[] = {
        {ints({3, 1, 2}), "[1, 3, 2]"},
        {ints({}), "[]"},
        {ints({7}), "[7]"},
        {ints({9, 8, 7, 6, 5, 4, 3, 2, 1}), "[1, 2, 3, 6, 5, 4, 7, 8, 9]"},
    };
    for (const auto& c : heapify_cases) {
        ASSERT_TRUE(call("heapify", {c.list}).ok());
        EXPECT_EQ(qv::value_repr(c.list), c.expected);
    }

    // Popping everything gives the items in order.
    PyValue mixed = ints({4, 9, 1, 7, 1, 3, 8});
    ASSERT_TRUE(call("heapify", {mixed}).ok());
    std::string order;
    // Popping the empty list is an error, which ends the loop. An earlier error would end it too,
    // and the order check below would show the lost items.
    while (true) {
        qv::PyResult r = call("heappop", {mixed});
        if (r.is_error()) break;
        order += qv::value_repr(r.value()) + " ";
    }
    EXPECT_EQ(order, "1 1 3 4 7 8 9 ");
}

TEST(Heapq, TuplesOrderByDistanceThenNode) {
    PyValue heap = qv::py_list({});
    // Tuples compare by their first items and move on to the second on a tie, so of the two
    // entries at 1.0 the node 'a' comes out before 'z'.
    auto entry = [](double d, const char* node) { return qv::py_tuple({qv::py_float(d), qv::py_str(node)}); };
    ASSERT_TRUE(call("heappush", {heap, entry(2.0, "b")}).ok());
    ASSERT_TRUE(call("heappush", {heap, entry(1.0, "z")}).ok());
    ASSERT_TRUE(call("heappush", {heap, entry(1.0, "a")}).ok());
    qv::PyResult first = call("heappop", {heap});
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(qv::value_repr(first.value()), "(1.0, 'a')");
}

TEST(Heapq, Errors) {
    PyValue four = ints({4});
    qv::PyResult only = call("heappop", {four});
    ASSERT_TRUE(only.ok());
    EXPECT_EQ(qv::value_repr(only.value()), "4");
    EXPECT_EQ(qv::value_repr(four), "[]");
    expect_error(call("heappop", {four}), PyErrorKind::Other, "IndexError: index out of range");

    expect_error(call("heappush", {qv::py_tuple({}), qv::py_int(1)}), PyErrorKind::Type, "heap argument must be a list");
    // A missing or extra argument gives the same kind of error as an unknown function name.
    expect_error(call("heappush", {ints({})}), PyErrorKind::Unsupported, "heapq.heappush");
    expect_error(call("heappop", {ints({1}), qv::py_int(2)}), PyErrorKind::Unsupported, "heapq.heappop");
    expect_error(call("nlargest", {ints({1}), qv::py_int(2)}), PyErrorKind::Unsupported, "heapq.nlargest");
    // The text is compared with its parent, the integer 1, and the failed comparison becomes the
    // result of the push.
    expect_error(call("heappush", {ints({1, 2}), qv::py_str("a")}), PyErrorKind::Type, "'<' not supported");
}

TEST(Heapq, ComparisonsCountAgainstTheWorkLimit) {
    PyValue heap = ints({1, 2, 3, 4, 5, 6, 7});
    {
        // Pushing 0 compares it with three ancestors; two steps are not enough.
        qv::GovernedWork run(2);
        // The eighth item starts at index 7 and meets indexes 3, 1 and 0 on its way up, one step
        // for each comparison.
        expect_error(call("heappush", {heap, qv::py_int(0)}), PyErrorKind::Unsupported, "work limit");
        EXPECT_TRUE(run.finish().limit_hit);
    }
    // A limit equal to the work needed is not a hit. The list is built afresh because the refused
    // push was given the other one.
    qv::GovernedWork run(3);
    ASSERT_TRUE(call("heappush", {ints({1, 2, 3, 4, 5, 6, 7}), qv::py_int(0)}).ok());
    qv::WorkRunUsage usage = run.finish();
    EXPECT_FALSE(usage.limit_hit);
    EXPECT_EQ(usage.steps, 3u);
}

TEST(Combinations, LexicographicTuples) {
    struct Case {
        PyValue iterable;
        PyValue r;
        const char* expected;
    };
    // Items are chosen by position, so two equal items give two equal tuples. An r of 0 gives one
    // empty tuple, an r beyond the length gives none, and True counts as 1.
    const Case cases[] = {
        {ints({1, 2, 3}), qv::py_int(2), "[(1, 2), (1, 3), (2, 3)]"},
        {ints({1, 2, 3}), qv::py_int(0), "[()]"},
        {ints({1, 2, 3}), qv::py_int(4), "[]"},
        {ints({1, 2, 3}), qv::py_bool(true), "[(1,), (2,), (3,)]"},
        {ints({1, 2, 3, 4}), qv::py_int(3), "[(1, 2, 3), (1, 2, 4), (1, 3, 4), (2, 3, 4)]"},
        {qv::py_str("abc"), qv::py_int(2), "[('a', 'b'), ('a', 'c'), ('b', 'c')]"},
        {ints({1, 1}), qv::py_int(1), "[(1,), (1,)]"},
    };
    for (const auto& c : cases) {
        qv::PyResult r = qv::itertools_combinations(c.iterable, c.r);
        ASSERT_TRUE(r.ok()) << c.expected;
        EXPECT_EQ(qv::value_repr(r.value()), c.expected);
    }
}

TEST(Combinations, ErrorsAndTheCountLimit) {
    PyValue abc = ints({1, 2, 3});
    expect_error(qv::itertools_combinations(abc, qv::py_int(-1)), PyErrorKind::Value, "r must be non-negative");
    expect_error(qv::itertools_combinations(abc, qv::py_float(2.0)), PyErrorKind::Type, "an integer is required");
    expect_error(qv::itertools_combinations(abc, qv::py_none()), PyErrorKind::Type, "unsupported operand for combinations");
    expect_error(qv::itertools_combinations(qv::py_int(3), qv::py_int(1)), PyErrorKind::Type, "object is not iterable");

    std::vector<PyValue> thirty;
    for (int i = 0; i < 30; ++i) thirty.push_back(qv::py_int(i));
    PyValue items = qv::py_list(thirty);
    // C(30, 15) = 155117520: refused before any tuple is made.
    expect_error(qv::itertools_combinations(items, qv::py_int(15)), PyErrorKind::Unsupported, "an integer beyond 64 bits");
    // The number of tuples decides, not the size of r: C(30, 29) is just 30.
    qv::PyResult few = qv::itertools_combinations(items, qv::py_int(29));
    ASSERT_TRUE(few.ok());
    EXPECT_EQ(few.value().as_list().items.size(), 30u);
}

}  // namespace
