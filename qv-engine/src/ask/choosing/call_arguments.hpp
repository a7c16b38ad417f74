// A call the question writes with keyword arguments alone, "spatial
// lag(y=[...], W=[[...]], transform=\"row\")", "mercator(lat=40.4, lon=-3.7,
// lon0=0, lat_ts=0, ellps='WGS84')": its arguments name the inputs, and a
// question that is the call alone asks for what the call returns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// An argument whose name is no input of this capability (by its symbol, a
// PROJ parameter's name, the symbols it spells, "xyz", or words of one
// input's meaning) is a doubt that names it: its value would be dropped.
void check_call_arguments(ValueReaderState& s, const ReaderContext& c);

// Whether a name given to a value (a call's argument, a JSON key) names an
// input of the capability: its symbol, a PROJ parameter's name, the symbols
// it spells ("xyz"), or words all of one input's meaning ("observer_height").
bool names_an_input(const Procedure& p, std::string_view name);

// Each reading whose capability has no input a JSON key names ("zorblat" of
// {"zorblat_m": 35}) doubts it, naming the key: its value would be placed by
// its kind alone, or dropped. A key the question weights by ("weighted mean
// centre by orders") names the one input of weights.
void doubt_unknown_keys(std::vector<CandidateReading>& readings, const ModelPack& pack,
                        const std::vector<std::string>& keys, std::string_view question);

// Each reading whose capability takes no point in the role a pasted point's
// key names ({"destination": {"lat": .., "lng": ..}} where the capability
// takes the start) doubts it, naming the key. A key names a role when it is a
// word of the own name of one of the capability's latitudes ("latitude of the
// start point, lat1 (origin or departure)"); a short code ("a", "p1")
// labels the point.
void doubt_point_keys(std::vector<CandidateReading>& readings, const ModelPack& pack,
                      const std::vector<std::string>& keys);

// Whether the question is one such call and nothing more, its name made of
// words that are all this capability's own (of its name, its keywords or
// its results): it asks for the capability's results.
bool asks_by_call(const Procedure& p, std::string_view text);

}  // namespace qv
