// The documented question forms of the pack the program carries: every form
// is indexed, every solved form reads its own question and each of its
// checks back as the documented inputs, every value that a check changes is
// read from the question, and the documented inputs solve. Each capability
// documents at least two solved forms, a question that leaves a required
// value out and one with an unknown extra assignment.
#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/search/ask_cache.hpp"
#include "qv-engine/src/ask/forms/form_entry.hpp"
#include "qv-engine/src/ask/forms/form_verify.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/engine/engine.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace geo {
namespace {

using qv::JsonKind;
using qv::JsonValue;

std::vector<qv::Token> question_tokens(const std::string& text) {
    std::vector<qv::Token> tokens = qv::tokenize_text(text);
    auto [start, end] = qv::trim_question_tokens(tokens);
    return std::vector<qv::Token>(tokens.begin() + static_cast<std::ptrdiff_t>(start),
                                  tokens.begin() + static_cast<std::ptrdiff_t>(end));
}

// Reads `question` through the entry and compares each value with `inputs`.
void expect_reads_as(const qv::FormIndexEntry& entry, const std::string& question, const JsonValue& inputs) {
    std::optional<std::vector<qv::NamedInput>> read = qv::match_form_tokens(entry, question_tokens(question));
    ASSERT_TRUE(read) << question;
    ASSERT_EQ(read->size(), inputs.members.size()) << question;
    for (std::size_t k = 0; k < read->size(); ++k) {
        const qv::NamedInput& in = (*read)[k];
        const JsonValue* documented = qv::json_get(inputs, in.name);
        ASSERT_TRUE(documented) << question << ": " << in.name;
        EXPECT_TRUE(qv::form_values_agree(qv::input_value_to_json(in.value), *documented, false))
            << question << ": " << in.name << " read as " << qv::json_write(qv::input_value_to_json(in.value));
    }
}

void expect_solves(const std::string& key, const JsonValue& inputs, const std::string& question) {
    std::vector<qv::NamedInput> named;
    for (const qv::JsonMember& m : inputs.members) named.push_back(qv::NamedInput{m.key, qv::json_to_input_value(m.value)});
    qv::EngineAnswer answer = qv::solve_capability(domain_model(), key, named, std::nullopt);
    EXPECT_EQ(answer.outcome, qv::kSolved) << question << ": " << answer.message;
}

TEST(PackForms, SolvedFormsReadTheirChecksBack) {
    const qv::ModelPack& pack = domain_model().pack;
    qv::AskIndexHandle index = qv::shared_ask_index(pack);
    ASSERT_EQ(index->forms.size(), pack.forms.size()) << "every form gives an entry";

    for (std::size_t f = 0; f < pack.forms.size(); ++f) {
        const JsonValue& form = pack.forms[f];
        const qv::FormIndexEntry& entry = index->forms[f];
        const std::string q(qv::json_get_string(form, "q"));
        if (entry.outcome != qv::kSolved) continue;
        SCOPED_TRACE(q);
        ASSERT_NE(qv::find_procedure_by_key(pack.procedures, entry.key), nullptr) << entry.key;
        const JsonValue& inputs = *qv::json_get(form, "inputs");
        expect_reads_as(entry, q, inputs);
        expect_solves(entry.key, inputs, q);

        std::map<std::string, bool> slotted;
        for (const qv::FormSlot& slot : entry.slots) slotted[slot.name] = !slot.is_fixed();
        for (const qv::JsonMember& m : inputs.members) {
            if (m.value.kind == JsonKind::Number) {
                EXPECT_TRUE(slotted[m.key]) << m.key << " is read from the question";
            }
        }
        const JsonValue* checks = qv::json_get(form, "checks");
        if (!checks) continue;
        for (const JsonValue& check : checks->items) {
            const std::string check_q(qv::json_get_string(check, "q"));
            const JsonValue& check_inputs = *qv::json_get(check, "inputs");
            qv::NameSet changed = qv::changed_input_names(inputs, check_inputs, false);
            ASSERT_EQ(changed.size(), 1u) << check_q << ": a check changes one value";
            EXPECT_TRUE(slotted[changed[0]]) << check_q << ": " << changed[0] << " is read from the question";
            std::vector<qv::Token> a = question_tokens(q), b = question_tokens(check_q);
            ASSERT_EQ(a.size(), b.size()) << check_q;
            EXPECT_EQ(qv::differing_token_positions(a, b, 0, a.size()).size(), 1u) << check_q;
            expect_reads_as(entry, check_q, check_inputs);
            expect_solves(entry.key, check_inputs, check_q);
        }
    }
}

TEST(PackForms, EveryCapabilityIsDocumented) {
    const qv::ModelPack& pack = domain_model().pack;
    std::map<std::string, std::map<std::string, int>> outcomes;  // key -> outcome -> forms
    std::string last_key;
    for (const JsonValue& form : pack.forms) {
        std::string key(qv::json_get_string(form, "key"));
        // Unsolved forms carry no key: they follow the solved forms of their capability.
        if (key.empty()) key = last_key;
        last_key = key;
        ++outcomes[key][std::string(qv::json_get_string(form, "outcome"))];
    }
    for (const qv::Procedure& p : pack.procedures) {
        SCOPED_TRACE(p.key);
        EXPECT_GE(outcomes[p.key][std::string(qv::kSolved)], 2);
        EXPECT_GE(outcomes[p.key][std::string(qv::kNeedsInput)], 1);
        EXPECT_GE(outcomes[p.key][std::string(qv::kUnrecognizedFormat)], 1);
    }
}

}  // namespace
}  // namespace geo
