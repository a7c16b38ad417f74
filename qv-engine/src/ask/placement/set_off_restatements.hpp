// A value, unit, direction or choice said again right after it, set off
// from the sentence: in brackets ("4 cm (40 mm)"), between dashes ("power
// 2 — inverse-cube weighting —"), after "i.e." or "that is" ("a heading of
// 180°, i.e. north"), or after a comma where the words are a direction
// ("-74.006, west of Greenwich"). The person means one thing twice: the
// saying must agree with what was read, and once it does it is read with it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

enum class SetOff { Bracket, Dash, SaidAs, Comma };

struct SetOffSpan {
    SetOff by = SetOff::Bracket;
    bool closed = false;    // a bracket or a second dash ends it
    std::size_t said = 0;   // one past the last token of what is said again
    std::size_t open = 0;   // the first token of the setting off ("(", "—", "i", "that", ",")
    std::size_t begin = 0;  // the restatement's words
    std::size_t end = 0;    // one past them
    std::size_t close = 0;  // one past the closing mark, where one is written; else end
};

// Every restatement set off after a word or a value of the question.
std::vector<SetOffSpan> set_off_spans(const std::vector<Token>& tokens);

// The span's words as written ("inverse-cube weighting").
std::string span_text(const std::vector<Token>& tokens, std::size_t begin, std::size_t end);

// "4 cm (40 mm)", "1500 ft — 457.2 m —", "6.5 km, i.e. 6500 m": a quantity
// said again in another unit of the same dimension. Agreeing within a
// hundredth (a twentieth where it is said to be rounded), the restatement
// is read with the value; else
// the reading is in doubt, naming both. Runs before any value is placed.
// The same number said again with a word of its input ("zoom 12, that is a
// level-12 tile", "azimuth 180, i.e. due south") reads once, too.
void read_restated_quantities(ValueReaderState& s, const ReaderContext& c);

}  // namespace qv
