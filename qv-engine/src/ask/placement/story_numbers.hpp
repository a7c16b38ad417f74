// Numbers of the person's story written in shapes of their own: a span of
// years ("the 2022-2023 season", "incidents 2019-2024"), a chainage
// ("chainage 123+450", "km 56+200"), the number after a number sign ("n° 3",
// "survey no. 214/2B"), a time of the clock ("at 1600"), the key of a pasted row (`2291,"Hbf Süd",48.1,11.5`),
// a number that opens the question before the
// singular noun it names ("108 ambulance planning"), a number with a
// capital written on before a noun ("the 2D fallback"), two numbers joined
// by a slash after the word of what they number ("report 2023/118") and a
// count of the person's own things ("our 1000 flurbs"). Each is said aside only
// where no open input of the capability could take a number; otherwise it
// stays a value no input took, and the question is refused naming it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// The number at `position` weighed as a leftover when it has one of those
// shapes; nothing otherwise.
std::optional<LeftoverValue> weigh_story_number(const ValueReaderState& s, const ReaderContext& c, std::size_t position);

// "at 1600 (sun azimuth 245°)": four digits of a time of the clock after the
// word that says one follows; it is never placed.
bool says_a_clock_time(const ReaderContext& c, std::size_t position);

// "the 2D fallback", "the 7Q flurb": a number with one capital written on
// before a noun of the story names a kind of that thing; it is never placed.
bool names_a_kind_of_thing(const ReaderContext& c, std::size_t position);

// "report 2023/118", "our 40 flurbs": a number of a document's or a
// parcel's name, or a count of the person's own things; it is never placed.
bool names_or_counts_own(const ReaderContext& c, std::size_t position);

// Whether the "+" at `plus` joins the two numbers of a chainage ("123+450"):
// a sum of nothing the question asks.
bool joins_a_chainage(const std::vector<Token>& tokens, std::size_t plus);

}  // namespace qv
