#include "qv-engine/src/ask/choosing/named_methods.hpp"

#include <algorithm>

#include "qv-engine/src/ask/notation/field_names.hpp"

namespace qv {

namespace {

// The capability keys of a row's `computes` (its "input=choice" parts left out).
std::vector<std::string_view> keys_of(const FieldName& f) {
    std::vector<std::string_view> out = field_parts(f.computes, ' ');
    std::erase_if(out, [](std::string_view part) { return part.find('=') != std::string_view::npos; });
    return out;
}

std::vector<const FieldName*> computed_names_in(std::string_view question) {
    std::vector<const FieldName*> out;
    for (const FieldNameAt& f : field_names_in(question)) {
        if (!keys_of(*f.row).empty() && !is_read_per_reading(*f.row)) out.push_back(f.row);
    }
    return out;
}

}  // namespace

std::vector<std::vector<std::string>> capabilities_named(std::string_view question) {
    std::vector<std::vector<std::string>> out;
    for (const FieldName* f : computed_names_in(question)) {
        const std::vector<std::string_view> keys = keys_of(*f);
        out.emplace_back(keys.begin(), keys.end());
    }
    return out;
}

void hold_readings_of_unnamed_methods(std::vector<CandidateReading>& readings, const ModelPack& pack,
                                      std::string_view question) {
    const std::vector<const FieldName*> named = computed_names_in(question);
    if (named.empty()) return;
    std::vector<std::string_view> topics;
    for (const FieldName* n : named) {
        for (std::string_view key : keys_of(*n)) {
            const Procedure* p = find_procedure_by_key(pack.procedures, key);
            if (p && std::find(topics.begin(), topics.end(), p->topic) == topics.end()) topics.push_back(p->topic);
        }
    }
    std::string names;
    for (const FieldName* n : named) names += (names.empty() ? "" : " and ") + std::string(n->writes);
    for (CandidateReading& r : readings) {
        const auto computes_it = [&](const FieldName* n) { return computes(*n, r.key); };
        if (std::any_of(named.begin(), named.end(), computes_it)) continue;
        const auto of_a_named_kind = [&](const FieldName& f) {
            return computes(f, r.key) &&
                   std::any_of(named.begin(), named.end(), [&](const FieldName* n) { return n->kind == f.kind; });
        };
        const Procedure* p = find_procedure_by_key(pack.procedures, r.key);
        const bool of_a_named_topic = p && std::find(topics.begin(), topics.end(), p->topic) != topics.end();
        if (!of_a_named_topic && std::none_of(field_names().begin(), field_names().end(), of_a_named_kind)) continue;
        r.doubt.push_back("the question names " + names + ", which this capability does not compute");
        r.names_another_method = true;
    }
}

}  // namespace qv
