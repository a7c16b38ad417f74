// Choice inputs read from the question's words, and the collection of the
// values found into the reading's inputs and needs.
#include <algorithm>

#include "qv-engine/src/ask/value_reader_state.hpp"

namespace qv {

namespace {

// True when p stands in words as one unbroken run in order: {"b", "c"} occurs in {"a", "b", "c"},
// {"a", "c"} does not. An empty p must be turned away here, since std::equal on an empty range is
// true and would match any question.
bool occurs_as_run(const std::vector<std::string>& p, const std::vector<std::string>& words) {
    if (p.empty() || p.size() > words.size()) return false;
    for (std::size_t s = 0; s + p.size() <= words.size(); ++s) {
        if (std::equal(p.begin(), p.end(), words.begin() + static_cast<std::ptrdiff_t>(s))) return true;
    }
    return false;
}

std::vector<std::string> normal_words(const std::vector<std::string>& raw) {
    std::vector<std::string> out;
    out.reserve(raw.size());
    for (const std::string& w : raw) out.push_back(normalize_word(w));
    return out;
}

}  // namespace

// Tries three ways of matching per input, each only when the one before found nothing: the label's
// words as a run in the raw words, the choice as a phrase in the normal forms, then compass words.
// Only a single match fills the input; several leave it unfilled with a doubt, so collect_inputs
// lists it as a need if it is required.
void read_choices(ValueReaderState& s, const ReaderContext& c) {
    std::vector<const ProcedureInput*> inputs = unfilled_choice_inputs(c.procedure, s.filled);
    if (inputs.empty()) return;
    std::vector<std::string> raw = question_words(c.tokens);
    std::vector<std::string> normal = normal_words(raw);
    for (const ProcedureInput* in : inputs) {
        std::vector<const std::string*> matched;
        for (const std::string& choice : in->choices) {
            if (occurs_as_run(label_words(choice), raw)) matched.push_back(&choice);
        }
        if (matched.empty()) {
            for (const std::string& choice : in->choices) {
                if (find_phrase_in_words({choice}, normal)) matched.push_back(&choice);
            }
        }
        if (matched.empty()) {
            // A hemisphere written out ("56.6 seconds West", "zone 56 south")
            // names its one-letter choice.
            static constexpr std::pair<std::string_view, std::string_view> kCompass[] = {
                {"north", "N"}, {"south", "S"}, {"east", "E"}, {"west", "W"}};
            for (const std::string& choice : in->choices) {
                for (const auto& [word, letter] : kCompass) {
                    // With choices N and S, "12 north, 30 west" yields only N, because west has no
                    // letter among them.
                    if (choice == letter && std::find(normal.begin(), normal.end(), word) != normal.end()) {
                        matched.push_back(&choice);
                    }
                }
            }
        }
        if (matched.size() == 1) {
            s.filled.insert_or_assign(in->symbol, InputValue::text(*matched[0]));
        } else if (matched.size() > 1) {
            s.candidate.doubt.push_back("several values of " + in->symbol + " are written");
        }
    }
}

// Walks the procedure's inputs in their declared order, so inputs and needs follow it whatever
// order the values were found in. It empties s.filled, so whatever fills that map, read_choices
// included, has to run first.
void collect_inputs(ValueReaderState& s, const ReaderContext& c) {
    WordSet question;
    bool question_built = false;
    for (const ProcedureInput& in : c.procedure.inputs) {
        auto it = s.filled.find(in.symbol);
        if (it != s.filled.end()) {
            s.candidate.inputs.push_back(NamedInput{in.symbol, std::move(it->second)});
            s.filled.erase(it);
            continue;
        }
        if (in.required) {
            s.candidate.needs.push_back(in.symbol);
            continue;
        }
        if (in.type == "choice") continue;
        if (!question_built) {
            for (std::string& w : normal_words(question_words(c.tokens))) question.insert(std::move(w));
            question_built = true;
        }
        for (const std::string& w : content_words(reader_text(in))) {
            if (is_dataset_word(w) || !question.count(w)) continue;
            std::optional<float> weight = index_word_weight(c.index, w);
            // The negated comparison also skips a NaN weight.
            if (!weight || !(*weight >= s.specific_word_threshold)) continue;
            s.candidate.doubt.push_back("the question mentions '" + w + "' of the optional input " + in.symbol +
                                        ", which is not read");
            // One telling word is enough: an input adds at most one doubt here.
            break;
        }
    }
    // Drops values left under symbols that are no input of the procedure.
    s.filled.clear();
}

}  // namespace qv
