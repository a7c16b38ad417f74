// Indexing one documented question form of the pack: its tokens, and for a
// solved form the value slots, each either the token position where the
// question states the input's value (verified by the form's checks) or the
// documented value itself, fixed.
#pragma once

#include <optional>

#include "qv-engine/src/ask/forms/form_match.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// At most this many checks of a form are looked at.
inline constexpr std::size_t kMaxFormChecks = 32;

// The entry of one form, or nothing: no text "q"; a solved form without a key
// or an "inputs" object; a solved formula form whose unslotted input lacks a
// numeric "si".
std::optional<FormIndexEntry> read_form_entry(const ModelPack& pack, const JsonValue& form);

}  // namespace qv
