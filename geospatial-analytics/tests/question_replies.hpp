// A question's reply in brief (outcome, capability, message), and the two
// checks most reading tests make of it: refused, or solved by a capability.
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
};

inline BriefReply ask_briefly(const std::string& question) {
    const qv::JsonValue reply = qv::answer_question(geo::domain_model(), question);
    return {std::string(qv::json_get_string(reply, "outcome")), std::string(qv::json_get_string(reply, "capability")),
            std::string(qv::json_get_string(reply, "message"))};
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
