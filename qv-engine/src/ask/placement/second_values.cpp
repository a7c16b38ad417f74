/*
 * Judges what a quantity stated in the question can mean beside the inputs that already hold
 * values in s.filled. A unit word is first turned into a parsed unit. plain_limit_takes then says
 * whether a limit with no unit of its own could hold the quantity, and takes_quantity widens that
 * to declared kinds, degrees and coordinate units. restates_plain_value compares the numbers
 * themselves, while given_twice and beside_held_values word a message when no input is open. The
 * reader's state is only read here, so the answers depend on what is filled when they are called.
 */
#include "qv-engine/src/ask/placement/second_values.hpp"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>
#include <unordered_map>

#include "qv-engine/src/ask/notation/notation_text.hpp"
#include "qv-engine/src/ask/notation/pasted_edges.hpp"
#include "qv-engine/src/ask/placement/coordinate_units.hpp"
#include "qv-engine/src/ask/placement/network_nodes.hpp"
#include "qv-engine/src/ask/reader/input_kinds.hpp"
#include "qv-engine/src/text/message_text.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

bool has_edges(const Procedure& p) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.type == "edges") return true;
    }
    return false;
}

// Text and Json hold no number to compare: they give nothing, never 0, so they cannot match a
// stated zero.
std::optional<double> held_number(const InputValue& v) {
    if (v.kind() == InputValue::Kind::Float) return v.as_float();
    if (v.kind() == InputValue::Kind::Integer) return static_cast<double>(v.as_integer());
    return std::nullopt;
}

// Json gives an empty text, and both message builders below then stay silent rather than name a
// value they cannot show.
std::string held_text(const InputValue& v) {
    switch (v.kind()) {
    case InputValue::Kind::Text: return v.as_text();
    case InputValue::Kind::Float: return number_text(v.as_float());
    case InputValue::Kind::Integer: return std::to_string(v.as_integer());
    case InputValue::Kind::Json: break;
    }
    return {};
}

bool takes_quantity(const ValueReaderState& s, const ReaderContext& c, const ProcedureInput& in, const Dimension& dim) {
    const Dimension* d = kind_dimension(c.pack, in.kind);
    // Degrees are looked for in the meaning only when the kind declares no dimension; a declared
    // dimension decides by itself in the test below.
    const bool in_degrees = !d && in.type == "number" && in.meaning.find("degrees") != std::string::npos &&
                            dimension_eq(dim, whole_dimension({0, 0, 0, 0, 0, 0, 0, 1}));
    return (d && dimension_eq(*d, dim)) || in_degrees || states_in_coordinate_units(in, dim) ||
           plain_limit_takes(s, c, in, dim);
}

}  // namespace

// The match is exact, so the word must already be in lower case. The network's unit names are
// asked first, and the angle words only when they give nothing.
std::string unit_word_symbol(std::string_view lower_word) {
    std::string symbol = network_unit_name(lower_word);
    if (!symbol.empty()) return symbol;
    if (lower_word == "degree" || lower_word == "degrees") return "deg";
    if (lower_word == "radian" || lower_word == "radians") return "rad";
    return {};
}

// "12 minutes": the word becomes "min", which is parsed in its place, and the count of 1 covers
// the single word after the number. The space is required, so "12minutes" gives nothing here.
std::optional<UnitReading> unit_written_in_full(const std::vector<Token>& tokens, std::size_t position) {
    const std::size_t next = position + 1;
    if (next >= tokens.size() || tokens[next].kind != TokenKind::Word || !tokens[next].space_before) return std::nullopt;
    // a symbol ("min", "h") is the symbol reader's; only a name written out is read here
    if (parse_unit(tokens[next].text)) return std::nullopt;
    const std::string symbol = unit_word_symbol(tokens[next].lower);
    if (symbol.empty()) return std::nullopt;
    const UnitParse parsed = parse_unit(symbol);
    if (!parsed) return std::nullopt;
    return UnitReading{symbol, 1, *parsed.unit};
}

bool plain_limit_takes(const ValueReaderState& s, const ReaderContext& c, const ProcedureInput& in,
                       const Dimension& dim) {
    if (!is_plain_limit(c.pack, in) || is_dimensionless(dim)) return false;
    if (!has_edges(c.procedure)) return true;
    // a network whose lengths' unit is said bounds in that unit's quantity:
    // over walking minutes, "about 600 m" is no second limit
    const std::string lengths = !s.edge_unit.empty() ? s.edge_unit : stated_network_unit(c.tokens);
    const UnitParse unit = lengths.empty() ? UnitParse{} : parse_unit(lengths);
    // With no unit for the lengths, or one that does not parse, there is nothing to compare and
    // any quantity with a dimension is taken. The test of `unit` must come before its dimension is
    // read.
    return lengths.empty() || !unit || dimension_eq(unit.unit->dim, dim);
}

bool is_plain_limit(const ModelPack& pack, const ProcedureInput& in) {
    if (kind_dimension(pack, in.kind) || (in.type != "number" && in.type != "integer")) return false;
    if (coordinate_unit_power(in) == 1) return true;  // a length in the coordinates' unit ("bandwidth h")
    // asked for each quantity left over in each reading: the input's record
    // is kept per input on each thread (checked against its texts)
    struct Kept {
        // The key is only an address, which another input may come to occupy. These copies of the
        // texts expose a stale record, which is then worked out again and overwritten.
        std::string meaning;
        std::string kind;
        bool plain_limit = false;
    };
    thread_local std::unordered_map<const ProcedureInput*, Kept> kept;
    auto it = kept.find(&in);
    if (it == kept.end() || it->second.meaning != in.meaning || it->second.kind != in.kind) {
        const InputKind k = input_kind(pack, in);
        it = kept.insert_or_assign(&in, Kept{in.meaning, in.kind, k.limit && !k.list && k.kind == InputQuantity::Plain}).first;
    }
    return it->second.plain_limit;
}

bool restates_plain_value(const ValueReaderState& s, const ReaderContext& c, std::size_t position,
                          const UnitReading& unit) {
    // Below, a value is converted by a factor alone, which cannot carry a unit whose zero is
    // shifted.
    if (unit.parsed.offset != 0.0) return false;
    const double value = c.tokens[position].value;
    if (!std::isfinite(value)) return false;
    // "a bearing of 45 degrees ... azimuth = 45": an angle an input in decimal degrees holds
    // (the only such input: of a latitude and a bearing, an equal value may be either's)
    if (dimension_eq(unit.parsed.dim, whole_dimension({0, 0, 0, 0, 0, 0, 0, 1}))) {
        const ProcedureInput* angle = nullptr;
        for (const ProcedureInput& in : c.procedure.inputs) {
            if (kind_dimension(c.pack, in.kind) || in.meaning.find("degrees") == std::string::npos) continue;
            if (angle) return false;
            angle = &in;
        }
        if (angle) {
            const ProcedureInput& in = *angle;
            const auto held = s.filled.find(in.symbol);
            if (held == s.filled.end()) return false;
            const std::optional<double> number = held_number(held->second);
            // Both sides are compared in radians: 45 degrees and a held 45 each come to about
            // 0.7854.
            return number && numbers_close(value * unit.parsed.factor, *number * (std::numbers::pi / 180.0), 1e-9);
        }
        return false;
    }
    if (!has_edges(c.procedure)) return false;
    const std::string lengths = !s.edge_unit.empty() ? s.edge_unit : stated_network_unit(c.tokens);
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (!plain_limit_takes(s, c, in, unit.parsed.dim)) continue;
        const auto held = s.filled.find(in.symbol);
        // An open limit is passed over here, since another filled one may still hold the value.
        if (held == s.filled.end()) continue;
        const std::optional<double> number = held_number(held->second);
        // the lengths' unit unsaid, the limit's own unit is theirs
        const std::optional<double> factor = lengths.empty() ? std::optional<double>(1.0)
                                                              : limit_in_lengths_unit(unit.unit_text, lengths);
        // With lengths in minutes, "600 s" has the factor 1/60 and so matches a held 10.
        if (number && factor && numbers_close(value * *factor, *number, 1e-9)) return true;
    }
    return false;
}

std::optional<std::string> given_twice(const ValueReaderState& s, const ReaderContext& c, const std::string& written,
                                       const Dimension& dim) {
    const ProcedureInput* filled = nullptr;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (!takes_quantity(s, c, in, dim)) continue;
        // One open input that could take the quantity is enough to give no message, whatever the
        // others hold.
        if (!s.filled.count(in.symbol)) return std::nullopt;  // an open input may be its place
        if (filled) return std::nullopt;                      // which of two, the words must say
        filled = &in;
    }
    if (!filled) return std::nullopt;
    // The lookup needs no check, because `filled` is only set to an input found in s.filled.
    const std::string held = held_text(s.filled.find(filled->symbol)->second);
    if (held.empty()) return std::nullopt;
    return filled->symbol + " is given twice: " + written + " and " + held;
}

std::optional<std::string> beside_held_values(const ValueReaderState& s, const ReaderContext& c, const std::string& written,
                                              const Dimension& dim) {
    std::vector<std::string> held;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (!takes_quantity(s, c, in, dim)) continue;
        const auto value = s.filled.find(in.symbol);
        if (value == s.filled.end()) return std::nullopt;  // an open input may be its place
        const std::string text = held_text(value->second);
        if (text.empty()) return std::nullopt;
        held.push_back(in.symbol + " = " + text);
    }
    // A single filled input is the case given_twice words; a value can be one of several only from
    // two on. For "12 m" beside the integers h0 = 500 and h = 12000, the message opens "12 m is of
    // the kind of h0 = 500 and h = 12000".
    if (held.size() < 2) return std::nullopt;
    return written + " is of the kind of " + join_texts(held, " and ") + ", which hold values already: a value made of " +
           written + " and one of those is not read here";
}

}  // namespace qv
