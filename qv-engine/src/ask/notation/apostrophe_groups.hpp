// Thousands grouped by apostrophes, as Switzerland and Liechtenstein write
// them: "2'600'000", "1’250.5".
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The text with each number grouped in thousands by apostrophes written
// without them ("2'600'000" becomes "2600000"): a first group of one to
// three digits, then groups of exactly three, each after "'" or U+2019. A
// mark of minutes or seconds is never such a group: a number that follows a
// degree or minute mark, or that a mark of minutes or seconds ends
// ("12'345''"), stays as written.
std::string joined_apostrophe_groups(std::string_view text);

}  // namespace qv
