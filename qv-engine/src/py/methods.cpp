// Method dispatch, and the methods of numbers, lists, tuples and dicts.
//
// [SECTION] Helpers
// [SECTION] Numbers
// [SECTION] Lists and tuples
// [SECTION] Dicts
// [SECTION] Dispatch
//
// A method that changes its receiver finds what it needs under a reader
// registration, then takes the writer's place only around the change; an
// element it removes is released after the writer left.
#include "qv-engine/src/py/methods.hpp"

#include "qv-engine/src/py/builtins.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/pyre.hpp"
#include "qv-engine/src/py/services.hpp"
#include "qv-engine/src/py/strmethods.hpp"
#include "qv-engine/src/py/text.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

namespace qv {

// ---------------------------------------------------------------------------
// [SECTION] Helpers
// ---------------------------------------------------------------------------

PyError missing_argument_error(std::string_view method) {
    return type_error(std::string(method) + "() missing an argument");
}

namespace {

// The caller's prefix is joined to the name as it stands, so "method ." with "foo" reads "method
// .foo". The error kind is Unsupported, not Type.
PyError unknown_method(std::string_view prefix, std::string_view name) {
    return unsupported_error(std::string(prefix) + std::string(name));
}

// The n-th argument, or the missing-argument error of the method.
PyResult arg(std::string_view method, const PyValue* args, std::size_t count, std::size_t n) {
    // The count is tested before args is touched, so a call without arguments may pass any pointer
    // here.
    if (n >= count) return missing_argument_error(method);
    return args[n];
}

// Position of the first item equal to x.
std::optional<std::size_t> find_equal(const std::vector<PyValue>& items, const PyValue& x) {
    // The scan compares by value_eq, so searching [True, 2] for 1.0 gives position 0. A conversion
    // that fails inside it counts as unequal, which is why there is no error to pass on.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (value_eq(items[i], x)) return i;
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// [SECTION] Numbers
// ---------------------------------------------------------------------------

std::int64_t bit_length(const PyValue& v) {
    // mpz_sizeinbase ignores the sign and is exact for base 2, so no magnitude has to be formed
    // first.
    if (v.is(PyTag::BigInt)) return static_cast<std::int64_t>(mpz_sizeinbase(v.as_bigint().get_mpz_t(), 2));
    std::int64_t i = v.as_small_int();
    // The negation is done in unsigned arithmetic because the most negative 64-bit integer has no
    // positive counterpart; it becomes 2^63 here and gives 64 bits. For -5 the magnitude is 5,
    // binary 101, so the result is 3.
    std::uint64_t magnitude = i < 0 ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
    return static_cast<std::int64_t>(std::bit_width(magnitude));
}

// Takes no arguments, so whatever the caller passed along is ignored. A name that exists for one
// kind of number only, such as bit_length on a Float, falls through to the unknown-method error.
PyResult number_method(const PyValue& v, std::string_view name) {
    const bool integer = v.is_integer();
    if (name == "is_integer" && !v.is(PyTag::Complex)) {
        if (v.is(PyTag::Float)) {
            double x = v.as_float();
            // The isfinite test is needed because trunc leaves an infinity unchanged, and the
            // comparison alone would call it an integer.
            return PyValue::from_bool(std::isfinite(x) && x == std::trunc(x));
        }
        // Testing the denominator is enough only for a fraction in lowest terms: 4/2 kept
        // unreduced would have denominator 2 and be taken for a non-integer.
        if (v.is(PyTag::Fraction)) return PyValue::from_bool(v.as_fraction().get_den() == 1);
        // Bool, Int and BigInt are what is left here, since Complex was excluded by the outer
        // test.
        return PyValue::from_bool(true);
    }
    if (name == "bit_length" && integer) return PyValue::from_int(bit_length(v));
    if (name == "conjugate") {
        // A Bool turns into an Int, so conjugate of True is 1; the other real kinds come back
        // unchanged below.
        if (v.is(PyTag::Bool)) return PyValue::from_int(v.as_small_int());
        if (v.is(PyTag::Complex)) return PyValue::from_complex(v.complex_re(), -v.complex_im());
        return v;
    }
    return unknown_method("method .", name);
}

// ---------------------------------------------------------------------------
// [SECTION] Lists and tuples
// ---------------------------------------------------------------------------

// index and count, shared by lists and tuples: the receiver is iterated into
// a sequence first.
PyResult sequence_search(const PyValue& seq, std::string_view name, const PyValue* args,
                         std::size_t count) {
    // The search value is checked before the sequence is iterated, so a missing argument is
    // reported first. Only argument 0 is read: start and stop bounds passed to index have no
    // effect.
    auto x_result = arg(name, args, count, 0);
    if (!x_result.ok()) return std::move(x_result).failure();
    const PyValue& x = x_result.value();
    // The comparisons below run on this separate vector, so they do not depend on the receiver's
    // own storage.
    auto items = value_iter_to_vec(seq);
    if (!items.ok()) return std::move(items).failure();
    if (name == "index") {
        if (auto pos = find_equal(items.value(), x)) return PyValue::from_int(static_cast<std::int64_t>(*pos));
        // Tuples share this path, so their failed index also says "list". count has no such
        // failure and gives 0.
        return value_error(value_repr(x) + " is not in list");
    }
    std::int64_t n = 0;
    for (const PyValue& item : items.value()) n += value_eq(item, x) ? 1 : 0;
    return PyValue::from_int(n);
}

// Removes and gives the item at `pos` (known to be in range).
PyValue list_take_at(PyList& list, std::size_t pos) {
    WriteBorrow write(list.borrow);
    // The item is moved out first, so erase destroys only an emptied slot and the value itself
    // leaves with the return. Later items shift down by one, which makes taking from the front
    // linear in the length.
    PyValue item = std::move(list.items[pos]);
    list.items.erase(list.items.begin() + static_cast<std::ptrdiff_t>(pos));
    return item;
}

// pos may equal the length, which appends; anything larger would be out of range for the iterator,
// so callers clamp it or pass 0.
void list_insert_at(PyList& list, std::size_t pos, PyValue item) {
    WriteBorrow write(list.borrow);
    list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(pos), std::move(item));
}

// The reader registration ends on return, so a caller can go on to register as writer. The length
// is therefore a snapshot, valid until the list is next changed.
std::size_t list_length(PyList& list) {
    ReadBorrow read(list.borrow);
    return list.items.size();
}

// Gives a position rather than a reference because the registration is gone once this returns; the
// position holds only while the list stays unchanged.
std::optional<std::size_t> list_find(PyList& list, const PyValue& x) {
    ReadBorrow read(list.borrow);
    return find_equal(list.items, x);
}

PyResult list_pop(PyList& list, const PyValue* args, std::size_t count) {
    std::size_t n = list_length(list);
    // An empty list fails before the index is looked at.
    if (n == 0) return index_error();
    if (count == 0) return list_take_at(list, n - 1);
    auto index = value_to_i64(args[0]);
    if (!index.ok()) return std::move(index).failure();
    std::int64_t i = index.value();
    // Negative indexes count from the end: with n = 3, -1 becomes 2, while -4 becomes -1 and is
    // refused by the next test.
    if (i < 0) i += static_cast<std::int64_t>(n);
    // The sign is tested before the cast, since a negative index cast to unsigned would turn into
    // a huge number.
    if (i < 0 || static_cast<std::uint64_t>(i) >= n) return index_error();
    return list_take_at(list, static_cast<std::size_t>(i));
}

PyResult list_insert(PyList& list, const PyValue* args, std::size_t count) {
    if (count == 0) return missing_argument_error("insert");
    // The index is converted before the second argument is asked for, so a bad index is reported
    // ahead of a missing item.
    auto index = value_to_i64(args[0]);
    if (!index.ok()) return std::move(index).failure();
    if (count < 2) return missing_argument_error("insert");
    std::int64_t n = static_cast<std::int64_t>(list_length(list));
    std::int64_t i = index.value();
    // Unlike pop, insert never refuses a position but clamps it. With n = 3, -1 gives 2, -10 gives
    // 0 and 99 gives 3. The sum cannot overflow, as i is negative and n is not.
    if (i < 0) i = std::max<std::int64_t>(i + n, 0);
    i = std::min(i, n);
    list_insert_at(list, static_cast<std::size_t>(i), args[1]);
    return PyValue::none();
}

// Appends each of `items` unless an equal element is already in the list,
// the list as it grows, so repeated items are added once.
void list_add_distinct(PyList& list, std::vector<PyValue> items) {
    for (PyValue& item : items) {
        // The search's reader has left by the time the writer registers below. Searching anew for
        // each item costs a full scan per item, but lets it see those just added: adding 2 and 2.0
        // to [1] gives [1, 2].
        if (list_find(list, item)) continue;
        WriteBorrow write(list.borrow);
        list.items.push_back(std::move(item));
    }
}

// One chain of names serves plain lists as well as callers that treat a list as a deque
// (appendleft, popleft) or as a set (add, discard, update). Names are tested in order, and
// arguments beyond those a method reads are ignored.
PyResult list_method(const PyValue& receiver, std::string_view name, const PyValue* args,
                     std::size_t count) {
    PyList& list = receiver.as_list();
    if (name == "append" || name == "appendleft") {
        auto x = arg(name, args, count, 0);
        if (!x.ok()) return std::move(x).failure();
        if (name == "append")
            list_append(receiver, std::move(x).take());
        else
            list_insert_at(list, 0, std::move(x).take());
        return PyValue::none();
    }
    // extend keeps duplicates, while update adds only items that have no equal in the list yet.
    if (name == "extend" || name == "update") {
        auto it = arg(name, args, count, 0);
        if (!it.ok()) return std::move(it).failure();
        // Iterated before the writer registers, so extending by itself doubles.
        auto items = value_iter_to_vec(it.value());
        if (!items.ok()) return std::move(items).failure();
        if (name == "update") {
            list_add_distinct(list, std::move(items).take());
        } else {
            WriteBorrow write(list.borrow);
            for (PyValue& item : items.value()) list.items.push_back(std::move(item));
        }
        return PyValue::none();
    }
    if (name == "insert") return list_insert(list, args, count);
    if (name == "pop") return list_pop(list, args, count);
    if (name == "popleft") {
        // list_take_at does not check its position, so the empty list has to be turned away here.
        if (list_length(list) == 0) return index_error();
        return list_take_at(list, 0);
    }
    if (name == "remove" || name == "discard") {
        auto x = arg(name, args, count, 0);
        if (!x.ok()) return std::move(x).failure();
        auto pos = list_find(list, x.value());
        if (pos) {
            // What is removed is the list's own element, which may differ in kind from the
            // argument: remove(1.0) on [1, 2] takes out the 1. Naming it keeps it alive until the
            // call, and with it the writer registration, is over.
            PyValue removed = list_take_at(list, *pos);
        } else if (name == "remove") {
            return value_error("list.remove(x): x not in list");
        }
        return PyValue::none();
    }
    if (name == "add") {
        auto x = arg(name, args, count, 0);
        if (!x.ok()) return std::move(x).failure();
        std::vector<PyValue> one;
        one.push_back(std::move(x).take());
        // Going through the same helper as update keeps the rule for equal items identical for
        // both names.
        list_add_distinct(list, std::move(one));
        return PyValue::none();
    }
    if (name == "index" || name == "count") return sequence_search(receiver, name, args, count);
    if (name == "copy") {
        ReadBorrow read(list.borrow);
        return list_value_new(list.items);
    }
    if (name == "clear") {
        // Declared outside the inner block so that it outlives the writer: the swap leaves the
        // list empty, and the old items are destroyed only when this scope ends.
        std::vector<PyValue> old;
        {
            WriteBorrow write(list.borrow);
            old.swap(list.items);
        }
        return PyValue::none();
    }
    if (name == "reverse") {
        WriteBorrow write(list.borrow);
        std::reverse(list.items.begin(), list.items.end());
        return PyValue::none();
    }
    return unknown_method("method .", name);
}

// ---------------------------------------------------------------------------
// [SECTION] Dicts
// ---------------------------------------------------------------------------

std::optional<std::size_t> dict_index_of(PyDict& dict, const PyValue& key) {
    // Entries are scanned in insertion order, so a lookup is linear in the size of the dict.
    // Equality is value_eq, so True finds an entry stored under 1.
    ReadBorrow read(dict.borrow);
    for (std::size_t i = 0; i < dict.entries.size(); ++i)
        if (value_eq(dict.entries[i].first, key)) return i;
    return std::nullopt;
}

// The entries are returned by value, so the caller can walk them after the reader has left, even
// while the dict is being written.
std::vector<std::pair<PyValue, PyValue>> dict_entries(PyDict& dict) {
    ReadBorrow read(dict.borrow);
    return dict.entries;
}

PyResult dict_method(const PyValue& receiver, std::string_view name, const PyValue* args,
                     std::size_t count) {
    PyDict& dict = receiver.as_dict();
    // get and pop share the lookup and the handling of a default; they part only in whether a
    // found entry stays and in what a missing key without a default gives.
    if (name == "get" || name == "pop") {
        auto k = arg(name, args, count, 0);
        if (!k.ok()) return std::move(k).failure();
        auto pos = dict_index_of(dict, k.value());
        if (pos) {
            if (name == "get") {
                ReadBorrow read(dict.borrow);
                return dict.entries[*pos].second;
            }
            // Holds both key and value past the writer's block. The value is then moved into the
            // result, and the key is destroyed on return.
            std::pair<PyValue, PyValue> removed;
            {
                WriteBorrow write(dict.borrow);
                removed = std::move(dict.entries[*pos]);
                dict.entries.erase(dict.entries.begin() + static_cast<std::ptrdiff_t>(*pos));
            }
            return std::move(removed.second);
        }
        // The default is read only when the key is absent.
        if (count > 1) return args[1];
        if (name == "get") return PyValue::none();
        return key_error(value_repr(k.value()));
    }
    if (name == "setdefault") {
        auto k = arg(name, args, count, 0);
        if (!k.ok()) return std::move(k).failure();
        // A key that is present returns here, before the default is looked at, so setdefault with
        // one argument succeeds for it.
        auto found = value_getitem(receiver, k.value());
        if (found.ok()) return found;
        // For an absent key the default is required: without it the call fails with the
        // missing-argument error instead of storing None.
        auto d = arg(name, args, count, 1);
        if (!d.ok()) return std::move(d).failure();
        auto stored = value_setitem(receiver, k.value(), d.value());
        if (!stored.ok()) return std::move(stored).failure();
        return d;
    }
    // The result is a new list in entry order, not a live view, so later changes to the dict's
    // entries do not add to or shorten it. For {"a": 1}, items gives [("a", 1)].
    if (name == "keys" || name == "values" || name == "items") {
        std::vector<PyValue> out;
        ReadBorrow read(dict.borrow);
        out.reserve(dict.entries.size());
        for (const auto& [key, value] : dict.entries) {
            if (name == "keys")
                out.push_back(key);
            else if (name == "values")
                out.push_back(value);
            else
                out.push_back(tuple_value_new({key, value}));
        }
        return list_value_new(std::move(out));
    }
    if (name == "copy") return dict_value_new(dict_entries(dict));
    if (name == "clear") {
        std::vector<std::pair<PyValue, PyValue>> old;
        {
            WriteBorrow write(dict.borrow);
            old.swap(dict.entries);
        }
        return PyValue::none();
    }
    if (name == "update") {
        auto other = arg(name, args, count, 0);
        if (!other.ok()) return std::move(other).failure();
        // A list of pairs is refused too, although it could describe the same entries.
        if (!other.value().is(PyTag::Dict)) return unsupported_error("dict.update with a non-dict");
        // The other dict's entries are copied out first: updating a dict with
        // itself then assigns its own entries, which changes nothing, instead
        // of writing to a dict that is being read.
        for (auto& [key, value] : dict_entries(other.value().as_dict())) {
            auto stored = value_setitem(receiver, key, std::move(value));
            // The first failed store ends the update, and the entries stored before it stay in the
            // dict.
            if (!stored.ok()) return std::move(stored).failure();
        }
        return PyValue::none();
    }
    return unknown_method("method .", name);
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Dispatch
// ---------------------------------------------------------------------------

PyResult call_method(const PyValue& receiver, std::string_view name, const PyValue* args,
                     std::size_t count) {
    // The receiver's kind picks the handler, and the handler alone decides which names exist.
    // Handlers that may change their receiver get the whole value, while a Str is passed as its
    // text.
    switch (receiver.tag()) {
    case PyTag::Str: return str_method(receiver.as_str(), name, args, count);
    case PyTag::Match: return match_call_method(receiver, name, args, count);
    case PyTag::Pattern: return pattern_call_method(receiver, name, args, count);
    case PyTag::List: return list_method(receiver, name, args, count);
    case PyTag::Tuple:
        // Tuples share only the searching methods with lists; the changing ones end in the
        // unknown-method error.
        if (name == "index" || name == "count") return sequence_search(receiver, name, args, count);
        return unknown_method("method .", name);
    case PyTag::Dict: return dict_method(receiver, name, args, count);
    case PyTag::Set: return set_call_method(receiver, name, args, count);
    case PyTag::Bool:
    case PyTag::Int:
    case PyTag::BigInt:
    case PyTag::Float:
    case PyTag::Complex:
    case PyTag::Fraction: return number_method(receiver, name);
    case PyTag::Sym: return sym_call_method(receiver, name, args, count);
    case PyTag::Poly: return poly_call_method(receiver, name, args, count);
    // Kinds without methods, such as None, end here with the same Unsupported error as an unknown
    // name on a List.
    default: return unknown_method("method .", name);
    }
}

}  // namespace qv
