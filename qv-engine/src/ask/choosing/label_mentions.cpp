#include "qv-engine/src/ask/choosing/label_mentions.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "qv-engine/src/ask/notation/role_words.hpp"

namespace qv {

namespace {

constexpr std::size_t kWordsToValue = 5;

std::string_view without_possessive(std::string_view w) {
    for (std::string_view s : {"'s", "\u2019s"}) {
        if (w.size() > s.size() && w.ends_with(s)) w.remove_suffix(s.size());
    }
    return w;
}

bool is_capital(char ch) { return ch >= 'A' && ch <= 'Z'; }
bool is_small(char ch) { return ch >= 'a' && ch <= 'z'; }
bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// A place's name as written: a capital, then small letters ("Zorblat").
bool is_name_word(std::string_view w) {
    return w.size() >= 3 && is_capital(w[0]) && std::all_of(w.begin() + 1, w.end(), is_small);
}

// The words between a label and its item's value: "A = ...", "A: ...", "A is
// Berlin (...)", "let P be Bergen (...)", "B is the Zorvik buoy (...)",
// "Metro has ...", "point A at ...".
bool leads_to_value(const Token& t) {
    if (t.kind == TokenKind::Symbol) return one_of(t.text, {"=", ":", "("});
    if (t.kind != TokenKind::Word) return false;
    return one_of(t.lower, {"is", "be", "has", "at", "with", "of", "the"}) || is_name_word(t.text);
}

// A small word that goes on a name of several words ("Zorvik buoy"): any
// word after a name's capital that is no small word of the sentence.
bool goes_on_name(const std::vector<Token>& tokens, std::size_t j) {
    return j > 0 && tokens[j].kind == TokenKind::Word && is_name_word(tokens[j - 1].text) &&
           !is_stop_word(tokens[j].lower) && std::all_of(tokens[j].text.begin(), tokens[j].text.end(), is_small);
}

bool is_value(const Token& t) { return t.kind == TokenKind::Number || t.kind == TokenKind::List; }

// Where the label at k names its item: the token of the value the reading
// placed that follows it, or the label itself where it is bracketed right
// after the item's name ("Berlin (A)"). None where it names nothing here.
std::optional<std::size_t> item_named_at(const std::vector<Token>& tokens, const std::vector<bool>& placed, std::size_t k) {
    if (k > 0 && k + 1 < tokens.size() && tokens[k - 1].text == "(" && tokens[k + 1].text == ")") return k;
    for (std::size_t j = k + 1, between = 0; j < tokens.size() && between <= kWordsToValue; ++j, ++between) {
        // "W = [[0, 1], [1, 0]]" names a matrix, not an item
        if (is_value(tokens[j])) {
            if (placed[j] && !tokens[j].text.starts_with("[")) return j;
            return std::nullopt;
        }
        if (tokens[j].text == "[" || !(leads_to_value(tokens[j]) || goes_on_name(tokens, j))) return std::nullopt;
    }
    return std::nullopt;
}

// The hemisphere letters name items only where written as a label is:
// "E(30, 20)", "N = ...", "W: ...".
bool is_compass_letter(std::string_view name) { return one_of(name, {"N", "S", "E", "W"}); }

bool written_as_label(const std::vector<Token>& tokens, std::size_t k) {
    return k + 1 < tokens.size() && (tokens[k + 1].text.starts_with("(") || one_of(tokens[k + 1].text, {"=", ":"}));
}

bool is_quote(const Token& t) { return one_of(t.text, {"'", "\"", "\u2018", "\u2019", "\u201c", "\u201d"}); }

// "'Box C'": a label inside a quoted name names something else
bool in_quoted_name(const std::vector<Token>& tokens, std::size_t k) {
    if (k + 1 >= tokens.size() || !is_quote(tokens[k + 1])) return false;
    for (std::size_t j = k; j > 0 && k - j < 3; --j) {
        if (is_quote(tokens[j - 1])) return true;
    }
    return false;
}

// "ln O + beta ln D", "T = k * O": a symbol of a formula the question writes
bool in_formula(const std::vector<Token>& tokens, std::size_t k) {
    auto operator_at = [&](std::size_t j) {
        return j < tokens.size() && one_of(tokens[j].text, {"=", "+", "*", "^", "\u00d7", "\u00b7"});
    };
    if (k > 0 && (operator_at(k - 1) || one_of(tokens[k - 1].lower, {"ln", "log", "exp", "sqrt"}))) return true;
    return operator_at(k + 1);
}

bool ends_sentence(const Token& t) { return t.kind == TokenKind::Symbol && one_of(t.text, {".", "?", "!", ";"}); }

// Whether the label at k is one of a run of labels joined by "to", "..",
// "-", "/", commas or blanks ("rows T1..T5", "the order A to E", "Z1 Z2 Z3
// top row", "T1/T2") that restates the items' order: each the next stated
// label, and a run of two joined by "to" or ".." from the first label to
// the last. Such a run says what the stated order already is.
bool restates_order(const std::vector<Token>& tokens, const std::vector<std::string>& labels, std::size_t k) {
    auto joins = [&](std::size_t j) {
        const Token& t = tokens[j];
        return one_of(t.text, {"to", "..", "-", "/", ",", "\u2013", "through", "thru"}) ||
               (t.kind == TokenKind::Symbol && t.text.find_first_not_of(".") == std::string::npos);
    };
    // the joiner after the label at j, one token or two dots ("T1..T5"): its length
    auto joiner_after = [&](std::size_t j) -> std::size_t {
        if (j + 2 < tokens.size() && tokens[j + 1].text == "." && tokens[j + 2].text == ".") return 2;
        return j + 1 < tokens.size() && joins(j + 1) ? 1 : 0;
    };
    auto is_label = [&](std::size_t j) {
        return std::find(labels.begin(), labels.end(), label_name(tokens[j])) != labels.end();
    };
    std::size_t begin = k;
    for (bool moved = true; moved;) {
        moved = false;
        for (std::size_t len = 0; len <= 2 && !moved; ++len) {
            if (begin < len + 1 || !is_label(begin - len - 1)) continue;
            const std::size_t prev = begin - len - 1;
            if ((len == 0) || joiner_after(prev) == len) {
                begin = prev;
                moved = true;
            }
        }
    }
    std::vector<std::string> run;
    bool ranged = false;
    for (std::size_t j = begin; j < tokens.size() && is_label(j);) {
        run.push_back(label_name(tokens[j]));
        const std::size_t len = joiner_after(j);
        if (j + 1 < tokens.size() && is_label(j + 1)) {
            j += 1;
        } else if (len > 0 && j + len + 1 < tokens.size() && is_label(j + len + 1)) {
            ranged = ranged || len == 2 || one_of(tokens[j + 1].text, {"to", "through", "thru"});
            j += len + 1;
        } else {
            break;
        }
    }
    if (run.size() < 2) return false;
    std::vector<std::size_t> at;
    for (const std::string& name : run) {
        const auto it = std::find(labels.begin(), labels.end(), name);
        if (it == labels.end()) return false;
        at.push_back(static_cast<std::size_t>(it - labels.begin()));
    }
    if (ranged && run.size() == 2) return at[0] == 0 && at[1] + 1 == labels.size();
    for (std::size_t i = 1; i < at.size(); ++i) {
        if (at[i] != at[i - 1] + 1) return false;
    }
    return true;
}

// Whether `name` is written in another token than k, alone or as a part
// set off by marks ("A-B", "A/B").
bool written_elsewhere(const std::vector<Token>& tokens, std::size_t k, std::string_view name) {
    auto alnum = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; };
    for (std::size_t j = 0; j < tokens.size(); ++j) {
        if (j == k) continue;
        const std::string& w = tokens[j].text;
        for (std::size_t at = w.find(name); at != std::string::npos; at = w.find(name, at + 1)) {
            const bool starts = at == 0 || !alnum(w[at - 1]);
            const bool ends = at + name.size() == w.size() || !alnum(w[at + name.size()]);
            if (starts && ends) return true;
        }
    }
    return false;
}


// "Site 7", "station 12", "WP 15": a noun and a whole number right
// after it, the number as written.
std::optional<std::string> numbered_label_at(const std::vector<Token>& tokens, std::size_t k) {
    if (k + 1 >= tokens.size() || tokens[k].kind != TokenKind::Word || tokens[k + 1].kind != TokenKind::Number) {
        return std::nullopt;
    }
    const std::string& noun = tokens[k].lower;
    if (noun.size() < 2 || is_stop_word(noun) || !std::all_of(noun.begin(), noun.end(), is_small)) return std::nullopt;
    const std::string& number = tokens[k + 1].text;
    if (number.empty() || !std::all_of(number.begin(), number.end(), is_digit)) return std::nullopt;
    return normalize_word(noun) + " " + number;
}

// Mentions of labels written as a noun and a number ("Site 7: ... Site 3:
// ... from site 3 to site 7"). The number names its item the way a letter
// does; said again, it says something of the item a rule must read. Two
// items mentioned in the order written, the first after "from" and the
// second after "to", say the order the reading already takes.
std::vector<LabelMention> numbered_label_mentions(const std::vector<Token>& tokens, const std::vector<bool>& placed) {
    std::vector<std::string> labels;
    std::vector<std::size_t> naming;
    // the label's item: a value placed after it in its sentence, with a name
    // or a few words between ("Site 7: Zorblat, 40.0 N ...")
    constexpr std::size_t kWordsToItem = 8;
    auto names_item = [&](std::size_t number) {
        for (std::size_t j = number + 1; j < tokens.size() && j <= number + kWordsToItem; ++j) {
            if (ends_sentence(tokens[j]) || numbered_label_at(tokens, j)) return false;
            if (is_value(tokens[j])) return bool(placed[j]);
        }
        return false;
    };
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        const std::optional<std::string> label = numbered_label_at(tokens, k);
        if (!label || placed[k + 1] || !names_item(k + 1)) continue;
        if (std::find(labels.begin(), labels.end(), *label) != labels.end()) continue;
        labels.push_back(*label);
        naming.push_back(k + 1);
    }
    std::vector<LabelMention> out;
    if (labels.size() < 2) return out;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        const std::optional<std::string> label = numbered_label_at(tokens, k);
        if (!label || placed[k + 1] || std::find(naming.begin(), naming.end(), k + 1) != naming.end()) continue;
        const auto it = std::find(labels.begin(), labels.end(), *label);
        if (it == labels.end()) continue;
        const std::size_t item = static_cast<std::size_t>(it - labels.begin());
        const std::string& before = k > 0 ? tokens[k - 1].lower : std::string();
        const bool in_order = labels.size() == 2 && ((item == 0 && one_of(before, {"from", "between"})) ||
                                                     (item == 1 && one_of(before, {"to", "and"})));
        if (in_order) continue;
        out.push_back(LabelMention{k + 1, tokens[k].text + " " + tokens[k + 1].text, false, false, true});
    }
    return out;
}
}  // namespace

std::string label_name(const Token& t) {
    if (t.kind != TokenKind::Word) return {};
    const std::string_view w = without_possessive(t.text);
    if (w.empty() || !is_capital(w[0])) return {};
    // a letter and digits: "A", "P2", "T12"; two letters and digits: "WP1";
    // the hemisphere letters are no names
    if (w.size() <= 4 && std::all_of(w.begin() + 1, w.end(), is_digit)) return std::string(w);
    if (w.size() >= 3 && w.size() <= 5 && is_capital(w[1]) && std::all_of(w.begin() + 2, w.end(), is_digit)) {
        return std::string(w);
    }
    if (is_name_word(w) && !is_stop_word(t.lower)) return std::string(w);
    return {};
}

std::vector<LabelMention> label_mentions(const std::vector<Token>& tokens, const std::vector<bool>& placed) {
    if (std::vector<LabelMention> numbered = numbered_label_mentions(tokens, placed); !numbered.empty()) return numbered;
    std::vector<std::string> labels;
    std::vector<bool> naming(tokens.size(), false);
    // the values the labels name: "Vostok Station is at ..." is two names of one item
    std::vector<std::size_t> items;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const std::string name = label_name(tokens[k]);
        if (name.empty()) continue;
        const std::optional<std::size_t> item = item_named_at(tokens, placed, k);
        if (!item || (is_compass_letter(name) && !written_as_label(tokens, k))) continue;
        naming[k] = true;
        if (std::find(labels.begin(), labels.end(), name) == labels.end()) labels.push_back(name);
        if (std::find(items.begin(), items.end(), *item) == items.end()) items.push_back(*item);
    }
    std::vector<LabelMention> out;
    // a letter written only where a label takes a role ("from C to A"),
    // naming no item: the role is said of nothing the question gives
    const bool lettered = labels.size() >= 2 && std::any_of(labels.begin(), labels.end(),
                                                            [](const std::string& l) { return !is_name_word(l); });
    for (std::size_t k = 0; k < tokens.size() && lettered; ++k) {
        const std::string name = label_name(tokens[k]);
        if (name.empty() || is_name_word(name) || name == "I" || is_compass_letter(name) ||
            std::find(labels.begin(), labels.end(), name) != labels.end()) {
            continue;
        }
        const bool after_role =
            k > 0 && (role_of_word(tokens[k - 1].lower, RoleSort::Point).has_value() || tokens[k - 1].lower == "at");
        const bool before_label = k + 2 < tokens.size() && one_of(tokens[k + 1].lower, {"to", "towards", "toward"}) &&
                                  std::find(labels.begin(), labels.end(), label_name(tokens[k + 2])) != labels.end();
        // a letter written elsewhere too names something the reading may not count as an item ("A-B 3")
        const bool written_once = !written_elsewhere(tokens, k, name);
        if ((after_role || before_label) && written_once && !in_formula(tokens, k)) {
            out.push_back(LabelMention{k, name, false, true});
        }
    }
    if (items.size() < 2) return out;
    // a label written as the others are, before a value the reading did not
    // take ("Metro has 8900000 people, Lakeside 2100000, ..."): its item is
    // left out of the list
    const std::vector<bool> every(tokens.size(), true);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (naming[k]) continue;
        const std::string name = label_name(tokens[k]);
        if (name.empty() || is_compass_letter(name)) continue;
        const std::optional<std::size_t> value = item_named_at(tokens, every, k);
        if (!value || placed[*value] || std::find(labels.begin(), labels.end(), name) != labels.end()) continue;
        const bool sentence_start = k == 0 || ends_sentence(tokens[k - 1]);
        if (sentence_start || in_formula(tokens, k)) continue;
        // the same shape as the labels that name items: a letter among letters, a name among names
        const bool letter = !is_name_word(name);
        const bool alike = std::any_of(labels.begin(), labels.end(), [&](const std::string& l) {
            return !is_name_word(l) == letter;
        });
        if (alike) out.push_back(LabelMention{k, name, true});
    }
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (naming[k]) continue;
        const std::string name = label_name(tokens[k]);
        if (name.empty() || std::find(labels.begin(), labels.end(), name) == labels.end()) continue;
        // a name's capital at a sentence's start is the sentence's ("City populations ...")
        const bool sentence_start = k == 0 || ends_sentence(tokens[k - 1]);
        if (sentence_start && name.size() > 2 && !std::isdigit(static_cast<unsigned char>(name[1]))) continue;
        if (in_formula(tokens, k) || in_quoted_name(tokens, k)) continue;
        if (restates_order(tokens, labels, k)) continue;
        out.push_back(LabelMention{k, name});
    }
    return out;
}

}  // namespace qv
