// A value the question states beside an input that already holds one: the
// unit written as a word ("12 minutes"), the plain limits that take a
// quantity in the data's own unit, and the two values of one input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// The unit after the number at `position` when it is written as a word the
// unit tables know but the symbol reader does not ("12 minutes", "3 hours"):
// a unit, never a thing counted.
std::optional<UnitReading> unit_written_in_full(const std::vector<Token>& tokens, std::size_t position);
// The symbol of a unit written as a word ("minutes" gives "min", "degrees"
// "deg"); empty for any other word.
std::string unit_word_symbol(std::string_view lower_word);

// A plain input that bounds the answer ("maximum network distance or travel
// time", "distance threshold (coordinate units)") holds its value in the
// data's own unit, so any quantity may be its value ("within 12 min" beside
// a cutoff competes with it); a network's limit, only a quantity of the
// unit its lengths are said in.
bool plain_limit_takes(const ValueReaderState& s, const ReaderContext& c, const ProcedureInput& in,
                       const Dimension& dim);
// The input is such a plain limit, or a plain length in the coordinates'
// own unit (of no declared kind, not a list).
bool is_plain_limit(const ModelPack& pack, const ProcedureInput& in);

// "within 10 minutes ... cutoff = 10": the quantity states again the value a
// network's limit holds, in the network's unit (equal where no unit of the
// lengths is said); "a bearing of 45 degrees ... azimuth = 45", the value of
// an input in decimal degrees. Read once.
bool restates_plain_value(const ValueReaderState& s, const ReaderContext& c, std::size_t position,
                          const UnitReading& unit);

// "cutoff is given twice: 12 min and 10": a quantity no open input takes,
// beside the one filled input that takes it; none otherwise.
std::optional<std::string> given_twice(const ValueReaderState& s, const ReaderContext& c, const std::string& written,
                                       const Dimension& dim);

// "the top of a 12 m mast whose foot is at ..., 500 m": a quantity beside
// two filled inputs or more of its kind ("h0 = 500 m and h = 12000 m"),
// none open, may make one of their values with the value it holds (a height
// on a height); the reader composes none, and names every value it would
// take. None otherwise.
std::optional<std::string> beside_held_values(const ValueReaderState& s, const ReaderContext& c, const std::string& written,
                                              const Dimension& dim);
}  // namespace qv
