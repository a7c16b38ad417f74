// Names of values as code assigns them, written as the words they stand for:
// an abbreviation of the table ("src = 0" as "source = 0") and a name that
// ends in its unit ("max_minutes = 20" as "max = 20 minutes", "heading_deg =
// 245" as "heading = 245°"). Only a name that opens a statement (a line's
// first word, or the first after ";") and is assigned a number is read so.
#pragma once

#include <string>
#include <string_view>

namespace qv {

std::string read_code_names(std::string_view question);

}  // namespace qv
