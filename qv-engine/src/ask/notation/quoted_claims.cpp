// A figure quoted as someone's claim: "credited as '30 cm'", "the record
// says 'about 14 ha'". The question checks such a figure; it is never one of
// its inputs. Read only where the quote holds one number with its unit and
// nothing more, and the words say it is a claim: an approximation inside the
// quote or a word of saying before it.
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

namespace {

constexpr std::size_t kMaxQuoteChars = 40;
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
    // the quote closes after the unit: words after it ("'6,000 km north of
    // Lagos'") may say how the question's values relate, so are left to be read
    std::size_t close = unit;
    while (close < t.size() && close - i <= kMaxQuoteChars && !is_blank_or_mark(t[close])) ++close;
    close = skip_blanks(t, close);
    if (t[close] != mark || is_alnum_at(t, close + 1)) return std::nullopt;
    bool said = false;
    for (const std::string& w : words_before(t, i, kSayingWordsBefore)) {
        if (one_of(w, {"said", "says", "say", "saying", "claimed", "claims", "claim", "credited", "quoted", "quotes",
                       "reported", "reports", "advertised", "stated", "states", "recorded", "listed", "billed",
                       "touted", "marketed", "promised"})) {
            said = true;
        }
    }
    if (!approximate && !said) return std::nullopt;
    TypedThing claim = typed_thing(ThingKind::Context, i, close + 1, 0.0);
    claim.context = ContextKind::Claim;
    return claim;
}

}  // namespace qv
