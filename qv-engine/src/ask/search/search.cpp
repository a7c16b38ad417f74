/*
 * Turns typed text into ranked capability hits in stages. The query is cut to a bounded length and
 * split into words, and each kept word yields a list of similar vocabulary words. Those lists are
 * scored against the index's postings, so a capability needs at least one weighted match to be
 * ranked at all. Bonuses for name words, phrases, the key and the name then reorder that set
 * without adding to it, and the limit applies last. The index is only read, and its parallel
 * arrays are addressed by the same position throughout.
 */
#include "qv-engine/src/ask/search/search.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "qv-engine/src/ask/search/ask_cache.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/platform/panic.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// Both sides of an edit comparison are cut to this many characters: the query word in
// match_vocabulary, the vocabulary when the index is built. The row buffers of
// bounded_edit_distance are sized from it, so this bound and the cut in the index must change
// together.
constexpr std::size_t kMaxEditChars = 40;

// Levenshtein distance of a and b when it is at most d; more than d
// otherwise. Stops as soon as a whole row exceeds d. Only the band of cells
// with |i - j| <= d is computed: a cell outside it costs more than d, and no
// alignment of cost d or less leaves the band, so the answer is the same.
std::size_t bounded_edit_distance(std::u32string_view a, std::u32string_view b, std::size_t d) {
    constexpr std::size_t kFar = 1000;  // stands for any cost above d
    // Left uninitialised: each pass writes its band plus the one cell on either side that the next
    // reads touch. Column 0 is the empty prefix, so b may not be longer than kMaxEditChars + 1.
    std::array<std::size_t, kMaxEditChars + 2> prev, row;
    const std::size_t m = a.size(), n = b.size();
    for (std::size_t j = 0; j <= n; ++j) prev[j] = j <= d ? j : kFar;
    for (std::size_t i = 1; i <= m; ++i) {
        const std::size_t lo = i > d ? i - d : 1;
        const std::size_t hi = std::min(n, i + d);
        // At the left edge, column 0 costs i deletions; further right, this cell lies just outside
        // the band and must read as unreachable for row[j - 1].
        row[lo - 1] = lo == 1 ? i : kFar;
        std::size_t smallest = kFar;
        for (std::size_t j = lo; j <= hi; ++j) {
            const std::size_t substitute = prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({prev[j] + 1, row[j - 1] + 1, substitute});
            smallest = std::min(smallest, row[j]);
        }
        // The band of the next row reaches one column further right and reads this cell as
        // prev[j], so without the sentinel it would pick up a stale value.
        if (hi < n) row[hi + 1] = kFar;
        // The minimum of a row never falls in later rows, so the final distance can't come back to
        // d or less.
        if (smallest > d) return d + 1;
        std::swap(prev, row);
    }
    return prev[n];
}

// Breaking ties by word gives one fixed order, which matters because match_vocabulary cuts the
// list after an unstable sort.
bool by_similarity(const WordMatch& a, const WordMatch& b) {
    if (a.similarity != b.similarity) return a.similarity > b.similarity;
    return a.word < b.word;
}

// A NaN compares false with everything, which would break the strict ordering std::sort and
// std::stable_sort require, so it stops the program instead.
void check_score(float score) {
    if (std::isnan(score)) panic("capability search: a NaN score");
}

void sort_scored(const AskIndex& index, std::vector<ScoredCapability>& scored) {
    std::stable_sort(scored.begin(), scored.end(), [&](const ScoredCapability& a, const ScoredCapability& b) {
        check_score(a.score);
        check_score(b.score);
        if (a.score != b.score) return a.score > b.score;
        return index.capabilities[a.position].key < index.capabilities[b.position].key;
    });
}

// Taking the smallest text number makes the choice independent of the set's iteration order. The
// matched words include prefix and near-spelling matches, not just exact ones. A shortened text
// ends in an added ellipsis, so it is one character longer than kMaxSnippetChars.
std::string snippet_of(const IndexedCapability& c, const TextSet& matched) {
    // The first text holding a matched word, else the description.
    std::uint32_t first = static_cast<std::uint32_t>(c.texts.size());
    for (const std::string& w : matched) {
        if (auto it = c.first_text.find(w); it != c.first_text.end()) first = std::min(first, it->second);
    }
    const std::string& chosen = first < c.texts.size() ? c.texts[first] : c.description;
    if (utf8_length(chosen) <= kMaxSnippetChars) return chosen;
    return chosen.substr(0, utf8_offset(chosen, kMaxSnippetChars)) + "\u2026";
}

std::string_view cut_query(std::string_view query) { return query.substr(0, utf8_offset(query, kMaxQueryChars)); }

// A query that does not end in white space may end in an unfinished word.
bool is_open_query(std::string_view q) {
    if (q.empty()) return false;
    std::size_t last = utf8_prev(q, q.size());
    return !is_white_space_char(utf8_next(q, last));
}

}  // namespace

// Each list later adds to the score on its own, so a hyphenated word can count several times:
// "half-life" gives a list for the whole word, then one each for "half" and "life". Openness is
// judged on the cut text, and the parts of a hyphenated word are always matched as closed words.
std::vector<MatchList> query_match_lists(const AskIndex& index, std::string_view query) {
    const std::string_view q = cut_query(query);
    const bool open = is_open_query(q);
    std::vector<std::string> words;
    for (const Token& t : tokenize_text(q)) {
        if (t.kind != TokenKind::Word) continue;
        if (words.size() == kMaxQueryWords) break;
        std::string w = t.lower;
        std::erase(w, '\'');
        words.push_back(std::move(w));
    }
    std::vector<MatchList> lists;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string& w = words[k];
        const bool open_word = open && k + 1 == words.size();
        // An open stop word is kept because it may be the start of a longer word still being
        // typed.
        if (is_stop_word(w) && !open_word) continue;
        lists.push_back(match_vocabulary(index, normalize_word(w), open_word));
        if (w.find('-') == std::string::npos) continue;
        // A trailing hyphen leaves start equal to the size, which yields one empty part that the
        // length test drops; the next step then ends the loop.
        for (std::size_t start = 0; start <= w.size();) {
            std::size_t dash = w.find('-', start);
            if (dash == std::string::npos) dash = w.size();
            if (dash - start >= 2) {
                lists.push_back(match_vocabulary(index, normalize_word(w.substr(start, dash - start)), false));
            }
            start = dash + 1;
        }
    }
    return lists;
}

double round_score(double x) { return std::round(x * 1000.0) / 1000.0; }

MatchList match_vocabulary(const AskIndex& index, std::string_view word, bool is_open) {
    MatchList out;
    const std::size_t n = utf8_length(word);
    const float prefix_similarity = is_open ? kOpenPrefixSimilarity : kPrefixSimilarity;
    const auto& vocabulary = index.vocabulary;

    // Short words get no edit matching, since one changed letter would already make them a
    // different word. One character matches exactly only, two also match as a prefix when open,
    // and three always do. The lower_bound walk depends on the vocabulary being sorted by bytes,
    // which keeps all words with a common prefix together.
    if (n <= 3) {
        // Exact and prefix matches: one sorted range of the vocabulary.
        const bool prefixes = n == 3 || (n == 2 && is_open);
        for (auto it = std::lower_bound(vocabulary.begin(), vocabulary.end(), word);
             it != vocabulary.end() && it->starts_with(word); ++it) {
            if (*it == word) {
                out.push_back(WordMatch{*it, kExactSimilarity});
            } else if (prefixes) {
                out.push_back(WordMatch{*it, prefix_similarity});
            }
        }
    } else {
        // Four to six characters allow one edit, longer words two. Swapped letters cost two edits,
        // so "form" does not reach "from".
        const std::size_t d = n <= 6 ? 1 : 2;
        std::u32string chars;
        for (std::size_t pos = 0; pos < word.size() && chars.size() < kMaxEditChars;) chars.push_back(utf8_next(word, pos));
        for (std::size_t k = 0; k < vocabulary.size(); ++k) {
            const std::string& v = vocabulary[k];
            if (v == word) {
                out.push_back(WordMatch{v, kExactSimilarity});
                continue;
            }
            // Tested before the edit distance, so a word that merely continues the typed one gets
            // the higher prefix similarity even when it is one letter longer.
            if (v.starts_with(word)) {
                out.push_back(WordMatch{v, prefix_similarity});
                continue;
            }
            const std::u32string& vc = index.vocabulary_chars[k];
            const std::size_t gap = vc.size() > chars.size() ? vc.size() - chars.size() : chars.size() - vc.size();
            // The distance is at least the difference in length, so this skips hopeless words
            // cheaply.
            if (gap > d) continue;
            const std::size_t distance = bounded_edit_distance(chars, vc, d);
            // A distance of 0 is possible here when two different words agree in their first 40
            // characters; they count as one edit apart, not as exact.
            if (distance <= d) out.push_back(WordMatch{v, distance < 2 ? kEditOneSimilarity : kEditTwoSimilarity});
        }
    }
    std::sort(out.begin(), out.end(), by_similarity);
    if (out.size() > kMaxWordMatches) out.resize(kMaxWordMatches);
    return out;
}

// Within one list only the best product of factor, similarity and weight counts for a capability,
// and the lists are then added up, so many spellings of one typed word can't outweigh a match on
// several words. With weight 2, an exact name match gives 4.0 * 1.0 * 2 = 8, and a closed prefix
// match in the examples field gives 1.0 * 0.7 * 2 = 1.4; the list adds 8.
std::vector<ScoredCapability> score_capabilities(const AskIndex& index, const std::vector<MatchList>& lists) {
    std::vector<ScoredCapability> scored;
    if (index.capabilities.empty() || lists.empty()) return scored;

    std::vector<float> score(index.capabilities.size(), 0.0f);
    std::vector<float> best(index.capabilities.size(), 0.0f);
    std::vector<std::uint32_t> touched;
    for (const MatchList& list : lists) {
        for (const WordMatch& m : list) {
            auto postings = index.postings.find(m.word);
            if (postings == index.postings.end()) continue;
            const float g = word_weight(index, m.word);
            // The largest factor of the fields that hold the word gives the largest product.
            for (const WordPosting& p : postings->second) {
                const float value = p.factor * m.similarity * g;
                // A zero best marks a capability not yet seen in this list, so each enters touched
                // once and is added and reset once below.
                if (best[p.capability] == 0.0f && value > 0.0f) touched.push_back(p.capability);
                best[p.capability] = std::max(best[p.capability], value);
            }
        }
        for (std::uint32_t c : touched) {
            score[c] += best[c];
            best[c] = 0.0f;
        }
        touched.clear();
    }
    for (std::size_t c = 0; c < score.size(); ++c) {
        // Checked before the filter, because a NaN fails the test for a positive score and would
        // vanish unnoticed.
        check_score(score[c]);
        if (score[c] > 0.0f) scored.push_back(ScoredCapability{c, score[c]});
    }
    sort_scored(index, scored);

    TextSet exact;
    for (const MatchList& list : lists) {
        for (const WordMatch& m : list) {
            if (m.similarity >= kExactSimilarity) exact.insert(m.word);
        }
    }
    if (exact.empty()) return scored;
    for (ScoredCapability& s : scored) {
        const NameWords& nw = index.name_words[s.position];
        // Guards the division for names without weighted words.
        if (!(nw.total_weight > 0.0f)) continue;
        float sum = 0.0f;
        for (const std::string& w : nw.words) {
            if (exact.contains(w)) sum += word_weight(index, w);
        }
        // The bonus is the exactly matched share of the name's weight. With name words weighing 2
        // and 6 and only the second matched, it is 4 * 6 / 8 = 3.
        s.score += kExactNameBonus * sum / nw.total_weight;
    }
    sort_scored(index, scored);
    return scored;
}

std::vector<SearchHit> search_capabilities(const AskIndex& index, std::string_view query, std::size_t limit) {
    const std::string_view q = cut_query(query);
    const std::vector<MatchList> lists = query_match_lists(index, q);
    const std::string t = uni_lower(trim_white_space(q));

    std::vector<ScoredCapability> scored = score_capabilities(index, lists);

    TextMap<float> best_similarity;
    TextSet matched;
    for (const MatchList& list : lists) {
        for (const WordMatch& m : list) {
            matched.insert(m.word);
            // The same vocabulary word can come from several lists, so the highest similarity is
            // kept.
            auto [it, fresh] = best_similarity.try_emplace(m.word, m.similarity);
            if (!fresh) it->second = std::max(it->second, m.similarity);
        }
    }
    std::string t_key = t;
    // Lets a key be typed with blanks: "free fall" is compared as "free_fall".
    std::replace(t_key.begin(), t_key.end(), ' ', '_');
    const bool long_enough = utf8_length(t) >= 3;
    const std::vector<std::string> query_phrase = phrase_words(q);

    for (ScoredCapability& s : scored) {
        const IndexedCapability& c = index.capabilities[s.position];
        const NameWords& nw = index.name_words[s.position];
        if (!nw.words.empty()) {
            float sum = 0.0f;
            for (const std::string& w : nw.words) {
                auto it = best_similarity.find(w);
                sum += it == best_similarity.end() ? 0.0f : it->second;
            }
            // This averages over all name words, with unmatched ones as zero: one exact and one
            // missing word give 3 * 1 / 2 = 1.5.
            s.score += kNameWordBonus * sum / static_cast<float>(nw.words.size());
        }
        // a keyword phrase said in full ("how far apart") is what people
        // ask this capability by
        if (std::any_of(c.keyword_phrases.begin(), c.keyword_phrases.end(),
                        [&](const std::vector<std::string>& k) { return says_phrase(k, query_phrase); })) {
            s.score += kKeywordPhraseBonus;
        }
        if (t.empty()) continue;
        if (c.key_lower == t_key) {
            // The two spelling bonuses exclude each other, so a query that equals the key gains
            // 10, not 13.
            s.score += kKeyBonus;
        } else if (long_enough && c.name_lower.find(t) != std::string::npos) {
            s.score += kNamePartBonus;
        }
    }
    // The bonuses change the order, so this sort must come before the limit is applied.
    sort_scored(index, scored);

    std::vector<SearchHit> hits;
    const std::size_t count = std::min(limit, scored.size());
    hits.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const IndexedCapability& c = index.capabilities[scored[k].position];
        // Rounding happens after ranking, so two hits may show the same score and still not be in
        // key order.
        hits.push_back(SearchHit{c.key, c.name, c.kind, c.topic, round_score(scored[k].score), snippet_of(c, matched)});
    }
    return hits;
}

std::string search_hits_json(const std::vector<SearchHit>& hits) {
    std::string out = "[";
    for (const SearchHit& h : hits) {
        // Anything beyond the opening bracket means an object was already written, so a comma is
        // due.
        if (out.size() > 1) out += ',';
        out += "{\"key\":";
        json_write_string(out, h.key);
        out += ",\"name\":";
        json_write_string(out, h.name);
        out += ",\"kind\":";
        json_write_string(out, h.kind);
        out += ",\"topic\":";
        json_write_string(out, h.topic);
        out += ",\"score\":";
        json_write_f64(out, h.score);
        out += ",\"snippet\":";
        json_write_string(out, h.snippet);
        out += '}';
    }
    out += ']';
    return out;
}

std::string find_capabilities(const ModelPack& pack, std::string_view query, std::size_t limit) {
    // The handle stays in scope for the whole search, and the hits hold their own strings.
    AskIndexHandle index = shared_ask_index(pack);
    return search_hits_json(search_capabilities(*index, query, limit));
}

}  // namespace qv
