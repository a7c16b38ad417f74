/*
 * Decides whether numbers left over from an earlier pass are the count of things to be placed
 * among a list of places, and whether some merely repeat such a count. The public placing function
 * runs the per-number test on each candidate, and that test sizes the matching list from what the
 * shared state has already filled, so the list must be read before this runs. The result goes back
 * as a row and column pair plus the rows read; the state itself changes only in its marks of used
 * tokens.
 */
#include "qv-engine/src/ask/placement/placed_count.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "qv-engine/src/ask/placement/leftover_numbers.hpp"
#include "qv-engine/src/ask/reader/input_kinds.hpp"

namespace qv {

namespace {

// The number of items of the list input whose meaning names `thing`, when
// that list is read; 0 otherwise.
std::size_t places_for(const ValueReaderState& s, const Procedure& p, const std::string& thing) {
    for (const ProcedureInput& list : p.inputs) {
        if (list.type != "vector") continue;
        bool names = false;
        // The list's words are normalized but the thing is compared as given, so it must already
        // be in normal form.
        for (const std::string& w : content_words(list.meaning)) names = names || normalize_word(w) == thing;
        if (!names) continue;
        const auto read = s.filled.find(list.symbol);
        // The first list that names the thing settles the answer: if it is unread or not held as
        // JSON, later lists are not tried, and the 0 makes the caller refuse the number.
        if (read == s.filled.end() || read->second.kind() != InputValue::Kind::Json) return 0;
        return read->second.as_json().items.size();
    }
    return 0;
}

// The nouns a number counts, in normal form: the words right after it, and
// the word after "of" ("2 columns of pixels"); none after a unit.
std::vector<std::string> counted_nouns(const std::vector<Token>& tokens, std::size_t position) {
    std::vector<std::string> out;
    if (read_unit_tokens(tokens, position)) return out;
    for (std::size_t k = position + 1; k < tokens.size() && k <= position + 3; ++k) {
        if (tokens[k].kind != TokenKind::Word || is_stop_word(tokens[k].lower)) break;
        out.push_back(normalize_word(tokens[k].lower));
        // Without "of" the walk stops after one word, so "2 new water points" gives just "new". In
        // "2 columns of pixels" the step over "of" lands on "pixels", giving both nouns.
        if (k + 2 >= tokens.size() || tokens[k + 1].lower != "of") break;
        ++k;
    }
    return out;
}

}  // namespace

bool counts_placed_things(const ValueReaderState& s, const ReaderContext& c, const ProcedureInput& in,
                          std::size_t position) {
    if (position >= c.tokens.size() || in.type != "integer") return false;
    const InputKind kind = input_kind(c.pack, in);
    if (kind.kind != InputQuantity::Count || kind.counts.empty()) return false;
    const double value = c.tokens[position].value;
    if (std::isnan(value) || value < 1.0 || value != std::trunc(value)) return false;
    const std::size_t places = places_for(s, c.procedure, kind.counts);
    // The bound is strict: with 5 places, 2 or 4 can be the count but 5 cannot, and a list of one
    // item admits no count at all.
    if (places == 0 || value >= static_cast<double>(places)) return false;
    if (read_unit_tokens(c.tokens, position)) return false;
    const std::vector<std::string> counted = counted_nouns(c.tokens, position);
    // after a word of its own ("buy 2", "depot 2") it counts only where a noun
    // follows it ("build 2 recycling centres") or it ends its sentence and
    // that word follows no article or preposition, as an item's name would
    // ("for depot 2", "the crew 3")
    if (position > 0 && c.tokens[position - 1].kind == TokenKind::Word && !is_stop_word(c.tokens[position - 1].lower) &&
        counted.empty()) {
        // "we can buy 2." passes here: the number ends its sentence, "can" is no article or
        // preposition, and "buy" has no capital. A capitalized word before the number is taken as
        // a name and refuses it.
        const bool ends = position + 1 >= c.tokens.size() || one_of(c.tokens[position + 1].text, {".", "?", "!"});
        const bool named = position >= 2 && one_of(c.tokens[position - 2].lower,
                                                  {"a", "an", "the", "of", "in", "on", "at", "to", "for", "by", "with",
                                                   "from", "into", "per", "over", "under", "near", "beside", "via"});
        const bool capital = c.tokens[position - 1].text[0] >= 'A' && c.tokens[position - 1].text[0] <= 'Z';
        if (!ends || named || capital) return false;
    }
    if (position + 1 < c.tokens.size() && c.tokens[position + 1].text == "%") return false;
    InputKind people;
    people.kind = InputQuantity::Population;
    for (const std::string& noun : counted) {
        if (counts_inputs_thing(people, noun)) return false;
    }
    // A context found around the number speaks against the count unless that same word stands
    // within the three tokens after it, where it is the thing being counted.
    const std::string context = context_of_number(c.tokens, position, c.procedure, c.index);
    if (context.empty()) return true;
    // the noun it counts is no other kind of context
    for (std::size_t k = position + 1; k < c.tokens.size() && k <= position + 3; ++k) {
        if (c.tokens[k].lower == context) return true;
    }
    return false;
}

CountPlacement place_count_of_placed_things(ValueReaderState& s, const ReaderContext& c, const std::vector<CountRow>& rows,
                                            const std::vector<CountColumn>& open,
                                            const std::vector<std::pair<std::size_t, const ProcedureInput*>>& placed) {
    CountPlacement out;
    if (rows.empty()) return out;
    const std::vector<Token>& tokens = c.tokens;
    std::optional<CountColumn> col;
    for (const CountColumn& cl : open) {
        if (!cl.input->required) continue;
        // A second required input makes the choice ambiguous, so none is kept; optional inputs do
        // not matter.
        if (col) {
            col.reset();
            break;
        }
        col = cl;
    }
    const double value = tokens[rows[0].position].value;
    const bool counts = col && std::all_of(rows.begin(), rows.end(), [&](const CountRow& r) {
        return r.unscored && r.plain && tokens[r.position].value == value &&
               counts_placed_things(s, c, *col->input, r.position);
    });
    if (counts) {
        out.pair = std::make_pair(rows[0].row, col->column);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            out.rows_read.push_back(rows[k].row);
            // The first row is left unmarked because it is handed back in the pair; its repeats
            // are marked so that they are not left over again.
            if (k > 0) s.used[rows[k].position] = TokenUse::Input;
        }
        return out;
    }
    // the count already read from other words, said again
    for (const CountRow& r : rows) {
        // Here rows are judged one by one, so with 2 already read as the count, leftovers 2 and 3
        // give one repeat and one number left alone.
        if (!r.plain) continue;
        const double v = tokens[r.position].value;
        bool again = std::any_of(placed.begin(), placed.end(), [&](const auto& p) {
            return tokens[p.first].value == v && counts_placed_things(s, c, *p.second, r.position);
        });
        for (const ProcedureInput& in : c.procedure.inputs) {
            if (again) break;
            const auto read = s.filled.find(in.symbol);
            if (read == s.filled.end() || read->second.kind() != InputValue::Kind::Integer) continue;
            again = static_cast<double>(read->second.as_integer()) == v && counts_placed_things(s, c, in, r.position);
        }
        if (!again) continue;
        s.used[r.position] = TokenUse::Input;
        out.rows_read.push_back(r.row);
    }
    return out;
}

}  // namespace qv
