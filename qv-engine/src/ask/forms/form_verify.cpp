/*
 * Tests whether a candidate slot really reads its input, using a check: a second question with its
 * own documented inputs. The names at the changed token and the inputs that changed are collected
 * first, then each candidate reads the check's question and its value is compared with the
 * documented one. The results of all checks are applied to the candidate map together at the end.
 * Values are compared by meaning, so a number, list or text may be written differently and still
 * agree.
 */
#include "qv-engine/src/ask/forms/form_verify.hpp"

#include <algorithm>
#include <cmath>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/platform/panic.hpp"

namespace qv {

namespace {

// Documented values agree within this relative tolerance.
constexpr double kDocumentedTolerance = 1e-6;
// Numbers read from two texts agree within this one.
constexpr double kTextTolerance = 1e-9;

bool contains(const NameSet& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

double number_or_nan(const JsonValue& v) { return json_number_f64(v).value_or(NAN); }

// A text as a list, or wrapped in brackets as one ("1,2" reads as [1, 2]).
std::optional<JsonValue> text_as_list(const std::string& text) {
    // The text is tried as written first, since wrapping "[1, 2]" straight away would give [[1,
    // 2]].
    if (auto list = parse_list_value(text)) return list;
    return parse_list_value("[" + text + "]");
}

bool arrays_agree(const JsonValue& a, const JsonValue& b) {
    if (a.items.size() != b.items.size()) return false;
    for (std::size_t k = 0; k < a.items.size(); ++k) {
        // Entries are compared as plain values, and nested arrays come back here through
        // form_values_agree.
        if (!form_values_agree(a.items[k], b.items[k], false)) return false;
    }
    return true;
}

// The value a formula input compares as: {"si": x} from a text that starts
// with a number and optionally a unit.
std::optional<JsonValue> formula_si_value(const ModelPack& pack, std::string_view key, std::string_view name,
                                          const InputValue& value) {
    const Relation* relation = find_relation_by_key(pack, key);
    const RelationSymbol* symbol = relation ? find_relation_symbol(*relation, name) : nullptr;
    const QuantityKind* kind = symbol ? find_kind(pack, symbol->kind) : nullptr;
    // Only text is accepted, which is what the literal slots of formula forms produce.
    if (!kind || value.kind() != InputValue::Kind::Text) return std::nullopt;
    std::vector<Token> tokens = tokenize_text(value.as_text());
    if (tokens.empty() || tokens.front().kind != TokenKind::Number) return std::nullopt;
    double x = tokens.front().value;
    // With a unit, "5 km" gives {"si": 5000}; without one the number is taken to be in SI already.
    // The unit's dimension is not tested here, as formula_candidate did so when it made the slot.
    if (std::optional<UnitReading> unit = read_unit_tokens(tokens, 0)) {
        x = to_si_value(x, unit->parsed, kind->difference);
    }
    JsonValue si = json_object();
    json_set(si, "si", json_from_f64(x));
    return si;
}

// A text that every reading of form_values_agree takes as equal to itself:
// no number in it can be infinite, having no exponent and fewer than 300
// characters. Most documented values are compared with an equal copy.
bool agrees_with_itself(std::string_view text) {
    if (text.size() >= 300) return false;
    for (std::size_t k = 1; k < text.size(); ++k) {
        const char c = text[k], before = text[k - 1];
        // An "e" counts as an exponent only after a digit or a point, so "2e5" is turned down and
        // "5 metre" is not. Turning a text down costs only time, because the full comparison then
        // decides.
        if ((c == 'e' || c == 'E') && ((before >= '0' && before <= '9') || before == '.')) return false;
    }
    return true;
}

}  // namespace

// Returns the first symbol of that name, or null. The pointer refers into `relation` and is valid
// no longer than its symbols are.
const RelationSymbol* find_relation_symbol(const Relation& relation, std::string_view name) {
    for (const RelationSymbol& s : relation.symbols) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Both spans must hold at least `to` tokens, as no bounds are checked. Spelling is compared, so
// "5" and "5.0" count as different.
std::vector<std::size_t> differing_token_positions(std::span<const Token> a, std::span<const Token> b,
                                                   std::size_t from, std::size_t to) {
    std::vector<std::size_t> out;
    for (std::size_t i = from; i < to; ++i) {
        if (a[i].text != b[i].text) out.push_back(i);
    }
    return out;
}

// More than one name comes back when several inputs read entries of the same list token.
NameSet candidates_at_position(const CandidateMap& map, std::size_t position) {
    NameSet names;
    for (const auto& [name, place] : map) {
        if (place.position == position) names.push_back(name);
    }
    return names;
}

// An input counts as changed if its value differs or if only one side has it. Form inputs a=1, b=2
// against check inputs a=1, c=3 give b and c.
NameSet changed_input_names(const JsonValue& form_inputs, const JsonValue& check_inputs, bool is_formula) {
    NameSet changed;
    for (const JsonMember& m : form_inputs.members) {
        const JsonValue* other = json_get(check_inputs, m.key);
        if (!other || !form_values_agree(m.value, *other, is_formula)) changed.push_back(m.key);
    }
    for (const JsonMember& m : check_inputs.members) {
        if (!json_get(form_inputs, m.key) && !contains(changed, m.key)) changed.push_back(m.key);
    }
    return changed;
}

bool verify_slot_candidates(const NameSet& names, const NameSet& changed, const CandidateMap& map,
                            const ModelPack& pack, std::string_view form_key,
                            std::span<const Token> check_tokens, const JsonValue& check_inputs,
                            bool is_formula) {
    for (const std::string& name : names) {
        // A candidate whose input kept its value while its token changed does not read that token.
        if (!contains(changed, name)) return false;
        auto it = map.find(name);
        if (it == map.end()) panic("slot verification: a candidate name without a candidate");

        // The trial entry: the check's own tokens, no exact flags, the one slot.
        const std::vector<std::uint8_t> exact(check_tokens.size(), 0);
        const FormSlot slot = token_form_slot(name, it->second.kind, it->second.position);
        // The check's tokens serve as both form and question, so the words around the slot match
        // themselves and only the reading of the slot is on trial.
        std::optional<std::vector<NamedInput>> read =
            match_form_shape(FormShape{check_tokens, exact, std::span<const FormSlot>(&slot, 1)}, check_tokens);
        if (!read || read->empty()) return false;

        std::optional<JsonValue> compared;
        const InputValue& value = read->front().value;
        if (is_formula) {
            // The formula slot yields text such as "7 km", which has to become an "si" object
            // before it can be compared with the documented input.
            compared = formula_si_value(pack, form_key, name, value);
        } else {
            compared = input_value_to_json(value);
        }
        const JsonValue* documented = json_get(check_inputs, name);
        if (!compared || !documented) return false;
        // A slot learnt from "5 km" as 5000 reads 7 * 1000 = 7000 from a check saying "7 km", and
        // passes if the check documents 7000.
        if (!form_values_agree(*compared, *documented, is_formula)) return false;
    }
    return true;
}

void keep_verified_candidates(CandidateMap& map, const NameSet& verified, const NameSet& rejected) {
    std::erase_if(map, [&](const auto& entry) {
        // One rejection outweighs any number of verifications, and a name that no check verified
        // is dropped as well.
        return !contains(verified, entry.first) || contains(rejected, entry.first);
    });
}

// Decides whether two documented values mean the same. The cases run from strict to loose, and the
// order matters: texts are tried as lists before they are compared token by token.
bool form_values_agree(const JsonValue& a, const JsonValue& b, bool is_formula) {
    if (is_formula) {
        const JsonValue* sa = json_get(a, "si");
        const JsonValue* sb = json_get(b, "si");
        if (!sa || !sb || sa->kind != JsonKind::Number || sb->kind != JsonKind::Number) return false;
        return numbers_close(number_or_nan(*sa), number_or_nan(*sb), kDocumentedTolerance);
    }
    // A shortcut for equal texts, which skips parsing. Texts that might hold an infinite number go
    // on to the full comparison.
    if ((a.kind == JsonKind::Number || a.kind == JsonKind::String) && a.kind == b.kind && a.text == b.text &&
        agrees_with_itself(a.text)) {
        return true;
    }
    if (a.kind == JsonKind::Number && b.kind == JsonKind::Number) {
        return numbers_close(number_or_nan(a), number_or_nan(b), kDocumentedTolerance);
    }
    if (a.kind == JsonKind::Array && b.kind == JsonKind::Array) return arrays_agree(a, b);
    // A list may be documented as text on one side and as an array on the other: "1,2" agrees with
    // [1, 2].
    if (a.kind == JsonKind::String && b.kind == JsonKind::Array) {
        std::optional<JsonValue> list = text_as_list(a.text);
        return list && arrays_agree(*list, b);
    }
    if (a.kind == JsonKind::Array && b.kind == JsonKind::String) {
        std::optional<JsonValue> list = text_as_list(b.text);
        return list && arrays_agree(a, *list);
    }
    if (a.kind == JsonKind::String && b.kind == JsonKind::String) {
        std::optional<JsonValue> la = text_as_list(a.text);
        std::optional<JsonValue> lb = text_as_list(b.text);
        // Lists are compared only if both texts read as one; otherwise both are compared as
        // tokens, which covers texts such as "5 km".
        if (la && lb) return arrays_agree(*la, *lb);
        std::vector<Token> ta = tokenize_text(a.text);
        std::vector<Token> tb = tokenize_text(b.text);
        // The sizes are compared first because token_lists_agree walks the length of its first
        // list and indexes the second without a check.
        return ta.size() == tb.size() && token_lists_agree(ta, tb);
    }
    // Reached by the remaining kinds and by mixed pairs such as a number and a text, which get no
    // tolerance.
    return json_equal(a, b);
}

// `b` must be at least as long as `a`, and extra tokens in `b` would go unnoticed. Numbers are
// compared by value and other tokens by exact spelling, so "5.0 km" agrees with "5 km" but not
// with "5 KM".
bool token_lists_agree(std::span<const Token> a, std::span<const Token> b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind == TokenKind::Number && b[i].kind == TokenKind::Number) {
            if (!numbers_close(a[i].value, b[i].value, kTextTolerance)) return false;
        } else if (a[i].text != b[i].text) {
            return false;
        }
    }
    return true;
}

}  // namespace qv
