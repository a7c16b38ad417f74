// Reading the formula relations of the pack document (one step of load_pack).
#pragma once

#include <vector>

#include "qv-engine/src/expr/expr.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// One relation record of the document, or the text of its first fault.
ExprResult<Relation> read_relation(const JsonValue& record);

}  // namespace qv
