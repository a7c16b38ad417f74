// The unit text parser.
//
// Grammar (juxtaposition is not multiplication: "N m" is refused):
//   unit    := product, with every token consumed
//   product := factor { ("*" | "/") factor }      applied left to right
//   factor  := atom [power]                       a power binds to its atom only
//   atom    := "1" | "(" product ")" | symbol | "%"
//   power   := "^" ["-"] digits ["." digits]
//            | "^(" ["-"] digits ["/" digits] ")" with white space inside the parentheses
// The text is tokenised whole before parsing, so a stray character is
// reported before any fault of the grammar.
#include "qv-engine/src/units/unit_char.hpp"
#include "qv-engine/src/units/units.hpp"

#include <array>
#include <cmath>

namespace qv {

namespace {

constexpr std::size_t max_unit_chars = 60;

enum class TokenKind : uint8_t { open, close, times, divide, one, power, symbol };

// Trivially constructible, so that the token list below costs nothing until
// it is filled.
struct Token {
    TokenKind kind;
    uint8_t size;  // a token is at most max_unit_chars characters of 4 bytes
    const char* data;

    std::string_view text() const { return {data, size}; }
};
static_assert(max_unit_chars * 4 <= UINT8_MAX);

// Every token takes at least one character, so a text of at most
// max_unit_chars characters has at most as many tokens.
struct TokenList {
    std::array<Token, max_unit_chars> items;
    std::size_t count = 0;
};

enum class Fault {
    not_a_unit,
    unbalanced_parenthesis,
    unknown_unit,
    offset_combined,
    offset_power,
};

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool is_symbol_char(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == U'\u00B0' ||
           c == U'\u00B5' || c == U'\u03BC' || c == U'\u03A9';
}

std::size_t skip_space(std::string_view s, std::size_t i) {
    while (i < s.size()) {
        const DecodedChar d = decode_utf8(s, i);
        if (!is_unicode_space(d.cp)) break;
        i += d.len;
    }
    return i;
}

std::size_t skip_digits(std::string_view s, std::size_t i) {
    while (i < s.size() && is_ascii_digit(s[i])) ++i;
    return i;
}

// Length of the power token that starts with the "^" at `start`, or 0 when
// neither form matches.
std::size_t power_token_length(std::string_view s, std::size_t start) {
    std::size_t i = start + 1;
    if (i < s.size() && s[i] == '(') {
        i = skip_space(s, i + 1);
        if (i < s.size() && s[i] == '-') ++i;
        std::size_t end = skip_digits(s, i);
        if (end == i) return 0;
        i = skip_space(s, end);
        if (i < s.size() && s[i] == '/') {
            i = skip_space(s, i + 1);
            end = skip_digits(s, i);
            if (end == i) return 0;  // also a sign after the "/"
            i = skip_space(s, end);
        }
        if (i >= s.size() || s[i] != ')') return 0;
        return i + 1 - start;
    }
    if (i < s.size() && s[i] == '-') ++i;
    std::size_t end = skip_digits(s, i);
    if (end == i) return 0;
    // "^2." ends before the "."; the "." then begins no token.
    if (end + 1 < s.size() && s[end] == '.' && is_ascii_digit(s[end + 1])) {
        end = skip_digits(s, end + 1);
    }
    return end - start;
}

bool tokenize(std::string_view s, TokenList& out) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        const DecodedChar d = decode_utf8(s, pos);
        if (is_unicode_space(d.cp)) {
            pos += d.len;
            continue;
        }
        if (out.count == out.items.size()) return false;
        TokenKind kind;
        std::size_t len = d.len;
        switch (d.cp) {
            case U'(': kind = TokenKind::open; break;
            case U')': kind = TokenKind::close; break;
            case U'*': kind = TokenKind::times; break;
            case U'/': kind = TokenKind::divide; break;
            case U'%': kind = TokenKind::symbol; break;
            case U'1': {
                // A lone "1" only: "1s", "10" and "1.5" are refused.
                kind = TokenKind::one;
                if (pos + 1 < s.size()) {
                    const DecodedChar next = decode_utf8(s, pos + 1);
                    if (is_unicode_alphanumeric(next.cp) || next.cp == U'.' || next.cp == U'_') {
                        return false;
                    }
                }
                break;
            }
            case U'^':
                kind = TokenKind::power;
                len = power_token_length(s, pos);
                if (len == 0) return false;
                break;
            default: {
                if (!is_symbol_char(d.cp)) return false;
                kind = TokenKind::symbol;
                std::size_t end = pos + d.len;
                while (end < s.size()) {
                    const DecodedChar c = decode_utf8(s, end);
                    if (!is_symbol_char(c.cp)) break;
                    end += c.len;
                }
                len = end - pos;
                break;
            }
        }
        out.items[out.count++] = Token{kind, static_cast<uint8_t>(len), s.data() + pos};
        pos += len;
    }
    return true;
}

// The exponent of a power token: without its "^", spaces and parentheses
// trimmed from both ends and the remaining spaces removed ("^( -1 / 2 )"
// gives "-1/2").
std::optional<Exponent> power_exponent(std::string_view token) {
    std::string_view body = token.substr(1);
    // "^2", "^-1": a whole exponent of a few digits reads directly.
    if (body.size() <= 3) {
        const bool negative = body[0] == '-';
        int64_t n = 0;
        bool digits = !negative || body.size() > 1;
        for (std::size_t i = negative ? 1 : 0; i < body.size(); ++i) {
            digits &= is_ascii_digit(body[i]);
            n = n * 10 + (body[i] - '0');
        }
        if (digits) return Exponent{negative ? -n : n, 1};
    }
    const auto trimmable = [](char c) { return c == ' ' || c == '(' || c == ')'; };
    while (!body.empty() && trimmable(body.front())) body.remove_prefix(1);
    while (!body.empty() && trimmable(body.back())) body.remove_suffix(1);
    std::array<char, max_unit_chars * 4> buffer;
    std::size_t n = 0;
    for (char c : body) {
        if (c != ' ') buffer[n++] = c;
    }
    return parse_rational_exponent(std::string_view(buffer.data(), n));
}

// A symbol token: a whole table symbol first, then a special symbol, then a
// decimal prefix before a prefixable table symbol ("mm", "kWh", "µs").
// Writes into `unit` (a Dimension is 128 bytes: copies show in the profile).
bool resolve_symbol(std::string_view token, ParsedUnit& unit) {
    if (const UnitEntry* e = unit_symbol(token)) {
        unit.dim = e->dim;
        unit.factor = e->factor;
        unit.offset = 0.0;
        return true;
    }
    if (auto special = unit_special_symbol(token)) {
        unit = *special;
        return true;
    }
    const DecodedChar first = decode_utf8(token, 0);
    if (first.len < token.size()) {
        if (const auto prefix = unit_prefix_value(first.cp)) {
            const UnitEntry* e = unit_symbol(token.substr(first.len));
            if (e && e->prefixable) {
                unit.dim = e->dim;
                unit.factor = *prefix * e->factor;
                unit.offset = 0.0;
                return true;
            }
        }
    }
    return false;
}

class UnitParser {
public:
    explicit UnitParser(const TokenList& tokens) : tokens_(tokens) {}

    bool at_end() const { return pos_ == tokens_.count; }
    Fault fault() const { return fault_; }
    std::string_view fault_token() const { return fault_token_; }

    bool product(ParsedUnit& unit) {
        if (!factor(unit)) return false;
        ParsedUnit rhs;
        while (next_is(TokenKind::times) || next_is(TokenKind::divide)) {
            const bool divide = tokens_.items[pos_++].kind == TokenKind::divide;
            if (!factor(rhs)) return false;
            if (unit.offset != 0.0 || rhs.offset != 0.0) return fail(Fault::offset_combined);
            const bool fits = divide ? divide_dimension_into(unit.dim, rhs.dim)
                                     : multiply_dimension_into(unit.dim, rhs.dim);
            if (!fits) return fail(Fault::not_a_unit);
            unit.factor = divide ? unit.factor / rhs.factor : unit.factor * rhs.factor;
            unit.offset = 0.0;
        }
        return true;
    }

private:
    bool next_is(TokenKind kind) const {
        return pos_ < tokens_.count && tokens_.items[pos_].kind == kind;
    }

    bool fail(Fault fault, std::string_view token = {}) {
        fault_ = fault;
        fault_token_ = token;
        return false;
    }

    bool factor(ParsedUnit& unit) {
        if (at_end()) return fail(Fault::not_a_unit);
        const Token& token = tokens_.items[pos_];
        switch (token.kind) {
            case TokenKind::one:
                unit = ParsedUnit{};
                ++pos_;
                break;
            case TokenKind::open:
                ++pos_;
                if (!product(unit)) return false;
                if (!next_is(TokenKind::close)) return fail(Fault::unbalanced_parenthesis);
                ++pos_;
                break;
            case TokenKind::symbol:
                if (!resolve_symbol(token.text(), unit)) return fail(Fault::unknown_unit, token.text());
                ++pos_;
                break;
            case TokenKind::close:
            case TokenKind::times:
            case TokenKind::divide:
            case TokenKind::power:
                return fail(Fault::not_a_unit);
        }
        if (next_is(TokenKind::power)) {
            const auto e = power_exponent(tokens_.items[pos_++].text());
            if (!e) return fail(Fault::not_a_unit);
            if (unit.offset != 0.0) return fail(Fault::offset_power);
            if (!scale_dimension_in_place(unit.dim, e->num, e->den)) return fail(Fault::not_a_unit);
            // pow(1, y) is exactly 1: most SI symbols need no call.
            if (unit.factor != 1.0) {
                unit.factor = std::pow(unit.factor, static_cast<double>(e->num) / static_cast<double>(e->den));
            }
        }
        return true;
    }

    const TokenList& tokens_;
    std::size_t pos_ = 0;
    Fault fault_ = Fault::not_a_unit;
    std::string_view fault_token_;
};

// Steps 1 and 2 of reading a unit text: typographic characters rewritten one
// by one, then every "**" read as "^", left to right ("***" is "^*"). Plain
// ASCII without "**" is returned as it is, without a copy.
std::string_view rewrite_unit_text(std::string_view text, std::string& storage, bool& ascii) {
    ascii = true;
    bool double_star = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) ascii = false;
        if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '*') double_star = true;
    }
    if (ascii && !double_star) return text;

    storage.clear();
    storage.reserve(text.size() + 8);
    bool lone_star = false;  // the last byte written is a "*" not yet paired
    const auto put = [&](std::string_view piece) {
        for (char c : piece) {
            if (c == '*' && lone_star) {
                storage.back() = '^';
                lone_star = false;
            } else {
                storage += c;
                lone_star = c == '*';
            }
        }
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const DecodedChar d = decode_utf8(text, pos);
        if (d.cp == invalid_code_point) {
            put(text.substr(pos, 1));  // a stray byte stays as it is
        } else if (d.cp < 0x80) {
            put(text.substr(pos, 1));
        } else {
            put(normalize_unit_char(d.cp));
        }
        pos += d.len;
    }
    return storage;
}

std::size_t count_chars(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < s.size(); ++n) pos += decode_utf8(s, pos).len;
    return n;
}

UnitParse unit_failure(std::string message) { return UnitParse{std::nullopt, std::move(message)}; }

UnitParse not_a_unit(std::string_view text) {
    return unit_failure("not a unit: " + std::string(text));
}

}  // namespace

UnitParse parse_unit(std::string_view text) {
    std::string storage;
    bool ascii;
    const std::string_view s = trim_unicode_space(rewrite_unit_text(text, storage, ascii));
    const std::size_t chars = ascii ? s.size() : count_chars(s);
    if (chars == 0 || chars > max_unit_chars) return unit_failure("empty or oversized unit");

    TokenList tokens;
    if (!tokenize(s, tokens)) return not_a_unit(text);

    UnitParser parser(tokens);
    UnitParse result;
    if (!parser.product(result.unit.emplace())) {
        switch (parser.fault()) {
            case Fault::not_a_unit: return not_a_unit(text);
            case Fault::unbalanced_parenthesis: return unit_failure("unbalanced parenthesis");
            case Fault::unknown_unit:
                return unit_failure("unknown unit: " + std::string(parser.fault_token()));
            case Fault::offset_combined:
                return unit_failure("an offset unit cannot be combined with another unit");
            case Fault::offset_power:
                return unit_failure("an offset unit cannot be raised to a power");
        }
    }
    if (!parser.at_end()) return not_a_unit(text);
    return result;
}

}  // namespace qv
