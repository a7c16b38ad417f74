// Whether a reading's result can answer a question that asks for a count.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// "How many cells drain through ..." asks for a count: a reading whose target
// (or, naming none, its main result) is a code or a text (a D8 direction code, a band letter) answers something
// else, however well its words score, and is doubted. "How many metres"
// asks for a measure, not a count, and is left alone.
void check_counted_result(ValueReaderState& s, const ReaderContext& c);

// "How many flurbs are within 2 km of A?" counts a thing that no capability
// knows and that the question names nowhere else: no result of this reading
// is that count, whatever it counts.
void check_counted_thing(ValueReaderState& s, const ReaderContext& c);

// "How many nodes are within 10 minutes ...", asked before anything else:
// the one result that is the number of the thing counted ("number of nodes
// reached"), or nothing where the question opens otherwise ("which nodes"),
// counts a measure ("how many metres"), or no result counts that thing.
std::optional<std::string> counted_result(const Procedure& procedure, const std::vector<Token>& tokens);

// "Which vertices are kept ...", asked before anything else, where a result
// counts those things: the one other result that names them ("indices of
// the retained vertices"), not their number; nothing otherwise.
std::optional<std::string> listed_result(const Procedure& procedure, const std::vector<Token>& tokens);

}  // namespace qv
