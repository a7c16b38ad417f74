#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/placement/formula_cues.hpp"
#include "qv-engine/src/ask/placement/quantity_assignment.hpp"
#include "qv-engine/tests/ask/ask_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

const qv::DomainModel& formula_model() {
    static const qv::DomainModel model = qv_test::load_model("ask_formula_pack.json");
    return model;
}

qv::FormulaCues cues(const char* question) {
    return qv::read_formula_cues(formula_model().pack, qv::tokenize_text(question));
}

qv::JsonValue ask(const char* question) { return qv::answer_question(formula_model(), question); }

std::string member(const qv::JsonValue& v, const char* key) {
    const qv::JsonValue* m = qv::json_get(v, key);
    return m ? qv::json_write(*m) : "<none>";
}

TEST(FormulaCues, NotesTagsAndQuantities) {
    qv::FormulaCues c = cues("How far with air resistance when it decelerates to reach 5 m^2 and [1, 2] [3]?");
    EXPECT_EQ(c.notes, (Texts{"the wording 'air resistance' is not read by this reader",
                              "the wording 'decelerat' is not read by this reader",
                              "the wording 'reach' is not read by this reader", "a list of values",
                              "a list of values"}));
    ASSERT_EQ(c.quantities.size(), 1u);  // the 2 after "^" is part of the unit
    EXPECT_EQ(c.quantities[0].text, "5 m^2");
    ASSERT_TRUE(c.asked);
    EXPECT_EQ(c.asked->kind, "length");
    EXPECT_EQ(c.asked->words, (Texts{"how", "far"}));
    EXPECT_TRUE(c.residual.empty());

    c = cues("Is it reaching 3 m/s^2 on the moon?");  // "reach" is too short for a prefix
    EXPECT_EQ(c.tags, (std::set<std::string>{"non_earth", "accelerated"}));
    EXPECT_EQ(c.notes, (Texts{"the asked quantity is not named"}));
    EXPECT_FALSE(c.asked);

    c = cues("What is the final speed of the initial speed?");
    EXPECT_EQ(c.asked->role, "final");  // the head stops at "of"
    c = cues("What is the speed time?");  // two one-word labels of different kinds tie
    EXPECT_FALSE(c.asked);
    EXPECT_EQ(c.residual, (Texts{"speed", "time"}));
}

TEST(FormulaReader, ReadingsOfRelations) {
    struct Case {
        const char* question;
        const char* outcome;
        const char* capability;
        const char* inputs;
        const char* target;
        const char* needs;
    } cases[] = {
        {"How far does a car travel at 20 m/s for 10 s?", "SOLVED", R"("kin_distance")",
         R"({"v":"20 m/s","t":"10 s"})", R"("d")", "<none>"},
        {"What is the final speed from rest after 10 s with acceleration 2 m/s^2?", "SOLVED",
         R"("kin_final_speed")", R"({"u":"0.0 m/s","a":"2 m/s^2","t":"10 s"})", R"("v")", "<none>"},
        // A default applies unless its situation is stated.
        {"What is the final speed from rest after 10 s?", "NEEDS_INPUT", R"("kin_final_speed")",
         R"({"u":"0.0 m/s","t":"10 s"})", R"("v")", "[]"},
        {"What is the final speed on the moon from rest after 10 s?", "NEEDS_INPUT", R"("kin_final_speed")",
         R"({"u":"0.0 m/s","t":"10 s"})", R"("v")", R"(["a"])"},
        // A stated initial speed is never replaced by an implied one.
        {"What is the final speed from rest with initial speed 3 m/s after 10 s with acceleration 2 m/s^2?",
         "SOLVED", R"("kin_final_speed")", R"({"u":"3 m/s","a":"2 m/s^2","t":"10 s"})", R"("v")", "<none>"},
    };
    for (const auto& c : cases) {
        qv::JsonValue r = ask(c.question);
        EXPECT_EQ(member(r, "outcome"), std::string("\"") + c.outcome + "\"") << c.question << "\n" << qv::json_write(r);
        EXPECT_EQ(member(r, "capability"), c.capability) << c.question;
        EXPECT_EQ(member(r, "inputs"), c.inputs) << c.question;
        EXPECT_EQ(member(r, "target"), c.target) << c.question;
        EXPECT_EQ(member(r, "needs"), c.needs) << c.question;
        EXPECT_EQ(member(r, "kind"), R"("formula")") << c.question;
        // A formula request carries the target.
        EXPECT_EQ(member(*qv::json_get(r, "request"), "target"), c.target) << c.question;
    }
}

TEST(FormulaReader, DoubtsAndRefusals) {
    qv::JsonValue r = ask("What is the final speed from rest after 10 s?");
    EXPECT_NE(member(r, "message").find("the situation 'accelerated' is not stated"), std::string::npos);

    r = ask("What is the final speed when it decelerates from rest after 10 s with acceleration 2 m/s^2?");
    EXPECT_EQ(member(r, "outcome"), R"("NEEDS_INPUT")");
    EXPECT_NE(member(r, "message").find("the wording 'decelerat' is not read by this reader"), std::string::npos);

    r = ask("What is the travel distance at 20 m/s for 10 s?");
    EXPECT_NE(member(r, "message").find("the asked 'travel' is not part of distance travelled"), std::string::npos);

    // An excluded situation leaves no reading at all.
    r = ask("How far does a car travel on the moon at 20 m/s for 10 s?");
    EXPECT_EQ(qv_test::keys_of(r), (Texts{"outcome", "capability", "inputs", "target", "message", "alternatives"}));
    EXPECT_EQ(member(r, "outcome"), R"("OUT_OF_SCOPE")");
    EXPECT_EQ(member(r, "message"),
              R"("No capability of this model reads this question. Search the capabilities, or use a documented example.")");

    r = ask("Is the speed 20 m/s?");
    EXPECT_EQ(member(r, "message"),
              R"("No capability of this model reads this question (the asked quantity is not named). Search the )"
              R"(capabilities, or use a documented example.")");
    EXPECT_EQ(member(r, "alternatives"),
              R"([{"capability":"kin_distance","name":"Distance covered at constant speed"},)"
              R"({"capability":"kin_final_speed","name":"Final speed under constant acceleration"}])");
}

TEST(FormulaReader, TargetChoiceAmongSymbolsOfTheAskedKind) {
    const qv::DomainModel& m = formula_model();
    std::shared_ptr<const qv::AskIndex> index = qv::shared_ask_index(m.pack);
    auto readings = [&](const char* q) {
        std::vector<qv::Token> t = qv::tokenize_text(q);
        std::vector<qv::ScoredCapability> hits;
        for (std::size_t i = 0; i < index->capabilities.size(); ++i) hits.push_back({i, 1.0f});
        return qv::assign_quantities(*index, m.pack, t, hits).readings;
    };
    // "speed" fits the final and the initial speed equally: no reading of
    // kin_final_speed; kin_distance has one speed symbol.
    std::vector<qv::CandidateReading> r = readings("What is the speed after 10 s?");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].key, "kin_distance");
    EXPECT_EQ(r[0].needs, (Texts{"d"}));
    // "initial" names one of them.
    r = readings("What is the initial speed for final speed 9 m/s after 3 s with acceleration 1 m/s^2?");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].target, std::optional<std::string>("u"));
    EXPECT_EQ(r[0].inputs.size(), 3u);
}

}  // namespace
