#include "qv-engine/src/ask/choosing/ranked_exclusions.hpp"

#include <algorithm>
#include <optional>

#include "qv-engine/src/ask/choosing/word_checks.hpp"
#include "qv-engine/src/ask/notation/field_names.hpp"

namespace qv {

namespace {

constexpr std::size_t kFewestKept = 2;

bool ends_clause(const std::vector<Token>& tokens, std::size_t k) {
    return k >= tokens.size() ||
           (tokens[k].kind == TokenKind::Symbol && one_of(tokens[k].text, {".", ",", ";", "?", "!", ")"}));
}

// +1 for the largest, -1 for the smallest, 0 for any other word.
int rank_sense(std::string_view w) {
    if (one_of(w, {"largest", "biggest", "highest", "greatest"})) return 1;
    if (one_of(w, {"smallest", "lowest", "least"})) return -1;
    return 0;
}

// The symbol of the one list of numbers the reading holds, when it holds
// exactly one and no list is still unplaced.
std::optional<std::string> only_list(const ValueReaderState& s) {
    if (!s.found_lists.empty()) return std::nullopt;
    std::optional<std::string> only;
    for (const auto& [symbol, value] : s.filled) {
        if (value.kind() != InputValue::Kind::Json) continue;
        if (only) return std::nullopt;
        only = symbol;
    }
    return only;
}

}  // namespace

void leave_out_ranked_item(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    // the meaning words are looked for only where a pick is said: most questions say none
    const bool picks = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
        return t.kind == TokenKind::Word && rank_sense(t.lower) != 0;
    });
    if (!picks) return;
    for (const MeaningWordAt& m : meaning_words_in(tokens)) {
        if (m.row->kind != FieldKind::Exclusion) continue;
        // "leaving out the largest city": the pick, one noun and the clause's end
        const std::size_t k = m.end;
        if (k + 2 >= tokens.size() || tokens[k].lower != "the" || tokens[k + 2].kind != TokenKind::Word ||
            !ends_clause(tokens, k + 3)) {
            continue;
        }
        const int sense = rank_sense(tokens[k + 1].lower);
        if (sense == 0 || (m.begin > 0 && meaning_word_at(tokens, m.begin - 1, FieldKind::Doubt))) continue;
        bool read = false;
        for (std::size_t j = m.begin; j < k + 3; ++j) read = read || s.used[j];
        if (read) continue;
        const std::optional<std::string> symbol = only_list(s);
        if (!symbol) return;
        const JsonValue& list = s.filled.at(*symbol).as_json();
        if (list.kind != JsonKind::Array || list.items.size() <= kFewestKept) return;
        std::optional<std::size_t> pick;
        double best = 0.0;
        bool tie = false;
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            const std::optional<double> x = json_number_f64(list.items[i]);
            if (!x) return;
            if (pick && *x == best) tie = true;
            if (!pick || sense * (*x - best) > 0) {
                pick = i;
                best = *x;
                tie = false;
            }
        }
        if (!pick || tie) return;
        std::vector<JsonValue> kept;
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            if (i != *pick) kept.push_back(list.items[i]);
        }
        // said as the question writes it ("8900000", not "8900000.0")
        std::string left_out = json_write(list.items[*pick]);
        for (const Token& t : tokens) {
            if (t.kind == TokenKind::Number && t.value == best) {
                left_out = t.text;
                break;
            }
        }
        s.filled.insert_or_assign(*symbol, InputValue::json(json_array(std::move(kept))));
        for (std::size_t j = m.begin; j < k + 3; ++j) s.used[j] = TokenUse::Exclusion;
        leave_unplaced(s.candidate, LeftoverValue{m.begin, left_out, "left out", true, true});
        return;
    }
}

}  // namespace qv
