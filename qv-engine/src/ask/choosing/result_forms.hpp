// The form a question asks its result in ("give it as inches to the mile",
// "express it in zorblats", "write it as a verbal scale") must be one this
// capability gives: a unit of a dimension its results have, or words of its
// results' own meanings.
#pragma once

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// After a verb that asks for a form ("give", "express", "write", "report")
// and "as" or "in": a unit no result of the capability can be written in
// (a length for a scale's plain number), a word in the unit's place that no
// unit table or result meaning knows, or words of a form none of its results
// is said in doubt the reading, naming the form.
void check_result_forms(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
