/*
 * Looks for a word, "#" and a number in a row where the number was used as an input, then finds a
 * numeric input that holds the same value. The first such input that the word does not name puts
 * one doubt on the candidate, and the placed value stays as it is.
 */
#include "qv-engine/src/ask/choosing/name_numbers.hpp"

#include <cmath>
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/input_kinds.hpp"

namespace qv {

void check_name_numbers(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    // Starts at 2 because the body looks two tokens back.
    for (std::size_t k = 2; k < t.size() && k < s.used.size(); ++k) {
        if (t[k].kind != TokenKind::Number || s.used[k].use != TokenUse::Input) continue;
        if (t[k - 1].text != "#" || t[k - 2].kind != TokenKind::Word || is_stop_word(t[k - 2].lower)) continue;
        const std::string name = normalize_word(t[k - 2].lower);
        for (const ProcedureInput& in : c.procedure.inputs) {
            // An input with no type is checked like a number.
            if (!in.type.empty() && in.type != "number" && in.type != "integer") continue;
            // an item named by its number (a node, a zone) is what a name's number names
            if (input_kind(c.pack, in).kind == InputQuantity::Index) continue;
            if (input_words(in).count(name) || uni_lower(in.symbol) == t[k - 2].lower) continue;
            const auto placed = std::find_if(s.candidate.inputs.begin(), s.candidate.inputs.end(),
                                             [&](const NamedInput& n) { return n.name == in.symbol; });
            if (placed == s.candidate.inputs.end()) continue;
            const std::optional<double> v = placed->value.kind() == InputValue::Kind::Integer
                                                ? std::optional<double>(static_cast<double>(placed->value.as_integer()))
                                                : placed_number(placed->value);
            // The input is matched by value, within a relative 1e-9 that becomes absolute below 1:
            // for 12 the slack is 1.2e-8. If two inputs hold 12, the earlier one in the
            // capability's order is named.
            if (!v || std::fabs(*v - t[k].value) > 1e-9 * std::max(1.0, std::fabs(*v))) continue;
            s.candidate.doubt.push_back("'" + t[k - 2].text + " #" + t[k].text + "' numbers " + t[k - 2].text + ", not " +
                                        in.symbol);
            return;
        }
    }
}

}  // namespace qv
