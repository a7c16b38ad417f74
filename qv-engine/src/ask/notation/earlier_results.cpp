// A result the question states before it asks ("Geary's C came out 0.8;
// now Moran's I of ...", "the mean centre we got was (3, 4); now the
// standard distance"): context that names no input. Its clause is left out
// of the words searched and read, and its value is said beside the answer.
#include <string>

#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

namespace {

constexpr std::size_t kMaxClauseChars = 120;

// The text in folded code points, lower-cased ASCII; any other character
// is a mark no phrase here holds.
std::string folded_ascii(const NotationText& t, std::size_t end) {
    std::string out;
    for (std::size_t i = 0; i < end; ++i) {
        const char32_t c = t[i] >= 'A' && t[i] <= 'Z' ? t[i] + ('a' - 'A') : t[i];
        out += c < 0x80 ? static_cast<char>(c) : '\x01';
    }
    return out;
}

bool has_phrase(const std::string& clause, std::string_view phrase) {
    const std::string padded = " " + clause + " ";
    return padded.find(" " + std::string(phrase) + " ") != std::string::npos;
}

// "0.8", "-0.31", "(3, 4)": the whole of what follows the verb.
bool is_stated_value(std::string_view v) {
    auto number = [](std::string_view& s) {
        std::size_t k = 0;
        if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
        const std::size_t digits = k;
        while (k < s.size() && ((s[k] >= '0' && s[k] <= '9') || s[k] == '.')) ++k;
        if (k == digits || s[k - 1] == '.') return false;
        s.remove_prefix(k);
        return true;
    };
    auto skip_blanks = [](std::string_view& s) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    };
    std::string_view s = v;
    if (!s.empty() && s.front() == '(') {
        s.remove_prefix(1);
        skip_blanks(s);
        if (!number(s)) return false;
        skip_blanks(s);
        if (s.empty() || s.front() != ',') return false;
        s.remove_prefix(1);
        skip_blanks(s);
        if (!number(s)) return false;
        skip_blanks(s);
        return s == ")";
    }
    return number(s) && s.empty();
}

}  // namespace

std::optional<TypedThing> read_earlier_result(const NotationText& t) {
    const std::size_t n = std::min(t.size(), kMaxClauseChars);
    const std::string text = folded_ascii(t, n);
    // the clause ends at a mark followed by "now" or "this time"
    std::size_t mark = std::string::npos, next = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != ';' && text[k] != ',' && text[k] != '.' && text[k] != ':') continue;
        std::size_t j = k + 1;
        while (j < text.size() && text[j] == ' ') ++j;
        for (std::string_view w : {"now ", "this time "}) {
            if (text.compare(j, w.size(), w) == 0) {
                mark = k;
                next = j + w.size() - 1;
            }
        }
        if (mark != std::string::npos) break;
    }
    if (mark == std::string::npos || mark == 0) return std::nullopt;
    // a decimal point inside the value is no end of the clause
    if (text[mark] == '.' && mark + 1 < text.size() && text[mark + 1] >= '0' && text[mark + 1] <= '9') return std::nullopt;
    const std::string clause = text.substr(0, mark);
    // the verb that states a result, and what follows it: the value alone
    static constexpr std::string_view kVerbs[] = {" came out at ", " came out as ", " came out to ", " came out ",
                                                  " came to ", " turned out to be ", " was ", " were "};
    for (std::string_view verb : kVerbs) {
        const std::size_t at = clause.rfind(verb);
        if (at == std::string::npos) continue;
        std::string value = clause.substr(at + verb.size());
        while (!value.empty() && value.back() == ' ') value.pop_back();
        if (!is_stated_value(value)) return std::nullopt;
        const std::string subject = clause.substr(0, at);
        if (subject.find_first_of("0123456789") != std::string::npos) return std::nullopt;
        // "was" states a result only said to be one ("last time", "we got")
        const bool plain_verb = verb == " was " || verb == " were ";
        if (plain_verb && !has_phrase(subject, "last time") && !has_phrase(subject, "earlier") &&
            !has_phrase(subject, "previously") && !has_phrase(subject, "we got") && !has_phrase(subject, "i got") &&
            !has_phrase(subject, "you got") && !has_phrase(subject, "we found")) {
            return std::nullopt;
        }
        // the clause, its mark and the "now" that turns to the question
        TypedThing thing = typed_thing(ThingKind::Context, 0, next, 0.0);
        thing.context = ContextKind::EarlierResult;
        const std::size_t value_at = at + verb.size();
        for (std::size_t k = value_at; k < value_at + value.size(); ++k) thing.written += std::string(1, text[k]);
        return thing;
    }
    return std::nullopt;
}

}  // namespace qv
