// The working state of one call of the value reader and its passes, each
// reading and updating the state in the order read_input_values runs them.
#pragma once

#include <vector>

#include "qv-engine/src/ask/reader_words.hpp"
#include "qv-engine/src/ask/reading.hpp"

namespace qv {

struct FoundList {
    std::size_t start = 0;
    JsonValue array;
};

struct ValueReaderState {
    CandidateReading candidate;
    std::vector<bool> used;  // one flag per token
    FilledInputs filled;
    std::vector<FoundList> found_lists;
    float specific_word_threshold = 0.0f;
};

// Everything a pass reads besides the state.
struct ReaderContext {
    const AskIndex& index;
    const ModelPack& pack;
    const Procedure& procedure;
    const std::vector<Token>& tokens;
};

ValueReaderState make_value_reader_state(const AskIndex& index, const Procedure& procedure, std::size_t token_count);

void read_symbol_values(ValueReaderState& s, const ReaderContext& c);  // symbol = value
void read_stated_points(ValueReaderState& s, const ReaderContext& c);  // lat/lon pairs by role
void collect_stated_lists(ValueReaderState& s, const ReaderContext& c);
void place_stated_lists(ValueReaderState& s, const ReaderContext& c);
void place_stated_numbers(ValueReaderState& s, const ReaderContext& c);
void read_choices(ValueReaderState& s, const ReaderContext& c);
void assume_default_ellipsoid(ValueReaderState& s, const ReaderContext& c);
void collect_inputs(ValueReaderState& s, const ReaderContext& c);
void check_target_output(ValueReaderState& s, const ReaderContext& c);
void check_unknown_words(ValueReaderState& s, const ReaderContext& c);
void check_distinguishing_words(ValueReaderState& s, const ReaderContext& c);
void check_asked_quantity(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
