#include "qv-engine/src/ask/choosing/result_forms.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

// The most words of a form weighed.
constexpr std::size_t kFormWords = 6;

// Verbs that ask for the form of what is given back.
bool asks_a_form(std::string_view w) {
    return one_of(w, {"give", "express", "expressed", "write", "written", "report", "reported", "return", "present",
                      "presented", "format", "formatted", "convert", "show", "state", "quote", "quoted"});
}

// A participle after a form of "be" says how something is given ("nest 17
// is written as UTM 11T ..."), not the form asked ("..., expressed as").
bool is_participle(std::string_view w) {
    return one_of(w, {"expressed", "written", "reported", "presented", "formatted", "quoted"});
}

// Words between the verb and "as"/"in" that stand for the result ("give it
// as", "express the answer in", "write the scale as").
bool stands_for_result(std::string_view w) {
    return one_of(w, {"it", "this", "that", "them", "the", "a", "an", "answer", "result", "results", "value", "values",
                      "me", "us", "out", "back", "please"});
}

// The words of the results' meanings and symbols, with their pieces.
WordSet result_words(const Procedure& p) {
    WordSet out;
    for (const ProcedureOutput& o : p.outputs) {
        insert_content_words(out, reader_text(o));
        insert_content_words(out, o.meaning);
        for (const std::string& row : o.words) insert_content_words(out, row);
        for (const std::string& piece : split_text(uni_lower(o.symbol), '_')) {
            if (!piece.empty()) out.insert(normalize_word(piece));
        }
    }
    return out;
}

// Whether some result of the capability has a quantity kind other than a
// plain number: only such a result can be written in a unit.
bool has_measured_result(const Procedure& p) {
    return std::any_of(p.outputs.begin(), p.outputs.end(), [](const ProcedureOutput& o) {
        return o.kind != "number" && o.kind != "text" && o.kind != "boolean";
    });
}

}  // namespace

void check_result_forms(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (std::size_t i = 0; i + 2 < t.size(); ++i) {
        if (t[i].kind != TokenKind::Word || s.pasted[i] || s.used[i] || !asks_a_form(t[i].lower)) continue;
        if (is_participle(t[i].lower) && i > 0 && one_of(t[i - 1].lower, {"is", "are", "was", "were", "be", "been"})) {
            continue;
        }
        std::size_t k = i + 1;
        while (k < t.size() && k < i + 4 && t[k].kind == TokenKind::Word && stands_for_result(t[k].lower)) ++k;
        if (k + 1 >= t.size() || (t[k].lower != "as" && t[k].lower != "in")) continue;
        const std::size_t from = k + 1;
        // a form written with numbers or signs ("as 1:n") is not weighed here
        if (t[from].kind != TokenKind::Word || s.used[from]) continue;
        std::size_t end = from;
        while (end < t.size() && end < from + kFormWords && t[end].kind == TokenKind::Word && !s.used[end]) ++end;
        std::string form;
        for (std::size_t w = from; w < end; ++w) form += (form.empty() ? "" : " ") + t[w].text;
        std::size_t first = from;
        while (first < end && one_of(t[first].lower, {"a", "an", "the"})) ++first;
        if (first == end) continue;
        // a unit: only a result of some quantity is written in it
        if (const std::optional<UnitReading> unit = read_unit_tokens(t, first - 1)) {
            if (unit->parsed.dim.dimensionless() || has_measured_result(c.procedure)) continue;
            s.candidate.doubt.push_back("the question asks for the result as " + form +
                                        ", and this capability gives it as a plain number");
            return;
        }
        const WordSet own = result_words(c.procedure);
        std::string unsaid;
        for (std::size_t w = first; w < end && unsaid.empty(); ++w) {
            for (const std::string& piece : split_text(without_apostrophes(t[w].lower), '-')) {
                const std::string n = normalize_word(piece);
                if (n.size() < 2 || is_stop_word(n) || is_dataset_word(n) || own.count(n)) continue;
                unsaid = t[w].text;
                break;
            }
        }
        if (unsaid.empty()) continue;
        s.candidate.doubt.push_back("the question asks for the result as " + form + " ('" + unsaid +
                                    "'), a form this capability does not give");
        return;
    }
}

}  // namespace qv
