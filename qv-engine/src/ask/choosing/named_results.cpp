#include "qv-engine/src/ask/choosing/named_results.hpp"

#include <algorithm>
#include <unordered_map>

#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

// The output's own name: its meaning before an explanation (":") or an
// aside ("("): "slope" of "slope (degrees)", "standard distance" of
// "standard distance: root-mean-square distance ...".
std::string_view own_name(const ProcedureOutput& out) {
    std::string_view m = out.meaning;
    const std::size_t cut = m.find_first_of(":(");
    return cut == std::string_view::npos ? m : m.substr(0, cut);
}

// A symbol's words: itself, its pieces, and each piece without the digits
// that number it ("lat" of "lat2").
void insert_symbol_words(WordSet& set, std::string_view symbol) {
    const std::string lower = uni_lower(symbol);
    set.insert(normalize_word(lower));
    for (const std::string& piece : split_text(lower, '_')) {
        if (piece.empty()) continue;
        set.insert(normalize_word(piece));
        const std::size_t digits = piece.find_last_not_of("0123456789");
        if (digits != std::string::npos && digits + 1 < piece.size()) set.insert(normalize_word(piece.substr(0, digits + 1)));
    }
    // a short form of a field is named by its long one too ("lat": latitude)
    WordSet longer;
    for (const std::string& w : set) {
        if (std::string_view l = long_form_of(w); !l.empty()) longer.insert(normalize_word(l));
    }
    set.insert(longer.begin(), longer.end());
}

// The words an output is named by: those of its own name, and all it is
// known by.
struct OutputWords {
    WordSet own;
    WordSet known;
};

OutputWords make_output_words(const ProcedureOutput& out) {
    OutputWords words;
    for (const std::string& w : result_naming_words(label_words(own_name(out)))) words.own.insert(w);
    insert_symbol_words(words.own, out.symbol);
    words.known = words.own;
    for (const std::string& w : result_naming_words(label_words(out.meaning))) words.known.insert(w);
    for (const std::string& w : result_naming_words(label_words(reader_text(out)))) words.known.insert(w);
    return words;
}

// Every reading matches the asked words against the results of every
// capability: an output's words are made once per symbol and texts on each
// thread and kept (a few thousand outputs at most).
const OutputWords& output_words(const ProcedureOutput& out) {
    constexpr std::size_t kKeptOutputs = 8192;
    thread_local std::unordered_map<std::string, OutputWords> made;
    std::string key = out.symbol;
    key += '\x1f';
    key += out.meaning;
    key += '\x1f';
    key += reader_text(out);
    if (const auto it = made.find(key); it != made.end()) return it->second;
    if (made.size() >= kKeptOutputs) made.clear();
    return made.emplace(std::move(key), make_output_words(out)).first->second;
}

const WordSet& own_words(const ProcedureOutput& out) { return output_words(out).own; }

const WordSet& known_words(const ProcedureOutput& out) { return output_words(out).known; }

std::size_t count_in(const std::vector<std::string>& named, const WordSet& set) {
    return static_cast<std::size_t>(
        std::count_if(named.begin(), named.end(), [&](const std::string& w) { return set.count(w) != 0; }));
}

// What an own name is of: "the mean centre" of "x of the mean centre";
// empty when it is of nothing.
std::string_view what_it_is_of(const ProcedureOutput& out) {
    std::string_view name = own_name(out);
    const std::size_t of = name.find(" of ");
    return of == std::string_view::npos ? std::string_view{} : name.substr(of + 4);
}

bool is_determiner(std::string_view w) {
    return one_of(w, {"the", "a", "an", "its", "their", "his", "her", "our", "my", "your", "this", "that"});
}

// Words that relate the phrase to something else end it.
bool ends_named_phrase(std::string_view w) {
    return one_of(w, {"of", "for", "at", "from", "to", "between", "on", "near", "with", "by", "using", "and", "or",
                      "than", "please", "if", "when", "where", "which", "that", "thanks", "not", "but"});
}

bool is_restricting_word(std::string_view w) { return one_of(w, {"only", "just", "solely", "merely", "exclusively"}); }

// The token after `i` closes the clause: the end, a mark, or "please".
bool closes_clause(const std::vector<Token>& tokens, std::size_t i) {
    if (i >= tokens.size()) return true;
    const Token& t = tokens[i];
    if (t.kind == TokenKind::Symbol) return t.text != "%" && t.text != "-" && t.text != "'";
    return t.kind == TokenKind::Word && one_of(t.lower, {"please", "thanks"});
}

// The word at `i` opens its clause ("..., only northing", "Just the Z"),
// rather than modifying a verb before it ("the export only has UTM").
bool opens_clause(const std::vector<Token>& tokens, std::size_t i) {
    if (i == 0) return true;
    const Token& t = tokens[i - 1];
    return t.kind == TokenKind::Symbol && one_of(t.text, {".", ",", ":", ";", "(", "-", "!", "?"});
}

// "only the northing", "just need the Z coordinate", "only northing,":
// the words after the restricting word, from its last determiner on.
std::vector<std::string> words_after(const std::vector<Token>& tokens, std::size_t i,
                                     std::vector<std::string>* said = nullptr, std::vector<std::string>* wide = nullptr) {
    std::vector<std::string> words;
    std::size_t k = i + 1;
    bool determiner = false;
    for (; k < tokens.size() && words.size() < 8; ++k) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Symbol && t.text == "%") {
            words.push_back("percent");
            continue;
        }
        // "the lat/long": the first of results joined by a slash heads
        if (t.kind == TokenKind::Symbol && t.text == "/" && !words.empty()) break;
        if (t.kind != TokenKind::Word) break;
        if (ends_named_phrase(t.lower)) break;
        if (is_determiner(t.lower)) {
            words.clear();
            determiner = true;
            continue;
        }
        words.push_back(without_apostrophes(t.lower));
        if (said && determiner) said->push_back(words.back());
    }
    // the whole phrase, through what the result is of or from ("the
    // longitude of the cell centre", "the meridian distance from the equator
    // to lat2"), to the end of its clause
    if (wide) {
        *wide = words;
        for (std::size_t j = k; j < tokens.size() && wide->size() < 16; ++j) {
            const Token& t = tokens[j];
            if (t.kind != TokenKind::Word) break;
            if (one_of(t.lower, {"please", "thanks", "and", "or", "but", "if", "when", "where", "which", "that"})) break;
            if (!is_determiner(t.lower)) wide->push_back(without_apostrophes(t.lower));
        }
    }
    // a phrase of numbers ("only 3 points") counts what it names, and one
    // without a determiner ("just north of") is an adverb's unless it ends
    // the clause; a number after the named words writes the result's symbol
    // ("only the representative fraction 1/S")
    if (k < tokens.size() && tokens[k].kind == TokenKind::Number && (words.empty() || !determiner)) return {};
    if (!determiner && (!closes_clause(tokens, k) || !opens_clause(tokens, i))) return {};
    return words;
}

// "the northing alone", "northing only.": the words before it, back to a
// determiner or a mark; none after a number ("3 points only").
std::vector<std::string> words_before(const std::vector<Token>& tokens, std::size_t i) {
    if (!closes_clause(tokens, i + 1)) return {};
    std::size_t k = i;
    while (k > 0 && i - k < 8 && tokens[k - 1].kind == TokenKind::Word && !is_determiner(tokens[k - 1].lower) &&
           !ends_named_phrase(tokens[k - 1].lower)) {
        --k;
    }
    if (k > 0 && tokens[k - 1].kind == TokenKind::Number) return {};
    std::vector<std::string> words;
    for (std::size_t j = k; j < i; ++j) words.push_back(without_apostrophes(tokens[j].lower));
    return words;
}

}  // namespace

std::vector<std::string> result_naming_words(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // "per cent" is one word, as "percent" writes it
        if (w == "per" && i + 1 < words.size() && words[i + 1] == "cent") {
            out.push_back("percent");
            ++i;
            continue;
        }
        for (const std::string& piece : split_text(w, '-')) {
            if (piece.empty()) continue;
            std::string n = normalize_word(piece);
            if (is_stop_word(n) || is_dataset_word(n)) continue;
            if (std::string_view l = long_form_of(n); !l.empty()) n = normalize_word(l);
            out.push_back(std::move(n));
        }
    }
    return out;
}

ResultMatch match_result(const ProcedureOutput& out, const std::vector<std::string>& named) {
    const OutputWords& words = output_words(out);
    return ResultMatch{count_in(named, words.own), count_in(named, words.known)};
}

bool own_name_holds(const ProcedureOutput& out, const std::vector<std::string>& named) {
    return count_in(named, own_words(out)) == named.size();
}

std::optional<std::string> result_named(const Procedure& p, const std::vector<std::string>& named) {
    if (named.empty()) return std::nullopt;
    std::vector<ResultMatch> matches;
    ResultMatch best;
    for (const ProcedureOutput& out : p.outputs) {
        matches.push_back(match_result(out, named));
        best = std::max(best, matches.back());
    }
    if (best.own == 0) return std::nullopt;
    std::vector<const ProcedureOutput*> tied;
    for (std::size_t i = 0; i < p.outputs.size(); ++i) {
        if (matches[i] == best) tied.push_back(&p.outputs[i]);
    }
    if (tied.size() == 1) return tied[0]->symbol;
    const std::string_view of = what_it_is_of(*tied[0]);
    const bool parts_of_one = !of.empty() && std::all_of(tied.begin(), tied.end(), [&](const ProcedureOutput* o) {
        return what_it_is_of(*o) == of;
    });
    // the parts are named only when the words name the thing they are of
    if (!parts_of_one) return std::nullopt;
    const std::vector<std::string> of_words = result_naming_words(label_words(of));
    const WordSet of_set(of_words.begin(), of_words.end());
    if (count_in(named, of_set) == 0) return std::nullopt;
    return tied[0]->symbol;
}

std::optional<std::string> result_named_exactly(const Procedure& p, const std::vector<std::string>& words) {
    std::vector<std::string> said;
    for (const std::string& w : words) said.push_back(normalize_word(w));
    std::optional<std::string> found;
    for (const ProcedureOutput& out : p.outputs) {
        std::vector<std::string> name;
        for (const std::string& w : label_words(own_name(out))) name.push_back(normalize_word(w));
        while (!name.empty() && name.back().empty()) name.pop_back();
        if (name.empty() || name != said) continue;
        if (found) return std::nullopt;
        found = out.symbol;
    }
    return found;
}

std::vector<std::string> words_naming_no_result(const Procedure& p, const std::vector<std::string>& named) {
    WordSet known;
    insert_content_words(known, p.name);
    for (const ProcedureOutput& out : p.outputs) {
        const WordSet& words = known_words(out);
        known.insert(words.begin(), words.end());
    }
    std::vector<std::string> out;
    for (const std::string& w : named) {
        if (!known.count(w) && !parse_unit(w)) out.push_back(w);
    }
    return out;
}

std::optional<std::string> result_named_in_a_phrase(const Procedure& p, const std::vector<Token>& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const bool opens = i == 0 || (tokens[i - 1].kind == TokenKind::Symbol &&
                                      (tokens[i - 1].text == ":" || is_sentence_mark(tokens[i - 1])));
        if (!opens || tokens[i].kind != TokenKind::Word) continue;
        std::size_t end = i;
        while (end < tokens.size() && tokens[end].kind == TokenKind::Word) ++end;
        const NamePhrase phrase = read_name_phrase(tokens, i, end);
        if (phrase.head.empty()) continue;
        std::size_t head = i;
        while (head < end && without_apostrophes(tokens[head].lower) != phrase.head[0]) ++head;
        const std::size_t after = head + phrase.head.size();
        if (after < tokens.size() && tokens[after].kind == TokenKind::Number) continue;
        // words of the capability's own name name it, not one of its results
        WordSet name;
        insert_content_words(name, p.name);
        const std::vector<std::string> named = result_naming_words(phrase.head);
        const bool beyond_name = std::any_of(named.begin(), named.end(), [&](const std::string& w) {
            return name.count(w) == 0;
        });
        if (!beyond_name) continue;
        const std::optional<std::string> symbol = result_named(p, named);
        if (!symbol) continue;
        for (const ProcedureOutput& out : p.outputs) {
            if (out.symbol == *symbol && own_name_holds(out, named)) return symbol;
        }
    }
    return std::nullopt;
}

std::vector<std::string> asked_unit_phrase(const std::vector<Token>& tokens) {
    const auto [verb, end] = question_clause(tokens);
    std::vector<std::string> words;
    for (std::size_t i = verb; i < end && i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || tokens[i].lower != "in") continue;
        for (std::size_t k = i + 1; k < end && k < tokens.size() && k <= i + 2; ++k) {
            if (tokens[k].kind == TokenKind::Symbol && tokens[k].text == "%") words.push_back("percent");
            if (tokens[k].kind != TokenKind::Word) break;
            words.push_back(without_apostrophes(tokens[k].lower));
        }
    }
    return words;
}

RestrictedResult restricted_result_words(const std::vector<Token>& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        RestrictedResult r;
        if (is_restricting_word(tokens[i].lower)) {
            r.words = words_after(tokens, i, &r.said, &r.wide);
            r.opens = opens_clause(tokens, i);
            if (r.said.empty()) r.said = r.words;
            // "just the slope and the wetness index": each result joined by
            // "and" is named as well
            std::size_t k = i + 1;
            while (k < tokens.size() && tokens[k].kind == TokenKind::Word && !ends_named_phrase(tokens[k].lower)) ++k;
            if (!r.words.empty() && k + 1 < tokens.size() && tokens[k].lower == "and" &&
                is_determiner(tokens[k + 1].lower)) {
                std::vector<std::string> more;
                words_after(tokens, k, &more);
                r.said.insert(r.said.end(), more.begin(), more.end());
            }
        }
        if (r.words.empty() && (tokens[i].lower == "alone" || tokens[i].lower == "only")) {
            r.words = words_before(tokens, i);
            r.opens = true;
        }
        if (!result_naming_words(r.words).empty()) return r;
    }
    return {};
}

}  // namespace qv
