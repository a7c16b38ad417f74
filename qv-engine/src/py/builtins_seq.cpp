// Sequence builders and constructors: map, zip, reversed, enumerate, dict,
// list, tuple, range, any, all and divmod. Each gives a new container; a
// failure drops what was built.
#include "qv-engine/src/py/builtins.hpp"

#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/compare.hpp"

#include <algorithm>

namespace qv {

// Works on a copy of the items, so a function that changes the source list while it runs does not
// disturb the loop. The first failing call ends it and its error is returned.
PyResult builtin_map(const PyValue& function, const PyValue& iterable) {
    auto items = value_iter_to_vec(iterable);
    if (!items.ok()) return std::move(items).failure();
    std::vector<PyValue> results;
    results.reserve(items.value().size());
    // value_call tests the kind at each item, so an empty iterable maps
    // whatever the function is.
    for (const PyValue& item : items.value()) {
        auto r = value_call(function, &item, 1);
        if (!r.ok()) return std::move(r).failure();
        results.push_back(std::move(r).take());
    }
    return list_value_new(std::move(results));
}

PyResult builtin_zip(const PyValue* args, std::size_t count) {
    // Every argument is expanded before any row is built. A later argument that cannot be iterated
    // therefore fails the call even if an earlier one is empty.
    std::vector<std::vector<PyValue>> columns;
    columns.reserve(count);
    std::size_t rows = 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto items = value_iter_to_vec(args[i]);
        if (!items.ok()) return std::move(items).failure();
        columns.push_back(std::move(items).take());
        // The first column sets the count, because taking the minimum with the initial 0 would
        // always give 0. Lengths 3 and 2 give 2 rows, and no arguments at all give an empty list.
        rows = i == 0 ? columns.back().size() : std::min(rows, columns.back().size());
    }
    std::vector<PyValue> tuples;
    tuples.reserve(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        std::vector<PyValue> row;
        row.reserve(count);
        // The columns are private copies and each cell is used once, so moving out of them is
        // fine. `rows` is the shortest length, which keeps column[r] in range.
        for (auto& column : columns) row.push_back(std::move(column[r]));
        tuples.push_back(tuple_value_new(std::move(row)));
    }
    return list_value_new(std::move(tuples));
}

// Reverses a copy, so the source keeps its order. A Str is reversed by code points and a Dict
// gives its keys.
PyResult builtin_reversed(const PyValue& iterable) {
    auto items = value_iter_to_vec(iterable);
    if (!items.ok()) return std::move(items).failure();
    std::vector<PyValue> out = std::move(items).take();
    std::reverse(out.begin(), out.end());
    return list_value_new(std::move(out));
}

PyResult builtin_enumerate(const PyValue& iterable, std::int64_t start) {
    auto items = value_iter_to_vec(iterable);
    if (!items.ok()) return std::move(items).failure();
    std::vector<PyValue> pairs;
    pairs.reserve(items.value().size());
    mpz_class index = bigint_from_i64(start);  // start + i may pass 2^63 - 1
    for (PyValue& item : items.value()) {
        // The index is copied because it is still needed for the next pair; the item is moved out
        // of the local vector. Starting at 5, "ab" gives (5, "a") and (6, "b").
        pairs.push_back(tuple_value_new({int_value_from_bigint(index), std::move(item)}));
        ++index;
    }
    return list_value_new(std::move(pairs));
}

PyResult builtin_dict(const PyValue& source, std::vector<std::pair<PyValue, PyValue>> extra) {
    PyValue dict = dict_value_new({});
    if (source.is(PyTag::Dict)) {
        std::vector<std::pair<PyValue, PyValue>> entries;
        {
            // The entries are copied inside this block so that the borrow on the source has ended
            // before the new dict is filled.
            ReadBorrow read(source.as_dict().borrow);
            entries = source.as_dict().entries;
        }
        for (auto& [key, value] : entries) dict_set_item(dict, std::move(key), std::move(value));
    } else {
        auto items = value_iter_to_vec(source);
        if (!items.ok()) return std::move(items).failure();
        for (const PyValue& item : items.value()) {
            // Any iterable of exactly two items serves as a pair: the text "ab" sets the key "a"
            // to "b".
            auto pair = value_iter_to_vec(item);
            if (!pair.ok()) return std::move(pair).failure();
            // The length must be checked before elements 0 and 1 are read below.
            if (pair.value().size() != 2)
                return value_error("dictionary update sequence element has the wrong length");
            dict_set_item(dict, std::move(pair.value()[0]), std::move(pair.value()[1]));
        }
    }
    // The extra pairs go in last, after everything from the source and in their given order.
    for (auto& [key, value] : extra) dict_set_item(dict, std::move(key), std::move(value));
    return dict;
}

PyResult builtin_list(const PyValue& iterable) {
    auto items = value_iter_to_vec(iterable);
    if (!items.ok()) return std::move(items).failure();
    return list_value_new(std::move(items).take());
}

// A Tuple argument is also copied into a new tuple.
PyResult builtin_tuple(const PyValue& iterable) {
    auto items = value_iter_to_vec(iterable);
    if (!items.ok()) return std::move(items).failure();
    return tuple_value_new(std::move(items).take());
}

PyResult builtin_range(std::int64_t start, std::int64_t stop, std::int64_t step) {
    if (step == 0) return value_error("range() arg 3 must not be zero");
    // Counted in 128 bits: stop - start may not fit in 64.
    __int128 span = static_cast<__int128>(stop) - start;
    // Stays 0 when the step points away from stop or when start equals stop, which gives an empty
    // list.
    __int128 n = 0;
    // Division rounded up, since a last partial step still yields an item. From 0 to 10 by 3, (10
    // + 3 - 1) / 3 is 4: the items 0, 3, 6, 9.
    if (step > 0 && span > 0) n = (span + step - 1) / step;
    // The same count with both signs turned: from 10 to 0 by -3 there are 4 items, 10, 7, 4, 1.
    // The step is widened before it is negated because the smallest int64 has no positive
    // counterpart.
    if (step < 0 && span < 0) n = (-span + (-static_cast<__int128>(step)) - 1) / -static_cast<__int128>(step);
    std::vector<PyValue> items;
    items.reserve(static_cast<std::size_t>(n));
    // The product is formed in 128 bits. Each value lies from start up to but not including stop,
    // so casting it back to 64 bits loses nothing.
    for (__int128 k = 0; k < n; ++k) items.push_back(PyValue::from_int(static_cast<std::int64_t>(start + k * step)));
    return list_value_new(std::move(items));
}

// An empty iterable gives false. The result is a Bool, not the item that decided it, and the items
// are all copied out before the first is tested.
PyResult builtin_any(const PyValue& iterable) {
    auto items = value_iter_to_vec(iterable);
    if (!items.ok()) return std::move(items).failure();
    for (const PyValue& item : items.value())
        if (value_truthy(item)) return PyValue::from_bool(true);
    return PyValue::from_bool(false);
}

// An empty iterable gives true, as no item is there to fail the test.
PyResult builtin_all(const PyValue& iterable) {
    auto items = value_iter_to_vec(iterable);
    if (!items.ok()) return std::move(items).failure();
    for (const PyValue& item : items.value())
        if (!value_truthy(item)) return PyValue::from_bool(false);
    return PyValue::from_bool(true);
}

PyResult builtin_divmod(const PyValue& a, const PyValue& b) {
    // The quotient is computed first, so if both operations would fail, the error reported is the
    // one from value_floordiv.
    auto q = value_floordiv(a, b);
    if (!q.ok()) return std::move(q).failure();
    auto r = value_mod(a, b);
    if (!r.ok()) return std::move(r).failure();
    return tuple_value_new({std::move(q).take(), std::move(r).take()});
}

}  // namespace qv
