// Why an evaluation of an expression gives no number. Evaluations return a
// value or the first failure met in evaluation order; their callers turn it
// into a runtime error.
#pragma once

#include <cstdint>

namespace qv {

enum class EvalFailure : std::uint8_t {
    ZeroDivision = 0,
    Overflow = 1,
    Undefined = 2,  // ComplexInfinity or NaN node, a symbol without a value, ...
    NonReal = 3,
};

}  // namespace qv
