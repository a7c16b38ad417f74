// "Belgian Lambert 2008 (EPSG:3812) ... Definition: Lambert conformal conic,
// standard parallels ...", "State Plane California zone 5 (NAD83, metres)
// ... Zone definition: ...": the number in the name of a reference system
// whose definition the question writes out names the system. Where every
// input of the projection is read from the question's words (none assumed,
// none a zone a name could give), it is set aside and said beside the
// answer: the system's parameters are read where the question gives them,
// never guessed from its name.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

#include <string_view>

namespace qv {

// What such a number is, as the answer says it beside its values.
inline constexpr std::string_view kDefinedSystemName = "the name of a reference system the question defines";

void set_aside_defined_system_names(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
