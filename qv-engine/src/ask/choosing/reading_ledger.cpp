#include "qv-engine/src/ask/choosing/reading_ledger.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "qv-engine/src/ask/choosing/number_kinds.hpp"
#include "qv-engine/src/ask/choosing/label_mentions.hpp"
#include "qv-engine/src/ask/choosing/word_checks.hpp"
#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/notation/pasted_points.hpp"
#include "qv-engine/src/ask/placement/leftover_numbers.hpp"
#include "qv-engine/src/ask/placement/own_names.hpp"

namespace qv {

namespace {

constexpr std::size_t kPhraseWordsAfter = 3;

bool ends_phrase(const Token& t) {
    return t.kind == TokenKind::Symbol && one_of(t.text, {".", ",", ";", ":", "?", "!", "(", ")"});
}

// The phrase as written: the meaning word and the few tokens after it up to
// the end of its clause ("except station B").
std::string phrase_at(const std::vector<Token>& tokens, std::size_t begin, std::size_t end) {
    std::size_t stop = end;
    while (stop < tokens.size() && stop < end + kPhraseWordsAfter && !ends_phrase(tokens[stop])) ++stop;
    std::string out;
    for (std::size_t k = begin; k < stop; ++k) {
        if (k > begin && tokens[k].space_before) out += ' ';
        out += tokens[k].text;
    }
    return out;
}

// Whether the words at m leave something out here, rather than being a noun
// ("a drop of 300 m", "the drop in pressure") or a sign ("minus 5").
bool leaves_out(const std::vector<Token>& tokens, const MeaningWordAt& m) {
    if (m.end >= tokens.size() || ends_phrase(tokens[m.end])) return false;
    const Token& next = tokens[m.end];
    if (next.kind == TokenKind::Number) return false;
    if (one_of(next.lower, {"of", "in", "is", "was", "by", "to", "from", "per", "at"})) return false;
    // "leave out each zone's own" leaves out a part of every item, not an item
    if (one_of(next.lower, {"each", "every", "all"})) return false;
    if (m.begin > 0 && one_of(tokens[m.begin - 1].lower, {"a", "an", "the", "its", "this"})) return false;
    // "highest minus lowest" is arithmetic between two picks
    if (m.begin > 0 && tokens[m.begin - 1].kind == TokenKind::Word &&
        (is_choosing_word(normalize_word(tokens[m.begin - 1].lower)) || is_ranking_word(tokens[m.begin - 1].lower))) {
        return false;
    }
    // it leaves out one of the stated items: one named by its label or picked
    // among them ("except station B", "leaving out the largest one", "dropping
    // the outer ring"), or one said before it ("B is a duplicate: remove it")
    if (one_of(next.lower, {"it", "them"})) return m.end + 1 == tokens.size() || ends_phrase(tokens[m.end + 1]);
    const TokenMarks none(tokens.size());
    for (std::size_t k = m.end; k < tokens.size() && k < m.end + kPhraseWordsAfter && !ends_phrase(tokens[k]); ++k) {
        if (point_label_length(tokens, none, k) > 0) return true;
        if (tokens[k].kind == TokenKind::Word &&
            (is_choosing_word(normalize_word(tokens[k].lower)) || is_ranking_word(tokens[k].lower))) {
            return true;
        }
    }
    return false;
}

bool any_read(const ValueReaderState& s, std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end && k < s.used.size(); ++k) {
        if (s.used[k] || s.formula[k] || s.negated[k] || s.pasted[k]) return true;
    }
    return false;
}

// Whether a leaving out governs "the ..." words that no rule read, where
// the capability takes a list of items: "leaving out the primate city",
// "except the capital" leave out an item the reading did not, whatever the
// words; "without false easting", "ignore the refraction" are read by the
// rules of those inputs.
bool leaves_out_unread_item(const ValueReaderState& s, const ReaderContext& c, const MeaningWordAt& m) {
    const std::vector<Token>& tokens = c.tokens;
    const bool takes_items = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(),
                                         [](const ProcedureInput& in) { return in.type == "vector"; });
    if (!takes_items || m.end + 1 >= tokens.size() || tokens[m.end].lower != "the") return false;
    if (m.begin > 0 && one_of(tokens[m.begin - 1].lower, {"a", "an", "the", "its", "this"})) return false;
    if (m.begin > 0 && tokens[m.begin - 1].kind == TokenKind::Word &&
        (is_choosing_word(normalize_word(tokens[m.begin - 1].lower)) || is_ranking_word(tokens[m.begin - 1].lower))) {
        return false;
    }
    std::size_t stop = m.end + 1;
    while (stop < tokens.size() && stop < m.end + 1 + kPhraseWordsAfter && tokens[stop].kind == TokenKind::Word) ++stop;
    return stop > m.end + 1 && !any_read(s, m.end, stop);
}

// Numbers of the question no rule marked: placed nowhere and set aside for
// no named reason. Each becomes a value the reading could not place, so the
// reading is refused naming it, as every other unplaced value is. A reading
// that already leaves values unplaced is refused naming those.
void check_unread_numbers(ValueReaderState& s, const ReaderContext& c) {
    if (s.candidate.unread != 0) return;
    for (std::size_t k = 0; k < c.tokens.size() && k < s.used.size(); ++k) {
        if (c.tokens[k].kind != TokenKind::Number || any_read(s, k, k + 1)) continue;
        const bool weighed = std::any_of(s.candidate.left_over.begin(), s.candidate.left_over.end(),
                                         [&](const LeftoverValue& v) { return v.position == k; });
        if (weighed) continue;
        if (restates_held_counts(s, c, k)) {
            leave_unplaced(s.candidate, LeftoverValue{k, c.tokens[k].text, "restated", true, true});
            continue;
        }
        if (labels_placed_run(s, c, k)) {
            leave_unplaced(s.candidate, LeftoverValue{k, c.tokens[k].text, "label", true, true});
            continue;
        }
        if (std::optional<LeftoverValue> own = weigh_own_name(s, c, k, true)) {
            leave_unplaced(s.candidate, std::move(*own));
            continue;
        }
        leave_unplaced(s.candidate, LeftoverValue{k, c.tokens[k].text, "number", false, false});
    }
}

// A label written again that no rule read ("from B to A" where no role
// was read from it, "all but D", "I doubt C") says something about its item
// that the reading does not do: it is in doubt, naming the mention.
bool check_label_mentions(ValueReaderState& s, const ReaderContext& c) {
    std::vector<bool> placed(c.tokens.size(), false);
    for (std::size_t k = 0; k < c.tokens.size() && k < s.used.size(); ++k) {
        placed[k] = s.used[k].use == TokenUse::Input || s.pasted[k];
    }
    for (const LabelMention& m : label_mentions(c.tokens, placed)) {
        if (m.value_unread) {
            s.candidate.doubt.push_back("'" + m.label + "' names an item as the others are named, and its value is not "
                                        "read with theirs: write it as they are");
            return true;
        }
        if (m.names_nothing) {
            s.candidate.doubt.push_back("'" + m.label + "' names no point or item the question gives: name each one with "
                                        "its value");
            return true;
        }
        if (m.numbered ? s.used[m.at].use == TokenUse::Input : any_read(s, m.at, m.at + 1)) continue;
        std::size_t begin = m.at;
        while (begin > 0 && m.at - begin < 2 && !ends_phrase(c.tokens[begin - 1])) --begin;
        s.candidate.doubt.push_back("'" + m.label + "' is named again ('" + phrase_at(c.tokens, begin, m.at + 1) +
                                    "') and no rule reads what it says of " + m.label + ": say it as an input");
        return true;
    }
    return false;
}

// "(12.4, 8.1), (10.2, 7.7), (11.1)": a bracket of one number written on
// in a run of points read as pairs is a point with a coordinate missing,
// whatever became of its number.
bool check_short_points(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (std::size_t k = 2; k + 2 < t.size(); ++k) {
        if (t[k].text != "(" || t[k + 1].kind != TokenKind::Number || t[k + 2].text != ")") continue;
        const std::size_t before = t[k - 1].text == "," || t[k - 1].lower == "and" ? k - 2 : k - 1;
        if (t[before].kind != TokenKind::List || !t[before].text.starts_with("(") || !s.used[before]) continue;
        if (s.used[k + 1].use == TokenUse::Input) continue;
        s.candidate.doubt.push_back("'(" + t[k + 1].text + ")' is written among points of two coordinates with one: "
                                    "say the point whole");
        return true;
    }
    return false;
}

}  // namespace

void check_reading_ledger(ValueReaderState& s, const ReaderContext& c) {
    check_unread_numbers(s, c);
    check_number_kinds(s, c);
    if (check_short_points(s, c)) return;
    if (check_label_mentions(s, c)) return;
    const std::vector<MeaningWordAt> words = meaning_words_in(c.tokens);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const MeaningWordAt& m = words[i];
        if (m.row->kind == FieldKind::Doubt) {
            // a doubt on a leaving out ("maybe drop D?") says neither to leave it out nor to keep it
            if (i + 1 < words.size() && words[i + 1].row->kind == FieldKind::Exclusion && words[i + 1].begin == m.end) {
                s.candidate.doubt.push_back("'" + phrase_at(c.tokens, m.begin, words[i + 1].end) +
                                            "' is in doubt: say whether to leave it out");
                return;
            }
            continue;
        }
        if (m.row->kind == FieldKind::Repeat) {
            if (any_read(s, m.begin, m.end)) continue;
            // "then the same distance again" is named with the words that lead it in
            std::size_t begin = m.begin;
            while (begin > 0 && one_of(c.tokens[begin - 1].lower, {"then", "and", "the"})) --begin;
            s.candidate.doubt.push_back("'" + phrase_at(c.tokens, begin, m.end) +
                                        "' repeats or changes a value stated before it: state the value itself");
            return;
        }
        if (any_read(s, m.begin, m.end) || !(leaves_out(c.tokens, m) || leaves_out_unread_item(s, c, m))) continue;
        if (i > 0 && words[i - 1].row->kind == FieldKind::Doubt && words[i - 1].end == m.begin) continue;
        s.candidate.doubt.push_back("'" + phrase_at(c.tokens, m.begin, m.end) + "' is not read");
        return;
    }
}

}  // namespace qv
