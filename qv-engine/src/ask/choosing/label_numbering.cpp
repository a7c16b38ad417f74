#include "qv-engine/src/ask/choosing/label_numbering.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/notation/pasted_points.hpp"

namespace qv {

namespace {

// A label's code and number: "P12" is ("P", 12), "#4" is ("#", 4).
std::optional<std::pair<std::string, long>> split_label(const std::vector<Token>& tokens, std::size_t k,
                                                        std::size_t length) {
    std::string code;
    std::string digits;
    if (length == 2) {
        code = "#";
        digits = tokens[k + 1].text;
    } else {
        const std::string& text = tokens[k].text;
        const std::size_t d = text.find_first_of("0123456789");
        if (d == 0 || d == std::string::npos || text.find_first_not_of("0123456789", d) != std::string::npos) {
            return std::nullopt;
        }
        code = text.substr(0, d);
        digits = text.substr(d);
    }
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    return std::make_pair(code, std::stol(digits));
}

// Whether the numbers are 1, 2, ..., n in some order: a numbering from 1.
bool counted_from_one(std::vector<long> numbers) {
    if (numbers.size() < 2) return false;
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] != static_cast<long>(i) + 1) return false;
    }
    return true;
}

bool is_label_noun(const std::string& normal) {
    return one_of(normal, {"label", "number", "numbering", "name", "id", "letter"});
}

// Where the question asks for its items by their labels after them: the
// code alone ("by their P numbers", "which P points", "P-numbers"), or
// their labels or numbers after "by", "their", "its", "own" or "as" ("by
// label", "as their numbers"); an index past the end when it does not.
std::size_t asked_by_labels(const std::vector<Token>& tokens, const std::string& code, std::size_t from) {
    for (std::size_t k = from; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind != TokenKind::Word) continue;
        if (code != "#" && (t.text == code || t.text.rfind(code + "-", 0) == 0)) return k;
        if (!is_label_noun(normalize_word(t.lower))) continue;
        for (std::size_t back = 1; back <= 2 && back <= k; ++back) {
            if (one_of(tokens[k - back].lower, {"by", "their", "its", "own", "as"})) return k;
        }
    }
    return tokens.size();
}

}  // namespace

void check_label_numbering(ValueReaderState& s, const ReaderContext& c) {
    if (!counts_from_zero(c.procedure.key)) return;
    const std::vector<Token>& tokens = c.tokens;
    const TokenMarks none(tokens.size());
    // the numbers of each code's labels ("P" of P1, P2, ...)
    std::map<std::string, std::vector<long>> families;
    std::size_t last = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const std::size_t length = point_label_length(tokens, none, k);
        if (length == 0 || k + length >= tokens.size()) continue;
        // a label stands before what it labels: "P1 (0,0)", "P1: 0, 0", "P1 = (0, 0)"
        const Token& next = tokens[k + length];
        if (next.kind != TokenKind::Number && next.kind != TokenKind::List && !one_of(next.text, {"(", "[", ":", "="})) {
            continue;
        }
        const std::optional<std::pair<std::string, long>> label = split_label(tokens, k, length);
        if (!label) continue;
        families[label->first].push_back(label->second);
        last = k + length;
    }
    for (const auto& [code, numbers] : families) {
        if (!counted_from_one(numbers)) continue;
        const std::size_t at = asked_by_labels(tokens, code, last);
        if (at >= tokens.size()) continue;
        const std::string first = code + "1";
        const std::string final_label = code + std::to_string(numbers.size());
        s.candidate.doubt.push_back("the result is asked by the labels " + first + " to " + final_label +
                                    ", numbered from 1, and " + c.procedure.name +
                                    " numbers them from 0; ask for them numbered from 0");
        return;
    }
}

}  // namespace qv
