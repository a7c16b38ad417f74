// The inputs card's layout and texts that need no window: row widths,
// columns, which inputs are shown, and the closed texts of its boxes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "desktop/src/app/compute.hpp"

namespace desk {

// A list at least this wide shows its inputs in two columns.
inline constexpr float kTwoColumnListWidth = 820.0f;
inline constexpr float kUnitBoxWidth = 74.0f;
inline constexpr float kRowGap = 6.0f;

struct InputRowWidths {
    float label = 0;  // L
    float unit = 0;   // the unit box with its gap, 0 without a unit
    float value = 0;  // V
};

// An input has a unit field unless its SI unit is empty or "1".
bool has_unit_field(const InputField& input);
// The widths of one editor row in a column `available` points wide.
InputRowWidths input_row_widths(float available, bool has_unit);
// 2 columns from 820 points of list width on, else 1.
int input_columns(float list_width);

// The indices of the inputs shown, in order: all but the target.
std::vector<std::size_t> shown_inputs(const CapabilityForm& form);

// The meaning, with " (optional)" for an input that is not required.
std::string input_label_text(const InputField& input);
// A drop-down's closed text: the value, else "choose" (required) or "default".
std::string choice_closed_text(const InputField& input);
// The choices of a drop-down input: "true"/"false" for a boolean.
std::vector<std::string> dropdown_choices(const InputField& input);
bool is_dropdown(const InputField& input);
// The hint of a value text field, by type and whether it is required.
std::string value_hint(const InputField& input);

// The height of an inputs card that shows every row of `form` in a list
// `list_width` wide (used where the caller gives the card no height).
float inputs_card_height(const CapabilityForm& form, float list_width);
// The height of an inputs card with `rows` rows of inputs.
float inputs_card_height_for_rows(std::size_t rows, bool find_row);

// "{symbol}   {meaning}": one entry of the find box.
std::string find_entry_text(const InputField& input);
// The find box's closed text: the target's entry, the target itself when it
// names no input, nothing without a target.
std::string find_closed_text(const CapabilityForm& form);

}  // namespace desk
