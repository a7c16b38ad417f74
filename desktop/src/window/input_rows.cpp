/*
 * Works out the sizes and wording of the inputs card from plain data, with no toolkit calls. The
 * editor asks it for the visible inputs, the column count and each row's widths, then for the
 * texts of its boxes. The card's height comes from the same column and visibility rules, so it
 * agrees with the rows drawn.
 */
#include "desktop/src/window/input_rows.hpp"

#include <algorithm>

#include "desktop/src/app/readable_text.hpp"

namespace desk {

bool has_unit_field(const InputField& input) { return !input.si_unit.empty() && input.si_unit != "1"; }

InputRowWidths input_row_widths(float available, bool has_unit) {
    InputRowWidths w;
    // With 400 points and a unit the label gets 168, the unit 80 and the value 400 - 168 - 80 - 6
    // - 16 = 130.
    w.label = std::clamp(0.42f * available, 96.0f, 250.0f);
    w.unit = has_unit ? kUnitBoxWidth + kRowGap : 0.0f;
    // The value keeps 50 points even where less is left, so a very narrow row adds up to more than
    // `available`.
    w.value = std::max(50.0f, available - w.label - w.unit - kRowGap - 16.0f);
    return w;
}

int input_columns(float list_width) { return list_width >= kTwoColumnListWidth ? 2 : 1; }

// Gives indices instead of copies, so the editor can change the form's inputs in place.
std::vector<std::size_t> shown_inputs(const CapabilityForm& form) {
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < form.inputs.size(); ++i) {
        if (form.target && form.inputs[i].symbol == *form.target) continue;
        shown.push_back(i);
    }
    return shown;
}

std::string input_label_text(const InputField& input) {
    const std::string meaning = readable_text(input.meaning);
    return input.required ? meaning : meaning + " (optional)";
}

std::string choice_closed_text(const InputField& input) {
    if (!input.value.empty()) return choice_text(input.value);
    return input.required ? "choose" : "default";
}

bool is_dropdown(const InputField& input) { return input.type == "boolean" || input.type == "choice"; }

std::vector<std::string> dropdown_choices(const InputField& input) {
    if (input.type == "boolean") return {"true", "false"};
    return input.choices;
}

// The shape examples come first: an optional vector shows its example, not "default".
std::string value_hint(const InputField& input) {
    if (input.type == "vector") return "e.g. 1, 2, 3";
    if (input.type == "matrix") return "e.g. [[1, 2], [3, 4]]";
    return input.required ? "" : "default";
}

float inputs_card_height_for_rows(std::size_t rows, bool find_row) {
    // A row is 32 high, then the toolkit's 8 between items and 2 more.
    constexpr float kMargins = 2 * 14.0f, kHeader = 32.0f + 4.0f, kFindRow = 28.0f, kRow = 32.0f + 8.0f + 2.0f;
    // Three rows with a find row take 28 + 36 + 28 + 126 + 8 = 226 points.
    return kMargins + kHeader + (find_row ? kFindRow : 0.0f) + static_cast<float>(rows) * kRow + 8.0f;
}

float inputs_card_height(const CapabilityForm& form, float list_width) {
    std::size_t shown = shown_inputs(form).size();
    auto columns = static_cast<std::size_t>(input_columns(list_width));
    // Rounds up, so five inputs in two columns take three rows. A form without inputs keeps one
    // row for the line that says so.
    std::size_t rows = form.inputs.empty() ? 1 : (shown + columns - 1) / columns;
    return inputs_card_height_for_rows(rows, form.solvable_for_any);
}

std::string find_entry_text(const InputField& input) { return input.symbol + "   " + input.meaning; }

std::string find_closed_text(const CapabilityForm& form) {
    if (!form.target) return {};
    for (const InputField& input : form.inputs) {
        if (input.symbol == *form.target) return find_entry_text(input);
    }
    return *form.target;
}

}  // namespace desk
