// The question reader over the model pack the program carries: every
// documented question gives its documented outcome (and a solved one its
// capability and inputs), and every example question and template of a
// capability reads back as that capability.
#include <cstdio>
#include <string>
#include <vector>

#include "capability_requests.hpp"
#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/forms/form_verify.hpp"

#include <gtest/gtest.h>

namespace {

std::string text_member(const qv::JsonValue& v, std::string_view key) {
    const qv::JsonValue* m = qv::json_get(v, key);
    return m && m->kind == qv::JsonKind::String ? m->text : std::string();
}

bool is_relation(const qv::ModelPack& pack, std::string_view key) {
    for (const qv::Relation& r : pack.relations) {
        if (r.key == key) return true;
    }
    return false;
}

TEST(AskPack, DocumentedQuestionsGiveTheirOutcome) {
    const qv::DomainModel& model = geo::domain_model();
    for (const qv::JsonValue& form : model.pack.forms) {
        std::string q = text_member(form, "q");
        if (q.empty()) continue;
        std::string outcome = text_member(form, "outcome");
        qv::JsonValue r = qv::answer_question(model, q);
        EXPECT_EQ(text_member(r, "outcome"), outcome.empty() ? "UNRECOGNIZED_FORMAT" : outcome)
            << q << "\n" << qv::json_write(r);
        if (outcome != "SOLVED") continue;
        std::string key = text_member(form, "key");
        EXPECT_EQ(text_member(r, "capability"), key) << q;
        const qv::JsonValue* documented = qv::json_get(form, "inputs");
        const qv::JsonValue* read = qv::json_get(r, "inputs");
        if (!documented || !read) continue;
        for (const qv::JsonMember& m : documented->members) {
            const qv::JsonValue* got = qv::json_get(*read, m.key);
            EXPECT_TRUE(got && qv::form_values_agree(*got, m.value, is_relation(model.pack, key)))
                << q << "\ninput " << m.key << ": documented " << qv::json_write(m.value) << ", read "
                << (got ? qv::json_write(*got) : "nothing");
        }
    }
}


// A template with its placeholders filled from the structured example.
std::string filled_template(const qv::Procedure& p, std::string text) {
    for (const auto& [name, value] : capability_requests::example_values(p.structured_example)) {
        std::string placeholder = "{" + name + "}";
        for (std::size_t at; (at = text.find(placeholder)) != std::string::npos;) text.replace(at, placeholder.size(), value);
    }
    return text;
}

TEST(AskPack, ExampleQuestionsReadAsTheirCapability) {
    const qv::DomainModel& model = geo::domain_model();
    std::size_t total = 0, own = 0, within_six = 0;
    for (const qv::Procedure& p : model.pack.procedures) {
        std::vector<std::string> questions = p.questions;
        for (const std::string& t : p.templates) questions.push_back(filled_template(p, t));
        for (const std::string& q : questions) {
            qv::JsonValue r = qv::answer_question(model, q);
            // The capability read first, then the alternatives in their order.
            std::vector<std::string> ranked;
            std::string capability = text_member(r, "capability");
            if (!capability.empty()) ranked.push_back(capability);
            if (const qv::JsonValue* alts = qv::json_get(r, "alternatives")) {
                for (const qv::JsonValue& a : alts->items) ranked.push_back(text_member(a, "capability"));
            }
            auto at = std::find(ranked.begin(), ranked.end(), p.key);
            ++total;
            own += capability == p.key;
            within_six += at != ranked.end() && at - ranked.begin() < 6;
            EXPECT_NE(at, ranked.end()) << p.key << ": " << q << "\n" << qv::json_write(r);
        }
    }
    std::printf("example questions: %zu, read as their own capability: %zu, within the first six: %zu\n", total, own,
                within_six);
}

// The example questions are what the program shows a user to type, so each
// one must answer, not only point at its capability: it solves as that
// capability with every required input read. None is excepted.
TEST(AskPack, ExampleQuestionsSolveAsTheirCapability) {
    const qv::DomainModel& model = geo::domain_model();
    for (const qv::Procedure& p : model.pack.procedures) {
        for (const std::string& q : p.questions) {
            qv::JsonValue r = qv::answer_question(model, q);
            EXPECT_EQ(text_member(r, "outcome"), "SOLVED") << p.key << ": " << q << "\n" << qv::json_write(r);
            EXPECT_EQ(text_member(r, "capability"), p.key) << q;
        }
    }
}

}  // namespace
