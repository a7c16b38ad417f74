#include "qv-engine/src/ask/choosing/call_arguments.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/function_calls.hpp"
#include "qv-engine/src/ask/notation/paste_keys.hpp"
#include "qv-engine/src/ask/notation/pasted_calls.hpp"

namespace qv {

namespace {

bool has_input(const Procedure& p, std::string_view symbol) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) { return in.symbol == symbol; });
}

// "xyz" for the inputs X, Y and Z, in their declared order.
bool spells_inputs(const Procedure& p, const std::string& lower) {
    for (std::size_t first = 0; first < p.inputs.size(); ++first) {
        std::string spelled;
        std::size_t count = 0;
        for (std::size_t k = first; k < p.inputs.size() && spelled.size() < lower.size(); ++k, ++count) {
            spelled += uni_lower(p.inputs[k].symbol);
        }
        if (count >= 2 && spelled == lower) return true;
    }
    return false;
}

// "observer_height", "latitude": every word of the name is a word of one
// input's meaning or symbol.
bool words_of_one_input(const Procedure& p, const std::string& lower) {
    std::vector<std::string> pieces;
    for (const std::string& piece : split_text(lower, '_')) {
        if (!piece.empty()) pieces.push_back(normalize_word(piece));
    }
    if (pieces.empty()) return false;
    return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
        WordSet words;
        insert_content_words(words, reader_text(in));
        words.insert(normalize_word(uni_lower(in.symbol)));
        return std::all_of(pieces.begin(), pieces.end(), [&](const std::string& w) { return words.count(w) != 0; });
    });
}

constexpr std::size_t kPlainWordLength = 4;

// "values": a key of words so plain the reader weighs none of them names
// the one input whose meaning holds them all ("values at the n locations");
// where two inputs' meanings hold them it names neither.
bool plain_words_of_one_input(const Procedure& p, const std::string& lower) {
    std::vector<std::string> pieces;
    for (const std::string& piece : split_text(lower, '_')) {
        // a letter or a short word ("n", "at") says nothing of one input
        if (piece.size() < kPlainWordLength) return false;
        pieces.push_back(normalize_word(piece));
    }
    if (pieces.empty()) return false;
    const auto holds_all = [&](const ProcedureInput& in) {
        WordSet words;
        std::string word;
        for (const char ch : uni_lower(in.meaning) + " ") {
            if ((ch >= 'a' && ch <= 'z') || ch == '\'') {
                word.push_back(ch);
            } else if (!word.empty()) {
                words.insert(normalize_word(word));
                word.clear();
            }
        }
        return std::all_of(pieces.begin(), pieces.end(), [&](const std::string& w) { return words.count(w) != 0; });
    };
    return std::count_if(p.inputs.begin(), p.inputs.end(), holds_all) == 1;
}

// The capability's one list beside the points' coordinates (the samples'
// values, the weights), or none when it has none or two.
const ProcedureInput* one_list_beside_coordinates(const Procedure& p) {
    const ProcedureInput* found = nullptr;
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "vector" || in.meaning.find("coordinates") != std::string::npos) continue;
        if (found) return nullptr;
        found = &in;
    }
    return found;
}

// "value": a key that says only that each record carries one number names
// that one list where the list holds values ("sample values"), and a list
// of weights only where the question says it weights ("weighted mean
// centre"): a mean centre of points with values is no weighted one.
bool names_the_one_value_list(const Procedure& p, const std::string& lower, std::string_view question) {
    if (!is_key_of(lower, KeyClass::RecordValue)) return false;
    const ProcedureInput* list = one_list_beside_coordinates(p);
    if (!list) return false;
    const std::string meaning = uni_lower(list->meaning);
    if (meaning.find("value") != std::string::npos) return true;
    return meaning.find("weight") != std::string::npos && uni_lower(question).find("weight") != std::string::npos;
}

}  // namespace

bool names_an_input(const Procedure& p, std::string_view name) {
    const std::string lower = uni_lower(name);
    if (const std::string_view alias = proj_parameter_symbol(lower); !alias.empty()) return has_input(p, alias);
    const bool symbol = std::any_of(p.inputs.begin(), p.inputs.end(),
                                    [&](const ProcedureInput& in) { return uni_lower(in.symbol) == lower; });
    return symbol || spells_inputs(p, lower) || words_of_one_input(p, lower) || plain_words_of_one_input(p, lower);
}

namespace {

bool is_letter_or_digit(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

}  // namespace

void check_call_arguments(ValueReaderState& s, const ReaderContext& c) {
    for (const KeywordCall& call : keyword_calls(c.text)) {
        for (const std::string& name : call.arguments) {
            if (names_an_input(c.procedure, name)) continue;
            s.candidate.doubt.push_back("the call's argument '" + name + "' is no input of this capability");
        }
    }
    // a text given by name in any call ("esda.G(y, w, transform='r')") says
    // how to compute, which a capability without that input cannot honour
    for (const CallArgument& a : read_call_arguments(c.tokens)) {
        if (a.kind != ArgumentKind::Text || names_an_input(c.procedure, a.name)) continue;
        if (a.token_begin < s.used.size() && s.used[a.token_begin]) continue;
        s.candidate.doubt.push_back("the call's argument " + a.name + "='" + a.text + "' is no input of this capability");
    }
}

namespace {

// "weighted mean centre by orders": the question says the key's values are
// what it weights by, the one input of weights ("w": "weights").
bool weights_by(const Procedure& p, std::string_view question, const std::string& key) {
    const std::string lower = uni_lower(question);
    if (lower.find("weighted") == std::string::npos || lower.find("by " + uni_lower(key)) == std::string::npos) {
        return false;
    }
    const auto weights = [](const ProcedureInput& in) {
        return in.type == "vector" && uni_lower(in.meaning).find("weight") != std::string::npos;
    };
    return std::count_if(p.inputs.begin(), p.inputs.end(), weights) == 1;
}

}  // namespace

void doubt_unknown_keys(std::vector<CandidateReading>& readings, const ModelPack& pack,
                        const std::vector<std::string>& keys, std::string_view question) {
    for (CandidateReading& r : readings) {
        const Procedure* p = find_procedure_by_key(pack.procedures, r.key);
        if (!p) continue;
        for (const std::string& key : keys) {
            if (names_an_input(*p, key) || weights_by(*p, question, key) ||
                names_the_one_value_list(*p, uni_lower(key), question)) {
                continue;
            }
            r.doubt.push_back("the key '" + key + "' names no input of this capability");
        }
    }
}

namespace {

// "a", "P1", "pt2": a letter or two and digits, a label that names nothing else.
bool short_code(std::string_view key) {
    constexpr std::size_t kLetters = 2;
    std::size_t k = 0;
    while (k < key.size() && ((key[k] >= 'a' && key[k] <= 'z') || (key[k] >= 'A' && key[k] <= 'Z'))) ++k;
    if (k == 0 || k > kLetters) return false;
    while (k < key.size() && key[k] >= '0' && key[k] <= '9') ++k;
    return k == key.size();
}

bool names_a_point_role(const Procedure& p, const std::string& key) {
    std::vector<std::string> pieces;
    for (const std::string& piece : split_text(uni_lower(key), '_')) {
        if (!piece.empty()) pieces.push_back(normalize_word(piece));
    }
    if (pieces.empty()) return false;
    return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
        if (!in.symbol.starts_with("lat")) return false;
        WordSet own;
        insert_content_words(own, in.meaning);
        if (!in.words.empty()) insert_content_words(own, in.words[0]);
        return std::all_of(pieces.begin(), pieces.end(), [&](const std::string& w) { return own.count(w) != 0; });
    });
}

}  // namespace

void doubt_point_keys(std::vector<CandidateReading>& readings, const ModelPack& pack,
                      const std::vector<std::string>& keys) {
    for (CandidateReading& r : readings) {
        const Procedure* p = find_procedure_by_key(pack.procedures, r.key);
        if (!p) continue;
        for (const std::string& key : keys) {
            if (short_code(key) || names_a_point_role(*p, key)) continue;
            r.doubt.push_back("the key '" + key + "' names no point this capability takes");
        }
    }
}

bool asks_by_call(const Procedure& p, std::string_view text) {
    const std::vector<KeywordCall> calls = keyword_calls(text);
    if (calls.size() != 1) return false;
    const std::string_view before = text.substr(0, calls[0].open);
    const std::string_view after = text.substr(calls[0].close);
    const bool name_alone = std::all_of(before.begin(), before.end(), [](char ch) {
        return is_letter_or_digit(ch) || ch == ' ' || ch == '_' || ch == '.' || ch == '-';
    });
    const bool nothing_after = after.find_first_not_of(" \t\r\n?.!") == std::string_view::npos;
    if (!name_alone || !nothing_after) return false;
    const std::vector<std::string> words = content_words(before);
    if (words.empty()) return false;
    WordSet own;
    insert_content_words(own, p.name);
    for (const std::string& k : p.keywords) insert_content_words(own, k);
    for (const ProcedureOutput& out : p.outputs) {
        insert_content_words(own, reader_text(out));
        own.insert(normalize_word(uni_lower(out.symbol)));
    }
    return std::all_of(words.begin(), words.end(), [&](const std::string& w) { return own.count(w) != 0; });
}

}  // namespace qv
