#include "qv-engine/src/ask/choosing/condition_clauses.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/leftover_checks.hpp"
#include "qv-engine/src/ask/placement/second_values.hpp"
#include "qv-engine/src/ask/placement/set_off_restatements.hpp"
#include "qv-engine/src/ask/reader/input_kinds.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

const Dimension kSpeed = whole_dimension({0, 1, -1, 0, 0, 0, 0, 0});

bool ends_clause(const Token& t) {
    return is_sentence_mark(t) || (t.kind == TokenKind::Symbol && one_of(t.text, {";", ":", ","}));
}

// The dimension of the quantity written at `k`, or none.
std::optional<Dimension> quantity_at(const std::vector<Token>& t, std::size_t k) {
    std::optional<UnitReading> unit = read_unit_tokens(t, k);
    if (!unit) unit = unit_written_in_full(t, k);
    if (!unit || is_dimensionless(unit->parsed.dim)) return std::nullopt;
    return unit->parsed.dim;
}

bool takes_kind(const ReaderContext& c, const Dimension& dim) {
    return takes_dimension(c.procedure, c.pack, dim) || gives_dimension(c.procedure, c.pack, dim);
}

// The words that name an input, a method or a result of the capability: its
// inputs', results' and name's words, and its keywords' where the question
// says the whole keyword ("Mercator sailing", never "sailing" alone beside
// another word of a way of going).
WordSet own_words(const ReaderContext& c) {
    WordSet own = capability_words(c.procedure, true);
    WordSet question;
    for (const Token& t : c.tokens) {
        if (t.kind == TokenKind::Word) insert_content_words(question, t.lower);
    }
    for (const std::string& k : c.procedure.keywords) {
        WordSet words;
        insert_content_words(words, k);
        if (std::all_of(words.begin(), words.end(), [&](const std::string& w) { return question.count(w) > 0; })) {
            own.insert(words.begin(), words.end());
        }
    }
    return own;
}

// "in hours of flight", "how many minutes", "how long": the question asks
// a time, which a speed beside a distance would give.
bool asks_a_time(const std::vector<Token>& t) {
    const Dimension time = whole_dimension({0, 0, 1, 0, 0, 0, 0, 0});
    for (std::size_t k = 1; k < t.size(); ++k) {
        if (t[k].kind != TokenKind::Word) continue;
        if (t[k].lower == "long" && t[k - 1].lower == "how") return true;
        if (!one_of(t[k - 1].lower, {"in", "many"})) continue;
        // the unit's word as the unit tables read it after a number ("hours")
        const std::vector<Token> said = tokenize_text("1 " + t[k].lower);
        std::optional<UnitReading> unit = read_unit_tokens(said, 0);
        if (!unit) unit = unit_written_in_full(said, 0);
        if (unit && dimension_eq(unit->parsed.dim, time)) return true;
    }
    return false;
}

// "by great-ellipse sailing", "by walking": a way of going said with "by",
// which without a word of going ("by the rhumb line", "3 by 3") is no
// condition of its own.
bool goes_by(const std::vector<Token>& t, std::size_t lead, std::size_t end) {
    if (t[lead].lower != "by") return false;
    for (std::size_t k = lead + 1; k < end; ++k) {
        const std::string& w = t[k].lower;
        if (t[k].kind == TokenKind::Word && w.size() > 5 && w.ends_with("ing")) return true;
    }
    return false;
}

// A word of the clause that names what the capability reads, does or
// gives; a compound ("great-ellipse") only where each piece does, and a
// name an input holds as written ("with WGS84").
bool names_own_word(const WordSet& own, const ValueReaderState& s, const Token& word) {
    const auto letters = [](std::string_view text) {
        std::string out;
        for (const char ch : uni_lower(text)) {
            if (ch != ' ' && ch != '-' && ch != '_') out += ch;
        }
        return out;
    };
    for (const NamedInput& named : s.candidate.inputs) {
        if (named.value.kind() == InputValue::Kind::Text && letters(named.value.as_text()) == letters(word.text)) return true;
    }
    for (const AssumedInput& assumed : s.candidate.assumed) {
        if (letters(assumed.value) == letters(word.text)) return true;
    }
    std::vector<std::string> pieces;
    std::string piece;
    for (const char ch : word.lower + "-") {
        if (ch != '-') {
            piece += ch;
        } else if (!piece.empty()) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (pieces.empty()) return false;
    bool any = false;
    for (const std::string& p : pieces) {
        WordSet words;
        insert_content_words(words, p);
        if (words.empty()) continue;
        any = true;
        if (std::none_of(words.begin(), words.end(), [&](const std::string& w) { return own.count(w) > 0; })) return false;
    }
    return any;
}

}  // namespace

void check_condition_clauses(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    // a speed no input or result of the capability takes, where a time is
    // asked, would turn the distance into that time: never said aside
    std::optional<bool> time_asked;  // looked for once, and only beside a speed
    for (const LeftoverValue& v : s.candidate.left_over) {
        if (!v.set_aside || v.position >= t.size() || t[v.position].kind != TokenKind::Number) continue;
        const std::optional<Dimension> dim = quantity_at(t, v.position);
        if (!dim || !dimension_eq(*dim, kSpeed) || takes_kind(c, *dim)) continue;
        if (!time_asked) time_asked = asks_a_time(t);
        if (!*time_asked) continue;
        s.candidate.doubt.push_back(v.text + " is a speed, and " + c.procedure.name +
                                    " takes none: the time the question asks for needs it");
        return;
    }
    // the clauses after the first value placed: the question's own
    std::size_t first_input = t.size();
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k].kind == TokenKind::Number && k < s.used.size() && s.used[k].use == TokenUse::Input) {
            first_input = k;
            break;
        }
    }
    std::optional<WordSet> own;  // built at the first clause of condition
    for (std::size_t lead = first_input; lead < t.size(); ++lead) {
        if (t[lead].kind != TokenKind::Word || (lead < s.used.size() && s.used[lead])) continue;
        std::size_t end = lead + 1;
        while (end < t.size() && !ends_clause(t[end])) ++end;
        if (!is_word_of(t[lead].lower, WordClass::Condition) && !goes_by(t, lead, end)) continue;
        // said of the values just placed ("to 48.86 N, 2.35 E allowing for
        // tides"), not of a noun of the story ("legs with drive times", "compare
        // with the PPP output")
        // (over a comma and the marks of a value: "344°, with")
        std::size_t before = lead;
        while (before > 0 && lead - before < 3 && one_of(t[before - 1].text, {",", "\u00b0", "\u2032", "\u2033", "'", "\""}) &&
               !(before - 1 < s.used.size() && s.used[before - 1])) {
            --before;
        }
        if (before == 0 || before - 1 >= s.used.size() || s.used[before - 1].use != TokenUse::Input) continue;
        // a formula's terms ("sum(z^2) with z the deviations") say how it is written
        if (s.formula[before - 1] || s.pasted[before - 1]) continue;
        const std::string clause = span_text(t, lead, end);
        if (!own) own = own_words(c);
        const bool by = t[lead].lower == "by";
        bool numbered = false, placed = false, names_own = false;
        std::optional<std::string> size_aside;
        for (std::size_t k = lead + 1; k < end; ++k) {
            if (t[k].kind == TokenKind::Number || t[k].kind == TokenKind::List) {
                numbered = true;
                const bool aside = k < s.used.size() && s.used[k].use == TokenUse::SetAside;
                if (!aside) placed = true;
                if (aside && quantity_at(t, k) && !size_aside) {
                    size_aside = t[k].text;
                    for (const LeftoverValue& v : s.candidate.left_over) {
                        if (v.position == k) size_aside = v.text;
                    }
                }
                continue;
            }
            if (t[k].kind != TokenKind::Word) continue;
            // a word that placed or chose something is the capability's
            if (k < s.used.size() && s.used[k]) {
                names_own = true;
                continue;
            }
            // the way of going itself ("sailing") says nothing of which way:
            // its qualifier does ("great-ellipse sailing", "Mercator sailing")
            if (by && k + 1 == end) continue;
            names_own = names_own || names_own_word(*own, s, t[k]);
        }
        // "with a 10 m cell size": a value of an input; "through 15° of
        // latitude": another rule's
        if (placed) continue;
        // "with a 3 knot current setting north", "including a 12 km detour":
        // a size of a thing that acts on the way, set aside for want of an input
        if (numbered && size_aside) {
            s.candidate.doubt.push_back("\"" + clause + "\" puts a condition (" + *size_aside + ") on the way or the " +
                                        "result that " + c.procedure.name + " has no input for");
            return;
        }
        if (!numbered && !names_own) {
            bool worded = false;
            for (std::size_t k = lead + 1; k < end; ++k) {
                worded = worded || (t[k].kind == TokenKind::Word && !is_stop_word(t[k].lower));
            }
            if (!worded) continue;
            s.candidate.doubt.push_back("\"" + clause + "\" puts a condition on the way or the result that " +
                                        c.procedure.name + " does not compute");
            return;
        }
    }
}

}  // namespace qv
