// Numbers that name or date something rather than state a value: a ticket,
// an extension or a phone number, a problem on a worksheet, a date or a
// time, a price, a flight level, a code such as SF-0217, a count of the
// people asking. Each is read only where its words or its form say so; a
// bare number is never context.
#include <algorithm>
#include <cmath>

#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

TypedThing context_thing(std::size_t begin, std::size_t end, ContextKind kind) {
    TypedThing c = typed_thing(ThingKind::Context, begin, end, 0.0);
    c.context = kind;
    return c;
}

std::size_t digits_end(const NotationText& t, std::size_t i) {
    while (is_digit_at(t, i)) ++i;
    return i;
}

// The month named by the word at i ("June", "Sept", "May" written with its capital).
bool is_month_at(const NotationText& t, std::size_t i) {
    const std::string w = word_at(t, i);
    if (one_of(w, {"january", "february", "march", "april", "june", "july", "august", "september", "october",
                   "november", "december"})) {
        return w != "march" || t[i] == 'M';
    }
    // abbreviations and "May" only with their capital
    return t[i] >= 'A' && t[i] <= 'Z' &&
           one_of(w, {"may", "jan", "feb", "mar", "apr", "jun", "jul", "aug", "sep", "sept", "oct", "nov", "dec"});
}

// The text's end, a line break, or a mark that closes a clause or a
// bracket: what may follow a number that only names or dates something.
bool closes_a_clause(char32_t c) {
    return c == 0 || c == '.' || c == ',' || c == ':' || c == ';' || c == ')' || c == '\n';
}

std::size_t after_word(const NotationText& t, std::size_t i) {
    std::size_t k = i;
    while (is_letter_at(t, k)) ++k;
    if (t[k] == '.') ++k;
    return k;
}

// "7 June", "7 June 2024", "June 7", "June 7, 2024", "2024-06-07", "07/06/2024",
// and a decade, "the 1990s", "1880's" (its "s" is no hemisphere).
std::optional<TypedThing> read_date(const NotationText& t, std::size_t i) {
    const std::size_t e = digits_end(t, i);
    const std::size_t n = e - i;
    if (n == 4 && t[e - 1] == '0' && (t[i] == '1' || t[i] == '2')) {
        const std::size_t s = t[e] == '\'' || t[e] == U'\u2019' ? e + 1 : e;
        if (t[s] == 's' && !is_alnum_at(t, s + 1)) return context_thing(i, s + 1, ContextKind::Date);
    }
    if (n == 4 && t[e] == '-' && is_digit_at(t, e + 1) && is_digit_at(t, e + 2) && t[e + 3] == '-' &&
        is_digit_at(t, e + 4) && is_digit_at(t, e + 5) && !is_digit_at(t, e + 6)) {
        return context_thing(i, e + 6, ContextKind::Date);
    }
    if (n >= 1 && n <= 2 && (t[e] == '/' || t[e] == '.')) {
        const char32_t sep = t[e];
        const std::size_t m = digits_end(t, e + 1);
        if (m - e - 1 >= 1 && m - e - 1 <= 2 && t[m] == sep) {
            const std::size_t y = digits_end(t, m + 1);
            if ((y - m - 1 == 4 || y - m - 1 == 2) && !is_digit_at(t, y) && !(t[y] == '.' && is_digit_at(t, y + 1))) {
                return context_thing(i, y, ContextKind::Date);
            }
        }
    }
    // a span of days in one month: "2-5 August", "12–14 June 2023"
    if (n >= 1 && n <= 2 && (t[e] == '-' || t[e] == U'\u2013')) {
        const std::size_t d = digits_end(t, e + 1);
        const std::size_t k = skip_blanks(t, d);
        if (d - e - 1 >= 1 && d - e - 1 <= 2 && k > d && is_month_at(t, k)) {
            std::size_t end = after_word(t, k);
            const std::size_t y = skip_blanks(t, end);
            if (digits_end(t, y) - y == 4 && !is_alnum_at(t, y + 4)) end = y + 4;
            return context_thing(i, end, ContextKind::Date);
        }
    }
    // "14-Mar", "3-June-2024", "07-Aug-23": a day and its month joined by a
    // hyphen, a year on after another
    if (n >= 1 && n <= 2 && t[e] == '-' && is_letter_at(t, e + 1) && is_month_at(t, e + 1) &&
        read_digits(t, i)->value >= 1 && read_digits(t, i)->value <= 31) {
        std::size_t end = e + 1;
        while (is_letter_at(t, end)) ++end;
        if (t[end] == '-' && (digits_end(t, end + 1) - end - 1 == 4 || digits_end(t, end + 1) - end - 1 == 2) &&
            !is_alnum_at(t, digits_end(t, end + 1))) {
            end = digits_end(t, end + 1);
        }
        if (!is_alnum_at(t, end)) return context_thing(i, end, ContextKind::Date);
    }
    if (n >= 1 && n <= 2 && !(t[e] == '.' && is_digit_at(t, e + 1))) {
        std::size_t k = skip_blanks(t, e);
        if (word_at(t, k) == "of") k = skip_blanks(t, k + 2);
        if (k > e && is_month_at(t, k)) {
            std::size_t end = after_word(t, k);
            const std::size_t y = skip_blanks(t, end);
            if (digits_end(t, y) - y == 4 && !is_alnum_at(t, y + 4)) end = y + 4;
            return context_thing(i, end, ContextKind::Date);
        }
    }
    return std::nullopt;
}

// A month word followed by its day and year, from the month.
std::optional<TypedThing> read_month_date(const NotationText& t, std::size_t i) {
    if (!is_month_at(t, i)) return std::nullopt;
    const std::size_t k = skip_blanks(t, after_word(t, i));
    const std::size_t e = digits_end(t, k);
    if (e == k || e - k > 4 || k == after_word(t, i)) return std::nullopt;
    if (e - k <= 2) {
        if (t[e] == '.' && is_digit_at(t, e + 1)) return std::nullopt;
        std::size_t end = e;
        if ((t[e] == '-' || t[e] == U'\u2013') && is_digit_at(t, e + 1)) {
            // "August 2-5": a span of days
            const std::size_t d = digits_end(t, e + 1);
            if (d - e - 1 > 2 || (t[d] == '.' && is_digit_at(t, d + 1))) return std::nullopt;
            end = d;
        }
        if (t[end] == 's' && t[end + 1] == 't') end += 2;  // "June 1st"
        std::size_t y = t[end] == ',' ? skip_blanks(t, end + 1) : skip_blanks(t, end);
        if (digits_end(t, y) - y == 4 && !is_alnum_at(t, y + 4)) end = y + 4;
        if (is_alnum_at(t, end) && !(t[end] == 't' || t[end] == 'n' || t[end] == 'r')) return std::nullopt;
        return context_thing(k, end, ContextKind::Date);
    }
    if (e - k == 4 && !is_alnum_at(t, e)) return context_thing(k, e, ContextKind::Date);
    return std::nullopt;
}

// Whether the text before b ends with a rate's base: "per 100k", "per
// 1,000 policies".
bool follows_rate_base(const NotationText& t, std::size_t b) {
    std::size_t k = b;
    while (k > 0 && t[k - 1] < 0x80 && is_letter_at(t, k - 1)) --k;
    while (k > 0 && t[k - 1] == ' ') --k;
    if (k == 0 || !is_digit_at(t, k - 1)) return false;
    while (k > 0 && (is_digit_at(t, k - 1) || t[k - 1] == ',')) --k;
    return word_before(t, k) == "per";
}

// Whether a line starting at i stands among lines that each start "number :"
// ("1000 : 395" above "2000 : 388"): a column of keyed values, not a label.
bool in_keyed_column(const NotationText& t, std::size_t i) {
    auto keyed_line = [&](std::size_t b) {
        const std::size_t e = digits_end(t, b);
        std::size_t k = e;
        if (t[k] == '.' && is_digit_at(t, k + 1)) k = digits_end(t, k + 1);
        return e > b && t[skip_blanks(t, k)] == ':';
    };
    if (i > 0) {
        std::size_t b = i - 1;
        while (b > 0 && t[b - 1] != '\n') --b;
        if (keyed_line(b)) return true;
    }
    std::size_t n = i;
    while (t[n] != 0 && t[n] != '\n') ++n;
    return t[n] == '\n' && keyed_line(n + 1);
}

// A year after the words that date things: "a notebook from 1953 (page
// 47)", "surveyed in 1987.", "since 2004 and". No input takes a year; a
// number with anything but a clause's end or a joining word after it is
// left to be read as a value.
std::optional<TypedThing> read_year(const NotationText& t, std::size_t i) {
    const std::size_t e = digits_end(t, i);
    if (e - i != 4 || (t[e] == '.' && is_digit_at(t, e + 1))) return std::nullopt;
    const double year = read_digits(t, i)->value;
    if (year < 1800 || year > 2099) return std::nullopt;
    const std::size_t k = skip_blanks(t, e);
    // "(2020 census)", "the 2019 season": a year that dates a count or a table
    if (one_of(word_at(t, k), {"census", "survey", "season", "harvest", "estimate", "estimates", "campaign",
                               "edition", "figures"})) {
        return context_thing(i, e, ContextKind::Date);
    }
    // "the 2019 Machu Picchu season", "an old 1910 harbour map": a year
    // before the thing it dates, with at most two words of a name between
    auto article = [](const std::string& w) { return one_of(w, {"the", "a", "an", "our", "my", "their", "this"}); };
    const std::vector<std::string> lead = words_before(t, i, 2);
    const bool after_article = !lead.empty() && (article(lead[0]) || (lead.size() == 2 && article(lead[1])));
    if (i > 0 && t[i - 1] == ' ' && is_letter_at(t, k) && after_article) {
        std::size_t w = k;
        for (int n = 0; n < 3 && is_letter_at(t, w); ++n) {
            // "a 2000 m survey line" states a length
            if (names_a_unit(t, w)) break;
            if (one_of(word_at(t, w), {"season", "census", "survey", "campaign", "edition", "map", "sheet", "chart",
                                       "atlas", "inventory", "excavation", "report", "imagery", "aerials"})) {
                return context_thing(i, e, ContextKind::Date);
            }
            std::size_t end = w;
            while (is_letter_at(t, end)) ++end;
            if (t[end] != ' ') break;
            w = skip_blanks(t, end);
        }
    }
    // "2019 (GPS):" at the start of a line: the year labels the list after it
    const bool line_start = i == 0 || t[i - 1] == '\n';
    if (line_start && (t[k] == ':' || t[k] == '(') && !in_keyed_column(t, i)) {
        std::size_t q = k;
        if (t[q] == '(') {
            while (t[q] != 0 && t[q] != ')' && t[q] != '\n') ++q;
            if (t[q] == ')') q = skip_blanks(t, q + 1);
        }
        if (t[q] == ':') return context_thing(i, e, ContextKind::Date);
    }
    // "rate per 100k (2022) by county", "the census (2021)": a year alone in
    // brackets after a rate's base or a word of what it dates
    if (i >= 2 && t[i - 1] == '(' && t[e] == ')' && year >= 1900) {
        std::size_t b = i - 1;
        while (b > 0 && t[b - 1] == ' ') --b;
        const std::string w = word_before(t, i - 1);
        if (follows_rate_base(t, b) || one_of(w, {"census", "survey", "estimate", "estimates", "figures", "edition",
                                                  "season", "campaign", "inventory"})) {
            return context_thing(i - 1, e + 1, ContextKind::Date);
        }
    }
    // "(reinforced concrete, 1998)": the year closing a bracket of words
    // that describe a thing
    if (t[k] == ')' && i >= 3 && t[i - 1] == ' ' && t[i - 2] == ',' && is_letter_at(t, i - 3)) {
        std::size_t open = i;
        while (open > 0 && t[open - 1] != '(' && t[open - 1] != ')' && t[open - 1] != '\n') {
            --open;
        }
        if (open > 0 && t[open - 1] == '(') return context_thing(i, e, ContextKind::Date);
    }
    // "season 2024, day 9", "remeasured 2024,": a year after what it dates
    std::string before = word_before(t, i);
    if (before.starts_with("re") && before.ends_with("ed")) before = before.substr(2);
    if (!one_of(before, {"in", "from", "since", "circa", "dated", "year", "until", "season", "campaign", "census",
                         "surveyed", "measured", "visited", "planted", "founded", "built", "published", "printed",
                         "mapped", "flown", "excavated", "logged", "recorded", "sampled", "issued", "updated",
                         "installed", "commissioned", "deployed", "fitted", "erected", "established", "drilled",
                         "opened", "constructed", "completed", "launched"})) {
        return std::nullopt;
    }
    const char32_t c = t[k];
    const bool closes = closes_a_clause(c) || c == '(' || c == '!' || c == '?';
    // a verb of making or setting a thing up takes no measured value: "installed
    // 2011 at the weir", "built 1998 on the bank"
    const bool made = one_of(before, {"installed", "built", "founded", "planted", "commissioned", "deployed", "fitted",
                                      "erected", "established", "drilled", "opened", "constructed", "completed",
                                      "launched", "published", "printed", "issued"});
    if (!closes && !one_of(word_at(t, k), {"and", "when", "where", "which", "it", "i", "we", "they", "he", "she"}) &&
        !(made && one_of(word_at(t, k), {"at", "on", "by", "for", "near", "beside", "next", "with"}))) {
        return std::nullopt;
    }
    // "measured 1850, 1920 and 2010 m": a verb's run of values, no date
    const bool dating_word = one_of(before, {"in", "from", "since", "circa", "dated", "year", "until"});
    if (!dating_word && (c == ',' || word_at(t, k) == "and")) {
        const std::size_t next = skip_blanks(t, c == ',' ? k + 1 : k + 3);
        if (is_digit_at(t, next)) {
            std::size_t n = digits_end(t, next);
            if (t[n] == '.' && is_digit_at(t, n + 1)) n = digits_end(t, n + 1);
            const std::size_t after = skip_blanks(t, n);
            if (t[after] == ',' || word_at(t, after) == "and" || names_a_unit(t, after)) return std::nullopt;
        }
    }
    return context_thing(i, e, ContextKind::Date);
}

// "14:30", "09:15:00 UTC", "10am", "2 pm", "0600Z", "1430 UTC".
std::optional<TypedThing> read_time(const NotationText& t, std::size_t i) {
    const std::size_t e = digits_end(t, i);
    const std::size_t n = e - i;
    auto zone_after = [&](std::size_t k) {
        const std::size_t q = skip_blanks(t, k);
        const std::string w = word_at(t, q);
        if (one_of(w, {"am", "pm", "utc", "gmt", "local", "hrs"})) return q + w.size();
        if (t[k] == 'Z' && !is_alnum_at(t, k + 1)) return k + 1;
        if ((t[q] == 'a' || t[q] == 'p') && t[q + 1] == '.' && t[q + 2] == 'm' && t[q + 3] == '.') return q + 4;
        return std::size_t{0};
    };
    if (n >= 1 && n <= 2 && t[e] == ':' && is_digit_at(t, e + 1) && is_digit_at(t, e + 2) && !is_digit_at(t, e + 3)) {
        const int hours = static_cast<int>(std::lround(read_digits(t, i)->value));
        const int minutes = static_cast<int>((t[e + 1] - '0') * 10 + (t[e + 2] - '0'));
        if (hours > 23 || minutes > 59) return std::nullopt;
        std::size_t end = e + 3;
        if (t[end] == ':' && is_digit_at(t, end + 1) && is_digit_at(t, end + 2) && !is_digit_at(t, end + 3)) end += 3;
        if (t[end] == '.' && is_digit_at(t, end + 1)) return std::nullopt;
        const std::size_t zone = zone_after(end);
        const std::string before = word_before(t, i);
        if (zone == 0 && n == 1 && !one_of(before, {"at", "by", "until", "from", "around", "before", "after", "till"})) {
            return std::nullopt;
        }
        return context_thing(i, zone ? zone : end, ContextKind::Time);
    }
    // "at 15Z": an hour of the day in UTC
    if (n == 2 && t[e] == 'Z' && !is_alnum_at(t, e + 1) && read_digits(t, i)->value <= 23 &&
        one_of(word_before(t, i), {"at", "by", "until", "from", "since", "around", "before", "after", "till"})) {
        return context_thing(i, e + 1, ContextKind::Time);
    }
    // "pickups 7-9am", "10–11 pm": a span of hours of the clock, the mark of
    // the day after its second hour
    if (n >= 1 && n <= 2 && (t[e] == '-' || t[e] == kRangeDash) && is_digit_at(t, e + 1) &&
        read_digits(t, i)->value <= 12) {
        const std::size_t e2 = digits_end(t, e + 1);
        const std::size_t q = skip_blanks(t, e2);
        const std::string w = word_at(t, q);
        const bool day_mark = (w == "am" || w == "pm") ||
                              (q == e2 && (t[q] == 'a' || t[q] == 'p') && t[q + 1] == 'm' && !is_alnum_at(t, q + 2));
        if (e2 - e - 1 <= 2 && day_mark && read_digits(t, e + 1)->value <= 12) {
            return context_thing(i, q + 2, ContextKind::Time);
        }
    }
    if (n >= 1 && n <= 2 && !(t[e] == '.' && is_digit_at(t, e + 1))) {
        const std::size_t q = skip_blanks(t, e);
        const std::string w = word_at(t, q);
        if ((w == "am" || w == "pm") && read_digits(t, i)->value <= 12) return context_thing(i, q + 2, ContextKind::Time);
        if (q == e && (t[q] == 'a' || t[q] == 'p') && t[q + 1] == 'm' && !is_alnum_at(t, q + 2)) {
            return context_thing(i, q + 2, ContextKind::Time);
        }
    }
    if (n == 4 && !(t[e] == '.' && is_digit_at(t, e + 1))) {
        const std::size_t zone = zone_after(e);
        const std::string w = word_at(t, skip_blanks(t, e));
        if (zone && w != "am" && w != "pm" && w != "hrs") return context_thing(i, zone, ContextKind::Time);
    }
    return std::nullopt;
}

bool is_currency_sign(char32_t c) { return c == '$' || c == 0x20AC || c == 0x00A3 || c == 0x00A5; }

// Whether the number at i follows another number and a comma or semicolon.
bool ends_a_number_list(const NotationText& t, std::size_t i) {
    std::size_t b = i;
    while (b > 0 && t[b - 1] == ' ') --b;
    if (b == 0 || (t[b - 1] != ',' && t[b - 1] != ';')) return false;
    --b;
    while (b > 0 && t[b - 1] == ' ') --b;
    return b > 0 && is_digit_at(t, b - 1);
}

// "$39.99", "€ 12", "12.50 EUR", "USD 1,200".
std::optional<TypedThing> read_price(const NotationText& t, std::size_t i) {
    std::size_t start = i;
    bool currency = false;
    std::size_t b = i;
    while (b > 0 && t[b - 1] == ' ') --b;
    if (b > 0 && is_currency_sign(t[b - 1])) {
        currency = true;
        start = b - 1;
    } else {
        const std::string w = word_before(t, i);
        if (one_of(w, {"usd", "eur", "gbp", "chf", "aud", "cad", "nzd"})) currency = true;
        // "(TIV 12,400,000)", "premium 3,250": an amount of money by its word,
        // the currency unsaid; a unit after it makes it a quantity
        if (one_of(w, {"tiv", "premium", "premiums", "deductible", "revenue", "turnover"})) {
            const std::optional<DigitsRead> amount = read_grouped(t, i, true);
            if (amount && !names_a_unit(t, skip_blanks(t, amount->end)) && t[amount->end] != '%') {
                return context_thing(i, amount->end, ContextKind::Price);
            }
        }
    }
    std::optional<DigitsRead> n = read_grouped(t, i, true);
    if (!n) return std::nullopt;
    std::size_t end = n->end;
    // "USD 48.2m", "$3bn": millions and billions of the currency
    if (currency && (t[end] == 'm' || t[end] == 'M' || t[end] == 'k' || t[end] == 'K') && !is_alnum_at(t, end + 1)) {
        ++end;
    } else if (currency && t[end] == 'b' && t[end + 1] == 'n' && !is_alnum_at(t, end + 2)) {
        end += 2;
    }
    const std::size_t q = skip_blanks(t, end);
    // "410, 365, 390 €/m²": a currency after the last number of a list is the
    // unit of the list, which the list's reader takes whole
    if (!currency && ends_a_number_list(t, start)) return std::nullopt;
    if (is_currency_sign(t[q])) {
        currency = true;
        end = q + 1;
    } else {
        const std::string w = word_at(t, q);
        if (one_of(w, {"usd", "eur", "gbp", "chf", "aud", "cad", "nzd", "dollars", "euros", "euro", "pounds"})) {
            currency = true;
            end = q + w.size();
        }
    }
    if (!currency) return std::nullopt;
    return context_thing(start, end, ContextKind::Price);
}

// The words after which a number names a ticket, a line or a problem.
std::optional<ContextKind> naming_word(const std::string& w) {
    if (one_of(w, {"ext", "extension", "tel", "telephone", "phone", "mobile", "fax", "hotline"})) {
        return ContextKind::Phone;
    }
    if (one_of(w, {"ticket", "ref", "case", "incident", "invoice", "request", "req", "job", "ticketnr"})) {
        return ContextKind::Ticket;
    }
    if (one_of(w, {"question", "problem", "exercise", "worksheet", "task", "homework", "assignment", "lesson",
                   "chapter", "page", "exam", "quiz"})) {
        return ContextKind::Problem;
    }
    if (w == "fl") return ContextKind::FlightLevel;
    // the place of a value on a form or in a document: "field 18 of the flight plan"
    if (one_of(w, {"field", "item", "section", "figure", "fig", "table", "slide", "paragraph"})) {
        return ContextKind::Numbering;
    }
    return std::nullopt;
}

// The number after a naming word, with "no.", "number", "#" between, and
// the rest of a ticket or phone number: "5521-B", "+44 20 7946 0958".
// Where the word before i starts, past what word_before skips.
std::size_t word_start_before(const NotationText& t, std::size_t i) {
    while (i > 0 && (t[i - 1] == ' ' || t[i - 1] == '\t')) --i;
    if (i > 0 && (t[i - 1] == '.' || t[i - 1] == ':' || t[i - 1] == '#')) --i;
    while (i > 0 && (t[i - 1] == ' ' || t[i - 1] == '\t')) --i;
    while (i > 0 && t[i - 1] < 0x80 && is_letter_at(t, i - 1)) --i;
    return i;
}

std::optional<TypedThing> read_named_number(const NotationText& t, std::size_t i) {
    const std::size_t from = i > 0 && t[i - 1] == '+' ? i - 1 : i;
    std::string w = word_before(t, from);
    std::size_t start = word_start_before(t, from);
    if (w == "no" || w == "number" || w == "nr" || w == "num") {
        w = word_before(t, start);
        start = word_start_before(t, start);
    }
    std::optional<ContextKind> kind = naming_word(w);
    if (!kind) return std::nullopt;
    std::size_t end = digits_end(t, i);
    if (*kind == ContextKind::Phone) {
        // further groups of a phone number: "555 0123", "555-0123"
        for (;;) {
            std::size_t q = end;
            if (t[q] == ' ' || t[q] == '-' || t[q] == '.') ++q;
            if (q == end || !is_digit_at(t, q)) break;
            const std::size_t e = digits_end(t, q);
            if (e - q < 2) break;
            end = e;
        }
    } else if (*kind == ContextKind::Problem) {
        // "Problem 4", "question 2:", "Exercise 3b", "Exercise 6.2" on a line of
        // its own; a number after "the direct problem" that runs on into other
        // values is one of them
        if (t[end] == '.' && is_digit_at(t, end + 1)) {
            const std::size_t part = digits_end(t, end + 1);
            const bool in_parts = end - i <= 2 && t[i] != '0' && part - end - 1 <= 2 &&
                                  !(t[part] == '.' && is_digit_at(t, part + 1)) &&
                                  one_of(w, {"question", "problem", "exercise", "task", "lesson", "chapter"});
            if (!in_parts) return std::nullopt;
            end = part;
        }
        const std::size_t k = skip_blanks(t, end);
        const bool closes =
            closes_a_clause(t[k]) || t[k] == '(' || (is_letter_at(t, end) && !is_letter_at(t, end + 1));
        if (!closes) return std::nullopt;
    } else if (*kind == ContextKind::Numbering) {
        // "field 18 of the plan", "(table 2)"; "a field 120 m long" states a length
        if (t[end] == '.' && is_digit_at(t, end + 1)) return std::nullopt;
        const std::size_t k = skip_blanks(t, end);
        const bool closes = closes_a_clause(t[k]) || t[k] == '?';
        if (!closes && !one_of(word_at(t, k), {"of", "in", "on", "and", "for", "from", "is", "shows", "gives"})) {
            return std::nullopt;
        }
    } else if (t[end] == '-' && is_alnum_at(t, end + 1)) {
        std::size_t e = end + 1;
        while (is_alnum_at(t, e)) ++e;
        end = e;
    }
    if (is_letter_at(t, end) && *kind != ContextKind::Problem) return std::nullopt;
    if (is_letter_at(t, end)) {
        // "Problem 4b"
        std::size_t e = end;
        while (is_letter_at(t, e)) ++e;
        if (e - end > 1) return std::nullopt;
        end = e;
    }
    // the naming word is part of the thing: "ext. 2231", "Ticket #88213"
    return context_thing(start, end, *kind);
}

// "14 of us", "3 kids", "5 friends": the people who ask, at most a few
// dozen. People counted as data ("5 people per car", "with 8 people" as a
// weight) are no such count.
std::optional<TypedThing> read_people_count(const NotationText& t, std::size_t i) {
    std::optional<DigitsRead> n = read_digits(t, i);
    if (!n || !n->integer || n->value > 50) return std::nullopt;
    const std::string before = word_before(t, i);
    if (before == "with" || before == "by" || before == "of" || (i > 0 && t[i - 1] == '(')) return std::nullopt;
    const std::size_t q = skip_blanks(t, n->end);
    const std::string w = word_at(t, q);
    std::size_t end = q + w.size();
    if (w == "of") {
        const std::size_t r = skip_blanks(t, end);
        if (word_at(t, r) != "us") return std::nullopt;
        end = r + 2;
    } else if (!one_of(w, {"friends", "kids", "colleagues", "guests"})) {
        return std::nullopt;
    }
    const std::size_t after = skip_blanks(t, end);
    const std::string next = word_at(t, after);
    if (next == "per" || t[after] == '/') return std::nullopt;
    return context_thing(i, end, ContextKind::Count);
}

// "my 12-year-old", "a 7 year old": the age of someone in the story, no value.
std::optional<TypedThing> read_age(const NotationText& t, std::size_t i) {
    std::optional<DigitsRead> n = read_digits(t, i);
    if (!n || !n->integer || n->value > 120) return std::nullopt;
    std::size_t k = n->end;
    auto joiner = [&](std::size_t at) { return t[at] == '-' || t[at] == ' '; };
    if (!joiner(k)) return std::nullopt;
    const std::string year = word_at(t, k + 1);
    if (year != "year" && year != "years") return std::nullopt;
    k += 1 + year.size();
    if (!joiner(k) || word_at(t, k + 1) != "old") return std::nullopt;
    return context_thing(i, k + 4, ContextKind::Age);
}

// "I'm 42 and ...", "she's 91.", "my grandad is 91, and": someone's age
// said with "to be", the clause ending after it. A number with a unit after
// it ("I'm 40 m from the hut") is a value.
std::optional<TypedThing> read_stated_age(const NotationText& t, std::size_t i) {
    std::optional<DigitsRead> n = read_digits(t, i);
    if (!n || !n->integer || n->value < 1 || n->value > 120) return std::nullopt;
    const std::size_t k = skip_blanks(t, n->end);
    const std::string next = word_at(t, k);
    std::size_t end = n->end;
    if (next == "years" || next == "yrs") {
        end = k + next.size();
        const std::size_t o = skip_blanks(t, end);
        if (word_at(t, o) == "old") end = o + 3;
    } else if (!(closes_a_clause(t[k]) && t[k] != ':') && next != "and" && next != "but" && next != "now") {
        return std::nullopt;
    }
    // "(Stand 14C, PSME, 45 yrs)": an age among the words of a bracket that
    // describes a thing; no input takes a span of years
    if (end > n->end && t.depth[i] > 0) {
        std::size_t b = i;
        while (b > 0 && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
        const std::size_t after = skip_blanks(t, end);
        if (b > 0 && (t[b - 1] == ',' || t[b - 1] == '(') && (t[after] == ')' || t[after] == ',')) {
            return context_thing(i, end, ContextKind::Age);
        }
    }
    auto apostrophe = [&](std::size_t at) { return at > 0 && (t[at - 1] == '\'' || t[at - 1] == U'\u2019'); };
    const std::string verb = word_before(t, i);
    const std::size_t verb_at = word_start_before(t, i);
    const std::string who = apostrophe(verb_at) ? word_before(t, verb_at - 1) : word_before(t, verb_at);
    const bool contracted = apostrophe(verb_at) && ((verb == "m" && who == "i") ||
                                                    (verb == "s" && one_of(who, {"he", "she"})));
    const bool said = !apostrophe(verb_at) && ((verb == "am" && who == "i") ||
                                               (verb == "is" && one_of(who, {"he", "she", "grandad", "grandma",
                                                                             "grandpa", "granny", "dad", "mum",
                                                                             "mom", "son", "daughter"})));
    if (!contracted && !said) return std::nullopt;
    return context_thing(i, end, ContextKind::Age);
}

// "SF-0217", "BS-2", "Sentinel-2": capitals or a capitalised name, a
// hyphen and digits; the code or name is the thing. "UTM-33" keeps its zone.
std::optional<TypedThing> read_code(const NotationText& t, std::size_t i) {
    if (i < 3 || t[i - 1] != '-') return std::nullopt;
    std::size_t b = i - 1;
    std::size_t caps = 0, small = 0;
    while (b > 0 && t[b - 1] < 0x80 && is_letter_at(t, b - 1)) {
        --b;
        (t[b] >= 'A' && t[b] <= 'Z' ? caps : small) += 1;
    }
    const bool capitals = caps >= 2 && small == 0;
    const bool name = caps == 1 && t[b] >= 'A' && t[b] <= 'Z' && small >= 2;
    // "P-88213", "L-20931": one capital and a long number; a compass letter
    // or an axis ("N-45", "X-120") may sign a coordinate
    const bool letter = caps == 1 && small == 0 && digits_end(t, i) - i >= 3 &&
                        !one_of(std::string(1, static_cast<char>(t[b])), {"N", "E", "S", "W", "X", "Y", "Z"});
    if (!(capitals || name || letter) || (b > 0 && is_alnum_at(t, b - 1))) return std::nullopt;
    if (word_at(t, b) == "utm" || word_at(t, b) == "zone") return std::nullopt;
    std::size_t end = digits_end(t, i);
    if (t[end] == '.' && is_digit_at(t, end + 1)) return std::nullopt;
    // "depot GL-65 (52.37, 4.89)": a short one before the point it labels
    // names that point, and is read as its label
    const std::size_t next = skip_blanks(t, end);
    if (caps + small <= 4 && small == 0 && end - i <= 3 && t[next] == '(') return std::nullopt;
    while (is_alnum_at(t, end)) ++end;
    // "DI-2026-08", "DDH-24-017": the further groups joined on are the code's
    while (t[end] == '-' && is_alnum_at(t, end + 1)) {
        std::size_t e = end + 1;
        while (is_alnum_at(t, e)) ++e;
        if (t[e] == '.' && is_digit_at(t, e + 1)) break;
        end = e;
    }
    return context_thing(b, end, ContextKind::Code);
}

// "LSD 04-12-071-06W6", "XQ 7-31-4": a word of capitals written apart, then
// three groups or more of digits joined by hyphens or slashes, the last may
// end in capitals and digits ("06W6"). No value, range or edge is written
// so, and its letters are no hemisphere. A name of the field before its
// number ("UTM 31-32") stays what it is.
std::optional<TypedThing> read_spaced_code(const NotationText& t, std::size_t i) {
    if (i < 3 || (t[i - 1] != ' ' && t[i - 1] != '\t')) return std::nullopt;
    const std::size_t word_end = i - 1;
    std::size_t b = word_end;
    while (b > 0 && t[b - 1] >= 'A' && t[b - 1] <= 'Z') --b;
    if (word_end - b < 2 || word_end - b > 5 || (b > 0 && is_alnum_at(t, b - 1))) return std::nullopt;
    std::size_t end = digits_end(t, i);
    std::size_t joins = 0;
    while ((t[end] == '-' || t[end] == '/') && is_digit_at(t, end + 1)) {
        end = digits_end(t, end + 1);
        ++joins;
    }
    if (joins < 2) return std::nullopt;
    // "06W6": capitals and digits written on to the last group
    if (t[end] >= 'A' && t[end] <= 'Z') {
        std::size_t e = end;
        while ((t[e] >= 'A' && t[e] <= 'Z') || is_digit_at(t, e)) ++e;
        end = e;
    }
    if (is_alnum_at(t, end) || ((t[end] == '.' || t[end] == ',') && is_digit_at(t, end + 1))) return std::nullopt;
    std::string named;
    for (std::size_t k = b; k < digits_end(t, i); ++k) named.push_back(static_cast<char>(t[k]));
    if (!field_names_in(named).empty()) return std::nullopt;
    return context_thing(b, end, ContextKind::Code);
}

// "Plot 4-06", "sample 12-003": a number, a hyphen and a number led by a
// zero, written on: an item's code. No range or edge is written "4-06".
std::optional<TypedThing> read_zero_led_code(const NotationText& t, std::size_t i) {
    if (i > 0 && (t[i - 1] == '.' || t[i - 1] == ',' || t[i - 1] == '-' || t[i - 1] == '/')) return std::nullopt;
    const std::size_t e = digits_end(t, i);
    if (e - i > 4 || t[e] != '-' || t[e + 1] != '0' || !is_digit_at(t, e + 2)) return std::nullopt;
    const std::size_t end = digits_end(t, e + 1);
    if (end - e - 1 > 4 || is_alnum_at(t, end) || t[end] == '-' || t[end] == '/' || t[end] == ':' ||
        ((t[end] == '.' || t[end] == ',') && is_digit_at(t, end + 1))) {
        return std::nullopt;
    }
    // "01-02 3.5": an edge of nodes written with their zeros, and its length
    const std::size_t next = skip_blanks(t, end);
    if (is_digit_at(t, next) || ((t[next] == '-' || t[next] == '+') && is_digit_at(t, next + 1))) return std::nullopt;
    if (one_of(word_before(t, i), {"edge", "edges", "link", "links", "arc", "arcs", "from", "between"})) return std::nullopt;
    return context_thing(i, end, ContextKind::Code);
}

// "a 3857 layer", "the 27700 data", "EPSG 4326": a reference system's code
// of four or five digits, named by the word after it or by "EPSG"/"SRID"
// before it.
std::optional<TypedThing> read_crs_code(const NotationText& t, std::size_t i) {
    const std::size_t e = digits_end(t, i);
    if (e - i < 4 || e - i > 5 || is_alnum_at(t, e) || (t[e] == '.' && is_digit_at(t, e + 1)) ||
        (t[e] == ',' && is_digit_at(t, e + 1))) {
        return std::nullopt;
    }
    const std::string before = word_before(t, i);
    if (before == "epsg" || before == "srid") return context_thing(i, e, ContextKind::Code);
    const std::string after = word_at(t, skip_blanks(t, e));
    if (one_of(after, {"layer", "layers", "crs", "srs", "basemap", "raster", "rasters", "shapefile", "dataset"})) {
        return context_thing(i, e, ContextKind::Code);
    }
    return std::nullopt;
}

// "mg P2O5 / 100 g", "per 100 ml": the sample a concentration is stated on,
// a power of ten of a mass or volume, which no input takes. Only written with
// its unit, right after "per" or a slash.
std::optional<TypedThing> read_sample_base(const NotationText& t, std::size_t i) {
    std::size_t b = i;
    while (b > 0 && t[b - 1] == ' ') --b;
    // a unit or a substance before the slash ("mg/100 g", "mg P2O5 / 100 g"), never a number ("3/100")
    std::size_t u = b > 0 ? b - 1 : 0;
    while (u > 0 && t[u - 1] == ' ') --u;
    const bool slash = b > 0 && t[b - 1] == '/' && u > 1 &&
                       (is_letter_at(t, u - 1) || (is_digit_at(t, u - 1) && is_letter_at(t, u - 2)));
    if (!slash && word_before(t, i) != "per") return std::nullopt;
    const std::optional<DigitsRead> n = read_grouped(t, i, true);
    if (!n || !n->integer || n->value < 10.0 || n->value > 1e6 ||
        std::pow(10.0, std::round(std::log10(n->value))) != n->value) {
        return std::nullopt;
    }
    const std::size_t k = skip_blanks(t, n->end);
    const std::string unit = word_at(t, k);
    if (!one_of(unit, {"g", "kg", "ml", "l", "dl", "cl", "gram", "grams", "millilitres", "milliliters", "litres", "liters"}) ||
        is_alnum_at(t, k + unit.size())) {
        return std::nullopt;
    }
    return context_thing(i, k + unit.size(), ContextKind::RateBase);
}

// "per 1,000 policies", "per 100k", "per 1 lakh people", "per 100 000 residents": the base a
// rate is stated on, a power of ten that no input takes. "per 1000 m" is a
// unit's multiple and stays a value.
std::optional<TypedThing> read_rate_base(const NotationText& t, std::size_t i) {
    if (word_before(t, i) != "per") return std::nullopt;
    std::optional<DigitsRead> n = read_grouped(t, i, true);
    if (!n || !n->integer) return std::nullopt;
    double base = n->value;
    std::size_t end = n->end;
    if (t[end] == 'k' && !is_alnum_at(t, end + 1)) {
        base *= 1000.0;
        ++end;
    } else if (const std::size_t g = skip_blanks(t, end); g > end && is_letter_at(t, g)) {
        // "per 1 lakh people", "per 10 lakh": a number-group word of the tables
        if (const double group = number_group_value(word_at(t, g)); group > 0.0) {
            base *= group;
            end = g + word_at(t, g).size();
        }
    }
    if (base < 100.0 || base > 1e7 || std::pow(10.0, std::round(std::log10(base))) != base) return std::nullopt;
    if (t[end] == '.' && is_digit_at(t, end + 1)) return std::nullopt;
    const std::size_t k = skip_blanks(t, end);
    if (is_letter_at(t, k)) {
        if (names_a_unit(t, k)) return std::nullopt;
        std::size_t w = k;
        while (is_letter_at(t, w)) ++w;
        // the people or things counted, at most two words after the base
        return context_thing(i, w, ContextKind::RateBase);
    }
    if (end == n->end) return std::nullopt;  // a bare "per 1000" needs its noun
    return context_thing(i, end, ContextKind::RateBase);
}

// "Order #88213", "#4471": a number of three digits or more after "#"
// numbers a thing, with the noun before it; "node #3" may be data.
std::optional<TypedThing> read_hash_number(const NotationText& t, std::size_t i) {
    if (i == 0 || t[i - 1] != '#') return std::nullopt;
    const std::size_t e = digits_end(t, i);
    if (e - i < 3 || is_alnum_at(t, e) || (t[e] == '.' && is_digit_at(t, e + 1))) return std::nullopt;
    std::size_t b = i - 1;
    std::size_t w = b;
    while (w > 0 && t[w - 1] == ' ') --w;
    std::size_t start = w;
    while (start > 0 && t[start - 1] < 0x80 && is_letter_at(t, start - 1)) --start;
    if (start < w && !(start > 0 && is_alnum_at(t, start - 1))) b = start;
    return context_thing(b, e, ContextKind::Numbering);
}

// "line 42 of my script", "row 17 of the spreadsheet", "version 2.3": the
// place of something in a document or a program, or its release.
std::optional<TypedThing> read_place_in_document(const NotationText& t, std::size_t i) {
    std::size_t e = digits_end(t, i);
    const std::string before = word_before(t, i);
    if (before == "magnitude" && t[e] == '.' && is_digit_at(t, e + 1) && !is_digit_at(t, e + 2) && e - i == 1) {
        return context_thing(i, e + 2, ContextKind::Magnitude);
    }
    // "release" and "build" are verbs as often: "build 2-nearest-neighbour weights"
    if (before == "version") {
        while (t[e] == '.' && is_digit_at(t, e + 1)) e = digits_end(t, e + 1);
        if (is_alnum_at(t, e) || t[e] == '-') return std::nullopt;
        return context_thing(i, e, ContextKind::Code);
    }
    if (before.empty() || is_alnum_at(t, e) || (t[e] == '.' && is_digit_at(t, e + 1))) return std::nullopt;
    std::size_t k = skip_blanks(t, e);
    if (word_at(t, k) != "of") return std::nullopt;
    k = skip_blanks(t, k + 2);
    if (one_of(word_at(t, k), {"the", "my", "our", "this", "that", "your", "their", "a"})) {
        k = skip_blanks(t, k + word_at(t, k).size());
    }
    const std::string thing = word_at(t, k);
    if (!one_of(thing, {"script", "code", "file", "spreadsheet", "csv", "log", "notebook", "program", "programme",
                        "output", "report", "document", "query", "form", "manual", "paper", "book", "textbook",
                        "article", "pdf", "printout", "email", "docs", "documentation", "logfile", "traceback"})) {
        return std::nullopt;
    }
    return context_thing(i, e, ContextKind::Numbering);
}

// "context [4107]", "cut [1045]": an excavation's numbers of its layers and
// features, written in square brackets after their noun.
std::optional<TypedThing> read_bracketed_reference(const NotationText& t, std::size_t i) {
    if (i < 2 || t[i - 1] != '[') return std::nullopt;
    const std::size_t e = digits_end(t, i);
    if (t[e] != ']') return std::nullopt;
    if (!one_of(word_before(t, i - 1), {"context", "contexts", "cut", "fill", "deposit", "layer", "feature"})) {
        return std::nullopt;
    }
    return context_thing(i - 1, e + 1, ContextKind::Code);
}

}  // namespace

bool names_a_unit(const NotationText& t, std::size_t i) {
    std::string w;
    while (i < t.size() && t[i] < 0x80 && is_letter_at(t, i)) w.push_back(static_cast<char>(t[i++]));
    return !w.empty() && static_cast<bool>(parse_unit(w));
}

// A zero that says where rows or indices start, as the capabilities count
// them: "numbered from 0", "rows and columns counted from 0", "count from 0
// at the top left", "row 0 = north", "row 0 is the north edge". Any other
// origin ("numbered from 1", "row 0 = south") stays a value nothing takes.
std::optional<TypedThing> read_zero_origin(const NotationText& t, std::size_t i) {
    if (t[i] != '0' || is_digit_at(t, i + 1) || (t[i + 1] == '.' && is_digit_at(t, i + 2))) return std::nullopt;
    const std::string before = word_before(t, i);
    if (before == "from") {
        // "point indices (from 0)": the bracket says how the word before it counts
        std::size_t from = word_start_before(t, i);
        std::size_t open = from;
        while (open > 0 && (t[open - 1] == ' ' || t[open - 1] == '\t')) --open;
        if (open > 0 && t[open - 1] == '(') from = open - 1;
        const std::string counted = word_before(t, from);
        // "the detour index from 0 to 3" names a trip, not where an index starts
        const std::size_t k = skip_blanks(t, i + 1);
        const bool trip = (counted == "index" || counted == "indices") && word_at(t, k) == "to" &&
                          is_digit_at(t, skip_blanks(t, k + 2));
        if (!trip && one_of(counted, {"numbered", "counted", "count", "counting", "numbering", "indexed", "index",
                                      "indices"})) {
            return context_thing(i, i + 1, ContextKind::Origin);
        }
        return std::nullopt;
    }
    if (before != "row") return std::nullopt;
    std::size_t k = skip_blanks(t, i + 1);
    if (t[k] == '=' || t[k] == ':') k = skip_blanks(t, k + 1);
    if (word_at(t, k) == "is") k = skip_blanks(t, k + 2);
    if (word_at(t, k) == "the") k = skip_blanks(t, k + 3);
    const std::string side = word_at(t, k);
    if (side == "north" || side == "top" || side == "northernmost") return context_thing(i, i + 1, ContextKind::Origin);
    return std::nullopt;
}

// "1 : S", "1:x", "1 : ?": the form of a scale the question asks for, no value.
std::optional<TypedThing> read_asked_ratio(const NotationText& t, std::size_t i) {
    if (t[i] != '1' || is_digit_at(t, i + 1) || t[i + 1] == '.') return std::nullopt;
    std::size_t k = skip_blanks(t, i + 1);
    if (t[k] != ':') return std::nullopt;
    k = skip_blanks(t, k + 1);
    // asked where a scale is: "(1 : S)", "a scale of 1:x", "as a fraction, 1:n";
    // "Line 1: x = ..." labels a list
    std::size_t b = i;
    while (b > 0 && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
    bool bracketed = b > 0 && t[b - 1] == '(';
    // "(like 1:something)", "(e.g. 1:x)": a word or two in lower case
    // between the bracket and the ratio say it is an example of the form
    for (std::size_t w = b, n = 0; !bracketed && n < 2 && w > 0; ++n) {
        const std::string word = word_before(t, w);
        if (word.empty()) break;
        w = word_start_before(t, w);
        if (is_alnum_at(t, w) && t.raw[w] != t.c[w]) break;  // a capital: a label ("Point 1: Oslo")
        std::size_t o = w;
        while (o > 0 && (t[o - 1] == ' ' || t[o - 1] == '\t')) --o;
        bracketed = o > 0 && t[o - 1] == '(';
    }
    bool scale_before = false;
    for (std::size_t w = b > 0 && t[b - 1] == ',' ? b - 1 : i, n = 0; n < 3 && w > 0; ++n) {
        const std::string word = word_before(t, w);
        if (word.empty()) break;
        if (word == "scale" || word == "fraction") scale_before = true;  // "as a representative fraction, 1:n"
        w = word_start_before(t, w);
    }
    if (!bracketed && !scale_before) return std::nullopt;
    if (t[k] == '?') return context_thing(i, k + 1, ContextKind::Asked);
    if (is_letter_at(t, k) && !is_alnum_at(t, k + 1) && t[skip_blanks(t, k + 1)] != '=') {
        return context_thing(i, k + 1, ContextKind::Asked);
    }
    // a word in the denominator's place: "1:something", "1:whatever"
    if (is_letter_at(t, k) && bracketed) {
        std::size_t e = k;
        while (is_letter_at(t, e)) ++e;
        const std::size_t after = skip_blanks(t, e);
        if (!is_digit_at(t, e) && t[after] != '=' && !is_digit_at(t, after)) return context_thing(i, e, ContextKind::Asked);
    }
    return std::nullopt;
}

namespace {

// "the 0-255 hillshade", "on a 0–100 scale", "(0-255)": the bounds of a
// scale that a result is given on, not two values. Only the bounds of the
// usual scales, and only beside a word of such a scale or in brackets alone.
std::optional<TypedThing> read_value_scale(const NotationText& t, std::size_t i) {
    if (t[i] != '0' || is_digit_at(t, i + 1)) return std::nullopt;
    std::size_t k = i + 1;
    if (t[k] == '-' || t[k] == kRangeDash) {
        ++k;
    } else if (t[k] == '.' && t[k + 1] == '.') {
        k += 2;
    } else {
        const std::size_t w = skip_blanks(t, k);
        if (w == k || word_at(t, w) != "to") return std::nullopt;
        k = skip_blanks(t, w + 2);
    }
    const std::size_t e = digits_end(t, k);
    if (e == k || (t[e] == '.' && is_digit_at(t, e + 1)) || is_alnum_at(t, e)) return std::nullopt;
    std::string top;
    for (std::size_t p = k; p < e; ++p) top.push_back(static_cast<char>(t[p]));
    if (!one_of(top, {"1", "10", "100", "255", "1000", "65535"})) return std::nullopt;
    const std::size_t after = skip_blanks(t, e);
    if (is_digit_at(t, after)) return std::nullopt;  // "0-1 2" is an edge and its length
    const std::string next = word_at(t, after);
    const bool scale_word = one_of(next, {"scale", "range", "hillshade", "shading", "grey", "gray", "greyscale",
                                          "grayscale", "brightness", "dn", "byte", "value", "values", "levels",
                                          "intensity", "illumination", "colour", "color", "rating", "score"});
    bool scale_before = false;
    for (std::size_t w = i, n = 0; n < 3 && w > 0; ++n) {
        const std::string word = word_before(t, w);
        if (word.empty()) break;
        if (word == "scale" || word == "range") scale_before = true;
        w = word_start_before(t, w);
    }
    std::size_t open = i;
    while (open > 0 && t[open - 1] == ' ') --open;
    const bool bracketed = open > 0 && t[open - 1] == '(' && t[after] == ')';
    if (!scale_word && !scale_before && !bracketed) return std::nullopt;
    return context_thing(i, e, ContextKind::Legend);
}

}  // namespace

std::optional<TypedThing> read_context_number(const NotationText& t, std::size_t i) {
    if (is_letter_at(t, i)) {
        if (std::optional<TypedThing> d = read_month_date(t, i)) return d;
        // "Q5 (gnomonic).", "problem set, Q1." : a question's number, written
        // as one word where a heading or a clause starts
        if ((t[i] == 'Q' || t[i] == 'q') && is_digit_at(t, i + 1) && !(i > 0 && is_alnum_at(t, i - 1))) {
            const std::size_t e = digits_end(t, i + 1);
            std::size_t b = i;
            while (b > 0 && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
            const bool starts = b == 0 || t[b - 1] == '\n' || t[b - 1] == '.' || t[b - 1] == ',' || t[b - 1] == ';' ||
                                t[b - 1] == ':' || t[b - 1] == '(';
            const std::size_t k = skip_blanks(t, e);
            // "Lozi (Q7) 19.66 N 36.35 E", "..., Q9: 42 of 500": a label before its item's value
            std::size_t v = t[k] == ')' ? skip_blanks(t, k + 1) : k;
            if (t[v] == ':') v = skip_blanks(t, v + 1);
            const bool labels_value = v != k && (is_digit_at(t, v) || t[v] == '-');
            // "Q0-Q1; Q1-Q2": two labels joined by a hyphen name a pair of items
            const bool joins_label = k == e && t[k] == '-' && is_letter_at(t, k + 1);
            if (e - i - 1 <= 3 && starts && !labels_value && !joins_label && !is_alnum_at(t, e) &&
                (closes_a_clause(t[k]) || t[k] == '(' || t[k] == '-')) {
                return context_thing(i, e, ContextKind::Problem);
            }
        }
        // "Q3 2023", "Q4/2024": a quarter of a year
        if ((t[i] == 'Q' || t[i] == 'q') && t[i + 1] >= '1' && t[i + 1] <= '4' && !is_alnum_at(t, i + 2) &&
            !(i > 0 && is_alnum_at(t, i - 1))) {
            std::size_t y = t[i + 2] == '/' ? i + 3 : skip_blanks(t, i + 2);
            const std::size_t e = digits_end(t, y);
            if (e - y == 4 && (t[y] == '1' || t[y] == '2') && !is_alnum_at(t, e) && !(t[e] == '.' && is_digit_at(t, e + 1))) {
                return context_thing(i, e, ContextKind::Date);
            }
        }
        // "v2.3", "v10": a version of a program or a data set
        if (t[i] == 'v' && is_digit_at(t, i + 1) && !(i > 0 && is_alnum_at(t, i - 1))) {
            std::size_t e = digits_end(t, i + 1);
            while (t[e] == '.' && is_digit_at(t, e + 1)) e = digits_end(t, e + 1);
            if (!is_alnum_at(t, e)) return context_thing(i, e, ContextKind::Code);
        }
        // "M6.8", "Mw 7.1", "the M 5.4 event": an earthquake's magnitude
        if (t[i] == 'M' && !(i > 0 && is_alnum_at(t, i - 1))) {
            std::size_t k = t[i + 1] == 'w' ? i + 2 : i + 1;
            const bool apart = t[k] == ' ';
            if (apart) ++k;
            // "M0.8" is a cruise Mach number
            if (is_digit_at(t, k) && t[k] != '0' && t[k + 1] == '.' && is_digit_at(t, k + 2) &&
                !is_alnum_at(t, k + 3) && !(t[k + 3] == '.' && is_digit_at(t, k + 4))) {
                // a lone "M" apart from its number may label a point ("M 5.4, 3.2"):
                // a magnitude only before a word of the story that is no unit
                const std::size_t w = skip_blanks(t, k + 3);
                const bool before_noun = w > k + 3 && t[w] >= 'a' && t[w] <= 'z' && word_at(t, w).size() >= 3 &&
                                         !names_a_unit(t, w) && !is_function_word(word_at(t, w));
                if (!apart || k > i + 2 || before_noun) return context_thing(i, k + 3, ContextKind::Magnitude);
            }
        }
        // "FL370" is one word: a flight level
        if (t[i] == 'F' && t[i + 1] == 'L' && is_digit_at(t, i + 2) && !(i > 0 && is_alnum_at(t, i - 1))) {
            std::size_t e = digits_end(t, i + 2);
            // a band of levels: "FL390-410", "FL350/370"
            if ((t[e] == '-' || t[e] == kRangeDash || t[e] == '/') && digits_end(t, e + 1) == e + 4) e += 4;
            if (!is_alnum_at(t, e)) return context_thing(i, e, ContextKind::FlightLevel);
        }
        // "M.80", "M0.82": a cruise Mach number, beside a flight level in a flight plan
        if (t[i] == 'M' && !(i > 0 && is_alnum_at(t, i - 1))) {
            std::size_t k = i + 1;
            if (t[k] == '0') ++k;
            if (t[k] == '.' && is_digit_at(t, k + 1)) {
                const std::size_t e = digits_end(t, k + 1);
                if (!is_alnum_at(t, e) && !(t[e] == '.' && is_digit_at(t, e + 1))) return context_thing(i, e, ContextKind::Mach);
            }
        }
        return std::nullopt;
    }
    if (!is_digit_at(t, i)) return std::nullopt;
    if (std::optional<TypedThing> c = read_code(t, i)) return c;
    if (std::optional<TypedThing> c = read_spaced_code(t, i)) return c;
    // before the start test: "mg/100 g" joins its base to the slash
    if (std::optional<TypedThing> r = read_sample_base(t, i)) return r;
    if (!number_starts_at(t, i) && !(i > 0 && t[i - 1] == '+')) return std::nullopt;
    if (std::optional<TypedThing> d = read_date(t, i)) return d;
    if (std::optional<TypedThing> y = read_year(t, i)) return y;
    if (std::optional<TypedThing> h = read_time(t, i)) return h;
    if (std::optional<TypedThing> p = read_price(t, i)) return p;
    if (std::optional<TypedThing> n = read_named_number(t, i)) return n;
    if (std::optional<TypedThing> h = read_hash_number(t, i)) return h;
    if (std::optional<TypedThing> d = read_place_in_document(t, i)) return d;
    if (std::optional<TypedThing> r = read_rate_base(t, i)) return r;
    if (std::optional<TypedThing> r = read_bracketed_reference(t, i)) return r;
    if (std::optional<TypedThing> c = read_zero_led_code(t, i)) return c;
    if (std::optional<TypedThing> c = read_people_count(t, i)) return c;
    if (std::optional<TypedThing> a = read_age(t, i)) return a;
    if (std::optional<TypedThing> a = read_stated_age(t, i)) return a;
    if (std::optional<TypedThing> c = read_crs_code(t, i)) return c;
    if (std::optional<TypedThing> a = read_asked_ratio(t, i)) return a;
    if (std::optional<TypedThing> v = read_value_scale(t, i)) return v;
    return std::nullopt;
}

}  // namespace qv
