#include "qv-engine/src/ask/notation/library_codes.hpp"

#include <string>

namespace qv {

namespace {

// PySAL's W.transform: "o" restores the weights as given, "b" makes them
// binary (as pasted 0/1 weights already are).
constexpr LibraryCode kCodes[] = {
    {"transform", "r", "row", "row-standardised"},
    {"transform", "b", "none", "binary"},
    {"transform", "o", "none", "the weights as given"},
    {"transform", "d", "", "doubly standardised"},
    {"transform", "v", "", "variance-stabilised"},
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

}  // namespace

std::optional<LibraryCode> library_code(std::string_view argument, std::string_view code) {
    const std::string a = lower(argument), k = lower(code);
    for (const LibraryCode& row : kCodes) {
        if (row.argument == a && row.code == k) return row;
    }
    return std::nullopt;
}

}  // namespace qv
