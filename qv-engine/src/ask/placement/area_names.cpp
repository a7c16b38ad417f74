#include "qv-engine/src/ask/placement/area_names.hpp"

#include <algorithm>
#include <string_view>

#include "qv-engine/src/ask/notation/text_values.hpp"

namespace qv {

namespace {

// The most words one area's name is read with ("Fort Bend", "Santa Cruz de la").
constexpr std::size_t kNameWords = 4;
// How far after a word of neighbours its pairs may begin, and how far its
// colon may stand ("neighbours by common edge: A-B, ...").
constexpr std::size_t kPairsReach = 3;
constexpr std::size_t kPhraseWords = 6;
// The most words between an area's name and the word of neighbours of its
// clause ("A is also directly adjacent to B").
constexpr std::size_t kClauseWords = 5;

bool is_capitalised(const Token& t) { return t.kind == TokenKind::Word && !t.text.empty() && t.text[0] >= 'A' && t.text[0] <= 'Z'; }

// A code of letters and digits ("SC3", "Z0", "D12"): a name of its own,
// never joined to the word after it.
bool is_code(std::string_view w) {
    const std::size_t d = w.find_first_of("0123456789");
    if (d == 0 || d == std::string_view::npos) return false;
    return w.find_first_not_of("0123456789", d) == std::string_view::npos &&
           std::all_of(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(d), [](char c) { return c >= 'a' && c <= 'z'; });
}

// A word that may be, or begin, an area's name: capitalised, no pair of
// names joined by a dash or a slash, no stop word but a lone capital ("A").
bool is_name_word(const Token& t) {
    if (!is_capitalised(t) || t.text.find_first_of("-/") != std::string::npos) return false;
    return t.text.size() == 1 || !is_stop_word(t.lower);
}

bool is_separator(const Token& t) { return t.text == "," || t.text == ";" || t.lower == "and"; }

// The name that starts at k: a code alone, or up to kNameWords capitalised
// words; its end, k when none starts there.
std::size_t name_end(const std::vector<Token>& t, std::size_t k) {
    if (k >= t.size() || !is_name_word(t[k])) return k;
    if (is_code(t[k].lower)) return k + 1;
    std::size_t e = k;
    while (e < t.size() && e < k + kNameWords && is_name_word(t[e]) && !is_code(t[e].lower)) ++e;
    return e;
}

std::string joined(const std::vector<Token>& t, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t k = from; k < to; ++k) out += (out.empty() ? "" : " ") + t[k].lower;
    return out;
}

std::string joined_text(const std::vector<Token>& t, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t k = from; k < to; ++k) out += (out.empty() ? "" : " ") + t[k].text;
    return out;
}

struct Item {
    NamedValue value;
    std::size_t end = 0;
};

// "Eastgate 52.1", "A: 12", "B = 15", "SC3 27.1 %" at k.
std::optional<Item> item_at(const std::vector<Token>& t, const TokenMarks& used, std::size_t k) {
    const std::size_t e = name_end(t, k);
    if (e == k) return std::nullopt;
    std::size_t v = e;
    if (v < t.size() && (t[v].text == ":" || t[v].text == "=")) ++v;
    if (v >= t.size() || t[v].kind != TokenKind::Number || used[v]) return std::nullopt;
    Item item;
    item.value = NamedValue{joined(t, k, e), t[v].value, k, v};
    item.end = v + 1;
    if (item.end < t.size() && t[item.end].text == "%") ++item.end;
    return item;
}

// The separator after an item: its end, or `at` when none stands there.
std::size_t past_separator(const std::vector<Token>& t, std::size_t at) {
    if (at < t.size() && is_separator(t[at])) {
        ++at;
        if (at < t.size() && t[at].lower == "and") ++at;
    }
    return at;
}

// The words of an area's name in a run of names: the first name takes no
// more words than the longest of the others, so "Districts A 12, B 15"
// names A.
void trim_first_name(const std::vector<Token>& t, NamedValueRun& run) {
    std::size_t longest = 1;
    for (std::size_t i = 1; i < run.items.size(); ++i) {
        const NamedValue& v = run.items[i];
        longest = std::max(longest, v.value_at - v.name_at - (t[v.value_at - 1].kind == TokenKind::Symbol ? 1 : 0));
    }
    NamedValue& first = run.items[0];
    const std::size_t name_to = first.value_at - (t[first.value_at - 1].kind == TokenKind::Symbol ? 1 : 0);
    if (name_to - first.name_at <= longest) return;
    first.name_at = name_to - longest;
    first.name = joined(t, first.name_at, name_to);
    run.begin = first.name_at;
}

// The index of the run's name written at k, longest first, and its end.
std::optional<std::pair<std::size_t, std::size_t>> known_name_at(const std::vector<Token>& t, std::size_t k,
                                                                 const NamedValueRun& run) {
    std::optional<std::pair<std::size_t, std::size_t>> best;
    for (std::size_t i = 0; i < run.items.size(); ++i) {
        std::size_t e = k;
        std::size_t from = 0;
        const std::string& name = run.items[i].name;
        bool same = true;
        while (same && from <= name.size()) {
            const std::size_t sp = std::min(name.find(' ', from), name.size());
            same = e < t.size() && t[e].lower == std::string_view(name).substr(from, sp - from);
            ++e;
            from = sp + 1;
        }
        if (same && (!best || e > best->second)) best = std::make_pair(i, e);
    }
    return best;
}

bool starts_capitalised(std::string_view part) { return !part.empty() && part[0] >= 'A' && part[0] <= 'Z'; }

// One pair written at k: its areas, its end, and the side written as a
// name the run gives no value (with how many sides it does give one).
struct PairAt {
    std::pair<std::size_t, std::size_t> pair;
    std::size_t end = 0;
    std::string unknown;
    int known = 0;
};

// "A-B" or "Eastgate/Millfield" written as one word, or two names and a
// dash or a slash between them ("Z0/Z1", "Fort Bend - Harris").
std::optional<PairAt> pair_at(const std::vector<Token>& t, std::size_t k, const NamedValueRun& run) {
    if (k >= t.size() || t[k].kind != TokenKind::Word) return std::nullopt;
    auto find = [&](std::string_view lower) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < run.items.size(); ++i) {
            if (run.items[i].name == lower) return i;
        }
        return std::nullopt;
    };
    const std::string& text = t[k].text;
    const std::size_t mark = text.find_first_of("-/");
    const std::size_t lower_mark = t[k].lower.find_first_of("-/");
    if (mark != std::string::npos && lower_mark != std::string::npos && mark > 0 &&
        text.find_first_of("-/", mark + 1) == std::string::npos) {
        const std::string_view first = std::string_view(text).substr(0, mark);
        const std::string_view second = std::string_view(text).substr(mark + 1);
        if (!starts_capitalised(first) || !starts_capitalised(second)) return std::nullopt;
        const auto a = find(std::string_view(t[k].lower).substr(0, lower_mark));
        const auto b = find(std::string_view(t[k].lower).substr(lower_mark + 1));
        PairAt p;
        p.end = k + 1;
        p.known = (a ? 1 : 0) + (b ? 1 : 0);
        if (!a || !b) {
            p.unknown = std::string(a ? second : first);
            return p;
        }
        p.pair = {*a, *b};
        return p;
    }
    const std::size_t e = name_end(t, k);
    if (e == k || e + 1 >= t.size() || (t[e].text != "-" && t[e].text != "/")) return std::nullopt;
    const std::size_t f = name_end(t, e + 1);
    if (f == e + 1) return std::nullopt;
    const auto a = known_name_at(t, k, run);
    const auto b = known_name_at(t, e + 1, run);
    PairAt p;
    p.end = f;
    const bool a_whole = a && a->second == e;
    const bool b_whole = b && b->second == f;
    p.known = (a_whole ? 1 : 0) + (b_whole ? 1 : 0);
    if (!a_whole || !b_whole) {
        p.unknown = a_whole ? joined_text(t, e + 1, f) : joined_text(t, k, e);
        return p;
    }
    p.pair = {a->first, b->first};
    return p;
}

// "Neighbouring pairs: A-B, B-C": the pairs after a word of neighbours.
void listed_pairs(const std::vector<Token>& t, const NamedValueRun& run, NamedPairs& out) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (!is_neighbour_word(t[k].lower) && !one_of(t[k].lower, {"adjacency", "contiguity", "pairs", "adjacencies"})) {
            continue;
        }
        std::size_t reach = k + kPairsReach;
        for (std::size_t j = k + 1; j < t.size() && j <= k + kPhraseWords; ++j) {
            if (t[j].text == ":") {
                reach = j + 1;
                break;
            }
            if (t[j].kind != TokenKind::Word) break;
        }
        // the first pair names one of the run's areas at least
        std::size_t j = k + 1;
        for (; j < t.size() && j <= reach; ++j) {
            const auto p = pair_at(t, j, run);
            if (p && p->known > 0) break;
        }
        if (j >= t.size() || j > reach) continue;
        const std::size_t begin = j;
        std::size_t end = j;
        while (j < t.size()) {
            const auto p = pair_at(t, j, run);
            if (!p) break;
            if (!p->unknown.empty()) {
                if (out.doubt.empty()) {
                    out.doubt = "the pairs of neighbours name " + p->unknown + ", which the question gives no value";
                }
                end = p->end;
                break;
            }
            out.pairs.push_back(p->pair);
            end = p->end;
            j = past_separator(t, p->end);
        }
        // "A-B, B-C, A-B-C": a word after the pairs written as one, which is no pair of two areas
        if (j > end && j < t.size() && t[j].kind == TokenKind::Word && starts_capitalised(t[j].text) &&
            t[j].text.find_first_of("-/") != std::string::npos && out.doubt.empty()) {
            out.doubt = "the pairs of neighbours go on with " + t[j].text + ", which is no pair of two areas";
        }
        // "A-B, B-C, ...": pairs left to go on, which names do not say how
        if (j < t.size() && (t[j].text == "..." || t[j].text == "\u2026" ||
                             (t[j].text == "." && j + 1 < t.size() && t[j + 1].text == "."))) {
            out.continued = true;
        }
        if (end > begin) {
            out.spans.emplace_back(k, end);
            k = end;
        }
    }
}

bool inside(const NamedPairs& p, std::size_t k) {
    return std::any_of(p.spans.begin(), p.spans.end(), [&](const auto& s) { return k >= s.first && k < s.second; });
}

// "A borders B and C", "Eastgate is adjacent to Millfield, Docklands and
// Riverside": an area's name, a few small words with one of neighbours,
// and the names of its neighbours. A name the run gives no value, at
// either end of such a clause, is doubted.
void clause_pairs(const std::vector<Token>& t, const NamedValueRun& run, NamedPairs& out) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        if ((k >= run.begin && k < run.end) || inside(out, k)) continue;
        if (k > 0 && (is_name_word(t[k - 1]) || t[k - 1].text == "-" || t[k - 1].text == "/")) continue;
        const std::size_t head_end = name_end(t, k);
        if (head_end == k) continue;
        const auto head = known_name_at(t, k, run);
        const bool head_known = head && head->second == head_end;
        std::size_t j = head_end;
        bool said = false;
        while (j < t.size() && j < head_end + kClauseWords && t[j].kind == TokenKind::Word && !is_capitalised(t[j])) {
            said = said || is_neighbour_word(t[j].lower);
            ++j;
        }
        if (!said) continue;
        std::size_t end = j;
        std::vector<std::size_t> others;
        std::string unknown;
        while (j < t.size()) {
            const std::size_t e = name_end(t, j);
            if (e == j) break;
            const auto other = known_name_at(t, j, run);
            if (!other || other->second != e) {
                unknown = joined_text(t, j, e);
                break;
            }
            others.push_back(other->first);
            end = e;
            // the neighbours go on after "," or "and"; ";" and "." end the clause
            j = e < t.size() && t[e].text == ";" ? e : past_separator(t, e);
            // "A borders B, C borders D": a name that opens the next clause
            if (j > e && t[e].text == ",") {
                const std::size_t next_end = name_end(t, j);
                if (next_end > j && next_end < t.size() && t[next_end].kind == TokenKind::Word &&
                    !is_capitalised(t[next_end])) {
                    break;
                }
            }
        }
        if (others.empty()) continue;
        if (!head_known || !unknown.empty()) {
            if (out.doubt.empty()) {
                out.doubt = head_known ? "the neighbours of " + joined_text(t, k, head_end) + " name " + unknown +
                                             ", which the question gives no value"
                                       : "the question names the neighbours of " + joined_text(t, k, head_end) +
                                             ", which it gives no value";
            }
            continue;
        }
        for (std::size_t o : others) out.pairs.emplace_back(head->first, o);
        out.spans.emplace_back(k, end);
        k = end - 1;
    }
}

}  // namespace

bool is_neighbour_word(std::string_view w) {
    return one_of(w, {"touching", "touches", "touch", "adjacent", "adjoining", "adjoins", "bordering", "borders",
                      "border", "neighbouring", "neighboring", "neighbours", "neighbors", "neighbour", "neighbor",
                      "next", "beside", "shares", "share", "sharing", "joined", "joins", "linked", "contiguous"});
}

std::optional<NamedValueRun> named_value_run(const std::vector<Token>& t, const TokenMarks& used) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        // a run starts at a name's first word
        if (k > 0 && is_name_word(t[k - 1]) && !is_code(t[k - 1].lower)) continue;
        std::optional<Item> item = item_at(t, used, k);
        if (!item) continue;
        NamedValueRun run;
        run.begin = k;
        std::vector<std::string> unvalued;
        while (item) {
            run.items.push_back(item->value);
            run.end = item->end;
            std::size_t j = past_separator(t, item->end);
            if (j == item->end) break;
            item = item_at(t, used, j);
            // "A 12, B, C 9": a name written in the run without its value
            const std::size_t e = name_end(t, j);
            if (!item && e > j && e < t.size() && is_separator(t[e])) {
                item = item_at(t, used, past_separator(t, e));
                if (item) unvalued.push_back(t[j].text);
            }
        }
        if (run.items.size() < 3) continue;
        trim_first_name(t, run);
        for (std::size_t i = 0; i < run.items.size() && run.doubt.empty(); ++i) {
            for (std::size_t j = i + 1; j < run.items.size(); ++j) {
                if (run.items[i].name == run.items[j].name) {
                    run.doubt = "the question gives " + t[run.items[i].name_at].text + " two values";
                    break;
                }
            }
        }
        if (run.doubt.empty() && !unvalued.empty()) {
            run.doubt = "the question names " + unvalued[0] + " among its areas without a value";
        }
        return run;
    }
    return std::nullopt;
}

std::optional<NamedPairs> named_pairs(const std::vector<Token>& t, const NamedValueRun& run) {
    NamedPairs out;
    listed_pairs(t, run, out);
    clause_pairs(t, run, out);
    if (out.pairs.empty() && out.doubt.empty()) return std::nullopt;
    for (const auto& [a, b] : out.pairs) {
        if (a == b && out.doubt.empty()) {
            out.doubt = "the pairs of neighbours name " + run.items[a].name + " beside itself";
        }
    }
    return out;
}

}  // namespace qv
