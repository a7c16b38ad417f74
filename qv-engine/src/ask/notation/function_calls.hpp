// A function the question defines and then calls with numbers, as a developer
// pastes it: "def to_3857(lat, lon): ... to_3857(-33.8651, 151.2099)",
// "function toEnu(lat, lon, h) {...} toEnu(48.85, 2.29, 35)". Each call is
// written with its parameters' names as keyword arguments,
// "to 3857(lat=-33.8651, lon=151.2099)", so that the definition says which
// value is which; the function's name is written as its words ("to_3857" as
// "to 3857"). A call with another number of arguments, or arguments that are
// not plain numbers, stays as written.
#pragma once

#include <string>
#include <string_view>

namespace qv {

std::string read_function_calls(std::string_view question);

}  // namespace qv
