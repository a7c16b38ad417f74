// Numbers written as in continental Europe: a decimal comma ("7,35 cm",
// "46,048312°", "48°12'30,5\" N"), points or blanks grouping thousands
// before it ("1.250,5 m", "652 469,02"), semicolons between values
// ("47,0707; 15,4395"). The question is written once in the notation every
// other reader reads ("7.35 cm", "1250.5 m", "47.0707, 15.4395"), before any
// capability is considered. A comma is a decimal comma only where the
// question settles it; one that may as well separate two values, with
// nothing to settle it, is refused by the number as written, never guessed.
// A question with no such number comes back unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/typed_things.hpp"

namespace qv {

struct DecimalCommas {
    std::string text;                 // the question with its numbers in the reader's notation
    std::vector<TypedThing> refused;  // Refused things over spans of `text`, in text order
    bool settled = false;             // the question writes decimal commas
};

DecimalCommas read_decimal_commas(std::string_view question);

// `things` with the refused numbers put in their place: a thing that
// overlaps one of them gives way to it.
void add_refused_numbers(std::vector<TypedThing>& things, const std::vector<TypedThing>& refused);

}  // namespace qv
