// Methods of sets.
//
// Every call first copies the members into a snapshot. Except for add, remove
// and discard, every argument is then iterated into a sequence, and the first
// that is not iterable ends the call, before the method's own work and before
// a missing argument is noticed (so pop(5) fails as 5 is not iterable). The
// method works on the snapshot and these sequences; a method that changes the
// set stores its new members under the writer registration at the end.
// Membership is value_eq, so set operations are quadratic in the sizes.
#include "qv-engine/src/py/methods.hpp"

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/text.hpp"

#include <string>
#include <utility>
#include <vector>

namespace qv {

namespace {

using Members = std::vector<PyValue>;

bool contains(const Members& members, const PyValue& x) {
    for (const PyValue& m : members)
        if (value_eq(m, x)) return true;
    return false;
}

// The items in order with the repeated ones dropped (first occurrence kept).
Members distinct(Members items) {
    Members out;
    for (PyValue& x : items)
        if (!contains(out, x)) out.push_back(std::move(x));
    return out;
}

// The snapshot followed by each element of each other not yet present.
Members merged(Members snapshot, std::vector<Members>& others) {
    for (Members& other : others)
        for (PyValue& x : other)
            if (!contains(snapshot, x)) snapshot.push_back(std::move(x));
    return snapshot;
}

Members intersected(Members snapshot, const std::vector<Members>& others) {
    Members out;
    for (PyValue& x : snapshot) {
        bool everywhere = true;
        for (const Members& other : others) everywhere = everywhere && contains(other, x);
        if (everywhere) out.push_back(std::move(x));
    }
    return out;
}

Members subtracted(Members snapshot, const std::vector<Members>& others) {
    Members out;
    for (PyValue& x : snapshot) {
        bool anywhere = false;
        for (const Members& other : others) anywhere = anywhere || contains(other, x);
        if (!anywhere) out.push_back(std::move(x));
    }
    return out;
}

void store_members(const PyValue& set, Members members) {
    Members old;
    {
        WriteBorrow write(set.as_set().borrow);
        old = std::exchange(set.as_set().members, std::move(members));
    }
}

PyResult element_method(const PyValue& set, Members snapshot, std::string_view name,
                        const PyValue* args, std::size_t count) {
    if (count == 0) return missing_argument_error(name);
    const PyValue& x = args[0];
    if (name == "add") {
        if (!contains(snapshot, x)) {
            WriteBorrow write(set.as_set().borrow);
            set.as_set().members.push_back(x);
        }
        return PyValue::none();
    }
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        if (!value_eq(snapshot[i], x)) continue;
        snapshot.erase(snapshot.begin() + static_cast<std::ptrdiff_t>(i));
        store_members(set, std::move(snapshot));
        return PyValue::none();
    }
    if (name == "remove") return key_error(value_repr(x));
    return PyValue::none();
}

}  // namespace

PyResult set_call_method(const PyValue& set, std::string_view name, const PyValue* args,
                         std::size_t count) {
    Members snapshot;
    {
        ReadBorrow read(set.as_set().borrow);
        snapshot = set.as_set().members;
    }
    if (name == "add" || name == "remove" || name == "discard")
        return element_method(set, std::move(snapshot), name, args, count);

    static constexpr std::string_view kNames[] = {
        "pop", "union", "update", "intersection", "intersection_update", "difference",
        "difference_update", "symmetric_difference", "issubset", "issuperset", "isdisjoint",
        "copy", "clear"};
    bool known = false;
    for (std::string_view n : kNames) known = known || n == name;
    if (!known) return unsupported_error("method set." + std::string(name));

    std::vector<Members> others;
    others.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto items = value_iter_to_vec(args[i]);
        if (!items.ok()) return std::move(items).failure();
        others.push_back(std::move(items).take());
    }

    if (name == "pop") {
        if (snapshot.empty()) return key_error("'pop from an empty set'");
        PyValue first = std::move(snapshot.front());
        snapshot.erase(snapshot.begin());
        store_members(set, std::move(snapshot));
        return first;
    }
    if (name == "union") return set_value_new(merged(std::move(snapshot), others));
    if (name == "update") {
        store_members(set, merged(std::move(snapshot), others));
        return PyValue::none();
    }
    if (name == "intersection") return set_value_new(intersected(std::move(snapshot), others));
    if (name == "intersection_update") {
        store_members(set, intersected(std::move(snapshot), others));
        return PyValue::none();
    }
    if (name == "difference") return set_value_new(subtracted(std::move(snapshot), others));
    if (name == "difference_update") {
        store_members(set, subtracted(std::move(snapshot), others));
        return PyValue::none();
    }
    if (name == "copy") return set_value_new(std::move(snapshot));
    if (name == "clear") {
        store_members(set, {});
        return PyValue::none();
    }

    // The rest compare with one other.
    if (others.empty()) return missing_argument_error(name);
    Members& other = others[0];
    if (name == "symmetric_difference") {
        Members o = distinct(std::move(other));
        Members out;
        for (const PyValue& x : snapshot)
            if (!contains(o, x)) out.push_back(x);
        for (PyValue& x : o)
            if (!contains(snapshot, x)) out.push_back(std::move(x));
        return set_value_new(std::move(out));
    }
    bool result = true;
    if (name == "issubset") {
        for (const PyValue& x : snapshot) result = result && contains(other, x);
    } else if (name == "issuperset") {
        for (const PyValue& x : other) result = result && contains(snapshot, x);
    } else {  // isdisjoint
        for (const PyValue& x : snapshot) result = result && !contains(other, x);
    }
    return PyValue::from_bool(result);
}

}  // namespace qv
