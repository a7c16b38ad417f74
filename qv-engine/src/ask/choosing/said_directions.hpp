// The direction a restatement names, read through the languages' vocabulary
// tables: a point of the compass ("due west", "nordost", "north-east") or a
// side of the equator or of the prime meridian ("west of Greenwich", "a
// northern latitude", "Süd"). The phrase may open a longer saying ("i.e.
// north for 100 km"): where its words end is returned with it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

enum class SaidAs { Heading, Side };

struct SaidDirection {
    double towards = 0.0;             // degrees clockwise from north
    std::optional<WordClass> side;    // North ... West where one cardinal point is named
    std::optional<WordClass> axis;    // Latitude or Longitude where an axis word is said with it
    std::size_t end = 0;              // one past the phrase's last word
    std::string ambiguous;            // the languages' readings of a word the question leaves open; else empty
};

// The direction phrase opening tokens [begin, end), with nothing before it
// but words that introduce it ("which is", "due", "heading"): as a heading
// or as the side of a coordinate. `among` are the languages the question
// settles (0 for none). Nothing where the words open no such phrase, or
// the side is said of another place ("east of the city").
std::optional<SaidDirection> said_direction(const std::vector<Token>& t, std::size_t begin, std::size_t end, SaidAs as,
                                            LanguageSet among);

}  // namespace qv
