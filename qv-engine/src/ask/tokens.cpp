/*
 * Splits UTF-8 text into lists, numbers, words and symbols, and reduces words to a common form so
 * that a question can be compared with descriptions. Typographic characters are folded to ASCII
 * first, so the later steps see one kind of dash and quote. At each position tokenize_text tries
 * the token forms in a fixed order, and the first that applies wins. content_words runs the same
 * tokenizer over a text and keeps its normalised words, while trim_question_tokens only narrows a
 * token range. The functions share no mutable state.
 */
#include "qv-engine/src/ask/tokens.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "qv-engine/src/decimal_text.hpp"
#include "qv-engine/src/py/unicode.hpp"

namespace qv {

namespace {

// The value of tokens that are not numbers, and of a number whose text read_decimal cannot read.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

// Wider than a digit: superscripts and Roman numeral characters count too. They can continue a
// word, so "m²" is one word, but number_end accepts ASCII digits only.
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
    for (std::size_t k = begin; k < end; ++k) utf8_append(out, chars[k]);
    return out;
}

std::string lower_text(std::string_view text) {
    // Pure ASCII text is lowered byte by byte; a single byte of 0x80 or above sends the whole text
    // to the Unicode routine.
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char b) { return static_cast<unsigned char>(b) < 0x80; });
    if (!ascii) return uni_lower(text);
    std::string out(text);
    for (char& b : out) {
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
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
    // The character test alone would let "1-2" or "e5e" through, so read_decimal has the last
    // word.
    return digit && read_decimal(piece).has_value();
}

// The rebuilt text "(a, b, c)" of a parenthesised number list whose ")" is
// at `close`, or empty when the characters between are no such list.
std::string parenthesised_list(const std::vector<char32_t>& c, std::size_t open, std::size_t close) {
    std::vector<std::string> pieces;
    std::string piece;
    // Runs up to and including close, so that the closing parenthesis flushes the last piece just
    // as a comma does.
    for (std::size_t k = open + 1; k <= close; ++k) {
        if (k == close || c[k] == ',') {
            pieces.emplace_back(trim_white_space(piece));
            piece.clear();
        } else {
            utf8_append(piece, c[k]);
        }
    }
    // "(5)" is an ordinary parenthesis around a number, not a list. It is later split into a
    // symbol, a number and a symbol.
    if (pieces.size() < 2) return {};
    std::string text = "(";
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        // One bad piece rejects the whole list. An empty piece is bad too, so "(1, 2,)" is no
        // list.
        if (!is_list_number_piece(pieces[k])) return {};
        if (k > 0) text += ", ";
        text += pieces[k];
    }
    text += ")";
    return text;
}

// Tells a sign from a minus: in "x=-3" the number is -3, while in "5-3" the dash follows a digit
// and becomes a symbol of its own.
bool allows_sign_after(char32_t c) {
    return is_white_space_char(c) || std::u32string_view(U"([{,=:;<>").find(c) != std::u32string_view::npos;
}

// End (exclusive) of the number that starts at i, or i when none starts there.
std::size_t number_end(const std::vector<char32_t>& c, std::size_t i) {
    const std::size_t n = c.size();
    auto digit_at = [&](std::size_t k) { return k < n && is_ascii_digit(c[k]); };
    auto point_digit_at = [&](std::size_t k) { return k < n && c[k] == '.' && digit_at(k + 1); };
    std::size_t k = i;
    // A sign counts only directly before a digit or a point with a digit, and at the start of the
    // text or after a character that allows it.
    if (c[i] == '+' || c[i] == '-') {
        if (!(digit_at(i + 1) || point_digit_at(i + 1))) return i;
        if (i > 0 && !allows_sign_after(c[i - 1])) return i;
        ++k;
    } else if (!(is_ascii_digit(c[i]) || point_digit_at(i))) {
        return i;
    }
    while (digit_at(k)) ++k;
    // The point needs a digit after it, so the full stop in "a width of 3." stays a separate
    // symbol.
    if (point_digit_at(k)) {
        ++k;
        while (digit_at(k)) ++k;
    }
    // The exponent is taken only if it has digits and no letter follows them. "2e3" is one number,
    // "2em" is 2 and the word "em", and "2e3x" is 2 and the word "e3x".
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

Token make_token(std::string text, TokenKind kind, bool space_before, double value = kNaN) {
    // Must be computed before text is moved into the token on the next line.
    std::string lower = lower_text(text);
    return Token{std::move(lower), std::move(text), value, space_before, kind};
}

}  // namespace

bool is_white_space_char(char32_t c) { return uni_is_white_space(c); }

bool is_letter_char(char32_t c) { return uni_is_alphabetic(c); }

bool is_word_char(char32_t c) { return c == '_' || is_letter_char(c) || is_numeric_char(c); }

std::string_view trim_white_space(std::string_view text) { return uni_trim_white_space(text); }

bool is_stop_word(std::string_view word) {
    return std::find(STOP_WORDS.begin(), STOP_WORDS.end(), word) != STOP_WORDS.end();
}

std::vector<Token> tokenize_text(std::string_view text) {
    std::vector<char32_t> c;
    c.reserve(std::min(text.size(), kMaxTokenizedChars) + 8);
    std::size_t read = 0;
    // The limit counts characters read from the source, not those after folding. Text beyond it is
    // dropped without notice, as is anything after kMaxTokens tokens.
    for (std::size_t p = 0; p < text.size() && read < kMaxTokenizedChars; ++read) {
        fold_char(c, utf8_next(text, p));
    }

    std::vector<Token> tokens;
    const std::size_t n = c.size();
    std::size_t i = 0;
    while (i < n && tokens.size() < kMaxTokens) {
        if (is_white_space_char(c[i])) {
            ++i;
            continue;
        }
        // Also true for the first token, which has nothing before it.
        const bool space_before = i == 0 || is_white_space_char(c[i - 1]);

        if (c[i] == '(' && i + 1 < n) {
            // Stops at the first parenthesis of either kind, so only innermost pairs can be lists.
            // In "((1, 2), 3)" the outer "(" becomes a symbol and "(1, 2)" a list. If the content
            // is no number list, control falls through and "(" ends up as a symbol.
            std::size_t j = i + 1;
            while (j < n && c[j] != '(' && c[j] != ')') ++j;
            if (j < n && c[j] == ')') {
                std::string list = parenthesised_list(c, i, j);
                if (!list.empty()) {
                    std::string lower = list;
                    tokens.push_back(Token{std::move(lower), std::move(list), kNaN, space_before, TokenKind::List});
                    i = j + 1;
                    continue;
                }
            }
        }

        if (c[i] == '[') {
            // Counts nesting, so "[[1, 2], [3, 4]]" is one token. The content is not checked here;
            // a reader of the token has to do that. Since c[i] is "[", depth is at least 1 before
            // it is first lowered.
            std::size_t depth = 0, j = i;
            for (; j < n; ++j) {
                if (c[j] == '[') ++depth;
                if (c[j] == ']' && --depth == 0) break;
            }
            if (j < n) {
                tokens.push_back(make_token(encode(c, i, j + 1), TokenKind::List, space_before));
                i = j + 1;
            } else {
                // Without a closing bracket only "[" is consumed, and what follows is tokenized as
                // ordinary text.
                tokens.push_back(make_token("[", TokenKind::Symbol, space_before));
                ++i;
            }
            continue;
        }

        // Tried before words, so "3D" gives the number 3 and the word "D". In "x2" the word starts
        // first and takes the digit with it.
        if (const std::size_t end = number_end(c, i); end > i) {
            std::string digits = encode(c, i, end);
            const double value = read_decimal(digits).value_or(kNaN);
            tokens.push_back(make_token(std::move(digits), TokenKind::Number, space_before, value));
            i = end;
            continue;
        }

        if (c[i] == '_' || is_letter_char(c[i])) {
            std::size_t j = i + 1;
            while (j < n) {
                if (is_word_char(c[j])) {
                    // A hyphen or apostrophe stays inside a word only when a letter follows:
                    // "cross-section" is one word, but "type-2" is a word, a symbol and a number.
                    // The step of 2 passes the mark and that letter.
                    ++j;
                } else if ((c[j] == '-' || c[j] == '\'') && j + 1 < n && is_letter_char(c[j + 1])) {
                    j += 2;
                } else {
                    break;
                }
            }
            tokens.push_back(make_token(encode(c, i, j), TokenKind::Word, space_before));
            i = j;
            continue;
        }

        tokens.push_back(make_token(encode(c, i, i + 1), TokenKind::Symbol, space_before));
        ++i;
    }
    return tokens;
}

// Expects lower-case input, since the suffix tests compare lower-case letters. It maps single
// Greek letters to their names and strips simple plurals, so that both sides of a comparison end
// up in the same form.
std::string normalize_word(std::string_view word) {
    std::size_t pos = 0;
    if (!word.empty()) {
        const char32_t first = utf8_next(word, pos);
        // True only if the first character is the whole word, so a Greek letter with anything
        // after it, such as an index, is left as it is.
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
    // Without this, the plural rule would turn "times" into "time".
    if (word == "times") return std::string(word);
    const std::size_t chars = utf8_length(word);
    // "cities" becomes "city", while "ties" is too short for this rule and loses only its s below.
    // Lengths are in characters, but cutting bytes is fine because the endings are ASCII.
    if (chars > 4 && word.ends_with("ies")) return std::string(word.substr(0, word.size() - 3)) + "y";
    // The exclusions keep words like "class", "radius" and "basis" whole, and the length limit
    // keeps "gas".
    if (chars >= 4 && word.ends_with('s') && !word.ends_with("ss") && !word.ends_with("us") &&
        !word.ends_with("is")) {
        return std::string(word.substr(0, word.size() - 1));
    }
    return std::string(word);
}

std::vector<std::string> content_words(std::string_view text) {
    std::vector<std::string> out;
    for (const Token& token : tokenize_text(text)) {
        if (token.kind != TokenKind::Word) continue;
        std::string w = token.lower;
        // Removed before normalising, so "slope's" becomes "slopes" and then "slope".
        std::erase(w, '\'');
        std::string m = normalize_word(w);
        if (!is_stop_word(w) && !is_stop_word(m)) out.push_back(std::move(m));
        // A hyphenated word is kept whole and also adds its parts: "cross-section" gives itself,
        // "cross" and "section", apart from stop words. A match on either form is then possible.
        // Repeated words are not removed.
        if (w.find('-') == std::string::npos) continue;
        std::size_t start = 0;
        while (start <= w.size()) {
            std::size_t dash = w.find('-', start);
            if (dash == std::string::npos) dash = w.size();
            std::string_view part(w.data() + start, dash - start);
            if (!part.empty() && !is_stop_word(part)) out.push_back(normalize_word(part));
            start = dash + 1;
        }
    }
    return out;
}

// Returns a half-open range and leaves the tokens alone, so positions into the full vector stay
// valid. After each match the phrases are tried again from the first, so several openings in a row
// are all skipped.
std::pair<std::size_t, std::size_t> trim_question_tokens(const std::vector<Token>& tokens) {
    std::size_t start = 0;
    for (bool advanced = true; advanced;) {
        advanced = false;
        for (const auto& phrase : LEADING_PHRASES) {
            const std::size_t words = phrase[1].empty() ? 1 : 2;
            // A phrase must leave at least one token behind it, so a question made up of an
            // opening alone is not trimmed to nothing. This also keeps start within the vector,
            // and an empty vector gives {0, 0}.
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
    // Removes repeated end marks such as "?!", but never goes below start.
    while (end > start && tokens[end - 1].kind == TokenKind::Symbol &&
           (tokens[end - 1].text == "." || tokens[end - 1].text == "?" || tokens[end - 1].text == "!")) {
        --end;
    }
    return {start, end};
}

}  // namespace qv
