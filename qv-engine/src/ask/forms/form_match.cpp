/*
 * Matches a question's tokens against an indexed form and reads the values out of it. A first pass
 * compares the two position by position, by kind at slots and by text elsewhere, and a second pass
 * reads each slot in order. Failure in either pass gives nothing, never a partial result. Units,
 * suffixes and fixed values come from the form, so the question supplies only the tokens at slot
 * positions. A question that does not fit is an ordinary result, while an entry at odds with
 * itself causes a panic.
 */
#include "qv-engine/src/ask/forms/form_match.hpp"

#include <cmath>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/platform/panic.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

// Whole numbers up to this magnitude are read as integers.
constexpr double kMaxSlotInteger = 9e15;

std::optional<InputValue> numeric_value(double x, bool as_integer) {
    if (!std::isfinite(x)) return std::nullopt;
    if (!as_integer) return InputValue::real(x);
    // The limit of 9e15 lies below 2^53, about 9.007e15, so whole doubles in this range are exact
    // and the cast cannot overflow. A value of 12.5 is refused rather than rounded.
    if (x != std::trunc(x) || std::abs(x) > kMaxSlotInteger) return std::nullopt;
    return InputValue::integer(static_cast<std::int64_t>(x));
}

std::string literal_text(const Token& q, const LiteralSlot& slot) {
    std::string text = q.text;
    if (slot.negate) {
        // Leading plus signs go before the minus is added: "+5" becomes "-5". A token "-5" becomes
        // "--5", which the loop below reduces to "5".
        const std::size_t plus = text.find_first_not_of('+');
        text = "-" + (plus == std::string::npos ? std::string() : text.substr(plus));
    }
    // Each pass removes two characters, so the loop ends. It also runs when the slot does not
    // negate.
    for (std::size_t at; (at = text.find("--")) != std::string::npos;) text.erase(at, 2);
    if (!slot.suffix.empty()) text += " " + slot.suffix;
    return text;
}

// The value a token slot reads from the question token q (t is the entry's
// token at the same position).
std::optional<InputValue> read_slot(const SlotKind& kind, const Token& t, const Token& q) {
    const double x = q.value;
    if (const auto* s = std::get_if<NumericSlot>(&kind)) return numeric_value(x, s->as_integer);
    if (std::holds_alternative<PercentSlot>(kind)) return InputValue::real(x / 100.0);
    if (const auto* s = std::get_if<LiteralSlot>(&kind)) return InputValue::text(literal_text(q, *s));
    if (const auto* s = std::get_if<QuantitySlot>(&kind)) {
        // The unit is the form's: 5 with "km" gives 5 * 1000 + 0 = 5000. The unit words in the
        // question were already compared as plain tokens.
        UnitParse unit = parse_unit(s->form_unit);
        if (!unit) return std::nullopt;
        return InputValue::real(x * unit.unit->factor + unit.unit->offset);
    }
    // The remaining slot kinds all read a list, so a token that does not parse as one fails here
    // for each of them.
    std::optional<JsonValue> list = parse_list_value(q.text);
    if (!list) return std::nullopt;
    if (const auto* s = std::get_if<ListElementSlot>(&kind)) {
        if (s->entry_index >= list->items.size()) return std::nullopt;
        const JsonValue& entry = list->items[s->entry_index];
        if (entry.kind != JsonKind::Number) return std::nullopt;
        std::optional<double> y = json_number_f64(entry);
        if (!y) return std::nullopt;
        return numeric_value(*y, s->as_integer);
    }
    if (t.kind != TokenKind::List && std::holds_alternative<WholeListSlot>(kind)) return std::nullopt;
    std::optional<JsonValue> documented = parse_list_value(t.text);
    // Nesting must be as documented but the length is free: a form with [8, 6, 6, 3] accepts [1,
    // 2] and refuses [[1, 2]].
    if (!documented || list_depth(*documented) != list_depth(*list)) return std::nullopt;
    if (std::holds_alternative<WholeListSlot>(kind)) return InputValue::json(std::move(*list));
    const auto& s = std::get<ListTextSlot>(kind);
    std::string_view inner = trim_white_space(q.text);
    // The text reads as a list, so it holds at least its two brackets.
    inner = inner.substr(1, inner.size() - 2);
    // With `bracket` unset, "[1, 2]" is handed back as "1, 2", the style of the documented text.
    return InputValue::text(s.bracket ? "[" + std::string(inner) + "]" : std::string(inner));
}

// A slot position with ListElement slots: both tokens read as lists of the
// same length, the question's entries are numbers, and the entries that no
// slot reads agree.
bool list_elements_fit(const FormShape& entry, std::size_t i, const Token& t, const Token& q) {
    std::optional<JsonValue> documented = parse_list_value(t.text);
    std::optional<JsonValue> asked = parse_list_value(q.text);
    if (!documented || !asked || documented->items.size() != asked->items.size()) return false;
    // Marks the entries that some slot reads; the others are part of the form's wording. With [3,
    // 5, 8] and a slot on entry 1, the question may say [3, 9, 8] but not [4, 9, 8].
    std::vector<bool> read(asked->items.size(), false);
    for (const FormSlot& slot : entry.slots) {
        if (slot.is_fixed() || slot.position != i) continue;
        if (const auto* s = std::get_if<ListElementSlot>(&slot.kind); s && s->entry_index < read.size()) {
            read[s->entry_index] = true;
        }
    }
    for (std::size_t k = 0; k < asked->items.size(); ++k) {
        if (asked->items[k].kind != JsonKind::Number) return false;
        if (!read[k] && !list_numbers_agree(documented->items[k], asked->items[k])) return false;
    }
    return true;
}

bool plain_tokens_match(bool exact, const Token& t, const Token& q) {
    // Exactness on either side is enough to compare by spelling, so an exact word typed in the
    // question cannot match a looser word of the form.
    const bool same = (exact || is_exact_word(t) || is_exact_word(q)) ? t.text == q.text
                                                                      : t.kind == q.kind && t.lower == q.lower;
    if (same) return true;
    // Lists may differ in spacing, "[1,2]" against "[1, 2]", even where the exact flag is set.
    return t.kind == TokenKind::List && q.kind == TokenKind::List &&
           strip_whitespace(t.lower) == strip_whitespace(q.lower);
}

}  // namespace

// Setting fixed_value is what makes the slot fixed; its kind and position keep their defaults and
// are not read.
FormSlot fixed_form_slot(std::string name, JsonValue value) {
    FormSlot slot;
    slot.name = std::move(name);
    slot.fixed_value = std::move(value);
    return slot;
}

FormSlot token_form_slot(std::string name, SlotKind kind, std::size_t position) {
    FormSlot slot;
    slot.name = std::move(name);
    slot.kind = std::move(kind);
    slot.position = position;
    return slot;
}

bool is_exact_word(const Token& token) {
    // Stop words are let off first, because many are shorter than 3 characters and would otherwise
    // have to match in letter case.
    if (token.kind != TokenKind::Word || is_stop_word(token.lower)) return false;
    std::size_t pos = 0, chars = 0;
    bool capital_after_first = false;
    while (pos < token.text.size()) {
        const char32_t c = utf8_next(token.text, pos);
        // A capital in first place is ignored, since it may only mark the start of a sentence.
        // Characters are counted as code points, so "°C" has two although it takes three bytes.
        if (chars > 0 && uni_is_uppercase(c)) capital_after_first = true;
        ++chars;
    }
    return chars < 3 || capital_after_first;
}

std::string strip_whitespace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        if (!is_white_space_char(utf8_next(text, pos))) out.append(text.substr(at, pos - at));
    }
    return out;
}

// A value that is not an array has depth 0 and an empty array has depth 1. Only first entries are
// followed, so [1, [2]] also has depth 1.
std::size_t list_depth(const JsonValue& list) {
    std::size_t depth = 0;
    for (const JsonValue* v = &list; v->kind == JsonKind::Array; v = &v->items.front()) {
        ++depth;
        // Stops before the loop step calls front(), which is undefined on an empty vector.
        if (v->items.empty()) break;
    }
    return depth;
}

std::optional<std::vector<NamedInput>> match_form_tokens(const FormIndexEntry& entry,
                                                         std::span<const Token> question) {
    return match_form_shape(FormShape{entry.tokens, entry.exact, entry.slots}, question);
}

std::optional<std::vector<NamedInput>> match_form_shape(const FormShape& entry, std::span<const Token> question) {
    const std::size_t n = entry.tokens.size();
    if (question.size() != n) return std::nullopt;
    if (entry.exact.size() != n) panic("form entry: one exact flag per token expected");

    // Per position: 1 when token slots read it, 2 when one of them is a list element.
    std::vector<std::uint8_t> slotted(n, 0);
    for (const FormSlot& slot : entry.slots) {
        if (slot.is_fixed()) continue;
        if (slot.position >= n) panic("form entry: slot position past the tokens");
        // The value 3 sets both bits. They are combined with |= because several slots may read the
        // same token, such as two entries of one list.
        slotted[slot.position] |= std::holds_alternative<ListElementSlot>(slot.kind) ? 3 : 1;
    }

    for (std::size_t i = 0; i < n; ++i) {
        const Token& t = entry.tokens[i];
        const Token& q = question[i];
        if (slotted[i]) {
            // At a slot only the kind of token must agree here; whether its value can be used is
            // decided when the slot is read.
            if (t.kind != q.kind) return std::nullopt;
            if ((slotted[i] & 2) && !list_elements_fit(entry, i, t, q)) return std::nullopt;
        } else if (!plain_tokens_match(entry.exact[i] != 0, t, q)) {
            return std::nullopt;
        }
    }

    std::vector<NamedInput> values;
    values.reserve(entry.slots.size());
    // Reading starts only after the whole shape has matched, so every slot position is known to
    // exist in the question.
    for (const FormSlot& slot : entry.slots) {
        if (slot.is_fixed()) {
            values.push_back(NamedInput{slot.name, json_to_input_value(*slot.fixed_value)});
            continue;
        }
        std::optional<InputValue> value = read_slot(slot.kind, entry.tokens[slot.position], question[slot.position]);
        if (!value) return std::nullopt;
        values.push_back(NamedInput{slot.name, std::move(*value)});
    }
    return values;
}

}  // namespace qv
