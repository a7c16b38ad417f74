// The result a question's words name where its asked phrase names none.
#pragma once

#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// The one result of `p` the question's words name, by its own words or an
// everyday word ("shortest distance ..., GDA2020 which is GRS80?" asks the
// distance though its asked phrase is the datum), else the main result. A
// word of an input names a value stated ("initial azimuth 213.5°"), a
// letter names nothing, and words naming several results leave the main one.
std::string result_said_or_main(const Procedure& p, const std::vector<Token>& tokens);

}  // namespace qv
