// The size limit of what a list counts: "12 stems > 7 cm DBH", "trees over
// 10 cm dbh", "saplings < 2 m tall", "households paying over 30% of income".
// It says which things were measured, not a value of the question, so it is
// context, said beside the answer. Only a limit written with the word of the
// size it bounds is read (a share with what it is a share of).
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

namespace {

// Where a comparison written just before i starts (">", ">=", "≥", "<",
// "≤", "over", "above", "under", "below"), if one is there.
std::optional<std::size_t> comparison_before(const NotationText& t, std::size_t i) {
    std::size_t k = i;
    while (k > 0 && t[k - 1] == ' ') --k;
    if (k == 0) return std::nullopt;
    if (t[k - 1] == '=' && k >= 2 && (t[k - 2] == '>' || t[k - 2] == '<')) return k - 2;
    if (t[k - 1] == '>' || t[k - 1] == '<' || t[k - 1] == U'\u2265' || t[k - 1] == U'\u2264') return k - 1;
    if (k == i) return std::nullopt;
    std::size_t start = k;
    while (start > 0 && t[start - 1] < 0x80 && is_letter_at(t, start - 1)) --start;
    if (start > 0 && is_alnum_at(t, start - 1)) return std::nullopt;
    const std::string word = word_at(t, start);
    if (start + word.size() != k) return std::nullopt;
    if (word == "than") {
        // "more than", "less than"
        std::size_t b = start;
        while (b > 0 && t[b - 1] == ' ') --b;
        std::size_t w = b;
        while (w > 0 && t[w - 1] < 0x80 && is_letter_at(t, w - 1)) --w;
        if (w == b || (w > 0 && is_alnum_at(t, w - 1)) || !one_of(word_at(t, w), {"more", "less", "fewer"})) {
            return std::nullopt;
        }
        return w;
    }
    if (!one_of(word, {"over", "above", "under", "below"})) return std::nullopt;
    return start;
}

}  // namespace

std::optional<TypedThing> read_size_limit(const NotationText& t, std::size_t i) {
    if (!number_starts_at(t, i)) return std::nullopt;
    const std::optional<std::size_t> begin = comparison_before(t, i);
    if (!begin) return std::nullopt;
    const std::optional<DigitsRead> n = read_digits(t, i);
    if (!n) return std::nullopt;
    std::size_t k = skip_blanks(t, n->end);
    if (t[k] == '%') {
        // "over 30% of income": the share and the word it is a share of
        const std::size_t of = skip_blanks(t, k + 1);
        if (word_at(t, of) != "of") return std::nullopt;
        const std::size_t what = skip_blanks(t, of + 2);
        const std::string whole = word_at(t, what);
        if (whole.empty() || names_a_unit(t, what) || one_of(whole, {"the", "a", "an", "all", "each", "its", "their"})) {
            return std::nullopt;
        }
        // the words of the whole, up to a word that starts another phrase ("of tree cover in 6 districts")
        std::size_t end = what + whole.size();
        for (std::size_t next = skip_blanks(t, end); next == end + 1 && is_letter_at(t, next); next = skip_blanks(t, end)) {
            const std::string w = word_at(t, next);
            if (w.empty() || names_a_unit(t, next) ||
                one_of(w, {"in", "for", "on", "by", "at", "per", "from", "to", "with", "and", "or", "across", "over",
                           "under", "is", "are", "was", "were", "of", "as"})) {
                break;
            }
            end = next + w.size();
        }
        TypedThing share = typed_thing(ThingKind::Context, *begin, end, 0.0);
        share.context = ContextKind::Limit;
        return share;
    }
    const std::string unit = word_at(t, k);
    if (!one_of(unit, {"mm", "cm", "m", "in", "inch", "inches"})) return std::nullopt;
    k = skip_blanks(t, k + unit.size());
    if (word_at(t, k) == "in") k = skip_blanks(t, k + 2);  // "over 10 cm in diameter"
    const std::string size = word_at(t, k);
    if (!one_of(size, {"dbh", "diameter", "girth", "tall"})) return std::nullopt;
    const std::size_t end = k + size.size();
    if (is_alnum_at(t, end)) return std::nullopt;
    TypedThing c = typed_thing(ThingKind::Context, *begin, end, 0.0);
    c.context = ContextKind::Limit;
    return c;
}

}  // namespace qv
