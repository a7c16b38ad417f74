// A call the question writes with keyword arguments alone, "spatial
// lag(y=[...], W=[[...]], transform=\"row\")", "mercator(lat=40.4, lon=-3.7,
// lon0=0, lat_ts=0, ellps='WGS84')": its arguments name the inputs, and a
// question that is the call alone asks for what the call returns.
#pragma once

#include <string_view>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// An argument whose name is no input of this capability (by its symbol, a
// PROJ parameter's name, the symbols it spells, "xyz", or words of one
// input's meaning) is a doubt that names it: its value would be dropped.
void check_call_arguments(ValueReaderState& s, const ReaderContext& c);

// Whether the question is one such call and nothing more, its name made of
// words that are all this capability's own (of its name, its keywords or
// its results): it asks for the capability's results.
bool asks_by_call(const Procedure& p, std::string_view text);

}  // namespace qv
