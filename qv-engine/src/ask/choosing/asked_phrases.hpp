// Phrases of a question that say what it asks, shared by the checks of the
// target output and of the asked quantity.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

// "Where" asked of a point moved or measured on a map.
bool asks_where_after_move(const ReaderContext& c, const CandidateReading& r, float threshold);
bool asks_where_on_map(const ReaderContext& c, const CandidateReading& r, float threshold);

// A clause or closing phrase that names what is asked.
bool clause_names_target(const ReaderContext& c, const CandidateReading& r, std::size_t verb, std::size_t clause_end);
std::optional<std::size_t> phrase_after_statement(const ReaderContext& c, const TokenMarks& used);
std::optional<std::size_t> closing_asked_phrase(const ReaderContext& c);
std::vector<std::string> property_asked_how(const std::vector<Token>& tokens);
std::optional<std::string> result_known_by(const Procedure& p, const std::vector<std::string>& named);
std::string coordinated_result(const std::vector<Token>& tokens, std::size_t from, std::size_t clause_end,
                               const std::vector<std::string>& head);

// "... of station 0 and the isochrone polygon as WKT", "UTM zone of ... and
// the EPSG code of the state plane zone?": a phrase of several words after
// "and" and an article or possessive, in the asking clause, that names no
// value (no number follows it) and runs to the clause's end, a colon, or a
// form or qualifier ("as", "of", "in"). "between the route (0,0) ... and the
// as-built (0,2) ..." joins inputs: a value follows the phrase, or
// "between" opens the pair.
struct CoordinatedPhrase {
    std::size_t begin = 0;  // the phrase's words, [begin, end)
    std::size_t end = 0;
    bool found() const { return end > begin; }
};

CoordinatedPhrase coordinated_phrase(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t from,
                                     std::size_t clause_end);
std::vector<std::string> closing_property_words(const std::vector<Token>& tokens, const TokenMarks& used);
std::vector<std::string> closing_asked_words(const std::vector<Token>& tokens, const TokenMarks& used);
std::optional<std::size_t> noun_after_aside(const std::vector<Token>& t);

}  // namespace qv
