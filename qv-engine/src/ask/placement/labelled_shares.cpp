#include "qv-engine/src/ask/placement/labelled_shares.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/point_exclusions.hpp"
#include "qv-engine/src/ask/placement/labelled_values.hpp"
#include "qv-engine/src/ask/placement/pasted_placement.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

constexpr std::size_t kMinItems = 3;
constexpr std::size_t kMinLabelledItems = 2;

constexpr std::size_t kLongestCounted = 2;
// the most tokens an item of a run is looked at for, back from its separator
constexpr std::size_t kLongestItem = 10;

// A word in small letters, no unit nor word of running text, between a part
// and its whole: the group the part counts.
bool counts_part(const Token& t) { return t.lower != "out" && counted_word(t, 3); }

// The same, written with a capital too ("120 Black residents of 400"), but no
// word of running text, unit or number.
bool names_counted(const Token& t) {
    if (counts_part(t)) return true;
    if (t.kind != TokenKind::Word || t.text.size() < 3 || is_stop_word(t.lower) || t.lower == "out") return false;
    return t.text[0] >= 'A' && t.text[0] <= 'Z' &&
           std::all_of(t.text.begin() + 1, t.text.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
}

// A word between an item's label and its part that says the item holds it:
// "A has 120 ...", "A with 120 ...". One lower-case word, no unit.
bool links_label(const Token& t) {
    return t.kind == TokenKind::Word && !t.text.empty() && t.text.size() <= 8 &&
           std::all_of(t.text.begin(), t.text.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }) &&
           !parse_unit(t.text);
}

bool separates_items(const Token& t) { return t.text == "," || t.text == ";" || t.lower == "and"; }

struct Share {
    double part = 0.0;
    double whole = 0.0;
    std::size_t end = 0;  // one past the whole
    std::string counted;  // the words that say what the part counts ("Hispanic"), as written
    std::string whole_noun;  // the one word after the whole that says what it counts ("pupils")
};

bool free_number(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    return k < tokens.size() && !used[k] && tokens[k].kind == TokenKind::Number;
}

// "420 of 1900", "420 out of 1900", "420/1900" from k.
std::optional<Share> share_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    if (!free_number(tokens, used, k)) return std::nullopt;
    std::size_t w = k + 1;
    // "120 minority of 400", "80 black residents out of 300": what the part counts
    std::string counted;
    for (std::size_t words = 0; words < kLongestCounted && w < tokens.size() && !used[w] && names_counted(tokens[w]); ++words) {
        counted += (counted.empty() ? "" : " ") + tokens[w].text;
        ++w;
    }
    if (w < tokens.size() && tokens[w].text == "/") {
        // "420/1900" or "420 / 1900", spaced alike on both sides
        const bool spaced = tokens[w].space_before;
        ++w;
        if (w < tokens.size() && tokens[w].space_before != spaced) return std::nullopt;
    } else if (w < tokens.size() && tokens[w].lower == "of") {
        ++w;
    } else if (w + 1 < tokens.size() && tokens[w].lower == "out" && tokens[w + 1].lower == "of") {
        w += 2;
    } else {
        return std::nullopt;
    }
    if (!free_number(tokens, used, w)) return std::nullopt;
    // "120 of 400 minority, ...": what the part counts said after the whole,
    // up to the item's end
    std::size_t end = w + 1;
    std::size_t after = end;
    for (std::size_t words = 0; words < kLongestCounted && after < tokens.size() && !used[after] && counts_part(tokens[after]);
         ++words) {
        ++after;
    }
    std::string whole_noun;
    // the last item ends with its sentence
    const bool sentence_ends = after < tokens.size() && (tokens[after].text == "." || tokens[after].text == "?");
    if (after > end && (after == tokens.size() || separates_items(tokens[after]) || sentence_ends)) {
        if (after == end + 1) whole_noun = tokens[end].lower;
        end = after;
    }
    return Share{tokens[k].value, tokens[w].value, end, counted, whole_noun};
}

struct ShareRun {
    std::vector<double> parts, wholes;
    std::vector<std::string> labels;
    std::vector<std::string> counted;  // what each part counts, as said before its "of"
    std::vector<std::string> whole_nouns;  // what each whole counts, as said after it
    std::size_t end = 0;
};

// The label of an item at k; after a noun, a whole number with its colon
// labels the item too ("block 1: 120 / 610").
std::optional<ItemLabel> share_label_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k,
                                        bool after_noun) {
    if (after_noun && k + 1 < tokens.size() && !used[k] && is_digits_number(tokens[k]) && tokens[k + 1].text == ":") {
        return ItemLabel{false, tokens[k].text, {}, 1};
    }
    return item_label_at(tokens, used, k, true);
}

// The noun written before every item's label, "zone A: ..., zone B: ...",
// when one stands before the first: a word in small letters, no unit.
std::string item_noun_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t t) {
    const Token& w = tokens[t];
    const bool small = w.kind == TokenKind::Word && w.text.size() >= 2 &&
                       std::all_of(w.text.begin(), w.text.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
    if (t + 1 >= tokens.size() || used[t] || !small || is_stop_word(w.lower) || parse_unit(w.text)) return {};
    return share_label_at(tokens, used, t + 1, true) ? tokens[t].lower : std::string();
}

std::optional<ShareRun> share_run_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t t) {
    const std::string noun = item_noun_at(tokens, used, t);
    const std::size_t skip = noun.empty() ? 0 : 1;
    const bool labelled = share_label_at(tokens, used, t + skip, !noun.empty()).has_value();
    ShareRun run;
    std::string separator;
    bool bracketed = false;
    for (std::size_t k = t;;) {
        std::optional<ItemLabel> label;
        std::size_t v = k;
        if (!noun.empty()) {
            if (k >= tokens.size() || used[k] || tokens[k].lower != noun) return std::nullopt;
            ++k;
            ++v;
        }
        if (labelled) {
            label = share_label_at(tokens, used, k, !noun.empty());
            if (!label) return std::nullopt;
            v += label->length;
            if (v < tokens.size() && (tokens[v].text == ":" || tokens[v].text == "=")) {
                ++v;
            } else if (v + 1 < tokens.size() && links_label(tokens[v]) && tokens[v + 1].kind == TokenKind::Number) {
                ++v;
            }
        }
        // "A (120 of 400), B (80 of 300)": each share in brackets after its label, or none
        const bool bracket = labelled && v < tokens.size() && !used[v] && tokens[v].text == "(";
        if (run.parts.empty()) bracketed = bracket;
        if (bracket != bracketed) return std::nullopt;
        if (bracket) ++v;
        std::optional<Share> share = share_at(tokens, used, v);
        if (!share) return std::nullopt;
        if (bracket) {
            if (share->end >= tokens.size() || used[share->end] || tokens[share->end].text != ")") return std::nullopt;
            ++share->end;
        }
        if (label) {
            if (std::find(run.labels.begin(), run.labels.end(), label->text) != run.labels.end()) return std::nullopt;
            run.labels.push_back(label->text);
        }
        run.parts.push_back(share->part);
        run.wholes.push_back(share->whole);
        run.counted.push_back(share->counted);
        run.whole_nouns.push_back(share->whole_noun);
        run.end = share->end;
        // the next item after the separator the second item set
        std::size_t n = share->end;
        std::string mark = " ";
        if (n < tokens.size() && (tokens[n].text == "," || tokens[n].text == ";")) mark = tokens[n++].text;
        const bool and_seen = n < tokens.size() && tokens[n].lower == "and";
        if (and_seen) ++n;
        const std::size_t n_label = n + (noun.empty() ? 0 : 1);
        const bool noun_next = noun.empty() || (n < tokens.size() && !used[n] && tokens[n].lower == noun);
        const bool next_item = noun_next && (labelled ? share_label_at(tokens, used, n_label, !noun.empty()).has_value()
                                                      : share_at(tokens, used, n_label).has_value());
        if (!next_item) break;
        if (separator.empty() && !and_seen) separator = mark;
        if (!and_seen && mark != separator) return std::nullopt;
        k = n;
    }
    if (run.parts.size() < (labelled ? kMinLabelledItems : kMinItems)) return std::nullopt;
    // a number written on after the run is an item written otherwise
    std::size_t after = run.end;
    if (after < tokens.size() && (tokens[after].text == "," || tokens[after].text == ";")) ++after;
    if (free_number(tokens, used, after)) return std::nullopt;
    return run;
}

// The list of wholes (its meaning a total) and the one other list unfilled.
std::optional<std::pair<const ProcedureInput*, const ProcedureInput*>> part_and_whole(const Procedure& p,
                                                                                     const FilledInputs& filled) {
    const ProcedureInput* whole = nullptr;
    std::vector<const ProcedureInput*> others;
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "vector" || filled.count(in.symbol)) continue;
        if (uni_lower(in.meaning).find("total") != std::string::npos) {
            if (whole) return std::nullopt;
            whole = &in;
        } else {
            others.push_back(&in);
        }
    }
    if (!whole || others.size() != 1) return std::nullopt;
    return std::make_pair(others[0], whole);
}

// Whether a part of a whole ends just before t, a separator between: the
// list began before t in a way the run does not read.
bool follows_share(const std::vector<Token>& tokens, std::size_t t) {
    std::size_t k = t;
    if (k > 0 && tokens[k - 1].lower == "and") --k;
    if (k > 0 && (tokens[k - 1].text == "," || tokens[k - 1].text == ";")) --k;
    if (k < 3 || tokens[k - 1].kind != TokenKind::Number) return false;
    if (tokens[k - 2].text != "/" && tokens[k - 2].lower != "of") return false;
    std::size_t part = k - 3;
    while (part > 0 && counts_part(tokens[part])) --part;
    return tokens[part].kind == TokenKind::Number;
}

// Whether an item labelled in the run's form, written otherwise, ends just
// before t, a separator between ("A: 120 of 400, B: of 300, C: 40 of 350"):
// the list began before t, and its tail alone would drop that item.
bool follows_labelled_item(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t t) {
    const std::optional<ItemLabel> first = item_label_at(tokens, used, t, true);
    if (!first) return false;
    std::size_t k = t;
    if (k > 0 && tokens[k - 1].lower == "and") --k;
    if (k == 0 || (tokens[k - 1].text != "," && tokens[k - 1].text != ";")) return false;
    const std::size_t separator = k - 1;
    std::size_t b = separator;
    while (b > 0 && separator - b < kLongestItem && tokens[b - 1].text != "," && tokens[b - 1].text != ";") --b;
    bool number = false;
    for (std::size_t j = separator; j-- > b;) {
        number = number || tokens[j].kind == TokenKind::Number;
        const std::optional<ItemLabel> label = number ? item_label_at(tokens, used, j, true) : std::nullopt;
        if (label && label->code == first->code && label->prefix == first->prefix &&
            (label->text.size() == 1) == (first->text.size() == 1)) {
            return true;
        }
    }
    return false;
}

// The run without the items the question leaves out by their labels ("...,
// leave out Quimby"), the phrase that says so marked read. False, with the
// doubt, where a label left out names no item of the run or too few are left.
bool leave_out_shares(ValueReaderState& s, const ReaderContext& c, ShareRun& run) {
    const LeftOutPoints out = left_out_points(c.tokens, s.used);
    if (out.labels.empty() || run.labels.empty()) return true;
    for (const std::string& label : out.labels) {
        if (std::find(run.labels.begin(), run.labels.end(), label) == run.labels.end()) {
            s.candidate.doubt.push_back("the item " + label + " to leave out is not among the items listed");
            return false;
        }
    }
    ShareRun kept;
    kept.end = run.end;
    for (std::size_t i = 0; i < run.labels.size(); ++i) {
        if (std::find(out.labels.begin(), out.labels.end(), run.labels[i]) != out.labels.end()) continue;
        kept.parts.push_back(run.parts[i]);
        kept.wholes.push_back(run.wholes[i]);
        kept.labels.push_back(run.labels[i]);
        kept.counted.push_back(run.counted[i]);
        kept.whole_nouns.push_back(run.whole_nouns[i]);
    }
    if (kept.parts.size() < kMinLabelledItems) {
        s.candidate.doubt.push_back("too few items are left once the items named are left out");
        return false;
    }
    run = std::move(kept);
    for (std::size_t k : out.tokens) s.used[k] = TokenUse::Exclusion;
    for (const std::string& label : out.labels) s.candidate.notes.push_back(label + " left out");
    return true;
}

// The group every part counts said again with the wholes' noun, "the Gini
// index for the Hispanic pupils", names the parts' list the reading took.
// Another group so said ("for the Quibbish pupils") is one the data do not
// give: the reading is in doubt.
void name_counted_group(ValueReaderState& s, const ReaderContext& c, const ShareRun& run) {
    auto same = [](const std::vector<std::string>& texts) {
        return !texts.empty() && !texts[0].empty() && texts[0].find(' ') == std::string::npos &&
               std::all_of(texts.begin(), texts.end(), [&](const std::string& g) { return g == texts[0]; });
    };
    if (!same(run.counted) || !same(run.whole_nouns)) return;
    const std::string& group = run.counted[0];
    const std::string& noun = run.whole_nouns[0];
    for (std::size_t k = 1; k + 1 < c.tokens.size(); ++k) {
        if (s.used[k] || c.tokens[k + 1].lower != noun || !names_counted(c.tokens[k]) || c.tokens[k].lower == noun) continue;
        if (c.tokens[k].text == group && c.tokens[k - 1].lower == "the") {
            s.used[k] = TokenUse::Input;
        } else {
            s.candidate.doubt.push_back("the question asks about the '" + c.tokens[k].text + " " + c.tokens[k + 1].text +
                                        "', but the parts it gives count '" + group + "'");
            return;
        }
    }
}

void read_shares_at(ValueReaderState& s, const ReaderContext& c, ShareRun run, std::size_t t) {
    const auto inputs = part_and_whole(c.procedure, s.filled);
    if (!inputs) return;
    for (std::size_t k = 0; k < run.parts.size(); ++k) {
        if (run.parts[k] < 0.0 || run.parts[k] > run.wholes[k]) return;
    }
    if (!leave_out_shares(s, c, run)) return;
    s.filled.insert_or_assign(inputs->first->symbol, InputValue::json(numbers_json(run.parts)));
    s.filled.insert_or_assign(inputs->second->symbol, InputValue::json(numbers_json(run.wholes)));
    // the labels and the marks between the values are the data's, no words of the question
    for (std::size_t k = t; k < run.end; ++k) { s.pasted[k] = true; s.used[k] = TokenUse::Input; }
    if (!run.labels.empty()) set_aside_labels(s, run.labels, t);
    name_counted_group(s, c, run);
}

}  // namespace

void read_labelled_shares(ValueReaderState& s, const ReaderContext& c) {
    if (!part_and_whole(c.procedure, s.filled)) return;
    for (std::size_t t = 0; t < c.tokens.size(); ++t) {
        const std::optional<ShareRun> run = share_run_at(c.tokens, s.used, t);
        if (!run) continue;
        // the first run found is the list, read whole or not at all: never its tail
        if (!follows_share(c.tokens, t) && !follows_labelled_item(c.tokens, s.used, t)) read_shares_at(s, c, *run, t);
        return;
    }
}

}  // namespace qv
