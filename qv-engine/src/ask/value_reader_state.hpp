// The working state of one call of the value reader and its passes, each
// reading and updating the state in the order read_input_values runs them.
#pragma once

#include <optional>
#include <string>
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
    std::vector<bool> pasted;  // tokens of data pasted as rows: cells, not words of the question
    WordSet at_default;  // optional inputs the question states at their default ("no false easting")
    std::vector<bool> negated;  // one flag per token: a word read as a negated choice
    std::optional<std::string> negation_doubt;  // a negation of this capability's words, doubted last
};

// Everything a pass reads besides the state.
struct ReaderContext {
    const AskIndex& index;
    const ModelPack& pack;
    const Procedure& procedure;
    const std::vector<Token>& tokens;
    std::string_view text = {};  // the question as typed, lines and all; empty when only tokens are known
};

ValueReaderState make_value_reader_state(const AskIndex& index, const Procedure& procedure, std::size_t token_count);

// A doubt that rests on words alone, with the capabilities that use them.
void add_word_doubt(CandidateReading& r, std::string text, std::vector<std::string> rivals);
// The doubt `text` about `word`, weighed against the other capabilities
// that use the word (in their name, keywords or meanings).
void add_doubt_of_word(CandidateReading& r, const AskIndex& index, std::string_view word, std::string text);
// A word that gives a stated point or node its role (from, start, origin,
// observer, centre, station ... to, end, destination, target ...).
bool is_role_word(std::string_view normal_word);
// A word that asks for a conversion or politely asks ("convert", "please"):
// it says how the question is asked, not what it is about.
bool is_request_word(std::string_view normal_word);
// The words of a unit the question asks its answer in ("how many metres").
WordSet asked_unit_words(const std::vector<Token>& tokens);

// A list of numbers as the JSON array an input takes.
JsonValue numbers_json(const std::vector<double>& values);

// keyword arguments of a call, PROJ parameters, a point with its order stated
void read_call_values(ValueReaderState& s, const ReaderContext& c);
void read_symbol_values(ValueReaderState& s, const ReaderContext& c);  // symbol = value
// rows, tables and named rows pasted on lines of their own
void read_pasted_data(ValueReaderState& s, const ReaderContext& c);
// a 3 x 3 window of heights written by compass labels ("NW 812, N 815, ...")
void read_compass_window(ValueReaderState& s, const ReaderContext& c);
void read_stated_points(ValueReaderState& s, const ReaderContext& c);  // lat/lon pairs by role
// Three or more stated points fill a polygon's lats and lons in written order.
void read_stated_vertices(ValueReaderState& s, const ReaderContext& c);
// nodes by role, orders written as ordinals, square grids
void read_named_numbers(ValueReaderState& s, const ReaderContext& c);
void collect_stated_lists(ValueReaderState& s, const ReaderContext& c);
void place_stated_lists(ValueReaderState& s, const ReaderContext& c);
// a count of a stated list's items ("4 neighbourhoods") states no value
void skip_list_counts(ValueReaderState& s, const ReaderContext& c);
void place_stated_numbers(ValueReaderState& s, const ReaderContext& c);
// A word that negates or turns what follows it ("not", "without", "rather").
bool is_meaning_changing_word(std::string_view normal_word);
// Negated choices and defaults; a doubt for a negation of the capability's words.
void read_negations(ValueReaderState& s, const ReaderContext& c);
void read_choices(ValueReaderState& s, const ReaderContext& c);
void assume_default_ellipsoid(ValueReaderState& s, const ReaderContext& c);
void collect_inputs(ValueReaderState& s, const ReaderContext& c);
void check_target_output(ValueReaderState& s, const ReaderContext& c);
void check_unknown_words(ValueReaderState& s, const ReaderContext& c);
void check_distinguishing_words(ValueReaderState& s, const ReaderContext& c);
void check_asked_quantity(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
