// The words around a stated value, their score against the words of an
// input, and the one-to-one placement of values on inputs with a margin.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"

namespace qv {

struct ContextWord {
    std::string word;  // normal form
    float weight = 0.0f;
};

struct ScoreAssignment {
    std::vector<std::pair<std::size_t, std::size_t>> pairs;  // (row, column) in assignment order
    std::vector<std::size_t> rows_left;
    std::vector<std::size_t> columns_left;
};

using ScoreMatrix = std::vector<std::vector<float>>;

// Content words of the meaning and the normal forms of the symbol's pieces.
const WordSet& input_words(const ProcedureInput& input);

// The words an abbreviation of a quantity stands for ("agl": height above
// ground level); nullptr for any other word.
const std::vector<std::string_view>* quantity_abbreviation(std::string_view lower);

// The words of the input's own label alone, without the capability's
// vocabulary that the first input carries.
WordSet own_label_words(const ProcedureInput& in);

// Up to 6 words before the value (1.0, 1.0, then 0.8) and 3 after it (1.5,
// then 0.5), nearest first on each side; `extra` tokens after the first
// belong to the value (its unit or percent sign).
// Whether the word at i is written right before the next value as its label
// ("lon" in "lat 45.07 lon 7.69", also "lon = 7.69" or "lon: 7.69"), so the
// scan after the previous value stops there. A run of values named after
// them ("51 degrees 28 minutes 38 seconds") keeps each name with its value.
// The pack's input symbols, when given, tell which way a run's words label.
bool labels_next_value(const std::vector<Token>& tokens, std::size_t i, const TextSet* input_symbols = nullptr);

// The unit written after the number at position, except a one-word "unit"
// that is an input symbol labelling the next value: "h" in "lon 7.69 h 239 m"
// or "lon=7.69 h=15 m" is the height's label, not hours.
std::optional<UnitReading> read_value_unit(const AskIndex& index, const std::vector<Token>& tokens,
                                           std::size_t position);

std::vector<ContextWord> value_context_words(const std::vector<Token>& tokens, std::size_t first, std::size_t extra,
                                             const TextSet* input_symbols = nullptr);

// Each distinct context word the set holds counts once, with the weight of
// its first occurrence, scaled by max(word weight, 0.5) when the word has one.
// `weights` may be null (no weights).
float context_score(const std::vector<ContextWord>& context, const WordSet& words, const AskIndex* weights);

// Repeatedly assigns the best positive cell unless a rival in its row or
// column, times the margin, beats it; a beaten row or column is blocked.
ScoreAssignment assign_by_scores(const ScoreMatrix& matrix, float margin);

}  // namespace qv
