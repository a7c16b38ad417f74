#include "qv-engine/src/ask/choosing/word_doubts.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/ask/choosing/said_results.hpp"
#include "qv-engine/src/ask/choosing/story_nouns.hpp"
#include "qv-engine/src/ask/choosing/target_output.hpp"
#include "qv-engine/src/ask/choosing/value_reader.hpp"
#include "qv-engine/src/coerce/coerce.hpp"

namespace qv {

namespace {

// How far a reading's score must lead every other reading that fills.
constexpr float kClearLead = 1.2f;
// How far it must lead a capability that takes the very same inputs, whose
// name tells the two apart ("geodesic" and "rhumb line" destinations): the
// words of the question must then point at one of them beyond doubt.
constexpr float kSharedInputsLead = 2.0f;

// Every required input has a value and every stated value has an input.
bool fills(const CandidateReading& r) { return r.needs.empty() && r.unread == 0; }

// A rival takes the question's typed things only when it leaves none over,
// not even one it sets aside as context.
bool fills_whole(const CandidateReading& r) { return r.needs.empty() && r.left_over.empty(); }

// `o` doubts a word that names the capability `key` (its name or keywords).
bool doubts_a_word_naming(const CandidateReading& o, const std::string& key) {
    return std::any_of(o.word_doubts.begin(), o.word_doubts.end(), [&](const WordDoubt& d) {
        return std::find(d.named.begin(), d.named.end(), key) != d.named.end();
    });
}

// `o` doubts a word naming `r`'s capability, and `r` none naming `o`'s.
bool told_apart_by_name(const CandidateReading& o, const CandidateReading& r) {
    return doubts_a_word_naming(o, r.key) && !doubts_a_word_naming(r, o.key);
}

// `o` doubts a word asked for ("the asked 'utm' is not a word of this
// capability"): the question asks for something it does not give.
bool doubts_the_asked(const CandidateReading& o) {
    return std::any_of(o.word_doubts.begin(), o.word_doubts.end(), [](const WordDoubt& d) { return d.asked; });
}

// At least one input came from the question rather than a convention.
bool states_an_input(const CandidateReading& r) { return r.inputs.size() > r.assumed.size(); }

// The question asks for a result of this capability by its words (or names
// the capability).
bool names_a_result(const CandidateReading& r) { return r.asks_result; }

// The words that name one of a capability's inputs or results: the pieces
// of its symbol and the last head word of its words.
template <typename Declared>
WordSet naming_words(const Declared& d) {
    WordSet words;
    for (const std::string& piece : split_text(uni_lower(d.symbol), '_')) words.insert(normalize_word(piece));
    std::vector<Token> tokens = tokenize_text(reader_text(d));
    std::vector<std::string> head = read_name_phrase(tokens, 0, tokens.size()).head;
    if (!head.empty()) words.insert(normalize_word(head.back()));
    return words;
}

// `r` reads every value `chosen` reads from the question into an input of
// the same name: the two answer the same data, one with more results.
bool reads_the_same_values(const CandidateReading& chosen, const CandidateReading& r) {
    for (const NamedInput& in : chosen.inputs) {
        const bool assumed = std::any_of(chosen.assumed.begin(), chosen.assumed.end(),
                                         [&](const AssumedInput& a) { return a.symbol == in.name; });
        if (assumed) continue;
        auto same = std::find_if(r.inputs.begin(), r.inputs.end(), [&](const NamedInput& o) { return o.name == in.name; });
        if (same == r.inputs.end() || input_value_literal(same->value) != input_value_literal(in.value)) return false;
    }
    return !chosen.inputs.empty();
}

// The question writes a word of the capability's name or of one of its
// results' meanings that few capabilities share ("geohash", "centroid"): it
// names this capability, whatever its asked phrase heads with.
bool names_own_words(const AskIndex& index, const CandidateReading& r, const ModelPack& pack, const WordSet& question) {
    const Procedure* p = find_procedure_by_key(pack.procedures, r.key);
    if (!p) return false;
    WordSet own;
    insert_content_words(own, p->name);
    for (const ProcedureOutput& out : p->outputs) insert_content_words(own, out.meaning);
    const float specific = std::log(static_cast<float>(index.capabilities.size()) / 15.0f + 1.0f);
    return std::any_of(own.begin(), own.end(), [&](const std::string& w) {
        const std::optional<float> weight = index_word_weight(index, w);
        return question.count(w) && !is_dataset_word(w) && weight && *weight >= specific;
    });
}

// `r` is doubted only for not saying the word that tells it from `o`, and
// `o` only for that and for naming no result: the result the question names
// tells the two apart ("how many km is one degree of longitude": an arc
// length, not a sinusoidal easting).
bool told_apart_by_result_only(const CandidateReading& r, const CandidateReading& o) {
    if (!names_a_result(r) || names_a_result(o)) return false;
    auto unsaid_of = [](const WordDoubt& d, const std::string& key) {
        return d.unsaid && d.rivals.size() == 1 && d.rivals[0] == key;
    };
    const bool r_only_unsaid = std::all_of(r.word_doubts.begin(), r.word_doubts.end(),
                                           [&](const WordDoubt& d) { return unsaid_of(d, o.key); });
    const bool o_only_unsaid = std::all_of(o.word_doubts.begin(), o.word_doubts.end(), [&](const WordDoubt& d) {
        return unsaid_of(d, r.key) || d.text == kNoResultNamed;
    });
    return r_only_unsaid && o_only_unsaid && o.doubt.size() == o.word_doubts.size();
}

}  // namespace

bool names_fewer_results(const WordSet& fewer, const WordSet& more) {
    return more.size() > fewer.size() && count_shared_words(fewer, more) == fewer.size();
}

WordSet named_result_words(const ModelPack& pack, const CandidateReading& r, const WordSet& question) {
    WordSet named;
    const Procedure* p = find_procedure_by_key(pack.procedures, r.key);
    if (!p) return named;
    WordSet input_words;
    for (const ProcedureInput& in : p->inputs) input_words.merge(naming_words(in));
    // a result asked in everyday words ("which direction") is named too
    WordSet asked = question;
    for (const std::string& w : question) {
        if (std::optional<std::string> result = everyday_result_word(*p, w)) asked.insert(std::move(*result));
    }
    for (const ProcedureOutput& out : p->outputs) {
        for (const std::string& w : naming_words(out)) {
            if (utf8_length(w) >= 3 && asked.count(w) && !input_words.count(w)) named.insert(w);
        }
    }
    return named;
}

const CandidateReading* reading_naming_more_results(const ModelPack& pack, const std::vector<Token>& tokens,
                                                    const CandidateReading& chosen,
                                                    const std::vector<CandidateReading>& readings) {
    WordSet question;
    for (const std::string& w : question_words(tokens)) question.insert(normalize_word(w));
    const WordSet named = named_result_words(pack, chosen, question);
    if (named.empty()) return nullptr;
    for (const CandidateReading& r : readings) {
        if (r.key == chosen.key || !reads_the_same_values(chosen, r)) continue;
        if (names_fewer_results(named, named_result_words(pack, r, question))) return &r;
    }
    return nullptr;
}

bool unsaid_against(const CandidateReading& a, const std::string& b) {
    return std::any_of(a.word_doubts.begin(), a.word_doubts.end(), [&](const WordDoubt& d) {
        return d.unsaid && d.rivals.size() == 1 && d.rivals[0] == b;
    });
}

void lift_word_doubts(const AskIndex& index, const ModelPack& pack, const std::vector<Token>& tokens,
                      std::vector<CandidateReading>& readings, std::string_view text) {
    // A rival that takes the same inputs (the same typed things would fill
    // it) holds the doubt unless its reading is outscored beyond doubt, or
    // the question asks for a result of this capability and none of the
    // rival's: what is asked then tells the two apart. Any other rival holds
    // it when it fills: among the readings by the lead below, otherwise read
    // here.
    std::unordered_map<std::string, CandidateReading> read_here;
    auto reading_of = [&](const std::string& key) -> const CandidateReading* {
        auto read = std::find_if(readings.begin(), readings.end(), [&](const CandidateReading& o) { return o.key == key; });
        if (read != readings.end()) return &*read;
        if (auto it = read_here.find(key); it != read_here.end()) return &it->second;
        const Procedure* p = find_procedure_by_key(pack.procedures, key);
        if (!p) return nullptr;
        return &read_here.emplace(key, read_input_values(index, pack, *p, tokens, text)).first->second;
    };
    // Where a rival counts only when it takes the question's typed things,
    // its reading stops at the first required input left open.
    std::unordered_set<std::string> left_open;
    auto rival_fills_whole = [&](const std::string& key) {
        auto read = std::find_if(readings.begin(), readings.end(), [&](const CandidateReading& o) { return o.key == key; });
        if (read != readings.end()) return fills_whole(*read);
        if (auto it = read_here.find(key); it != read_here.end()) return fills_whole(it->second);
        if (left_open.count(key)) return false;
        const Procedure* p = find_procedure_by_key(pack.procedures, key);
        if (!p) return false;
        std::optional<CandidateReading> rival = read_values_filling_inputs(index, pack, *p, tokens, text);
        if (!rival) {
            left_open.insert(key);
            return false;
        }
        return fills_whole(read_here.emplace(key, std::move(*rival)).first->second);
    };
    WordSet question;
    for (const std::string& w : question_words(tokens)) question.insert(normalize_word(w));
    // the results a capability's reading names depend on its key alone
    std::unordered_map<std::string, WordSet> named_of;
    auto named_results = [&](const std::string& key) -> const WordSet& {
        auto it = named_of.find(key);
        if (it == named_of.end()) {
            CandidateReading of_key;
            of_key.key = key;
            it = named_of.emplace(key, named_result_words(pack, of_key, question)).first;
        }
        return it->second;
    };
    auto rival_holds = [&](const CandidateReading& r, const WordDoubt& d, const std::string& key,
                           const std::vector<std::string>& sharing) {
        const bool in_readings =
            std::any_of(readings.begin(), readings.end(), [&](const CandidateReading& o) { return o.key == key; });
        // A result asked by a word this capability lacks ("easting" of a
        // zone) is the rival's to give whenever the rival reads the question
        // as completely, however the two score.
        if (d.asked && rival_fills_whole(key)) return true;
        if (std::find(sharing.begin(), sharing.end(), key) != sharing.end()) {
            // the question names results this one gives and the rival lacks
            // ("which direction ... how far": an azimuth and a range), told
            // by the capabilities alone, before the rival is read
            if (names_fewer_results(named_results(key), named_results(r.key))) return false;
            const CandidateReading* rival = reading_of(key);
            if (!rival) return false;
            if (r.score > kSharedInputsLead * rival->score && in_readings) return false;
            if (names_a_result(r) && !names_a_result(*rival)) return false;
            // the rival doubts a word that names this capability ("along the
            // geodesic" read as a rhumb line), or misses a word that tells it
            // from this capability while this one misses none that tells it
            // from the rival: the words tell the two apart
            if (unsaid_against(*rival, r.key) && !unsaid_against(r, key)) return false;
            return !doubts_a_word_naming(*rival, r.key);
        }
        if (in_readings || !rival_fills_whole(key)) return false;
        return !told_apart_by_name(*reading_of(key), r);
    };
    for (CandidateReading& r : readings) {
        // Only a reading whose every doubt rests on words can become complete.
        if (r.word_doubts.empty() || r.doubt.size() != r.word_doubts.size() || !fills(r) || !states_an_input(r)) {
            continue;
        }
        // a symbol asked for that names no result of this capability ("what
        // is K") is what the question wants: answering another result would
        // leave it unanswered, whatever rival there is
        if (std::any_of(r.word_doubts.begin(), r.word_doubts.end(),
                        [](const WordDoubt& d) { return d.asked_symbol || d.asked_thing; })) {
            continue;
        }
        // nor one that names no result of this capability and asks for a
        // thing by a word no capability uses ("Zorblat locator of ..."): that
        // thing is what the question wants, and no capability computes it
        if (!r.target && !names_own_words(index, r, pack, question) &&
            std::any_of(r.word_doubts.begin(), r.word_doubts.end(),
                        [](const WordDoubt& d) { return d.asked && d.rivals.empty() && d.named.empty(); })) {
            continue;
        }
        // It must also be clearly the best of the readings that fill: a
        // question that fills two capabilities ("flow direction" and "flow
        // accumulation" of one DEM) keeps its words' doubts.
        // A reading that misses a word telling it from this one ("rhumb
        // line" unsaid, beside the geodesic) is told apart already.
        // One that doubts a word naming this capability ("loxodrome" beside
        // the geodesic), or gives only some of the results the question
        // names ("easting, northing and zone" of the zone alone), is too.
        const WordSet& named_here = named_results(r.key);
        // One held back by a doubt that no word lifts (points read as two
        // lists) cannot be chosen, and competes with nothing.
        const bool best = std::all_of(readings.begin(), readings.end(), [&](const CandidateReading& o) {
            return &o == &r || !fills_whole(o) || o.doubt.size() > o.word_doubts.size() || r.score > kClearLead * o.score ||
                   (unsaid_against(o, r.key) && !unsaid_against(r, o.key)) || told_apart_by_name(o, r) ||
                   told_apart_by_result_only(r, o) ||
                   names_fewer_results(named_results(o.key), named_here);
        });
        if (!best) continue;
        const Procedure* own = find_procedure_by_key(pack.procedures, r.key);
        if (!own) continue;
        const std::vector<std::string> sharing = capabilities_sharing_inputs(index, own->inputs);
        // A capability that the word names by its name or keywords holds the
        // doubt however it reads when the question's words point at it about
        // as much and its inputs take some of the question's values: "with the
        // ellipsoidal Mercator projection" is no sinusoidal question. One the
        // word alone brought up ("station") does not, nor one that none of
        // the stated values fit ("along" a rhumb line, asked with two points).
        auto named_holds = [&](const std::string& key) {
            auto read = std::find_if(readings.begin(), readings.end(),
                                     [&](const CandidateReading& o) { return o.key == key; });
            // one that misses a word telling it from this one, or doubts a word
            // naming this one, is told apart
            if (read != readings.end() && unsaid_against(*read, r.key) && !unsaid_against(r, key)) return false;
            if (read != readings.end() && told_apart_by_name(*read, r)) return false;
            // the question names a result of this capability in words that
            // one does not use ("GPS fix: which UTM zone ..."): what is asked
            // tells the two apart, and the word is context
            if (read != readings.end() && !named_here.empty() && doubts_the_asked(*read) && !doubts_the_asked(r)) {
                return false;
            }
            // one that leaves stated values unplaced cannot take the question's
            // typed things: the word names what the question does not give it
            // (values it sets aside as context are no values it leaves)
            return read != readings.end() && r.score <= kSharedInputsLead * read->score && states_an_input(*read) &&
                   std::all_of(read->left_over.begin(), read->left_over.end(),
                               [](const LeftoverValue& v) { return v.set_aside; });
        };
        // A rival is read only when neither a capability named nor a rival
        // read already holds a doubt: the same answer, without reading
        // dozens of rivals that share one word when one at hand settles it.
        auto is_read = [&](const std::string& key) {
            return read_here.count(key) ||
                   std::any_of(readings.begin(), readings.end(), [&](const CandidateReading& o) { return o.key == key; });
        };
        auto a_rival_holds = [&](bool read_only) {
            return std::any_of(r.word_doubts.begin(), r.word_doubts.end(), [&](const WordDoubt& d) {
                return std::any_of(d.rivals.begin(), d.rivals.end(), [&](const std::string& key) {
                    return (!read_only || is_read(key)) && rival_holds(r, d, key, sharing);
                });
            });
        };
        // a word of the story names a capability only where that one could
        // read the question; at a method's place, or asked, it names it however it reads
        auto named_by = [&](const WordDoubt& d, const std::string& key) {
            return named_holds(key) && (d.asked || rival_fills_whole(key) ||
                                        names_rival_by_place(pack, tokens, key, doubted_word(d)));
        };
        const bool lifted = std::none_of(r.word_doubts.begin(), r.word_doubts.end(),
                                         [&](const WordDoubt& d) {
                                             return std::any_of(d.named.begin(), d.named.end(), [&](const std::string& key) {
                                                 return named_by(d, key);
                                             });
                                         }) &&
                            !a_rival_holds(true) && !a_rival_holds(false);
        if (!lifted) continue;
        r.doubt.clear();
        r.word_doubts.clear();
        if (!r.target) r.target = result_said_or_main(*own, tokens);
    }
}

}  // namespace qv
