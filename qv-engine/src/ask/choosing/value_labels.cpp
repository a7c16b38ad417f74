#include "qv-engine/src/ask/choosing/value_labels.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "qv-engine/src/ask/choosing/word_checks.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

// A name written as a code in capitals ("DN", "QX"): two to five letters A
// to Z, none of them only compass letters ("NE", "SSW").
bool is_code_name(std::string_view text) {
    if (text.size() < 2 || text.size() > 5) return false;
    if (!std::all_of(text.begin(), text.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; })) return false;
    return !std::all_of(text.begin(), text.end(), [](char ch) { return one_of(std::string_view(&ch, 1), {"N", "S", "E", "W"}); });
}

// The input that holds the number written at `k` as one value of its own
// (not an item of a list, nor a coordinate of a point); nullptr when none.
const ProcedureInput* scalar_input_of(const ValueReaderState& s, const ReaderContext& c, std::size_t k) {
    for (const NamedInput& named : s.candidate.inputs) {
        double v = 0.0;
        switch (named.value.kind()) {
        case InputValue::Kind::Float: v = named.value.as_float(); break;
        case InputValue::Kind::Integer: v = static_cast<double>(named.value.as_integer()); break;
        case InputValue::Kind::Text: v = std::strtod(named.value.as_text().c_str(), nullptr); break;
        default: continue;
        }
        if (v != c.tokens[k].value) continue;
        const ProcedureInput* in = input_with_symbol(c.procedure, named.name);
        if (in == nullptr || in->type != "number") return nullptr;
        const std::string meaning = uni_lower(in->meaning);
        for (const char* w : {"latitude", "longitude", "coordinate", "easting", "northing"}) {
            if (meaning.find(w) != std::string::npos) return nullptr;
        }
        return in;
    }
    return nullptr;
}

// The word naming the value at `k`, read back over "=" and ":"; the token
// count when none stands there.
std::size_t name_before(const std::vector<Token>& t, std::size_t k) {
    std::size_t j = k;
    while (j > 0 && (t[j - 1].text == "=" || t[j - 1].text == ":")) --j;
    if (j == 0 || t[j - 1].kind != TokenKind::Word) return t.size();
    return j - 1;
}

}  // namespace

void check_value_labels(ValueReaderState& s, const ReaderContext& c) {
    const std::size_t position = capability_position(c.index, c.procedure.key);
    if (position == c.index.capabilities.size()) return;
    const std::vector<Token>& t = c.tokens;
    for (std::size_t k = 1; k < t.size() && k < s.used.size(); ++k) {
        if (t[k].kind != TokenKind::Number || s.used[k].use != TokenUse::Input || s.pasted[k]) continue;
        const std::size_t w = name_before(t, k);
        if (w >= t.size() || s.used[w] || s.pasted[w] || is_stop_word(t[w].lower)) continue;
        // a code no capability knows: a known one is weighed with the
        // capabilities that use it, a unit ("NM 12") is read as one
        const std::string& text = t[w].text;
        if (!is_code_name(text) || parse_unit(text)) continue;
        // "for the UI: -122.4194": a thing spoken of, not the name of the value
        if (w > 0 && one_of(t[w - 1].lower, {"the", "a", "an", "this", "that", "our", "my", "your", "their", "its"})) continue;
        const std::string n = normalize_word(t[w].lower);
        if (index_word_weight(c.index, n) || input_with_symbol(c.procedure, text) != nullptr) continue;
        // a place named by a code before its coordinates ("KSFO 37.6189"), or
        // the name of a list's values ("SI 24.5" of each plot), is no quantity
        const ProcedureInput* in = scalar_input_of(s, c, k);
        if (in == nullptr) continue;
        // "AGL 90 m" is a height above the ground where it fills one
        if (const std::vector<std::string_view>* words = quantity_abbreviation(t[w].lower)) {
            const WordSet& own = input_words(*in);
            if (std::any_of(words->begin(), words->end(), [&](std::string_view x) { return own.count(std::string(x)) != 0; })) continue;
        }
        s.candidate.doubt.push_back("'" + text + " " + t[k].text + "' names the value '" + text +
                                    "', which this capability does not take");
        return;
    }
}

}  // namespace qv
