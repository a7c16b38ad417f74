/*
 * Turns one sentence and a JSON window state into a plan of actions, a question to ask, or a reply
 * text. The sentence is normalised, split into words and cut into clauses, and each clause is
 * offered to the readers in a fixed order until one claims it. One IntentState is carried through
 * the clauses and updated after each planned action, so a later clause is read as if the earlier
 * ones had been done. A plan is returned only if every clause is claimed: a reply from one clause
 * replaces the plan, and an unclaimed clause sends the whole sentence to be asked or reported as
 * not understood.
 */
#include "desktop/src/intent/read_intent.hpp"

#include <algorithm>
#include <span>
#include <unordered_set>

#include "desktop/src/action/action_args.hpp"
#include "desktop/src/intent/intent_state.hpp"
#include "desktop/src/intent/matchers.hpp"
#include "desktop/src/intent/sentence_words.hpp"
#include "desktop/src/intent/words.hpp"
#include "desktop/src/app/log.hpp"
#include "geospatial-analytics/src/model_id.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Puts spaces around the marks that must become words of their own and folds typographic signs
// into plain ones, so the later steps can split at white space.
std::string normalise(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        // utf8_next moves pos forward, so the start is kept to look at the byte before and to copy
        // an ordinary character unchanged.
        std::size_t start = pos;
        char32_t c = qv::utf8_next(text, pos);
        switch (c) {
            case ',': {
                // 1,000 reads as 1000: a digit before, exactly three digits after.
                bool thousands = start > 0 && is_digit(text[start - 1]) && pos + 3 <= text.size() &&
                                 is_digit(text[pos]) && is_digit(text[pos + 1]) && is_digit(text[pos + 2]) &&
                                 (pos + 3 == text.size() || !is_digit(text[pos + 3]));
                // Any other comma becomes a word, which split_clauses takes as a break. In
                // "1,000,000" both commas drop out, because a comma and not a fourth digit follows
                // the first three, while "3,4" is split.
                if (!thousands) out += " , ";
                break;
            }
            case '!': case '"': case '(': case ')': case ';': case '?': case '=':
                out += ' ';
                out += static_cast<char>(c);
                out += ' ';
                break;
            // The multiplication sign becomes the letter x, so a size written with it reaches
            // match_resize in the form that it expects.
            case 0xD7: out += " x "; break;
            case 0x2013: case 0x2014: out += ' '; break;
            case 0x2018: case 0x2019: out += '\''; break;
            case 0x201C: case 0x201D: out += " \" "; break;
            default: out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

// Digits are not unit characters, so a piece such as "5km2" is not split into a number and a unit.
bool is_unit_char(char32_t c) {
    return (c < 0x80 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) || c == '/' || c == '%' ||
           c == 0xB0 || c == 0xB5 || c == 0x3A9 || c == 0xB2 || (c >= 0x80 && is_alphabetic(c));
}

// "120km", "10%": the length of the number at the front when the rest is a unit.
std::size_t glued_number_length(std::string_view piece) {
    std::size_t k = 0;
    if (k < piece.size() && (piece[k] == '+' || piece[k] == '-')) ++k;
    while (k < piece.size() && (is_digit(piece[k]) || piece[k] == '.')) ++k;
    // The exponent belongs to the number just when a digit follows it: "5e3m" has a number of
    // length 3, while in "5eV" the "e" stays with the unit and the length is 1.
    if (k < piece.size() && (piece[k] == 'e' || piece[k] == 'E')) {
        std::size_t e = k + 1;
        if (e < piece.size() && (piece[e] == '+' || piece[e] == '-')) ++e;
        std::size_t digits = e;
        while (digits < piece.size() && is_digit(piece[digits])) ++digits;
        if (digits > e) k = digits;
    }
    // Zero means that there is nothing to split, which covers a piece with no number in front and
    // a piece that is a number to its end.
    if (k == 0 || k >= piece.size() || !is_number_text(piece.substr(0, k))) return 0;
    for (std::size_t pos = k; pos < piece.size();)
        if (!is_unit_char(qv::utf8_next(piece, pos))) return 0;
    return k;
}

// Adds one piece without white space as up to three words, or as none if nothing is left after
// trimming.
void push_piece(Words& words, std::string_view piece) {
    // The final stop goes first, so that a quote before it is then at the end and can be trimmed
    // too. A quote inside a word, as in "what's", stays.
    if (piece.size() > 1 && piece.back() == '.') piece.remove_suffix(1);
    while (!piece.empty() && piece.front() == '\'') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == '\'') piece.remove_suffix(1);
    if (piece.empty() || piece == ".") return;
    // A size such as "1280x800" becomes three words. Both sides must be digits throughout, so
    // "0x1F" stays whole.
    std::size_t x = piece.find_first_of("xX");
    if (x != std::string_view::npos && x > 0 && x + 1 < piece.size() &&
        std::all_of(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(x), is_digit) &&
        std::all_of(piece.begin() + static_cast<std::ptrdiff_t>(x) + 1, piece.end(), is_digit)) {
        words.push_back(make_word(piece.substr(0, x)));
        words.push_back(make_word(piece.substr(x, 1)));
        words.push_back(make_word(piece.substr(x + 1)));
        return;
    }
    if (std::size_t n = glued_number_length(piece)) {
        words.push_back(make_word(piece.substr(0, n)));
        words.push_back(make_word(piece.substr(n)));
        return;
    }
    words.push_back(make_word(piece));
}

// Quantities with a unit other than "%" that start at their own word.
std::size_t count_quantities(const Words& words) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::optional<NumberReading> r = read_number_at(words, i);
        if (!r || !r->unit || *r->unit == "%") continue;
        // A reading is passed over if a number can also be read one word earlier, so that the
        // words of one number are not counted twice.
        if (i > 0 && read_number_at(words, i - 1)) continue;
        ++count;
    }
    return count;
}

// Cuts the words at commas, semicolons and joining words. The question mark is dropped from the
// clauses but stays in the caller's words, where it still marks a question.
std::vector<Words> split_clauses(const Words& words) {
    std::vector<Words> clauses(1);
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string& w = words[k].lower;
        if (w == "?") continue;
        if (w == "," || w == ";" || w == "and" || w == "then" || w == "after") {
            // The word that follows "after" is skipped too, so "after that" counts as one break.
            if (w == "after") ++k;
            // A new clause starts only if the current one has words, so ", and then" makes one
            // break and not three.
            if (!clauses.back().empty()) clauses.emplace_back();
            continue;
        }
        clauses.back().push_back(words[k]);
    }
    std::vector<Words> out;
    for (Words& c : clauses) {
        // Fillers are removed again for each clause, since one may now stand at the start of a
        // later clause. Clauses that held nothing else are dropped.
        Words stripped = strip_fillers(std::move(c));
        if (!stripped.empty()) out.push_back(std::move(stripped));
    }
    return out;
}

// The symbols named in the clauses after each clause, for the open phrase:
// one list of the distinct symbols in the order met reading from the end,
// and for clause c the length of its prefix that the clauses after c give.
// Built in one pass, so a long sentence costs no more per clause than a short one.
struct LaterSymbols {
    std::vector<std::string> distinct;
    std::vector<std::size_t> count_after;  // by clause

    // The span points into `distinct`, so this object must outlive it and must not change
    // meanwhile.
    std::span<const std::string> after(std::size_t clause) const {
        return {distinct.data(), count_after[clause]};
    }
};

LaterSymbols later_symbols(const std::vector<Words>& clauses) {
    LaterSymbols later;
    later.count_after.resize(clauses.size());
    std::unordered_set<std::string> seen;
    for (std::size_t c = clauses.size(); c-- > 0;) {
        // The count is taken before the clause's own symbols are added, so it covers the later
        // clauses alone. With A1 in the second clause and B2 in the third, the list is B2, A1 and
        // the counts are 2, 1, 0.
        later.count_after[c] = later.distinct.size();
        for (const IntentWord& w : clauses[c])
            if (is_symbol_word(w) && seen.insert(w.written).second) later.distinct.push_back(w.written);
    }
    return later;
}

// The first reader that claims the clause ends the search, and a refusal counts as a claim. The
// order therefore decides what a clause means when several readers would accept it, and the open
// reader gets what all the others left.
MatchResult read_clause(const Words& clause, IntentState& state, std::span<const std::string> symbols) {
    if (MatchResult r = match_builtin(clause, state); !std::holds_alternative<NotClaimed>(r)) return r;
    const std::function<MatchResult()> chain[] = {
        [&] { return match_compute_reset(clause, state.view); },
        [&] { return match_tab(clause, state); },
        [&] { return match_read_value(clause, state); },
        [&] { return match_choose(clause, state); },
        [&] { return match_change_input(clause, state); },
        [&] { return match_set_input(clause, state); },
        [&] { return match_figure(clause, state); },
        [&] { return match_scroll(clause, state.view); },
        [&] { return match_resize(clause); },
        [&] { return match_wait(clause); },
        [&] { return match_find(clause, state); },
        [&] { return match_search(clause); },
        [&] { return match_open(clause, symbols); },
    };
    for (const auto& reader : chain)
        if (MatchResult r = reader(); !std::holds_alternative<NotClaimed>(r)) return r;
    return NotClaimed{};
}

std::string not_understood(std::string_view trimmed) {
    return "Not understood: \"" + std::string(trimmed) + "\". " + std::string(kIntentHelp);
}

}  // namespace

Words sentence_words(std::string_view trimmed) {
    std::string normal = normalise(trimmed);
    Words words;
    std::size_t start = std::string::npos;
    for (std::size_t pos = 0; pos < normal.size();) {
        std::size_t here = pos;
        bool space = is_white_space(qv::utf8_next(normal, pos));
        if (space && start != std::string::npos) {
            push_piece(words, std::string_view(normal).substr(start, here - start));
            start = std::string::npos;
        } else if (!space && start == std::string::npos) {
            start = here;
        }
    }
    // The last word has no white space after it, so the loop does not add it.
    if (start != std::string::npos) push_piece(words, std::string_view(normal).substr(start));
    return words;
}

IntentResult read_intent(std::string_view sentence, const qv::JsonValue& window_state) {
    std::string_view trimmed = trim_space(sentence);
    if (trimmed.empty()) return "Say what to do. " + std::string(kIntentHelp);
    Words words = strip_fillers(sentence_words(trimmed));
    IntentState state = read_intent_state(window_state);
    // Refused verbs are tested on the whole sentence first, so that neither the question path nor
    // a clause can get past the refusal.
    if (MatchResult refused = refused_verb_reply(words); std::holds_alternative<std::string>(refused))
        return std::get<std::string>(refused);

    // The question keeps the user's own text, trimmed but not normalised.
    auto ask_whole = [&] { return IntentResult(IntentPlan{{act::Ask{std::string(trimmed)}}, std::nullopt}); };
    // A question with several quantities, such as "how long for 5 km and 10 km", must be caught
    // before split_clauses would cut it at "and" and read the halves as commands.
    if (has_word(words, {"?", "how", "what", "find", "which", "compute", "estimate", "calculate", "determine"}) &&
        count_quantities(words) > 1 && reads_as_question(words))
        return ask_whole();

    std::vector<Words> clauses = split_clauses(words);
    const LaterSymbols later = later_symbols(clauses);
    IntentPlan plan;
    // A sentence that leaves no clause counts as unclaimed and goes on to the question test below.
    bool unclaimed = clauses.empty();
    for (std::size_t c = 0; c < clauses.size() && !unclaimed; ++c) {
        MatchResult r = read_clause(clauses[c], state, later.after(c));
        // The actions planned for earlier clauses are given up with this return, so a sentence is
        // never half carried out.
        if (auto* text = std::get_if<std::string>(&r)) return *text;
        if (std::holds_alternative<NotClaimed>(r)) {
            unclaimed = true;
            break;
        }
        IntentPlan& part = std::get<IntentPlan>(r);
        for (Action& a : part.actions) {
            // The state is updated before the action is moved into the plan, because the move may
            // leave it empty.
            apply_to_intent_state(state, a);
            plan.actions.push_back(std::move(a));
        }
        if (part.note) {
            if (plan.note) {
                *plan.note += ' ';
                *plan.note += *part.note;
            } else {
                plan.note = std::move(part.note);
            }
        }
    }
    // A note without actions is also a complete result.
    if (!unclaimed && (!plan.actions.empty() || plan.note)) return plan;
    if (reads_as_question(words)) return ask_whole();
    return not_understood(trimmed);
}

// Builds a window state with no capability open, so a compute, reset or tab clause read against it
// gets the reply to open one first.
qv::JsonValue home_window_state() {
    qv::JsonValue doc = qv::json_object();
    qv::json_set(doc, "view", qv::json_string("model"));
    qv::JsonValue model = qv::json_object();
    qv::json_set(model, "id", qv::json_string(std::string(geo::kModelId)));
    qv::json_set(doc, "model", std::move(model));
    qv::JsonValue window = qv::json_object();
    qv::json_set(window, "theme", qv::json_string("light"));
    qv::json_set(doc, "window", std::move(window));
    qv::JsonValue app = qv::json_object();
    qv::json_set(app, "version", qv::json_string(std::string(kAppVersion)));
    qv::json_set(doc, "app", std::move(app));
    return doc;
}

}  // namespace desk
