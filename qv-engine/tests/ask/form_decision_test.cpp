/*
 * Checks how a question that matches documented question forms is answered: by a solved reading,
 * by a refusal or by an AMBIGUOUS choice. A table of questions runs through qv::answer_question on
 * one shared model, and members of each JSON answer are compared as written text. A separate test
 * covers named_inputs_equal, which compares two lists of inputs. The expected rows depend on the
 * forms in the loaded pack, so the two have to change together.
 */
#include "qv-engine/src/ask/choosing/form_decision.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/tests/ask/ask_fixture.hpp"

#include <gtest/gtest.h>

namespace {

// The function-local static loads the pack on the first call, and later calls return the same
// object.
const qv::DomainModel& forms_model() {
    static const qv::DomainModel model = qv_test::load_model("ask_forms_pack.json");
    return model;
}

// Strings keep their JSON quotes and a null member reads as null, while a missing member gives a
// marker that is not JSON. The table can so tell a null capability from an absent one.
std::string member(const qv::JsonValue& v, const char* key) {
    const qv::JsonValue* m = qv::json_get(v, key);
    return m ? qv::json_write(*m) : "<none>";
}

constexpr const char* kAmbiguous =
    R"("This question matches documented questions of different capabilities, or reads its values differently: choose one.")";
// The comparison is on text, so the order of the entries and of their members counts.
constexpr const char* kBothAlternatives =
    R"([{"capability":"geo_slope_class","name":"Slope class of a terrain slope"},{"capability":"geo_tile_index","name":"Web Mercator tile index"}])";
// Two conflicting forms of one capability give one entry here, not one per form.
constexpr const char* kTileAlternative = R"([{"capability":"geo_tile_index","name":"Web Mercator tile index"}])";

TEST(FormDecision, Cases) {
    struct Case {
        const char* question;
        const char* outcome;
        const char* capability;
        const char* inputs;
        const char* alternatives;
    } cases[] = {
        // Typed exactly as one documented question: that form answers, though
        // another capability's form matches through its slots.
        {"Tile: lat = 41, lon = -100, zoom = 12", R"("SOLVED")", R"("geo_slope_class")", R"({"slope":41.0})", "<none>"},
        // One letter in another case is no exact match.
        {"tile: lat = 41, lon = -100, zoom = 12", R"("AMBIGUOUS")", "null", "{}", kBothAlternatives},
        {"Tile: lat = 43, lon = -100, zoom = 12", R"("AMBIGUOUS")", "null", "{}", kBothAlternatives},
        // One capability, two forms reading the values differently.
        {"Zoom: lat = 45, lon = -100, zoom = 12", R"("AMBIGUOUS")", "null", "{}", kTileAlternative},
        // A documented refusal that the engine confirms: the engine's answer.
        {"Zoom at lat = 40, lon = -100, zoom = 99", R"("INVALID_INPUT")", R"("geo_tile_index")",
         R"({"lat":40.0,"lon":-100.0,"zoom":99})", "<none>"},
        // Documented as refused, solved by the engine: ambiguous unless typed exactly.
        {"zoom at lat = 40, lon = -100, zoom = 25", R"("AMBIGUOUS")", "null", "{}", kTileAlternative},
        {"Zoom at lat = 40, lon = -100, zoom = 25", R"("INVALID_INPUT")", "null", "{}", "<none>"},
        // Two keyless forms with different outcomes: no capability to offer.
        {"Nothing Here at all", R"("AMBIGUOUS")", "null", "{}", "[]"},
        {"A form without an outcome", R"("UNRECOGNIZED_FORMAT")", "null", "{}", "<none>"},
        {"Zoom at lat = 40, lon = -100, zoom = 20", R"("SOLVED")", R"("geo_tile_index")",
         R"({"lat":40.0,"lon":-100.0,"zoom":20})", "<none>"},
    };
    for (const auto& c : cases) {
        qv::JsonValue r = qv::answer_question(forms_model(), c.question);
        EXPECT_EQ(member(r, "outcome"), c.outcome) << c.question << "\n" << qv::json_write(r);
        EXPECT_EQ(member(r, "capability"), c.capability) << c.question;
        EXPECT_EQ(member(r, "inputs"), c.inputs) << c.question;
        EXPECT_EQ(member(r, "alternatives"), c.alternatives) << c.question;
        // A row that got the right outcome by some other way of reading the question would fail
        // here.
        EXPECT_EQ(member(r, "reading"), R"("form")") << c.question;
        // Without a capability the full key list is compared, order included: alternatives appears
        // for AMBIGUOUS, even as an empty list, and is absent from the other answers.
        if (member(r, "capability") == "null") {
            bool ambiguous = member(r, "outcome") == R"("AMBIGUOUS")";
            EXPECT_EQ(qv_test::keys_of(r),
                      ambiguous ? (std::vector<std::string>{"outcome", "capability", "inputs", "target", "message",
                                                            "alternatives", "reading"})
                                : (std::vector<std::string>{"outcome", "capability", "inputs", "target", "message",
                                                            "reading"}))
                << c.question;
            if (ambiguous) {
                EXPECT_EQ(member(r, "message"), kAmbiguous);
            }
        }
    }
}

TEST(FormDecision, NamedInputsEqualAsJson) {
    using qv::InputValue;
    std::vector<qv::NamedInput> a{{"x", InputValue::real(12.0)}, {"e", InputValue::text("GRS80")}};
    std::vector<qv::NamedInput> b{{"x", InputValue::integer(12)}, {"e", InputValue::text("GRS80")}};
    EXPECT_TRUE(qv::named_inputs_equal(a, a));
    EXPECT_FALSE(qv::named_inputs_equal(a, b));  // 12.0 and 12 are written differently
    // Now x is equal on both sides, so the name E against e is the one difference left: names are
    // case-sensitive.
    b[0].value = InputValue::real(12.0);
    b[1].name = "E";
    EXPECT_FALSE(qv::named_inputs_equal(a, b));
    // The remaining entry equals the first one of a, so this fails unless the lengths are compared
    // too.
    b.pop_back();
    EXPECT_FALSE(qv::named_inputs_equal(a, b));
}

}  // namespace
