// Minimum, maximum and sorting.
//
// min and max compare with the counted order operator value_lt, so a long
// scan is governed by the work limit and an Int meets a Float as doubles.
// Sorting compares with value_cmp, uncounted, and never stops early: a failed
// comparison counts as "not less" and the last failure is reported after the
// sort, so which error is reported depends on the exact comparison sequence
// below (insertion up to 20 items, top-down merge above).
#include "qv-engine/src/py/builtins.hpp"

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/order_ops.hpp"

#include <algorithm>
#include <optional>
#include <utility>

namespace qv {

namespace {

PyError empty_sequence_error() { return value_error("min() arg is an empty sequence"); }

// True when `candidate` should replace `best`: strictly smaller for the
// minimum, strictly larger for the maximum, so ties keep the earliest.
PyResultOf<bool> replaces(const PyValue& candidate, const PyValue& best, MinMax which) {
    auto lt = which == MinMax::Min ? value_lt(candidate, best) : value_lt(best, candidate);
    if (!lt.ok()) return std::move(lt).failure();
    return value_truthy(lt.value());
}

// ---------------------------------------------------------------------------
// Stable sort with recorded failures
// ---------------------------------------------------------------------------

constexpr std::size_t kInsertionSortMax = 20;

// Sorts positions into a vector of keys, so the items can follow keys made by
// a key function. Moving positions instead of values also spares the holder
// counts.
struct Sorter {
    const std::vector<PyValue>& keys;
    std::optional<PyError> failure;  // the last failed comparison

    bool less(std::size_t x, std::size_t y) {
        auto order = value_cmp(keys[x], keys[y]);
        if (!order.ok()) {
            failure = order.take_error();
            return false;
        }
        return order.value() == PyOrder::Less;
    }

    // Each item from the second on moves left past every earlier item that it
    // is less than.
    void insertion(std::vector<std::size_t>& v, std::size_t lo, std::size_t hi) {
        for (std::size_t i = lo + 1; i < hi; ++i)
            for (std::size_t j = i; j > lo && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
    }

    // Stable merge: the right run's item goes first only when it is less.
    void merge_sort(std::vector<std::size_t>& v, std::vector<std::size_t>& scratch, std::size_t lo,
                    std::size_t hi) {
        if (hi - lo <= kInsertionSortMax) {
            insertion(v, lo, hi);
            return;
        }
        std::size_t mid = lo + (hi - lo) / 2;
        merge_sort(v, scratch, lo, mid);
        merge_sort(v, scratch, mid, hi);
        std::size_t i = lo, j = mid, k = lo;
        while (i < mid && j < hi) scratch[k++] = less(v[j], v[i]) ? v[j++] : v[i++];
        while (i < mid) scratch[k++] = v[i++];
        while (j < hi) scratch[k++] = v[j++];
        std::copy(scratch.begin() + static_cast<std::ptrdiff_t>(lo),
                  scratch.begin() + static_cast<std::ptrdiff_t>(hi), v.begin() + static_cast<std::ptrdiff_t>(lo));
    }

    std::vector<std::size_t> sort() {
        std::vector<std::size_t> order(keys.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        if (order.size() <= kInsertionSortMax) {
            insertion(order, 0, order.size());
        } else {
            std::vector<std::size_t> scratch(order.size());
            merge_sort(order, scratch, 0, order.size());
        }
        return order;
    }
};

// The items in the ascending order of their keys (the items themselves when
// `keys` is null), or the last comparison failure.
PyResultOf<std::vector<PyValue>> sorted_items(std::vector<PyValue> items,
                                              const std::vector<PyValue>* keys = nullptr) {
    Sorter sorter{keys ? *keys : items, std::nullopt};
    std::vector<std::size_t> order = sorter.sort();
    if (sorter.failure) return std::move(*sorter.failure);
    std::vector<PyValue> out;
    out.reserve(items.size());
    for (std::size_t k : order) out.push_back(std::move(items[k]));
    return out;
}

// A new list of the sorted items, reversed whole when asked: equal items then
// come out in the reverse of their input order.
PyResult sorted_list(PyResultOf<std::vector<PyValue>> sorted, bool reverse) {
    if (!sorted.ok()) return std::move(sorted).failure();
    std::vector<PyValue> out = std::move(sorted).take();
    if (reverse) std::reverse(out.begin(), out.end());
    return list_value_new(std::move(out));
}

}  // namespace

PyResult builtin_min_max(const PyValue* args, std::size_t count, MinMax which) {
    std::vector<PyValue> candidates;
    if (count == 1) {
        auto items = value_iter_to_vec(args[0]);
        if (!items.ok()) return std::move(items).failure();
        candidates = std::move(items).take();
    } else {
        candidates.assign(args, args + count);
    }
    if (candidates.empty()) return empty_sequence_error();
    std::size_t best = 0;
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        auto r = replaces(candidates[i], candidates[best], which);
        if (!r.ok()) return std::move(r).failure();
        if (r.value()) best = i;
    }
    return std::move(candidates[best]);
}

PyResult builtin_min_max_key(const PyValue& iterable, const PyValue& key, MinMax which) {
    auto items = value_iter_to_vec(iterable);
    if (!items.ok()) return std::move(items).failure();
    std::vector<PyValue>& candidates = items.value();
    if (candidates.empty()) return empty_sequence_error();
    if (!key.is(PyTag::Function)) return type_error("object is not callable");
    std::size_t best = 0;
    auto first = value_call(key, &candidates[0], 1);
    if (!first.ok()) return std::move(first).failure();
    PyValue best_key = std::move(first).take();
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        auto k = value_call(key, &candidates[i], 1);
        if (!k.ok()) return std::move(k).failure();
        auto r = replaces(k.value(), best_key, which);
        if (!r.ok()) return std::move(r).failure();
        if (r.value()) {
            best = i;
            best_key = std::move(k).take();
        }
    }
    return std::move(candidates[best]);
}

PyResult builtin_sorted(const PyValue& iterable, bool reverse) {
    auto items = value_iter_to_vec(iterable);
    if (!items.ok()) return std::move(items).failure();
    return sorted_list(sorted_items(std::move(items).take()), reverse);
}

PyResult builtin_sorted_key(const PyValue& iterable, const PyValue& key, bool reverse) {
    auto items = value_iter_to_vec(iterable);
    if (!items.ok()) return std::move(items).failure();
    // Every key is made first, in item order; the first failing call ends it.
    std::vector<PyValue> keys;
    keys.reserve(items.value().size());
    for (const PyValue& item : items.value()) {
        auto k = value_call(key, &item, 1);
        if (!k.ok()) return std::move(k).failure();
        keys.push_back(std::move(k).take());
    }
    return sorted_list(sorted_items(std::move(items).take(), &keys), reverse);
}

PyResult list_sort(const PyValue& list) {
    if (!list.is(PyTag::List)) return type_error("sort of a non-list");
    std::vector<PyValue> copy;
    {
        ReadBorrow read(list.as_list().borrow);
        copy = list.as_list().items;
    }
    auto sorted = sorted_items(std::move(copy));
    if (!sorted.ok()) return std::move(sorted).failure();
    std::vector<PyValue> old;
    {
        WriteBorrow write(list.as_list().borrow);
        old = std::exchange(list.as_list().items, std::move(sorted).take());
    }
    return PyValue::none();
}

}  // namespace qv
