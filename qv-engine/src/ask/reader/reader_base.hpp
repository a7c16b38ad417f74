// What the question reader takes from the search and form index, in one
// place: tokens and word forms, unit and list values in text, the ask index
// and its look-ups, and a few small text helpers of the reader's own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/search/ask_cache.hpp"
#include "qv-engine/src/ask/search/ask_index.hpp"
#include "qv-engine/src/ask/forms/form_match.hpp"
#include "qv-engine/src/ask/search/search.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/pack/pack.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

// The weight of a word in the index, or nothing when the index has none.
std::optional<float> index_word_weight(const AskIndex& index, std::string_view word);

// Whether some capability of the pack has an input of this lower-cased symbol.
bool index_has_input_symbol(const AskIndex& index, std::string_view symbol);

// The procedure keys stored under an input signature, or null.
const std::vector<std::string>* index_signature_keys(const AskIndex& index, const InputSignature& signature);

// The code points of UTF-8 text (an invalid byte reads as U+FFFD).
std::u32string code_points(std::string_view text);

// `text` with every apostrophe (') removed.
std::string without_apostrophes(std::string_view text);

// The pieces of `text` between the separator, empty pieces kept.
std::vector<std::string> split_text(std::string_view text, char separator);

// A copy of `text` with every `from` byte replaced by `to`.
std::string replace_byte(std::string_view text, char from, char to);

// The kind's dimension when the kind is in the pack and not dimensionless.
const Dimension* kind_dimension(const ModelPack& pack, std::string_view kind);

// Whether an input (a result) of the procedure is a quantity of `dim`.
bool takes_dimension(const Procedure& p, const ModelPack& pack, const Dimension& dim);
bool gives_dimension(const Procedure& p, const ModelPack& pack, const Dimension& dim);

}  // namespace qv
