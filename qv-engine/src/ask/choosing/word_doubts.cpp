#include "qv-engine/src/ask/choosing/word_doubts.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/ask/choosing/value_reader.hpp"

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

// At least one input came from the question rather than a convention.
bool states_an_input(const CandidateReading& r) { return r.inputs.size() > r.assumed.size(); }

// The question asks for a result of this capability by its words (or names
// the capability).
bool names_a_result(const CandidateReading& r) { return r.asks_result; }

}  // namespace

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
    auto rival_holds = [&](const CandidateReading& r, const WordDoubt& d, const std::string& key,
                           const std::vector<std::string>& sharing) {
        const bool in_readings =
            std::any_of(readings.begin(), readings.end(), [&](const CandidateReading& o) { return o.key == key; });
        // A result asked by a word this capability lacks ("easting" of a
        // zone) is the rival's to give whenever the rival reads the question
        // as completely, however the two score.
        if (d.asked) {
            const CandidateReading* rival = reading_of(key);
            if (rival && fills(*rival)) return true;
        }
        if (std::find(sharing.begin(), sharing.end(), key) != sharing.end()) {
            const CandidateReading* rival = reading_of(key);
            if (!rival) return false;
            if (r.score > kSharedInputsLead * rival->score && in_readings) return false;
            if (names_a_result(r) && !names_a_result(*rival)) return false;
            // the rival doubts a word that names this capability ("along the
            // geodesic" read as a rhumb line), or misses a word that tells it
            // from this capability while this one misses none that tells it
            // from the rival: the words tell the two apart
            if (unsaid_against(*rival, r.key) && !unsaid_against(r, key)) return false;
            return std::none_of(rival->word_doubts.begin(), rival->word_doubts.end(), [&](const WordDoubt& d) {
                return std::find(d.named.begin(), d.named.end(), r.key) != d.named.end();
            });
        }
        if (in_readings) return false;
        const CandidateReading* rival = reading_of(key);
        return rival && fills(*rival);
    };
    for (CandidateReading& r : readings) {
        // Only a reading whose every doubt rests on words can become complete.
        if (r.word_doubts.empty() || r.doubt.size() != r.word_doubts.size() || !fills(r) || !states_an_input(r)) {
            continue;
        }
        // It must also be clearly the best of the readings that fill: a
        // question that fills two capabilities ("flow direction" and "flow
        // accumulation" of one DEM) keeps its words' doubts.
        // A reading that misses a word telling it from this one ("rhumb
        // line" unsaid, beside the geodesic) is told apart already.
        const bool best = std::all_of(readings.begin(), readings.end(), [&](const CandidateReading& o) {
            return &o == &r || !fills(o) || r.score > kClearLead * o.score ||
                   (unsaid_against(o, r.key) && !unsaid_against(r, o.key));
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
            // one that misses a word telling it from this one is told apart
            if (read != readings.end() && unsaid_against(*read, r.key) && !unsaid_against(r, key)) return false;
            return read != readings.end() && r.score <= kSharedInputsLead * read->score && states_an_input(*read);
        };
        const bool lifted = std::none_of(r.word_doubts.begin(), r.word_doubts.end(), [&](const WordDoubt& d) {
            return std::any_of(d.named.begin(), d.named.end(), named_holds) ||
                   std::any_of(d.rivals.begin(), d.rivals.end(),
                               [&](const std::string& key) { return rival_holds(r, d, key, sharing); });
        });
        if (!lifted) continue;
        r.doubt.clear();
        r.word_doubts.clear();
        if (!r.target) r.target = own->primary;
    }
}

}  // namespace qv
