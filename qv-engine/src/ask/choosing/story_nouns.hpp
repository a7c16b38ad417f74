// Whether a word of the question names another capability by its place, or
// is only a word of that capability's texts that the person's story happens
// to use ("store" of the Huff model, "range" of a variogram, "line" of a
// rhumb line): the thing located, the place and the purpose are the
// person's own, whatever the word.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// The word a doubt of a word quotes ("the question asks about 'store', ..."),
// or empty.
std::string doubted_word(const WordDoubt& d);

// Whether the question names the capability `rival_key` by `word` where a
// word names a method: at a method's place ("by the X", "X-weighted",
// "using X", "the X projection", the noun of a method itself unless values
// follow it), or in a phrase of the capability's name
// said whole ("Huff model", "loxodrome") or one of its keywords of two words
// or more said whole ("line of sight"); a direction word, a convention,
// anywhere. Anywhere else the word is a noun of
// the person's story, which names that capability only where it could read
// the question.
bool names_rival_by_place(const ModelPack& pack, const std::vector<Token>& tokens, std::string_view rival_key,
                          const std::string& word);

// "the closest store", "the nearest PHC": the asked noun after a word that
// ranks by this capability's own result (closest, nearest, farthest) is
// the thing the ranking picks, told by the person's own word.
bool names_the_ranked_thing(const ReaderContext& c, const std::vector<std::string>& head, const std::string& word);

// "using zorbel", "via a zorbel": the word right after a word that brings a
// method in (an article between), heading the phrase it brings in.
bool introduced_as_method(std::span<const Token> tokens, std::size_t i);

// "Stores at nodes 2 and 5. ... For each node, the closest store by road and
// the distance?": a question whose first sentence states (ends with a full
// stop) and whose last asks, naming the reading's result with no word that
// no capability uses, asks there; the opening phrase is the person's story,
// not the asked phrase.
bool opening_is_a_statement(const ReaderContext& c, const CandidateReading& r);

}  // namespace qv
