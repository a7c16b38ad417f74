/*
 * Adds doubts to readings whose capability does not fit the method or projection the question
 * names. One pass takes the names found in the question and holds related readings that compute
 * none of them; the other holds a projection's reading when another projection would accept the
 * same inputs and the question's words do not decide between them. Both passes work from the field
 * name rows and the pack's procedures, append to the readings in place and remove none.
 */
#include "qv-engine/src/ask/choosing/named_methods.hpp"

#include <algorithm>

#include "qv-engine/src/ask/choosing/reference_codes.hpp"
#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

// The capability keys of a row's `computes` (its "input=choice" parts left out).
std::vector<std::string_view> keys_of(const FieldName& f) {
    // A `computes` of "a b x=y" gives the keys a and b. A row made only of "input=choice" parts
    // gives an empty list, which callers take as naming no capability.
    std::vector<std::string_view> out = field_parts(f.computes, ' ');
    std::erase_if(out, [](std::string_view part) { return part.find('=') != std::string_view::npos; });
    return out;
}

// Keeps the rows that name at least one capability and are not left to be read per reading, in the
// order they were found.
std::vector<const FieldName*> computed_names_in(std::string_view question) {
    std::vector<const FieldName*> out;
    for (const FieldNameAt& f : field_names_in(question)) {
        if (!keys_of(*f.row).empty() && !is_read_per_reading(*f.row)) out.push_back(f.row);
    }
    return out;
}

}  // namespace

// One inner list per name found, holding copies of the keys, so the result does not depend on the
// rows' text.
std::vector<std::vector<std::string>> capabilities_named(std::string_view question) {
    std::vector<std::vector<std::string>> out;
    for (const FieldName* f : computed_names_in(question)) {
        const std::vector<std::string_view> keys = keys_of(*f);
        out.emplace_back(keys.begin(), keys.end());
    }
    return out;
}

// A reading that computes any one of the named methods is left alone, even when the question names
// two. Another is held only if it is related to a named method by topic, by kind of field name or
// by the result asked; an unrelated capability gets no doubt here.
void hold_readings_of_unnamed_methods(std::vector<CandidateReading>& readings, const ModelPack& pack,
                                      std::string_view question) {
    const std::vector<const FieldName*> named = computed_names_in(question);
    if (named.empty()) return;
    std::vector<std::string_view> topics;
    for (const FieldName* n : named) {
        for (std::string_view key : keys_of(*n)) {
            const Procedure* p = find_procedure_by_key(pack.procedures, key);
            // A key the pack does not hold adds no topic, so its method can then relate to a
            // reading only by kind.
            if (p && std::find(topics.begin(), topics.end(), p->topic) == topics.end()) topics.push_back(p->topic);
        }
    }
    std::string names;
    for (const FieldName* n : named) names += (names.empty() ? "" : " and ") + std::string(n->writes);
    for (CandidateReading& r : readings) {
        const auto computes_it = [&](const FieldName* n) { return computes(*n, r.key); };
        if (std::any_of(named.begin(), named.end(), computes_it)) continue;
        // Tested against the whole table, not just the named rows: the reading's own row must
        // share its kind with a named one.
        const auto of_a_named_kind = [&](const FieldName& f) {
            return computes(f, r.key) &&
                   std::any_of(named.begin(), named.end(), [&](const FieldName* n) { return n->kind == f.kind; });
        };
        const Procedure* p = find_procedure_by_key(pack.procedures, r.key);
        const bool of_a_named_topic = p && std::find(topics.begin(), topics.end(), p->topic) != topics.end();
        // the result asked is one the named method gives: "Pseudo-Mercator x,
        // y back to lat and lon" asks the latitude of that projection, which
        // no geocentric conversion of the same numbers gives
        const auto gives_asked = [&](const FieldName* n) {
            // With no target there is no result to compare, which leaves topic and kind to decide.
            if (!r.target) return false;
            for (std::string_view key : keys_of(*n)) {
                const Procedure* q = find_procedure_by_key(pack.procedures, key);
                if (q && std::any_of(q->outputs.begin(), q->outputs.end(),
                                     [&](const ProcedureOutput& o) { return o.symbol == *r.target; })) {
                    return true;
                }
            }
            return false;
        };
        if (!of_a_named_topic && std::none_of(field_names().begin(), field_names().end(), of_a_named_kind) &&
            std::none_of(named.begin(), named.end(), gives_asked)) {
            continue;
        }
        r.doubt.push_back("the question names " + names + ", which this capability does not compute");
        // Set together with the doubt, so later steps can tell this cause without reading the
        // text.
        r.names_another_method = true;
    }
}

namespace {

// The projection row that computes `key`, or null.
const FieldName* projection_computing(std::string_view key) {
    // The first matching row in table order wins; null means the capability is no projection to
    // this check.
    for (const FieldName& f : field_names()) {
        if (f.kind == FieldKind::Projection && computes(f, key)) return &f;
    }
    return nullptr;
}

// Symbol and kind must both agree, so an equal symbol of another kind does not count as the same
// input.
bool has_input(const Procedure& p, const ProcedureInput& in) {
    return std::any_of(p.inputs.begin(), p.inputs.end(),
                       [&](const ProcedureInput& x) { return x.symbol == in.symbol && x.kind == in.kind; });
}

// The words and codes of a text in normal form, a hyphenated word's parts
// too: "EPSG:3857 to latitude" gives epsg, 3857, latitude.
void insert_words(WordSet& set, std::string_view text) {
    // Numbers go in as written and words normalized. "pseudo-mercator" enters whole and as its two
    // parts, so either spelling can match; the empty pieces a stray hyphen leaves are dropped.
    for (const Token& t : tokenize_text(uni_lower(text))) {
        if (t.kind == TokenKind::Number) set.insert(t.text);
        if (t.kind != TokenKind::Word || is_stop_word(t.lower)) continue;
        set.insert(normalize_word(t.lower));
        for (const std::string& piece : split_text(t.lower, '-')) {
            if (!piece.empty()) set.insert(normalize_word(piece));
        }
    }
}

WordSet name_words(const Procedure& p) {
    WordSet set;
    insert_words(set, p.name);
    for (const std::string& k : p.keywords) insert_words(set, k);
    return set;
}

// Whether the question says a word of `p`'s name or keywords that nothing
// of `rival` (its name, keywords, inputs or results) says.
bool told_apart(const Procedure& p, const Procedure& rival, const WordSet& question) {
    // The rival's inputs and results count as its words too: "latitude" in the name of `p` tells
    // nothing apart when the rival gives a latitude.
    WordSet others = name_words(rival);
    for (const ProcedureInput& in : rival.inputs) insert_words(others, in.meaning);
    for (const ProcedureOutput& out : rival.outputs) insert_words(others, out.meaning);
    for (const std::string& w : name_words(p)) {
        if (!others.count(w) && question.count(w)) return true;
    }
    return false;
}

// A capability of another projection that gives `target` from every input
// of `p`, and that the question's words do not tell from it; null when none.
const Procedure* rival_projection(const ModelPack& pack, const Procedure& p, const FieldName& own, std::string_view target,
                                  const WordSet& question) {
    for (const Procedure& q : pack.procedures) {
        // Passes over capabilities that the same projection row computes, such as the other
        // direction of one projection, since they leave no choice of projection open.
        if (q.key == p.key || computes(own, q.key) || !projection_computing(q.key)) continue;
        const bool gives = std::any_of(q.outputs.begin(), q.outputs.end(),
                                       [&](const ProcedureOutput& o) { return o.symbol == target; });
        // Only the inputs of `p` must be found in `q`; `q` may ask for more and still be a rival.
        const bool takes_all =
            std::all_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) { return has_input(q, in); });
        // The test runs one way: a word that belongs to `q` alone does not clear `p`, only a word
        // of its own does.
        if (gives && takes_all && !told_apart(p, q, question)) return &q;
    }
    return nullptr;
}

}  // namespace

// Needs a target, a projection row and a known procedure; a reading without one of them is passed
// over. The first rival in pack order is the one named, so a reading gets at most one doubt here.
void hold_readings_of_unnamed_projections(std::vector<CandidateReading>& readings, const ModelPack& pack,
                                          std::string_view question, const std::vector<std::string>& names_read) {
    WordSet said;
    insert_words(said, question);
    // Names read elsewhere and reference codes count as said, so either can tell two projections
    // apart when the question's plain words do not.
    for (const std::string& name : names_read) insert_words(said, name);
    for (const std::string& code : reference_codes_in(tokenize_text(question))) said.insert(code);
    for (CandidateReading& r : readings) {
        if (!r.target) continue;
        const FieldName* own = projection_computing(r.key);
        const Procedure* p = find_procedure_by_key(pack.procedures, r.key);
        if (!own || !p) continue;
        if (const Procedure* rival = rival_projection(pack, *p, *own, *r.target, said)) {
            r.doubt.push_back("the question does not say which projection its coordinates are in: " + *r.target +
                              " differs between " + p->name + " and " + rival->name);
        }
    }
}

}  // namespace qv
