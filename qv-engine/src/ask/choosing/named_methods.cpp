#include "qv-engine/src/ask/choosing/named_methods.hpp"

#include <algorithm>

#include "qv-engine/src/ask/notation/field_names.hpp"

namespace qv {

namespace {

// The capability keys of a row's `computes` (its "input=choice" parts left out).
std::vector<std::string_view> keys_of(const FieldName& f) {
    std::vector<std::string_view> out;
    std::string_view list = f.computes;
    while (!list.empty()) {
        const std::size_t blank = list.find(' ');
        const std::string_view part = list.substr(0, blank);
        if (part.find('=') == std::string_view::npos) out.push_back(part);
        list = blank == std::string_view::npos ? std::string_view{} : list.substr(blank + 1);
    }
    return out;
}

std::vector<const FieldName*> computed_names_in(std::string_view question) {
    std::vector<const FieldName*> out;
    for (const FieldNameAt& f : field_names_in(question)) {
        if (!keys_of(*f.row).empty()) out.push_back(f.row);
    }
    return out;
}

}  // namespace

std::vector<std::string> capabilities_named(std::string_view question) {
    std::vector<std::string> out;
    for (const FieldName* f : computed_names_in(question)) {
        for (std::string_view key : keys_of(*f)) {
            if (std::find(out.begin(), out.end(), key) == out.end()) out.emplace_back(key);
        }
    }
    return out;
}

void hold_readings_of_unnamed_methods(std::vector<CandidateReading>& readings, std::string_view question) {
    const std::vector<const FieldName*> named = computed_names_in(question);
    if (named.empty()) return;
    for (CandidateReading& r : readings) {
        bool of_a_named_kind = false;
        bool computes_a_named = false;
        for (const FieldName* n : named) {
            if (computes(*n, r.key)) computes_a_named = true;
        }
        if (computes_a_named) continue;
        for (const FieldName& f : field_names()) {
            if (computes(f, r.key) && std::any_of(named.begin(), named.end(),
                                                  [&](const FieldName* n) { return n->kind == f.kind; })) {
                of_a_named_kind = true;
            }
        }
        if (!of_a_named_kind) continue;
        std::string names;
        for (const FieldName* n : named) names += (names.empty() ? "" : " and ") + std::string(n->writes);
        r.doubt.push_back("the question names " + names + ", which this capability does not compute");
    }
}

}  // namespace qv
