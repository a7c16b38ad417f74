/*
 * Works out the unit an input expects from the bracket that closes its meaning, and compares other
 * units with it. unit_of_meaning does the parsing, written_in_meaning_unit tests a given unit
 * against the result, and reads_letter_as_input_unit uses that test to see whether a reading has
 * already placed a typed value under the same unit. An input whose meaning ends in no readable
 * unit matches nothing.
 */
#include "qv-engine/src/ask/placement/meaning_units.hpp"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/engine/engine.hpp"

namespace qv {

namespace {

// The names of SI units that the pack's meanings write out and the reader's
// table of unit words (lengths) does not hold, with their symbols.
struct SiName {
    std::string_view name;
    std::string_view symbol;
};
constexpr SiName kSiNames[] = {{"kelvin", "K"},  {"kelvins", "K"},   {"second", "s"},     {"seconds", "s"},
                               {"watt", "W"},    {"watts", "W"},     {"kilogram", "kg"}, {"kilograms", "kg"},
                               {"radian", "rad"}, {"radians", "rad"}, {"steradian", "sr"}, {"hertz", "Hz"}};

}  // namespace

std::optional<ParsedUnit> unit_of_meaning(const ProcedureInput& in) {
    const std::string& m = in.meaning;
    if (m.empty() || m.back() != ')') return std::nullopt;
    // the bracket that the last one closes, brackets within it counted
    std::size_t depth = 0, open = std::string::npos;
    // Scans backwards, so in "x (a (b))" the depth goes 1, 2, 1, 0 and the outer bracket is found,
    // giving "a (b)".
    for (std::size_t k = m.size(); k-- > 0;) {
        if (m[k] == ')') ++depth;
        if (m[k] == '(' && --depth == 0) {
            open = k;
            break;
        }
    }
    if (open == std::string::npos) return std::nullopt;
    const std::string inside = m.substr(open + 1, m.size() - open - 2);
    for (const SiName& si : kSiNames) {
        if (inside == si.name) {
            const UnitParse parsed = parse_unit(si.symbol);
            return parsed.unit;
        }
    }
    // The leading "1" gives the unit reader a number to read a unit after.
    const std::vector<Token> tokens = tokenize_text("1 " + inside);
    const std::optional<UnitReading> unit = read_unit_tokens(tokens, 0);
    // The unit must take up the whole bracket: "(m)" gives two tokens, the number and one unit
    // token, and passes, while words left over after a unit make it no unit.
    if (!unit || unit->token_count + 1 != tokens.size()) return std::nullopt;
    return unit->parsed;
}

bool written_in_meaning_unit(const ProcedureInput& in, const ParsedUnit& unit) {
    const std::optional<ParsedUnit> own = unit_of_meaning(in);
    // Sharing a dimension is not enough: m and km differ in factor and fail. Units with an offset,
    // such as degrees Celsius, fail even against themselves.
    return own && dimension_eq(own->dim, unit.dim) && own->offset == 0.0 && unit.offset == 0.0 &&
           std::fabs(own->factor - unit.factor) <= 1e-12 * std::fabs(own->factor);
}

// True when some input of the reading holds the typed number itself and its meaning names the
// typed unit.
bool reads_letter_as_input_unit(const ModelPack& pack, const CandidateReading& reading, const TypedThing& thing) {
    if (thing.unit.empty()) return false;
    const UnitParse letter = parse_unit(thing.unit);
    const Procedure* p = find_procedure_by_key(pack.procedures, reading.key);
    if (!letter || !p) return false;
    for (const NamedInput& placed : reading.inputs) {
        const ProcedureInput* in = nullptr;
        for (const ProcedureInput& candidate : p->inputs) {
            if (candidate.symbol == placed.name) in = &candidate;
        }
        if (!in || !written_in_meaning_unit(*in, *letter.unit)) continue;
        // Integers are widened to compare with the typed value; other kinds of value cannot match.
        const bool number = placed.value.kind() == InputValue::Kind::Float || placed.value.kind() == InputValue::Kind::Integer;
        const double value = placed.value.kind() == InputValue::Kind::Float ? placed.value.as_float()
                             : number ? static_cast<double>(placed.value.as_integer())
                                      : 0.0;
        // The comparison is exact, so a value that was converted when it was placed no longer
        // matches the typed one.
        if (number && value == thing.value) return true;
    }
    return false;
}

}  // namespace qv
