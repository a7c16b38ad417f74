// The procedure table: the model's fixed knowledge of its native procedures.
// For each capability key, the body that computes it and the body's
// parameters in call order, each read from one named input of the request or,
// for the ellipsoid of the MGRS encoder, fixed. Both runs of a procedure (the
// dispatcher's and the self-check's) build their arguments here, so they
// receive equal values made the same way.
//
// A body is attached to its row by a function pointer; a row whose body has
// not been written yet holds nullptr and answers "not handled".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <type_traits>
#include <string_view>
#include <utility>
#include <vector>

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"
#include "qv-engine/src/py/value.hpp"
#include "qv-engine/src/pack/typed_input.hpp"

namespace geo {

using qv::NativeInputs;
using qv::PyResult;
using qv::PyValue;

// [SECTION] Parameters

// The declared type of an input, and so the runtime value it arrives as:
// number a float, integer an int, choice or text a str, vector a list of
// floats, matrix a list of row lists of floats, edges a list of tuples
// (node, node) or (node, node, length).
enum class InputType : std::uint8_t { Number, Integer, Text, Vector, Matrix, Edges };

enum class ParamSource : std::uint8_t {
    Required,  // an input the request must give
    Optional,  // an input that may be absent: then the float `fallback`
    Fixed,     // no input: a new str of the text `name` on every call
};

struct NativeParam {
    ParamSource source = ParamSource::Required;
    std::string_view name;  // the input's symbol; for a fixed parameter, its text
    InputType type = InputType::Number;
    double fallback = 0.0;
};

// Parameter makers for the table's rows.
namespace param {

constexpr NativeParam number(std::string_view symbol) { return {ParamSource::Required, symbol, InputType::Number}; }
constexpr NativeParam integer(std::string_view symbol) { return {ParamSource::Required, symbol, InputType::Integer}; }
constexpr NativeParam text(std::string_view symbol) { return {ParamSource::Required, symbol, InputType::Text}; }
constexpr NativeParam vector(std::string_view symbol) { return {ParamSource::Required, symbol, InputType::Vector}; }
constexpr NativeParam matrix(std::string_view symbol) { return {ParamSource::Required, symbol, InputType::Matrix}; }
constexpr NativeParam edges(std::string_view symbol) { return {ParamSource::Required, symbol, InputType::Edges}; }
// A number that may be absent, 0.0 then (the false easting and northing).
constexpr NativeParam optional_number(std::string_view symbol) {
    return {ParamSource::Optional, symbol, InputType::Number, 0.0};
}
constexpr NativeParam fixed_text(std::string_view value) { return {ParamSource::Fixed, value, InputType::Text}; }

}  // namespace param

// [SECTION] Bodies

inline constexpr std::size_t kMaxNativeParams = 9;

// The arguments of one run in call order: for each parameter a new runtime
// value owned by the run, or, where the body reads the input as doubles
// (FloatList, FloatRows), no value (None) and the typed input itself.
struct NativeArguments {
    std::vector<PyValue> values;
    std::array<const qv::TypedInput*, kMaxNativeParams> inputs{};
};

// A body takes its argument values in call order and takes them over.
using BodyCall = PyResult (*)(NativeArguments&& args);

struct ProcedureBody {
    BodyCall call = nullptr;
    std::uint8_t arity = 0;  // how many arguments `call` reads
    // Bit i set: parameter i is read as doubles, a FloatList (vector) or
    // FloatRows (matrix) argument.
    std::uint16_t double_lists = 0;
    std::uint16_t double_rows = 0;
    // Whether a body is attached, kept apart from `call`: GCC with
    // -fsanitize=undefined does not take a function address compared with
    // null as a constant expression, and the table's checks run at compile
    // time. Only positional_body makes an attached body.
    bool attached = false;

    constexpr ProcedureBody() = default;
    constexpr ProcedureBody(std::nullptr_t) {}
    constexpr ProcedureBody(BodyCall body_call, std::uint8_t body_arity, std::uint16_t lists = 0,
                            std::uint16_t rows = 0)
        : call(body_call), arity(body_arity), double_lists(lists), double_rows(rows), attached(true) {}
    explicit constexpr operator bool() const { return attached; }
    constexpr bool reads_doubles(std::size_t i) const { return ((double_lists | double_rows) >> i) & 1u; }
};

namespace detail {

template <class F>
struct BodyParams;
template <class... Params>
struct BodyParams<PyResult (*)(Params...)> {
    static constexpr std::size_t arity = sizeof...(Params);
    // Which parameters are of type T (by value or reference), as bits.
    template <class T>
    static constexpr std::uint16_t of_type() {
        std::uint16_t bits = 0, bit = 1;
        ((bits |= std::is_same_v<std::remove_cvref_t<Params>, T> ? bit : 0, bit <<= 1), ...);
        return bits;
    }
};

template <class P>
decltype(auto) argument(NativeArguments& args, std::size_t i) {
    using T = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<T, FloatList>) {
        return FloatList(args.inputs[i]->as_vector());
    } else if constexpr (std::is_same_v<T, FloatRows>) {
        return FloatRows(args.inputs[i]->as_matrix());
    } else {
        return std::move(args.values[i]);
    }
}

template <class F>
struct BodyCaller;
template <class... Params>
struct BodyCaller<PyResult (*)(Params...)> {
    template <auto Body>
    static PyResult call(NativeArguments&& args) {
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return Body(argument<Params>(args, I)...);
        }(std::index_sequence_for<Params...>{});
    }
};

}  // namespace detail

// Attaches a body written as a plain function of positional values
// (`PyResult proc_geo_x(PyValue a, const PyValue& b, ...)`) to a row:
//     {"geo_utm_zone", positional_body<proc_geo_utm_zone>(), {number("lat"), number("lon")}},
// A parameter of type FloatList or FloatRows receives the request's doubles.
template <auto Body>
constexpr ProcedureBody positional_body() {
    using Params = detail::BodyParams<decltype(Body)>;
    return ProcedureBody(&detail::BodyCaller<decltype(Body)>::template call<Body>,
                         static_cast<std::uint8_t>(Params::arity), Params::template of_type<FloatList>(),
                         Params::template of_type<FloatRows>());
}

// [SECTION] Rows

struct NativeProcedure {
    std::string_view key;
    ProcedureBody body;
    std::array<NativeParam, kMaxNativeParams> param_slots{};
    std::uint8_t param_count = 0;

    constexpr NativeProcedure(std::string_view row_key, ProcedureBody row_body,
                              std::initializer_list<NativeParam> row_params)
        : key(row_key), body(row_body) {
        for (const NativeParam& p : row_params) param_slots.at(param_count++) = p;
    }

    constexpr std::span<const NativeParam> params() const { return {param_slots.data(), param_count}; }
};

// Every key of the table is between these lengths, in bytes.
inline constexpr std::size_t kMinKeyLength = 12;
inline constexpr std::size_t kMaxKeyLength = 40;

// All rows, sorted by key.
std::span<const NativeProcedure> native_procedures();

// The row whose key equals `key` byte for byte, or null: no case folding, no
// trimming, no prefix match.
const NativeProcedure* find_native_procedure(std::string_view key);

// The arguments of `row` in call order, new values owned by the caller, or
// nothing when a required input is absent from `inputs` (or, for a body that
// reads it as doubles, is not a list or matrix of numbers). Entries that no
// parameter names are not looked at.
std::optional<NativeArguments> build_native_arguments(const NativeProcedure& row, const NativeInputs& inputs);

}  // namespace geo
