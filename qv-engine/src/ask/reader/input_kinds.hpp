// What each input of a capability takes, as the reader weighs a number of
// the question against it: its quantity kind, the thing it counts when it is
// a count, whether it is a limit, and the role it plays between two places.
//
// The record is read from what the pack already says of the input (its kind,
// type, meaning and words), so that one table, the pack, says it: "number of
// pixels across track" counts pixels, "populations of the settlements" is a
// population, "latitude of the local origin (decimal degrees)" is an angle of
// the origin, "maximum network distance" is a limit. All functions are pure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/pack/pack.hpp"

namespace qv {

enum class InputQuantity : std::uint8_t {
    Plain,       // a number of no kind named (a scale factor, an exponent, a nugget)
    Length,
    Angle,       // in degrees: a latitude, a bearing, a sun elevation
    Dimensioned, // another quantity with a dimension of the pack's kinds (an area, a time)
    Count,       // how many things: `counts` names them
    Population,  // how many people live somewhere
    Ratio,       // a share or a reflectance, from 0 to 1
    Money,
    Index,       // an item named by its number: a node, a row, a zone, a day of the year
    Text,        // a code as written (a geohash)
    Choice,      // one of the input's named choices
};

enum class InputRole : std::uint8_t {
    None,
    Origin,    // the local origin of a frame, the origin node of a trip
    Observer,  // the place looked from
    Target,    // the place looked at
    From,      // the first of two places: the start
    To,        // the second: the end, the destination
    Centre,    // the centre a projection or a pattern is taken about
};

struct InputKind {
    std::string symbol;
    InputQuantity kind = InputQuantity::Plain;
    std::string counts;  // the normal form of the thing counted ("pixel", "facility"); empty unless a count
    bool limit = false;  // a bound the answer keeps within ("maximum network distance", "threshold")
    InputRole role = InputRole::None;
    bool list = false;  // a list, a matrix or a network: the kind is that of each of its values
};

// The record of one input of the pack.
InputKind input_kind(const ModelPack& pack, const ProcedureInput& in);

// The records of a capability's inputs, in declared order.
std::vector<InputKind> input_kinds(const ModelPack& pack, const Procedure& p);

// Whether a count of `noun` (any form: "pixels", "Pixel", "px") counts the
// input's own thing: the noun is the thing it counts or a short form of it,
// and a count of people is a population's.
bool counts_inputs_thing(const InputKind& kind, std::string_view noun);

std::string_view input_quantity_name(InputQuantity kind);

}  // namespace qv
