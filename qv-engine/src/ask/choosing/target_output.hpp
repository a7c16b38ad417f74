// The output of a capability that a question asks for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/reader/reader_base.hpp"

namespace qv {

// The symbol of the one output the question's words single out, or nothing;
// with `everyday` (the reader's own reading), also by the everyday words
// below and by a result's own symbol in the asked name (a documented form
// names its result).
std::optional<std::string> find_target_output(const Procedure& procedure, const std::vector<Token>& tokens,
                                              bool everyday = false);

// The word of one of this capability's results that an everyday word asks
// for ("how far": its distance, "which direction": its azimuth, "how big":
// its area), or nothing when the word is none such or the capability gives
// no result of that kind.
std::optional<std::string> everyday_result_word(const Procedure& procedure, std::string_view normal_word);

// Whether the word is one of those everyday words, for any result.
bool is_everyday_result_word(std::string_view normal_word);

// What an asked phrase of one bare word of the capability's name asks ("UTM
// of 48.2, 16.4"): the coordinates its name gives ("... to UTM coordinates"),
// or, where the word names a system whose coordinates some capability gives,
// nothing of a result that says it only before a noun of its own ("UTM zone
// number").
enum class BareNameAsks { Other, Coordinates, NoResult };
BareNameAsks bare_name_asks(const Procedure& procedure, const std::vector<Token>& tokens);

// Asked words in normal form with the pieces of hyphenated words, stop words
// and dataset words left out; repeats kept.
std::vector<std::string> target_words(const std::vector<Token>& tokens);

}  // namespace qv
