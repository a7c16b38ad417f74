// Methods of runtime values called by name.
//
// call_method picks the method by the receiver's kind, then by the name
// (exact bytes). Str receivers go to str_method, Match receivers to
// match_call_method, Pattern receivers to pattern_call_method; lists, tuples,
// dicts, sets and numbers are answered here (methods.cpp, methods_set.cpp).
// An unknown name fails with Unsupported naming it: "method .{}" for most
// kinds, "method set.{}" for sets, "re.{}" for patterns, "str.{}" for texts.
//
// Arguments are positional; those beyond what a method reads are ignored. A
// missing one fails with Type "{}() missing an argument" (the method's name).
// Equality inside methods is value_eq, so 1, 1.0 and True are one element or
// key. Arguments are iterated and compared before the receiver's writer
// registers, so a list can be extended with itself and a set updated with
// itself.
//
// The symbolic and polynomial methods belong to the symbolic module (sym/);
// py/services.hpp declares them with the other symbolic operations.
#pragma once

#include "qv-engine/src/py/value.hpp"

#include <cstddef>
#include <string_view>

namespace qv {

PyResult call_method(const PyValue& receiver, std::string_view name, const PyValue* args,
                     std::size_t count);

// The methods of a Set receiver (add, remove, discard, pop, union, update,
// intersection, ..., copy, clear).
PyResult set_call_method(const PyValue& set, std::string_view name, const PyValue* args,
                         std::size_t count);

// The Type error of a method called without an argument it needs.
PyError missing_argument_error(std::string_view method);

}  // namespace qv
