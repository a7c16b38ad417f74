// The explanations of the network, facility-location and urban capabilities
// as the window shows them: each worked example of the catalog solves and its
// standard explanation is filled, so every placeholder names a value that the
// answer holds (a list where the sentence speaks of several values, a node
// number where it names a node).
#include "desktop/src/app/compute.hpp"
#include "desktop/src/app/data.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace desk {
namespace {

TEST(NetworkExplanations, StandardTemplatesFillForTheWorkedExamples) {
    const ModelEntry& model = models()[0];
    const ModelCatalog& catalog = force_model_catalog(0);
    const std::set<std::string> topics = {"network accessibility", "facility location", "urban geography"};
    int checked = 0;
    for (const qv::Procedure& p : model.accessor().pack.procedures) {
        if (!topics.count(p.topic)) continue;
        SCOPED_TRACE(p.key);
        std::optional<CapabilityForm> form = capability_form_in(model.accessor().pack, catalog, model.id, p.key);
        ASSERT_TRUE(form);
        ComputeResult result = compute_capability(model, request_of(*form));
        ASSERT_TRUE(result.answer.solved) << result.answer.outcome << " " << result.answer.message;
        const Explain* explain = find_explain(catalog, p.key);
        ASSERT_TRUE(explain && explain->standard);
        ASSERT_TRUE(result.answer.explanation);
        // The standard text was filled (it is tried before the short one).
        const std::string& standard = *explain->standard;
        EXPECT_EQ(result.answer.explanation->substr(0, standard.find('{')), standard.substr(0, standard.find('{')));
        EXPECT_EQ(result.answer.explanation->find('{'), std::string::npos) << *result.answer.explanation;
        ++checked;
    }
    EXPECT_EQ(checked, 15);
}

// A choice fills a sentence as a setting, not as an amount: the line of
// sight read "a curvature correction of none".
TEST(NetworkExplanations, LineOfSightNamesItsCurvatureSetting) {
    const ModelEntry& model = models()[0];
    const ModelCatalog& catalog = force_model_catalog(0);
    std::optional<CapabilityForm> form =
        capability_form_in(model.accessor().pack, catalog, model.id, "geo_line_of_sight_profile");
    ASSERT_TRUE(form);
    ComputeResult result = compute_capability(model, request_of(*form));
    ASSERT_TRUE(result.answer.solved) << result.answer.message;
    ASSERT_TRUE(result.answer.explanation);
    const std::string& text = *result.answer.explanation;
    EXPECT_NE(text.find("correction for Earth curvature and refraction set to none."), std::string::npos) << text;
    EXPECT_EQ(text.find("of none"), std::string::npos) << text;
    const Explain* explain = find_explain(catalog, "geo_line_of_sight_profile");
    ASSERT_TRUE(explain && explain->short_text);
    EXPECT_EQ(explain->short_text->find("drop of {val:curvature}"), std::string::npos);
}


// A list in a sentence runs on at a comma: a value placed right after a
// listed one (", {out:n} in all") reads as one more item of the list. No
// explanation puts a value there where the worked example's is a list, and
// the simplification names its kept vertices after their count.
TEST(Explanations, NoValueRunsOnFromAList) {
    const ModelEntry& model = models()[0];
    const ModelCatalog& catalog = force_model_catalog(0);
    int lists = 0;
    for (const qv::Procedure& p : model.accessor().pack.procedures) {
        const Explain* explain = find_explain(catalog, p.key);
        if (explain == nullptr) continue;
        std::optional<CapabilityForm> form = capability_form_in(model.accessor().pack, catalog, model.id, p.key);
        if (!form) continue;
        const ComputeResult result = compute_capability(model, request_of(*form));
        if (!result.answer.solved) continue;
        for (const ShownValue& v : result.answer.values) {
            if (v.raw.empty() || v.raw.front() != '[') continue;
            ++lists;
            const std::string after = "{out:" + v.symbol + "}, {";
            for (const std::optional<std::string>& text : {explain->short_text, explain->standard})
                if (text) EXPECT_EQ(text->find(after), std::string::npos) << p.key << ": " << *text;
        }
    }
    EXPECT_GT(lists, 10);

    std::optional<CapabilityForm> form =
        capability_form_in(model.accessor().pack, catalog, model.id, "geo_douglas_peucker_simplification");
    ASSERT_TRUE(form);
    const ComputeResult result = compute_capability(model, request_of(*form));
    ASSERT_TRUE(result.answer.solved && result.answer.explanation) << result.answer.message;
    const std::string& text = *result.answer.explanation;
    EXPECT_NE(text.find("keeps 4 vertices: 0, 2, 3, 7;"), std::string::npos) << text;
}

}  // namespace
}  // namespace desk
