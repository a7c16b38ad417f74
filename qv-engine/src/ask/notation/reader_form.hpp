// The question as the value readers read it: each typed thing whose
// notation they do not read rewritten in one they do ("52°42'07"N" as
// "52.701944444444443 N", "1,220 m" as "1220 m", "1:25 000" as "1:25000",
// "46–47°N" as "46 N to 47 N"), and numbers of context left out. A text
// with nothing to rewrite comes back unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/typed_things.hpp"

namespace qv {

enum class ReaderNotation : unsigned char {
    Decimal,  // angles in decimal degrees with their hemisphere
    Dms,      // angles with minutes in whole degrees, minutes and seconds, grid references
              // as for the decimal form; nothing else rewritten
};

// The reader's notation of one thing.
std::string reader_notation(const TypedThing& thing);

// `direction_word` is the word of the capability's input that takes a
// direction ("azimuth", "bearing"): a compass direction of travel is then
// written as that many degrees ("due east" as "azimuth 90°"); without it
// compass words stay as written. With `components` (a capability that takes
// east and north coordinates) a length said to lie south, west or down is
// written as a negative north, east or up one ("3.85 m south" as "-3.85 m north").
std::string reader_form(std::string_view text, const std::vector<TypedThing>& things,
                        ReaderNotation notation = ReaderNotation::Decimal, std::string_view direction_word = {},
                        bool components = false);

}  // namespace qv
