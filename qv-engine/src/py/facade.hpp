// The thin layer procedure bodies are written in: results that cannot be
// ignored, error propagation in one line, and short makers of values, so a
// body reads like its formulas.
//
//     QV_TRY(double lat, to_float(args.lat));
//     if (!(lat >= -90 && lat <= 90)) return value_error("lat must be in [-90, 90]");
//     QV_TRY(PyValue s, value_add(a, b));
//     return py_dict({{py_str("s12"), py_float(s12)}});
#pragma once

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/src/py/value.hpp"

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#define QV_CONCAT_INNER_(a, b) a##b
#define QV_CONCAT_(a, b) QV_CONCAT_INNER_(a, b)

// Evaluates a PyResultOf<T>; on an error (or not-applicable) returns it from
// the enclosing function, whatever that function's result type; otherwise
// declares `decl` (e.g. `PyValue x` or `double d`) holding the value.
#define QV_TRY(decl, expr) QV_TRY_IMPL_(decl, expr, QV_CONCAT_(qv_try_result_, __COUNTER__))
#define QV_TRY_IMPL_(decl, expr, tmp)                          \
    auto tmp = (expr);                                          \
    if (!tmp.ok()) return std::move(tmp).failure();             \
    decl = std::move(tmp).take()

// Evaluates a result whose value is not needed; returns its failure.
#define QV_CHECK(expr) QV_CHECK_IMPL_(expr, QV_CONCAT_(qv_check_result_, __COUNTER__))
#define QV_CHECK_IMPL_(expr, tmp)                                         \
    do {                                                                  \
        auto tmp = (expr);                                                \
        if (!tmp.ok()) return std::move(tmp).failure();                   \
    } while (0)

namespace qv {

inline PyValue py_none() { return PyValue::none(); }
inline PyValue py_bool(bool b) { return PyValue::from_bool(b); }
inline PyValue py_int(std::int64_t i) { return PyValue::from_int(i); }
inline PyValue py_float(double x) { return PyValue::from_float(x); }
inline PyValue py_complex(double re, double im) { return PyValue::from_complex(re, im); }
inline PyValue py_str(std::string_view text) { return str_value_new(text); }
inline PyValue py_list(std::vector<PyValue> items) { return list_value_new(std::move(items)); }
inline PyValue py_tuple(std::vector<PyValue> items) { return tuple_value_new(std::move(items)); }
inline PyValue py_float_list(const std::vector<double>& xs) { return float_list_value_new(xs.data(), xs.size()); }

// Argument i of a callable's call: arguments beyond those a callable reads
// are ignored, and one the caller did not pass reads as None.
inline PyValue py_arg(const PyValue* args, std::size_t count, std::size_t i) {
    return i < count ? args[i] : PyValue::none();
}

// A dict from (key, value) pairs in order; a repeated key keeps its first
// position and takes the later value.
PyValue py_dict(std::initializer_list<std::pair<PyValue, PyValue>> entries);

// The value under a text key; Key with the key's repr when absent.
PyResult dict_get(const PyValue& dict, std::string_view key);
// The value under any key; Key with the key's repr when absent.
PyResult dict_get(const PyValue& dict, const PyValue& key);

}  // namespace qv
