#include "qv-engine/src/ask/choosing/result_forms.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/notation/angle_units.hpp"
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

// A unit of angle other than degrees named as a word ("grads", "mils"),
// which the unit tables leave to the angle readers.
bool reads_as_angle_unit(std::string_view word) {
    const std::optional<AngleUnit> unit = angle_unit_word(word);
    return unit && unit->kind != AngleUnitKind::Degree;
}

// "give the distance to the nearest gauge in metres", "convert -0.88 to
// degrees and minutes in grads": after a verb that asks for a form and the
// words of what it asks, a unit after "in" or "as" that closes the sentence
// is the form of that result; the position of the unit's first token, or 0.
std::size_t closing_unit_of_request(const std::vector<Token>& t, std::size_t verb) {
    std::size_t end = verb + 1;
    while (end < t.size() && !(t[end].kind == TokenKind::Symbol && is_sentence_mark(t[end]))) ++end;
    for (std::size_t k = end; k-- > verb + 2;) {
        if (t[k].lower != "in" && t[k].lower != "as") continue;
        // after a word of the asked result, not a value ("3 in")
        if (t[k - 1].kind != TokenKind::Word || k + 1 >= end || t[k + 1].kind != TokenKind::Word) return 0;
        const std::optional<UnitReading> unit = read_unit_tokens(t, k);
        if (unit ? k + unit->token_count != end - 1 : (k + 2 != end || !reads_as_angle_unit(t[k + 1].lower))) return 0;
        return k + 1;
    }
    return 0;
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
        if (k + 1 >= t.size() || (t[k].lower != "as" && t[k].lower != "in")) {
            // the unit closing the request names the form of every result asked
            const std::size_t unit_at = closing_unit_of_request(t, i);
            if (!unit_at || s.used[unit_at] || has_measured_result(c.procedure)) continue;
            const std::optional<UnitReading> unit = read_unit_tokens(t, unit_at - 1);
            if (unit && unit->parsed.dim.dimensionless()) continue;
            s.candidate.doubt.push_back("the question asks for the result in " + (unit ? unit->unit_text : t[unit_at].text) +
                                        ", and this capability gives it as a plain number");
            return;
        }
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
