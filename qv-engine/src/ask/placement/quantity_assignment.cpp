/*
 * Reads a question as candidate uses of the pack's relations. The cues are taken from the tokens
 * once, then each looked-up hit is matched against them: one symbol becomes the target asked for,
 * and the stated quantities are shared out among the other symbols by dimension and nearby words.
 * Phrases that imply a value fill further symbols, and what is still open is listed as a need. A
 * relation that conflicts with the question gives no reading, while a weaker mismatch is kept as a
 * doubt on the reading.
 */
#include "qv-engine/src/ask/placement/quantity_assignment.hpp"

#include <algorithm>
#include <cmath>

#include "qv-engine/src/ask/placement/formula_cues.hpp"
#include "qv-engine/src/text/num.hpp"

namespace qv {

namespace {

constexpr float kFormulaMargin = 1.25f;

std::string text_member(const JsonValue& object, std::string_view key, std::string fallback) {
    const JsonValue* v = json_get(object, key);
    return v && v->kind == JsonKind::String ? v->text : fallback;
}

WordSet content_word_set(std::string_view text) {
    WordSet set;
    insert_content_words(set, text);
    return set;
}

// The reading of one relation, or nothing.
std::optional<CandidateReading> read_relation(const AskIndex& index, const ModelPack& pack, const Relation& rel,
                                              const FormulaCues& cues, float score) {
    // The caller must have checked that something is asked, since this dereferences it
    // unconditionally.
    const AskedLabel& asked = *cues.asked;
    std::vector<const RelationSymbol*> candidates;
    for (const RelationSymbol& s : rel.symbols) {
        // An asked role of "plain" accepts a symbol of the kind in any role; another role must
        // match exactly.
        if (s.kind == asked.kind && (asked.role == "plain" || s.role == asked.role)) candidates.push_back(&s);
    }
    if (candidates.empty()) return std::nullopt;
    const RelationSymbol* target = candidates[0];
    if (candidates.size() > 1) {
        std::vector<std::pair<std::size_t, const RelationSymbol*>> counted;
        for (const RelationSymbol* s : candidates) {
            counted.emplace_back(count_shared_words(content_word_set(s->desc), cues.asked_set), s);
        }
        std::stable_sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        // The description sharing most words with the question wins, but only outright: counts of
        // 2 and 1 choose the first, while 2 and 2, or 0 and 0, give no reading rather than a
        // guess.
        if (counted[0].first == 0 || counted[0].first == counted[1].first) return std::nullopt;
        target = counted[0].second;
    }

    CandidateReading r;
    r.key = rel.key;
    r.target = target->name;
    r.score = score;
    // A required situation left unstated only adds a doubt, whereas a stated one that the relation
    // excludes discards the reading.
    for (const std::string& tag : rel.requires_words) {
        if (!cues.tags.count(tag)) {
            r.doubt.push_back("the situation '" + replace_byte(tag, '_', ' ') + "' is not stated");
        }
    }
    if (!cues.tags.empty()) {
        for (const std::string& tag : rel.excludes) {
            if (cues.tags.count(tag)) return std::nullopt;
        }
    }

    std::vector<const RelationSymbol*> others;
    for (const RelationSymbol& s : rel.symbols) {
        if (s.name != target->name) others.push_back(&s);
    }
    // Each remaining symbol is known by its description and by every label phrase of its kind and
    // role, so a quantity can be matched through the pack's other wordings too.
    std::vector<WordSet> other_words;
    for (const RelationSymbol* o : others) {
        WordSet set = content_word_set(o->desc);
        for (const auto& [phrase, label] : pack.labels) {
            if (label.kind == o->kind && label.role == o->role) insert_content_words(set, phrase);
        }
        other_words.push_back(std::move(set));
    }

    // Rows are stated quantities and columns are the remaining symbols; a pair whose dimensions
    // differ keeps the score 0.
    ScoreMatrix m(cues.quantities.size(), std::vector<float>(others.size(), 0.0f));
    if (!others.empty() && !pack.kinds.empty()) {
        for (std::size_t qi = 0; qi < cues.quantities.size(); ++qi) {
            const StatedQuantity& q = cues.quantities[qi];
            std::size_t same_dimension = 0;
            for (const RelationSymbol* o : others) {
                const QuantityKind* k = find_kind(pack, o->kind);
                if (k && dimension_eq(k->dim, q.dimension)) ++same_dimension;
            }
            for (std::size_t oi = 0; oi < others.size(); ++oi) {
                const QuantityKind* k = find_kind(pack, others[oi]->kind);
                if (!k || !dimension_eq(k->dim, q.dimension)) continue;
                // When just one symbol has the quantity's dimension, the added 1 favours that pair
                // even if the surrounding words say nothing: a context score of 0.2 becomes 1.2.
                m[qi][oi] = context_score(q.context, other_words[oi], &index) + (same_dimension == 1 ? 1.0f : 0.0f);
            }
        }
    }
    ScoreAssignment a = assign_by_scores(m, kFormulaMargin);
    // Every stated quantity must find a symbol, so a relation that would ignore one is dropped.
    if (!a.rows_left.empty()) return std::nullopt;

    FilledInputs filled;
    for (auto [qi, oi] : a.pairs) filled.insert_or_assign(others[oi]->name, InputValue::text(cues.quantities[qi].text));
    // Implied values come after the stated ones and skip filled symbols, so a stated quantity is
    // never overwritten. Each entry fills at most one symbol, the first open one of its kind and
    // role.
    if (const std::vector<JsonValue>* implied = terms_list(pack, "implied")) {
        for (const JsonValue& imp : *implied) {
            if (imp.kind != JsonKind::Object) continue;
            if (!phrase_occurs(text_member(imp, "phrase", ""), cues.words)) continue;
            std::string kind = text_member(imp, "kind", "");
            std::string role = text_member(imp, "role", "plain");
            for (const RelationSymbol* o : others) {
                if (o->kind != kind || o->role != role || filled.count(o->name)) continue;
                double value = 0.0;
                if (const JsonValue* v = json_get(imp, "value")) {
                    std::optional<double> x = json_number_f64(*v);
                    if (x && std::isfinite(*x)) value = *x;
                }
                filled.insert_or_assign(o->name, InputValue::text(float_repr(value) + " " + text_member(imp, "unit", "")));
                break;
            }
        }
    }
    for (const RelationSymbol* o : others) {
        if (filled.count(o->name)) continue;
        // A default spares the user from giving the symbol, unless a stated situation is listed in
        // the default's exceptions.
        bool needed = !o->default_value;
        if (o->default_value && !cues.tags.empty()) {
            for (const std::string& tag : o->default_value->unless) needed = needed || cues.tags.count(tag) != 0;
        }
        if (needed) r.needs.push_back(o->name);
    }
    // Walking the relation's own symbols puts the inputs in its declared order, whatever order
    // they were filled in.
    for (const RelationSymbol& s : rel.symbols) {
        auto it = filled.find(s.name);
        if (it != filled.end()) r.inputs.push_back(NamedInput{s.name, std::move(it->second)});
    }
    for (const std::string& note : cues.notes) r.doubt.push_back(note);
    if (!cues.residual.empty()) {
        WordSet target_set = content_word_set(target->desc);
        // Kind and role names are split at underscores, so a kind "flow_rate" would account for
        // both "flow" and "rate" in the question. Only the first word left unexplained adds a
        // doubt.
        for (const std::string& piece : split_text(target->kind, '_')) target_set.insert(piece);
        for (const std::string& piece : split_text(target->role, '_')) target_set.insert(piece);
        for (const std::string& w : cues.residual) {
            if (target_set.count(w) || is_dataset_word(w)) continue;
            r.doubt.push_back("the asked '" + w + "' is not part of " + target->desc);
            break;
        }
    }
    return r;
}

}  // namespace

FormulaReadings assign_quantities(const AskIndex& index, const ModelPack& pack, const std::vector<Token>& tokens,
                                  const std::vector<ScoredCapability>& hits) {
    FormulaReadings out;
    FormulaCues cues = read_formula_cues(pack, tokens);
    // The limit counts hits examined, not readings produced, so hits without a relation use it up
    // too.
    for (std::size_t h = 0; h < hits.size() && h < kMaxFormulaHits; ++h) {
        if (hits[h].position >= index.capabilities.size()) continue;
        const Relation* rel = find_relation_by_key(pack, index.capabilities[hits[h].position].key);
        if (!rel || !cues.asked) continue;
        if (auto r = read_relation(index, pack, *rel, cues, hits[h].score)) out.readings.push_back(std::move(*r));
    }
    // The notes can be moved out only now, because each reading above copies them into its doubts.
    out.notes = std::move(cues.notes);
    return out;
}

}  // namespace qv
