/*
 * Implements the shared parts of runtime values: their boxes, borrow checks, errors, iteration and
 * basic operations. Constructors move a payload into a new heap box and wrap it with its tag,
 * while operations on containers register a reader or a writer on the box before touching its
 * contents. A conflicting borrow or an overflowing count panics, whereas failures such as a wrong
 * argument kind are returned as PyError. Dicts and sets are plain vectors searched in order with
 * value_eq, so their lookups are linear. Integers keep one normal form, in which a BigInt box is
 * made here only for a number that does not fit 64 signed bits.
 */
#include "qv-engine/src/py/value.hpp"

#include "qv-engine/src/platform/panic.hpp"
#include "qv-engine/src/py/compare.hpp"

#include <limits>
#include <type_traits>

// bigint_to_i64 takes the whole magnitude from limb 0, which works only if one limb holds 64 bits.
static_assert(sizeof(mp_limb_t) == 8, "64-bit GMP limbs are assumed");

namespace qv {

// ---------------------------------------------------------------------------
// Boxes and borrow state
// ---------------------------------------------------------------------------

void PyValue::add_holder(PyBox* box) {
    // Checked before the increment, since a count wrapped to zero would no longer match the number
    // of holders.
    if (box->holders == std::numeric_limits<std::uint32_t>::max())
        panic("holder count of a runtime value overflows");
    ++box->holders;
}

ReadBorrow::ReadBorrow(BorrowState& borrow) : borrow_(&borrow) {
    // A negative state means a writer is registered, zero means the container is free, and a
    // positive state counts readers. Reads may therefore nest, as when a list is compared while it
    // is already being read.
    if (borrow.state < 0) panic("a container is read while it is being changed");
    if (borrow.state == std::numeric_limits<std::int32_t>::max())
        panic("reader count of a container overflows");
    ++borrow.state;
}

WriteBorrow::WriteBorrow(BorrowState& borrow) : borrow_(&borrow) {
    // A writer needs the container to itself, so a single registered reader is enough to panic.
    // Code that searches before it changes must end its read borrow first, as dict_set_item and
    // set_add do.
    if (borrow.state != 0) panic("a container is changed while it is in use");
    borrow.state = -1;
}

// ---------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------

bool error_kind_has_message(PyErrorKind kind) {
    // These kinds are built with an empty message by their constructors below, and error_debug
    // prints them as the bare name.
    switch (kind) {
    case PyErrorKind::ZeroDivision:
    case PyErrorKind::Overflow:
    case PyErrorKind::Index:
        return false;
    default:
        return true;
    }
}

std::string_view error_kind_name(PyErrorKind kind) {
    switch (kind) {
    case PyErrorKind::Value: return "Value";
    case PyErrorKind::ZeroDivision: return "ZeroDivision";
    case PyErrorKind::Overflow: return "Overflow";
    case PyErrorKind::Type: return "Type";
    case PyErrorKind::Key: return "Key";
    case PyErrorKind::Index: return "Index";
    case PyErrorKind::Unsupported: return "Unsupported";
    case PyErrorKind::Other: return "Other";
    }
    return "Other";
}

namespace {

// Double quotes, backslash escapes for quotes, backslashes and control
// characters; other characters, non-ASCII ones included, as they are.
std::string debug_quote(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (unsigned char ch : text) {
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default:
            if (ch < 0x20 || ch == 0x7f) {
                out += "\\u{";
                if (ch >= 0x10) out += hex[ch >> 4];
                out += hex[ch & 15];
                out += '}';
            } else {
                out += static_cast<char>(ch);
            }
        }
    }
    out += '"';
    return out;
}

PyError make_error(PyErrorKind kind, std::string message) {
    return PyError{kind, std::move(message)};
}

// A new box of that type holding `payload` in `field`, as a value of `tag`.
template <class Box, class Field>
PyValue boxed_value(PyTag tag, Field Box::*field, std::type_identity_t<Field> payload) {
    // Field is deduced from the member pointer alone, because type_identity_t keeps the payload
    // out of deduction; the payload is then converted to the type of the field.
    auto* box = new Box;
    box->*field = std::move(payload);
    return PyValue::from_box(tag, box);
}

}  // namespace

std::string error_debug(const PyError& error) {
    // A Value error with the message bad gives Value("bad"), while an index error gives just
    // Index.
    std::string out(error_kind_name(error.kind));
    if (error_kind_has_message(error.kind)) {
        out += '(';
        out += debug_quote(error.message);
        out += ')';
    }
    return out;
}

PyError value_error(std::string message) { return make_error(PyErrorKind::Value, std::move(message)); }
PyError zero_division_error() { return make_error(PyErrorKind::ZeroDivision, {}); }
PyError overflow_error() { return make_error(PyErrorKind::Overflow, {}); }
PyError type_error(std::string message) { return make_error(PyErrorKind::Type, std::move(message)); }
PyError key_error(std::string message) { return make_error(PyErrorKind::Key, std::move(message)); }
PyError index_error() { return make_error(PyErrorKind::Index, {}); }
PyError unsupported_error(std::string message) {
    return make_error(PyErrorKind::Unsupported, std::move(message));
}
PyError other_error(std::string message) { return make_error(PyErrorKind::Other, std::move(message)); }

// ---------------------------------------------------------------------------
// Iteration and shared cells
// ---------------------------------------------------------------------------

PyIter PyIter::over_list(PyValue list_value) {
    // The iterator holds the list value itself and not its items, which lets value_iter_next see
    // changes made to the list between steps.
    assert(list_value.is(PyTag::List));
    PyIter it;
    it.list = std::move(list_value);
    return it;
}

PyIter PyIter::over_vector(std::vector<PyValue> values) {
    PyIter it;
    // The list member keeps its default value here, and value_iter_next picks the owned vector
    // because that member is not tagged List.
    it.owned = std::move(values);
    return it;
}

PyValue value_iter_next(PyIter& iter) {
    // The end of the iteration is reported as the no-value marker, not as an error, so callers
    // must test for it before using the result.
    if (iter.list.is(PyTag::List)) {
        PyList& list = iter.list.as_list();
        // The borrow lasts for this one step only, so a loop body may append to the list it
        // iterates over without a panic.
        ReadBorrow read(list.borrow);
        // The length is read at every step, so appended items are visited.
        std::size_t index = iter.next;
        // Stopping at the maximum keeps the position from wrapping to zero and starting the list
        // again.
        if (iter.next != std::numeric_limits<std::size_t>::max()) ++iter.next;
        if (index < list.items.size()) return list.items[index];
        return PyValue::no_value();
    }
    // Items are moved out, so each is handed out once and the vector cannot be walked a second
    // time.
    if (iter.next < iter.owned.size()) return std::move(iter.owned[iter.next++]);
    return PyValue::no_value();
}

SharedCell::SharedCell() : box_(new PyCellBox) {}

// A copy shares the same box, so a value set through one cell is seen through all its copies.
SharedCell::SharedCell(const SharedCell& other) : box_(other.box_) {
    if (box_->holders == std::numeric_limits<std::uint32_t>::max())
        panic("holder count of a shared cell overflows");
    ++box_->holders;
}

SharedCell& SharedCell::operator=(const SharedCell& other) {
    // The copy registers as a holder of the new box before the swap, and its destructor then
    // releases the old one. On self-assignment the count goes up and down again without reaching
    // zero, so the box survives.
    SharedCell copy(other);
    std::swap(box_, copy.box_);
    return *this;
}

SharedCell::~SharedCell() {
    // The last holder deletes the box, along with the value in it.
    if (--box_->holders == 0) delete box_;
}

PyResult shared_cell_get(const SharedCell& cell) {
    PyCellBox& box = cell.box();
    ReadBorrow read(box.borrow);
    // A cell that has not been given a value is reported as an error, so the no-value marker does
    // not leak out as a result.
    if (box.value.is_no_value()) return other_error("NameError");
    return box.value;
}

void shared_cell_set(const SharedCell& cell, PyValue value) {
    PyCellBox& box = cell.box();
    PyValue previous;
    {
        WriteBorrow write(box.borrow);
        previous = std::move(box.value);
        box.value = std::move(value);
    }
    // The previous value is dropped after the writer left, so its release
    // never runs inside the cell's borrow.
}

// ---------------------------------------------------------------------------
// Constructors
// ---------------------------------------------------------------------------

PyValue str_value_new(std::string&& text) {
    auto* box = new PyStrBox;
    box->text = std::move(text);
    // The size is read from the box after the move, since the argument no longer holds the text.
    // It counts bytes, not characters.
    std::size_t length = box->text.size();
    return PyValue::from_box(PyTag::Str, box, length);
}

// Zero bytes inside the range are kept, unlike in the overload for a bare pointer, which stops at
// the first one.
PyValue str_value_new(const char* bytes, std::size_t length) {
    return str_value_new(std::string(bytes, length));
}

PyValue str_value_new(std::string_view text) { return str_value_new(std::string(text)); }

PyValue str_value_new(const char* text) { return str_value_new(std::string(text)); }

PyValue list_value_new(std::vector<PyValue> items) {
    return boxed_value(PyTag::List, &PyList::items, std::move(items));
}

PyValue tuple_value_new(std::vector<PyValue> items) {
    return boxed_value(PyTag::Tuple, &PyTuple::items, std::move(items));
}

// The entries are stored as given, with no check for equal keys. Callers must pass distinct ones:
// of two equal keys, dict_find would reach only the first.
PyValue dict_value_new(std::vector<std::pair<PyValue, PyValue>> entries) {
    return boxed_value(PyTag::Dict, &PyDict::entries, std::move(entries));
}

// Members are not compared with each other here; a caller that may have duplicates should add them
// through set_add.
PyValue set_value_new(std::vector<PyValue> members) {
    return boxed_value(PyTag::Set, &PySet::members, std::move(members));
}

PyValue float_list_value_new(const double* values, std::size_t count) {
    // Sized once and filled in place: a matrix input makes this list once a
    // row, each of hundreds of items.
    std::vector<PyValue> items(count);
    for (std::size_t i = 0; i < count; ++i) items[i] = PyValue::from_float(values[i]);
    return list_value_new(std::move(items));
}

PyValue function_value_new(PyCallable call) {
    return boxed_value(PyTag::Function, &PyFunction::call, std::move(call));
}

PyValue fraction_value_new(mpq_class value) {
    // Brings the fraction to lowest terms with a positive denominator, so 4/2 is stored as 2/1 and
    // value_str can print it as 2. The denominator must not be zero, since GMP would divide by it.
    value.canonicalize();
    return boxed_value(PyTag::Fraction, &PyFractionBox::value, std::move(value));
}

// ---------------------------------------------------------------------------
// Conversions and small operations
// ---------------------------------------------------------------------------

PyResultOf<std::int64_t> value_to_i64(const PyValue& v) {
    // Bools are accepted as integers, but floats are refused even when they are whole. A BigInt is
    // an integer of the right kind that is too large, hence Unsupported and not Type.
    switch (v.tag()) {
    case PyTag::Bool:
    case PyTag::Int:
        return v.as_small_int();
    case PyTag::BigInt:
        return unsupported_error("an integer beyond 64 bits");
    default:
        return type_error("an integer is required");
    }
}

std::string_view value_type_name(const PyValue& v) {
    switch (v.tag()) {
    case PyTag::None: return "NoneType";
    case PyTag::Bool: return "bool";
    case PyTag::Int:
    // The two storage forms of an integer share one name, so the split at 64 bits does not show in
    // messages.
    case PyTag::BigInt: return "int";
    case PyTag::Float: return "float";
    case PyTag::Complex: return "complex";
    case PyTag::Fraction: return "Fraction";
    case PyTag::Str: return "str";
    case PyTag::List: return "list";
    case PyTag::Tuple: return "tuple";
    case PyTag::Dict: return "dict";
    case PyTag::Set: return "set";
    case PyTag::Function: return "function";
    case PyTag::Pattern: return "re.Pattern";
    case PyTag::Match: return "re.Match";
    case PyTag::Sym: return "Expr";
    case PyTag::Poly: return "Poly";
    case PyTag::Mpf: return "mpf";
    case PyTag::NoValue: break;
    }
    // The marker stands for the absence of a value, so asking for its type is treated as a
    // programming error.
    panic("the no-value marker has no kind name");
}

std::optional<PyValue> dict_find(const PyValue& dict, const PyValue& key) {
    PyDict& body = dict.as_dict();
    ReadBorrow read(body.borrow);
    // Keys are compared with value_eq, so a key of another kind matches if value_eq calls the two
    // equal. The first match in stored order wins.
    for (const auto& [k, v] : body.entries)
        if (value_eq(k, key)) return v;
    return std::nullopt;
}

std::optional<PyValue> dict_find_text(const PyValue& dict, std::string_view key) {
    PyDict& body = dict.as_dict();
    ReadBorrow read(body.borrow);
    // Compares bytes directly, so no text value has to be built for the lookup; keys of other
    // kinds are skipped.
    for (const auto& [k, v] : body.entries)
        if (k.is(PyTag::Str) && k.as_str() == key) return v;
    return std::nullopt;
}

void dict_set_item(const PyValue& dict, PyValue key, PyValue value) {
    PyDict& body = dict.as_dict();
    // Keys are compared before the writer registers, since value_eq reads.
    std::size_t index = body.entries.size();
    {
        ReadBorrow read(body.borrow);
        for (std::size_t i = 0; i < body.entries.size(); ++i)
            if (value_eq(body.entries[i].first, key)) {
                index = i;
                break;
            }
    }
    // Declared outside the writer's scope so that the replaced value is released after the borrow
    // has ended; its release may run further destructors.
    PyValue previous;
    {
        WriteBorrow write(body.borrow);
        if (index < body.entries.size()) {
            previous = std::move(body.entries[index].second);
            // Only the value is replaced. The entry keeps its old key and its place in the order,
            // and the key passed in is dropped.
            body.entries[index].second = std::move(value);
        } else {
            body.entries.emplace_back(std::move(key), std::move(value));
        }
    }
}

void list_append(const PyValue& list, PyValue item) {
    PyList& body = list.as_list();
    // Panics if the list is being read at this moment, because growing the vector could move the
    // items under the reader.
    WriteBorrow write(body.borrow);
    body.items.push_back(std::move(item));
}

void set_add(const PyValue& set, PyValue member) {
    PySet& body = set.as_set();
    {
        // The inner scope ends the read before the writer registers; with the reader still
        // counted, WriteBorrow would panic. If an equal member exists, it stays and the new one is
        // dropped.
        ReadBorrow read(body.borrow);
        for (const PyValue& m : body.members)
            if (value_eq(m, member)) return;
    }
    WriteBorrow write(body.borrow);
    body.members.push_back(std::move(member));
}

// ---------------------------------------------------------------------------
// Integer normal form
// ---------------------------------------------------------------------------

bool bigint_fits_i64(const mpz_class& n) {
    // Up to 63 bits of magnitude, or exactly -2^63.
    std::size_t bits = mpz_sizeinbase(n.get_mpz_t(), 2);
    // The size counts the bits of the magnitude and is 1 for zero, so zero passes here too.
    if (bits <= 63) return true;
    if (bits > 64 || sgn(n) > 0) return false;
    // A negative number of 64 bits fits only if its lowest set bit is bit 63, which makes the
    // magnitude exactly 2^63. For -2^63 - 1 the lowest set bit is bit 0, so it is refused.
    return mpz_scan1(n.get_mpz_t(), 0) == 63;
}

std::int64_t bigint_to_i64(const mpz_class& n) {
    assert(bigint_fits_i64(n));
    // Two limbs are never needed on a 64-bit limb; go through the magnitude
    // to stay exact at -2^63.
    std::uint64_t magnitude = mpz_getlimbn(n.get_mpz_t(), 0);
    // The subtraction wraps in unsigned arithmetic: for -5 it gives 2^64 - 5, which converts to
    // -5. A magnitude of 2^63 maps to itself and converts to the smallest int64.
    if (sgn(n) < 0) return static_cast<std::int64_t>(0 - magnitude);
    return static_cast<std::int64_t>(magnitude);
}

mpz_class bigint_from_i64(std::int64_t i) {
    mpz_class n;
    // Negating after the cast to unsigned avoids the signed overflow that -i would cause for the
    // smallest int64.
    std::uint64_t magnitude = i < 0 ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
    // Imports one 8-byte word in native byte order. The import yields a non-negative number, so
    // the sign is applied afterwards.
    mpz_import(n.get_mpz_t(), 1, -1, sizeof magnitude, 0, 0, &magnitude);
    if (i < 0) n = -n;
    return n;
}

PyValue int_value_from_bigint(mpz_class&& n) {
    // Keeps the normal form: a number that fits becomes an Int even if it was computed as a big
    // integer. value_to_i64 relies on this when it refuses a BigInt without looking at its size.
    if (bigint_fits_i64(n)) return PyValue::from_int(bigint_to_i64(n));
    return boxed_value(PyTag::BigInt, &PyBigIntBox::value, std::move(n));
}

PyValue int_value_from_bigint(const mpz_class& n) { return int_value_from_bigint(mpz_class(n)); }

PyResult int_value_bounded(mpz_class n) {
    // The bound is on the magnitude and is inclusive, so a number of exactly kMaxIntBits bits is
    // still accepted.
    if (mpz_sizeinbase(n.get_mpz_t(), 2) > kMaxIntBits) return unsupported_error("an integer beyond 64 bits");
    return int_value_from_bigint(std::move(n));
}

std::optional<mpz_class> value_to_bigint(const PyValue& v) {
    switch (v.tag()) {
    case PyTag::Bool:
    case PyTag::Int:
        // Small integers and bools are widened, so callers can compute with one type and pass the
        // result to int_value_from_bigint, which narrows it again where it fits.
        return bigint_from_i64(v.as_small_int());
    case PyTag::BigInt:
        return v.as_bigint();
    default:
        return std::nullopt;
    }
}

}  // namespace qv
