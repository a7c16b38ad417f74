#include "qv-engine/src/ask/choosing/limiting_values.hpp"

#include <algorithm>
#include <string>

namespace qv {

namespace {

bool limits(const std::string& w) {
    static constexpr std::string_view kWords[] = {
        "nearest", "closest", "radius", "cutoff", "cut-off", "threshold", "excluding", "except", "exclude",
        "excluded", "ignoring", "ignored", "omit", "omitted", "omitting", "removed", "remove", "dropped"};
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

bool says_percent(const std::string& text) {
    return text.find("per cent") != std::string::npos || text.find("percent") != std::string::npos;
}

// A percentage where the capability gives a result in per cent and takes no
// input in per cent: "machines only up to 35 %" beside a slope asked in per
// cent bounds what the result is compared with; the data (heights) cannot
// be filtered by it.
bool bounds_a_percent_result(const LeftoverValue& v, const Procedure& p) {
    if (!v.text.ends_with("%") && !says_percent(v.text)) return false;
    for (const ProcedureInput& in : p.inputs) {
        if (says_percent(reader_text(in))) return false;
    }
    return std::any_of(p.outputs.begin(), p.outputs.end(),
                       [](const ProcedureOutput& out) { return says_percent(reader_text(out)); });
}

}  // namespace

void check_limiting_values(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (LeftoverValue& v : s.candidate.left_over) {
        if (!v.set_aside || v.position >= t.size() || t[v.position].kind != TokenKind::Number) continue;
        // the value an input holds, said again: the limit is read
        if (v.kind == "restated") continue;
        const std::size_t from = v.position >= 3 ? v.position - 3 : 0;
        const std::size_t to = std::min(t.size(), v.position + 4);
        // a quantity with its unit within reach ("within a 5 km radius", "up to 2 km"), or
        // with a word in its unit's place set aside as a thing counted ("within 12 quorbs")
        const bool counted_word = v.position + 1 < t.size() && t[v.position + 1].kind == TokenKind::Word &&
                                  t[v.position + 1].lower == v.kind;
        const bool quantity = v.text.find(' ') != std::string::npos || counted_word;
        const std::string said = counted_word ? v.text + " " + t[v.position + 1].text : v.text;
        bool limiting = false;
        bool bound_only = true;  // an upper bound, no word of filtering or leaving out
        for (std::size_t k = from; k < to; ++k) {
            const std::string& w = t[k].lower;
            const std::string next = k + 1 < t.size() ? t[k + 1].lower : std::string();
            if (limits(w)) {
                limiting = true;
                bound_only = false;
            } else if (quantity && k < v.position && ((w == "up" && next == "to") || (w == "at" && next == "most"))) {
                limiting = true;
            } else if (quantity && k < v.position && w == "within") {
                limiting = true;
                bound_only = false;
            }
        }
        if (!limiting) continue;
        if (bound_only && bounds_a_percent_result(v, c.procedure)) {
            v.kind = "limit the result is compared with";
            v.named = true;
            continue;
        }
        s.candidate.doubt.push_back("the words beside " + said + " make it a limit on what is computed, which no input takes");
        return;
    }
}

}  // namespace qv
