// The capability search bridge (engine word search, family-index names,
// one-slot cache of the last search) and the question bridge (a typed
// question into a reading or an unread question), with the small text and
// list helpers the window and the automation share.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "desktop/src/app/ascii_text.hpp"
#include "desktop/src/app/data.hpp"
#include "qv-engine/src/text/json.hpp"

namespace desk {

// [SECTION] Capability search

SearchHit make_search_hit(std::string_view model_id, std::string_view key, std::string_view fallback_name,
                          float score, std::string_view fallback_topic);

// At most `limit` hits, best first; a blank query gives none at once. The
// same query (after leading white space) and limit are answered from the cache.
std::vector<SearchHit> search_capabilities(std::string_view query, std::size_t limit);

// The hits of an engine search text, sorted by score (descending), model id
// and key, cut to `limit` (exposed for tests).
std::vector<SearchHit> hits_from_search_text(std::string_view text, std::size_t limit);

std::vector<std::string> first_hit_names(const std::vector<const SearchHit*>& hits, std::size_t n);
std::vector<std::string> search_hit_names(const std::vector<SearchHit>& hits);
std::vector<std::string> alternative_names(const std::vector<const SearchHit*>& hits);
std::vector<const SearchHit*> collect_hit_refs(const std::vector<SearchHit>& hits);
// "{second} ({first})" for each pair of texts.
std::vector<std::string> paired_labels(const std::vector<std::pair<std::string, std::string>>& items);
std::vector<float> split_parse_floats(std::string_view text);

// [SECTION] Question bridge

struct ReadValue {
    std::string name;
    std::string value;
    std::string unit;
};

// An input the reader filled by convention ("ellipsoid" = "WGS84") and why.
struct AssumedValue {
    std::string symbol;
    std::string value;
    std::string why;
};

struct QuestionReading {
    SearchHit capability;
    std::vector<ReadValue> values;
    std::vector<SearchHit> alternatives;  // at most 6
    std::string outcome;
    std::string message;
    std::vector<std::string> needs;
    std::optional<std::string> target;
    bool answered = false;
    std::vector<AssumedValue> assumed;  // inputs the question left to their convention
    std::vector<std::string> notes;     // what the reading set aside ("Not used: 14 (people)")
};

struct UnreadQuestion {
    std::string message;
    std::vector<SearchHit> closest;  // at most 6
};

using QuestionResult = std::variant<QuestionReading, UnreadQuestion>;

// A search hit scoring below this share of the best hit's score is left out.
inline constexpr float kSearchRelevanceCut = 0.3f;

QuestionResult ask_question(std::string_view question);
// The question read under the capability `key` of the first model alone.
QuestionResult ask_question_as(std::string_view question, std::string_view key);
// The bridge over an AskResult already in hand (exposed for tests).
QuestionResult reading_of_ask_result(std::string_view trimmed_question, const qv::JsonValue& ask_result);

// A JSON input value as (value text, unit text).
std::pair<std::string, std::string> value_and_unit_text(const qv::JsonValue& value);
std::string_view outcome_heading(std::string_view outcome);
std::vector<std::string> reading_value_lines(const std::vector<ReadValue>& values);
// A read value as the reading's line writes it: a matrix by its size ("a 12
// x 12 matrix"), every number of a list as written ("12, 15").
std::string read_value_text(std::string_view value);

}  // namespace desk
