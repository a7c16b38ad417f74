// Small readers of procedure-body results for the tests: runtime values from
// C++ literals, the outcome of a body as its ValueError message, and the
// entries of an output dict.
#pragma once

#include "qv-engine/src/py/facade.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace body_results {

inline qv::PyValue F(double x) { return qv::py_float(x); }
inline qv::PyValue I(std::int64_t i) { return qv::py_int(i); }
inline qv::PyValue S(const char* s) { return qv::py_str(s); }

// "ok" for a result or a passed check, the message of a ValueError, or the
// debug form of any other error.
template <class R>
std::string outcome(const R& r) {
    if (r.ok()) return "ok";
    if (r.error().kind != qv::PyErrorKind::Value) return qv::error_debug(r.error());
    return r.error().message;
}

// The Float (or Int, as a double) under a key; NaN with a test failure when
// the key is absent or holds another kind.
inline double num(const qv::PyResult& r, const char* key) {
    if (!r.ok()) {
        ADD_FAILURE() << "body failed: " << outcome(r);
        return std::nan("");
    }
    auto v = qv::dict_get(r.value(), key);
    if (!v.ok() || !(v.value().is(qv::PyTag::Float) || v.value().is(qv::PyTag::Int))) {
        ADD_FAILURE() << "no number under " << key;
        return std::nan("");
    }
    return v.value().is(qv::PyTag::Int) ? static_cast<double>(v.value().as_int()) : v.value().as_float();
}

// The kind of the value under a key ("float", "int", "str"), "" when absent.
inline std::string kind(const qv::PyResult& r, const char* key) {
    if (!r.ok()) return "";
    auto v = qv::dict_get(r.value(), key);
    return v.ok() ? std::string(qv::value_type_name(v.value())) : std::string();
}

// The str under a key; "" with a test failure otherwise.
inline std::string text(const qv::PyResult& r, const char* key) {
    if (!r.ok()) {
        ADD_FAILURE() << "body failed: " << outcome(r);
        return "";
    }
    auto v = qv::dict_get(r.value(), key);
    if (!v.ok() || !v.value().is(qv::PyTag::Str)) {
        ADD_FAILURE() << "no str under " << key;
        return "";
    }
    return std::string(v.value().as_str());
}

// The keys of an output dict in order, joined by spaces.
inline std::string keys(const qv::PyResult& r) {
    if (!r.ok()) return "";
    std::string out;
    for (const auto& [k, v] : r.value().as_dict().entries) {
        if (!out.empty()) out += ' ';
        out += k.as_str();
    }
    return out;
}

}  // namespace body_results
