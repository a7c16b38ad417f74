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

}  // namespace

void check_limiting_values(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (const LeftoverValue& v : s.candidate.left_over) {
        if (!v.set_aside || v.position >= t.size() || t[v.position].kind != TokenKind::Number) continue;
        const std::size_t from = v.position >= 3 ? v.position - 3 : 0;
        const std::size_t to = std::min(t.size(), v.position + 4);
        // a quantity with its unit within reach ("within a 5 km radius", "up to 2 km")
        const bool quantity = v.text.find(' ') != std::string::npos;
        bool limiting = false;
        for (std::size_t k = from; k < to && !limiting; ++k) {
            const std::string& w = t[k].lower;
            const std::string next = k + 1 < t.size() ? t[k + 1].lower : std::string();
            limiting = limits(w) || (quantity && k < v.position &&
                                     (w == "within" || (w == "up" && next == "to") || (w == "at" && next == "most")));
        }
        if (!limiting) continue;
        s.candidate.doubt.push_back("the words beside " + v.text + " make it a limit on what is computed, which no input takes");
        return;
    }
}

}  // namespace qv
