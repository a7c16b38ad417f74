// Calling, indexing, item assignment, slicing, `in`, iteration, the real and
// imag attributes and identity.
#include "qv-engine/src/py/builtins.hpp"

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/pyre.hpp"
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/src/text/unicode.hpp"

#include <algorithm>
#include <string>

namespace qv {

namespace {

// The position an index names among n items (negative counts from the end),
// or nothing when it is still outside 0..n-1.
std::optional<std::size_t> resolve_index(std::int64_t index, std::size_t n) {
    // With 3 items, -1 gives position 2 and -3 gives position 0, while -4 names nothing.
    if (index < 0) {
        // -index fits in an unsigned 64-bit number even for -2^63.
        std::uint64_t back = 0 - static_cast<std::uint64_t>(index);
        // The test is > and not >=, because stepping back exactly n places lands on the first
        // item.
        if (back > n) return std::nullopt;
        return n - static_cast<std::size_t>(back);
    }
    // The index is not negative here, so the cast keeps its value. With n = 0 every index is
    // refused.
    if (static_cast<std::uint64_t>(index) >= n) return std::nullopt;
    return static_cast<std::size_t>(index);
}

// A slice bound: negative counts from the end, then clamped to 0..n.
std::size_t slice_bound(std::optional<std::int64_t> bound, std::size_t n, std::size_t absent) {
    if (!bound) return absent;
    std::int64_t b = *bound;
    if (b < 0) {
        std::uint64_t back = 0 - static_cast<std::uint64_t>(b);
        // Clamps where resolve_index would refuse: with 3 items a bound of -5 becomes 0.
        return back >= n ? 0 : n - static_cast<std::size_t>(back);
    }
    // Compared as 64-bit numbers before narrowing, so a very large bound becomes n and is not cut
    // off.
    return std::min(static_cast<std::uint64_t>(b), static_cast<std::uint64_t>(n));
}

PyResult item_of_str(std::string_view text, std::int64_t index) {
    // The index counts code points but the substring needs bytes: in "aéb" index 1 starts at byte
    // 1 and takes 2 bytes, and index 2 starts at byte 3.
    auto pos = resolve_index(index, utf8_length(text));
    if (!pos) return index_error();
    std::size_t offset = utf8_offset(text, *pos);
    return str_value_new(text.substr(offset, utf8_char_size(text, offset)));
}

PyResult item_of_items(const std::vector<PyValue>& items, std::int64_t index) {
    auto pos = resolve_index(index, items.size());
    if (!pos) return index_error();
    // Hands back a PyValue of its own, not a reference, since the caller's read borrow ends when
    // it returns.
    return items[*pos];
}

}  // namespace

PyResult value_call(const PyValue& function, const PyValue* args, std::size_t count) {
    if (!function.is(PyTag::Function)) return type_error("object is not callable");
    // Hold the function for the call: the callee may drop the caller's copy.
    PyValue held = function;
    return held.as_function().call(args, count);
}

PyResult value_getitem(const PyValue& container, const PyValue& key) {
    switch (container.tag()) {
    case PyTag::Str: {
        auto index = value_to_i64(key);
        if (!index.ok()) return std::move(index).failure();
        return item_of_str(container.as_str(), index.value());
    }
    case PyTag::List: {
        // The key is converted before the borrow is taken, so the list is borrowed only for the
        // lookup itself. A key of the wrong kind fails even on an empty list.
        auto index = value_to_i64(key);
        if (!index.ok()) return std::move(index).failure();
        PyList& list = container.as_list();
        ReadBorrow read(list.borrow);
        return item_of_items(list.items, index.value());
    }
    case PyTag::Tuple: {
        auto index = value_to_i64(key);
        if (!index.ok()) return std::move(index).failure();
        return item_of_items(container.as_tuple().items, index.value());
    }
    case PyTag::Dict:
        if (auto found = dict_find(container, key)) return std::move(*found);
        // The repr keeps a missing Int 1 and a missing Str '1' apart in the message.
        return key_error(value_repr(key));
    case PyTag::Match:
        return match_group_value(container, key);
    default:
        return type_error("object is not subscriptable");
    }
}

PyStatus value_setitem(const PyValue& container, const PyValue& key, PyValue value) {
    switch (container.tag()) {
    case PyTag::List: {
        auto index = value_to_i64(key);
        if (!index.ok()) return std::move(index).failure();
        PyList& list = container.as_list();
        // Declared ahead of the write borrow because locals are destroyed in reverse order; inside
        // the block after `write`, the old item would be released while the list was still
        // borrowed.
        PyValue previous;
        {
            WriteBorrow write(list.borrow);
            auto pos = resolve_index(index.value(), list.items.size());
            // Leaves before anything has moved, so a bad index does not change the list. An index
            // equal to the size is refused too: assignment never appends.
            if (!pos) return index_error();
            previous = std::move(list.items[*pos]);
            list.items[*pos] = std::move(value);
        }
        // The old item is released after the writer left.
        return py_ok();
    }
    case PyTag::Dict:
        // A key that is not present yet is added, in contrast to the List case, where the position
        // must exist.
        dict_set_item(container, key, std::move(value));
        return py_ok();
    default:
        return type_error("object does not support item assignment");
    }
}

PyResult value_getslice(const PyValue& value, std::optional<std::int64_t> start,
                        std::optional<std::int64_t> stop) {
    if (value.is(PyTag::Str)) {
        // Same result as joining the selected one-character items, without
        // making them.
        std::string_view text = value.as_str();
        std::size_t n = utf8_length(text);
        std::size_t from = slice_bound(start, n, 0);
        std::size_t to = slice_bound(stop, n, n);
        // Bounds that cross or meet select nothing, as in "abc"[2:1]. This also keeps b1 - b0
        // below from wrapping.
        if (from >= to) return str_value_new("");
        std::size_t b0 = utf8_offset(text, from);
        // The end may equal n, which stands for the end of the text. For "aéb"[1:3] the offsets
        // are 1 and 4, giving the 3 bytes of "éb".
        std::size_t b1 = utf8_offset(text, to);
        return str_value_new(text.substr(b0, b1 - b0));
    }
    auto items = value_iter_to_vec(value);
    if (!items.ok()) return std::move(items).failure();
    // The vector is this function's own copy, so moving items out of it below does not disturb the
    // container being sliced.
    std::vector<PyValue>& all = items.value();
    std::size_t n = all.size();
    std::size_t from = slice_bound(start, n, 0);
    std::size_t to = slice_bound(stop, n, n);
    std::vector<PyValue> picked;
    if (from < to)
        picked.assign(std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(from)),
                      std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(to)));
    // Only a Tuple keeps its kind; slicing a Set or a Dict yields a List.
    if (value.is(PyTag::Tuple)) return tuple_value_new(std::move(picked));
    return list_value_new(std::move(picked));
}

PyResult value_contains(const PyValue& container, const PyValue& item) {
    switch (container.tag()) {
    case PyTag::Str:
        // An item of another kind is an error here, while the other containers merely compare it
        // and answer False.
        if (!item.is(PyTag::Str)) return type_error("a str is required");
        // Searching bytes is enough, because valid UTF-8 text can match only at whole characters.
        // The empty Str is found in every text.
        return PyValue::from_bool(container.as_str().find(item.as_str()) != std::string_view::npos);
    case PyTag::Dict:
        return PyValue::from_bool(dict_find(container, item).has_value());
    // Compares in place without copying the items, so the read borrow stays held through every
    // value_eq call. The default case below works on a copy instead.
    case PyTag::List: {
        PyList& list = container.as_list();
        ReadBorrow read(list.borrow);
        for (const PyValue& x : list.items)
            if (value_eq(x, item)) return PyValue::from_bool(true);
        return PyValue::from_bool(false);
    }
    default: {
        auto items = value_iter_to_vec(container);
        if (!items.ok()) return std::move(items).failure();
        for (const PyValue& x : items.value())
            if (value_eq(x, item)) return PyValue::from_bool(true);
        return PyValue::from_bool(false);
    }
    }
}

PyResultOf<PyIter> value_iter(const PyValue& value) {
    // This test has to come first: value_iter_to_vec accepts a List as well and would fix the
    // items at the start of the loop.
    if (value.is(PyTag::List)) return PyIter::over_list(value);
    auto items = value_iter_to_vec(value);
    if (!items.ok()) return std::move(items).failure();
    return PyIter::over_vector(std::move(items).take());
}

PyResult value_attr_real(const PyValue& value) {
    switch (value.tag()) {
    // A Bool turns into an Int, so the real part of True is 1; the other real kinds are returned
    // as they are.
    case PyTag::Bool: return PyValue::from_int(value.as_small_int());
    case PyTag::Int:
    case PyTag::BigInt:
    case PyTag::Float: return value;
    case PyTag::Complex: return PyValue::from_float(value.complex_re());
    default: return type_error("object has no attribute 'real'");
    }
}

PyResult value_attr_imag(const PyValue& value) {
    switch (value.tag()) {
    case PyTag::Bool:
    case PyTag::Int:
    // Exact kinds get the Int 0 and a Float gets 0.0, so the result keeps the numeric kind of the
    // operand.
    case PyTag::BigInt: return PyValue::from_int(0);
    case PyTag::Float: return PyValue::from_float(0.0);
    case PyTag::Complex: return PyValue::from_float(value.complex_im());
    default: return type_error("object has no attribute 'imag'");
    }
}

// The view does not own its text, so the Str must outlive it. An empty result does not tell an
// empty Str from another kind.
std::string_view str_text_or_empty(const PyValue& value) {
    return value.is(PyTag::Str) ? value.as_str() : std::string_view();
}

bool value_is(const PyValue& a, const PyValue& b) {
    // Kinds must match before any values are compared, so True is not 1 even though the two are
    // numerically equal.
    if (a.tag() != b.tag()) return false;
    switch (a.tag()) {
    case PyTag::None: return true;
    case PyTag::Bool: return a.as_bool() == b.as_bool();
    // Only the small integers are shared objects in the dialect.
    case PyTag::Int: return a.as_int() == b.as_int() && a.as_int() >= -5 && a.as_int() <= 256;
    case PyTag::Str:
    case PyTag::List:
    case PyTag::Tuple:
    case PyTag::Dict:
    // Compares the boxes, not the contents: two separately built lists with equal items are
    // different objects.
    case PyTag::Set: return a.box() == b.box();
    // Kinds without a case, such as Float, BigInt and Function, answer false even when a value is
    // compared with itself.
    default: return false;
    }
}

}  // namespace qv
