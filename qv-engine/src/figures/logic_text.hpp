// Texts that name boolean variables, as truth-table figures read them and the
// sweep screening leaves them out: assignment lists and logical formulas.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// One "name = value" of an assignment list: the value's byte span in the text.
struct AssignmentItem {
    std::string name;
    std::size_t start = 0;
    std::size_t end = 0;
};

// One variable occurrence in a formula: its byte span and the name as written.
struct VariableOccurrence {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string name;
};

struct LogicFormulaScan {
    std::vector<std::string> variables;  // distinct, in byte order
    std::vector<VariableOccurrence> occurrences;
};

// 1 to 6 items "name = value" or "name: value" with values true, false, 1, 0,
// t, f in any case, names distinct; nothing for any other text.
std::optional<std::vector<AssignmentItem>> read_assignment_list(std::string_view text);
// true, 1 or t in any case.
bool assignment_value_true(std::string_view value);
// Every value rewritten to its item's bit in the value's own style (1/0, t/f, true/false; its capitals kept).
std::string rewrite_assignment(std::string_view text, const std::vector<AssignmentItem>& items,
                               const std::vector<bool>& bits);

// Variables joined by connectives (signs, arrows or words); 1 to 6 variables
// and at least one connective, else nothing.
std::optional<LogicFormulaScan> scan_logic_formula(std::string_view text);
// Every occurrence replaced by the literal of its variable's bit.
std::string substitute_variables(std::string_view formula, const std::vector<VariableOccurrence>& occurrences,
                                 const std::function<bool(std::string_view)>& bit_of, std::string_view true_literal,
                                 std::string_view false_literal);

}  // namespace qv
