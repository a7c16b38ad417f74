/*
 * Scans text for ranges that start at zero and compares them by the digits of their upper end. The
 * scales come from the legend things in the question and are checked against each reading's
 * procedure outputs, both meanings and words. A mismatch only appends a doubt to the reading; none
 * is removed or reordered.
 */
#include "qv-engine/src/ask/choosing/value_scales.hpp"

#include <algorithm>
#include <string>

namespace qv {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// "0-100", "0 – 255", "0..1", "0 to 255" starting at `i` (the "0"): the top's digits
std::string scale_top_at(std::string_view text, std::size_t i) {
    // A zero inside a longer number starts no scale: in "10-20" the 0 follows a digit, and in
    // "1.0-5" it follows a point.
    if (i >= text.size() || text[i] != '0' || (i > 0 && (digit(text[i - 1]) || text[i - 1] == '.'))) return {};
    std::size_t k = i + 1;
    if (k < text.size() && digit(text[k])) return {};
    while (k < text.size() && text[k] == ' ') ++k;
    if (text.substr(k, 2) == "..") {
        k += 2;
    } else if (text.substr(k, 1) == "-") {
        k += 1;
    } else if (text.substr(k, 3) == "\u2013") {  // en dash
        // The dash takes three bytes in UTF-8, and `k` counts bytes.
        k += 3;
    } else if (text.substr(k, 2) == "to" && k + 2 < text.size() && text[k + 2] == ' ') {
        k += 2;
    } else {
        return {};
    }
    while (k < text.size() && text[k] == ' ') ++k;
    std::size_t e = k;
    while (e < text.size() && digit(text[e])) ++e;
    if (e == k) return {};
    return std::string(text.substr(k, e - k));
}

}  // namespace

std::vector<std::string> scale_tops_in(std::string_view text) {
    std::vector<std::string> out;
    // Trying each position keeps text order: "0-100 or 0..1" gives "100", then "1".
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string top = scale_top_at(text, i);
        if (!top.empty()) out.push_back(std::move(top));
    }
    return out;
}

void hold_scales_no_result_gives(std::vector<CandidateReading>& readings, const ModelPack& pack,
                                 const std::vector<TypedThing>& things, std::string_view question) {
    std::vector<std::string> asked;
    for (const TypedThing& t : things) {
        if (t.kind != ThingKind::Context || t.context != ContextKind::Legend) continue;
        // Keeps the unsigned length below from wrapping and `substr` from throwing.
        if (t.begin >= t.end || t.end > question.size()) continue;
        std::vector<std::string> tops = scale_tops_in(question.substr(t.begin, t.end - t.begin));
        if (!tops.empty()) asked.push_back(tops.front());
    }
    if (asked.empty()) return;
    for (CandidateReading& r : readings) {
        const Procedure* p = find_procedure_by_key(pack.procedures, r.key);
        std::vector<std::string> given;
        // With no procedure found, `given` stays empty, so the first asked scale raises the doubt.
        if (p) {
            for (const ProcedureOutput& out : p->outputs) {
                for (std::string& top : scale_tops_in(out.meaning)) given.push_back(std::move(top));
                for (const std::string& w : out.words) {
                    for (std::string& top : scale_tops_in(w)) given.push_back(std::move(top));
                }
            }
        }
        for (const std::string& top : asked) {
            // Tops compare as text, so "100" and "0100" differ.
            if (std::find(given.begin(), given.end(), top) != given.end()) continue;
            r.doubt.push_back("the question asks for a value on a 0-" + top +
                              " scale, which this capability does not give its results on");
            // One unmatched scale is enough; a reading gets at most one such doubt here.
            break;
        }
    }
}

}  // namespace qv
