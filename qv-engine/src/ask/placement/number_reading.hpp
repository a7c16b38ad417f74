// A number stated in running text as the files that place such numbers
// weigh it, and the tests those files share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

struct StatedNumber {
    std::size_t position = 0;
    bool percent = false;
    std::optional<UnitReading> unit;
    std::vector<ContextWord> context;
    const char* axis = nullptr;  // "latitude" or "longitude" when a hemisphere letter follows
    double sign = 1.0;
    const ProcedureInput* named = nullptr;  // the input a numbered name before it names
    bool arc_unit = false;  // seconds or minutes of arc follow ("1 arc-second cells"): an angle, no length
    std::string sideways;  // "2 km north of the lake", "2 km from it": the word that makes it a length across
};

// The parts of an angle written with degree, minute and second marks
// ("40°26'46\"", "45° 30'"): 1, 2, 3 for the number of each part of such a
// value of two or more parts, 0 for every other token.
enum DmsPart : unsigned char { NotDms = 0, DmsDegrees = 1, DmsMinutes = 2, DmsSeconds = 3 };

// A latitude or longitude written with its hemisphere letter after it, as
// navigators and gazetteers do ("37.77 N, 122.42 W", "35.36° N"): the letter
// says which axis the value is and S and W make it negative. Only read so
// where the capability takes latitudes and longitudes as numbers and has no
// hemisphere choice of its own ("51 28 38 N" to decimal keeps its letter).
struct HemisphereLetter {
    const char* axis = nullptr;
    double sign = 1.0;
    std::size_t width = 0;  // tokens after the number that belong to it
};

// Whether a number fits an input, by its unit and the words beside it
// (number_weighing.cpp).
bool spans_a_whole_thing(const ValueReaderState& s, const ReaderContext& c, const StatedNumber& n,
                         const std::vector<const ProcedureInput*>& inputs);
bool is_whole(double x);
bool unit_is_dimensionless(const std::optional<UnitReading>& u);
bool degrees_for_plain_number(const StatedNumber& n, const ProcedureInput& in);
bool takes_axis(const ProcedureInput& in, std::string_view axis);
bool fits(const StatedNumber& n, double value, const ProcedureInput& in, const ModelPack& pack);
WordSet result_words_for(const ProcedureOutput& out, const ProcedureInput& in, const Procedure& p);
bool named_after(const std::vector<Token>& tokens, const StatedNumber& n, const WordSet& own, const WordSet& result);
std::vector<std::string> adjacent_labels(const std::vector<Token>& tokens, const StatedNumber& n,
                                         const TextSet& input_symbols);
bool named_only_by(const std::string& label, const ProcedureInput& in, const Procedure& p);
std::vector<std::string> words_after_question_words(const std::vector<Token>& tokens);
bool asks_for_result(const std::vector<std::string>& asked, const WordSet& result, const WordSet& own);
bool could_be_the_result(const ModelPack& pack, const StatedNumber& n, const char* axis, bool ordinal,
                         const ProcedureOutput& out);
bool is_ordinal(const std::vector<Token>& tokens, std::size_t position);
const char* axis_of_label_before(const std::vector<Token>& tokens, std::size_t position);
void prefer_labelled_inputs(ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                            const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens,
                            const ReaderContext& c);
std::vector<std::pair<std::size_t, std::size_t>> clear_restated_values(ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                                                                       const std::vector<const ProcedureInput*>& inputs,
                                                                       const std::vector<Token>& tokens, const ModelPack& pack);

// Latitudes, longitudes and angles, and the pairs they are written in
// (coordinate_numbers.cpp).
std::vector<DmsPart> dms_parts(const std::vector<Token>& tokens);
void place_dms_parts(ValueReaderState& s, const ReaderContext& c, const std::vector<DmsPart>& parts);
bool takes_signed_coordinates(const Procedure& p);
HemisphereLetter hemisphere_after(const std::vector<Token>& tokens, std::size_t t);
void read_stated_pairs(ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                       const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens,
                       const ModelPack& pack);
void order_lettered_pairs(ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                          const std::vector<const ProcedureInput*>& inputs);
void undo_turned_bare_pairs(ScoreAssignment& a, const std::vector<StatedNumber>& numbers,
                            const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens);
std::vector<std::size_t> mend_split_bare_pairs(ScoreAssignment& a, const ScoreMatrix& m,
                                               const std::vector<StatedNumber>& numbers,
                                               const std::vector<const ProcedureInput*>& inputs,
                                               const std::vector<Token>& tokens);
void share_range_hemispheres(std::vector<StatedNumber>& numbers, const std::vector<Token>& tokens);
std::vector<std::size_t> place_bare_coordinates(ScoreAssignment& a, const std::vector<StatedNumber>& numbers,
                            const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens);

// Quantities that go to two inputs as a pair (paired_quantities.cpp).
void place_role_pair_by_order(ValueReaderState& s, ScoreAssignment& a, const ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                              const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens,
                              const ModelPack& pack);
bool bind_respective_heights(ValueReaderState& s, ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                             const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens,
                             const ModelPack& pack, std::vector<std::size_t>& bound);
void bind_role_pair_by_holders(ValueReaderState& s, ScoreAssignment& a, const std::vector<StatedNumber>& numbers,
                               const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens,
                               const ModelPack& pack);
void place_map_and_ground(ScoreAssignment& a, const ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                          const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens,
                          const ModelPack& pack);
void place_distance_run(ValueReaderState& s, ScoreAssignment& a, const std::vector<StatedNumber>& numbers,
                        const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens,
                        const ModelPack& pack);

// A value read as a whole number (stated_numbers.cpp).
std::int64_t saturating_integer(double x);

}  // namespace qv
