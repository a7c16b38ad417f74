#include "qv-engine/src/py/heapq.hpp"

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/order_ops.hpp"

#include <string>
#include <vector>

namespace qv {

namespace {

// a < b by the runtime's order operator (one step of the work limit).
PyResultOf<bool> heap_less(const PyValue& a, const PyValue& b) {
    QV_TRY(PyValue less, value_lt(a, b));
    return less.as_bool();
}

using Items = std::vector<PyValue>;

// Moves the item at pos up towards start while it is less than its parent.
PyStatus heap_sift_down(Items& items, std::size_t start, std::size_t pos) {
    PyValue item = items[pos];
    while (pos > start) {
        std::size_t parent = (pos - 1) / 2;
        QV_TRY(bool less, heap_less(item, items[parent]));
        if (!less) break;
        items[pos] = items[parent];
        pos = parent;
    }
    items[pos] = std::move(item);
    return py_ok();
}

// Moves the smaller child up until a leaf is reached, puts the item there and
// lets it rise back into place.
PyStatus heap_sift_up(Items& items, std::size_t pos) {
    const std::size_t end = items.size();
    const std::size_t start = pos;
    PyValue item = items[pos];
    std::size_t child = 2 * pos + 1;
    while (child < end) {
        std::size_t right = child + 1;
        if (right < end) {
            QV_TRY(bool left_less, heap_less(items[child], items[right]));
            if (!left_less) child = right;
        }
        items[pos] = items[child];
        pos = child;
        child = 2 * pos + 1;
    }
    items[pos] = std::move(item);
    return heap_sift_down(items, start, pos);
}

PyResult heap_push(Items& items, const PyValue& item) {
    items.push_back(item);
    QV_CHECK(heap_sift_down(items, 0, items.size() - 1));
    return PyValue::none();
}

PyResult heap_pop(Items& items) {
    if (items.empty()) return other_error("IndexError: index out of range");
    PyValue last = std::move(items.back());
    items.pop_back();
    if (items.empty()) return last;
    PyValue smallest = std::move(items[0]);
    items[0] = std::move(last);
    QV_CHECK(heap_sift_up(items, 0));
    return smallest;
}

PyResult heap_ify(Items& items) {
    for (std::size_t i = items.size() / 2; i-- > 0;) QV_CHECK(heap_sift_up(items, i));
    return PyValue::none();
}

// C(n, r) when it is at most kMaxCombinations; nothing above. The running
// value C(n - r + i, i) never decreases, so the count can stop early.
std::optional<std::uint64_t> bounded_combination_count(std::uint64_t n, std::uint64_t r) {
    using u128 = unsigned __int128;
    u128 count = 1;
    for (std::uint64_t i = 1; i <= r; ++i) {
        count = count * (n - r + i) / i;
        if (count > kMaxCombinations) return std::nullopt;
    }
    return static_cast<std::uint64_t>(count);
}

PyResultOf<std::uint64_t> combination_size(const PyValue& r) {
    switch (r.tag()) {
        case PyTag::Bool: return static_cast<std::uint64_t>(r.as_bool());
        case PyTag::Int:
            if (r.as_int() < 0) return value_error("r must be non-negative");
            return static_cast<std::uint64_t>(r.as_int());
        case PyTag::BigInt: return unsupported_error("an integer beyond 64 bits");
        case PyTag::None: return type_error("unsupported operand for combinations");
        default: return type_error("an integer is required");
    }
}

}  // namespace

PyResult heapq_function(std::string_view name, const PyValue* args, std::size_t count) {
    if (count == 0 || !args[0].is(PyTag::List)) return type_error("heap argument must be a list");
    PyList& heap = args[0].as_list();
    WriteBorrow writer(heap.borrow);
    if (name == "heappush" && count == 2) return heap_push(heap.items, args[1]);
    if (name == "heappop" && count == 1) return heap_pop(heap.items);
    if (name == "heapify" && count == 1) return heap_ify(heap.items);
    return unsupported_error("heapq." + std::string(name));
}

PyResult itertools_combinations(const PyValue& iterable, const PyValue& r_value) {
    QV_TRY(std::vector<PyValue> items, value_iter_to_vec(iterable));
    QV_TRY(std::uint64_t r, combination_size(r_value));
    const std::uint64_t n = items.size();
    if (r > n) return list_value_new({});
    std::optional<std::uint64_t> total = bounded_combination_count(n, r);
    if (!total) return unsupported_error("an integer beyond 64 bits");

    std::vector<PyValue> out;
    out.reserve(*total);
    std::vector<std::size_t> index(r);
    for (std::size_t i = 0; i < r; ++i) index[i] = i;
    while (true) {
        std::vector<PyValue> tuple;
        tuple.reserve(r);
        for (std::size_t i : index) tuple.push_back(items[i]);
        out.push_back(tuple_value_new(std::move(tuple)));
        // The last position that can still advance; n - r + j is its maximum.
        std::size_t j = r;
        while (j > 0 && index[j - 1] == n - r + (j - 1)) --j;
        if (j == 0) break;
        ++index[j - 1];
        for (std::size_t k = j; k < r; ++k) index[k] = index[k - 1] + 1;
    }
    return list_value_new(std::move(out));
}

}  // namespace qv
