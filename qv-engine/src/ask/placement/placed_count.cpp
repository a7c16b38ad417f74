#include "qv-engine/src/ask/placement/placed_count.hpp"

#include <cmath>

#include "qv-engine/src/ask/choosing/number_words.hpp"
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
        for (const std::string& w : content_words(list.meaning)) names = names || normalize_word(w) == thing;
        if (!names) continue;
        const auto read = s.filled.find(list.symbol);
        if (read == s.filled.end() || read->second.kind() != InputValue::Kind::Json) return 0;
        return read->second.as_json().items.size();
    }
    return 0;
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
    if (places == 0 || value >= static_cast<double>(places)) return false;
    const NumberWords w = number_words(c.tokens, position);
    if (w.unit_known) return false;
    // after a word of its own ("buy 2", "depot 2") it counts only where a noun
    // follows it ("build 2 recycling centres") or it ends its sentence and
    // that word follows no article or preposition, as an item's name would
    // ("for depot 2", "the crew 3")
    if (position > 0 && c.tokens[position - 1].kind == TokenKind::Word && !is_stop_word(c.tokens[position - 1].lower) &&
        w.counted.empty()) {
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
    for (const std::string& noun : w.counted) {
        if (counts_inputs_thing(people, noun)) return false;
    }
    const std::string context = context_of_number(c.tokens, position, c.procedure, c.index);
    if (context.empty()) return true;
    // the noun it counts is no other kind of context
    for (std::size_t k = position + 1; k < c.tokens.size() && k <= position + 3; ++k) {
        if (c.tokens[k].lower == context) return true;
    }
    return false;
}

}  // namespace qv
