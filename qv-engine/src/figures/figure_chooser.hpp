// The figure chooser: what it reads of a solved answer (outputs, the main and
// followed numbers, a verdict, a one-line text), the capability's inputs as
// descriptors and candidate sweep inputs, their screening, the label texts the
// kinds share, the engine's figure kinds and the dispatch over them.
//
// [SECTION] Answer outputs and shapes
// [SECTION] Inputs and sweep inputs
// [SECTION] Label texts
// [SECTION] Sweep values and range
// [SECTION] Figure kinds
// [SECTION] Chooser and entry
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/message_text.hpp"
#include "qv-engine/src/figures/figure.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/figures/svg_draw.hpp"

namespace qv {

// ---------------------------------------------------------------------------
// [SECTION] Answer outputs and shapes
// ---------------------------------------------------------------------------

struct AnswerOutput {
    std::string name;
    std::string unit;
    std::string meaning;  // the pack's description of the output; may be empty
    JsonValue value;
};

// One followed number: a whole output (index none) or one entry of an array output.
struct TrackedOutput {
    std::string name;
    std::optional<std::size_t> index;

    static TrackedOutput scalar(std::string n) { return {std::move(n), std::nullopt}; }
    static TrackedOutput element(std::string n, std::size_t i) { return {std::move(n), i}; }
    bool is_element() const { return index.has_value(); }
};

std::vector<AnswerOutput> answer_outputs(const DomainModel& model, std::string_view key, const EngineAnswer& answer);
std::optional<double> tracked_output_value(const std::vector<AnswerOutput>& outputs, const TrackedOutput& tracked);

// Every value a number with a finite text, or nothing.
std::optional<std::vector<double>> finite_numbers(const std::vector<JsonValue>& values);
// yes/no for a boolean, a string of 1 to 48 characters itself.
std::optional<std::string> short_value_text(const JsonValue& value);
// "name = value unit" for a number, complex, short list or short text.
std::optional<std::string> output_label(const AnswerOutput& output);

std::string answer_primary(const DomainModel& model, std::string_view key, const EngineAnswer& answer);
std::vector<TrackedOutput> answer_tracked(const std::vector<AnswerOutput>& outputs, std::string_view primary);
std::optional<std::string> answer_category_output(const std::vector<AnswerOutput>& outputs);
std::string answer_line_text(const std::vector<AnswerOutput>& outputs, std::string_view primary,
                             const std::vector<TrackedOutput>& tracked);

// ---------------------------------------------------------------------------
// [SECTION] Inputs and sweep inputs
// ---------------------------------------------------------------------------

struct InputDescriptor {
    std::optional<double> lower;
    std::optional<double> upper;
    std::optional<ProcedureInput> declared;
    std::string symbol;
    std::string meaning;
    std::string type;  // "number" when the pack gives none
    std::string unit;
    std::vector<std::string> choices;
};

struct TextNumber {
    std::string text;
    std::size_t start = 0;
    std::size_t end = 0;
};

struct SweepInput {
    bool is_entry = false;
    std::size_t entry_index = 0;
    std::optional<double> lower;
    std::optional<double> upper;
    std::optional<double> step;
    bool in_matrix = false;
    std::size_t columns = 0;
    std::string name;
    std::string given_unit;
    std::string label;
    std::string unit;
    std::vector<double> entries;
    std::vector<TrackedOutput> tracked;
    std::optional<TextNumber> text_number;
    std::optional<std::string> category_output;
    std::optional<std::vector<double>> values;
    double base = 0.0;
    bool integer = false;
    bool spread_both_ways = false;
    bool log_scale = false;
    bool walk_outward = false;
};

struct ChooserContext {
    std::string primary;
    std::vector<AnswerOutput> outputs;
    std::vector<TrackedOutput> tracked;
    std::string answer_text;
    std::optional<std::string> category_output;
    std::vector<InputDescriptor> descriptors;
    std::vector<NamedInput> inputs;
};

std::vector<InputDescriptor> input_descriptors(const ModelPack& pack, std::string_view key);
// The first descriptor of the symbol, or none.
const InputDescriptor* first_descriptor(const std::vector<InputDescriptor>& descriptors, std::string_view symbol);
// The request input read by its first descriptor's declared specification;
// nothing without one or when it does not convert.
std::optional<TypedInput> declared_typed_input(const std::vector<InputDescriptor>& descriptors,
                                               const NamedInput& input);
// The pieces of a text split at every comma, semicolon and blank, trimmed, empty ones skipped.
std::vector<std::string> list_items(std::string_view text);
// A number typed with an optional unit: "12.5 km" -> (12.5, "km").
std::optional<std::pair<double, std::string>> number_with_unit(std::string_view text);
std::vector<SweepInput> sweep_candidates(const std::vector<NamedInput>& inputs,
                                         const std::vector<InputDescriptor>& descriptors,
                                         const FigureRunBudget& budget);
// Probes the candidates and keeps those that move the answer, strongest first.
std::vector<SweepInput> screen_sweep_inputs(std::vector<SweepInput> candidates, const ChooserContext& context,
                                            FigureRunBudget& budget);

// ---------------------------------------------------------------------------
// [SECTION] Label texts
// ---------------------------------------------------------------------------

std::vector<NamedInput> inputs_with_number(const std::vector<NamedInput>& inputs, const SweepInput& sweep, double x);
std::vector<NamedInput> inputs_with_text(const std::vector<NamedInput>& inputs, std::string_view name,
                                         std::string_view text);
std::string value_label(const std::vector<AnswerOutput>& outputs, const TrackedOutput& tracked);
// A followed output as a short note names it: its symbol in words ("ground
// distance" of ground_distance), an entry as ", entry 3" ("x, entry 3").
std::string tracked_output_text(const TrackedOutput& tracked);
std::string upper_first_letter(std::string_view text);
std::string lower_first_letter(std::string_view text);
std::string without_unit_part(std::string_view text);
std::vector<std::string> name_value_texts(const std::vector<std::pair<std::string, std::optional<double>>>& pairs);
std::string complex_text(double re, double im);
std::string computed_title(std::string_view label);

// ---------------------------------------------------------------------------
// [SECTION] Sweep values and range
// ---------------------------------------------------------------------------

std::pair<double, double> sweep_range(const SweepInput& sweep);
std::vector<double> sweep_values(const SweepInput& sweep, std::size_t count);
std::vector<std::size_t> bisection_order(std::size_t n);
std::string swept_quantity_label(const SweepInput& sweep);
std::string sweep_axis_title(const SweepInput& sweep);
std::string output_display_name(const std::vector<AnswerOutput>& outputs, std::string_view name);

// ---------------------------------------------------------------------------
// [SECTION] Figure kinds
// ---------------------------------------------------------------------------

std::optional<FigureContent> sweep_figure(FigureRunBudget& budget, const ChooserContext& context,
                                          const SweepInput& sweep, std::size_t points);
// A map over two whole inputs of the verdict the first one's category output gives.
std::optional<FigureContent> decision_figure(FigureRunBudget& budget, const ChooserContext& context,
                                             const SweepInput& x_input, const SweepInput& y_input);
// count items spread evenly over the list, both ends kept (count >= 2).
std::vector<double> thin_evenly(const std::vector<double>& list, std::size_t count);
std::optional<std::string> output_category_text(const std::vector<AnswerOutput>& outputs,
                                                const std::optional<std::string>& name);
std::optional<FigureContent> choice_bars_figure(FigureRunBudget& budget, const ChooserContext& context);
std::optional<FigureContent> fig_value_series(const ChooserContext& context);
// A matrix output (not an edge list) as a grid of cells shaded by size and sign.
std::optional<FigureContent> output_matrix_figure(const ChooserContext& context);
// Rows of 1 to 40 finite numbers each, 1 to 40 rows of one length.
std::optional<std::vector<std::vector<double>>> matrix_from_json(const JsonValue& value);
std::string fig_signed_grid(const std::vector<std::vector<double>>& rows, const std::vector<std::string>& row_labels,
                            const std::vector<std::string>& column_labels, std::string_view answer_text);
// ".." and the last n - 2 characters of a text longer than n.
std::string clip_keep_tail(std::string_view text, std::size_t n);
std::optional<FigureContent> fig_named_numbers(const ChooserContext& context, std::size_t minimum);
// The network of an edges input (or of outputs listing edges) with the nodes
// the answer and the other inputs name.
std::optional<FigureContent> fig_graph(const ChooserContext& context);
// A two-column matrix input as points in the plane, or two-entry vectors of
// the answer as arrows from the origin.
std::optional<FigureContent> plane_points_figure(const ChooserContext& context);
struct PlaneVector {
    std::string name;
    double x = 0.0;
    double y = 0.0;
    bool from_output = false;
};
// The path of one complex output as an input varies, and one root of the user's inputs.
using ComplexTrace = std::vector<std::pair<double, double>>;
struct ComplexMarker {
    std::string name;
    double re = 0.0;
    double im = 0.0;
};
// (re, im) of an object with finite re and im, or (x, 0) of a finite number.
std::optional<std::pair<double, double>> json_complex(const JsonValue& value);
// The body of the complex plane on one scale: traces, ringed markers, the unit circle.
std::string complex_plane_figure(const std::vector<ComplexTrace>& traces, const std::vector<ComplexMarker>& markers,
                                 bool unit_circle, std::string_view answer_text);
// The answer's complex outputs marked and traced over the first sweep input.
std::optional<FigureContent> complex_roots_figure(FigureRunBudget& budget, const ChooserContext& context,
                                                  const std::vector<SweepInput>& sweeps);
// Bars over the genotypes of every gene of the last genotype text input, then
// a 3 x 3 grid over the first gene of the first two (zero, one or two figures).
std::vector<FigureContent> fig_genotypes(FigureRunBudget& budget, const ChooserContext& context);
// One column of a truth table: a name and one value (or none) per row.
struct TruthColumn {
    std::string name;
    std::vector<std::optional<double>> rows;
};
// Every assignment of the variables of an assignment-list or formula text input, recomputed.
std::optional<FigureContent> fig_truth_table(FigureRunBudget& budget, const ChooserContext& context);
// One row per assignment (first variable the most significant bit); the ring frames a row.
std::string draw_truth_table(const std::vector<std::string>& variables, const std::vector<TruthColumn>& columns,
                             std::optional<std::size_t> ring, std::string_view answer_text);
// One column's values on a Gray-code grid (row variables the high bits).
std::string draw_karnaugh_map(const std::vector<std::string>& variables, const std::vector<std::optional<double>>& values,
                              std::optional<std::size_t> ring, std::string_view answer_text);
// Bits b-1 down to a of the code as '0'/'1'.
std::string gray_code_label(std::size_t code, std::size_t a, std::size_t b);
// Prefix lengths 1 .. n: all of them, or count of them spread evenly (1 and n kept).
std::vector<std::size_t> prefix_lengths(std::size_t n, std::size_t count);
// Bars of how far each letter moved along the alphabet from a text input to a text output.
std::optional<FigureContent> letter_shift_figure(const ChooserContext& context);
// The followed number over growing prefixes of one letter text input (a curve) or two (a grid).
std::optional<FigureContent> prefix_figure(FigureRunBudget& budget, const ChooserContext& context);
bool same_unit_vector(const ChooserContext& context, std::string_view unit, const PlaneVector& vector);
std::vector<std::string> number_texts(const std::vector<double>& numbers);
std::optional<FigureContent> fig_side_by_side(const ChooserContext& context, std::size_t minimum);

// ---------------------------------------------------------------------------
// [SECTION] Chooser and entry
// ---------------------------------------------------------------------------

struct ReusedAnswer {
    EngineAnswer answer;
    std::uint64_t steps = 0;
};

std::vector<Figure> choose_figures(const DomainModel& model, std::string_view key,
                                   const std::vector<NamedInput>& inputs, std::optional<double> ms,
                                   const std::optional<std::string>& target, std::optional<std::uint64_t> budget,
                                   std::optional<ReusedAnswer> reused, bool clock,
                                   MicrosClock now = &monotonic_micros);

// The figures of an answer as a JSON array of {slug, kind, title, svg,
// caption}; "[]" at worst. Reuses this thread's cached answer when the
// request's key, inputs and target match it byte for byte.
std::string figures_for_request(const DomainModel& model, std::string_view request,
                                MicrosClock now = &monotonic_micros);

}  // namespace qv
