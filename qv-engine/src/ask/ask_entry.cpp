#include "qv-engine/src/ask/ask_entry.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>

#include "qv-engine/src/ask/choosing/agreed_meridian.hpp"
#include "qv-engine/src/ask/choosing/answer_record.hpp"
#include "qv-engine/src/ask/choosing/call_arguments.hpp"
#include "qv-engine/src/ask/choosing/form_decision.hpp"
#include "qv-engine/src/ask/choosing/grouped_lists.hpp"
#include "qv-engine/src/ask/choosing/held_values.hpp"
#include "qv-engine/src/ask/choosing/named_capability.hpp"
#include "qv-engine/src/ask/choosing/named_methods.hpp"
#include "qv-engine/src/ask/choosing/other_language_questions.hpp"
#include "qv-engine/src/ask/choosing/negations.hpp"
#include "qv-engine/src/ask/choosing/rival_words.hpp"
#include "qv-engine/src/ask/choosing/said_hemisphere.hpp"
#include "qv-engine/src/ask/choosing/shortest_line.hpp"
#include "qv-engine/src/ask/choosing/stated_hedges.hpp"
#include "qv-engine/src/ask/placement/meaning_units.hpp"
#include "qv-engine/src/ask/choosing/set_aside_values.hpp"
#include "qv-engine/src/ask/choosing/size_against_ends.hpp"
#include "qv-engine/src/ask/choosing/value_scales.hpp"
#include "qv-engine/src/ask/choosing/stated_results.hpp"
#include "qv-engine/src/ask/choosing/written_values.hpp"
#include "qv-engine/src/ask/notation/data_formats.hpp"
#include "qv-engine/src/ask/notation/spelled_letters.hpp"
#include "qv-engine/src/ask/notation/decimal_commas.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/reader_form.hpp"
#include "qv-engine/src/ask/placement/quantity_assignment.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/ask/reader/reading_budget.hpp"
#include "qv-engine/src/ask/choosing/value_reader.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/ask/choosing/word_doubts.hpp"
#include "qv-engine/src/text/message_text.hpp"
#include "qv-engine/src/platform/panic.hpp"

namespace qv {

namespace {

constexpr float kTieRatio = 1.2f;
constexpr float kSameTargetTieRatio = 2.0f;
constexpr float kIncompleteLead = 1.5f;
// How far a reading that fills may trail one that does not and still be shown.
constexpr float kFillingLead = 1.5f;

// A capability that takes or gives an angle's degrees, minutes and seconds
// (with a hemisphere choice, or minutes and seconds among its results)
// reads angles in that notation, not in decimal degrees.
bool reads_minutes_of_arc(const Procedure& p) {
    const bool hemisphere_choice = std::any_of(p.inputs.begin(), p.inputs.end(), [](const ProcedureInput& in) {
        return std::find(in.choices.begin(), in.choices.end(), "N") != in.choices.end() ||
               std::find(in.choices.begin(), in.choices.end(), "E") != in.choices.end();
    });
    auto gives = [&](std::string_view symbol) {
        return std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& o) { return o.symbol == symbol; });
    };
    return hemisphere_choice || (gives("minutes") && gives("seconds"));
}

// The word of the input that takes a direction clockwise from north
// ("azimuth", "bearing"), or empty: a compass direction of travel in the
// question is written for this capability as that many degrees.
std::string_view direction_word(const Procedure& p) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "number") continue;
        if (in.meaning.find("azimuth") != std::string::npos) return "azimuth";
        if (in.meaning.find("bearing") != std::string::npos) return "bearing";
    }
    return {};
}

// Whether the capability takes a point as east and north coordinates: a
// length said to lie south or west is then a negative one of them.
bool takes_components(const Procedure& p) {
    auto takes = [&](std::string_view meaning) {
        return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
            return in.type == "number" && in.meaning == meaning;
        });
    };
    return takes("east coordinate") && takes("north coordinate");
}

// The question's tokens without the words around it that ask nothing;
// nothing when the trim lies outside them.
std::optional<std::vector<Token>> trimmed_span(const std::vector<Token>& tokens) {
    auto [first, last] = trim_question_tokens(tokens);
    if (first > last || last > tokens.size()) return std::nullopt;
    return std::vector<Token>(tokens.begin() + static_cast<std::ptrdiff_t>(first),
                              tokens.begin() + static_cast<std::ptrdiff_t>(last));
}

// The question with the numbers it names as its own blanked ("Problem 3",
// "ticket #88213", "ext. 2231") and the figures it quotes as claims, for the
// search: their words name no capability ("problem" is no word of an
// inverse problem here). Nothing
// when it names none.
std::optional<std::string> without_named_numbers(std::string_view question,
                                                 const std::vector<TypedThing>& things) {
    std::optional<std::string> searched;
    for (const TypedThing& t : things) {
        const bool named_number = t.kind == ThingKind::Context &&
                                  (t.context == ContextKind::Problem || t.context == ContextKind::Ticket ||
                                   t.context == ContextKind::Phone || t.context == ContextKind::Numbering ||
                                   t.context == ContextKind::EarlierResult || t.context == ContextKind::Claim);
        if (!named_number || t.end > question.size() || t.begin >= t.end) continue;
        if (!searched) searched.emplace(question);
        for (std::size_t b = t.begin; b < t.end; ++b) (*searched)[b] = ' ';
    }
    return searched;
}

std::vector<std::vector<WordMatch>> query_words(const AskIndex& index, const std::vector<Token>& span) {
    std::vector<std::vector<WordMatch>> query;
    WordSet taken;
    for (const Token& t : span) {
        if (query.size() == kMaxAskQueryWords) break;
        if (t.kind != TokenKind::Word) continue;
        std::string w = normalize_word(without_apostrophes(t.lower));
        if (is_stop_word(w) || !taken.insert(w).second) continue;
        std::vector<WordMatch> matches{WordMatch{w, 1.0f}};
        // a word of another language that no capability uses is searched by
        // its English word ("degrés" by "degrees")
        if (!index_word_weight(index, w)) {
            for (std::string_view gloss : quantity_glosses(t.lower)) matches.push_back({normalize_word(gloss), 1.0f});
        }
        query.push_back(std::move(matches));
    }
    return query;
}

// The words a typed thing's form says: a UTM grid reference is a UTM zone,
// easting and northing.
void add_words_of_things(std::vector<std::vector<WordMatch>>& query, const std::vector<TypedThing>& things) {
    auto add = [&](const char* w) {
        const bool said = std::any_of(query.begin(), query.end(), [&](const std::vector<WordMatch>& m) {
            return !m.empty() && m[0].word == w;
        });
        if (!said) query.push_back({WordMatch{normalize_word(w), 1.0f}});
    };
    // a reference system's code written bare ("3857 to lat lon") names it as "EPSG" does
    const bool code = std::any_of(things.begin(), things.end(), [](const TypedThing& t) {
        return t.kind == ThingKind::Name && t.named.rfind("EPSG:", 0) == 0;
    });
    if (code) add("epsg");
    // a projection named by its short name ("+proj=lcc") is searched by its name
    for (const TypedThing& t : things) {
        if (t.kind != ThingKind::Name || !t.named.ends_with(" projection")) continue;
        for (const std::string& w : label_words(t.named)) {
            if (!is_stop_word(w)) add(w.c_str());
        }
    }
    // a coordinate named in the surveys' own words ("Hochwert", "B = 48,8566°")
    // is searched by the word it stands for
    for (const TypedThing& t : things) {
        if (t.kind != ThingKind::Name) continue;
        for (const char* w : {"easting", "northing", "latitude", "longitude"}) {
            if (t.named == w) add(w);
        }
    }
    // a representative fraction ("1:2.500", "1/25000") is a map's scale by its form,
    // whatever the word for the map ("plan", "Karte", "sheet")
    const bool scale = std::any_of(things.begin(), things.end(), [](const TypedThing& t) { return t.kind == ThingKind::Scale; });
    if (scale) add("scale");
    const bool grid = std::any_of(things.begin(), things.end(), [](const TypedThing& t) { return t.kind == ThingKind::Grid; });
    if (!grid) return;
    for (const char* w : {"utm", "easting", "northing", "zone"}) add(w);
}

bool is_relation_key(const ModelPack& pack, std::string_view key) {
    return find_relation_by_key(pack, key) != nullptr;
}

// Head words of the target output's meaning, in normal form.
std::optional<std::vector<std::string>> target_meaning_words(const ModelPack& pack, const CandidateReading& r) {
    const Procedure* p = find_procedure_by_key(pack.procedures, r.key);
    if (!p || p->outputs.empty() || !r.target) return std::nullopt;
    for (const ProcedureOutput& out : p->outputs) {
        if (out.symbol != *r.target) continue;
        std::vector<Token> tokens = tokenize_text(reader_text(out));
        std::vector<std::string> head = read_name_phrase(tokens, 0, tokens.size()).head;
        if (head.empty()) return std::nullopt;
        for (std::string& w : head) w = normalize_word(w);
        return head;
    }
    return std::nullopt;
}

bool ties_with(const ModelPack& pack, const CandidateReading& t, const CandidateReading& r) {
    if (t.score <= kTieRatio * r.score) return true;
    if (t.score > kSameTargetTieRatio * r.score) return false;
    if (t.target && r.target && *t.target == *r.target) return true;
    auto tw = target_meaning_words(pack, t);
    auto rw = target_meaning_words(pack, r);
    return tw && rw && *tw == *rw;
}

// Whether the two capabilities have an input of one symbol and one kind:
// the values of one are, in part, the other's.
bool share_an_input(const ModelPack& pack, const CandidateReading& a, const CandidateReading& b) {
    const Procedure* pa = find_procedure_by_key(pack.procedures, a.key);
    const Procedure* pb = find_procedure_by_key(pack.procedures, b.key);
    if (!pa || !pb) return false;
    return std::any_of(pa->inputs.begin(), pa->inputs.end(), [&](const ProcedureInput& x) {
        return std::any_of(pb->inputs.begin(), pb->inputs.end(),
                           [&](const ProcedureInput& y) { return x.symbol == y.symbol && x.kind == y.kind; });
    });
}

bool near_same_reading(const AskIndex& index, const ModelPack& pack, const CandidateReading& t,
                       const CandidateReading& top) {
    const Procedure* p = find_procedure_by_key(pack.procedures, t.key);
    if (!p) return false;
    std::vector<std::string> sharing = capabilities_sharing_inputs(index, p->inputs);
    if (std::find(sharing.begin(), sharing.end(), top.key) == sharing.end()) return false;
    auto top_words = target_meaning_words(pack, top);
    auto t_words = target_meaning_words(pack, t);
    return top_words && t_words && *top_words == *t_words;
}

// `r` fills every input and doubts only that no result is named, and one of
// its results is the one `t` answers.
bool gives_the_same_result(const ModelPack& pack, const CandidateReading& r, const CandidateReading& t) {
    if (r.complete() || !r.needs.empty() || r.unread != 0 || !t.target) return false;
    if (r.doubt.size() != 1 || r.doubt[0] != kNoResultNamed) return false;
    const Procedure* p = find_procedure_by_key(pack.procedures, r.key);
    return p && std::any_of(p->outputs.begin(), p->outputs.end(),
                            [&](const ProcedureOutput& out) { return out.symbol == *t.target; });
}

bool fills_inputs(const CandidateReading& r) { return r.needs.empty() && r.unread == 0; }

// A reading that lacks inputs and could place no stated value but those the
// complete reading `full` places, and numbers its words name as the story's
// ("report 1999/278", held only because an input of it is open).
bool lacks_inputs_only(const CandidateReading& r, const CandidateReading& full) {
    if (r.needs.empty()) return false;
    return std::all_of(r.left_over.begin(), r.left_over.end(), [&](const LeftoverValue& v) {
        return v.set_aside || v.named || std::none_of(full.left_over.begin(), full.left_over.end(), [&](const LeftoverValue& w) {
                   return w.position == v.position || (!w.text.empty() && w.text == v.text);
               });
    });
}

// `asking` names no result, and `stating`, complete, reads the main result of
// `asking` as a stated value: "drawn at 1:500 ... 4.36 cm on the plat.
// Frontage on the ground?" states the scale, so it does not ask for it.
bool states_main_result_of(const ModelPack& pack, const CandidateReading& asking, const CandidateReading& stating) {
    if (asking.target || !stating.complete()) return false;
    const Procedure* p = find_procedure_by_key(pack.procedures, asking.key);
    const Procedure* q = find_procedure_by_key(pack.procedures, stating.key);
    if (!p || !q) return false;
    // the same quantity: of one kind, in two capabilities that take one input
    // alike (the map distance of both map-scale problems); an x of points is
    // no Web Mercator x
    const auto output = std::find_if(p->outputs.begin(), p->outputs.end(),
                                     [&](const ProcedureOutput& o) { return o.symbol == p->primary; });
    const auto input = std::find_if(q->inputs.begin(), q->inputs.end(),
                                    [&](const ProcedureInput& in) { return in.symbol == p->primary; });
    if (output == p->outputs.end() || input == q->inputs.end() || output->kind != input->kind) return false;
    const bool shares = std::any_of(p->inputs.begin(), p->inputs.end(), [&](const ProcedureInput& a) {
        return std::any_of(q->inputs.begin(), q->inputs.end(),
                           [&](const ProcedureInput& b) { return a.symbol == b.symbol && a.kind == b.kind; });
    });
    if (!shares) return false;
    CandidateReading main = asking;
    main.target = p->primary;
    return asks_a_stated_value(main, stating);
}

// Among readings none of which is complete, the first that fills when the
// first-ranked leaves stated values unplaced or several inputs empty, and
// scores within kFillingLead of it. A first-ranked reading that places every
// value and lacks only one input ("Moran's I" without the weights'
// transform) stays the form shown.
const CandidateReading& reading_to_show(const std::vector<CandidateReading>& readings) {
    // a reading of another method than the one the question names gives way
    // to the named method's, which says what it lacks ("Moran's I" without
    // the weights' transform is no local Moran's I), even where it lacks
    // several inputs, when it has no doubt of its own ("Mercator x and y of 40.4, -3.7" is the
    // ellipsoidal Mercator, which needs its central meridian)
    if (readings[0].names_another_method) {
        for (const CandidateReading& r : readings) {
            if (!r.names_another_method && r.unread == 0 && (r.needs.size() < 2 || r.doubt.empty())) return r;
        }
    }
    const CandidateReading& top = readings[0];
    // one that takes the asked result as an input gives way to one that gives
    // it and doubts nothing ("Geocentric X, Y, Z of ..." is the conversion to
    // geocentric coordinates, whatever of its inputs it has yet to read)
    if (top.asks_an_input) {
        for (const CandidateReading& r : readings) {
            if (!r.asks_an_input && r.target && r.doubt.empty() && r.score * kFillingLead > top.score) return r;
        }
    }
    if (top.unread == 0 && top.needs.size() < 2) return top;
    for (const CandidateReading& r : readings) {
        if (fills_inputs(r) && r.inputs.size() > r.assumed.size() && r.score * kFillingLead > top.score) return r;
    }
    return top;
}

void write_debug_list(std::string& out, const std::vector<std::string>& texts) {
    out += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i) out += ", ";
        json_write_string(out, texts[i]);
    }
    out += ']';
}

void make_ambiguous(JsonValue& record, std::string message) {
    json_set(record, "outcome", json_string(std::string(kAmbiguous)));
    json_set(record, "message", json_string(std::move(message)));
    if (!record.members.empty() && record.members.back().key == "answer") record.members.pop_back();
}

// Of complete readings that tie, one whose results the question names only
// in part gives way to one that gives every result named ("UTM easting,
// northing and zone" is no question for the zone alone).
void keep_readings_giving_all_named(const ModelPack& pack, const std::vector<Token>& tokens,
                                    std::vector<const CandidateReading*>& group) {
    if (group.size() < 2) return;
    WordSet question;
    for (const std::string& w : question_words(tokens)) question.insert(normalize_word(w));
    std::vector<WordSet> named;
    for (const CandidateReading* r : group) named.push_back(named_result_words(pack, *r, question));
    std::vector<const CandidateReading*> kept;
    for (std::size_t i = 0; i < group.size(); ++i) {
        const bool covered = std::any_of(named.begin(), named.end(),
                                         [&](const WordSet& other) { return names_fewer_results(named[i], other); });
        if (!covered) kept.push_back(group[i]);
    }
    group = std::move(kept);
}

// Of complete readings that tie, those whose inputs the question names by
// their own symbols ("lats 35.0, 35.5, 36.2 lons ...") are what it was
// written for: one that reads the same lists as other inputs gives way.
// Only the symbols of lists, of three letters or more, so that no "x" of a
// story or a single value's word ("bearing") counts.
void keep_readings_whose_inputs_are_named(const ModelPack& pack, const std::vector<Token>& tokens,
                                          std::vector<const CandidateReading*>& group) {
    if (group.size() < 2) return;
    WordSet question;
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Word) question.insert(t.lower);
    }
    std::vector<std::size_t> named;
    for (const CandidateReading* r : group) {
        const Procedure* p = find_procedure_by_key(pack.procedures, r->key);
        std::size_t n = 0;
        if (p) {
            for (const ProcedureInput& in : p->inputs) {
                if (in.type != "number" && utf8_length(in.symbol) >= 3 && question.count(uni_lower(in.symbol))) ++n;
            }
        }
        named.push_back(n);
    }
    const std::size_t most = *std::max_element(named.begin(), named.end());
    if (most == 0) return;
    std::vector<const CandidateReading*> kept;
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (named[i] == most) kept.push_back(group[i]);
    }
    group = std::move(kept);
}

std::vector<std::string> reading_keys(const std::vector<const CandidateReading*>& readings) {
    std::vector<std::string> keys;
    for (const CandidateReading* r : readings) keys.push_back(r->key);
    return keys;
}

}  // namespace

void sort_readings(std::vector<CandidateReading>& readings) {
    for (const CandidateReading& r : readings) {
        if (std::isnan(r.score)) panic("a reading of the question has a NaN score");
    }
    std::stable_sort(readings.begin(), readings.end(), [](const CandidateReading& a, const CandidateReading& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.key < b.key;
    });
}

std::string reading_debug_line(const CandidateReading& r) {
    char score[32];
    std::snprintf(score, sizeof score, "%7.3f", static_cast<double>(r.score));
    std::string line = r.key;
    if (line.size() < 40) line.append(40 - line.size(), ' ');
    line += " score ";
    line += score;
    line += " complete ";
    line += r.complete() ? "true" : "false";
    line += " needs ";
    write_debug_list(line, r.needs);
    line += " unread " + std::to_string(r.unread);
    std::vector<std::string> left;
    for (const LeftoverValue& v : r.left_over) left.push_back(v.text + " (" + v.kind + (v.set_aside ? ", set aside)" : ")"));
    if (!left.empty()) {
        line += " left ";
        write_debug_list(line, left);
    }
    line += " doubt ";
    write_debug_list(line, r.doubt);
    line += " target ";
    if (r.target) {
        line += "Some(";
        json_write_string(line, *r.target);
        line += ')';
    } else {
        line += "None";
    }
    return line;
}

namespace {

// The search's hits for a question read under one capability: that
// capability alone, with the best hit's score (or 1 when the words of the
// question match nothing).
std::vector<ScoredCapability> hits_of_only(const AskIndex& index, const std::vector<ScoredCapability>& hits,
                                           std::string_view key) {
    for (std::size_t i = 0; i < index.capabilities.size(); ++i) {
        if (index.capabilities[i].key != key) continue;
        return {ScoredCapability{i, hits.empty() ? 1.0f : hits[0].score}};
    }
    return {};
}

// Set on the thread that warms the reader up: those readings are nobody's
// question, and print no debug lines.
thread_local bool t_warming = false;

JsonValue took_too_long() { return ask_refusal(kInvalidInput, std::string(kReadingTookTooLong)); }

// The whole reading of a question; `only`, when given, is the one capability
// it is read under: that capability alone is read, scored as the search's
// best, with no rival brought in.
JsonValue read_question(const DomainModel& model, const AskIndex& index, std::string_view asked,
                        std::optional<std::string_view> only) {
    const ModelPack& pack = model.pack;
    if (utf8_length(asked) > kMaxQuestionChars) {
        return ask_refusal(kInvalidInput, "The question is longer than " + std::to_string(kMaxQuestionChars) + " characters.");
    }
    // "d m s" is the word "dms" spelled out, where the capabilities know it
    const std::string spelled =
        joined_spelled_words(asked, [&](std::string_view w) { return index_word_weight(index, w).has_value(); });
    // Numbers written with decimal commas are read once, here, and every
    // reader below reads the question with them in its own notation.
    const DecimalCommas commas = read_decimal_commas(spelled);
    std::vector<Token> tokens = tokenize_text(commas.text);
    if (tokens.size() >= kMaxQuestionTokens) return ask_refusal(kInvalidInput, "The question is too long to read.");
    if (tokens.empty()) return ask_refusal(kUnrecognizedFormat, "Type a question, e.g. one of the documented examples.");
    const auto span_of = [](const std::vector<Token>& read) {
        std::optional<std::vector<Token>> trimmed = trimmed_span(read);
        if (!trimmed) panic("the question span lies outside its tokens");
        return std::move(*trimmed);
    };
    std::vector<Token> span = span_of(tokens);

    // a number that may be one or two values is read by no documented form
    if (commas.refused.empty()) {
        std::vector<FormMatch> matches;
        for (const FormIndexEntry& entry : index.forms) {
            if (entry.tokens.size() != span.size()) continue;
            if (only && entry.key != *only) continue;
            if (auto values = match_form_tokens(entry, span)) {
                matches.push_back(FormMatch{&entry, std::move(*values)});
                if (matches.size() == kMaxFormMatches) break;
            }
        }
        if (!matches.empty()) return decide_from_forms(model, matches, span, tokens);
    }

    // Points pasted as data formats print them (JSON, WKT, GeoJSON, code) are
    // written as the reader's runs of tuples, after the documented forms,
    // which read their own lists as written; not where a number is refused,
    // whose place in the text must stay where it was found.
    std::vector<std::string> pasted_keys, point_keys;
    const std::string formats =
        commas.refused.empty() ? read_data_formats(commas.text, &pasted_keys, &point_keys) : commas.text;
    const std::string_view question = formats;
    if (formats != commas.text) {
        tokens = tokenize_text(question);
        if (tokens.size() >= kMaxQuestionTokens) return ask_refusal(kInvalidInput, "The question is too long to read.");
        if (tokens.empty()) return ask_refusal(kUnrecognizedFormat, "Type a question, e.g. one of the documented examples.");
        span = span_of(tokens);
    }

    // The typed things are read before the search: a UTM grid reference
    // ("33T 398600 5157400") says by its form what the question is about.
    const std::vector<TypedThing> things = [&] {
        std::vector<TypedThing> read = read_typed_things(question);
        add_refused_numbers(read, commas.refused);
        return read;
    }();
    std::optional<std::vector<Token>> searched;
    if (std::optional<std::string> text = without_named_numbers(question, things)) {
        searched = trimmed_span(tokenize_text(*text));
    }
    std::vector<std::vector<WordMatch>> query = query_words(index, searched && !searched->empty() ? *searched : span);
    add_words_of_things(query, things);
    // "straight-line", "as the crow flies": the shortest line on the ellipsoid is the geodesic
    if (says_shortest_line(span, false)) query.push_back({WordMatch{"geodesic", 1.0f}});
    std::vector<ScoredCapability> hits = score_capabilities(index, query);
    if (only) hits = hits_of_only(index, hits, *only);
    if (reading_out_of_time()) return took_too_long();
    if (hits.empty()) {
        return ask_refusal(kUnrecognizedFormat,
                           "No capability of this model matches these words. Search the capabilities or use one of "
                           "the documented examples.");
    }

    // The values are read from the question with its typed things in the
    // notation the readers read ("52°42'07\"N" as decimal degrees, "1,220 m"
    // as 1220 m) and its numbers of context left out.
    const std::string reading_text = reader_form(question, things);
    const std::vector<Token> read_tokens = reading_text == question ? tokens : tokenize_text(reading_text);
    // The degrees-minutes-seconds form only for the few capabilities that read it.
    // Each form goes to the readers with its own text, so that the lines of
    // pasted data meet the tokens they were cut into.
    std::optional<std::vector<Token>> dms_tokens;
    std::string dms_text;
    auto dms_form = [&]() -> const std::vector<Token>& {
        if (!dms_tokens) {
            dms_text = reader_form(question, things, ReaderNotation::Dms);
            dms_tokens = dms_text == question ? tokens : tokenize_text(dms_text);
        }
        return *dms_tokens;
    };

    // The form with compass directions written as degrees, for the few
    // capabilities that take a direction, one per word of theirs; and the
    // form with lengths south and west written as negative components, for
    // the capabilities that take east and north coordinates.
    struct DirectionForm {
        std::string_view word;
        bool components = false;
        std::string text;
        std::vector<Token> tokens;
    };
    std::deque<DirectionForm> direction_forms;  // a deque keeps the forms in place
    auto direction_form = [&](std::string_view word, bool components) -> const DirectionForm& {
        for (const DirectionForm& f : direction_forms) {
            if (f.word == word && f.components == components) return f;
        }
        std::string text = reader_form(question, things, ReaderNotation::Decimal, word, components);
        std::vector<Token> form_tokens = text == reading_text ? read_tokens : tokenize_text(text);
        return direction_forms.emplace_back(DirectionForm{word, components, std::move(text), std::move(form_tokens)});
    };

    std::vector<CandidateReading> readings;
    std::vector<std::string> notes;
    if (!pack.relations.empty()) {
        FormulaReadings formula = assign_quantities(index, pack, read_tokens, hits);
        readings = std::move(formula.readings);
        notes = std::move(formula.notes);
    }
    auto read_procedure = [&](const Procedure* p, float hit_score) {
        const bool minutes = reads_minutes_of_arc(*p);
        const std::string_view direction = minutes ? std::string_view{} : direction_word(*p);
        const bool components = !minutes && takes_components(*p);
        const std::vector<Token>* form_tokens = minutes ? &dms_form() : &read_tokens;
        const std::string* form_text = minutes ? &dms_text : &reading_text;
        if (!direction.empty() || components) {
            const DirectionForm& form = direction_form(direction, components);
            form_text = &form.text;
            form_tokens = &form.tokens;
        }
        CandidateReading r = read_input_values(index, pack, *p, *form_tokens, *form_text);
        r.score = hit_score + r.reader_score;
        for (const std::string& note : notes) {
            if (note.rfind("the wording", 0) == 0) r.doubt.push_back(note);
        }
        readings.push_back(std::move(r));
    };
    // A capability that takes a network, a grid or a list is no candidate
    // for a question that writes no list: it does not set the score the
    // others are cut by, and it is not chosen ("How far is store S-104 (…)
    // from S-117 (…)?" is no Huff model, whose words rank first). It is
    // still read where it ranks, a rival whose words weigh against the others'.
    const bool list_held = only || holds_a_list(question, things);
    auto procedure_of = [&](const ScoredCapability& hit) {
        if (hit.position >= index.capabilities.size()) panic("a search hit lies outside the ask index");
        return find_procedure_by_key(pack.procedures, index.capabilities[hit.position].key);
    };
    auto no_candidate = [&](const Procedure* p) { return !list_held && p && takes_a_list(*p); };
    const float best = hits[0].score;
    for (std::size_t h = 0; h < hits.size() && h < kMaxHitsRead; ++h) {
        if (hits[h].score < kHitScoreCut * best) break;
        if (reading_out_of_time()) return took_too_long();
        if (const Procedure* p = procedure_of(hits[h])) read_procedure(p, hits[h].score);
    }
    // A reading held back only because the question does not say the word
    // that tells it from a rival brings the rival in, ranked just below it:
    // the question may fit the rival that its words ranked lower ("distance
    // between A and B" is the geodesic one, not the rhumb line).
    // (indexed: bringing a rival in grows `readings` under the loop)
    for (std::size_t i = 0, read = only ? 0 : readings.size(); i < read; ++i) {
        for (std::size_t k = 0; k < readings[i].word_doubts.size(); ++k) {
            const WordDoubt& d = readings[i].word_doubts[k];
            if (!d.unsaid || d.rivals.empty()) continue;
            const std::string& rival_key = d.rivals[0];
            const bool known = std::any_of(readings.begin(), readings.end(),
                                           [&](const CandidateReading& r) { return r.key == rival_key; });
            const Procedure* rival = find_procedure_by_key(pack.procedures, rival_key);
            if (known || !rival) continue;
            const float bringer = readings[i].score;
            read_procedure(rival, bringer - readings[i].reader_score);
            CandidateReading& brought = readings.back();
            brought.score = std::min(brought.score, std::nextafter(bringer, 0.0f));
        }
    }
    // A method the question names is read though its words ranked it below
    // the cut: "Mercator x and y of 40 N 30 E" is the Mercator projection,
    // whatever other capability the values fit as well.
    // A question in another language names it in words the search does not
    // know ("azimutale équidistante"): its capabilities are read all the
    // same, ranked as the best hit, as the name would rank them in English.
    const LanguageSet written = written_languages(question);
    const bool other_language = written != 0;
    const std::vector<std::vector<std::string>> capabilities_by_method = capabilities_named(question);
    for (const std::vector<std::string>& keys : capabilities_by_method) {
        const bool read = std::any_of(readings.begin(), readings.end(), [&](const CandidateReading& r) {
            return std::find(keys.begin(), keys.end(), r.key) != keys.end();
        });
        if (read) continue;
        bool found = false;
        for (const ScoredCapability& hit : hits) {
            if (hit.position >= index.capabilities.size()) panic("a search hit lies outside the ask index");
            const std::string& key = index.capabilities[hit.position].key;
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
            if (const Procedure* p = find_procedure_by_key(pack.procedures, key)) {
                read_procedure(p, hit.score);
                found = true;
            }
        }
        if (found || !other_language || only) continue;
        for (const std::string& key : keys) {
            if (const Procedure* p = find_procedure_by_key(pack.procedures, key)) read_procedure(p, best);
        }
    }
    std::vector<std::string> no_candidates;
    for (const CandidateReading& r : readings) {
        if (no_candidate(find_procedure_by_key(pack.procedures, r.key))) no_candidates.push_back(r.key);
    }
    if (!no_candidates.empty()) {
        // the candidates are cut by the best of them, and counted alone,
        // after the rivals the readings brought in at their own rank
        const auto first = std::find_if(hits.begin(), hits.end(), [&](const ScoredCapability& h) {
            return !no_candidate(procedure_of(h));
        });
        const float best_candidate = first == hits.end() ? best : first->score;
        std::size_t examined = 0;
        for (auto it = first; it != hits.end() && examined < kMaxHitsRead; ++it) {
            if (it->score < kHitScoreCut * best_candidate) break;
            if (reading_out_of_time()) return took_too_long();
            const Procedure* p = procedure_of(*it);
            if (!p || no_candidate(p)) continue;
            ++examined;
            const bool read = std::any_of(readings.begin(), readings.end(),
                                          [&](const CandidateReading& r) { return r.key == p->key; });
            if (!read) read_procedure(p, it->score);
        }
    }
    doubt_unknown_keys(readings, pack, pasted_keys, question);
    doubt_point_keys(readings, pack, point_keys);
    hold_values_rivals_place(readings);
    hold_agreed_meridian_rivals_take(readings);
    if (reading_out_of_time()) return took_too_long();
    lift_word_doubts(index, pack, read_tokens, readings, question);
    set_aside_context_things(readings, things, question);
    doubt_sizes_set_aside(readings, pack);
    hold_scales_no_result_gives(readings, pack, things, question);
    name_values_as_written(readings, things, question);
    hold_grouped_values_in_lists(readings, things, question);
    hold_readings_of_unnamed_methods(readings, pack, question);
    {
        std::vector<std::string> names_read;
        for (const TypedThing& thing : things) {
            if (thing.kind == ThingKind::Name && !thing.named.empty()) names_read.push_back(thing.named);
        }
        hold_readings_of_unnamed_projections(readings, pack, question, names_read);
    }
    hold_stated_zones(readings, question);
    hold_readings_asked_in_other_languages(readings, pack, question, written, capabilities_by_method);
    if (readings.size() >= 2) sort_readings(readings);

    // The value reader weighs negations for its capability; a formula
    // reading does not.
    // Two methods offered ("geodesic or rhumb destination") that both read
    // the question whole, and score alike, are left to the person as a
    // choice between them; where their scores differ the ranking would
    // settle the choice the person left open, so each is doubted.
    auto offered_only = [](const CandidateReading& r) {
        return r.negation_doubt && r.negation_doubt->starts_with(kOfferedMethods) && r.doubt.empty() && r.needs.empty() && r.unread == 0;
    };
    float best_offered = 0.0f, least_offered = 0.0f;
    std::size_t offered = 0;
    for (const CandidateReading& r : readings) {
        if (!offered_only(r)) continue;
        best_offered = offered == 0 ? r.score : std::max(best_offered, r.score);
        least_offered = offered == 0 ? r.score : std::min(least_offered, r.score);
        ++offered;
    }
    const bool offered_choice = offered >= 2 && best_offered <= kTieRatio * least_offered;
    for (CandidateReading& r : readings) {
        if (offered_choice && offered_only(r)) continue;
        if (r.negation_doubt) r.doubt.push_back(std::move(*r.negation_doubt));
    }
    // a value written with no sound reading ("-52.2 N", "045°M") leaves every reading unsolved
    for (const TypedThing& thing : things) {
        if (thing.kind != ThingKind::Refused) continue;
        for (CandidateReading& r : readings) {
            if (thing.named == "southern hemisphere" && latitudes_agree_with_south(r)) continue;
            if (reads_letter_as_input_unit(pack, r, thing)) continue;
            r.doubt.push_back(thing.refusal);
        }
    }
    doubt_north_against_signs(readings, question);
    for (const std::string& w : question_words(tokens)) {
        if (!is_meaning_changing_word(w)) continue;
        std::string doubt = "the word '" + w + "' changes the meaning in a way this reader does not read";
        for (CandidateReading& r : readings) {
            if (!r.negations_weighed) r.doubt.push_back(doubt);
        }
        break;
    }

    if (!pack.relations.empty()) {
        bool formula_complete = std::any_of(readings.begin(), readings.end(), [&](const CandidateReading& r) {
            return r.complete() && is_relation_key(pack, r.key);
        });
        if (formula_complete) {
            std::erase_if(readings, [&](const CandidateReading& r) { return !is_relation_key(pack, r.key); });
        }
    }

    // a reading cut short by its budget is no reading to answer from
    if (reading_out_of_time()) return took_too_long();

    if (const char* debug = std::getenv("QV_ASK_DEBUG"); debug && std::string_view(debug) == "1" && !t_warming) {
        for (std::size_t i = 0; i < readings.size() && i < kMaxDebugLines; ++i) {
            std::string line = reading_debug_line(readings[i]) + "\n";
            std::fwrite(line.data(), 1, line.size(), stderr);
        }
    }

    if (readings.empty()) {
        std::string said = notes.empty() ? "" : " (" + join_texts(notes, "; ") + ")";
        JsonValue r = ask_refusal(kOutOfScope, "No capability of this model reads this question" + said +
                                                   ". Search the capabilities, or use a documented example.");
        std::vector<std::string> keys;
        for (std::size_t h = 0; h < hits.size() && h < 4; ++h) keys.push_back(index.capabilities[hits[h].position].key);
        json_set(r, "alternatives", json_array(alternatives_list(pack, keys)));
        return r;
    }

    if (!no_candidates.empty()) {
        // a capability the question names by its method stays, lists or not
        std::vector<std::string> named;
        for (const std::vector<std::string>& keys : capabilities_by_method) {
            named.insert(named.end(), keys.begin(), keys.end());
        }
        // one that reads whole found its list where none was seen, and stays
        auto passed_over = [&](const CandidateReading& r) {
            const bool listed = std::find(no_candidates.begin(), no_candidates.end(), r.key) != no_candidates.end();
            return !r.complete() && listed && std::find(named.begin(), named.end(), r.key) == named.end();
        };
        // with no candidate left, the refusal names the capability the words point at
        if (!std::all_of(readings.begin(), readings.end(), passed_over)) std::erase_if(readings, passed_over);
    }
    // a reading that lacks only lists, where the question writes none, is no
    // candidate beside one that reads it whole ("the distance from A to B for
    // report 2023/118" is no mean centre of a point pattern)
    if (!list_held && std::any_of(readings.begin(), readings.end(), [](const CandidateReading& r) { return r.complete(); })) {
        std::vector<std::string> named;
        for (const std::vector<std::string>& keys : capabilities_by_method) named.insert(named.end(), keys.begin(), keys.end());
        std::erase_if(readings, [&](const CandidateReading& r) {
            const Procedure* p = find_procedure_by_key(pack.procedures, r.key);
            if (!p || r.complete() || r.needs.empty() || std::find(named.begin(), named.end(), r.key) != named.end()) {
                return false;
            }
            return std::all_of(r.needs.begin(), r.needs.end(), [&](const std::string& need) {
                const auto in = std::find_if(p->inputs.begin(), p->inputs.end(),
                                             [&](const ProcedureInput& i) { return i.symbol == need; });
                return in != p->inputs.end() && (in->type == "vector" || in->type == "matrix" || in->type == "edges");
            });
        });
    }
    if (only) std::erase_if(readings, [&](const CandidateReading& r) { return r.key != *only; });
    if (readings.empty()) {
        return ask_refusal(kOutOfScope, "This capability does not read this question.");
    }
    return choose_reading(model, index, readings, tokens);
}

// Questions whose reading meets most of the reader's tables: notations of
// numbers, angles, points, lists, scales and a pasted table.
constexpr std::string_view kWarmingQuestions[] = {
    "Distance from A (52.2, 0.12) to B at 48°51'N 2°21'E on WGS84, in km?",
    "Segregation evenness: A: 120 of 400, B: of 300; heights 892,68 m; 27,91 m; 1 200 people at 1:25 000",
    "Ordinary kriging at (5,5):\nx y z\n1 2 3\n4 5 6\n7 8 9",
};

// The reader's tables are built on the first reading of the process; a few
// readings made first, outside any budget, keep that building out of the
// first real question's time.
void warm_reader_once(const DomainModel& model, const AskIndex& index) {
    static std::once_flag warmed;
    std::call_once(warmed, [&] {
        const ReadingBudgetPause unbudgeted;
        struct Warming {
            Warming() { t_warming = true; }
            ~Warming() { t_warming = false; }
        } const warming;
        for (std::string_view q : kWarmingQuestions) (void)read_question(model, index, q, std::nullopt);
    });
}

}  // namespace

JsonValue answer_question(const DomainModel& model, std::string_view question) {
    // the index is the model's, built once for every question: no reading's time
    const AskIndexHandle index = shared_ask_index(model.pack);
    warm_reader_once(model, *index);
    const ReadingBudgetScope budget;
    return read_question(model, *index, question, std::nullopt);
}

JsonValue answer_question_as(const DomainModel& model, std::string_view question, std::string_view key) {
    const bool known = find_procedure_by_key(model.pack.procedures, key) != nullptr ||
                       is_relation_key(model.pack, key);
    if (!known) return ask_refusal(kInvalidInput, "No capability of this model is called '" + std::string(key) + "'.");
    const AskIndexHandle index = shared_ask_index(model.pack);
    warm_reader_once(model, *index);
    const ReadingBudgetScope budget;
    return read_question(model, *index, question, key);
}

JsonValue choose_reading(const DomainModel& model, const AskIndex& index, const std::vector<CandidateReading>& readings,
                         const std::vector<Token>& tokens) {
    const ModelPack& pack = model.pack;
    if (readings.empty()) panic("a reading is chosen among none");
    auto complete_it = std::find_if(readings.begin(), readings.end(),
                                    [](const CandidateReading& r) { return r.complete(); });
    const CandidateReading& top = readings[0];
    if (complete_it == readings.end()) {
        // The form shown is the capability the question's values fill, when
        // the best-scored one leaves inputs empty or values unplaced: "bearing
        // along a rhumb line from A to B" is the inverse problem.
        const CandidateReading& shown = reading_to_show(readings);
        std::vector<std::string> keys;
        for (const CandidateReading& r : readings) {
            if (r.key != shown.key && std::find(keys.begin(), keys.end(), r.key) == keys.end()) keys.push_back(r.key);
        }
        return build_ask_answer(model, shown, kReadingByReader, alternatives_list(pack, keys));
    }
    const CandidateReading& first = *complete_it;
    std::vector<const CandidateReading*> group{&first};
    for (auto it = complete_it + 1; it != readings.end(); ++it) {
        if (it->complete() && ties_with(pack, first, *it)) group.push_back(&*it);
    }
    keep_readings_giving_all_named(pack, tokens, group);
    keep_readings_whose_inputs_are_named(pack, tokens, group);
    // A reading that ranks first and reads the question as written is not
    // tied by one complete only through an assumed ellipsoid: "Which UTM
    // zone is Sydney in, latitude -33.87, longitude 151.21?" is the zone.
    if (group[0]->assumed.empty()) {
        std::erase_if(group, [](const CandidateReading* r) { return !r->assumed.empty(); });
    }
    const CandidateReading& lead = *group[0];
    // A reading that fills and is held back only because the question names
    // none of its results gives the chosen reading's result too, and scores
    // about as well: the question does not tell the two apart ("UTM of
    // 40.69 N 74.04 W" is the zone or the coordinates).
    for (const CandidateReading& r : readings) {
        if (&r == &lead || !gives_the_same_result(pack, r, lead) || lead.score > kTieRatio * r.score) continue;
        group.push_back(&r);
    }
    keep_readings_giving_all_named(pack, tokens, group);
    const CandidateReading& t = *group[0];
    if (group.size() > 1) {
        std::vector<std::string> keys = reading_keys(group);
        std::vector<std::string> others(keys.begin() + 1, keys.end());
        JsonValue r = build_ask_answer(model, t, kReadingByReader, alternatives_list(pack, others), false);
        make_ambiguous(r, "This question can be read by several capabilities (" + join_texts(keys, ", ") +
                              "): choose one.");
        return r;
    }
    // The question names results the chosen capability does not give and
    // another does: its answer would leave them out.
    if (const CandidateReading* fuller = reading_naming_more_results(pack, tokens, t, readings)) {
        if (!fuller->complete()) return build_ask_answer(model, *fuller, kReadingByReader, alternatives_list(pack, {t.key}));
        JsonValue r = build_ask_answer(model, t, kReadingByReader, alternatives_list(pack, {fuller->key}), false);
        make_ambiguous(r, "This could be " + capability_name_and_kind(pack, t.key).first + " or " +
                              capability_name_and_kind(pack, fuller->key).first + ": choose one.");
        return r;
    }
    // a capability the question names by its name is not passed over for one
    // it never names ("Mollweide projection of ..." is no indicatrix)
    if (const CandidateReading* named = reading_named_over(index, pack, tokens, t, readings)) {
        return build_ask_answer(model, *named, kReadingByReader, alternatives_list(pack, {t.key}));
    }
    if (top.key == t.key) return build_ask_answer(model, t, kReadingByReader, {});
    // a first-ranked reading that misses a word telling it from the complete
    // one ("rhumb line" unsaid, beside the geodesic) is told apart already
    const bool top_told_apart = (unsaid_against(top, t.key) && !unsaid_against(t, top.key)) ||
                                said_word_names_rival(top, t.key);
    // one that asks for a value the complete one reads from the question
    // asks for what the question says already; one that cannot take a list
    // the complete one reads is not what the list was written for
    // one that names no result beside a capability of the same inputs that
    // places every value and answers the asked quantity asks nothing of its own
    if (asks_a_stated_value(top, t) || leaves_a_list_read_by(top, t) || states_main_result_of(pack, top, t) ||
        answers_an_unasked_result(top, t) ||
        (names_no_result_beside_a_full_reading(top, t) && share_an_input(pack, t, top))) {
        return build_ask_answer(model, t, kReadingByReader, {});
    }
    if (t.score * kIncompleteLead > top.score && (top_told_apart || !near_same_reading(index, pack, t, top))) {
        return build_ask_answer(model, t, kReadingByReader, {});
    }
    // a first-ranked reading that lacks inputs the question holds no value
    // for is no candidate ("How far is it from station ... to ...?" gives no
    // heights for east-north-up, no length for a map's distance, and its
    // numbers are the points' the complete reading places), where the
    // complete reading gives the result the words ask
    if (t.asks_result && lacks_inputs_only(top, t)) {
        const Procedure* lacking = find_procedure_by_key(pack.procedures, top.key);
        if (lacking && holds_no_quantity_of_a_needed_kind(pack, *lacking, top.needs, tokens)) {
            return build_ask_answer(model, t, kReadingByReader, {});
        }
    }
    JsonValue r = build_ask_answer(model, top, kReadingByReader, alternatives_list(pack, {t.key}), false);
    make_ambiguous(r, "This could be " + capability_name_and_kind(pack, top.key).first + " or " +
                          capability_name_and_kind(pack, t.key).first + ": choose one.");
    return r;
}

}  // namespace qv
