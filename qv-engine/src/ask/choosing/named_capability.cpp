#include "qv-engine/src/ask/choosing/named_capability.hpp"

#include <algorithm>
#include <cmath>

#include "qv-engine/src/ask/choosing/shortest_line.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

// A word of at most `most` capabilities tells them from the rest.
bool is_specific(const AskIndex& index, const std::string& w, float most = 15.0f) {
    const std::optional<float> weight = index_word_weight(index, w);
    const float threshold = std::log(static_cast<float>(index.capabilities.size()) / most + 1.0f);
    return weight && *weight >= threshold;
}

// A keyword that only names a value one of its inputs chooses ("mollweide"
// of the indicatrix's projection) names that value, not the capability.
bool names_a_choice(const Procedure& p, const std::string& keyword) {
    const std::string k = uni_lower(keyword);
    for (const ProcedureInput& in : p.inputs) {
        for (const std::string& choice : in.choices) {
            std::string c = uni_lower(choice);
            for (char& ch : c) {
                if (ch == '_') ch = ' ';
            }
            std::string kk = k;
            for (char& ch : kk) {
                if (ch == '-') ch = ' ';
            }
            if (c == kk) return true;
        }
    }
    return false;
}

// The capability's own words: its name, its results, and its keywords that
// name it rather than a value of an input.
WordSet own_words(const Procedure& p) {
    WordSet set;
    insert_content_words(set, p.name);
    for (const ProcedureOutput& out : p.outputs) {
        insert_content_words(set, out.meaning);
        insert_content_words(set, reader_text(out));
        const std::string symbol = uni_lower(out.symbol);
        if (utf8_length(symbol) >= 2) set.insert(normalize_word(symbol));
    }
    for (const std::string& k : p.keywords) {
        if (!names_a_choice(p, k)) insert_content_words(set, k);
    }
    return set;
}

// Every word the capability is known by, its inputs' included.
WordSet all_words(const Procedure& p) {
    WordSet set = own_words(p);
    for (const std::string& k : p.keywords) insert_content_words(set, k);
    for (const ProcedureInput& in : p.inputs) {
        insert_content_words(set, reader_text(in));
        for (const std::string& choice : in.choices) insert_content_words(set, replace_byte(choice, '_', ' '));
    }
    return set;
}

}  // namespace

const CandidateReading* reading_named_over(const AskIndex& index, const ModelPack& pack,
                                           const std::vector<Token>& tokens, const CandidateReading& chosen,
                                           const std::vector<CandidateReading>& readings) {
    const Procedure* mine = find_procedure_by_key(pack.procedures, chosen.key);
    if (!mine) return nullptr;
    WordSet question;
    for (const std::string& w : question_words(tokens)) question.insert(normalize_word(w));
    // "straight-line distance" names no capability of a line
    for (const std::string& w : shortest_line_words(tokens)) question.erase(w);
    // the noun that ends the asked phrase ("geohash" of "Geohash of ...")
    WordSet asked;
    if (const std::vector<std::string> head = asked_words(tokens); !head.empty()) {
        for (const std::string& piece : split_text(head.back(), '-')) asked.insert(normalize_word(piece));
    }
    const WordSet mine_own = own_words(*mine);
    const WordSet mine_all = all_words(*mine);
    WordSet mine_name;
    insert_content_words(mine_name, mine->name);
    for (const CandidateReading& r : readings) {
        // A reading held back by a doubt of its own words ("56 gojouxes",
        // "56 m or less") still names the capability the question asks for:
        // its refusal is the answer, not another capability's solution.
        // Such a reading is named only by a word the chosen capability does
        // not know at all, its inputs' words included ("latitude of true
        // scale" names no other projection by "scale").
        // So is one that leaves a value unread where the asked phrase names
        // it ("Geohash of ... at level 9": "level" is no word of its
        // precision): a number the chosen reading places by a word of its own
        // parameter ("level", "zoom") does not make it the capability asked.
        if (r.key == chosen.key) continue;
        const bool unread = r.unread != 0;
        const bool doubted = unread || std::any_of(r.doubt.begin(), r.doubt.end(), [](const std::string& d) {
                                 return d != kNoResultNamed;
                             });
        const WordSet& mine_known = doubted ? mine_all : mine_own;
        const Procedure* other = find_procedure_by_key(pack.procedures, r.key);
        if (!other) continue;
        WordSet other_name;
        insert_content_words(other_name, other->name);
        bool named = false;
        for (const std::string& w : other_name) {
            // (a reading that leaves a value unread is named only by a word
            // of few capabilities that ends the asked phrase)
            if (unread && (!asked.count(w) || !is_specific(index, w, 3.0f))) continue;
            if (question.count(w) && !mine_name.count(w) && !mine_known.count(w) && is_specific(index, w)) named = true;
        }
        if (!named) continue;
        const WordSet other_all = all_words(*other);
        // a word of the chosen capability's parameters ("level", "zoom"),
        // not of its name, fills an input: beside a reading that leaves that
        // input's number unread it does not name the capability
        WordSet mine_inputs;
        for (const ProcedureInput& in : mine->inputs) insert_content_words(mine_inputs, reader_text(in));
        for (const std::string& w : mine_name) mine_inputs.erase(w);
        bool mine_said = false;
        for (const std::string& w : mine_own) {
            if (question.count(w) && !other_all.count(w) && !(unread && mine_inputs.count(w)) && is_specific(index, w)) {
                mine_said = true;
            }
        }
        if (!mine_said) return &r;
    }
    return nullptr;
}

}  // namespace qv
