// Shared helpers of the symbolic tests: reading a formula through S, calling
// module functions and methods, and the compact text of an outcome.
#pragma once

#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/boundary.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/methods.hpp"
#include "qv-engine/src/py/power.hpp"
#include "qv-engine/src/py/pymp.hpp"
#include "qv-engine/src/py/services.hpp"
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/src/sym/build.hpp"
#include "qv-engine/src/text/json.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../py_show.hpp"

namespace qv::test {

inline PyValue str(std::string_view s) { return str_value_new(s); }

// S(text): the Sym of a formula (fails the test when it is refused).
inline PyValue S(std::string_view text) {
    PyValue arg = str(text);
    PyResult r = sym_apply_function("S", &arg, 1);
    EXPECT_TRUE(r.ok()) << text << ": " << (r.is_error() ? error_debug(r.error()) : "");
    return r.ok() ? r.take() : PyValue::none();
}

inline std::string text_of(const SymRef& e) { return sym_to_text(*e); }

inline PyResult fn(std::string_view name, std::vector<PyValue> args) {
    return sym_apply_function(name, args.data(), args.size());
}

inline PyResult method(const PyValue& receiver, std::string_view name, std::vector<PyValue> args = {}) {
    return call_method(receiver, name, args.data(), args.size());
}

inline SymRef sym_x() { return sym_symbol("x"); }
inline SymRef sym_y() { return sym_symbol("y"); }
inline SymRef num(long n, unsigned long d = 1) { return sym_rational(n, d); }

}  // namespace qv::test
