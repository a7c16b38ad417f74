// The result a question names, matched against a capability's results by
// their own names: "only the northing", "just the slope in percent", "the
// mean centre" (the point whose x and y the capability gives).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/reader/reader_base.hpp"

namespace qv {

// How closely one result's words match the named words: first those of its
// own name (its meaning before any explanation, and its symbol), then all
// the words it is known by.
struct ResultMatch {
    std::size_t own = 0;
    std::size_t known = 0;
    bool operator==(const ResultMatch&) const = default;
    auto operator<=>(const ResultMatch&) const = default;
};

// Normal forms of the named words that can name a result: stop words and
// words that name data as such left out, hyphenated words in their pieces.
std::vector<std::string> result_naming_words(const std::vector<std::string>& words);

// How the output matches the named words (normal forms, as above).
ResultMatch match_result(const ProcedureOutput& out, const std::vector<std::string>& named);

// The one output the named words name by its own name, or nothing. Outputs
// that tie and differ only in what they are of ("x of the mean centre",
// "y of the mean centre") are the parts of the one thing named, which heads
// with its first part.
std::optional<std::string> result_named(const Procedure& p, const std::vector<std::string>& named);

// The one output whose own name is the words as said, small words and all
// ("up coordinate", whose "up" names no result alone); none otherwise.
std::optional<std::string> result_named_exactly(const Procedure& p, const std::vector<std::string>& words);

// The named words (normal forms, as above) that no result of the
// capability and no word of its name holds, units apart: "velocity" and "z"
// beside geocentric X, Y, Z hold "z" only.
std::vector<std::string> words_naming_no_result(const Procedure& p, const std::vector<std::string>& named);

// Whether the output's own name holds every one of the words.
bool own_name_holds(const ProcedureOutput& out, const std::vector<std::string>& named);

// The result a phrase opening the question or following a ":" or a
// sentence mark names by its own name, every word of it ("exposure index"
// in "Segregation: exposure index of ..."); none when no phrase does. A
// phrase that labels a value ("easting 452482") names no result.
std::optional<std::string> result_named_in_a_phrase(const Procedure& p, const std::vector<Token>& tokens);

// The words of the unit the asking clause asks its result in: those after
// its "in" ("in per cent", "in %" as percent); none when it says none.
std::vector<std::string> asked_unit_phrase(const std::vector<Token>& tokens);

// The words a question restricts its answer to: the phrase after "only",
// "just", "solely" or "merely", or before "alone" or a closing "only", up
// to the first word that relates it to something else ("of", "for", ...);
// no words when the question restricts nothing. `opens` tells a restriction
// that opens its clause or closes it ("..., only the northing", "northing
// alone") from one inside a sentence ("I only need the northing", "the
// export only has the UTM"), which may restrict what a verb says.
struct RestrictedResult {
    std::vector<std::string> words;
    // every word said of the results kept, from the first determiner on, and
    // of the ones joined by "and": "velocity in the Z axis", not "Z axis" alone;
    // none for words before "alone" ("how many stand alone" may say no result)
    std::vector<std::string> said;
    // the words through what the result is of ("longitude of the cell centre")
    std::vector<std::string> wide;
    bool opens = false;
};
RestrictedResult restricted_result_words(const std::vector<Token>& tokens);

}  // namespace qv
