/*
 * Doubts a reading when the question names an ellipsoid that the chosen procedure has no input for
 * while a closely related one does. Rivals from the pack are filtered first on their inputs and
 * the question's tokens, then the words of both names are weighed against the question's words.
 * The only shared state changed is the candidate's doubt list, which gains at most one entry per
 * call.
 */
#include "qv-engine/src/ask/choosing/unread_ellipsoid.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

const ProcedureInput* ellipsoid_input(const Procedure& p) {
    for (const ProcedureInput& in : p.inputs) {
        // An input without listed choices does not count, since names_an_ellipsoid looks for those
        // choices in the question.
        if (in.symbol == "ellipsoid" && !in.choices.empty()) return &in;
    }
    return nullptr;
}

// Inputs are matched by symbol alone, not by type or meaning, and a procedure without inputs is
// matched by any rival.
bool takes_every_input_of(const Procedure& rival, const Procedure& p) {
    return std::all_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
        return std::any_of(rival.inputs.begin(), rival.inputs.end(),
                           [&](const ProcedureInput& r) { return r.symbol == in.symbol; });
    });
}

bool names_an_ellipsoid(const std::vector<Token>& tokens, const ProcedureInput& ellipsoid) {
    for (const Token& t : tokens) {
        if (t.kind != TokenKind::Word) continue;
        if (t.lower == "ellipsoid" || t.lower == "ellipsoidal") return true;
        for (const std::string& choice : ellipsoid.choices) {
            if (t.lower == uni_lower(choice)) return true;
        }
    }
    return false;
}

}  // namespace

void check_unread_ellipsoid(ValueReaderState& s, const ReaderContext& c) {
    if (ellipsoid_input(c.procedure)) return;
    // built for the first rival that passes the cheap tests: most capabilities have none
    WordSet question;
    std::vector<TopicWord> own;
    bool built = false;
    for (const Procedure& rival : c.pack.procedures) {
        if (rival.key == c.procedure.key) continue;
        const ProcedureInput* ellipsoid = ellipsoid_input(rival);
        if (!ellipsoid || !takes_every_input_of(rival, c.procedure) || !names_an_ellipsoid(c.tokens, *ellipsoid)) {
            continue;
        }
        if (!built) {
            for (const std::string& w : question_words(c.tokens)) question.insert(normalize_word(w));
            own = list_topic_words(c.procedure.name);
            built = true;
        }
        WordSet rival_words, rival_inputs;
        for (TopicWord& w : list_topic_words(rival.name)) rival_words.insert(std::move(w.word));
        for (const ProcedureInput& in : rival.inputs) rival_inputs.insert(input_words(in).begin(), input_words(in).end());
        // With own words "web" and "mercator" against a rival's "mercator", a question saying only
        // "Mercator" leaves this false and kin true, so the reading is doubted; adding "web" makes
        // it true and the rival is passed over.
        const bool told_apart = std::any_of(own.begin(), own.end(), [&](const TopicWord& w) {
            return !rival_words.count(w.word) && !rival_inputs.count(w.word) && question.count(w.word);
        });
        // the two are one kind of thing only where the question says a word of both names ("Mercator")
        const bool kin = std::any_of(own.begin(), own.end(), [&](const TopicWord& w) {
            return rival_words.count(w.word) && question.count(w.word);
        });
        if (told_apart || !kin) continue;
        s.candidate.doubt.push_back("the question names an ellipsoid, which this capability does not take; " +
                                    rival.name + " does");
        // One doubt is enough, so the first fitting rival in pack order is the one named.
        return;
    }
}

}  // namespace qv
