// A plain-number input whose meaning names, in brackets, the unit its
// values are taken in ("band constant K2 (kelvin)"): a value written in that
// very unit is the number as it stands; any other unit, one of the same kind
// with another scale or an offset ("°C") among them, is no such value.
#pragma once

#include <optional>

#include "qv-engine/src/ask/reader/reading.hpp"
#include "qv-engine/src/ask/notation/typed_things.hpp"
#include "qv-engine/src/pack/pack.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

// The unit the input's meaning names in its last brackets, when they hold a unit and nothing else.
std::optional<ParsedUnit> unit_of_meaning(const ProcedureInput& in);

// Whether `unit` is the unit the input's meaning names: same kind, same scale, no offset.
bool written_in_meaning_unit(const ProcedureInput& in, const ParsedUnit& unit);

// A number followed by a letter that may count thousands or name a unit
// ("1321.0789 K"), which the reading placed, as that number, in an input
// taken in the unit the letter names: the letter is that unit.
bool reads_letter_as_input_unit(const ModelPack& pack, const CandidateReading& reading, const TypedThing& thing);

}  // namespace qv
