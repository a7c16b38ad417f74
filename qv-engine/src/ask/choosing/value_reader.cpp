/*
 * Reads one question against one procedure by passing a single mutable state through a long, fixed
 * sequence of stages. The earlier stages fill the procedure's inputs from the question or from
 * assumed values; then the inputs are collected, and the stages after that examine the reading and
 * may add doubts to it. Between groups of stages a time budget is tested, and running out ends the
 * sequence with whatever the candidate holds by then. Both entry points run the same sequence and
 * differ only in whether a required input left open ends it without a result.
 */
#include "qv-engine/src/ask/choosing/value_reader.hpp"

#include <cmath>
#include <optional>

#include "qv-engine/src/ask/choosing/absurd_values.hpp"
#include "qv-engine/src/ask/choosing/angle_labels.hpp"
#include "qv-engine/src/ask/choosing/lone_coordinates.hpp"
#include "qv-engine/src/ask/choosing/angle_references.hpp"
#include "qv-engine/src/ask/choosing/asked_checks.hpp"
#include "qv-engine/src/ask/choosing/asked_result_nouns.hpp"
#include "qv-engine/src/ask/choosing/call_arguments.hpp"
#include "qv-engine/src/ask/choosing/choices.hpp"
#include "qv-engine/src/ask/choosing/asked_bearing.hpp"
#include "qv-engine/src/ask/choosing/asked_conversions.hpp"
#include "qv-engine/src/ask/choosing/bounded_values.hpp"
#include "qv-engine/src/ask/choosing/bracketed_units.hpp"
#include "qv-engine/src/ask/choosing/constant_bearing.hpp"
#include "qv-engine/src/ask/choosing/shortest_line.hpp"
#include "qv-engine/src/ask/choosing/conversion_target.hpp"
#include "qv-engine/src/ask/choosing/counted_lists.hpp"
#include "qv-engine/src/ask/choosing/counted_results.hpp"
#include "qv-engine/src/ask/choosing/label_numbering.hpp"
#include "qv-engine/src/ask/choosing/directed_edges.hpp"
#include "qv-engine/src/ask/choosing/grid_orientation.hpp"
#include "qv-engine/src/ask/choosing/map_lengths.hpp"
#include "qv-engine/src/ask/choosing/height_references.hpp"
#include "qv-engine/src/ask/choosing/named_lines.hpp"
#include "qv-engine/src/ask/choosing/name_numbers.hpp"
#include "qv-engine/src/ask/choosing/restated_words.hpp"
#include "qv-engine/src/ask/choosing/condition_clauses.hpp"
#include "qv-engine/src/ask/choosing/sizes_of_things.hpp"
#include "qv-engine/src/ask/choosing/size_against_ends.hpp"
#include "qv-engine/src/ask/choosing/hemisphere_letters.hpp"
#include "qv-engine/src/ask/choosing/limiting_values.hpp"
#include "qv-engine/src/ask/choosing/matrix_orientation.hpp"
#include "qv-engine/src/ask/choosing/method_modifiers.hpp"
#include "qv-engine/src/ask/choosing/contrasted_values.hpp"
#include "qv-engine/src/ask/choosing/named_axes.hpp"
#include "qv-engine/src/ask/choosing/pair_names.hpp"
#include "qv-engine/src/ask/choosing/role_positions.hpp"
#include "qv-engine/src/ask/choosing/stated_equalities.hpp"
#include "qv-engine/src/ask/choosing/result_forms.hpp"
#include "qv-engine/src/ask/choosing/units_after_points.hpp"
#include "qv-engine/src/ask/choosing/asked_result_units.hpp"
#include "qv-engine/src/ask/choosing/result_units.hpp"
#include "qv-engine/src/ask/choosing/named_variants.hpp"
#include "qv-engine/src/ask/choosing/negations.hpp"
#include "qv-engine/src/ask/choosing/network_units.hpp"
#include "qv-engine/src/ask/choosing/node_list_ranges.hpp"
#include "qv-engine/src/ask/choosing/geographic_points.hpp"
#include "qv-engine/src/ask/choosing/mixed_pair_orders.hpp"
#include "qv-engine/src/ask/choosing/planar_pair_order.hpp"
#include "qv-engine/src/ask/choosing/ranked_exclusions.hpp"
#include "qv-engine/src/ask/choosing/reading_ledger.hpp"
#include "qv-engine/src/ask/choosing/reference_codes.hpp"
#include "qv-engine/src/ask/choosing/refraction_coefficient.hpp"
#include "qv-engine/src/ask/choosing/one_role_two_points.hpp"
#include "qv-engine/src/ask/choosing/relative_spans.hpp"
#include "qv-engine/src/ask/choosing/proj_defaults.hpp"
#include "qv-engine/src/ask/choosing/usual_values.hpp"
#include "qv-engine/src/ask/choosing/world_mercator.hpp"
#include "qv-engine/src/ask/choosing/value_labels.hpp"
#include "qv-engine/src/ask/choosing/unanswerable_questions.hpp"
#include "qv-engine/src/ask/choosing/set_off_checks.hpp"
#include "qv-engine/src/ask/choosing/unread_ellipsoid.hpp"
#include "qv-engine/src/ask/placement/set_off_restatements.hpp"
#include "qv-engine/src/ask/choosing/word_checks.hpp"
#include "qv-engine/src/ask/choosing/zenith_angles.hpp"
#include "qv-engine/src/ask/placement/cell_bounds.hpp"
#include "qv-engine/src/ask/placement/call_placement.hpp"
#include "qv-engine/src/ask/placement/code_legends.hpp"
#include "qv-engine/src/ask/placement/compass_window.hpp"
#include "qv-engine/src/ask/placement/easting_northing.hpp"
#include "qv-engine/src/ask/placement/coordinate_unit_check.hpp"
#include "qv-engine/src/ask/placement/decay_functions.hpp"
#include "qv-engine/src/ask/placement/grid_resolution.hpp"
#include "qv-engine/src/ask/placement/labelled_shares.hpp"
#include "qv-engine/src/ask/placement/agreeing_values.hpp"
#include "qv-engine/src/ask/placement/differing_conventions.hpp"
#include "qv-engine/src/ask/placement/fixed_meridian.hpp"
#include "qv-engine/src/ask/placement/longitude_spans.hpp"
#include "qv-engine/src/ask/placement/item_lists.hpp"
#include "qv-engine/src/ask/placement/joined_labels.hpp"
#include "qv-engine/src/ask/placement/location_units.hpp"
#include "qv-engine/src/ask/placement/metre_values.hpp"
#include "qv-engine/src/ask/placement/method_formulas.hpp"
#include "qv-engine/src/ask/placement/named_numbers.hpp"
#include "qv-engine/src/ask/placement/network_nodes.hpp"
#include "qv-engine/src/ask/placement/node_names.hpp"
#include "qv-engine/src/ask/placement/own_values.hpp"
#include "qv-engine/src/ask/placement/pasted_placement.hpp"
#include "qv-engine/src/ask/placement/bracketed_restatements.hpp"
#include "qv-engine/src/ask/placement/profile_pairs.hpp"
#include "qv-engine/src/ask/placement/projected_points.hpp"
#include "qv-engine/src/ask/placement/result_ranges.hpp"
#include "qv-engine/src/ask/placement/stated_lists.hpp"
#include "qv-engine/src/ask/placement/stated_formulas.hpp"
#include "qv-engine/src/ask/placement/stated_numbers.hpp"
#include "qv-engine/src/ask/placement/stated_points.hpp"
#include "qv-engine/src/ask/placement/system_names.hpp"
#include "qv-engine/src/ask/placement/symbol_values.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/ask/placement/values_at_distances.hpp"
#include "qv-engine/src/ask/placement/worded_neighbours.hpp"
#include "qv-engine/src/ask/reader/reading_budget.hpp"

namespace qv {

// Builds the blank state a reading starts from: the candidate carries the procedure's key, and no
// token is marked as used, pasted, negated or part of a formula. The token count must be that of
// the token list the stages will be given, because they index these vectors by token position.
ValueReaderState make_value_reader_state(const AskIndex& index, const Procedure& procedure, std::size_t token_count) {
    ValueReaderState s;
    s.candidate.key = procedure.key;
    // The four vectors run parallel to the tokens, so entry k of each describes token k. A stage
    // that looks at a neighbouring token can therefore test its marks with the same index, as
    // check_value_labels does for a name and the number after it.
    s.used.assign(token_count, TokenUse::Unread);
    s.pasted.assign(token_count, false);
    s.negated.assign(token_count, false);
    s.formula.assign(token_count, false);
    // A word of at most 15 capabilities weighs at least ln(N / 15 + 1).
    float n = static_cast<float>(index.capabilities.size());
    // The division is done in float so that small indexes are not rounded down: 20 capabilities
    // give ln(2.33), about 0.85, where whole-number division would give ln(2), about 0.69. With
    // 150 capabilities the threshold is ln(11), about 2.40, and with an empty index it is ln(1),
    // which is 0.
    s.specific_word_threshold = std::log(n / 15.0f + 1.0f);
    return s;
}

namespace {

// The whole reading, or none (stop_when_open) once a required input is left
// open: no stage after the inputs are collected fills one.
std::optional<CandidateReading> read_values(const AskIndex& index, const ModelPack& pack, const Procedure& procedure,
                                            const std::vector<Token>& tokens, std::string_view text,
                                            bool stop_when_open) {
    // The state is new for each call, so nothing read for one procedure carries over to the next.
    // Every stage below gets this same s and c and no return value is used, which means that what
    // one stage finds reaches a later one only through them. Moving a stage can therefore change
    // what those after it see.
    ValueReaderState s = make_value_reader_state(index, procedure, tokens.size());
    ReaderContext c{index, pack, procedure, tokens, text};
    // a reading past its budget ends between stages: the ask entry refuses it
    read_call_values(s, c);
    read_headed_profile(s, c);
    read_pasted_data(s, c);
    read_restated_quantities(s, c);
    read_restated_labelled_values(s, c);
    read_labelled_shares(s, c);
    read_item_lists(s, c);
    read_profile_pairs(s, c);
    read_easting_northing(s, c);
    read_code_legends(s, c);
    read_numbered_values(s, c);
    read_symbol_values(s, c);
    read_compass_window(s, c);
    // An early end returns the candidate as it stands, also when stop_when_open is set. A caller
    // that gets a value back can therefore not conclude from it alone that every required input
    // was filled. The budget is tested here only after a group of stages, so a slow stage added to
    // a group delays the next test.
    if (reading_out_of_time()) return std::move(s.candidate);
    read_stated_points(s, c);
    read_stated_vertices(s, c);
    read_projected_points(s, c);
    read_cell_index(s, c);
    read_named_numbers(s, c);
    read_network_nodes(s, c);
    read_values_at_distances(s, c);
    read_decay_functions(s, c);
    check_own_values(s, c);
    if (reading_out_of_time()) return std::move(s.candidate);
    collect_stated_lists(s, c);
    shape_flat_weights(s, c);
    place_stated_lists(s, c);
    skip_list_counts(s, c);
    if (reading_out_of_time()) return std::move(s.candidate);
    read_worded_neighbours(s, c);
    read_stated_formulas(s, c);
    read_fixed_central_meridian(s, c);
    read_longitude_span(s, c);
    read_method_formulas(s, c);
    doubt_differing_conventions(s, c);
    read_own_conventions(s, c);
    read_joined_labels(s, c);
    read_refraction_coefficient(s, c);
    read_profile_spacing(s, c);
    set_aside_result_ranges(s, c);
    set_aside_grid_resolution(s, c);
    set_aside_profile_length(s, c);
    read_centre_pole(s, c);
    read_restated_values(s, c);
    read_bracketed_restatements(s, c);
    if (reading_out_of_time()) return std::move(s.candidate);
    place_stated_numbers(s, c);
    check_left_out_points(s, c);
    check_coordinate_units(s, c);
    convert_metre_values(s, c);
    check_run_units(s, c);
    convert_location_units(s, c);
    order_bounding_latitudes(s, c);
    check_pair_order(s, c);
    check_unnamed_centre(s, c);
    leave_out_ranked_item(s, c);
    if (reading_out_of_time()) return std::move(s.candidate);
    read_negations(s, c);
    check_named_variants(s, c);
    check_method_modifiers(s, c);
    check_named_lines(s, c);
    check_named_axes(s, c);
    check_plain_result_units(s, c);
    check_result_forms(s, c);
    check_units_after_points(s, c);
    check_asked_result_units(s, c);
    check_pair_names(s, c);
    check_contrasted_values(s, c);
    check_role_positions(s, c);
    check_stated_equalities(s, c);
    check_bracketed_restatements(s, c);
    read_choices(s, c);
    check_set_off_restatements(s, c);
    check_restated_words(s, c);
    check_centre_pole(s, c);
    check_parameters_not_taken(s, c);
    check_matrix_orientation(s, c);
    assume_world_mercator(s, c);
    assume_default_ellipsoid(s, c);
    assume_angle_axis(s, c);
    // This acts only when exactly one required input is missing from s.filled, so it has to follow
    // the stages that place values, and a stage moved across it can change whether it applies. If
    // a question asks for "NDVI and EVI" and the one open number's meaning says "(0.5 is usual)",
    // the input is filled with 0.5 and the assumption is recorded in the candidate, provided that
    // neither result's formula writes its symbol but another result's does.
    assume_usual_values(s, c);
    assume_proj_defaults(s, c);
    if (reading_out_of_time()) return std::move(s.candidate);
    // A stage that fills inputs belongs above this line, because the early exit below relies on no
    // later stage closing an input that is still open.
    collect_inputs(s, c);
    // The open inputs are judged only now, after the assumed values have had their chance to fill
    // them. Leaving here spares the caller all the checks below, whose doubts would be of no use
    // for a reading that is dropped. Without stop_when_open the reading goes on and keeps its
    // needs for the caller to see.
    if (stop_when_open && !s.candidate.needs.empty()) return std::nullopt;
    check_absurd_values(s, c);
    check_height_references(s, c);
    check_sizes_of_things(s, c);
    check_condition_clauses(s, c);
    set_aside_defined_system_names(s, c);
    note_unused_values(s, c);
    check_named_node_inputs(s, c);
    check_target_output(s, c);
    check_call_arguments(s, c);
    check_conversion_target(s, c);
    check_asked_conversions(s, c);
    if (reading_out_of_time()) return std::move(s.candidate);
    check_unknown_words(s, c);
    check_distinguishing_words(s, c);
    check_asked_quantity(s, c);
    check_asked_result_noun(s, c);
    check_unanswerable_question(s, c);
    check_angle_references(s, c);
    check_counted_result(s, c);
    check_counted_thing(s, c);
    check_label_numbering(s, c);
    check_name_numbers(s, c);
    check_reference_codes(s, c);
    check_zenith_angles(s, c);
    check_angle_labels(s, c);
    check_grid_orientation(s, c);
    check_map_lengths(s, c);
    // Works from the context alone and touches the state only to add a doubt, so its place among
    // the checks affects no more than the order of the doubts.
    check_unread_ellipsoid(s, c);
    check_network_result_unit(s, c);
    check_directed_edges(s, c);
    check_node_list_ranges(s, c);
    if (reading_out_of_time()) return std::move(s.candidate);
    check_planar_pair_order(s, c);
    check_geographic_points(s, c);
    check_unread_hemisphere_letters(s, c);
    check_mixed_pair_orders(s, c);
    check_limiting_values(s, c);
    check_relative_spans(s, c);
    check_one_role_two_points(s, c);
    check_bounded_values(s, c);
    check_constant_bearing(s, c);
    check_shortest_line(s, c);
    check_asked_bearing(s, c);
    check_counted_lists(s, c);
    check_bracketed_units(s, c);
    // Looks up each number in the candidate's inputs and considers only tokens marked as used for
    // an input, so it must run after both are settled. For "DN 27134" it steps back from the
    // number to the code before it and, if neither the index nor the procedure knows that code,
    // adds one doubt and stops.
    check_value_labels(s, c);
    check_set_off_sizes(s, c);
    check_reading_ledger(s, c);
    check_size_against_ends(s, c);
    // Unlike the stages above, this one gets only the candidate and the procedure, so it cannot
    // consult the tokens or their marks.
    leave_out_lone_coordinates(s.candidate, c.procedure);
    // The negation doubt is kept in the state while the stages run and joins the candidate only
    // here, so a reading ended early by the budget comes back without it.
    s.candidate.negation_doubt = std::move(s.negation_doubt);
    // The explicit move is needed because s.candidate is a member of a local object, which a plain
    // return would copy.
    return std::move(s.candidate);
}

}  // namespace

CandidateReading read_input_values(const AskIndex& index, const ModelPack& pack, const Procedure& procedure,
                                   const std::vector<Token>& tokens, std::string_view text) {
    // The dereference relies on read_values returning nullopt only when stop_when_open is set,
    // which it is not here. Any new nullopt return in read_values that does not depend on that
    // flag would make this undefined behaviour.
    return std::move(*read_values(index, pack, procedure, tokens, text, false));
}

std::optional<CandidateReading> read_values_filling_inputs(const AskIndex& index, const ModelPack& pack,
                                                           const Procedure& procedure, const std::vector<Token>& tokens,
                                                           std::string_view text) {
    // Passing true makes nullopt mean that a required input stayed open once the inputs were
    // collected; a reading cut short by the budget before that point still comes back as a value.
    return read_values(index, pack, procedure, tokens, text, true);
}

}  // namespace qv
