/*
 * Turns one documented question and its inputs into an index entry. Number and list tokens are
 * paired with the inputs whose documented value they reproduce, and pairs that compete with one
 * another are dropped. If the form has an array of checks, the remaining pairs must also read the
 * changed value in a check's own question. An input that ends with a confirmed token becomes a
 * token slot, and any other becomes a fixed slot. Positions count from the trimmed tokens
 * throughout, so the form and its checks are trimmed in the same way before they are compared.
 */
#include "qv-engine/src/ask/forms/form_entry.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "qv-engine/src/ask/forms/form_verify.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

namespace {

// A number read from the form's text agrees with its documented value within this.
constexpr double kTextTolerance = 1e-9;

// One reading under which the token at `position` reproduces the input `name`. Several candidates
// may share a token or a name until unambiguous_candidates sorts them out.
struct SlotCandidate {
    std::string name;
    std::size_t position = 0;
    std::optional<std::size_t> entry_index;  // ListElement candidates only
    SlotKind kind;
};

bool close(double x, double v) { return numbers_close(x, v, kTextTolerance); }

// The tail is erased before the head because `end` is an index into the untrimmed tokens; erasing
// the head first would shift it.
std::vector<Token> trimmed_tokens(std::string_view text) {
    std::vector<Token> tokens = tokenize_text(text);
    auto [start, end] = trim_question_tokens(tokens);
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(end), tokens.end());
    tokens.erase(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(start));
    return tokens;
}

// A number after "^" is an exponent, part of a unit or expression rather than a stated value. It
// gives no candidate and does not count as a repeat of another number.
bool follows_caret(const std::vector<Token>& tokens, std::size_t p) { return p > 0 && tokens[p - 1].text == "^"; }

// True when `cut` does not fall inside a UTF-8 character, whose later bytes have the form
// 10xxxxxx. In "5°" (35 C2 B0) a cut at 1 is accepted and a cut at 2 is refused. A cut past the
// end is refused too, so the caller's substr cannot throw.
bool fits_byte_boundary(std::string_view text, std::size_t cut) {
    return cut <= text.size() && (cut == text.size() || (static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80);
}

// The formula reading: the number converted by its unit must equal the
// documented SI value, or its negation.
std::optional<SlotKind> formula_candidate(const ModelPack& pack, const Relation* relation,
                                          const std::vector<Token>& tokens, std::size_t p,
                                          std::string_view name, const JsonValue& value) {
    // Each lookup depends on the one before, so a missing relation, symbol or kind ends in a null
    // `kind` and no candidate.
    const RelationSymbol* symbol = relation ? find_relation_symbol(*relation, name) : nullptr;
    const QuantityKind* kind = symbol ? find_kind(pack, symbol->kind) : nullptr;
    const JsonValue* si = json_get(value, "si");
    if (!kind || !si || si->kind != JsonKind::Number) return std::nullopt;
    const double s = json_number_f64(*si).value_or(NAN);
    const double t = tokens[p].value;
    double x;
    std::string suffix;
    std::optional<UnitReading> unit = read_unit_tokens(tokens, p);
    // A unit counts only if it has the dimension of the symbol's kind. A dimensionless input may
    // still take the bare number, with an empty suffix, when the words after it happen to read as
    // some other unit.
    if (unit && dimension_eq(unit->parsed.dim, kind->dim)) {
        x = to_si_value(t, unit->parsed, kind->difference);
        suffix = unit->unit_text;
    } else if (is_dimensionless(kind->dim)) {
        x = t;
    } else {
        return std::nullopt;
    }
    // The plain sign is tried first, so zero never gives a negated slot. A question saying "3 m"
    // for a documented si of -3 gives the suffix "m" with negate set, and the minus is put back
    // when the slot is read.
    if (close(x, s)) return LiteralSlot{suffix, false};
    if (close(-x, s)) return LiteralSlot{suffix, true};
    return std::nullopt;
}

// A number token and a documented number: as written, as a percentage, or
// with a unit, the first that fits.
std::optional<SlotKind> number_candidate(const std::vector<Token>& tokens, std::size_t p, const JsonValue& value) {
    std::optional<double> v = json_number_f64(value);
    if (!v) return std::nullopt;
    const double t = tokens[p].value;
    // The reading as written comes first, so a documented 0 stated as "0 %" becomes a NumericSlot.
    // A documented number that reads as an integer makes the slot accept whole numbers only.
    if (close(t, *v)) return NumericSlot{json_number_i64(value).has_value()};
    // "35 %" fits a documented 0.35, since 35 / 100 = 0.35.
    if (p + 1 < tokens.size() && tokens[p + 1].text == "%" && close(t / 100.0, *v)) return PercentSlot{};
    if (std::optional<UnitReading> unit = read_unit_tokens(tokens, p)) {
        // "5 km" fits a documented 5000, since 5 * 1000 + 0 = 5000. The slot keeps the unit's
        // text, which is parsed again at matching time.
        if (close(t * unit->parsed.factor + unit->parsed.offset, *v)) return QuantitySlot{unit->unit_text};
    }
    return std::nullopt;
}

// A number token and a documented text such as "-338796.0 m": the text's
// number must be the token's and its rest the unit written after the token.
std::optional<SlotKind> literal_candidate(const std::vector<Token>& tokens, std::size_t p, const std::string& value) {
    std::vector<Token> value_tokens = tokenize_text(value);
    if (value_tokens.empty() || value_tokens.front().kind != TokenKind::Number ||
        !close(value_tokens.front().value, tokens[p].value)) {
        return std::nullopt;
    }
    std::string_view trimmed = trim_white_space(value);
    // The number's token is taken as the leading bytes of the trimmed text: in "12.5 km" the cut
    // is 4 and the rest trims to "km".
    const std::size_t cut = value_tokens.front().text.size();
    if (!fits_byte_boundary(trimmed, cut)) return std::nullopt;
    std::string_view suffix = trim_white_space(trimmed.substr(cut));
    // A documented text that is a bare number, with no unit after it, gets no literal slot.
    if (suffix.empty()) return std::nullopt;
    std::optional<UnitReading> unit = read_unit_tokens(tokens, p);
    // The unit is compared by its text and not by its size, so another spelling of the same unit
    // gives no candidate.
    if (!unit || unit->unit_text != suffix) return std::nullopt;
    return LiteralSlot{std::string(suffix), false};
}

// A list token and a documented text such as "[8, 6, 6, 3]" or "1, 2".
std::optional<SlotKind> list_text_candidate(const std::optional<JsonValue>& list, const std::string& value) {
    if (!list) return std::nullopt;
    const std::string trimmed(trim_white_space(value));
    const bool bracket = trimmed.starts_with('[');
    // Text without an opening bracket is wrapped before parsing, so "1, 2" is read as "[1, 2]".
    // The flag records which style was documented, and the slot hands its value back in that
    // style.
    std::optional<JsonValue> documented = parse_list_value(bracket ? trimmed : "[" + trimmed + "]");
    if (!documented || !list_numbers_agree(*list, *documented)) return std::nullopt;
    return ListTextSlot{bracket};
}

// Tries every number or list token against every input and keeps all readings that fit, even
// conflicting ones. The conflicts are needed later, because unambiguous_candidates can only reject
// what it sees.
std::vector<SlotCandidate> gather_candidates(const ModelPack& pack, const std::vector<Token>& tokens,
                                             const JsonValue& inputs, const Relation* relation, bool is_formula) {
    std::vector<SlotCandidate> out;
    for (std::size_t p = 0; p < tokens.size(); ++p) {
        const Token& t = tokens[p];
        if (follows_caret(tokens, p)) continue;
        if (t.kind != TokenKind::Number && t.kind != TokenKind::List) continue;
        if (is_formula && t.kind != TokenKind::Number) continue;
        std::optional<JsonValue> list;
        if (t.kind == TokenKind::List) list = parse_list_value(t.text);

        for (const JsonMember& input : inputs.members) {
            const JsonValue& value = input.value;
            std::optional<SlotKind> kind;
            if (is_formula) {
                kind = formula_candidate(pack, relation, tokens, p, input.key, value);
            } else if (t.kind == TokenKind::Number) {
                if (value.kind == JsonKind::Number) kind = number_candidate(tokens, p, value);
                if (value.kind == JsonKind::String) kind = literal_candidate(tokens, p, value.text);
            } else {
                if (value.kind == JsonKind::Array && list && list_numbers_agree(*list, value)) kind = WholeListSlot{};
                if (value.kind == JsonKind::String) kind = list_text_candidate(list, value.text);
            }
            if (kind) out.push_back(SlotCandidate{input.key, p, std::nullopt, std::move(*kind)});

            // A list token can also carry a single number. With "[3, 5, 8]" and a documented 5 the
            // candidate is entry 1. If 5 stood in the list twice, there would be two candidates of
            // one name, and neither would survive.
            if (is_formula || t.kind != TokenKind::List || value.kind != JsonKind::Number || !list) continue;
            std::optional<double> v = json_number_f64(value);
            if (!v) continue;
            for (std::size_t e = 0; e < list->items.size(); ++e) {
                const JsonValue& entry = list->items[e];
                if (entry.kind != JsonKind::Number || !close(json_number_f64(entry).value_or(NAN), *v)) continue;
                out.push_back(SlotCandidate{input.key, p, e,
                                            ListElementSlot{e, json_number_i64(value).has_value()}});
            }
        }
    }
    return out;
}

// Two different entries of one list are separate places, so "[3, 5]" can feed two inputs. A
// reading of the whole list clashes with a reading of any of its entries.
bool same_place(const SlotCandidate& a, const SlotCandidate& b) {
    if (a.position != b.position) return false;
    return !(a.entry_index && b.entry_index && *a.entry_index != *b.entry_index);
}

// The candidates that stand alone: alone at their place, alone with their
// name, and the only token of their text in the question.
CandidateMap unambiguous_candidates(const std::vector<SlotCandidate>& candidates, const std::vector<Token>& tokens) {
    CandidateMap map;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const SlotCandidate& c = candidates[k];
        bool alone = true;
        for (std::size_t j = 0; j < candidates.size() && alone; ++j) {
            if (j == k) continue;
            alone = !same_place(c, candidates[j]) && candidates[j].name != c.name;
        }
        const Token& t = tokens[c.position];
        // A repeated token is ambiguous even if only one of its copies gave a candidate: with "10
        // m" and "10 s" in one question, neither 10 is used. The 2 in "2 m^2" stays usable because
        // the exponent is skipped.
        for (std::size_t q = 0; q < tokens.size() && alone; ++q) {
            if (q == c.position || follows_caret(tokens, q)) continue;
            alone = !(tokens[q].kind == t.kind && tokens[q].lower == t.lower);
        }
        // The name cannot be in the map yet, since two candidates of one name rule each other out.
        if (alone) map.emplace(c.name, SlotPlace{c.position, c.kind});
    }
    return map;
}

void add_names(NameSet& set, const NameSet& names) {
    for (const std::string& name : names) {
        if (std::find(set.begin(), set.end(), name) == set.end()) set.push_back(name);
    }
}

// Each check that differs from the form at exactly one token verifies or
// rejects the candidates at that token.
void apply_checks(CandidateMap& map, const JsonValue& checks, const ModelPack& pack, const std::string& key,
                  const std::vector<Token>& tokens, const JsonValue& inputs, bool is_formula) {
    // A name can end up in both sets when checks disagree; keep_verified_candidates then drops it.
    NameSet verified, rejected;
    const std::size_t count = std::min(checks.items.size(), kMaxFormChecks);
    for (std::size_t k = 0; k < count; ++k) {
        const JsonValue& check = checks.items[k];
        const JsonValue* q = json_get(check, "q");
        const JsonValue* check_inputs = json_get(check, "inputs");
        if (!q || q->kind != JsonKind::String || !check_inputs || check_inputs->kind != JsonKind::Object) continue;
        std::vector<Token> check_tokens = trimmed_tokens(q->text);
        // differing_token_positions indexes both token lists up to the same end, so the lengths
        // must be equal here.
        if (check_tokens.size() != tokens.size()) continue;
        std::vector<std::size_t> differ = differing_token_positions(tokens, check_tokens, 0, tokens.size());
        // With a single changed token, any change in the inputs can be put down to that token.
        // With two or more it could not be told which one caused it.
        if (differ.size() != 1) continue;
        NameSet names = candidates_at_position(map, differ.front());
        if (names.empty()) continue;
        NameSet changed = changed_input_names(inputs, *check_inputs, is_formula);
        // The changed inputs must be exactly the names read at this token. If the check changes
        // `a` and `b` but only `a` has a candidate there, the counts differ and `a` is rejected.
        const bool ok = names.size() == changed.size() &&
                        verify_slot_candidates(names, changed, map, pack, key, check_tokens, *check_inputs, is_formula);
        // All names at the token share one result, so two entries of the same list are verified or
        // rejected together.
        add_names(ok ? verified : rejected, names);
    }
    keep_verified_candidates(map, verified, rejected);
}

}  // namespace

std::optional<FormIndexEntry> read_form_entry(const ModelPack& pack, const JsonValue& form) {
    const JsonValue* q = json_get(form, "q");
    if (!q || q->kind != JsonKind::String) return std::nullopt;
    FormIndexEntry entry;
    entry.tokens = trimmed_tokens(q->text);
    entry.exact.assign(entry.tokens.size(), 0);
    entry.outcome = std::string(json_get_string(form, "outcome"));
    const std::string key(json_get_string(form, "key"));
    // A form with any other outcome needs only its tokens and outcome; its key and slots stay
    // empty.
    if (entry.outcome != kSolved) return entry;

    const JsonValue* inputs = json_get(form, "inputs");
    if (key.empty() || !inputs || inputs->kind != JsonKind::Object) return std::nullopt;
    const Relation* relation = find_relation_by_key(pack, key);
    // A key that names a relation makes this a formula form, whose inputs are objects holding "si"
    // instead of plain values.
    const bool is_formula = relation != nullptr;

    CandidateMap map =
        unambiguous_candidates(gather_candidates(pack, entry.tokens, *inputs, relation, is_formula), entry.tokens);
    // Without an array of checks the unambiguous candidates stand as they are. An empty array
    // verifies nothing, so every input then becomes fixed.
    if (const JsonValue* checks = json_get(form, "checks"); checks && checks->kind == JsonKind::Array) {
        apply_checks(map, *checks, pack, key, entry.tokens, *inputs, is_formula);
    }

    // Slots follow the order of the documented inputs, which is also the order in which matching
    // hands the values back.
    for (const JsonMember& input : inputs->members) {
        if (auto it = map.find(input.key); it != map.end()) {
            entry.slots.push_back(token_form_slot(input.key, it->second.kind, it->second.position));
        } else if (is_formula) {
            const JsonValue* si = json_get(input.value, "si");
            std::optional<double> x = si ? json_number_f64(*si) : std::nullopt;
            if (!x || si->kind != JsonKind::Number) return std::nullopt;
            // The fixed value is the bare SI number, not the object around it.
            entry.slots.push_back(fixed_form_slot(input.key, json_from_f64(*x)));
        } else {
            entry.slots.push_back(fixed_form_slot(input.key, input.value));
        }
    }

    // The slot applies the unit stored from the form and not the one in the question, so the unit
    // tokens must match exactly. Without the flag, a unit that differs only in letter case could
    // pass and the number would be read in the wrong unit.
    for (const FormSlot& slot : entry.slots) {
        if (slot.is_fixed()) continue;
        const auto* literal = std::get_if<LiteralSlot>(&slot.kind);
        const auto* quantity = std::get_if<QuantitySlot>(&slot.kind);
        if (!(literal && !literal->suffix.empty()) && !(quantity && !quantity->form_unit.empty())) continue;
        if (std::optional<UnitReading> unit = read_unit_tokens(entry.tokens, slot.position)) {
            // Counting starts at 1 because the number itself is the slot. For a number at position
            // 3 with a unit of two tokens, positions 4 and 5 are flagged.
            for (std::size_t k = 1; k <= unit->token_count && slot.position + k < entry.exact.size(); ++k) {
                entry.exact[slot.position + k] = 1;
            }
        }
    }

    entry.key = key;
    entry.slots.shrink_to_fit();
    if (const JsonValue* target = json_get(form, "target"); target && target->kind == JsonKind::String) {
        entry.target = target->text;
    }
    return entry;
}

}  // namespace qv
