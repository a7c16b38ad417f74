// The answer to a question that matches documented question forms.
#pragma once

#include <vector>

#include "qv-engine/src/ask/choosing/answer_record.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"

namespace qv {

struct FormMatch {
    const FormIndexEntry* entry = nullptr;
    std::vector<NamedInput> values;
};

// Same length, names equal and values equal as JSON, position by position.
bool named_inputs_equal(const std::vector<NamedInput>& a, const std::vector<NamedInput>& b);

// Every match of the list has the match's key, target and values.
bool form_matches_agree(const std::vector<FormMatch>& matches, const FormMatch& match);

// `matches` is not empty; `span` is the question's trimmed tokens and `tokens` all of them.
JsonValue decide_from_forms(const DomainModel& model, const std::vector<FormMatch>& matches,
                            const std::vector<Token>& span, const std::vector<Token>& tokens);

}  // namespace qv
