/*
 * Turns the engine's JSON into search hits and question readings, and those into display text. A
 * search trims the query, tries the one-slot cache, and otherwise sends the engine's text through
 * parsing, sorting and the relevance cut before storing it. A question is trimmed and answered by
 * the engine; the JSON object becomes a reading when it names a capability, else an unread
 * question whose near matches may come from that same search. Both paths build their hits in
 * make_search_hit, which prefers the bundled index's names. The engine is asked about models()[0],
 * so that list must not be empty.
 */
#include "desktop/src/app/search.hpp"

#include <optional>
#include <cctype>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "desktop/src/app/compute.hpp"
#include "desktop/src/app/engine_link.hpp"
#include "desktop/src/app/readable_text.hpp"
#include "qv-engine/src/pack/pack_fields.hpp"

namespace desk {

using qv::JsonKind;
using qv::JsonValue;

// ---------------------------------------------------------------------------
// [SECTION] Capability search
// ---------------------------------------------------------------------------

SearchHit make_search_hit(std::string_view model_id, std::string_view key, std::string_view fallback_name,
                          float score, std::string_view fallback_topic) {
    // The bundled index has the first word on name and topic; the fallback arguments count only
    // when the index lacks the model or the key.
    const std::vector<IndexModel>& index = force_bundled_index();
    SearchHit hit;
    hit.key = std::string(key);
    hit.score = score;
    // Replaces the caller's view by the equal id of the model table, so that the hit is given the
    // table's text and not the caller's buffer. An id the table does not hold stays as passed.
    std::string_view static_id = model_id;
    for (const ModelEntry& entry : models()) {
        if (entry.id == model_id) static_id = entry.id;
    }
    hit.model_id = static_id;
    const IndexModel* row = nullptr;
    for (const IndexModel& r : index) {
        if (r.id == model_id) {
            row = &r;
            break;
        }
    }
    // Carries the match out of the inner loop, so that the topic loop stops as well and the first
    // topic holding the key wins.
    bool found = false;
    if (row) {
        for (const IndexTopic& topic : row->topics) {
            for (const IndexCap& cap : topic.caps) {
                if (cap[0] == key) {
                    hit.name = cap[1];
                    hit.topic = topic.name;
                    found = true;
                    break;
                }
            }
            if (found) break;
        }
    }
    // A hit needs some name to show: without an index entry or a fallback name, the key itself
    // serves.
    if (!found) {
        hit.name = std::string(fallback_name.empty() ? key : fallback_name);
        hit.topic = std::string(fallback_topic);
    }
    hit.model = row ? row->display : std::string(model_id);
    return hit;
}

// Text that does not parse, or is no array, gives an empty list rather than an error; an item
// without a string "key" is passed over and the rest still count.
std::vector<SearchHit> hits_from_search_text(std::string_view text, std::size_t limit) {
    std::vector<SearchHit> hits;
    qv::JsonParseResult parsed = qv::json_parse(text);
    if (parsed.error || parsed.value.kind != JsonKind::Array) return hits;
    std::string_view model_id = models()[0].id;
    for (const JsonValue& item : parsed.value.items) {
        const JsonValue* key = qv::json_get(item, "key");
        if (!key || key->kind != JsonKind::String) continue;
        float score = 0.0f;
        // A score that is absent or no number stays 0. The finite check after narrowing keeps
        // infinity and NaN out; a NaN would break the strict ordering that the sort below relies
        // on.
        if (std::optional<double> s = qv::json_number_f64(qv::json_get(item, "score") ? *qv::json_get(item, "score")
                                                                                      : qv::json_null())) {
            float narrowed = static_cast<float>(*s);
            if (std::isfinite(narrowed)) score = narrowed;
        }
        hits.push_back(make_search_hit(model_id, key->text, qv::json_get_string(item, "name"), score,
                                       qv::json_get_string(item, "topic")));
    }
    // Model id and key break ties, so equal scores come out in the same order on every run.
    std::stable_sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.model_id != b.model_id) return a.model_id < b.model_id;
        return a.key < b.key;
    });
    // The cut must follow the sort, or it would drop hits by their place in the engine's text and
    // not by their score.
    if (hits.size() > limit) hits.resize(limit);
    return hits;
}

// Only leading white space is dropped. Trailing space stays part of both the engine query and the
// cache key, so "kriging" and "kriging " are two different searches.
std::vector<SearchHit> search_capabilities(std::string_view query, std::size_t limit) {
    std::string_view q = trim_white_start(query);
    if (q.empty()) return {};
    SearchCache& cache = force_search_cache();
    {
        // The lock covers the look-up alone and is released before the engine runs, so a slow
        // search does not hold up other callers. Two threads may thus compute the same query; the
        // later one's result stays in the slot.
        std::lock_guard lock(cache.lock);
        // The limit is part of the match because a list cut to 5 cannot answer a request for 20. A
        // poisoned cache is neither read here nor written below.
        if (!cache.poisoned && cache.slot && cache.slot->query == q && cache.slot->limit == limit) {
            return cache.slot->hits;
        }
    }
    const qv::DomainModel& model = models()[0].accessor();
    std::vector<SearchHit> hits = hits_from_search_text(engine_find_capabilities(model, q, limit), limit);
    // Hits far below the best share a word or two with the query, not its
    // subject ("kriging": the Huff model): they are left out.
    if (!hits.empty()) {
        // The list is sorted, so the front holds the best score. With a best score of 10 the floor
        // is 3: a hit at 3.5 stays, one at 2.5 goes. As this runs after the limit, the result can
        // be shorter than `limit` although the engine found more.
        const float floor = kSearchRelevanceCut * hits.front().score;
        std::erase_if(hits, [&](const SearchHit& h) { return h.score < floor; });
    }
    {
        std::lock_guard lock(cache.lock);
        // The slot owns copies of the query and the hits, since `q` is only a view into the
        // caller's text. What is stored has already been through the relevance cut, so a cached
        // answer equals a fresh one.
        if (!cache.poisoned) cache.slot = SearchCacheSlot{std::string(q), limit, hits};
    }
    return hits;
}

// An `n` beyond the list gives every name. The pointers are followed unchecked, so none may be
// null.
std::vector<std::string> first_hit_names(const std::vector<const SearchHit*>& hits, std::size_t n) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < hits.size() && i < n; ++i) names.push_back(hits[i]->name);
    return names;
}

std::vector<std::string> search_hit_names(const std::vector<SearchHit>& hits) {
    std::vector<std::string> names;
    for (const SearchHit& h : hits) names.push_back(h.name);
    return names;
}

std::vector<std::string> alternative_names(const std::vector<const SearchHit*>& hits) {
    return first_hit_names(hits, hits.size());
}

// The pointers refer to the elements of `hits` itself: they hold only while that vector lives and
// is not resized or reordered.
std::vector<const SearchHit*> collect_hit_refs(const std::vector<SearchHit>& hits) {
    std::vector<const SearchHit*> refs;
    for (const SearchHit& h : hits) refs.push_back(&h);
    return refs;
}

std::vector<std::string> paired_labels(const std::vector<std::pair<std::string, std::string>>& items) {
    std::vector<std::string> labels;
    for (const auto& [first, second] : items) labels.push_back(second + " (" + first + ")");
    return labels;
}

// Pieces that are not a whole number are left out without a trace, so later numbers move up: "1,
// x, 2" gives 1 and 2. A caller that needs positions must compare counts itself.
std::vector<float> split_parse_floats(std::string_view text) {
    std::vector<float> numbers;
    for (;;) {
        std::size_t comma = text.find(',');
        std::string piece(trim_white(text.substr(0, comma)));
        char* end = nullptr;
        // strtof also reads hexadecimal forms such as "0x1p3"; the letters x and p are refused
        // beforehand, so that only other spellings get through.
        if (!piece.empty() && piece.find_first_of("xXpP") == std::string::npos) {
            float x = std::strtof(piece.c_str(), &end);
            // The parse must reach the end of the piece; "3m" stops at the m and is dropped rather
            // than read as 3.
            if (end == piece.c_str() + piece.size()) numbers.push_back(x);
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return numbers;
}

// ---------------------------------------------------------------------------
// [SECTION] Question bridge
// ---------------------------------------------------------------------------

std::pair<std::string, std::string> value_and_unit_text(const JsonValue& value) {
    // Only a string can yield a unit; every other kind returns an empty one, and null returns two
    // empty texts.
    switch (value.kind) {
        case JsonKind::Null: return {"", ""};
        case JsonKind::Bool: return {value.boolean ? "true" : "false", ""};
        case JsonKind::Number: return {value.text, ""};
        case JsonKind::Array: {
            // A list without nested lists or objects is joined by ", " with its strings unquoted:
            // [1, 2, "a"] becomes "1, 2, a". An empty list counts as flat and gives empty text.
            // Nested content stays JSON, since joining would lose its structure.
            bool flat = std::all_of(value.items.begin(), value.items.end(), [](const JsonValue& v) {
                return v.kind != JsonKind::Array && v.kind != JsonKind::Object;
            });
            if (!flat) return {qv::json_write(value), ""};
            std::string joined;
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                if (i) joined += ", ";
                const JsonValue& v = value.items[i];
                joined += v.kind == JsonKind::String ? v.text : qv::json_write(v);
            }
            return {joined, ""};
        }
        case JsonKind::Object: return {qv::json_write(value), ""};
        case JsonKind::String: break;
    }
    // From here a leading number is scanned by hand, with `i` marking its end, to part "12 km"
    // into "12" and "km".
    std::string_view s = trim_white(value.text);
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t after_sign = i;
    // Records that a real digit was seen, so that a lone sign or point is not taken for a number.
    bool digit = false;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) {
        digit |= s[i] != '.';
        ++i;
    }
    // An exponent counts only if digits follow it. In "2e3 m" the scan moves on past "2e3"; in
    // "5em" it stays before the e, which then belongs to the rest of the text.
    if (i > after_sign && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t digits_start = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        if (j > digits_start) i = j;
    }
    // White space must follow the number, so "12km" remains one value without a unit. Because `s`
    // was trimmed, something other than white space follows the gap and the unit is not empty.
    if (digit && i < s.size() && white_space_length(s.substr(i)) > 0) {
        return {std::string(s.substr(0, i)), std::string(trim_white(s.substr(i)))};
    }
    return {std::string(s), ""};
}

// An outcome not listed, the empty one included, reads "Not computed", so a new engine outcome
// still gets a heading.
std::string_view outcome_heading(std::string_view outcome) {
    if (outcome == "SOLVED") return "Answer";
    if (outcome == "NO_SOLUTION") return "No admissible answer";
    if (outcome == "UNRECOGNIZED_FORMAT") return "Not understood";
    if (outcome == "AMBIGUOUS") return "More than one reading";
    if (outcome == "OUT_OF_SCOPE") return "Outside this model";
    if (outcome == "MISSING_INPUT") return "A value is missing";
    if (outcome == "INVALID_INPUT") return "An input cannot be used";
    return "Not computed";
}

std::string read_value_text(std::string_view value) {
    // A choice by its words: "Gi*", not gi_star.
    if (value.find('_') != std::string_view::npos && value.find_first_of(" ,[") == std::string_view::npos)
        return readable_text(value);
    // A matrix by its size: its rows say nothing read in one line.
    if (value.starts_with("[[")) {
        qv::JsonParseResult parsed = qv::json_parse(value);
        const JsonValue& m = parsed.value;
        if (!parsed.error && m.kind == JsonKind::Array && !m.items.empty()) {
            // The first row sets the width that every row must match: [[1,2],[3,4],[5,6]] reads "a
            // 3 x 2 matrix". Ragged rows, empty rows or text that does not parse fall through and
            // are shown as text, brackets kept.
            const std::size_t columns = m.items[0].items.size();
            const bool rectangular = std::all_of(m.items.begin(), m.items.end(), [&](const JsonValue& row) {
                return row.kind == JsonKind::Array && row.items.size() == columns;
            });
            if (rectangular && columns > 0) {
                return "a " + std::to_string(m.items.size()) + " x " + std::to_string(columns) + " matrix";
            }
        }
    }
    // A list as a list: its entries, without the brackets of code.
    if (value.size() >= 2 && value.front() == '[' && value.back() == ']' && value.find('[', 1) == std::string_view::npos)
        value = trim_white(value.substr(1, value.size() - 2));
    // Each number of a list as written: "12, 15", not "12.0, 15.0".
    std::string out;
    // Walks the pieces between ", " separators and writes the same separators back, so "12.0,
    // 15.0" becomes "12, 15". A value without a separator passes through once as a single piece.
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = value.find(", ", start);
        out += trim_point_zero(value.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        out += ", ";
        start = comma + 2;
    }
    return out;
}

std::vector<std::string> reading_value_lines(const std::vector<ReadValue>& values) {
    std::vector<std::string> lines;
    for (const ReadValue& v : values) {
        std::string line = v.name + " = " + read_value_text(v.value);
        if (!v.unit.empty()) line += " " + unit_text(v.unit);
        lines.push_back(std::move(line));
    }
    return lines;
}

namespace {

constexpr std::size_t kMaxAlternatives = 6;

// A member that is absent or of another kind reads as empty text, so callers need no check of
// their own.
std::string string_member(const JsonValue& object, std::string_view key) {
    const JsonValue* v = qv::json_get(object, key);
    return v && v->kind == JsonKind::String ? v->text : std::string();
}

// The cast matters: isalnum is undefined for negative values, which a plain char can hold for
// bytes outside ASCII. The underscore counts as part of a word, so "d" is not found within "d_1".
bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Where the question names an input: its symbol as a whole word (ASCII case
// folded), else the value's text; nothing when neither is there.
std::optional<std::size_t> place_in_question(std::string_view lower_question, const ReadValue& value) {
    std::string symbol = value.name;
    for (char& c : symbol) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A hit inside a longer word is refused and the search resumes one character on: for "d" in
    // "find d", place 3 fails because n precedes it, and place 5 is returned. An empty symbol
    // would match everywhere, so it skips the loop.
    for (std::size_t at = lower_question.find(symbol); !symbol.empty() && at != std::string_view::npos;
         at = lower_question.find(symbol, at + 1)) {
        const std::size_t end = at + symbol.size();
        if ((at == 0 || !is_word_char(lower_question[at - 1])) &&
            (end == lower_question.size() || !is_word_char(lower_question[end])))
            return at;
    }
    if (std::size_t at = lower_question.find(value.value); !value.value.empty() && at != std::string_view::npos) return at;
    return std::nullopt;
}

// A documented form hands its inputs over in the model pack's key order
// (alphabetical); every reading lists them as the question gives them, the
// ones the question does not name after those in their own order.
void order_as_in_question(std::vector<ReadValue>& values, std::string_view question) {
    std::string lower(question);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::pair<std::size_t, ReadValue>> placed;
    placed.reserve(values.size());
    for (ReadValue& v : values) {
        // npos is the largest size_t, so inputs without a place sort last, and the stable sort
        // keeps them in the order they came. For "slope 5, area 20", slope is at 0 and area at 9,
        // so slope comes first. The place must be found before `v` is moved from on the next line.
        std::size_t at = place_in_question(lower, v).value_or(std::string::npos);
        placed.emplace_back(at, std::move(v));
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    values.clear();
    for (auto& [at, v] : placed) values.push_back(std::move(v));
}

// An angle the question writes in degrees, minutes and seconds reaches the
// engine as its exact decimal, seventeen digits long ("38.889472222222224");
// the reading shows it to a billionth of a degree (0.1 mm), as people write
// decimal degrees.
void shorten_minute_angles(std::vector<ReadValue>& values, std::string_view question) {
    const std::vector<double> angles = engine_minute_angles(question);
    if (angles.empty()) return;
    for (ReadValue& v : values) {
        // An input with a unit of its own is left alone; the angles looked for here are bare
        // numbers.
        if (!v.unit.empty()) continue;
        char* end = nullptr;
        const double x = std::strtod(v.value.c_str(), &end);
        // Text that is no number, or has anything after the number, stays as it is.
        if (end == v.value.c_str() || *end != '\0') continue;
        // Compared exactly, so a decimal that merely lies near one of the question's angles keeps
        // all its digits.
        if (std::find(angles.begin(), angles.end(), x) == angles.end()) continue;
        std::string shown = format_decimals(x, 9);
        // Replaced only when that saves characters, so a short value such as "38.5" is never
        // lengthened.
        if (shown.size() < v.value.size()) v.value = std::move(shown);
    }
}

}  // namespace

QuestionResult reading_of_ask_result(std::string_view question, const JsonValue& ask) {
    // A string "capability" in the ask result decides for a reading, whatever the outcome;
    // otherwise the question comes back unread, with a message and near matches.
    std::string_view model_id = models()[0].id;
    const JsonValue* capability = qv::json_get(ask, "capability");
    const JsonValue* alternatives = qv::json_get(ask, "alternatives");
    std::string outcome = string_member(ask, "outcome");

    // `keep` sees each candidate together with the hits already kept, which lets a caller refuse
    // duplicates. Alternatives get score 0, and an absent or non-array list gives none.
    auto alternative_hits = [&](auto keep) {
        std::vector<SearchHit> hits;
        if (!alternatives || alternatives->kind != JsonKind::Array) return hits;
        for (const JsonValue& alt : alternatives->items) {
            const JsonValue* key = qv::json_get(alt, "capability");
            if (!key || key->kind != JsonKind::String) continue;
            SearchHit hit = make_search_hit(model_id, key->text, qv::json_get_string(alt, "name"), 0.0f, "");
            if (keep(hit, hits)) hits.push_back(std::move(hit));
        }
        return hits;
    };

    if (capability && capability->kind == JsonKind::String) {
        QuestionReading reading;
        const std::string& key = capability->text;
        float score = 0.0f;
        // The score is taken from a word search with the same question: the first of up to 20
        // results with this key lends its score. If the key is not among them, or the search text
        // does not parse, the score stays 0.
        qv::JsonParseResult found =
            qv::json_parse(engine_find_capabilities(models()[0].accessor(), question, 20));
        if (!found.error && found.value.kind == JsonKind::Array) {
            for (const JsonValue& hit : found.value.items) {
                if (qv::json_get_string(hit, "key") != key) continue;
                if (const JsonValue* s = qv::json_get(hit, "score")) {
                    if (std::optional<double> x = qv::json_number_f64(*s)) score = static_cast<float>(*x);
                }
                break;
            }
        }
        const JsonValue* request = qv::json_get(ask, "request");
        const JsonValue* inputs = request ? qv::json_get(*request, "inputs") : nullptr;
        // The inputs inside "request" come first; those at the top level serve only when the
        // request has no such object.
        if (!inputs || inputs->kind != JsonKind::Object) inputs = qv::json_get(ask, "inputs");
        if (inputs && inputs->kind == JsonKind::Object) {
            for (const qv::JsonMember& m : inputs->members) {
                auto [value, unit] = value_and_unit_text(m.value);
                reading.values.push_back({m.key, std::move(value), std::move(unit)});
            }
            // Ordering goes before shortening because the place search may look for a value's
            // text, which the second step can rewrite.
            order_as_in_question(reading.values, question);
            shorten_minute_angles(reading.values, question);
        }
        if (const JsonValue* t = request ? qv::json_get(*request, "target") : nullptr;
            t && t->kind == JsonKind::String) {
            reading.target = t->text;
        }
        // Drops the chosen capability itself and repeats of one already kept. The cut to the
        // maximum comes afterwards, so that duplicates do not use up places.
        reading.alternatives = alternative_hits([&](const SearchHit& hit, const std::vector<SearchHit>& kept) {
            if (hit.model_id == model_id && hit.key == key) return false;
            return std::none_of(kept.begin(), kept.end(), [&](const SearchHit& k) {
                return k.model_id == hit.model_id && k.key == hit.key;
            });
        });
        if (reading.alternatives.size() > kMaxAlternatives) reading.alternatives.resize(kMaxAlternatives);
        reading.outcome = outcome;
        const JsonValue* answer = qv::json_get(ask, "answer");
        // An ambiguous question never counts as answered, even if an answer came along; for the
        // other outcomes a non-null "answer" decides.
        reading.answered = outcome != "AMBIGUOUS" && answer && answer->kind != JsonKind::Null;
        reading.capability = make_search_hit(model_id, key, qv::json_get_string(ask, "name"), score, "");
        reading.message = readable_message(string_member(ask, "message"), key);
        if (const JsonValue* assumed = qv::json_get(ask, "assumed"); assumed && assumed->kind == JsonKind::Array) {
            for (const JsonValue& a : assumed->items) {
                reading.assumed.push_back({std::string(qv::json_get_string(a, "input")),
                                           std::string(qv::json_get_string(a, "value")),
                                           readable_text(qv::json_get_string(a, "why"))});
            }
        }
        reading.needs = qv::pack_fields::text_list(ask, "needs");
        reading.notes = qv::pack_fields::text_list(ask, "notes");
        for (std::string& note : reading.notes) note = readable_text(note);
        return reading;
    }

    // A question the engine will not read at all (too long): its own reason,
    // and no example opened in its place.
    if (outcome == "INVALID_INPUT") return UnreadQuestion{string_member(ask, "message"), {}};

    // The engine's own alternatives come first, unfiltered; only when there are none does a word
    // search over the question supply the closest hits.
    UnreadQuestion unread;
    unread.closest = alternative_hits([](const SearchHit&, const std::vector<SearchHit>&) { return true; });
    // Only an ambiguous outcome hands on the engine's message. The other outcomes, and an
    // ambiguous one without text, get the general advice below.
    if (outcome == "AMBIGUOUS") unread.message = readable_text(string_member(ask, "message"));
    if (unread.closest.empty()) unread.closest = search_capabilities(question, kMaxAlternatives);
    if (unread.closest.size() > kMaxAlternatives) unread.closest.resize(kMaxAlternatives);
    if (unread.message.empty()) {
        unread.message =
            "No model reads this question. Try other words, use a worked example's wording, or search on the left.";
    }
    return unread;
}

// Blank input is answered here with a prompt and never reaches the engine. The trimmed text is
// used both for the answer and for the reading, so places in the question refer to the same
// string.
QuestionResult ask_question(std::string_view question) {
    std::string_view trimmed = trim_white(question);
    if (trimmed.empty()) return UnreadQuestion{"Type a question, e.g. one of the worked examples.", {}};
    const qv::DomainModel& model = models()[0].accessor();
    return reading_of_ask_result(trimmed, engine_answer_question(model, trimmed));
}

QuestionResult ask_question_as(std::string_view question, std::string_view key) {
    std::string_view trimmed = trim_white(question);
    if (trimmed.empty()) return UnreadQuestion{"Type a question, e.g. one of the worked examples.", {}};
    const qv::DomainModel& model = models()[0].accessor();
    return reading_of_ask_result(trimmed, engine_answer_question_as(model, trimmed, key));
}

}  // namespace desk
