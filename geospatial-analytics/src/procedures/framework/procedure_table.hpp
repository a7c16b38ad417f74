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
#include <string_view>
#include <utility>
#include <vector>

#include "qv-engine/src/py/value.hpp"
#include "qv-engine/src/engine/typed_input.hpp"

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

// A body takes its argument values in call order and takes them over.
using BodyCall = PyResult (*)(std::vector<PyValue>&& args);

struct ProcedureBody {
    BodyCall call = nullptr;
    std::uint8_t arity = 0;  // how many arguments `call` reads
    // Whether a body is attached, kept apart from `call`: GCC with
    // -fsanitize=undefined does not take a function address compared with
    // null as a constant expression, and the table's checks run at compile
    // time. Only positional_body makes an attached body.
    bool attached = false;

    constexpr ProcedureBody() = default;
    constexpr ProcedureBody(std::nullptr_t) {}
    constexpr ProcedureBody(BodyCall body_call, std::uint8_t body_arity)
        : call(body_call), arity(body_arity), attached(true) {}
    explicit constexpr operator bool() const { return attached; }
};

namespace detail {

template <class F>
struct BodyArity;
template <class... Params>
struct BodyArity<PyResult (*)(Params...)> {
    static constexpr std::size_t value = sizeof...(Params);
};

template <auto Body>
PyResult call_positional(std::vector<PyValue>&& args) {
    constexpr std::size_t arity = BodyArity<decltype(Body)>::value;
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return Body(std::move(args[I])...);
    }(std::make_index_sequence<arity>{});
}

}  // namespace detail

// Attaches a body written as a plain function of positional values
// (`PyResult proc_geo_x(PyValue a, const PyValue& b, ...)`) to a row:
//     {"geo_utm_zone", positional_body<proc_geo_utm_zone>(), {number("lat"), number("lon")}},
template <auto Body>
constexpr ProcedureBody positional_body() {
    constexpr std::size_t arity = detail::BodyArity<decltype(Body)>::value;
    return ProcedureBody(&detail::call_positional<Body>, static_cast<std::uint8_t>(arity));
}

// [SECTION] Rows

inline constexpr std::size_t kMaxNativeParams = 9;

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

// The argument values of `row` in call order, new values owned by the caller,
// or nothing when a required input is absent from `inputs`. Entries that no
// parameter names are not looked at.
std::optional<std::vector<PyValue>> build_native_arguments(const NativeProcedure& row,
                                                            const NativeInputs& inputs);

}  // namespace geo
