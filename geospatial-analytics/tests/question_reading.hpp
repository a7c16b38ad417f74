// Reading a question into a capability's inputs, as the question tests check it.
#pragma once

#include <string>
#include <string_view>

#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/engine/domain_model.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace geo_test {

// A question, the capability that must read it, and the inputs it must read
// (the reply's "inputs" as compact JSON).
struct ReadingCase {
    const char* question;
    const char* key;
    const char* inputs;
};

// Asks the question and checks who read it and into what; the reply is
// returned for the checks a test adds.
inline qv::JsonValue expect_read_into(const qv::DomainModel& model, const ReadingCase& c) {
    qv::JsonValue reply = qv::answer_question(model, c.question);
    EXPECT_EQ(qv::json_get_string(reply, "capability"), c.key) << qv::json_write(reply);
    const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
    EXPECT_NE(inputs, nullptr) << qv::json_write(reply);
    if (inputs) {
        EXPECT_EQ(qv::json_write(*inputs), c.inputs);
    }
    return reply;
}

// As expect_read_into, and solved.
inline void expect_read_and_solved(const qv::DomainModel& model, const ReadingCase& c) {
    const qv::JsonValue reply = expect_read_into(model, c);
    EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(reply);
}

// As expect_read_into, and every input filled and every value placed,
// whatever a word leaves in doubt.
inline qv::JsonValue expect_read_whole(const qv::DomainModel& model, const ReadingCase& c) {
    qv::JsonValue reply = expect_read_into(model, c);
    const qv::JsonValue* needs = qv::json_get(reply, "needs");
    EXPECT_TRUE(!needs || needs->items.empty()) << qv::json_write(reply);
    EXPECT_EQ(std::string(qv::json_get_string(reply, "message")).find("could not place"), std::string::npos);
    return reply;
}

// As expect_read_into, solved, and said beside the answer: `note` alone, or
// no note at all when `note` is null.
inline void expect_solved_noting(const qv::DomainModel& model, const ReadingCase& c, const char* note) {
    SCOPED_TRACE(c.question);
    const qv::JsonValue reply = expect_read_into(model, c);
    EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    const qv::JsonValue* notes = qv::json_get(reply, "notes");
    if (!note) {
        EXPECT_TRUE(!notes || notes->kind == qv::JsonKind::Null || notes->items.empty()) << qv::json_write(reply);
        return;
    }
    ASSERT_NE(notes, nullptr) << qv::json_write(reply);
    EXPECT_EQ(qv::json_write(*notes), qv::json_write(qv::json_array({qv::json_string(note)})));
}

// The outcome of the answer, or of the reply when it holds no answer.
inline std::string_view outcome_of(const qv::JsonValue& reply) {
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    return answer ? qv::json_get_string(*answer, "outcome") : qv::json_get_string(reply, "outcome");
}

}  // namespace geo_test
