// A function the question defines and then calls with numbers, as a developer
// pastes it: "def to_3857(lat, lon): ... to_3857(-33.8651, 151.2099)",
// "function toEnu(lat, lon, h) {...} toEnu(48.85, 2.29, 35)". Each call is
// written with its parameters' names as keyword arguments,
// "to 3857(lat=-33.8651, lon=151.2099)", so that the definition says which
// value is which; the function's name is written as its words ("to_3857" as
// "to 3857"). A call with another number of arguments, or arguments that are
// not plain numbers, stays as written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

std::string read_function_calls(std::string_view question);

// A call whose arguments all name their parameters, "spatial_lag(y=[...],
// W=[[...]])", "webMercator.forward(lon=-3.7, lat=40.4)": its name written as
// its words ("spatial lag(", "web Mercator forward("), which say what the
// call computes. A call with a value by position stays as written: its order
// of parameters is the function's own, which the question does not say.
std::string read_keyword_calls(std::string_view question);

// A call's bracket glued to its name and holding keyword arguments alone:
// where it opens, one past where it closes, and the arguments' names.
struct KeywordCall {
    std::size_t open = 0;
    std::size_t close = 0;
    std::vector<std::string> arguments;
};
std::vector<KeywordCall> keyword_calls(std::string_view text);

// The characters of a pasted call: blanks between its parts, and the
// letters, digits and "_" of a name.
bool blank(char c);
bool name_start(char c);
bool name_char(char c);
std::size_t skip_blanks(std::string_view s, std::size_t i);

// One past the bracket that closes the one at i, quoted texts and nested
// brackets skipped; npos when it is not closed.
std::size_t closing_bracket(std::string_view s, std::size_t i);

}  // namespace qv
