// The places in a question where a word says how something is computed,
// and so is weighed against the capability whatever the word: before the
// noun of a method ("the Freeman method", "a Besag transformation"), after
// a word that brings one in ("using kriging", "via Voronoi cells"), or
// joined to the word that makes a method of it ("population-weighted").
// A word elsewhere (the thing located, the place, the purpose: "the closest
// store", "where does water run") is the person's own and no doubt.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

enum class PlaceWord : unsigned char {
    MethodNoun,        // "method", "projection", "correction": a method is named before it
    MethodIntroducer,  // "using", "via", "by": a method is named after it
    MethodSuffix,      // "weighted", "based": joined to a word by a hyphen
    VariantWord,       // "oblique", "transverse": a form of a method, however written
};

struct PlaceWordRow {
    std::string_view spelling;  // lower case
    PlaceWord place;
};

std::span<const PlaceWordRow> place_word_rows();
bool is_place_word(std::string_view lower_word, PlaceWord place);

// Whether the word at `i` stands where a method is named.
bool in_method_place(std::span<const Token> tokens, std::size_t i);

// The method's suffix the word at `i` is joined to ("zorbel-weighted":
// "weighted"), or empty: the word names what the method weighs by.
std::string_view method_suffix_joined(std::span<const Token> tokens, std::size_t i);

// Whether the word at `i` ends a phrase that says how a line is computed,
// "by the great ellipse", "by a zorbel": its head noun.
bool heads_by_the_phrase(std::span<const Token> tokens, std::size_t i);

}  // namespace qv
