#include "qv-engine/src/ask/notation/tokens.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "qv-engine/src/text/decimal_text.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// A code such as a geohash that begins with digits ("75cm9tfq", "9q8yyk8yt"):
// at least 5 characters, digits, letters, a digit and letters again, all
// without a break. Read as a number it would be 75 cm; it is one word. Gives
// the end of the code, or number_end when the text after the number is a
// unit ("5km", "12km2"), a short run ("2e3m") or nothing.
bool is_ascii_digit(char32_t c);

std::size_t code_word_end(const std::vector<char32_t>& c, std::size_t begin, std::size_t number_end) {
    const std::size_t n = c.size();
    if (number_end >= n || !is_letter_char(c[number_end])) return number_end;
    for (std::size_t k = begin; k < number_end; ++k) {
        if (c[k] < '0' || c[k] > '9') return number_end;  // signs, points and exponents: a number
    }
    // A window or grid size, "3x3" or "5X5", names a shape, not two numbers.
    if ((c[number_end] == 'x' || c[number_end] == 'X') && number_end + 1 < n && is_ascii_digit(c[number_end + 1])) {
        std::size_t e = number_end + 1;
        while (e < n && is_ascii_digit(c[e])) ++e;
        if (e >= n || !is_word_char(c[e])) return e;
    }
    // A name that starts with digits, "2SFCA" or "3DEP", is one word.
    std::size_t caps = number_end;
    while (caps < n && c[caps] >= 'A' && c[caps] <= 'Z') ++caps;
    if (caps - number_end >= 3 && (caps >= n || !is_word_char(c[caps]))) return caps;
    std::size_t j = number_end;
    bool digit_after_letter = false, letter_after_that = false;
    while (j < n && is_word_char(c[j])) {
        const bool digit = c[j] >= '0' && c[j] <= '9';
        if (digit) digit_after_letter = true;
        if (!digit && digit_after_letter) letter_after_that = true;
        ++j;
    }
    constexpr std::size_t kShortestCode = 5;
    return letter_after_that && j - begin >= kShortestCode ? j : number_end;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

bool is_numeric_char(char32_t c) {
    if (c < 0x80) return is_ascii_digit(c);
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// Typographic characters read as their ASCII forms.
void fold_char(std::vector<char32_t>& out, char32_t c) {
    switch (c) {
        case 0x00A0: out.push_back(' '); return;
        case 0x00B7:
        case 0x00D7:
        case 0x22C5: out.push_back('*'); return;
        case 0x2013:
        case 0x2014:
        case 0x2212: out.push_back('-'); return;
        case 0x2018:
        case 0x2019: out.push_back('\''); return;
        case 0x201C:
        case 0x201D: out.push_back('"'); return;
        case 0x2264: out.push_back('<'); out.push_back('='); return;
        case 0x2265: out.push_back('>'); out.push_back('='); return;
        default: out.push_back(c);
    }
}

std::string encode(const std::vector<char32_t>& chars, std::size_t begin, std::size_t end) {
    std::string out;
    out.reserve(end - begin);
    for (std::size_t k = begin; k < end; ++k) {
        if (chars[k] < 0x80) {
            out.push_back(static_cast<char>(chars[k]));
        } else {
            utf8_append(out, chars[k]);
        }
    }
    return out;
}

// A piece of a parenthesised list: digits and "+-.eE" only, at least one
// digit, and readable as a float.
bool is_list_number_piece(std::string_view piece) {
    if (piece.empty()) return false;
    bool digit = false;
    for (char b : piece) {
        if (b >= '0' && b <= '9') {
            digit = true;
        } else if (b != '+' && b != '-' && b != '.' && b != 'e' && b != 'E') {
            return false;
        }
    }
    return digit && read_decimal(piece).has_value();
}

// The rebuilt text "(a, b, c)" of a parenthesised number list whose ")" is
// at `close`, or empty when the characters between are no such list.
std::string parenthesised_list(const std::vector<char32_t>& c, std::size_t open, std::size_t close) {
    std::vector<std::string> pieces;
    std::string piece;
    for (std::size_t k = open + 1; k <= close; ++k) {
        if (k == close || c[k] == ',') {
            pieces.emplace_back(trim_white_space(piece));
            piece.clear();
        } else {
            utf8_append(piece, c[k]);
        }
    }
    if (pieces.size() < 2) return {};
    std::string text = "(";
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (!is_list_number_piece(pieces[k])) return {};
        if (k > 0) text += ", ";
        text += pieces[k];
    }
    text += ")";
    return text;
}

bool allows_sign_after(char32_t c) {
    return is_white_space_char(c) || std::u32string_view(U"([{,=:;<>").find(c) != std::u32string_view::npos;
}

// End (exclusive) of the number that starts at i, or i when none starts there.
std::size_t number_end(const std::vector<char32_t>& c, std::size_t i) {
    const std::size_t n = c.size();
    auto digit_at = [&](std::size_t k) { return k < n && is_ascii_digit(c[k]); };
    auto point_digit_at = [&](std::size_t k) { return k < n && c[k] == '.' && digit_at(k + 1); };
    std::size_t k = i;
    if (c[i] == '+' || c[i] == '-') {
        if (!(digit_at(i + 1) || point_digit_at(i + 1))) return i;
        if (i > 0 && !allows_sign_after(c[i - 1])) return i;
        ++k;
    } else if (!(is_ascii_digit(c[i]) || point_digit_at(i))) {
        return i;
    }
    while (digit_at(k)) ++k;
    if (point_digit_at(k)) {
        ++k;
        while (digit_at(k)) ++k;
    }
    if (k < n && (c[k] == 'e' || c[k] == 'E')) {
        std::size_t e = k + 1;
        if (e < n && (c[e] == '+' || c[e] == '-')) ++e;
        if (digit_at(e)) {
            while (digit_at(e)) ++e;
            if (!(e < n && is_letter_char(c[e]))) k = e;
        }
    }
    return k;
}

// The folded characters of the first 2000 characters of `text`.
std::vector<char32_t> folded_chars(std::string_view text) {
    std::vector<char32_t> c;
    c.reserve(std::min(text.size(), kMaxTokenizedChars) + 8);
    std::size_t read = 0;
    for (std::size_t p = 0; p < text.size() && read < kMaxTokenizedChars; ++read) {
        const auto b = static_cast<unsigned char>(text[p]);
        if (b < 0x80) {
            c.push_back(b);
            ++p;
        } else {
            fold_char(c, utf8_next(text, p));
        }
    }
    return c;
}

// The lower-cased text of c[begin, end).
std::string lower_chars(const std::vector<char32_t>& c, std::size_t begin, std::size_t end) {
    std::string out;
    out.reserve(end - begin);
    for (std::size_t k = begin; k < end; ++k) {
        if (c[k] >= 0x80) return uni_lower(encode(c, begin, end));
        out.push_back(static_cast<char>(c[k] >= 'A' && c[k] <= 'Z' ? c[k] + 32 : c[k]));
    }
    return out;
}

// "depot D-12", "trench TR-06", "site PF-22": capitals joined by a hyphen
// to whole digits name an item, one word; the end of it, or i. A lone
// hemisphere letter before a number ("S-33") is a sign, not a name, and a
// decimal ("Z-3.5"), a code of four digits or more, or a run into letters
// is no label either.
std::size_t hyphen_label_end(const std::vector<char32_t>& c, std::size_t i) {
    const std::size_t n = c.size();
    if (i > 0 && (is_letter_char(c[i - 1]) || is_ascii_digit(c[i - 1]) || c[i - 1] == '-')) return i;
    std::size_t j = i;
    while (j < n && c[j] >= 'A' && c[j] <= 'Z' && j - i < 4) ++j;
    if (j == i || j + 1 >= n || c[j] != '-' || !is_ascii_digit(c[j + 1])) return i;
    if (j - i == 1 && (c[i] == 'N' || c[i] == 'S' || c[i] == 'E' || c[i] == 'W')) return i;
    std::size_t e = j + 1;
    while (e < n && is_ascii_digit(c[e])) ++e;
    // an item's number is short; four digits and more are a code ("EPSG-3857")
    if (e - j - 1 > 3) return i;
    if (e < n && (is_letter_char(c[e]) || c[e] == '_' || c[e] == '-' ||
                  ((c[e] == '.' || c[e] == ',') && e + 1 < n && is_ascii_digit(c[e + 1])))) {
        return i;
    }
    return e;
}

// c[i, i + 2) is "st", "nd", "rd" or "th" written on to a number and
// joined by a hyphen to a word.
bool ordinal_ending_before_hyphen(const std::vector<char32_t>& c, std::size_t i) {
    if (i == 0 || i + 3 >= c.size() || !is_ascii_digit(c[i - 1]) || c[i + 2] != '-' || !is_letter_char(c[i + 3])) {
        return false;
    }
    auto lower = [](char32_t ch) { return ch >= 'A' && ch <= 'Z' ? ch + 32 : ch; };
    const char32_t a = lower(c[i]), b = lower(c[i + 1]);
    return (a == 's' && b == 't') || (a == 'n' && b == 'd') || (a == 'r' && b == 'd') || (a == 't' && b == 'h');
}

// Cuts the folded characters into at most 400 tokens, calling
// emit(kind, begin, end, space_before, list) for each: c[begin, end) is the
// token's text, except for a parenthesised number list, whose rebuilt text
// is `list`.
template <class Emit>
void scan_tokens(const std::vector<char32_t>& c, Emit&& emit) {
    const std::size_t n = c.size();
    std::size_t made = 0, i = 0;
    while (i < n && made < kMaxTokens) {
        if (is_white_space_char(c[i])) {
            ++i;
            continue;
        }
        const bool space_before = i == 0 || is_white_space_char(c[i - 1]);
        ++made;

        if (c[i] == '(' && i + 1 < n) {
            std::size_t j = i + 1;
            while (j < n && c[j] != '(' && c[j] != ')') ++j;
            if (j < n && c[j] == ')') {
                std::string list = parenthesised_list(c, i, j);
                if (!list.empty()) {
                    emit(TokenKind::List, i, j + 1, space_before, std::move(list));
                    i = j + 1;
                    continue;
                }
            }
        }

        if (c[i] == '[') {
            std::size_t depth = 0, j = i;
            for (; j < n; ++j) {
                if (c[j] == '[') ++depth;
                if (c[j] == ']' && --depth == 0) break;
            }
            if (j < n) {
                emit(TokenKind::List, i, j + 1, space_before, std::string());
                i = j + 1;
            } else {
                emit(TokenKind::Symbol, i, i + 1, space_before, std::string());
                ++i;
            }
            continue;
        }

        if (const std::size_t end = number_end(c, i); end > i) {
            if (const std::size_t code_end = code_word_end(c, i, end); code_end > end) {
                emit(TokenKind::Word, i, code_end, space_before, std::string());
                i = code_end;
                continue;
            }
            emit(TokenKind::Number, i, end, space_before, std::string());
            i = end;
            continue;
        }

        // "the 49th-parallel stretch", "a 2nd-order fit": an ordinal ending
        // joined by a hyphen to the word it numbers reads as "49th parallel"
        if (ordinal_ending_before_hyphen(c, i)) {
            emit(TokenKind::Word, i, i + 2, space_before, std::string());
            i += 3;
            continue;
        }
        if (const std::size_t label_end = hyphen_label_end(c, i); label_end > i) {
            emit(TokenKind::Word, i, label_end, space_before, std::string());
            i = label_end;
            continue;
        }
        if (c[i] == '_' || is_letter_char(c[i])) {
            std::size_t j = i + 1;
            // letters and digits only so far: "6_371_000.0" is a number written with underscores
            bool name_chars = c[i] != '_';
            while (j < n) {
                if (is_word_char(c[j])) {
                    name_chars = name_chars && c[j] != '_';
                    ++j;
                } else if (name_chars && c[j] == '.' && is_ascii_digit(c[j - 1]) && j + 1 < n &&
                           is_ascii_digit(c[j + 1])) {
                    // A name with a decimal in it ("PM2.5", "M6.8") is one name, not a name and a value.
                    j += 2;
                } else if ((c[j] == '-' || c[j] == '\'') && j + 1 < n && is_letter_char(c[j + 1])) {
                    j += 2;
                } else {
                    break;
                }
            }
            emit(TokenKind::Word, i, j, space_before, std::string());
            i = j;
            continue;
        }

        emit(TokenKind::Symbol, i, i + 1, space_before, std::string());
        ++i;
    }
}

}  // namespace

bool is_white_space_beyond_ascii(char32_t c) { return uni_is_white_space(c); }

bool is_letter_beyond_ascii(char32_t c) { return uni_is_alphabetic(c); }

bool is_word_char_beyond_ascii(char32_t c) { return uni_is_alphabetic(c) || is_numeric_char(c); }

std::string_view trim_white_space(std::string_view text) { return uni_trim_white_space(text); }

namespace {

// The stop words by length (at most 9 bytes) and first letter: a look-up
// compares a word with the one to four stop words of its bucket.
constexpr std::size_t kLongestStopWord = 9;
using StopWordBuckets = std::array<std::array<std::vector<std::string_view>, 26>, kLongestStopWord + 1>;

StopWordBuckets make_stop_word_buckets() {
    StopWordBuckets buckets;
    for (std::string_view w : STOP_WORDS) buckets[w.size()][static_cast<std::size_t>(w[0] - 'a')].push_back(w);
    return buckets;
}

}  // namespace

bool is_stop_word(std::string_view word) {
    static const StopWordBuckets buckets = make_stop_word_buckets();
    if (word.empty() || word.size() > kLongestStopWord || word[0] < 'a' || word[0] > 'z') return false;
    for (std::string_view w : buckets[word.size()][static_cast<std::size_t>(word[0] - 'a')]) {
        if (w == word) return true;
    }
    return false;
}

std::vector<Token> tokenize_text(std::string_view text) {
    const std::vector<char32_t> c = folded_chars(text);
    std::vector<Token> tokens;
    tokens.reserve(std::min(kMaxTokens, c.size() / 3 + 4));
    scan_tokens(c, [&](TokenKind kind, std::size_t begin, std::size_t end, bool space_before, std::string&& list) {
        Token& t = tokens.emplace_back();
        t.kind = kind;
        t.space_before = space_before;
        t.value = kNaN;
        if (!list.empty()) {
            t.lower = list;
            t.text = std::move(list);
            return;
        }
        t.text = encode(c, begin, end);
        t.lower = lower_chars(c, begin, end);
        // "wat is the scale": the asking word as it is typed in a hurry
        if (kind == TokenKind::Word && (t.lower == "wat" || t.lower == "wut")) t.lower = "what";
        if (kind == TokenKind::Number) t.value = read_decimal(t.text).value_or(kNaN);
    });
    return tokens;
}

namespace {

// British spellings to the American ones, so that both read as one word
// ("centre" and "center", "standardised" and "standardized"). Applied after
// the plural is taken off; a word that only looks like one ("precise",
// "noise", "contour") keeps its spelling.
std::string american_spelling(std::string word) {
    static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
        {"centre", "center"},       {"centred", "centered"},   {"centring", "centering"},
        {"metre", "meter"},         {"kilometre", "kilometer"}, {"centimetre", "centimeter"},
        {"millimetre", "millimeter"}, {"litre", "liter"},      {"neighbour", "neighbor"},
        {"neighbouring", "neighboring"}, {"neighbourhood", "neighborhood"}, {"colour", "color"},
        {"behaviour", "behavior"},  {"harbour", "harbor"},     {"favour", "favor"},
        {"analyse", "analyze"},     {"analysed", "analyzed"},  {"catalogue", "catalog"},
        {"modelling", "modeling"},  {"modelled", "modeled"},   {"travelled", "traveled"},
        {"travelling", "traveling"}, {"labelled", "labeled"},  {"programme", "program"},
        {"grey", "gray"},           {"fibre", "fiber"},        {"theatre", "theater"},
    };
    for (const auto& [british, american] : kWords) {
        if (word == british) return std::string(american);
    }
    if (word == "char") return "character";  // "9 chars": the short form people type
    // -ise, -ised, -ising, -isation, -iser: standardise, normalise, randomisation
    static constexpr std::string_view kKeep[] = {"precise", "concise", "exercise", "expertise", "otherwise",
                                                 "likewise", "clockwise", "premise", "promise", "compromise",
                                                 "surprise", "enterprise", "revise", "advise", "devise",
                                                 "comprise", "supervise", "improvise", "televise", "disguise",
                                                 "paradise", "franchise", "merchandise", "raise", "noise",
                                                 "praise", "poise", "cruise", "bruise", "chemise"};
    static constexpr std::pair<std::string_view, std::string_view> kEndings[] = {
        {"isations", "izations"}, {"isation", "ization"}, {"ising", "izing"}, {"ised", "ized"},
        {"iser", "izer"},         {"ises", "izes"},       {"ise", "ize"}};
    for (const auto& [ending, replaced] : kEndings) {
        if (word.size() < ending.size() + 4 || !word.ends_with(ending)) continue;
        std::string stem = word.substr(0, word.size() - ending.size());
        const std::string base = stem + "ise";
        for (std::string_view keep : kKeep) {
            if (base == keep) return word;
        }
        return stem + std::string(replaced);
    }
    return word;
}

}  // namespace

std::string normalize_word(std::string_view word) {
    std::size_t pos = 0;
    if (!word.empty()) {
        const char32_t first = utf8_next(word, pos);
        if (pos == word.size()) {
            switch (first) {
                case 0x03C3: return "sigma";
                case 0x03BC:
                case 0x00B5: return "mu";
                case 0x03BB: return "lambda";
                case 0x03B1: return "alpha";
                case 0x03B2: return "beta";
                case 0x03C1: return "rho";
                case 0x03B8: return "theta";
                case 0x03C9: return "omega";
                case 0x03B4:
                case 0x0394: return "delta";
                case 0x03C0: return "pi";
                default: break;
            }
        }
    }
    if (word == "times") return std::string(word);
    const std::size_t chars = utf8_length(word);
    if (chars > 4 && word.ends_with("ies")) return std::string(word.substr(0, word.size() - 3)) + "y";
    // "geohashes", "meshes", "classes": the plural's "es" goes with its "s"
    if (chars > 5 && (word.ends_with("shes") || word.ends_with("sses"))) {
        return american_spelling(std::string(word.substr(0, word.size() - 2)));
    }
    if (chars >= 4 && word.ends_with('s') && !word.ends_with("ss") && !word.ends_with("us") &&
        !word.ends_with("is")) {
        return american_spelling(std::string(word.substr(0, word.size() - 1)));
    }
    return american_spelling(std::string(word));
}

namespace {

// Each word of `text`, lower-cased and without apostrophes, in text order.
template <class Fn>
void each_lower_word(std::string_view text, Fn&& fn) {
    const std::vector<char32_t> c = folded_chars(text);
    scan_tokens(c, [&](TokenKind kind, std::size_t begin, std::size_t end, bool, std::string&&) {
        if (kind != TokenKind::Word) return;
        std::string w = lower_chars(c, begin, end);
        std::erase(w, '\'');
        fn(std::move(w));
    });
}

// Each non-empty piece of `w` between hyphens.
template <class Fn>
void each_hyphen_piece(std::string_view w, Fn&& fn) {
    std::size_t start = 0;
    while (start <= w.size()) {
        std::size_t dash = w.find('-', start);
        if (dash == std::string_view::npos) dash = w.size();
        std::string_view part(w.data() + start, dash - start);
        if (!part.empty()) fn(part);
        start = dash + 1;
    }
}

}  // namespace

std::vector<std::string> content_words(std::string_view text) {
    // the passes of every reading ask for the words of the same capability
    // texts again and again: the words read are kept by their text (a few
    // thousand texts at most per thread)
    constexpr std::size_t kKeptTexts = 8192;
    thread_local std::unordered_map<std::string, std::vector<std::string>> read;
    if (const auto it = read.find(std::string(text)); it != read.end()) return it->second;
    if (read.size() >= kKeptTexts) read.clear();
    std::vector<std::string>& out = read[std::string(text)];
    each_lower_word(text, [&](std::string w) {
        std::string m = normalize_word(w);
        if (!is_stop_word(w) && !is_stop_word(m)) out.push_back(std::move(m));
        if (w.find('-') == std::string::npos) return;
        each_hyphen_piece(w, [&](std::string_view part) {
            if (!is_stop_word(part)) out.push_back(normalize_word(part));
        });
    });
    return out;
}

std::vector<std::string> phrase_words(std::string_view text) {
    std::vector<std::string> out;
    each_lower_word(text, [&](std::string w) {
        each_hyphen_piece(w, [&](std::string_view part) { out.push_back(normalize_word(part)); });
    });
    return out;
}

bool says_phrase(const std::vector<std::string>& phrase, const std::vector<std::string>& words) {
    if (phrase.empty() || phrase.size() > words.size()) return false;
    for (std::size_t s = 0; s + phrase.size() <= words.size(); ++s) {
        if (std::equal(phrase.begin(), phrase.end(), words.begin() + static_cast<std::ptrdiff_t>(s))) return true;
    }
    return false;
}

std::pair<std::size_t, std::size_t> trim_question_tokens(const std::vector<Token>& tokens) {
    std::size_t start = 0;
    for (bool advanced = true; advanced;) {
        advanced = false;
        for (const auto& phrase : LEADING_PHRASES) {
            const std::size_t words = phrase[1].empty() ? 1 : 2;
            if (words >= tokens.size() - start) continue;
            bool applies = true;
            for (std::size_t k = 0; k < words && applies; ++k) {
                const Token& t = tokens[start + k];
                applies = t.kind == TokenKind::Word && t.lower == phrase[k];
            }
            if (applies) {
                start += words;
                advanced = true;
                break;
            }
        }
    }
    std::size_t end = tokens.size();
    while (end > start && tokens[end - 1].kind == TokenKind::Symbol &&
           (tokens[end - 1].text == "." || tokens[end - 1].text == "?" || tokens[end - 1].text == "!")) {
        --end;
    }
    return {start, end};
}

}  // namespace qv
