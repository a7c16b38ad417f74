// The texts and sizes of the answer card that need no window: the header's
// state, the computing time, cut value texts and the assumptions line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/src/app/compute.hpp"

namespace desk {

// Value texts longer than this many characters are cut for display.
inline constexpr std::size_t kDisplayValueLimit = 1500;
// A display text of this many characters or more takes the smaller sizes.
inline constexpr std::size_t kLongValueChars = 41;
// A card lower than this shows the first value in one row.
inline constexpr float kLargeValueMinCardHeight = 170.0f;

// Solved is an answer to what was asked (green); Example and NotComputed
// are said in a neutral style.
enum class AnswerState { Computing, Solved, Failed, Example, NotComputed };

struct AnswerHeading {
    AnswerState state = AnswerState::Computing;
    std::string text;
};

// The answer card's heading after a reading that did not answer the
// question, and over the answer the person computed from its form.
inline constexpr std::string_view kNotAnswered = "Question not answered";
inline constexpr std::string_view kFormAnswer = "Answer to the form";
inline constexpr std::string_view kWorkedExample = "Worked example";
inline constexpr std::string_view kNotComputed = "Not yet computed";

// What the values on the card were computed from: the worked example the
// form opened with, the question shown in the banner, or the form as the
// person left it (edited, or filled after a reading that did not answer).
enum class AnswerSource : std::uint8_t { WorkedExample, Question, Form };

struct CardFacts {
    AnswerSource source = AnswerSource::Question;
    bool refused = false;    // a refused reading waits for the person to compute the form
    bool outdated = false;   // the form changed since the answer was computed
    bool computing = false;
};

// The card's one title rule: "Question not answered" while a refused
// reading waits for the form; "Computing" before the first answer and while
// a changed form computes; "Not yet computed" for a form changed since its
// answer; for a solved answer "Answer" only when computed from the question
// in the banner, "Answer to the form" from the person's form and "Worked
// example" from the worked example; else the heading of its outcome.
AnswerHeading answer_heading(const std::optional<ComputeAnswer>& answer, const CardFacts& facts = {});

// The milliseconds of a computation: two decimals below 1, one below 100,
// none from 100 on, then " ms" ("12.3 ms").
std::string elapsed_text(double elapsed_ms);
// "12.3 ms on this computer".
std::string timing_label(double elapsed_ms);

// The value text as displayed: a list past 1500 characters is cut after its
// last whole value within them, with " … (n values)" (n counting every value
// of the whole list, nested ones too); any other text past 1500 characters
// is its first 1500 and " …". The whole text stays behind Copy.
std::string display_value_text(std::string_view text);

// Every bracketed list in `text` longer than `list_limit` characters cut as a
// display value is, to about that many; the text as a whole to at most
// `text_limit` characters and " …". Long answers hold lists of thousands of
// values that no one reads in a sentence, and the toolkit draws a text at
// most 16,384 glyphs long in one go (its 16-bit vertex indices).
std::string shorten_long_lists(std::string_view text, std::size_t list_limit = 300,
                               std::size_t text_limit = kDisplayValueLimit * 4);

// Sizes in points of the first value shown large (30 or 17), in the
// one-line row (22 or 15), by the display text's length in characters.
float large_value_size(std::string_view display_text);
float row_value_size(std::string_view display_text);

// "Assumes: a; b", or "" when there are none.
std::string assumptions_line(const std::vector<std::string>& assumptions);

}  // namespace desk
