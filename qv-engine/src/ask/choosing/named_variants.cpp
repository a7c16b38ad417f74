#include "qv-engine/src/ask/choosing/named_variants.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "qv-engine/src/ask/choosing/negations.hpp"
#include "qv-engine/src/ask/notation/field_names.hpp"

namespace qv {

namespace {

// A word and its place: the normal form of each piece of the question's
// words ("Gi-star" gives "gi" and "star"), numbers and other signs as written.
struct Piece {
    std::string text;
    std::size_t token;
};

bool is_dash(std::string_view text) { return text == "-" || text == "\u2212" || text == "\u2013" || text == "\u2014"; }

// A bracket around one word: "Orthographic (ellipsoidal)" says
// "orthographic ellipsoidal"; a longer aside ("grid (north row first)")
// stays apart from the words around it.
bool brackets_one_word(const std::vector<Token>& tokens, std::size_t i) {
    const auto is = [&](std::size_t k, std::string_view text) { return k < tokens.size() && tokens[k].text == text; };
    const auto word = [&](std::size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Word; };
    if (is(i, "(")) return word(i + 1) && is(i + 2, ")");
    return is(i, ")") && i >= 2 && word(i - 1) && is(i - 2, "(");
}

// A dot inside a written name ("r.watershed", "gdal.DEMProcessing") joins
// its words as a blank would; one with a blank after it ends a sentence.
bool joins_dotted_name(const std::vector<Token>& tokens, std::size_t i) {
    return tokens[i].text == "." && i > 0 && i + 1 < tokens.size() && !tokens[i].space_before &&
           !tokens[i + 1].space_before && tokens[i - 1].kind == TokenKind::Word &&
           tokens[i + 1].kind == TokenKind::Word;
}

std::vector<Piece> pieces_of(const std::vector<Token>& tokens) {
    std::vector<Piece> out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::Word) {
            for (const std::string& piece : split_text(t.lower, '-')) {
                const std::string w = without_apostrophes(piece);
                if (!w.empty()) out.push_back({normalize_word(w), i});
            }
        } else if (!is_dash(t.text) && !brackets_one_word(tokens, i) && !joins_dotted_name(tokens, i)) {
            out.push_back({t.lower, i});
        }
    }
    return out;
}

// The rows weighed against each reading, each spelling as pieces, made once.
struct SpelledRow {
    const FieldName* row;
    std::vector<std::vector<std::string>> spellings;
};

const std::vector<SpelledRow>& spelled_rows() {
    static const std::vector<SpelledRow> rows = [] {
        std::vector<SpelledRow> all;
        for (const FieldName& f : field_names()) {
            if (!is_read_per_reading(f)) continue;
            SpelledRow row{&f, {}};
            for (const std::string& phrase : split_text(f.names, '|')) {
                std::vector<std::string> words;
                for (Piece& p : pieces_of(tokenize_text(phrase))) words.push_back(std::move(p.text));
                if (!words.empty()) row.spellings.push_back(std::move(words));
            }
            all.push_back(std::move(row));
        }
        return all;
    }();
    return rows;
}

// The spellings of those rows by their first word ("#" for those that begin
// with any number), each with its place in the table: a question's word is
// tried only against the spellings it can begin.
struct Spelling {
    std::size_t order = 0;
    const FieldName* row = nullptr;
    const std::vector<std::string>* words = nullptr;
};

const std::unordered_map<std::string, std::vector<Spelling>>& spellings_by_first_word() {
    static const std::unordered_map<std::string, std::vector<Spelling>> index = [] {
        std::unordered_map<std::string, std::vector<Spelling>> by_first;
        std::size_t order = 0;
        for (const SpelledRow& row : spelled_rows()) {
            for (const std::vector<std::string>& words : row.spellings) {
                by_first[words.front()].push_back(Spelling{order++, row.row, &words});
            }
        }
        return by_first;
    }();
    return index;
}

bool spelled_at(const std::vector<Token>& tokens, const std::vector<Piece>& pieces, std::size_t at,
                const std::vector<std::string>& words);

// The longest spelling that stands in the question from piece `at`, the
// first in the table among equally long ones; none when no spelling does.
std::optional<Spelling> longest_spelling_at(const std::vector<Token>& tokens, const std::vector<Piece>& pieces,
                                            std::size_t at) {
    std::optional<Spelling> best;
    auto weigh = [&](std::string_view first) {
        const auto& index = spellings_by_first_word();
        const auto it = index.find(std::string(first));
        if (it == index.end()) return;
        for (const Spelling& s : it->second) {
            const bool longer = !best || s.words->size() > best->words->size() ||
                                (s.words->size() == best->words->size() && s.order < best->order);
            if (longer && spelled_at(tokens, pieces, at, *s.words)) best = s;
        }
    };
    weigh(pieces[at].text);
    if (tokens[pieces[at].token].kind == TokenKind::Number) weigh("#");
    return best;
}

bool lists_key(std::string_view keys, std::string_view key) {
    const std::vector<std::string> listed = split_text(keys, ' ');
    return std::find(listed.begin(), listed.end(), key) != listed.end();
}

// A name said right after a negation ("no edge correction", "not Gi*") is
// no request for it: the negations are read elsewhere.
bool negated_before(const std::vector<Token>& tokens, std::size_t first) {
    for (std::size_t back = 1; back <= 3 && back <= first; ++back) {
        const Token& t = tokens[first - back];
        if (t.kind != TokenKind::Word) return false;
        if (is_meaning_changing_word(without_apostrophes(t.lower))) return true;
        // "not the plain Gi"
        if (!one_of(t.lower, {"a", "an", "the", "any", "plain", "ordinary", "simple", "usual"})) return false;
    }
    return false;
}

// A name whose value the question states as a result already had ("Geary's
// C came out 0.8; now Moran's I ..."): context, not what it asks for.
bool stated_as_result(const std::vector<Token>& tokens, std::size_t last) {
    std::size_t k = last + 1;
    const auto word = [&](std::size_t j, std::string_view w) { return j < tokens.size() && tokens[j].lower == w; };
    if (word(k, "came") && word(k + 1, "out")) {
        k += 2;
    } else if (word(k, "turned") && word(k + 1, "out")) {
        k += 2;
    } else if (word(k, "was") || word(k, "were") || word(k, "gave") || word(k, "returned") || word(k, "=") ||
               word(k, "of") || word(k, "is")) {
        k += 1;
    } else {
        return false;
    }
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Number) return false;
    // the statement ends with its value ("0.8;", "0.8, now"): "of 4 values" counts what follows
    return k + 1 == tokens.size() || one_of(tokens[k + 1].text, {";", ".", ",", "!"});
}

// Whether the spelling stands in the question from piece `at` ("#" for any number).
bool spelled_at(const std::vector<Token>& tokens, const std::vector<Piece>& pieces, std::size_t at,
                const std::vector<std::string>& words) {
    if (at + words.size() > pieces.size()) return false;
    for (std::size_t k = 0; k < words.size(); ++k) {
        const Piece& p = pieces[at + k];
        if (words[k] == "#" ? tokens[p.token].kind != TokenKind::Number : p.text != words[k]) return false;
    }
    return true;
}

// Whether the row names a method the capability computes: a convention it
// follows restates how it reads its values and names no method.
bool names_method_of(const FieldName& f, std::string_view key) {
    return f.kind != FieldKind::Convention && computes(f, key);
}

// "I might be wrong to ask here": a doubt whose subject is the person and
// whose object is the asking doubts no value the question gives.
bool doubts_the_asking(const std::vector<Token>& tokens, std::size_t first, std::size_t last) {
    if (first == 0 || !one_of(tokens[first - 1].lower, {"i", "we"})) return false;
    const auto word = [&](std::size_t j) -> std::string_view {
        return j < tokens.size() ? std::string_view(tokens[j].lower) : std::string_view();
    };
    const std::size_t k = last + 1;
    if (word(k) == "to") return one_of(word(k + 1), {"ask", "post", "bother", "write", "put", "be"});
    return one_of(word(k), {"asking", "posting", "here"}) || (word(k) == "in" && word(k + 1) == "asking");
}

// Whether two rows are computed by a capability in common.
bool same_capability(const FieldName& a, const FieldName& b) {
    for (std::string_view key : split_text(a.computes, ' ')) {
        if (!key.empty() && key.find('=') == std::string_view::npos && lists_key(b.computes, key)) return true;
    }
    return false;
}

// The rows the question names, the longest spelling at each place winning
// ("local Moran's I" is the local statistic, not "Moran's I"); a spelling
// that starts just after a negation names nothing.
std::vector<const FieldName*> find_named_rows(const std::vector<Token>& tokens) {
    const std::vector<Piece> pieces = pieces_of(tokens);
    std::vector<const FieldName*> named;
    for (std::size_t at = 0; at < pieces.size();) {
        const std::optional<Spelling> spelled = longest_spelling_at(tokens, pieces, at);
        const std::size_t longest = spelled ? spelled->words->size() : 0;
        // a spelling of the same capability that begins inside this one and
        // runs past it names the thing more exactly ("local G-star" is Gi*,
        // its "local G" only the way there)
        std::size_t overtaken = 0;
        for (std::size_t k = at + 1; k < at + longest && !overtaken; ++k) {
            const std::optional<Spelling> later = longest_spelling_at(tokens, pieces, k);
            if (later && k + later->words->size() > at + longest && same_capability(*spelled->row, *later->row)) {
                overtaken = k;
            }
        }
        if (overtaken) {
            at = overtaken;
            continue;
        }
        const FieldName* best = spelled ? spelled->row : nullptr;
        const bool story = best && best->kind == FieldKind::Convention &&
                           doubts_the_asking(tokens, pieces[at].token, pieces[at + longest - 1].token);
        if (best && !story && !negated_before(tokens, pieces[at].token) &&
            !stated_as_result(tokens, pieces[at + longest - 1].token)) {
            if (std::find(named.begin(), named.end(), best) == named.end()) named.push_back(best);
        }
        at += longest ? longest : 1;
    }
    return named;
}

// Every capability weighed for one question asks for the same rows: they are
// found once per question, keyed by its words, and kept for the next reading.
const std::vector<const FieldName*>& named_rows(const std::vector<Token>& tokens) {
    thread_local std::string question;
    thread_local std::vector<const FieldName*> rows;
    std::string words;
    for (const Token& t : tokens) {
        words += t.lower;
        words += static_cast<char>('0' + static_cast<int>(t.kind));
        words += '\x1f';
    }
    if (words != question) {
        rows = find_named_rows(tokens);
        question = std::move(words);
    }
    return rows;
}

std::string named_doubt(const FieldName& v) {
    if (v.kind == FieldKind::Convention) {
        return "the question reads its values with " + std::string(v.writes) + ", which this capability does not";
    }
    return "the question names " + std::string(v.writes) + ", which this capability does not compute";
}

// Edges written with a length other than 1 ("0-1 2.5; 1-2 3"); edges in
// another form are taken to carry lengths.
bool edges_have_lengths(const ValueReaderState& s, const Procedure& p) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "edges") continue;
        auto filled = s.filled.find(in.symbol);
        if (filled == s.filled.end()) continue;
        if (filled->second.kind() != InputValue::Kind::Text) return true;
        for (const std::string& edge : split_text(filled->second.as_text(), ';')) {
            std::vector<std::string> fields = split_text(edge, ' ');
            std::erase(fields, "");
            if (fields.size() >= 2 && fields.back() != "1") return true;
        }
    }
    return false;
}

// Whether one of the row's spellings stands right beside an "or" whose
// other side is a word of this capability's own name ("geodesic or rhumb
// destination"): the person offers the two methods, and that choice is
// weighed as an offer of two, not as a method named against this one.
bool offered_beside_or(const std::vector<Token>& tokens, const FieldName& v, std::string_view own_name) {
    const std::vector<Piece> question = pieces_of(tokens);
    const std::vector<Piece> name = pieces_of(tokenize_text(own_name));
    auto in_own_name = [&](const Piece& p) {
        return std::any_of(name.begin(), name.end(), [&](const Piece& n) { return n.text == p.text; });
    };
    const auto row = std::find_if(spelled_rows().begin(), spelled_rows().end(),
                                  [&](const SpelledRow& r) { return r.row == &v; });
    if (row == spelled_rows().end()) return false;
    for (std::size_t k = 1; k + 1 < question.size(); ++k) {
        if (question[k].text != "or") continue;
        for (const std::vector<std::string>& spelling : row->spellings) {
            if ((spelling.back() == question[k - 1].text && in_own_name(question[k + 1])) ||
                (spelling.front() == question[k + 1].text && in_own_name(question[k - 1]))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool names_own_method(const std::vector<Token>& tokens, std::string_view key) {
    const std::vector<const FieldName*>& named = named_rows(tokens);
    return std::any_of(named.begin(), named.end(), [&](const FieldName* v) { return names_method_of(*v, key); });
}

void read_own_conventions(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Piece> pieces = pieces_of(c.tokens);
    for (std::size_t at = 0; at < pieces.size();) {
        const std::optional<Spelling> spelled = longest_spelling_at(c.tokens, pieces, at);
        const std::vector<std::string>* longest = spelled ? spelled->words : nullptr;
        const FieldName* best = spelled ? spelled->row : nullptr;
        if (!best) {
            ++at;
            continue;
        }
        const std::size_t n = longest->size();
        const std::size_t first = pieces[at].token, last = pieces[at + n - 1].token;
        // whole tokens only: "counter-clockwise from north" is no "clockwise from north"
        const bool whole = (at == 0 || pieces[at - 1].token != first) &&
                           (at + n == pieces.size() || pieces[at + n].token != last);
        if (whole && best->kind == FieldKind::Convention && computes(*best, c.procedure.key) &&
            !negated_before(c.tokens, first)) {
            // its words and the numbers it spells ("row 0") are read; a value
            // it only frames ("012 true", "243° (true)") stays to be placed,
            // and a sign in it ("√2 × cell size") is no word of the question
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t t = pieces[at + k].token;
                const bool spelled = (*longest)[k] != "#";
                if (c.tokens[t].kind == TokenKind::Word || (spelled && c.tokens[t].kind == TokenKind::Number)) {
                    s.formula[t] = true;
                    s.used[t] = TokenUse::Choice;
                } else if (spelled && c.tokens[t].kind == TokenKind::Symbol) {
                    s.formula[t] = true;
                }
            }
        }
        at += n;
    }
}

void check_named_variants(ValueReaderState& s, const ReaderContext& c) {
    const std::string& key = c.procedure.key;
    const std::vector<const FieldName*>& named = named_rows(c.tokens);
    if (named.empty()) return;
    // a method the question names that this capability computes: the other
    // methods named beside it ("Moran's I ... its LISA") do not doubt it
    const bool own = std::any_of(named.begin(), named.end(), [&](const FieldName* v) { return names_method_of(*v, key); });
    // two interpolators named give the one estimate two ways ("kriging, or IDW
    // if kriging needs more"): which one is asked is not read
    for (const FieldName* v : named) {
        if (v->kind != FieldKind::Interpolation || !names_method_of(*v, key)) continue;
        for (const FieldName* w : named) {
            if (w == v || w->kind != FieldKind::Interpolation || computes(*w, key)) continue;
            s.candidate.doubt.push_back("the question names " + std::string(v->writes) + " and " +
                                        std::string(w->writes) + ", and which one it asks for is not read");
            return;
        }
    }
    for (const FieldName* v : named) {
        if (computes(*v, key)) {
            // a choice of this capability the name selects ("Gi*": statistic gi_star)
            for (const ProcedureInput& in : c.procedure.inputs) {
                const std::string_view choice = in.type == "choice" ? choice_of(*v, in.symbol) : std::string_view{};
                if (choice.empty()) continue;
                auto filled = s.filled.find(in.symbol);
                if (filled == s.filled.end()) {
                    s.filled.insert_or_assign(in.symbol, InputValue::text(std::string(choice)));
                } else if (filled->second.kind() != InputValue::Kind::Text || filled->second.as_text() != choice) {
                    s.candidate.doubt.push_back("several values of " + in.symbol + " are written");
                    return;
                }
            }
            continue;
        }
        const bool rival = v->rivals == "*" || lists_key(v->rivals, key);
        const bool computed = is_computed(*v);
        if (!rival || (v->weighted_edges && !edges_have_lengths(s, c.procedure))) continue;
        // a method named beside this capability's own is context; a variant
        // this program does not compute never is, nor a convention that every
        // capability but those following it doubts ("from grid north" of a rhumb line)
        if (own && computed && !(v->kind == FieldKind::Convention && v->rivals == "*")) continue;
        if (offered_beside_or(c.tokens, *v, c.procedure.name)) continue;
        s.candidate.names_another_method = computed;
        s.candidate.doubt.push_back(named_doubt(*v));
        return;
    }
}

}  // namespace qv
