// The standard and engine headers that most of the engine's units include,
// parsed once per build rather than once per unit (CMake precompiles this
// file and puts it ahead of every unit of the engine's library). Units still
// include what they use: the list only decides what is parsed once, so a
// header belongs here when many units include it, not because one does.
// Every unit sees every header listed, so a header joins only when no unit
// declares a name of its own that the header declares too: the reader's
// tokens and helpers share names with the formula reader and the figures'
// text measure, so the reader's headers stay out.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cctype>
#include <cmath>
#include <compare>
#include <complex>
#include <concepts>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <gmpxx.h>
#include <mpfr.h>

#include "qv-engine/src/answer/answer.hpp"
#include "qv-engine/src/engine/domain_model.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/expr/expr.hpp"
#include "qv-engine/src/pack/pack.hpp"
#include "qv-engine/src/pack/typed_input.hpp"
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/eval_failure.hpp"
#include "qv-engine/src/py/facade.hpp"
#include "qv-engine/src/py/mp_arith.hpp"
#include "qv-engine/src/py/mp_number.hpp"
#include "qv-engine/src/py/op_paths.hpp"
#include "qv-engine/src/py/pymath_core.hpp"
#include "qv-engine/src/py/services.hpp"
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/src/py/value.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "qv-engine/src/text/utf8.hpp"
#include "qv-engine/src/units/units.hpp"

