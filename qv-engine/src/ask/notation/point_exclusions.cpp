#include "qv-engine/src/ask/notation/point_exclusions.hpp"

#include <string_view>

#include "qv-engine/src/ask/notation/pasted_points.hpp"

namespace qv {

namespace {

constexpr std::size_t kLongestLabelTokens = 2;

bool is_word(const std::vector<Token>& tokens, std::size_t k, std::string_view lower) {
    return k < tokens.size() && tokens[k].lower == lower;
}

// The tokens of the phrase that leaves out what follows it, starting at k; 0 when none.
std::size_t leaving_out_length(const std::vector<Token>& tokens, std::size_t k) {
    static constexpr std::string_view kOneWord[] = {"exclude", "excluding", "except", "without", "omit",
                                                    "omitting", "drop", "dropping", "ignore", "ignoring",
                                                    "remove", "removing", "minus"};
    static constexpr std::pair<std::string_view, std::string_view> kTwoWords[] = {
        {"leaving", "out"}, {"leave", "out"}, {"left", "out"}, {"but", "not"}, {"except", "for"}, {"apart", "from"}};
    for (const auto& [first, second] : kTwoWords) {
        if (is_word(tokens, k, first) && is_word(tokens, k + 1, second)) return 2;
    }
    for (std::string_view w : kOneWord) {
        if (is_word(tokens, k, w)) return 1;
    }
    return 0;
}

std::string label_text(const std::vector<Token>& tokens, std::size_t k, std::size_t length) {
    std::string text;
    for (std::size_t j = k; j < k + length; ++j) text += tokens[j].text;
    return text;
}

}  // namespace

LeftOutPoints left_out_points(const std::vector<Token>& tokens, const std::vector<bool>& used) {
    LeftOutPoints out;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (used[k]) continue;
        const std::size_t phrase = leaving_out_length(tokens, k);
        if (phrase == 0) continue;
        std::vector<std::size_t> covered;
        for (std::size_t j = k; j < k + phrase; ++j) covered.push_back(j);
        std::size_t r = k + phrase;
        // "exclude point D", "without the points B and C"
        if (is_word(tokens, r, "the")) covered.push_back(r++);
        if (is_word(tokens, r, "point") || is_word(tokens, r, "points")) covered.push_back(r++);
        std::vector<std::string> labels;
        for (;;) {
            const std::size_t length = point_label_length(tokens, used, r);
            if (length == 0) break;
            labels.push_back(label_text(tokens, r, length));
            for (std::size_t j = r; j < r + length; ++j) covered.push_back(j);
            r += length;
            const bool comma = is_word(tokens, r, ",");
            const std::size_t joiner = r + (comma ? 1 : 0);
            if (is_word(tokens, joiner, "and") || is_word(tokens, joiner, "or") || is_word(tokens, joiner, "&")) {
                if (point_label_length(tokens, used, joiner + 1) == 0) break;
                if (comma) covered.push_back(r);
                covered.push_back(joiner);
                r = joiner + 1;
            } else if (comma && point_label_length(tokens, used, joiner) > 0) {
                covered.push_back(r);
                r = joiner;
            } else {
                break;
            }
        }
        if (labels.empty()) continue;
        out.labels.insert(out.labels.end(), labels.begin(), labels.end());
        out.tokens.insert(out.tokens.end(), covered.begin(), covered.end());
        k = r - 1;
    }
    return out;
}

std::string label_before(const std::vector<Token>& tokens, const std::vector<bool>& used, std::size_t p) {
    for (std::size_t back = 1; back <= kLongestLabelTokens && back <= p; ++back) {
        if (point_label_length(tokens, used, p - back) == back) return label_text(tokens, p - back, back);
    }
    return {};
}

}  // namespace qv
