// A line of numbers after a label that names its row: "F1 12.4 8.1",
// "B 10.5 4.0", "0: 0.0, 0.0" (a vertex numbered from 0), "3) 8.8, 1.9".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct LabelledRow {
    std::string label;            // as written, without its ':' or ')'
    bool numbered = false;        // the label is a whole number
    std::vector<double> numbers;  // two numbers or more
};

// The label and the numbers of such a line: a label of up to four letters
// and digits starting with a capital ("F1", "S12"), or a whole number with
// ':' or ')' on it; then numbers only, separated by blanks or commas.
std::optional<LabelledRow> labelled_row(std::string_view line);

// Whether labelled rows form a run the labels name: distinct labels, and
// numbered ones counted on by one from 0 or 1.
bool labels_name_rows(const std::vector<LabelledRow>& rows);

}  // namespace qv
