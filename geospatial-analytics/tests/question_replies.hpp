// A question's reply in brief (outcome, capability, message, the reply
// itself), an input as it reads, and the two checks most reading tests make
// of it: refused, or solved by a capability.
#pragma once

#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace geo_test {

struct BriefReply {
    std::string outcome;
    std::string capability;
    std::string message;
    qv::JsonValue reply;
};

inline BriefReply ask_briefly(const std::string& question) {
    BriefReply r;
    r.reply = qv::answer_question(geo::domain_model(), question);
    r.outcome = std::string(qv::json_get_string(r.reply, "outcome"));
    r.capability = std::string(qv::json_get_string(r.reply, "capability"));
    r.message = std::string(qv::json_get_string(r.reply, "message"));
    return r;
}

// The input as the reply reads it, compactly written; empty when absent.
inline std::string input_of(const BriefReply& r, const char* symbol) {
    const qv::JsonValue* inputs = qv::json_get(r.reply, "inputs");
    const qv::JsonValue* v = inputs ? qv::json_get(*inputs, symbol) : nullptr;
    return v ? qv::json_write(*v) : std::string();
}

inline void expect_refused(const std::string& question) {
    const BriefReply r = ask_briefly(question);
    EXPECT_NE(r.outcome, "SOLVED") << question << "\n" << r.capability;
}

inline void expect_solved_by(const std::string& question, const char* key) {
    const BriefReply r = ask_briefly(question);
    EXPECT_EQ(r.outcome, "SOLVED") << question << "\n" << r.message;
    EXPECT_EQ(r.capability, key) << question;
}

}  // namespace geo_test
