// Question tokens: the one cutting of a question, a search query, a
// documented question form or a capability text into tokens, the normal form
// of words, the content words of a text, and the span of a question left
// once courtesy words at its start and closing punctuation at its end are set
// aside. Every reader of words starts here.
//
// All functions are pure; the two word tables are constants.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

// Whether the word is one of these (the reader's short word lists).
inline bool one_of(std::string_view w, std::initializer_list<std::string_view> words) {
    for (std::string_view x : words) {
        if (x == w) return true;
    }
    return false;
}

// The same over a word table kept as an array.
inline bool one_of(std::string_view w, std::span<const std::string_view> words) {
    for (std::string_view x : words) {
        if (x == w) return true;
    }
    return false;
}

enum class TokenKind : std::uint8_t { Word = 0, Number = 1, List = 2, Symbol = 3 };

// One token, in the order of the text.
struct Token {
    std::string lower;  // full Unicode lower case; a rebuilt "(1, 2)" list unchanged
    std::string text;   // as in the folded text
    double value;       // a Number's value; NaN for every other kind
    bool space_before;  // starts the text or follows white space
    TokenKind kind;
};

// An item's label written as capitals, a hyphen and a short number ("D-12",
// "TR-06"): a name, whose letters are no word of the question.
inline bool is_item_label(const Token& t) {
    if (t.kind != TokenKind::Word) return false;
    const std::size_t dash = t.text.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 4 || t.text.size() - dash - 1 > 3 || t.text.size() == dash + 1) {
        return false;
    }
    for (std::size_t k = 0; k < t.text.size(); ++k) {
        const char c = t.text[k];
        if (k < dash ? (c < 'A' || c > 'Z') : k > dash && (c < '0' || c > '9')) return false;
    }
    return true;
}

// A number written in digits alone: "4", "2024", never "4.0" or "1,5".
inline bool is_digits_number(const Token& t) {
    return t.kind == TokenKind::Number && t.text.find_first_not_of("0123456789") == std::string::npos;
}

// What consumed a token of the question, as the reading's ledger marks it:
// every rule that reads a token says why, and the check at the end of a
// reading finds the numbers and meaning words that no rule read.
enum class TokenUse : std::uint8_t {
    Unread = 0,
    Input,       // a value placed in an input, or a word that placed or labelled one
    Choice,      // a word that chose a method or an option of the capability
    Convention,  // a word read as a convention of the values (a base, an order, a sense)
    Exclusion,   // a phrase that leaves stated items out, or says to keep them
    SetAside,    // a value set aside for a named reason and said beside the answer
};

// One token's mark; true once any rule consumed the token.
struct TokenMark {
    TokenUse use = TokenUse::Unread;
    constexpr TokenMark() = default;
    constexpr TokenMark(TokenUse u) : use(u) {}  // NOLINT: a mark is written as its use
    constexpr operator bool() const { return use != TokenUse::Unread; }  // NOLINT: read as "consumed"
};

// The ledger of one reading: one mark per token of the question.
using TokenMarks = std::vector<TokenMark>;

// Tokenizing reads at most this many characters and makes at most this many
// tokens; a caller compares the count with kMaxTokens to see a cut question.
inline constexpr std::size_t kMaxTokenizedChars = 2000;
inline constexpr std::size_t kMaxTokens = 400;

inline constexpr std::array<std::string_view, 120> STOP_WORDS = {
    "a",       "an",      "the",      "of",        "in",      "on",      "at",      "to",
    "for",     "and",     "or",       "is",        "are",     "was",     "were",    "be",
    "been",    "by",      "with",     "from",      "as",      "that",    "this",    "these",
    "those",   "it",      "its",      "what",      "which",   "who",     "whom",    "find",
    "compute", "calculate", "determine", "given",  "give",    "using",   "use",     "how",
    "does",    "do",      "if",       "when",      "where",   "there",   "then",    "than",
    "into",    "per",     "has",      "have",      "had",     "will",    "would",   "can",
    "could",   "should",  "must",     "we",        "you",     "your",    "our",     "i",
    "me",      "my",      "they",     "their",     "he",      "she",     "his",     "her",
    "them",    "so",      "such",     "each",      "any",     "all",     "some",    "about",
    "after",   "before",  "over",     "under",     "between", "through", "during",  "out",
    "up",      "down",    "off",      "not",       "no",      "only",    "also",    "very",
    "just",    "please",  "evaluate", "obtain",    "get",     "whats",   "what's",  "let",
    "suppose", "assume",  "consider", "value",     "result",  "answer",
    // counts written as words ("the six areas") say how many values follow
    "three",   "four",    "five",     "six",       "seven",   "eight",   "nine",    "ten",
    "eleven",  "twelve",
};

// Courtesy phrases at the start of a question, tried in this order.
inline constexpr std::array<std::array<std::string_view, 2>, 19> LEADING_PHRASES = {{
    {"please", ""},  {"can", "you"},   {"could", "you"}, {"what", "is"},   {"what", "are"},
    {"what's", ""},  {"whats", ""},    {"find", ""},     {"compute", ""},  {"calculate", ""},
    {"determine", ""}, {"evaluate", ""}, {"give", ""},   {"get", ""},      {"obtain", ""},
    {"tell", "me"},  {"work", "out"},  {"me", ""},       {"the", ""},
}};

// Exact, byte-for-byte membership of STOP_WORDS.
bool is_stop_word(std::string_view word);

// The tokens of the first 2000 characters of `text`, at most 400.
std::vector<Token> tokenize_text(std::string_view text);

// Greek letters to their names, plurals to singulars ("areas" -> "area",
// "cities" -> "city"); "times" and words ending in ss, us, is stay. British
// spellings become American ones ("centre" -> "center", "standardised" ->
// "standardized"), so that both read as one word.
std::string normalize_word(std::string_view word);

// The normal forms of the words of `text` that are not stop words, in text
// order, repeats kept; a hyphenated word adds its parts after itself.
std::vector<std::string> content_words(std::string_view text);

// The normal forms of all the words of `text`, stop words kept, in text
// order; a hyphenated word gives its parts ("great-circle" -> great, circle).
std::vector<std::string> phrase_words(std::string_view text);

// Whether `phrase` occurs in `words` as a run of consecutive words.
bool says_phrase(const std::vector<std::string>& phrase, const std::vector<std::string>& words);

// (start, end): the question proper is tokens[start, end).
std::pair<std::size_t, std::size_t> trim_question_tokens(const std::vector<Token>& tokens);

// [SECTION] Character classes shared by the readers of words

bool is_white_space_beyond_ascii(char32_t c);
bool is_letter_beyond_ascii(char32_t c);
bool is_word_char_beyond_ascii(char32_t c);

// Unicode White_Space.
inline bool is_white_space_char(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return is_white_space_beyond_ascii(c);
}

// An ASCII letter or a character with the Unicode Alphabetic property.
inline bool is_letter_char(char32_t c) {
    if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    return is_letter_beyond_ascii(c);
}

// A digit, a letter, a character of category Nd, Nl or No, or "_".
inline bool is_word_char(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || c == '_' || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    return is_word_char_beyond_ascii(c);
}

// `text` without the white space at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace qv
