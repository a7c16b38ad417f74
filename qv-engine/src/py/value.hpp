// Dynamic values of the procedure runtime.
//
// [SECTION] Tags
// [SECTION] Boxes and borrow state
// [SECTION] PyValue
// [SECTION] Errors and results
// [SECTION] Container bodies, functions, cells, iteration
// [SECTION] Constructors and basic operations
// [SECTION] Integer normal form
//
// A PyValue is a tag and an inline payload. None, Bool, Int, Float and
// Complex live inline; every other kind keeps its body in a reference-counted
// box (plain, non-atomic counts: a value never leaves the thread that made it).
// Copying a PyValue adds a holder to the same box, so two variables holding one
// list see each other's appends; dropping the last holder frees the body.
//
// Lists, dicts, sets and shared cells carry a borrow state: readers register
// for the time of a read, a writer for the time of a change. A conflicting
// borrow is a program error and panics; input never causes one.
//
// Every fallible operation returns a PyResultOf<T>: a value, a PyError of one
// of eight kinds, or "not applicable" (only the operator path routines give
// the last). Nothing throws except qv::panic for broken invariants.
#pragma once

#include <gmpxx.h>

#include <cassert>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qv {

// ---------------------------------------------------------------------------
// [SECTION] Tags
// ---------------------------------------------------------------------------

// Kinds in tag order; the numbers are fixed. NoValue (255) marks the end of an
// iteration and an unset shared cell; it never enters a container and is never
// handed to a value operation.
enum class PyTag : std::uint8_t {
    None = 0,
    Bool = 1,
    Int = 2,
    BigInt = 3,    // never fits in 64 bits, so never zero
    Float = 4,
    Complex = 5,
    Fraction = 6,  // lowest terms, positive denominator
    Str = 7,       // UTF-8, immutable; the value carries the byte length
    List = 8,
    Tuple = 9,
    Dict = 10,
    Set = 11,
    Function = 12,
    Pattern = 13,
    Match = 14,
    Sym = 15,
    Poly = 16,
    Mpf = 17,
    NoValue = 255,
};

// True for the kinds whose body lives in a shared box.
constexpr bool tag_is_boxed(PyTag tag) {
    auto t = static_cast<unsigned>(tag);
    return t == 3 || (t >= 6 && t <= 17);
}

// ---------------------------------------------------------------------------
// [SECTION] Boxes and borrow state
// ---------------------------------------------------------------------------

// Base of every shared body: the holder count, then the body in the derived
// record. The destructor is virtual so a value can drop any body.
struct PyBox {
    std::uint32_t holders = 1;
    virtual ~PyBox() = default;
    PyBox() = default;
    PyBox(const PyBox&) = delete;
    PyBox& operator=(const PyBox&) = delete;
};

// Borrow state of a mutable body: the number of current readers, or -1 while
// one writer holds it.
struct BorrowState {
    std::int32_t state = 0;
};

// Registers a reader for its lifetime; panics when a writer holds the body.
class ReadBorrow {
public:
    explicit ReadBorrow(BorrowState& borrow);
    ~ReadBorrow() { --borrow_->state; }
    ReadBorrow(const ReadBorrow&) = delete;
    ReadBorrow& operator=(const ReadBorrow&) = delete;

private:
    BorrowState* borrow_;
};

// Registers the one writer for its lifetime; panics when anybody holds the body.
class WriteBorrow {
public:
    explicit WriteBorrow(BorrowState& borrow);
    ~WriteBorrow() { borrow_->state = 0; }
    WriteBorrow(const WriteBorrow&) = delete;
    WriteBorrow& operator=(const WriteBorrow&) = delete;

private:
    BorrowState* borrow_;
};

// ---------------------------------------------------------------------------
// [SECTION] PyValue
// ---------------------------------------------------------------------------

struct PyList;
struct PyTuple;
struct PyDict;
struct PySet;
struct PyFunction;
struct PyBigIntBox;
struct PyFractionBox;
struct PyStrBox;
struct PySymBox;
struct PyPolyBox;
struct PyMpfBox;
struct PyOpaqueBox;

class PyValue {
public:
    PyValue() : tag_(PyTag::None) { payload_.i = 0; }
    PyValue(const PyValue& other) : tag_(other.tag_), payload_(other.payload_) { hold(); }
    PyValue(PyValue&& other) noexcept : tag_(other.tag_), payload_(other.payload_) {
        other.tag_ = PyTag::None;
    }
    PyValue& operator=(const PyValue& other) {
        if (this != &other) {
            PyValue copy(other);
            swap(copy);
        }
        return *this;
    }
    PyValue& operator=(PyValue&& other) noexcept {
        if (this != &other) {
            release();
            tag_ = other.tag_;
            payload_ = other.payload_;
            other.tag_ = PyTag::None;
        }
        return *this;
    }
    ~PyValue() { release(); }

    void swap(PyValue& other) noexcept {
        std::swap(tag_, other.tag_);
        std::swap(payload_, other.payload_);
    }

    // Inline kinds.
    static PyValue none() { return PyValue(); }
    static PyValue no_value() {
        PyValue v;
        v.tag_ = PyTag::NoValue;
        return v;
    }
    static PyValue from_bool(bool b) {
        PyValue v;
        v.tag_ = PyTag::Bool;
        v.payload_.b = b;
        return v;
    }
    static PyValue from_int(std::int64_t i) {
        PyValue v;
        v.tag_ = PyTag::Int;
        v.payload_.i = i;
        return v;
    }
    static PyValue from_float(double f) {
        PyValue v;
        v.tag_ = PyTag::Float;
        v.payload_.f = f;
        return v;
    }
    static PyValue from_complex(double re, double im) {
        PyValue v;
        v.tag_ = PyTag::Complex;
        v.payload_.c.re = re;
        v.payload_.c.im = im;
        return v;
    }
    // Takes over the one holder of a freshly made box. `byte_length` is the
    // text length for Str and 0 for every other kind.
    static PyValue from_box(PyTag tag, PyBox* box, std::size_t byte_length = 0) {
        assert(tag_is_boxed(tag));
        PyValue v;
        v.tag_ = tag;
        v.payload_.r.box = box;
        v.payload_.r.len = byte_length;
        return v;
    }

    PyTag tag() const { return tag_; }
    bool is(PyTag t) const { return tag_ == t; }
    bool is_none() const { return tag_ == PyTag::None; }
    bool is_no_value() const { return tag_ == PyTag::NoValue; }
    bool is_boxed() const { return tag_is_boxed(tag_); }
    // Bool or Int: the kinds that take part in 64-bit integer arithmetic.
    bool is_small_int() const { return tag_ == PyTag::Bool || tag_ == PyTag::Int; }
    // Bool, Int or BigInt.
    bool is_integer() const { return is_small_int() || tag_ == PyTag::BigInt; }

    // Accessors check the tag in debug builds only.
    bool as_bool() const { assert(tag_ == PyTag::Bool); return payload_.b; }
    std::int64_t as_int() const { assert(tag_ == PyTag::Int); return payload_.i; }
    // Bool as 0 or 1, Int as itself.
    std::int64_t as_small_int() const {
        assert(is_small_int());
        return tag_ == PyTag::Bool ? static_cast<std::int64_t>(payload_.b) : payload_.i;
    }
    double as_float() const { assert(tag_ == PyTag::Float); return payload_.f; }
    double complex_re() const { assert(tag_ == PyTag::Complex); return payload_.c.re; }
    double complex_im() const { assert(tag_ == PyTag::Complex); return payload_.c.im; }
    std::complex<double> as_complex() const { return {complex_re(), complex_im()}; }

    const mpz_class& as_bigint() const;       // BigInt
    const mpq_class& as_fraction() const;     // Fraction
    std::string_view as_str() const;          // Str
    std::size_t str_byte_length() const { assert(tag_ == PyTag::Str); return payload_.r.len; }
    PyList& as_list() const;                  // List
    PyTuple& as_tuple() const;                // Tuple
    PyDict& as_dict() const;                  // Dict
    PySet& as_set() const;                    // Set
    PyFunction& as_function() const;          // Function
    PySymBox& as_sym() const;                 // Sym
    PyPolyBox& as_poly() const;               // Poly
    PyMpfBox& as_mpf() const;                 // Mpf
    PyOpaqueBox& as_opaque() const;           // Pattern, Match

    // The box of a shared kind (the identity of its body).
    PyBox* box() const { assert(is_boxed()); return payload_.r.box; }
    // The box cast to the body record of a kind defined elsewhere (patterns,
    // matches): the caller knows the tag.
    template <class T>
    T& body() const {
        assert(is_boxed());
        return *static_cast<T*>(payload_.r.box);
    }

private:
    void hold() {
        if (tag_is_boxed(tag_)) add_holder(payload_.r.box);
    }
    void release() {
        if (tag_is_boxed(tag_)) drop_holder(payload_.r.box);
    }
    static void add_holder(PyBox* box);
    static void drop_holder(PyBox* box) {
        if (--box->holders == 0) delete box;
    }

    PyTag tag_;
    union Payload {
        bool b;
        std::int64_t i;
        double f;
        struct {
            double re;
            double im;
        } c;
        struct {
            PyBox* box;
            std::size_t len;
        } r;
    } payload_;
};

// ---------------------------------------------------------------------------
// [SECTION] Errors and results
// ---------------------------------------------------------------------------

// The eight error kinds, in their fixed order. ZeroDivision, Overflow and
// Index carry no message.
enum class PyErrorKind : std::uint8_t {
    Value = 0,
    ZeroDivision = 1,
    Overflow = 2,
    Type = 3,
    Key = 4,
    Index = 5,
    Unsupported = 6,
    Other = 7,
};

struct PyError {
    PyErrorKind kind = PyErrorKind::Other;
    std::string message;  // empty for the kinds without one
};

bool error_kind_has_message(PyErrorKind kind);
// "Value", "ZeroDivision", ... as the kinds are named.
std::string_view error_kind_name(PyErrorKind kind);
// The kind's name, and for a kind with a message the message as a quoted
// debug string in parentheses: Type("a number is required").
std::string error_debug(const PyError& error);

PyError value_error(std::string message);
PyError zero_division_error();
PyError overflow_error();
PyError type_error(std::string message);
PyError key_error(std::string message);
PyError index_error();
PyError unsupported_error(std::string message);
PyError other_error(std::string message);

// The third outcome of the operator path routines: this path does not handle
// these operands, try the next.
struct PyNotApplicable {};
inline constexpr PyNotApplicable py_not_applicable{};

// A failure (error or not applicable) detached from its value type, so that
// it can be passed on from a result of one type to a result of another.
struct PyFailure {
    std::variant<PyError, PyNotApplicable> what;
};

template <class T>
class [[nodiscard]] PyResultOf {
public:
    using value_type = T;

    PyResultOf(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    PyResultOf(PyError error) : state_(std::in_place_index<1>, std::move(error)) {}
    PyResultOf(PyNotApplicable) : state_(std::in_place_index<2>) {}
    PyResultOf(PyFailure failure) : state_(std::in_place_index<2>) {
        if (auto* e = std::get_if<PyError>(&failure.what)) state_.template emplace<1>(std::move(*e));
    }

    bool ok() const { return state_.index() == 0; }
    bool is_error() const { return state_.index() == 1; }
    bool is_not_applicable() const { return state_.index() == 2; }
    explicit operator bool() const { return ok(); }

    T& value() & { assert(ok()); return std::get<0>(state_); }
    const T& value() const& { assert(ok()); return std::get<0>(state_); }
    T&& value() && { assert(ok()); return std::get<0>(std::move(state_)); }
    T take() { assert(ok()); return std::get<0>(std::move(state_)); }

    const PyError& error() const { assert(is_error()); return std::get<1>(state_); }
    PyError take_error() { assert(is_error()); return std::get<1>(std::move(state_)); }

    // The error or not-applicable of a result that is not ok, to return from
    // a function with another result type.
    PyFailure failure() && {
        assert(!ok());
        if (is_error()) return PyFailure{std::get<1>(std::move(state_))};
        return PyFailure{PyNotApplicable{}};
    }

private:
    std::variant<T, PyError, PyNotApplicable> state_;
};

// The result of an operation that gives nothing but may fail.
struct PyUnit {};
using PyStatus = PyResultOf<PyUnit>;
inline PyStatus py_ok() { return PyUnit{}; }

using PyResult = PyResultOf<PyValue>;

// ---------------------------------------------------------------------------
// [SECTION] Container bodies, functions, cells, iteration
// ---------------------------------------------------------------------------

struct PyBigIntBox : PyBox {
    mpz_class value;
};

struct PyFractionBox : PyBox {
    mpq_class value;
};

struct PyStrBox : PyBox {
    std::string text;
};

struct PyList : PyBox {
    BorrowState borrow;
    std::vector<PyValue> items;
};

// Never changed after it is made, so it needs no borrow state.
struct PyTuple : PyBox {
    std::vector<PyValue> items;
};

// Entries in insertion order; lookups scan with value_eq, so 1, 1.0 and True
// name one entry.
struct PyDict : PyBox {
    BorrowState borrow;
    std::vector<std::pair<PyValue, PyValue>> entries;
};

// Distinct members in first-seen order.
struct PySet : PyBox {
    BorrowState borrow;
    std::vector<PyValue> members;
};

// A callable with its captured state. Arguments are positional.
using PyCallable = std::function<PyResult(const PyValue* args, std::size_t count)>;

struct PyFunction : PyBox {
    PyCallable call;
};

// Bodies owned by other modules (compiled patterns and matches) derive from
// this and give their own repr text.
struct PyOpaqueBox : PyBox {
    virtual std::string repr_text() const = 0;
};

// One keyword argument of a call by name.
struct KwArg {
    std::string name;
    PyValue value;
};

// The state of one iteration: over a list in place (items appended during the
// loop are visited) or over an owned vector of values handed out in order.
struct PyIter {
    PyValue list;                 // the list, for the in-place form; None otherwise
    std::size_t next = 0;         // index of the next item (either form)
    std::vector<PyValue> owned;   // the owned vector form

    static PyIter over_list(PyValue list_value);
    static PyIter over_vector(std::vector<PyValue> values);
};

// The next value, or the no-value marker once the iteration has ended (and on
// every later call).
PyValue value_iter_next(PyIter& iter);

// A variable shared between a function and the nested functions it makes.
struct PyCellBox : PyBox {
    BorrowState borrow;
    PyValue value = PyValue::no_value();
};

// A holder of a shared cell; copies share the cell.
class SharedCell {
public:
    SharedCell();
    SharedCell(const SharedCell& other);
    SharedCell& operator=(const SharedCell& other);
    ~SharedCell();
    PyCellBox& box() const { return *box_; }

private:
    PyCellBox* box_;
};

// A copy of the cell's value; an unset cell fails with Other "NameError".
PyResult shared_cell_get(const SharedCell& cell);
void shared_cell_set(const SharedCell& cell, PyValue value);

// ---------------------------------------------------------------------------
// [SECTION] Constructors and basic operations
// ---------------------------------------------------------------------------

PyValue str_value_new(const char* bytes, std::size_t length);
PyValue str_value_new(std::string_view text);
PyValue str_value_new(std::string&& text);
PyValue str_value_new(const char* text);
PyValue list_value_new(std::vector<PyValue> items);
PyValue tuple_value_new(std::vector<PyValue> items);
// The caller guarantees distinct keys.
PyValue dict_value_new(std::vector<std::pair<PyValue, PyValue>> entries);
// The caller guarantees distinct members.
PyValue set_value_new(std::vector<PyValue> members);
PyValue float_list_value_new(const double* values, std::size_t count);
PyValue function_value_new(PyCallable call);
// A Fraction from a rational; the value is brought to lowest terms.
PyValue fraction_value_new(mpq_class value);

// A copy: inline kinds whole, shared kinds with one more holder of the box.
inline PyValue value_clone(const PyValue& v) { return v; }

// The 64-bit integer of a Bool or Int; a BigInt fails with Unsupported
// "an integer beyond 64 bits", anything else (Float included) with Type
// "an integer is required".
PyResultOf<std::int64_t> value_to_i64(const PyValue& v);

// The kind's name as the runtime's messages write it: NoneType, bool, int,
// float, complex, Fraction, str, list, tuple, dict, set, function, re.Pattern,
// re.Match, Expr, Poly, mpf.
std::string_view value_type_name(const PyValue& v);

// Dict entries by key (value_eq). dict_find gives a copy of the value or
// nothing; dict_set_item replaces an equal key's value in place or appends.
std::optional<PyValue> dict_find(const PyValue& dict, const PyValue& key);
// As dict_find for a text key. Only a Str key can equal a text, so the
// lookup compares bytes and makes no Str value of its own.
std::optional<PyValue> dict_find_text(const PyValue& dict, std::string_view key);
void dict_set_item(const PyValue& dict, PyValue key, PyValue value);
// Appends under the list's writer registration.
void list_append(const PyValue& list, PyValue item);
// Adds a member unless an equal one (value_eq) is present.
void set_add(const PyValue& set, PyValue member);

// ---------------------------------------------------------------------------
// [SECTION] Integer normal form
// ---------------------------------------------------------------------------

// Exact integer results beyond this many bits of magnitude are refused.
inline constexpr std::size_t kMaxIntBits = 4194304;

// Int when the number fits in signed 64 bits, BigInt otherwise.
PyValue int_value_from_bigint(const mpz_class& n);
PyValue int_value_from_bigint(mpz_class&& n);
// As int_value_from_bigint, but Unsupported "an integer beyond 64 bits" when
// the magnitude has more than kMaxIntBits bits.
PyResult int_value_bounded(mpz_class n);
// The big integer of a Bool, Int or BigInt; nothing for any other kind.
std::optional<mpz_class> value_to_bigint(const PyValue& v);
// True when n fits in a signed 64-bit integer.
bool bigint_fits_i64(const mpz_class& n);
std::int64_t bigint_to_i64(const mpz_class& n);  // requires bigint_fits_i64
mpz_class bigint_from_i64(std::int64_t i);

// ---------------------------------------------------------------------------
// Accessors of the boxed kinds
// ---------------------------------------------------------------------------

inline const mpz_class& PyValue::as_bigint() const {
    assert(tag_ == PyTag::BigInt);
    return static_cast<PyBigIntBox*>(payload_.r.box)->value;
}
inline const mpq_class& PyValue::as_fraction() const {
    assert(tag_ == PyTag::Fraction);
    return static_cast<PyFractionBox*>(payload_.r.box)->value;
}
inline std::string_view PyValue::as_str() const {
    assert(tag_ == PyTag::Str);
    return {static_cast<PyStrBox*>(payload_.r.box)->text.data(), payload_.r.len};
}
inline PyList& PyValue::as_list() const {
    assert(tag_ == PyTag::List);
    return *static_cast<PyList*>(payload_.r.box);
}
inline PyTuple& PyValue::as_tuple() const {
    assert(tag_ == PyTag::Tuple);
    return *static_cast<PyTuple*>(payload_.r.box);
}
inline PyDict& PyValue::as_dict() const {
    assert(tag_ == PyTag::Dict);
    return *static_cast<PyDict*>(payload_.r.box);
}
inline PySet& PyValue::as_set() const {
    assert(tag_ == PyTag::Set);
    return *static_cast<PySet*>(payload_.r.box);
}
inline PyFunction& PyValue::as_function() const {
    assert(tag_ == PyTag::Function);
    return *static_cast<PyFunction*>(payload_.r.box);
}
inline PyOpaqueBox& PyValue::as_opaque() const {
    assert(tag_ == PyTag::Pattern || tag_ == PyTag::Match);
    return *static_cast<PyOpaqueBox*>(payload_.r.box);
}

}  // namespace qv
