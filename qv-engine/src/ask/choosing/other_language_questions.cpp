#include "qv-engine/src/ask/choosing/other_language_questions.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

constexpr float kUnaskedScoreShare = 0.5f;
constexpr std::string_view kNoQuantityAsked = "the question does not say which quantity it asks for";

bool ends_sentence(std::string_view q, std::size_t i) {
    const char c = q[i];
    if (c == '?' || c == '!' || c == '\n') return true;
    // "¿" opens one (UTF-8 C2 BF)
    if (c == '\xBF' && i > 0 && q[i - 1] == '\xC2') return true;
    // a full stop, not a decimal point ("45.9")
    return c == '.' && (i + 1 >= q.size() || q[i + 1] == ' ' || q[i + 1] == '\n');
}

// The words of a text as the tables read them: "l'antenne" is "l" and
// "antenne", "UTM-Koordinaten" is "utm" and "koordinaten", each
// lower-cased as written.
std::vector<std::string> sentence_words(std::string_view text) {
    std::vector<std::string> out;
    for (const Token& t : tokenize_text(text)) {
        if (t.kind != TokenKind::Word) continue;
        std::string piece;
        std::size_t i = 0;
        const std::string& w = t.lower;
        while (i <= w.size()) {
            // an apostrophe, straight or curly (U+2019), parts an elided article
            // so does a hyphen ("UTM-Koordinaten")
            const bool straight = i < w.size() && (w[i] == '\'' || w[i] == '-');
            const bool curly = i + 2 < w.size() && w.compare(i, 3, "\xE2\x80\x99") == 0;
            if (i == w.size() || straight || curly) {
                if (!piece.empty()) out.push_back(piece);
                piece.clear();
                i += curly ? 3 : 1;
                continue;
            }
            piece += w[i++];
        }
    }
    return out;
}

std::string written_in(LanguageSet languages) {
    std::string out;
    for (const LanguageVocabulary& v : language_vocabularies()) {
        if ((languages & language_bit(v.language)) == 0) continue;
        if (!out.empty()) out += " or ";
        out += v.name;
    }
    return out;
}

// The word a doubt quotes first ("the asked 'quel' is not a word ...").
std::string quoted_word(std::string_view doubt) {
    const std::size_t open = doubt.find('\'');
    const std::size_t close = open == std::string_view::npos ? open : doubt.find('\'', open + 1);
    return close == std::string_view::npos ? std::string() : std::string(doubt.substr(open + 1, close - open - 1));
}

// The doubts of the English word checks that a question in another
// language does not bear out: a function word read as an asked word or a
// symbol ("quel", "en"), a quantity asked in its own language whose English
// word this capability uses ("azimut"), and a word of the capability's name
// left unsaid where the question names its method in its own language
// ("azimutale équidistante").
bool english_doubt_unfounded(std::string_view doubt, LanguageSet language, bool written, const WordSet& results,
                             bool method_named, LanguageSet settled) {
    const std::string w = quoted_word(doubt);
    if (w.empty()) return false;
    if (doubt.starts_with("the question does not say '")) return method_named;
    const bool asked = doubt.starts_with("the asked '") || doubt.starts_with("the asked quantity is written as the symbol '") ||
                       doubt.starts_with("the question asks about '");
    if (!asked) return false;
    // a word that asks or greets in any language ("qual", "hoeveel", "hola") asks for nothing
    if (is_word_of(w, WordClass::Asking) || is_word_of(w, WordClass::Greeting)) return true;
    // (a function word only where the question is written in its language:
    // "Qu" in an English question may be a symbol asked)
    if (written && is_function_word(w, language) && !is_function_word(w, language_bit(Language::English))) return true;
    // "Latitude e longitude?": the word for "and" of the language the question's words settle
    if (settled != 0 && is_and_word(w, settled) && !is_and_word(w, language_bit(Language::English))) return true;
    const std::vector<std::string_view> glosses = quantity_glosses(w, language);
    return std::any_of(glosses.begin(), glosses.end(), [&](std::string_view g) { return results.count(normalize_word(g)) != 0; });
}

// The output the asking sentence names first, by a word of its own or by a
// quantity's English word: "¿Azimut y distancia ...?" asks the azimuth.
// A word that names an input the reading filled labels a value the
// question states ("... con azimut 45°"), and asks nothing.
const ProcedureOutput* first_named_output(const Procedure& p, const CandidateReading& r,
                                          const std::vector<std::string>& words, LanguageSet language) {
    WordSet stated;
    for (const ProcedureInput& in : p.inputs) {
        const bool filled = std::any_of(r.inputs.begin(), r.inputs.end(), [&](const NamedInput& n) { return n.name == in.symbol; });
        if (!filled) continue;
        insert_content_words(stated, in.meaning);
        insert_symbol_and_pieces(stated, in.symbol);
    }
    for (const std::string& w : words) {
        if (is_function_word(w, language) || is_stop_word(w)) continue;
        std::vector<std::string> said{normalize_word(w)};
        for (std::string_view g : quantity_glosses(w, language)) said.push_back(normalize_word(g));
        if (std::any_of(said.begin(), said.end(), [&](const std::string& x) { return stated.count(x) != 0; })) continue;
        for (const ProcedureOutput& out : p.outputs) {
            WordSet own;
            insert_content_words(own, out.meaning);
            insert_symbol_and_pieces(own, out.symbol);
            if (std::any_of(said.begin(), said.end(), [&](const std::string& x) { return own.count(x) != 0; })) return &out;
        }
    }
    return nullptr;
}

// The words of a capability's results and name.
WordSet result_words(const Procedure& p) {
    WordSet out;
    for (const ProcedureOutput& o : p.outputs) {
        insert_content_words(out, o.meaning);
        insert_symbol_and_pieces(out, o.symbol);
    }
    insert_content_words(out, p.name);
    return out;
}

// Each word of the asking sentence that may name a result, in its own
// form and by its English words.
WordSet asked_forms(const std::vector<std::string>& words, LanguageSet language) {
    WordSet out;
    for (const std::string& w : words) {
        if (is_function_word(w, language) || is_stop_word(w)) continue;
        const std::string n = normalize_word(w);
        if (!is_dataset_word(n)) out.insert(n);
        for (std::string_view g : quantity_glosses(w, language)) out.insert(normalize_word(g));
    }
    return out;
}

// A word of the capability's name left unsaid tells it from a rival that
// reads the same inputs; a question in another language tells them apart
// by the result it asks, where this capability gives it and the rival
// neither gives it nor is named by it ("Point milieu entre ..." is no
// cell's area).
void lift_rivals_told_apart_by_result(CandidateReading& r, const ModelPack& pack, const Procedure& p,
                                      const WordSet& asked) {
    WordSet own;
    for (const ProcedureOutput& o : p.outputs) {
        insert_content_words(own, o.meaning);
        insert_symbol_and_pieces(own, o.symbol);
    }
    std::vector<std::string> lifted;
    for (const WordDoubt& d : r.word_doubts) {
        if (!d.unsaid || d.rivals.empty()) continue;
        const Procedure* rival = find_procedure_by_key(pack.procedures, d.rivals[0]);
        if (!rival) continue;
        const WordSet theirs = result_words(*rival);
        const bool told = std::any_of(asked.begin(), asked.end(), [&](const std::string& x) {
            return own.count(x) != 0 && theirs.count(x) == 0;
        });
        if (told) lifted.push_back(d.text);
    }
    for (const std::string& text : lifted) {
        std::erase(r.doubt, text);
        std::erase_if(r.word_doubts, [&](const WordDoubt& d) { return d.text == text; });
    }
}

// Where the English reading of the asked words found no result, the
// asking sentence of a question in another language names it: the reading
// takes it as its target, and the English doubts about words of another
// sentence ("the asked 'mapa'") give way; one about a word of the asking
// sentence stands.
void name_target_in_other_language(CandidateReading& r, const Procedure& p, const std::vector<std::string>& words,
                                   LanguageSet language) {
    const ProcedureOutput* out = first_named_output(p, r, words, language);
    if (!out) return;
    r.target = out->symbol;
    WordSet said;
    for (const std::string& w : words) said.insert(normalize_word(w));
    std::erase_if(r.doubt, [&](const std::string& d) {
        if (d == kNoResultNamed || d == kNoQuantityAsked) return true;
        return d.starts_with("the asked '") && said.count(quoted_word(d)) == 0;
    });
    std::erase_if(r.word_doubts, [&](const WordDoubt& d) {
        return std::find(r.doubt.begin(), r.doubt.end(), d.text) == r.doubt.end();
    });
}

}  // namespace

std::string_view asking_sentence(std::string_view question) {
    const std::size_t mark = question.rfind('?');
    if (mark == std::string_view::npos) return question;
    std::size_t begin = mark;
    while (begin > 0 && !ends_sentence(question, begin - 1)) --begin;
    return question.substr(begin, mark - begin);
}

void hold_readings_asked_in_other_languages(std::vector<CandidateReading>& readings, const ModelPack& pack,
                                            std::string_view question, LanguageSet written,
                                            const std::vector<std::vector<std::string>>& named) {
    // where the function words settle no language, a word of another
    // language's table is still no English word ("en degrés décimaux")
    const LanguageSet language =
        written != 0 ? written : static_cast<LanguageSet>(kAllLanguages & ~language_bit(Language::English));
    const std::vector<std::string> words = sentence_words(asking_sentence(question));
    const LanguageSet settled = settled_languages(question);
    const WordSet asked = asked_forms(words, language);
    for (CandidateReading& r : readings) {
        const Procedure* p = find_procedure_by_key(pack.procedures, r.key);
        if (!p) continue;
        WordSet results;  // what it gives and what it is called
        WordSet reads;    // what it reads
        for (const ProcedureOutput& out : p->outputs) {
            insert_content_words(results, out.meaning);
            insert_symbol_and_pieces(results, out.symbol);
        }
        insert_content_words(results, p->name);
        for (const std::string& k : p->keywords) insert_content_words(results, k);
        for (const ProcedureInput& in : p->inputs) {
            insert_content_words(reads, in.meaning);
            insert_symbol_and_pieces(reads, in.symbol);
        }
        const bool method_named = std::any_of(named.begin(), named.end(), [&](const std::vector<std::string>& keys) {
            return std::find(keys.begin(), keys.end(), r.key) != keys.end();
        });
        std::erase_if(r.doubt, [&](const std::string& d) {
            return english_doubt_unfounded(d, language, written != 0, results, method_named && written != 0, settled);
        });
        std::erase_if(r.word_doubts, [&](const WordDoubt& d) {
            return std::find(r.doubt.begin(), r.doubt.end(), d.text) == r.doubt.end();
        });
        // a target the English reading took while doubting what is asked
        // ("meridiano central" read as a parameter) gives way to the asking sentence's
        const bool asked_unread = std::any_of(r.doubt.begin(), r.doubt.end(), [](const std::string& d) {
            return d == kNoResultNamed || d == kNoQuantityAsked;
        });
        if (written == 0) {
            // a quantity of another language's table names the result all the same ("en degrés décimaux")
            const bool glossed = std::any_of(words.begin(), words.end(), [&](const std::string& w) {
                return !quantity_glosses(w, language).empty();
            });
            if (glossed && (!r.target || asked_unread)) name_target_in_other_language(r, *p, words, language);
            continue;
        }
        bool names_result = false;
        std::string unread_quantity;
        for (const std::string& w : words) {
            const std::string n = normalize_word(w);
            const std::vector<std::string_view> glosses = quantity_glosses(w, language);
            for (std::string_view g : glosses) {
                const std::string gn = normalize_word(g);
                names_result = names_result || results.count(gn) != 0;
            }
            const bool gloss_known = std::any_of(glosses.begin(), glosses.end(), [&](std::string_view g) {
                const std::string gn = normalize_word(g);
                return results.count(gn) != 0 || reads.count(gn) != 0;
            });
            if (!glosses.empty() && !gloss_known && unread_quantity.empty()) {
                unread_quantity = "'" + w + "' (" + std::string(glosses.front()) + ")";
            }
            if (is_function_word(w, language) || is_stop_word(w) || is_dataset_word(n)) continue;
            names_result = names_result || results.count(n) != 0;
        }
        if (unread_quantity.empty() && names_result && (!r.target || asked_unread)) {
            name_target_in_other_language(r, *p, words, language);
        }
        if (unread_quantity.empty() && names_result) lift_rivals_told_apart_by_result(r, pack, *p, asked);
        if (!unread_quantity.empty()) {
            r.doubt.push_back("the question asks for " + unread_quantity + ", which this capability does not give");
        } else if (!names_result) {
            r.doubt.push_back("the question is written in " + written_in(language) +
                              ", and no word of what it asks names a result of this capability");
        } else {
            continue;
        }
        // its search score came from words that do not say what is asked:
        // it ranks below the readings whose results the question names
        r.score *= kUnaskedScoreShare;
    }
}

}  // namespace qv
