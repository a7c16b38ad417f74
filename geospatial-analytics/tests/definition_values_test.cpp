// A quantity the capability's name fixes, stated again in the question
// ("MGRS ... (1 m)": "to 1 m", "(1 metre)"), restates the capability; any
// other value of that kind is left unplaced and the question is not solved.
//
// Reference value: GeoConvert -m -p 0 for 52.3731 N 4.8926 E gives
// 31UFU2883904222.
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

TEST(DefinitionValues, ThePrecisionAnMgrsReferenceHasIsNoValueLeftOver) {
    const char* const questions[] = {
        "MGRS grid reference, to 1 m, for 52.3731 N, 4.8926 E?",
        "What is the MGRS reference (1 metre) for 52.3731, 4.8926?",
    };
    for (const char* q : questions) {
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        const qv::JsonValue* mgrs = geo_test::output_value(reply, "mgrs");
        ASSERT_NE(mgrs, nullptr) << qv::json_write(reply);
        EXPECT_EQ(mgrs->text, "31UFU2883904222");
    }
    // a precision the capability does not give is never answered at 1 m
    const qv::JsonValue coarse =
        qv::answer_question(geo::domain_model(), "MGRS reference (10 m) for 52.3731, 4.8926");
    EXPECT_NE(qv::json_get_string(coarse, "outcome"), "SOLVED") << qv::json_write(coarse);
}

}  // namespace
