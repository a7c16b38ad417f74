// The short codes libraries give a choice in a call's argument: PySAL's
// weights transforms (`transform='r'` row-standardised, `'b'` binary). A
// code is a row of one table, read only under the argument's own name; a
// code the table knows whose meaning no choice of the capability has
// ("'d'", doubly standardised) is told apart from a code it does not know.
#pragma once

#include <optional>
#include <string_view>

namespace qv {

struct LibraryCode {
    std::string_view argument;  // lower case: "transform"
    std::string_view code;      // lower case: "r"
    std::string_view choice;    // the capability's choice it is, or empty for none of them
    std::string_view meaning;   // in words: "row-standardised"
};

// The row of the code given to the argument (any case); nothing when the
// table has no such row.
std::optional<LibraryCode> library_code(std::string_view argument, std::string_view code);

}  // namespace qv
