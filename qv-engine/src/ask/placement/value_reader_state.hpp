// The working state of one call of the value reader and its passes, each
// reading and updating the state in the order read_input_values runs them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/ask/reader/reading.hpp"

namespace qv {

struct FoundList {
    std::size_t start = 0;
    JsonValue array;
};

// A unit written once after a run of numbers read as a list ("8.9, 2.1,
// 0.65 m"): the values as written, the unit's first token and its reading.
struct RunUnit {
    JsonValue values;
    std::size_t at = 0;
    UnitReading unit;
};

struct ValueReaderState {
    CandidateReading candidate;
    TokenMarks used;  // one flag per token
    FilledInputs filled;
    std::vector<FoundList> found_lists;
    float specific_word_threshold = 0.0f;
    std::vector<bool> pasted;  // tokens of data pasted as rows: cells, not words of the question
    WordSet at_default;  // optional inputs the question states at their default ("no false easting")
    std::vector<bool> negated;  // one flag per token: a word read as a negated choice
    std::vector<bool> formula;  // one flag per token: part of a formula the question writes out, or of a convention it restates
    std::optional<std::string> negation_doubt;  // a negation of this capability's words, doubted last
    WordSet in_metres;  // list inputs whose values were converted into metres where they were read
    std::string edge_unit;  // the unit of the network's lengths ("km", "min"), empty when none is written
    // the person's name of node i of the network as read, when its nodes are
    // named ("A", "Kibera") or numbered from 1; empty when numbered from 0
    std::vector<std::string> node_names;
    // letter names in the order the question first writes them, when that
    // order is not the letters' own ("D-A; A-C; C-B": D, A, C, B); else empty
    std::vector<std::string> first_mentioned_letters;
    WordSet named_node_inputs;  // node inputs placed by those names
    std::vector<RunUnit> run_units;  // units after the runs read as lists, for the check of their inputs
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

// A word that gives a stated point or node its role (from, start, origin,
// observer, centre, station ... to, end, destination, target ...).
bool is_role_word(std::string_view normal_word);

}  // namespace qv
