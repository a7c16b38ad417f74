// One reading of a question by one capability, as the readers make it and
// the ask entry ranks and chooses it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qv-engine/src/engine/engine.hpp"

namespace qv {

// An input the question does not state, filled with the value every GIS
// tool takes when none is named (the WGS84 ellipsoid), and why.
struct AssumedInput {
    std::string symbol;
    std::string value;
    std::string why;
};

inline constexpr std::string_view kNoEllipsoidNamed = "WGS84, since the question names no ellipsoid";

// The doubt of a reading whose question asks for none of its results.
inline constexpr std::string_view kNoResultNamed = "the question does not name a result this capability gives";

// A doubt that rests on words alone: a word this capability does not use,
// or one it shares with nothing the question asks. It stands only while a
// rival capability (one that uses the word) reads the question's typed
// things as completely; otherwise the word is context.
struct WordDoubt {
    std::string text;                 // as written in the reading's doubts
    std::vector<std::string> rivals;  // keys of the capabilities that use the word
    std::vector<std::string> named;   // those of them whose name or keywords use it
    bool unsaid = false;              // a word that tells this capability from rivals[0] is not said
    bool asked = false;               // the word is asked for ("easting" of a zone): a result, not context
    bool asked_symbol = false;        // asked as a symbol no result of this capability has ("what is K")
    bool asked_thing = false;         // asked by a word of the field that no result of this capability has
};

// A stated value that no input received: where it stands, as written, and
// what it is. A value that could have filled an input of the capability
// blocks the reading; any other is context, set aside and said in the notes.
struct LeftoverValue {
    std::size_t position = 0;  // its first token in the tokens the reader read
    std::string text;          // as written, with its unit: "14", "2231 m", "[1, 2]"
    std::string kind;          // what it is: a quantity kind ("length"), "number", "people", "question number"
    bool set_aside = false;    // context: it could fill no input of the capability
    bool named = false;        // the words beside it say what it is ("14 of us", "question 3")
};

struct CandidateReading {
    std::string key;
    std::vector<NamedInput> inputs;
    std::vector<std::string> needs;  // input symbols still without a value
    std::vector<std::string> doubt;  // why the reading may not be what the question means
    std::vector<AssumedInput> assumed;  // inputs the question left to their convention
    // values the question states beside an input that the capability does not use, and why
    std::vector<AssumedInput> unused;
    std::vector<std::string> notes;     // what the question stated that the answer reads otherwise
    std::vector<WordDoubt> word_doubts;  // the doubts above that rest on words alone
    std::optional<std::string> target;
    // the units the question asks results in, one of each quantity ("nmi", "m^2"): the
    // answer's values of that quantity are given in it
    std::vector<std::string> result_units;
    std::uint64_t unread = 0;        // stated values placed in no input that could fill one
    std::vector<LeftoverValue> left_over;  // every stated value placed in no input, in reading order
    bool asks_result = false;        // the asked words name the target output, or the question names the capability
    bool negations_weighed = false;  // the reader weighed the question's negating words for this capability
    bool names_another_method = false;  // the question names a method another capability computes
    bool asks_an_input = false;  // the asked name is one of this capability's inputs, not a result
    bool pairs_unread = false;   // points written as pairs were left, though it takes points
    // a negation of this capability's words, doubted once the words are weighed
    std::optional<std::string> negation_doubt;
    float score = 0.0f;
    float reader_score = 0.0f;

    bool complete() const { return needs.empty() && unread == 0 && doubt.empty(); }
};

// Counts a value no input received: one that could fill an input in
// `unread`, every one in `left_over`.
inline void leave_unplaced(CandidateReading& r, LeftoverValue v) {
    if (!v.set_aside) r.unread += 1;
    r.left_over.push_back(std::move(v));
}

}  // namespace qv
