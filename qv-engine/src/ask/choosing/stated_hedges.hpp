// Hedges and questions the person puts about what the capability reads.
#pragma once

#include <optional>
#include <string>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// A hedge ("might be", "may be", "sometimes", "unknown" of a unit or
// scale) or a question ("or is beta the exponent?", "B is my origin,
// right?") about a value, an input, a role or a word of the capability:
// the doubt to refuse with, or nothing when it speaks of the person's own
// story ("the van may be full").
std::optional<std::string> stated_hedge(const ValueReaderState& s, const ReaderContext& c, std::size_t position);

// How the doubt of two capabilities offered ("rhumb line or great circle")
// begins: where both read the question whole, the two are offered to the
// person as a choice instead.
inline constexpr std::string_view kOfferedMethods = "the question offers two methods";

// Whether the negated verb at i closes a tag question ("..., isn't it?")
// whose clause speaks of the person's own story, no value nor word of the
// capability: the tag asks nothing of the reading.
bool is_story_tag(const ReaderContext& c, std::size_t position, std::size_t i);

}  // namespace qv
