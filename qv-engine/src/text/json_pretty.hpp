// JSON for people to read: the files the program writes for its user.
#pragma once

#include <string>

#include "qv-engine/src/text/json.hpp"

namespace qv {

// Two spaces of indent a level, one array item or object member a line,
// "key": value; empty arrays and objects and every other value as json_write
// writes them. No line feed after the last line.
std::string json_write_pretty(const JsonValue& v);

}  // namespace qv
