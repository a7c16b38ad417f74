// Radiance and irradiance written with their units ("W/(m² sr µm)", or in
// words) are the plain numbers the remote-sensing capabilities take.
//
// Reference values: T = K2 / ln(K1 / L + 1) with K1 = 774.8853, K2 =
// 1321.0789 and L = 9.87 gives 301.90 K (Landsat 8 band 10).
#include <cmath>
#include <optional>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

TEST(RadiometricUnits, ARadianceWithItsUnitIsTheNumberTaken) {
    const double expected = 1321.0789 / std::log(774.8853 / 9.87 + 1.0);
    const char* const questions[] = {
        "Brightness temperature of a pixel with radiance 9.87 W/(m\u00b2 sr \u00b5m), K1 = 774.8853, K2 = 1321.0789?",
        "Given a thermal radiance of 9.87 watts per square metre per steradian per micrometre, K1 = 774.8853 and "
        "K2 = 1321.0789, calculate the brightness temperature.",
    };
    for (const char* q : questions) {
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        const qv::JsonValue* t = geo_test::output_value(reply, "T");
        ASSERT_NE(t, nullptr) << qv::json_write(reply);
        EXPECT_NEAR(qv::json_number_f64(*t).value_or(0.0), expected, 1e-6);
    }
    // a radiance per nanometre is another number: never read as per micrometre
    const qv::JsonValue nm = qv::answer_question(
        geo::domain_model(), "Brightness temperature for radiance 9.87 W/(m\u00b2 sr nm), K1 = 774.8853, K2 = 1321.0789?");
    EXPECT_NE(qv::json_get_string(nm, "outcome"), "SOLVED") << qv::json_write(nm);
}

}  // namespace
