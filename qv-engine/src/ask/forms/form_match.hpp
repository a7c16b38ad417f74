// Documented question forms as indexed, and the matching of a typed question
// against one: the question must have exactly the documented shape (the same
// number of tokens, the same words outside the value slots) and values of
// the documented kinds inside the slots, which are then read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"

namespace qv {

// [SECTION] Slot kinds: how a question token is read back as a value

struct NumericSlot {
    bool as_integer = false;  // a whole number of at most 9e15 read as an integer
};
struct PercentSlot {};       // the number divided by 100
struct LiteralSlot {         // the token's text, with " {suffix}" when a suffix is set
    std::string suffix;
    bool negate = false;
};
struct QuantitySlot {        // the number converted to SI from form_unit
    std::string form_unit;
};
struct ListElementSlot {     // one entry of a list token
    std::size_t entry_index = 0;
    bool as_integer = false;
};
struct WholeListSlot {};     // the whole list as JSON
struct ListTextSlot {        // the text inside the outer brackets, "[...]" again with bracket
    bool bracket = false;
};

using SlotKind = std::variant<NumericSlot, PercentSlot, LiteralSlot, QuantitySlot, ListElementSlot,
                              WholeListSlot, ListTextSlot>;

// One documented input: a fixed value, or the token position that carries it
// and how it is read.
struct FormSlot {
    std::string name;
    std::optional<JsonValue> fixed_value;  // set for a fixed slot
    SlotKind kind;                         // token slots only
    std::size_t position = 0;              // token slots only

    bool is_fixed() const { return fixed_value.has_value(); }
};

FormSlot fixed_form_slot(std::string name, JsonValue value);
FormSlot token_form_slot(std::string name, SlotKind kind, std::size_t position);

// One documented question as indexed.
struct FormIndexEntry {
    std::vector<Token> tokens;       // trimmed by trim_question_tokens
    std::vector<std::uint8_t> exact; // one per token: match only a token written the same way
    std::string outcome;             // documented outcome, or empty
    std::string key;                 // capability key of a solved form, else empty
    std::vector<FormSlot> slots;     // in the order values are handed back
    std::optional<std::string> target;
};

// A word token that must be written as documented: not a stop word, and
// shorter than 3 characters or with a capital after its first character
// ("km", "dB", "UTM", "WGS84", "pH").
bool is_exact_word(const Token& token);

// `text` without any Unicode white space.
std::string strip_whitespace(std::string_view text);

// Reads `question` (tokens already trimmed) by the entry's slots, one
// NamedInput per slot in slot order; nothing when the question does not have
// the entry's shape or a slot cannot read its value.
std::optional<std::vector<NamedInput>> match_form_tokens(const FormIndexEntry& entry,
                                                         std::span<const Token> question);

// What matching reads of an entry, borrowed: the same matching over tokens,
// flags and slots held elsewhere (a check's own tokens, when a slot is tried).
struct FormShape {
    std::span<const Token> tokens;
    std::span<const std::uint8_t> exact;
    std::span<const FormSlot> slots;
};
std::optional<std::vector<NamedInput>> match_form_shape(const FormShape& shape, std::span<const Token> question);

// Number of arrays along the chain of first entries: [1] is 1, [[1]] is 2.
std::size_t list_depth(const JsonValue& list);

}  // namespace qv
