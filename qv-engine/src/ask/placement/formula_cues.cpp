/*
 * Gathers what a question's wording tells about a formula problem: the quantities stated, the
 * quantity asked for, context tags, and notes on what could not be settled. The phrases and labels
 * come from the model pack and are compared word by word with the question. read_formula_cues
 * works in stages that build on each other: tags come from phrases and from the dimensions of
 * stated quantities before they are checked, and the asked label is chosen before the leftover
 * words are worked out.
 */
#include "qv-engine/src/ask/placement/formula_cues.hpp"

#include <algorithm>

namespace qv {

namespace {

constexpr std::size_t kPrefixPhraseBytes = 6;

std::string unread_wording(std::string_view phrase) {
    return "the wording '" + std::string(phrase) + "' is not read by this reader";
}

// Besides a full match, a single word of at least six bytes also matches as a prefix: "upward" is
// found in "upwards", while a shorter word such as "down" must stand whole.
bool occurs_or_begins(std::string_view phrase, const std::vector<std::string>& words) {
    if (phrase_occurs(phrase, words)) return true;
    std::vector<std::string> p = label_words(phrase);
    if (p.size() != 1 || p[0].size() < kPrefixPhraseBytes) return false;
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return w.rfind(p[0], 0) == 0; });
}

std::string text_or_empty(const JsonValue* v) { return v && v->kind == JsonKind::String ? v->text : std::string(); }

}  // namespace

// The phrase's words must stand next to each other and in order; a phrase with no words never
// occurs.
bool phrase_occurs(std::string_view phrase, const std::vector<std::string>& words) {
    std::vector<std::string> p = label_words(phrase);
    if (p.empty() || p.size() > words.size()) return false;
    for (std::size_t s = 0; s + p.size() <= words.size(); ++s) {
        if (std::equal(p.begin(), p.end(), words.begin() + static_cast<std::ptrdiff_t>(s))) return true;
    }
    return false;
}

// Null when the key is absent or holds no array. The list is not copied, so the pack must outlive
// the pointer.
const std::vector<JsonValue>* terms_list(const ModelPack& pack, std::string_view key) {
    const JsonValue* v = json_get(pack.terms, key);
    return v && v->kind == JsonKind::Array ? &v->items : nullptr;
}

FormulaCues read_formula_cues(const ModelPack& pack, const std::vector<Token>& tokens) {
    FormulaCues cues;
    cues.words = question_words(tokens);
    auto texts_of = [&](std::string_view key) {
        std::vector<std::string> out;
        if (const std::vector<JsonValue>* list = terms_list(pack, key)) {
            for (const JsonValue& v : *list) {
                if (v.kind == JsonKind::String) out.push_back(v.text);
            }
        }
        return out;
    };
    for (const std::string& phrase : texts_of("unsupported")) {
        if (phrase_occurs(phrase, cues.words)) cues.notes.push_back(unread_wording(phrase));
    }
    for (std::string_view key : {"sign", "refine"}) {
        for (const std::string& phrase : texts_of(key)) {
            if (occurs_or_begins(phrase, cues.words)) cues.notes.push_back(unread_wording(phrase));
        }
    }
    if (const std::vector<JsonValue>* context = terms_list(pack, "context")) {
        for (const JsonValue& c : *context) {
            if (c.kind != JsonKind::Object) continue;
            if (phrase_occurs(text_or_empty(json_get(c, "phrase")), cues.words)) {
                cues.tags.insert(text_or_empty(json_get(c, "tag")));
            }
        }
    }
    for (std::size_t i = 0; i < tokens.size();) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::List) {
            // A list leaves only this note; its values do not become stated quantities.
            cues.notes.push_back("a list of values");
        } else if (t.kind == TokenKind::Number && !(i > 0 && tokens[i - 1].text == "^")) {
            // A number right after "^" is an exponent and does not reach this point.
            StatedQuantity q;
            std::size_t u = 0;
            if (std::optional<UnitReading> unit = read_unit_tokens(tokens, i)) {
                q.text = t.text + " " + unit->unit_text;
                q.dimension = unit->parsed.dim;
                u = unit->token_count;
            } else {
                q.text = t.text;
            }
            q.context = value_context_words(tokens, i, u);
            cues.quantities.push_back(std::move(q));
            // Steps over the unit as well, so its tokens are not scanned again: a number with a
            // one-token unit moves i by 2.
            i += u + 1;
            continue;
        }
        ++i;
    }
    if (const JsonValue* kind_tags = json_get(pack.terms, "kind_tags");
        kind_tags && kind_tags->kind == JsonKind::Object && !cues.quantities.empty()) {
        for (const JsonMember& m : kind_tags->members) {
            const QuantityKind* kind = find_kind(pack, m.key);
            if (!kind || is_dimensionless(kind->dim)) continue;
            // One stated quantity of the kind's dimension is enough to set its tag.
            bool stated = std::any_of(cues.quantities.begin(), cues.quantities.end(),
                                      [&](const StatedQuantity& q) { return dimension_eq(q.dimension, kind->dim); });
            if (stated) cues.tags.insert(text_or_empty(&m.value));
        }
    }
    // This has to follow both sources of tags, the context phrases and the kinds above, or a tag
    // set later would go unnoticed.
    if (!cues.tags.empty()) {
        for (const std::string& tag : texts_of("role_default_tags")) {
            if (cues.tags.count(tag)) cues.notes.push_back("the wording sets which state a stated quantity belongs to");
        }
    }

    std::vector<std::string> asked;
    auto [v, end] = question_clause(tokens);
    if (v < tokens.size() && tokens[v].lower == "how") asked.push_back("how");
    for (const std::string& w : asked_words(tokens)) {
        // A hyphenated word goes in as its pieces, "steady-state" as "steady" and "state", so that
        // a label can match them one by one.
        for (std::string& piece : split_text(w, '-')) {
            if (!piece.empty()) asked.push_back(std::move(piece));
        }
    }
    // The ordered words in asked serve the phrase search; this set holds them normalised and
    // without stop words, for finding what the label leaves over.
    for (const std::string& w : asked) {
        std::string n = normalize_word(w);
        if (!is_stop_word(n)) cues.asked_set.insert(std::move(n));
    }

    std::vector<std::pair<const std::string*, const PackLabel*>> labels;
    for (const auto& [phrase, label] : pack.labels) labels.emplace_back(&phrase, &label);
    // Among equally long labels of the same kind and role the first one seen is kept, and its
    // words decide what counts as covered, so the order has to be fixed.
    std::sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
    std::size_t best_len = 0;
    std::optional<AskedLabel> best;
    bool tie = false;
    for (const auto& [phrase, label] : labels) {
        std::vector<std::string> p = label_words(*phrase);
        // A label without words never occurs, so the first one to pass has more words than
        // best_len = 0 and sets best before the last branch reads it.
        if (p.size() < best_len || !phrase_occurs(*phrase, asked)) continue;
        if (p.size() > best_len) {
            best = AskedLabel{label->kind, label->role, std::move(p)};
            best_len = best->words.size();
            // A longer label outranks the shorter ones, so a tie among those no longer matters.
            tie = false;
        } else if (label->kind != best->kind || label->role != best->role) {
            tie = true;
        }
    }
    // Two longest labels that differ in kind or role leave asked empty, which adds the note at the
    // end.
    if (!tie) cues.asked = std::move(best);

    WordSet covered;
    if (cues.asked) {
        // Normalised like asked_set, since otherwise a label's word could fail to cancel its own
        // entry there.
        for (const std::string& w : cues.asked->words) covered.insert(normalize_word(w));
    }
    for (const std::string& w : cues.asked_set) {
        // With "final" and "speed" in the set and a label covering "speed", "final" is left over.
        if (!covered.count(w)) cues.residual.push_back(w);
    }
    std::sort(cues.residual.begin(), cues.residual.end());
    if (!cues.asked) cues.notes.push_back("the asked quantity is not named");
    return cues;
}

}  // namespace qv
