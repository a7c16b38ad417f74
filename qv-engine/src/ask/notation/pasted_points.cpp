/*
 * Reads runs of parenthesised number tuples into one vector per coordinate, and measures the
 * labels that may stand before points. The run reader calls tuple_at repeatedly, stepping over
 * separators, until a token fails to parse at the wanted width. Token marks are only read here;
 * results come back as covered indices or a token count.
 */
#include "qv-engine/src/ask/notation/pasted_points.hpp"

#include "qv-engine/src/ask/notation/text_values.hpp"

namespace qv {

namespace {

// One non-numeric item or a wrong item count rejects the whole tuple, so columns never receive a
// partial row.
std::optional<std::vector<double>> tuple_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                            std::size_t k, std::size_t width) {
    if (k >= tokens.size() || used[k] || tokens[k].kind != TokenKind::List || tokens[k].text.empty() ||
        tokens[k].text[0] != '(') {
        return std::nullopt;
    }
    std::optional<JsonValue> list = parse_list_value(tokens[k].text);
    if (!list || list->items.size() != width) return std::nullopt;
    std::vector<double> values;
    for (const JsonValue& v : list->items) {
        std::optional<double> x = json_number_f64(v);
        if (!x) return std::nullopt;
        values.push_back(*x);
    }
    return values;
}

}  // namespace

std::optional<TupleRun> tuple_run_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t t,
                                     std::size_t width, std::size_t min_tuples) {
    TupleRun run;
    run.columns.resize(width);
    std::size_t k = t;
    // Separators wait here until another tuple follows, so a trailing comma or "and" after the
    // last tuple stays out of covered.
    std::vector<std::size_t> between;
    while (std::optional<std::vector<double>> tuple = tuple_at(tokens, used, k, width)) {
        for (std::size_t c = 0; c < width; ++c) run.columns[c].push_back((*tuple)[c]);
        run.covered.insert(run.covered.end(), between.begin(), between.end());
        run.covered.push_back(k);
        between.clear();
        std::size_t next = k + 1;
        if (next < tokens.size() && tokens[next].text == ",") between.push_back(next++);
        if (next < tokens.size() && tokens[next].lower == "and") between.push_back(next++);
        k = next;
    }
    // Column 0 holds one entry per tuple, so its size is the tuple count; width must be at least
    // 1.
    if (run.columns[0].size() < min_tuples) return std::nullopt;
    return run;
}

std::size_t point_label_length(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    constexpr std::size_t kLongestLabel = 4;
    if (k >= tokens.size() || used[k]) return 0;
    const Token& t = tokens[k];
    if (t.kind == TokenKind::Word && !t.text.empty() && t.text.size() <= kLongestLabel && t.text[0] >= 'A' &&
        t.text[0] <= 'Z') {
        for (char ch : t.text) {
            const bool alnum = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
            if (!alnum) return 0;
        }
        return 1;
    }
    // "#4" spans two tokens, hence 2; "# 4" and "#4.5" give 0.
    if (t.kind == TokenKind::Symbol && t.text == "#" && k + 1 < tokens.size() && !used[k + 1] &&
        !tokens[k + 1].space_before && tokens[k + 1].kind == TokenKind::Number &&
        tokens[k + 1].text.find_first_not_of("0123456789") == std::string::npos) {
        return 2;
    }
    return 0;
}

}  // namespace qv
