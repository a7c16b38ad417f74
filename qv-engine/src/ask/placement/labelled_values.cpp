#include "qv-engine/src/ask/placement/labelled_values.hpp"

#include <algorithm>
#include <cctype>

#include "qv-engine/src/ask/placement/leftover_numbers.hpp"
#include "qv-engine/src/text/message_text.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

constexpr std::size_t kMinItems = 3;
constexpr std::size_t kLongestName = 3;  // words: "Old Town", "Gold Coast"
constexpr std::size_t kLongestCounted = 2;  // words: "permanent residents"

bool is_upper(char ch) { return ch >= 'A' && ch <= 'Z'; }
bool is_alpha(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }
bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// "SC1", "D0", "CL12": a capital, up to three more letters, then one to three digits.
std::optional<std::string> code_prefix(const Token& t) {
    if (t.kind != TokenKind::Word || t.text.empty() || !is_upper(t.text[0])) return std::nullopt;
    std::size_t k = 0;
    while (k < t.text.size() && is_alpha(t.text[k])) ++k;
    const std::size_t digits = t.text.size() - k;
    if (k > 4 || digits == 0 || digits > 3) return std::nullopt;
    for (std::size_t j = k; j < t.text.size(); ++j) {
        if (!is_digit(t.text[j])) return std::nullopt;
    }
    return t.text.substr(0, k);
}

// A capitalised word of letters alone that is no word of running text.
bool is_name_word(const Token& t) {
    if (t.kind != TokenKind::Word || t.text.size() < 2 || !is_upper(t.text[0])) return false;
    if (!std::all_of(t.text.begin(), t.text.end(), is_alpha)) return false;
    return std::find(STOP_WORDS.begin(), STOP_WORDS.end(), t.lower) == STOP_WORDS.end();
}

// A mark written tight between a label and its value: "D0;2.4", "Northgate,48", "C1: 4.2", "T1=42".
bool joins_label(const std::vector<Token>& tokens, std::size_t k) {
    const Token& m = tokens[k];
    if (m.text == ":" || m.text == "=") return true;
    return (m.text == ";" || m.text == ",") && !m.space_before && k + 1 < tokens.size() && !tokens[k + 1].space_before;
}

// "residents", "people", "inhabitants": a plural noun in small letters, no
// unit and no word of running text, that says what an item's value counts.
bool small_word(const Token& t) { return counted_word(t, 4); }

bool names_counted(const Token& t) {
    const std::string_view end = std::string_view(t.lower).substr(t.lower.size() - 2);
    return counts_people(t.lower) || (t.lower.back() == 's' && end != "ss" && end != "us" && end != "is");
}

using Label = ItemLabel;

std::optional<Label> label_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    return item_label_at(tokens, used, k);
}

bool same_form(const std::optional<Label>& label, const Label& first) {
    return label && label->code == first.code && label->prefix == first.prefix;
}

bool ends_item(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k, const Label& first) {
    if (k >= tokens.size()) return true;
    const Token& t = tokens[k];
    if (t.kind == TokenKind::Symbol && t.text.size() == 1 && std::string_view(",;.)?!").find(t.text[0]) != std::string_view::npos) {
        return true;
    }
    return t.lower == "and" || same_form(label_at(tokens, used, k), first);
}

}  // namespace

std::optional<LabelledValues> labelled_values_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                                 std::size_t t) {
    std::optional<Label> first = label_at(tokens, used, t);
    if (!first) return std::nullopt;
    // an item of its form just before ("Metro 8900000, Lakeside 2100000,
    // Metro 950000"): the list began there in a way not read, and its tail
    // alone would drop that item
    if (std::size_t k = t; k >= 3) {
        if (tokens[k - 1].lower == "and") --k;
        if (tokens[k - 1].text == "," || tokens[k - 1].text == ";") --k;
        if (k < t && k >= 2 && tokens[k - 1].kind == TokenKind::Number && same_form(label_at(tokens, used, k - 2), *first)) {
            return std::nullopt;
        }
    }
    LabelledValues run;
    std::string separator;  // between items: the first one written holds for all
    std::size_t k = t;
    for (;;) {
        // past the first item a label was seen before its separator: its value must follow
        const std::optional<Label> label = label_at(tokens, used, k);
        std::size_t v = k + label->length;
        std::vector<std::size_t> marks;
        if (v < tokens.size() && joins_label(tokens, v)) marks.push_back(v++);
        if (v >= tokens.size() || used[v] || tokens[v].kind != TokenKind::Number) return std::nullopt;
        // the value ends its item: a mark, "and", the end or the next label;
        // a unit, a number or a bracket after it is another notation. The
        // things it counts may follow it ("Metro 8900000 residents, ...")
        std::size_t after = v + 1;
        std::vector<std::size_t> counted;
        while (counted.size() < kLongestCounted && after < tokens.size() && !used[after] && small_word(tokens[after])) {
            counted.push_back(after++);
        }
        if (!counted.empty() && !names_counted(tokens[counted.back()])) {
            after = counted.front();
            counted.clear();
        }
        if (!ends_item(tokens, used, after, *first)) return std::nullopt;
        if (std::find(run.labels.begin(), run.labels.end(), label->text) != run.labels.end()) return std::nullopt;
        for (std::size_t j = k; j < k + label->length; ++j) {
            run.covered.push_back(j);
            run.label_tokens.push_back(j);
        }
        run.covered.insert(run.covered.end(), marks.begin(), marks.end());
        run.covered.push_back(v);
        run.covered.insert(run.covered.end(), counted.begin(), counted.end());
        run.labels.push_back(label->text);
        run.values.push_back(tokens[v].value);
        // the next item: after a comma, a semicolon, "and" or nothing, as the
        // items before it; one written otherwise leaves no sound reading
        std::size_t n = after;
        std::string mark = " ";
        if (n < tokens.size() && (tokens[n].text == "," || tokens[n].text == ";")) mark = tokens[n++].text;
        const bool and_seen = n < tokens.size() && tokens[n].lower == "and";
        if (and_seen) ++n;
        if (!same_form(label_at(tokens, used, n), *first)) break;
        if (separator.empty() && !and_seen) separator = mark;
        if (!and_seen && mark != separator) return std::nullopt;
        if (mark != " ") run.covered.push_back(after);
        if (and_seen) run.covered.push_back(n - 1);
        k = n;
    }
    if (run.values.size() < kMinItems) return std::nullopt;
    // an item of the run's form after its end ("C1 4.2, C2 5.1, C3 4.8. C4 1.9"):
    // the list goes on in another notation, and no part of it is read
    const std::size_t end = run.covered.back() + 1;
    // a value without its label after the last item ("T3 20500, 16000")
    std::size_t after = end;
    if (after < tokens.size() && (tokens[after].text == "," || tokens[after].text == ";")) ++after;
    if (after < tokens.size() && tokens[after].lower == "and") ++after;
    if (after < tokens.size() && tokens[after].kind == TokenKind::Number) return std::nullopt;
    const std::size_t reach = first->code ? tokens.size() : std::min(tokens.size(), end + 2);
    for (std::size_t k = end; k < reach; ++k) {
        const std::optional<Label> label = label_at(tokens, used, k);
        if (!same_form(label, *first)) continue;
        std::size_t v = k + label->length;
        if (v < tokens.size() && joins_label(tokens, v)) ++v;
        if (v < tokens.size() && tokens[v].kind == TokenKind::Number) return std::nullopt;
    }
    return run;
}

std::optional<LabelledValues> numbered_values_at(const std::vector<Token>& tokens, const TokenMarks& used,
                                                 std::size_t t) {
    auto number_at = [&](std::size_t k) { return k < tokens.size() && !used[k] && tokens[k].kind == TokenKind::Number; };
    if (!number_at(t) || (tokens[t].value != 0.0 && tokens[t].value != 1.0) || tokens[t].text.size() != 1) return std::nullopt;
    // nothing of the run's kind just before it: the list began there in another way
    // ("0: 210, 1: 340" read from its "1"); a heading's colon may stand before it ("per zone: 0: 210")
    if (t > 0 && tokens[t - 1].kind == TokenKind::Number) return std::nullopt;
    if (t > 0 && tokens[t - 1].text == ":" && (t < 2 || tokens[t - 2].kind != TokenKind::Word)) return std::nullopt;
    if (t >= 4 && (tokens[t - 1].text == "," || tokens[t - 1].text == ";") && tokens[t - 2].kind == TokenKind::Number &&
        tokens[t - 3].text == ":") {
        return std::nullopt;
    }
    LabelledValues run;
    std::string mark;
    double expected = tokens[t].value;
    for (std::size_t k = t;;) {
        if (!number_at(k) || tokens[k].value != expected || tokens[k].text.find('.') != std::string::npos) break;
        if (k + 2 >= tokens.size() || tokens[k + 1].text != ":" || tokens[k + 1].space_before || !number_at(k + 2) ||
            !tokens[k + 2].space_before) {
            break;
        }
        // a unit or a word after the value is another notation ("0: 620 m")
        if (k + 3 < tokens.size() && tokens[k + 3].kind == TokenKind::Word && tokens[k + 3].lower != "and") return std::nullopt;
        run.covered.insert(run.covered.end(), {k, k + 1, k + 2});
        run.label_tokens.push_back(k);
        run.labels.push_back(tokens[k].text);
        run.values.push_back(tokens[k + 2].value);
        expected += 1.0;
        std::size_t n = k + 3;
        if (n >= tokens.size() || (tokens[n].text != "," && tokens[n].text != ";")) break;
        if (!mark.empty() && tokens[n].text != mark) return std::nullopt;
        mark = tokens[n].text;
        if (!number_at(n + 1) || tokens[n + 1].value != expected) break;
        run.covered.push_back(n);
        k = n + 1;
    }
    if (run.values.size() < kMinItems) return std::nullopt;
    // an item of the run's kind after its end: the list goes on otherwise
    const std::size_t end = run.covered.back() + 1;
    std::size_t after = end;
    if (after < tokens.size() && (tokens[after].text == "," || tokens[after].text == ";")) ++after;
    if (after + 1 < tokens.size() && tokens[after].kind == TokenKind::Number && tokens[after + 1].text == ":") return std::nullopt;
    return run;
}

bool counted_word(const Token& t, std::size_t shortest) {
    if (t.kind != TokenKind::Word || t.text.size() < shortest) return false;
    if (!std::all_of(t.text.begin(), t.text.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) return false;
    return !is_stop_word(t.lower) && !parse_unit(t.text);
}

std::optional<ItemLabel> item_label_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k,
                                       bool letters) {
    if (k >= tokens.size() || used[k]) return std::nullopt;
    if (std::optional<std::string> prefix = code_prefix(tokens[k])) {
        return ItemLabel{true, tokens[k].text, *prefix, 1};
    }
    const Token& t = tokens[k];
    if (letters && t.kind == TokenKind::Word && t.text.size() == 1 && is_upper(t.text[0])) {
        return ItemLabel{false, t.text, {}, 1};
    }
    if (!is_name_word(t)) return std::nullopt;
    ItemLabel name{false, t.text, {}, 1};
    while (name.length < kLongestName && k + name.length < tokens.size() && !used[k + name.length] &&
           is_name_word(tokens[k + name.length])) {
        name.text += " " + tokens[k + name.length].text;
        ++name.length;
    }
    return name;
}

void set_aside_labels(ValueReaderState& s, const std::vector<std::string>& labels, std::size_t position) {
    LeftoverValue v;
    v.position = position;
    v.text = join_texts(labels, ", ");
    v.kind = "labels";
    v.set_aside = true;
    v.named = true;
    leave_unplaced(s.candidate, std::move(v));
}

}  // namespace qv
