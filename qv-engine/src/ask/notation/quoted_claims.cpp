// A figure quoted as someone's claim: "credited as '30 cm'", "the record
// says 'about 14 ha'". The question checks such a figure; it is never one of
// its inputs. Read only where the quote holds one number with its unit and
// the words say it is a claim: an approximation inside the quote or a word of
// saying before it. Words after the unit ("said it is 'about 6,000 km north of
// Lagos'") are the claim's own only where a word of saying introduces the
// quote and they hold no other figure.
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

namespace {

constexpr std::size_t kMaxQuoteChars = 40;
// a claim said in a sentence of its own words, "'about 6,000 km north of Lagos'"
constexpr std::size_t kMaxClaimSentenceChars = 80;
constexpr std::size_t kSayingWordsBefore = 3;

bool is_quote(char32_t c) { return c == '\'' || c == '"'; }

// What ends a unit written as one word ("cm", "km²", "m/px").
bool is_blank_or_mark(char32_t c) { return c == 0 || c == ' ' || c == '\t' || c == '\n' || c == '\'' || c == '"'; }

std::size_t word_end(const NotationText& t, std::size_t i) {
    while (is_letter_at(t, i)) ++i;
    return i;
}

// "µm" starts with a letter outside ASCII
bool is_unit_word(const NotationText& t, std::size_t i) { return t[i] == 0x00B5 || names_a_unit(t, i); }

bool is_saying_word(const std::string& w) {
    return one_of(w, {"said", "says", "say", "saying", "claimed", "claims", "claim", "credited", "quoted", "quotes",
                      "reported", "reports", "advertised", "stated", "states", "recorded", "listed", "billed",
                      "touted", "marketed", "promised"});
}

// "A minister said Oslo (59.9139 N) is '...'": a word of saying before i in
// its sentence, however far.
bool said_earlier_in_sentence(const NotationText& t, std::size_t i) {
    for (std::size_t k = i; k > 0; --k) {
        const char32_t c = t[k - 1];
        if (c == '?' || c == '!' || c == '\n' || (c == '.' && !is_digit_at(t, k))) return false;
        if (!is_letter_at(t, k - 1) || is_letter_at(t, k)) continue;
        std::size_t start = k - 1;
        while (start > 0 && t[start - 1] < 0x80 && is_letter_at(t, start - 1)) --start;
        if (is_saying_word(word_at(t, start))) return true;
    }
    return false;
}

// Words of [from, to) that say where one place lies from another ("north of
// Lagos", "from the coast"): the claim may then order the question's points,
// which the reader would otherwise take in the order written.
bool relates_places(const NotationText& t, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
        if (!is_letter_at(t, k) || (k > from && is_letter_at(t, k - 1))) continue;
        if (one_of(word_at(t, k), {"north", "south", "east", "west", "northeast", "northwest", "southeast", "southwest",
                                   "from", "to", "of", "between", "away", "apart", "above", "below", "beyond", "past",
                                   "nearer", "closer", "further", "farther", "up", "down", "inland", "offshore"})) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<TypedThing> read_quoted_claim(const NotationText& t, std::size_t i) {
    if (!is_quote(t[i]) || (i > 0 && is_alnum_at(t, i - 1))) return std::nullopt;
    const char32_t mark = t[i];
    // approximations before the number, inside the quote
    std::size_t k = skip_blanks(t, i + 1);
    bool approximate = false;
    for (int n = 0; n < 2 && is_letter_at(t, k); ++n) {
        if (!one_of(word_at(t, k), {"about", "around", "roughly", "approximately", "approx", "nearly", "almost",
                                    "some", "circa", "ca", "over", "under", "just", "only", "c"})) {
            return std::nullopt;
        }
        approximate = true;
        k = word_end(t, k);
        if (t[k] == '.') ++k;
        k = skip_blanks(t, k);
    }
    if (!is_digit_at(t, k)) return std::nullopt;
    const std::optional<DigitsRead> number = read_grouped(t, k, true);
    if (!number) return std::nullopt;
    const std::size_t unit = skip_blanks(t, number->end);
    if (!is_unit_word(t, unit)) return std::nullopt;
    bool said = false;
    for (const std::string& w : words_before(t, i, kSayingWordsBefore)) said = said || is_saying_word(w);
    if (!approximate && !said) return std::nullopt;
    std::size_t close = unit;
    while (close < t.size() && close - i <= kMaxQuoteChars && !is_blank_or_mark(t[close])) ++close;
    close = skip_blanks(t, close);
    if (t[close] != mark && (said || (approximate && said_earlier_in_sentence(t, i)))) {
        // the rest of a sentence said: words only, no figure, no other quote
        std::size_t k = close;
        while (k < t.size() && k - i <= kMaxClaimSentenceChars && t[k] != mark &&
               (is_letter_at(t, k) || t[k] == ' ' || t[k] == '-' || t[k] == ',')) {
            ++k;
        }
        if (t[k] == mark && is_letter_at(t, k - 1) && !relates_places(t, close, k)) close = k;
    }
    // otherwise words after the unit may say how the question's values relate
    if (t[close] != mark || is_alnum_at(t, close + 1)) return std::nullopt;
    TypedThing claim = typed_thing(ThingKind::Context, i, close + 1, 0.0);
    claim.context = ContextKind::Claim;
    return claim;
}

}  // namespace qv
