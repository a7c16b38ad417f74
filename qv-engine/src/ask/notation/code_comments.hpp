// Comments of code pasted into a question, read in the notation the other
// readers read: "//" as a comment's mark like "#", and a comment that names
// the columns of the rows before it ("edges = [[0, 1, 4.2], ...]  # [u, v,
// km]") as what it says of them: rows of an edge's two ends, in that order,
// and a length in km ("# km"). A comment whose names say another order or
// another column ("# [w, u, v]", "# [v, u, km]") is left as written, for the
// reader to refuse. A comment naming the two axes of the one pair its line
// gives a name ("p = (139.70, 35.66)  # lng, lat", "// x, y in metres")
// writes the pair as those axes in that unit; names no table knows are
// written beside the pair, where the readers weigh them.
#pragma once

#include <string>
#include <string_view>

namespace qv {

std::string read_code_comments(std::string_view question);

}  // namespace qv
