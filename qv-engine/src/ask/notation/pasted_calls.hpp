// Values written as in a Python call, a PROJ definition or MATLAB: keyword
// arguments (`f(x=[..], k=2)`, `ellps='GRS80'`, `R=6_371_000.0`,
// `dem=np.array([[..]])`), PROJ parameter names (`lat_0`, `x_0`, `ellps`)
// and edges as tuples (`[(0, 1, 2.0), (1, 2, 1.5)]`).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/text/json.hpp"

namespace qv {

enum class ArgumentKind : std::uint8_t { Number, Text, List };

// One `name = value` written in a call's notation.
struct CallArgument {
    std::string name;      // as written ("lat_0", "xyz")
    ArgumentKind kind = ArgumentKind::Number;
    double number = 0.0;   // Number
    std::string text;      // Text: the quoted text; Number: the digits as written, "_" left out
    JsonValue list;        // List
    std::size_t token_begin = 0;  // the name's token
    std::size_t token_end = 0;    // after the value
};

// The arguments that only a call's notation writes: a number with "_"
// between digit groups, a quoted text, a list wrapped in np.array(..), or any
// value after a PROJ parameter name (with "=", ":" or nothing between).
std::vector<CallArgument> read_call_arguments(const std::vector<Token>& tokens);

// Whether the question defines a projection in PROJ's parameters (lat_0,
// lon_0, x_0, ellps ...): its lengths are then in metres unless it says
// "units".
bool uses_proj_parameters(const std::vector<Token>& tokens);

// The symbol a PROJ parameter stands for: lat_0 -> lat0, x_0 -> FE, ellps
// -> ellipsoid; empty for any other name.
std::string_view proj_parameter_symbol(std::string_view name);

// What a PROJ parameter is in words ("false easting"), and the value PROJ
// takes when a definition leaves it out (x_0 = 0, k_0 = 1; none for lat_1).
std::string_view proj_parameter_meaning(std::string_view name);
std::optional<double> proj_parameter_usual(std::string_view name);

// "[(0, 1, 2.0), (1, 2, 1.5)]" as "0-1 2.0; 1-2 1.5"; nothing when the text
// is not a list of two- or three-number tuples of whole node numbers.
std::optional<std::string> tuple_edges_text(std::string_view text);

// "[0 1 1; 1 0 1; 1 1 0]" (rows between semicolons, numbers between blanks
// or commas, all rows as long, two at least) as [[0, 1, 1], [1, 0, 1], ...].
std::optional<JsonValue> semicolon_matrix(std::string_view text);

}  // namespace qv
