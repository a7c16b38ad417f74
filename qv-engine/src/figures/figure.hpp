// Figures of an answer: the finished figure record, the request the model's
// figure function draws from, the SVG document frame every figure shares, and
// the typed accessors and caption texts the figure builders read inputs and
// answers through. Accessors answer with nothing instead of failing: a builder
// that gets nothing draws less or no figure.
//
// [SECTION] Records
// [SECTION] SVG document
// [SECTION] Answer and input accessors
// [SECTION] Caption texts
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/engine/domain_model.hpp"

namespace qv {

// ---------------------------------------------------------------------------
// [SECTION] Records
// ---------------------------------------------------------------------------

// One finished figure: five texts in this order.
struct Figure {
    std::string slug;     // stable id within the answer
    std::string kind;     // curve, sensitivity, bars, series, ...
    std::string title;    // plain text, not escaped
    std::string svg;      // the whole SVG document
    std::string caption;  // plain text with the finishing clauses
};

// What an engine figure kind hands to emit_engine_figure.
struct FigureContent {
    std::string title;
    std::string body;
    std::string caption;
};

// One input of an extra native run.
struct NamedInputRef {
    std::string name;
    InputValue value;
};

// What the model's figure function draws from. The chooser builds it and
// lends it for one call; runs_used counts the native runs started through it.
struct FigureRequest {
    const DomainModel* model = nullptr;
    std::string_view key;
    const std::vector<NamedInput>* inputs = nullptr;
    const EngineAnswer* answer = nullptr;
    const std::optional<std::string>* target = nullptr;
    std::uint64_t runs_used = 0;
    std::uint64_t run_budget = 400;
    // Wall clock of the runs: with `now` set, a run is refused once now()
    // has reached `deadline` (microseconds of that clock), so a costly figure
    // draws what finished in time. No clock when `now` is null.
    std::uint64_t (*now)() = nullptr;
    std::uint64_t deadline = 0;
};

// ---------------------------------------------------------------------------
// [SECTION] SVG document
// ---------------------------------------------------------------------------

// & < > and the quotation mark as entities; the apostrophe stays.
std::string escape_xml_text(std::string_view text);

// The one style sheet of every figure document.
std::string_view figure_style_sheet();

// The document around a body, 520 wide unless panels side by side widen it:
// root attributes, style sheet, title and description (both escaped), the
// body with CLIPID made unique.
std::string svg_document(std::string_view id, std::string_view title, std::string_view desc,
                         std::string_view body, double height, double width = 520);

// A model figure: slug "<key with hyphens>-<kind>", the caption extended by
// the answer's value in SI units and by the user's inputs.
Figure finish_figure(const FigureRequest& request, std::string_view kind, std::string_view title, double height,
                     std::string_view caption, std::string_view body, double width = 520);

// An engine figure, numbered in emission order, at most 4 per answer; false
// when none was built or the list is full.
bool emit_engine_figure(std::string_view inputs_clause, std::string_view slug_base, std::vector<Figure>& figures,
                        std::string_view kind, std::optional<FigureContent> built);

// The key with every "_" made "-".
std::string figure_slug_base(std::string_view key);

// ---------------------------------------------------------------------------
// [SECTION] Answer and input accessors
// ---------------------------------------------------------------------------

// The number of a JSON number whose text reads as a finite f64.
std::optional<double> finite_json_number(const JsonValue& value);

// The finite number the answer gives for the name: from its values list when
// that is not empty, otherwise its primary value when the name is the symbol
// it was solved for (or targeted).
std::optional<double> answer_has_finite(const EngineAnswer& answer, std::string_view name);

// The first pair of that name when its number is finite.
std::optional<double> named_number_is_finite(const std::vector<std::pair<std::string, double>>& pairs,
                                             std::string_view name);

// The first value of that name as a non-empty array of finite numbers.
std::optional<std::vector<double>> output_as_numbers(const std::vector<AnswerValue>& values, std::string_view name);

// The request input read to the type its capability declares; nothing when the
// procedure, the declared input or the request input is missing, or it does
// not convert.
std::optional<TypedInput> coerce_request_input(const FigureRequest& request, std::string_view name);
std::optional<std::vector<double>> input_as_number_list(const FigureRequest& request, std::string_view name);
std::optional<std::vector<std::vector<double>>> input_as_matrix(const FigureRequest& request, std::string_view name);
std::optional<std::string> input_as_text(const FigureRequest& request, std::string_view name);

// ---------------------------------------------------------------------------
// [SECTION] Caption texts
// ---------------------------------------------------------------------------

// Text, integer in decimal, float by float_repr, JSON true/false/string; none
// for null, numbers held as JSON, arrays and objects.
std::optional<std::string> input_value_text(const InputValue& value);

// At most n characters (n >= 3): a longer text keeps n - 3 characters, less
// white space at their end, and ends in "...".
std::string clip_text(std::string_view text, std::size_t n);

// " Your inputs: a = 1, b = x." over the first 8 inputs; empty for none.
std::string inputs_clause(const std::vector<NamedInput>& inputs);

}  // namespace qv
