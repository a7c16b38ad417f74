#include "qv-engine/src/ask/placement/bracketed_restatements.hpp"

#include <cstdlib>
#include <optional>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/placement/set_off_restatements.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// The axis an input in degrees takes: 'a' a latitude, 'o' a longitude, 0 none.
char axis_of(const ProcedureInput& in) {
    const std::string meaning = uni_lower(in.meaning);
    const bool degrees = meaning.find("degrees") != std::string::npos;
    if (in.symbol.starts_with("lat") || (degrees && meaning.find("latitude") != std::string::npos)) return 'a';
    if (in.symbol.starts_with("lon") || (degrees && meaning.find("longitude") != std::string::npos)) return 'o';
    return 0;
}

std::optional<double> filled_number(const ValueReaderState& s, const ProcedureInput& in) {
    auto it = s.filled.find(in.symbol);
    if (it == s.filled.end()) return std::nullopt;
    if (it->second.kind() == InputValue::Kind::Float) return it->second.as_float();
    if (it->second.kind() == InputValue::Kind::Integer) return static_cast<double>(it->second.as_integer());
    return std::nullopt;
}

}  // namespace

void read_bracketed_restatements(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (std::size_t k = 1; k + 2 < t.size(); ++k) {
        // "( 60 [°] N )"
        if (t[k - 1].text != "(" || t[k].kind != TokenKind::Number || s.used[k]) continue;
        std::size_t h = k + 1;
        if (t[h].text == "\u00b0" || t[h].text == "\u00ba") ++h;
        if (h + 1 >= t.size() || t[h + 1].text != ")" || t[h].kind != TokenKind::Word) continue;
        // the letter as the tables read it: one a language reads otherwise ("O") says no side
        const std::optional<WordClass> point = direction_of(t[h].text, WordForm::Letter);
        if (!point || t[k].value < 0.0) continue;
        const char axis = qv::axis_of(*point) == WordClass::Latitude ? 'a' : 'o';
        const double sign = *point == WordClass::South || *point == WordClass::West ? -1.0 : 1.0;
        // "the 60th parallel (60 N)": the bracket says again the ordinal
        // before the noun, with the hemisphere the ordinal leaves unsaid:
        // only the north and the east are the ordinal as it reads
        if (k >= 4 && t[k - 4].kind == TokenKind::Number && !t[k - 3].space_before &&
            one_of(t[k - 3].lower, {"st", "nd", "rd", "th"}) && t[k - 2].kind == TokenKind::Word &&
            t[k - 4].value == t[k].value) {
            if (sign > 0.0) {
                for (std::size_t j = k - 1; j <= h + 1; ++j) s.used[j] = TokenUse::Input;
            }
            continue;
        }
        // the one input of the axis, filled with the same value
        const ProcedureInput* only = nullptr;
        std::size_t of_axis = 0;
        for (const ProcedureInput& in : c.procedure.inputs) {
            if (axis_of(in) != axis) continue;
            ++of_axis;
            only = &in;
        }
        if (of_axis != 1) continue;
        const std::optional<double> read = filled_number(s, *only);
        if (!read || *read != sign * t[k].value) continue;
        for (std::size_t j = k - 1; j <= h + 1; ++j) s.used[j] = TokenUse::Input;
    }
}

namespace {

// The value of a number written as a word, 0 for any other word.
double worded_number(std::string_view w) {
    static constexpr std::string_view kWords[] = {"zero", "one", "two", "three", "four", "five", "six",
                                                  "seven", "eight", "nine", "ten", "eleven", "twelve"};
    for (std::size_t n = 1; n < std::size(kWords); ++n) {
        if (kWords[n] == w) return static_cast<double>(n);
    }
    return 0.0;
}

// The exponent a word of powers says: "linear" 1; "square", "squared",
// "quadratic" 2; "cube", "cubed", "cubic" 3; "quartic" 4; 0 for any other word.
double power_word(std::string_view w) {
    // the adverb says the same power: "linearly", "quadratically", "cubically"
    for (std::string_view ending : {"ally", "ly"}) {
        if (w.size() > ending.size() + 3 && w.ends_with(ending)) {
            const double p = power_word(w.substr(0, w.size() - ending.size()));
            if (p > 0.0) return p;
        }
    }
    if (w == "linear") return 1.0;
    if (one_of(w, {"square", "squared", "quadratic"})) return 2.0;
    if (one_of(w, {"cube", "cubed", "cubic"})) return 3.0;
    if (w == "quartic") return 4.0;
    return 0.0;
}

// "number of neighbours": the noun a count input counts.
std::string counted_by(const ProcedureInput& in) {
    const std::string meaning = uni_lower(in.meaning);
    if (!meaning.starts_with("number of ")) return {};
    const std::string rest = meaning.substr(10);
    if (rest.empty() || rest.find_first_of(" (,") != std::string::npos) return {};
    return rest;
}

bool same_noun(const std::string& word, const std::string& noun) {
    return word == noun || word + "s" == noun || word == noun + "s";
}

// An exponent input: its meaning names a power or an exponent.
bool is_exponent(const ProcedureInput& in) {
    const std::string meaning = uni_lower(in.meaning);
    return meaning.find("power") != std::string::npos || meaning.find("exponent") != std::string::npos;
}

// The value the restatement of tokens [open + 1, close) says of `in`, with
// the words that say it; nothing when it restates no value of the input.
std::optional<std::pair<double, std::string>> bracket_value(const std::vector<Token>& t, std::size_t open,
                                                             std::size_t close, const ProcedureInput& in) {
    if (close == open + 1) return std::nullopt;
    // "(two)": one number word alone
    if (close == open + 2 && t[open + 1].kind == TokenKind::Word && worded_number(t[open + 1].lower) > 0.0) {
        return std::make_pair(worded_number(t[open + 1].lower), t[open + 1].text);
    }
    const std::string counted = counted_by(in);
    if (!counted.empty()) {
        // "(three nearest neighbours each)": a number, then the counted noun
        for (std::size_t k = open + 1; k < close; ++k) {
            double n = t[k].kind == TokenKind::Number ? t[k].value
                       : t[k].kind == TokenKind::Word ? worded_number(t[k].lower)
                                                      : 0.0;
            if (n <= 0.0) continue;
            for (std::size_t j = k + 1; j < close && j <= k + 3; ++j) {
                if (t[j].kind != TokenKind::Word || !same_noun(t[j].lower, counted)) continue;
                std::string said;
                for (std::size_t m = k; m <= j; ++m) said += (m > k ? " " : "") + t[m].text;
                return std::make_pair(n, said);
            }
            break;
        }
    }
    if (is_exponent(in)) {
        // "(inverse-cube weighting)", "(squared)"
        for (std::size_t k = open + 1; k < close; ++k) {
            if (t[k].kind != TokenKind::Word) continue;
            for (const std::string& piece : split_text(t[k].lower, '-')) {
                if (double p = power_word(piece); p > 0.0) return std::make_pair(p, t[k].text);
            }
        }
    }
    return std::nullopt;
}

std::optional<double> read_number(const ValueReaderState& s, const ProcedureInput& in) {
    if (std::optional<double> v = filled_number(s, in)) return v;
    auto it = s.filled.find(in.symbol);
    if (it == s.filled.end() || it->second.kind() != InputValue::Kind::Text) return std::nullopt;
    const std::string& text = it->second.as_text();
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

void check_bracketed_restatements(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    const std::vector<SetOffSpan> spans = set_off_spans(t);
    for (const ProcedureInput& in : c.procedure.inputs) {
        const std::optional<double> read = read_number(s, in);
        if (!read) continue;
        for (const SetOffSpan& span : spans) {
            // the value as read, then the restatement right after it
            const std::size_t i = span.said - 1;
            if (t[i].kind != TokenKind::Number || t[i].value != *read || s.used[i].use != TokenUse::Input) continue;
            const auto said = bracket_value(t, span.begin - 1, span.end, in);
            if (!said || said->first == *read) continue;
            std::ostringstream doubt;
            doubt << "the question gives " << in.symbol << " as " << t[i].text << " and says it again as '"
                  << said->second << "' (" << said->first << "): the two disagree";
            s.candidate.doubt.push_back(doubt.str());
            return;
        }
    }
}

}  // namespace qv

