// A word spelled letter by letter: "d m s", "D.M.S.", "u-t-m".
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qv {

// The text with each run of three or more single letters, one blank, dot
// or hyphen apart, joined into the word it spells where `known` knows that
// word in lower case ("d m s" is "dms"); any other run stays as written
// ("A B C" of three labels, where no capability says "abc").
std::string joined_spelled_words(std::string_view text, const std::function<bool(std::string_view)>& known);

}  // namespace qv
