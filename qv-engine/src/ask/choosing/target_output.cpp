/*
 * Picks which result of a capability a question asks for, by comparing normalized words of the
 * question with each result's text and symbol. The asked words are reduced to one focus word,
 * results that say it are scored by how many asked words they share, and ties are broken by symbol
 * and then by unsaid words. When no focus can be formed, the question clause's overlap with each
 * result decides; when no result says the focus, the capability's own name may point to its main
 * result. A tie that stays unbroken gives nothing, so callers must handle an empty answer. Nothing
 * here keeps state between calls.
 */
#include "qv-engine/src/ask/choosing/target_output.hpp"

#include <algorithm>
#include <array>

#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

// Empty pieces, from a leading or doubled underscore, are dropped: "p_value" gives the normal
// forms of "p" and "value".
std::vector<std::string> symbol_pieces(std::string_view symbol) {
    std::vector<std::string> out;
    for (const std::string& piece : split_text(uni_lower(symbol), '_')) {
        if (!piece.empty()) out.push_back(normalize_word(piece));
    }
    return out;
}

// The wide test of what a result says: its text, the pieces of its symbol and the symbol whole, so
// "p_value" matches either as typed or by "value" alone.
WordSet output_word_set(const ProcedureOutput& out) {
    WordSet set;
    insert_content_words(set, reader_text(out));
    for (std::string& p : symbol_pieces(out.symbol)) set.insert(std::move(p));
    set.insert(normalize_word(uni_lower(out.symbol)));
    return set;
}

std::vector<std::string> head_of_text(std::string_view text) {
    std::vector<Token> tokens = tokenize_text(text);
    return read_name_phrase(tokens, 0, tokens.size()).head;
}

// The narrow test, against output_word_set: only the last word of the text's head phrase or a
// piece of the symbol counts. A word that merely qualifies the result does not name it.
bool output_names_word(const ProcedureOutput& out, const std::string& focus) {
    std::vector<std::string> head = head_of_text(reader_text(out));
    if (!head.empty() && normalize_word(head.back()) == focus) return true;
    for (const std::string& p : symbol_pieces(out.symbol)) {
        if (p == focus) return true;
    }
    return false;
}

// Unused places are empty strings and must come last, since the lookup stops at the first empty
// one. Words are compared exactly as spelled here, with no normalizing of the table.
struct EverydayWord {
    std::string_view word;
    std::array<std::string_view, 4> results;  // the result words it stands for, the likeliest first
};

// How people ask for a result without its name.
constexpr EverydayWord kEverydayWords[] = {
    {"far", {"distance", "range", "length", ""}},
    {"apart", {"distance", "range", "length", ""}},
    {"away", {"distance", "range", "length", ""}},
    {"extent", {"length", "distance", "width", ""}},
    {"big", {"area", "size", "height", "width"}},
    {"large", {"area", "size", "height", "width"}},
    {"wide", {"width", "swath", "", ""}},
    {"high", {"elevation", "height", "altitude", ""}},
    {"tall", {"height", "elevation", "", ""}},
    {"steep", {"slope", "gradient", "", ""}},
    {"deep", {"depth", "", "", ""}},
    {"direction", {"azimuth", "bearing", "direction", ""}},
    {"distorted", {"distortion", "", "", ""}},
    {"drain", {"catchment", "watershed", "", ""}},
    {"rough", {"ruggedness", "", "", ""}},
    {"rugged", {"ruggedness", "", "", ""}},
    {"circuitous", {"circuity", "detour", "", ""}},
};

// `score` counts the asked words the result says, `extra` the words of its text that were not
// asked. `symbol` points into the procedure's output, so a candidate must not outlive the
// procedure.
struct TargetCandidate {
    std::size_t score = 0;
    std::size_t extra = 0;
    const std::string* symbol = nullptr;
};

// Gives nothing for a result that lacks the focus word, however many other asked words it shares.
std::optional<TargetCandidate> score_target_candidate(const ProcedureOutput& out, const WordSet& words,
                                                      const std::string& focus,
                                                      const std::vector<std::string>& target_list,
                                                      const WordSet& target_set) {
    if (!words.count(focus)) return std::nullopt;
    TargetCandidate c;
    c.symbol = &out.symbol;
    // The list is used here, not the set, so a repeated asked word counts again; each candidate is
    // scored against the same list.
    for (const std::string& w : target_list) c.score += words.count(w);
    WordSet extra;
    for (std::string& w : content_words(reader_text(out))) {
        if (!target_set.count(w) && !is_dataset_word(w)) extra.insert(std::move(w));
    }
    // A lone capital letter in the text counts as an extra even if the question says it. The
    // "label " prefix holds a space, which keeps it apart from the ordinary words in the set.
    for (const Token& t : tokenize_text(reader_text(out))) {
        if (t.kind != TokenKind::Word) continue;
        std::u32string cps = code_points(t.text);
        if (cps.size() == 1 && uni_is_uppercase(cps[0])) extra.insert("label " + t.text);
    }
    c.extra = extra.size();
    return c;
}

// Compares the whole question clause, not just the asked phrase, with each result. Shared words
// are counted once each, as both sides are sets.
std::optional<std::string> overlap_path(const Procedure& p, const std::vector<Token>& tokens) {
    auto [start, end] = question_clause(tokens);
    WordSet question;
    for (std::size_t i = start; i < end && i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        std::string w = normalize_word(without_apostrophes(tokens[i].lower));
        if (is_stop_word(w) || is_dataset_word(w)) continue;
        question.insert(std::move(w));
    }
    if (p.outputs.empty()) return std::nullopt;
    std::vector<std::pair<std::size_t, const std::string*>> overlaps;
    for (const ProcedureOutput& out : p.outputs) {
        WordSet words;
        insert_content_words(words, reader_text(out));
        words.insert(normalize_word(uni_lower(out.symbol)));
        overlaps.emplace_back(count_shared_words(question, words), &out.symbol);
    }
    // With one result there is no rival to beat, so a single shared word is enough.
    if (overlaps.size() == 1) {
        if (overlaps[0].first > 0) return *overlaps[0].second;
        return std::nullopt;
    }
    std::stable_sort(overlaps.begin(), overlaps.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // The lead must be strict: overlaps of 2 and 1 choose the first, 2 and 2 choose nothing.
    if (overlaps[0].first > 0 && overlaps[0].first > overlaps[1].first) return *overlaps[0].second;
    return std::nullopt;
}

// Applies when the focus is the head word of the capability's name. The primary symbol is returned
// only if an output really carries it; failing that, a sole output is taken.
std::optional<std::string> name_path(const Procedure& p, const std::string& focus) {
    std::vector<std::string> head = head_of_text(p.name);
    if (head.empty() || normalize_word(head.back()) != focus) return std::nullopt;
    if (p.outputs.empty()) return std::nullopt;
    for (const ProcedureOutput& out : p.outputs) {
        if (out.symbol == p.primary) return p.primary;
    }
    if (p.outputs.size() == 1) return p.outputs[0].symbol;
    return std::nullopt;
}

}  // namespace

// Result words are tried in table order before outputs, so "big" finds an area even if a height is
// listed earlier among the outputs. What returns is the result word, not a symbol:
// find_target_output still has to match it.
std::optional<std::string> everyday_result_word(const Procedure& p, std::string_view w) {
    for (const EverydayWord& e : kEverydayWords) {
        if (e.word != w) continue;
        for (std::string_view result : e.results) {
            if (result.empty()) break;
            for (const ProcedureOutput& out : p.outputs) {
                if (output_word_set(out).count(std::string(result))) return std::string(result);
            }
        }
    }
    return std::nullopt;
}

bool is_everyday_result_word(std::string_view w) {
    return std::any_of(std::begin(kEverydayWords), std::end(kEverydayWords),
                       [&](const EverydayWord& e) { return e.word == w; });
}

// Coordinates is decided from the capability's name alone, before its outputs are looked at.
// NoResult means the word is in the name but heads no result; read_target_output keeps that answer
// only if some capability in the pack answers Coordinates for the same question.
BareNameAsks bare_name_asks(const Procedure& p, const std::vector<Token>& tokens) {
    // a word that labels the value after it ("UTM of latitude -33.45, ...")
    // names the point's coordinates, not the asked thing
    WordSet labels;
    // The sign or "=" may be a token of its own, so the number is looked for one or two places on:
    // in "latitude -33.45" the word is a label either way.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& next = tokens[i + 1];
        const bool number = next.kind == TokenKind::Number ||
                            (next.kind == TokenKind::Symbol && one_of(next.text, {"-", "\u2212", "+", "=", ":"}) &&
                             i + 2 < tokens.size() && tokens[i + 2].kind == TokenKind::Number);
        if (tokens[i].kind == TokenKind::Word && number) labels.insert(normalize_word(tokens[i].lower));
    }
    std::vector<std::string> words = target_words(tokens);
    std::erase_if(words, [&](const std::string& w) { return labels.count(w) != 0; });
    // target_words adds the pieces of a hyphenated word beside the whole, so such a word normally
    // counts as more than one and ends here.
    if (words.size() != 1) return BareNameAsks::Other;
    const std::string& word = words[0];
    const std::vector<Token> name = tokenize_text(p.name);
    // the coordinates a conversion gives stand after its last "to"
    std::size_t from = 0;
    // For a name such as "Geographic to UTM coordinates" the scan starts at "UTM", so the source
    // system is not taken for the result. A name without "to" is scanned from its start.
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i].lower == "to") from = i + 1;
    }
    const std::string coordinates = normalize_word("coordinates");
    bool said = false;
    for (std::size_t i = from; i < name.size(); ++i) {
        if (name[i].kind != TokenKind::Word) continue;
        const std::string w = normalize_word(name[i].lower);
        if (w == word) said = true;
        // The order matters: "coordinates" counts only at or after the asked word.
        if (said && w == coordinates) return BareNameAsks::Coordinates;
    }
    WordSet name_words;
    insert_content_words(name_words, p.name);
    if (!name_words.count(word)) return BareNameAsks::Other;
    // A result headed by the word, or with it in its symbol, can be found by the ordinary lookup,
    // so the answer is left to that.
    for (const ProcedureOutput& out : p.outputs) {
        if (output_names_word(out, word)) return BareNameAsks::Other;
    }
    return BareNameAsks::NoResult;
}

// A hyphenated word is followed by its pieces, so its last piece stands last and can become the
// focus in find_target_output.
std::vector<std::string> target_words(const std::vector<Token>& tokens) {
    std::vector<std::string> out;
    auto keep = [&out](std::string v) {
        if (!is_stop_word(v) && !is_dataset_word(v)) out.push_back(std::move(v));
    };
    for (const std::string& w : asked_words(tokens)) {
        keep(normalize_word(w));
        if (w.find('-') != std::string::npos) {
            for (const std::string& piece : split_text(w, '-')) {
                if (!piece.empty()) keep(normalize_word(piece));
            }
        }
    }
    return out;
}

std::optional<std::string> find_target_output(const Procedure& p, const std::vector<Token>& tokens, bool everyday) {
    std::vector<std::string> words = target_words(tokens);
    if (words.empty()) return overlap_path(p, tokens);
    // The word is replaced in place, keeping its position: a closing "far" becomes "distance" and
    // can then serve as the focus.
    for (std::string& w : words) {
        if (!everyday) break;
        if (std::optional<std::string> result = everyday_result_word(p, w)) w = std::move(*result);
    }
    std::string focus;
    if (words.size() == 1) {
        focus = words[0];
    } else {
        // The focus is the last asked word longer than one character, so "coordinate" is taken in
        // both "Z coordinate" and "coordinate Z". A single letter is the focus only when it is the
        // sole asked word.
        for (std::size_t i = words.size(); i-- > 0;) {
            if (utf8_length(words[i]) > 1) {
                focus = words[i];
                break;
            }
        }
        if (focus.empty()) return overlap_path(p, tokens);
    }
    WordSet target_set(words.begin(), words.end());

    std::vector<const ProcedureOutput*> candidates;
    for (const ProcedureOutput& out : p.outputs) {
        if (output_names_word(out, focus)) candidates.push_back(&out);
    }
    // "Mercator x and y of ...": where no result has the focus word (it
    // names the capability), a word of the asked phrase that is a result's
    // own symbol names that result (in the reader's reading: a documented
    // form's target stays as its form gives it)
    const bool focus_in_results = std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& out) {
        return output_word_set(out).count(focus) != 0;
    });
    // The outer loop follows the question's order, so "Mercator x and y" gives the result whose
    // symbol is x, the first one said.
    if (everyday && !focus_in_results) {
        for (const std::string& w : words) {
            for (const ProcedureOutput& out : p.outputs) {
                if (normalize_word(uni_lower(out.symbol)) == w) return out.symbol;
            }
        }
    }
    // No result is headed by the focus, so all compete; scoring still drops those that do not say
    // it anywhere.
    if (candidates.empty()) {
        for (const ProcedureOutput& out : p.outputs) candidates.push_back(&out);
    }
    std::vector<TargetCandidate> scored;
    for (const ProcedureOutput* out : candidates) {
        if (auto c = score_target_candidate(*out, output_word_set(*out), focus, words, target_set)) {
            scored.push_back(*c);
        }
    }
    if (scored.empty()) return name_path(p, focus);

    // First tie-break: for "hull area", a result "area" scores 1 and "convex hull area" scores 2,
    // so the second wins. `only` is meaningful just when a single candidate holds the best score.
    std::size_t best = 0;
    for (const TargetCandidate& c : scored) best = std::max(best, c.score);
    const TargetCandidate* only = nullptr;
    std::size_t at_best = 0;
    for (const TargetCandidate& c : scored) {
        if (c.score == best) {
            ++at_best;
            only = &c;
        }
    }
    if (at_best == 1) return *only->symbol;
    // "Area of the polygon ...": of results that all say the asked word
    // ("area", "area / convex hull area"), the one it is the symbol of
    const TargetCandidate* own = nullptr;
    std::size_t own_count = 0;
    for (const TargetCandidate& c : scored) {
        if (everyday && c.score == best && normalize_word(uni_lower(*c.symbol)) == focus) {
            ++own_count;
            own = &c;
        }
    }
    if (own_count == 1) return *own->symbol;
    // Last tie-break: for "area", both "area" and "convex hull area" score 1, but the second has
    // two unsaid words, so the plain one wins. Two plain results, or none, leave the question
    // undecided.
    const TargetCandidate* plain = nullptr;
    std::size_t plain_count = 0;
    for (const TargetCandidate& c : scored) {
        if (c.score == best && c.extra == 0) {
            ++plain_count;
            plain = &c;
        }
    }
    if (plain_count == 1) return *plain->symbol;
    return std::nullopt;
}

}  // namespace qv
