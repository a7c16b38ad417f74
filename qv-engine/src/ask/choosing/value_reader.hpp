// The value reader: one question read as a question to one procedure.
#pragma once

#include <optional>
#include <vector>

#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reading.hpp"

namespace qv {

// Never fails: what cannot be read becomes a doubt, a need or an unread count.
// `text`, the question as typed, gives the lines of data pasted as rows.
CandidateReading read_input_values(const AskIndex& index, const ModelPack& pack, const Procedure& procedure,
                                   const std::vector<Token>& tokens, std::string_view text = {});

// The same reading, or nullopt as soon as a required input is left open: what
// a rival that counts only when it takes every input needs, at a part of the cost.
std::optional<CandidateReading> read_values_filling_inputs(const AskIndex& index, const ModelPack& pack,
                                                           const Procedure& procedure, const std::vector<Token>& tokens,
                                                           std::string_view text = {});

}  // namespace qv
