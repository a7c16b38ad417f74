/*
 * Turns the documented forms a question matched into one answer, a refusal, or a list of
 * alternatives. Matches are grouped by capability, and the attempts run in a fixed order: a
 * documented refusal that the engine confirms, then forms written exactly like the question when
 * there are several groups, then agreement within a single group. What none of these settles is
 * refused as ambiguous. A match with a key is answered through the engine with its doubts
 * attached; one without a key can only give a refusal.
 */
#include "qv-engine/src/ask/choosing/form_decision.hpp"

#include <algorithm>

#include "qv-engine/src/ask/choosing/absurd_values.hpp"
#include "qv-engine/src/ask/choosing/size_against_ends.hpp"
#include "qv-engine/src/ask/choosing/target_output.hpp"

namespace qv {

namespace {

// The "!" sets keyless groups, named by their outcome, apart from capability keys, and lets the
// list of alternatives leave them out.
std::string group_key(const FormMatch& m) { return m.entry->key.empty() ? "!" + m.entry->outcome : m.entry->key; }

bool same_match(const FormMatch& a, const FormMatch& b) {
    return a.entry->key == b.entry->key && a.entry->target == b.entry->target && named_inputs_equal(a.values, b.values);
}

// The token texts of a question, blanks left out.
std::string joined_texts(const std::vector<Token>& tokens) {
    // Spacing between tokens is lost on both sides of the comparison, but case and punctuation
    // still count.
    std::string out;
    for (const Token& t : tokens) out += t.text;
    return out;
}

// The question is one the pack documents, a form's or one of its checks',
// written as documented: it reads as the pack says.
bool is_documented_question(const ModelPack& pack, const std::vector<Token>& tokens) {
    const std::string asked = joined_texts(tokens);
    auto same = [&](const JsonValue* q) {
        return q && q->kind == JsonKind::String && joined_texts(tokenize_text(q->text)) == asked;
    };
    for (const JsonValue& form : pack.forms) {
        if (same(json_get(form, "q"))) return true;
        const JsonValue* checks = json_get(form, "checks");
        if (!checks || checks->kind != JsonKind::Array) continue;
        for (const JsonValue& check : checks->items) {
            if (same(json_get(check, "q"))) return true;
        }
    }
    return false;
}

// Builds a reading from the form's key and slot values, as if it had been read from the question,
// and has the engine answer it.
JsonValue form_answer(const DomainModel& model, const FormMatch& m, const std::vector<Token>& tokens) {
    CandidateReading r;
    r.key = m.entry->key;
    r.inputs = m.values;
    r.target = m.entry->target;
    if (const Procedure* p = find_procedure_by_key(model.pack.procedures, r.key)) {
        // Once the capability is found, the target drawn from the question replaces the form's
        // own, which stands only when the key finds no procedure.
        r.target = find_target_output(*p, tokens);
        // a slot read exactly may still hold a value no such input has ("On a 1:25 map")
        r.doubt = absurd_value_doubts(*p, r.inputs);
        // a size the form writes ("the one-degree cell") that other values in
        // its slots deny
        if (std::optional<std::string> size = size_against_ends(*p, tokens, r.inputs, {});
            size && !is_documented_question(model.pack, tokens)) {
            // The size doubt is dropped for a question written as the pack documents it; the
            // doubts on absurd values above are kept even then.
            r.doubt.push_back(std::move(*size));
        }
    }
    return build_ask_answer(model, r, kReadingByForm, {});
}

JsonValue documented_refusal(std::string_view outcome) {
    JsonValue r = ask_refusal(outcome,
                              "This documented question is not answered by the package: see the capability's guide "
                              "for what it computes.");
    json_set(r, "reading", json_string(std::string(kReadingByForm)));
    return r;
}

// Compares the texts as written, token by token, so a change of case or one token more makes the
// match inexact.
bool is_exact(const FormMatch& m, const std::vector<Token>& span) {
    const std::vector<Token>& t = m.entry->tokens;
    if (t.size() != span.size()) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].text != span[i].text) return false;
    }
    return true;
}

}  // namespace

// Order matters: the same names and values listed in another order count as different. Values are
// compared in their JSON form.
bool named_inputs_equal(const std::vector<NamedInput>& a, const std::vector<NamedInput>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name) return false;
        if (!json_equal(input_value_to_json(a[i].value), input_value_to_json(b[i].value))) return false;
    }
    return true;
}

// True for an empty list, so callers that need a match must test for one themselves.
bool form_matches_agree(const std::vector<FormMatch>& matches, const FormMatch& match) {
    return std::all_of(matches.begin(), matches.end(), [&](const FormMatch& m) { return same_match(m, match); });
}

JsonValue decide_from_forms(const DomainModel& model, const std::vector<FormMatch>& matches,
                            const std::vector<Token>& span, const std::vector<Token>& tokens) {
    std::vector<std::string> groups;
    for (const FormMatch& m : matches) groups.push_back(group_key(m));
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());

    std::vector<FormMatch> keyed, keyless;
    for (const FormMatch& m : matches) (m.entry->key.empty() ? keyless : keyed).push_back(m);

    // A refusal documented by a keyless form, when the engine gives it too.
    if (!keyed.empty() && !keyless.empty()) {
        const std::string& outcome = keyless[0].entry->outcome;
        bool one_outcome = std::all_of(keyless.begin(), keyless.end(),
                                       [&](const FormMatch& m) { return m.entry->outcome == outcome; });
        // The keyless forms must share one outcome that is a refusal, and the keyed ones must
        // agree in key, target and values. Only then does running the first keyed form stand for
        // them all.
        if (one_outcome && !outcome.empty() && outcome != kSolved && form_matches_agree(keyed, keyed[0])) {
            JsonValue answer = form_answer(model, keyed[0], tokens);
            const JsonValue* got = json_get(answer, "outcome");
            // The engine's answer is returned only when its outcome is the documented one;
            // otherwise it is dropped and the steps below decide.
            if (got && got->kind == JsonKind::String && got->text == outcome) return answer;
        }
    }

    // With several groups, only forms whose tokens equal the question's can settle it. For
    // example, if three forms match and one is written exactly so, that one decides. Several exact
    // forms must also agree in outcome.
    if (groups.size() > 1) {
        std::vector<FormMatch> exact;
        for (const FormMatch& m : matches) {
            if (is_exact(m, span)) exact.push_back(m);
        }
        if (!exact.empty()) {
            const FormMatch& first = exact[0];
            bool agree = std::all_of(exact.begin(), exact.end(), [&](const FormMatch& m) {
                return same_match(m, first) && m.entry->outcome == first.entry->outcome;
            });
            if (agree) {
                if (!first.entry->key.empty()) return form_answer(model, first, tokens);
                // An exact keyless form with no outcome, or with the solved one, has no refusal to
                // give, so the question falls through to the ambiguous refusal.
                if (!first.entry->outcome.empty() && first.entry->outcome != kSolved) {
                    return documented_refusal(first.entry->outcome);
                }
            }
        }
    }

    // The key, or the outcome of keyless forms, is already shared here, so only targets and values
    // are left to differ. Two forms of one capability that read different values end as ambiguous.
    if (groups.size() == 1) {
        const FormMatch& first = matches[0];
        bool agree = std::all_of(matches.begin(), matches.end(), [&](const FormMatch& m) {
            return m.entry->target == first.entry->target && named_inputs_equal(m.values, first.values);
        });
        if (agree) {
            if (!first.entry->key.empty()) return form_answer(model, first, tokens);
            return documented_refusal(first.entry->outcome.empty() ? kUnrecognizedFormat : first.entry->outcome);
        }
    }

    JsonValue r = ask_refusal(kAmbiguous,
                              "This question matches documented questions of different capabilities, or reads its "
                              "values differently: choose one.");
    std::vector<std::string> keys;
    for (const std::string& g : groups) {
        // Keyless groups name no capability to choose, so only real keys are offered.
        if (g.empty() || g[0] != '!') keys.push_back(g);
    }
    json_set(r, "alternatives", json_array(alternatives_list(model.pack, keys)));
    json_set(r, "reading", json_string(std::string(kReadingByForm)));
    return r;
}

}  // namespace qv
