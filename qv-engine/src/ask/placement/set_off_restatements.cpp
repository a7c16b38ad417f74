#include "qv-engine/src/ask/placement/set_off_restatements.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/text/num.hpp"

namespace qv {

namespace {

constexpr std::size_t kLongestSaying = 10;  // tokens a restatement may hold

bool is_dash(const std::vector<Token>& t, std::size_t k) {
    if (t[k].text == "\u2014" || t[k].text == "\u2013") return true;
    // a hyphen written apart ("power 2 - inverse-cube weighting -"), or
    // closing the text
    return t[k].text == "-" && t[k].space_before && (k + 1 == t.size() || t[k + 1].space_before);
}

// "i.e." (as "i" "." "e" "." or "ie"), "that is", "in other words": its
// length from k, 0 where none starts there.
std::size_t said_as_at(const std::vector<Token>& t, std::size_t k) {
    if (t[k].lower == "i" && k + 2 < t.size() && t[k + 1].text == "." && t[k + 2].lower == "e") {
        return k + 3 < t.size() && t[k + 3].text == "." ? 4 : 3;
    }
    if (t[k].lower == "ie" || t[k].lower == "i.e") return k + 1 < t.size() && t[k + 1].text == "." ? 2 : 1;
    if (t[k].lower == "that" && k + 1 < t.size() && t[k + 1].lower == "is") return 2;
    if (t[k].lower == "in" && k + 2 < t.size() && t[k + 1].lower == "other" && t[k + 2].lower == "words") return 3;
    return 0;
}

// What ends a restatement that no mark closes.
bool ends_saying(const std::vector<Token>& t, std::size_t k) {
    if (t[k].kind != TokenKind::Symbol) return false;
    return is_sentence_mark(t[k]) || t[k].text == "," || t[k].text == ";" || t[k].text == ":" || t[k].text == ")" ||
           t[k].text == "(" || is_dash(t, k);
}

// Whether a restatement can follow the token before k: a value or a word,
// not the start of a clause.
bool says_after(const std::vector<Token>& t, std::size_t k) {
    if (k == 0) return false;
    const Token& before = t[k - 1];
    if (before.kind == TokenKind::Number || before.kind == TokenKind::Word) return true;
    return before.text == "\u00b0" || before.text == "\u00ba" || before.text == "%" || before.text == "'" ||
           before.text == "\u2032" || before.text == "\"" || before.text == "\u2033";
}

// The words from `begin` up to what ends them, at most kLongestSaying: one
// past the last, or `begin` where none is there.
std::size_t saying_end(const std::vector<Token>& t, std::size_t begin) {
    std::size_t end = begin;
    while (end < t.size() && end - begin <= kLongestSaying && !ends_saying(t, end)) ++end;
    if (end - begin > kLongestSaying) return begin;
    return end;
}

}  // namespace

std::vector<SetOffSpan> set_off_spans(const std::vector<Token>& t) {
    std::vector<SetOffSpan> out;
    for (std::size_t k = 1; k + 1 < t.size(); ++k) {
        if (!says_after(t, k)) continue;
        SetOffSpan span;
        span.said = k;
        span.open = k;
        if (t[k].text == "(" && t[k].space_before) {
            span.by = SetOff::Bracket;
            std::size_t begin = k + 1;
            if (const std::size_t len = said_as_at(t, begin)) begin += len;
            if (begin < t.size() && t[begin].text == ",") ++begin;
            std::size_t close = begin;
            while (close < t.size() && close - begin <= kLongestSaying && t[close].text != ")" && t[close].text != "(") {
                ++close;
            }
            if (close >= t.size() || t[close].text != ")" || close == begin) continue;
            span.begin = begin;
            span.end = close;
            span.close = close + 1;
            span.closed = true;
        } else if (is_dash(t, k)) {
            span.by = SetOff::Dash;
            span.begin = k + 1;
            if (const std::size_t len = said_as_at(t, span.begin)) {
                span.begin += len;
                // "— that is, sea level —"
                if (span.begin < t.size() && t[span.begin].text == ",") ++span.begin;
            }
            span.end = saying_end(t, span.begin);
            if (span.end == span.begin) continue;
            span.closed = span.end < t.size() && is_dash(t, span.end) && t[span.end].text == t[k].text;
            span.close = span.closed ? span.end + 1 : span.end;
        } else {
            // ", i.e. north", "i.e. north", ", that is, north"
            std::size_t at = k;
            if (t[at].text == ",") ++at;
            const std::size_t len = at < t.size() ? said_as_at(t, at) : 0;
            if (len == 0 && t[k].text == ",") {
                span.by = SetOff::Comma;
                span.begin = k + 1;
            } else if (len > 0) {
                span.by = SetOff::SaidAs;
                span.begin = at + len;
                if (span.begin < t.size() && t[span.begin].text == ",") ++span.begin;
            } else {
                continue;
            }
            span.end = saying_end(t, span.begin);
            if (span.end == span.begin) continue;
            span.close = span.end;
        }
        out.push_back(span);
    }
    return out;
}

std::string span_text(const std::vector<Token>& t, std::size_t begin, std::size_t end) {
    std::string out;
    for (std::size_t k = begin; k < end && k < t.size(); ++k) {
        if (!out.empty() && t[k].space_before) out += ' ';
        out += t[k].text;
    }
    return out;
}

namespace {

// Words that say a figure is rounded: the restatement then agrees within a
// twentieth of it.
bool is_approximation(const Token& t) {
    return t.kind == TokenKind::Word
               ? one_of(t.lower, {"about", "around", "roughly", "approximately", "approx", "nearly", "almost", "some",
                                  "circa", "ca"})
               : one_of(t.text, {"~", "\u2248"});
}

// Words that say a height or a length of nought: "sea level", "zero",
// "on the ellipsoid". Only the whole restatement says it ("above sea level"
// gives no figure).
bool says_zero(const std::vector<Token>& t, std::size_t begin, std::size_t end) {
    bool said = false;
    for (std::size_t k = begin; k < end; ++k) {
        if (t[k].kind != TokenKind::Word) return false;
        const std::string_view w = t[k].lower;
        if (one_of(w, {"at", "on", "the", "mean", "exactly", "just"})) continue;
        if (w == "sea" && k + 1 < end && t[k + 1].lower == "level") {
            said = true;
            ++k;
            continue;
        }
        if (!one_of(w, {"zero", "nought", "naught", "nil", "ellipsoid", "msl"})) return false;
        said = true;
    }
    return said;
}

struct WrittenFigure {
    double si = 0.0;    // the value in the SI unit of its dimension
    ParsedUnit unit;
    std::size_t end = 0;
};

std::optional<WrittenFigure> figure_at(const std::vector<Token>& t, std::size_t k) {
    if (k >= t.size() || t[k].kind != TokenKind::Number || !std::isfinite(t[k].value)) return std::nullopt;
    const std::optional<UnitReading> unit = read_unit_tokens(t, k);
    if (!unit || unit->parsed.offset != 0.0 || is_dimensionless(unit->parsed.dim)) return std::nullopt;
    WrittenFigure f;
    f.unit = unit->parsed;
    f.si = t[k].value * unit->parsed.factor;
    f.end = k + 1 + unit->token_count;
    return f;
}

// A figure, or one of a unit said in words ("the km", "one inch"), within
// tokens before `end`.
std::optional<WrittenFigure> figure_or_one_at(const std::vector<Token>& t, std::size_t k, std::size_t end) {
    if (std::optional<WrittenFigure> f = figure_at(t, k)) return f;
    // "to the km": the article stands for one of the unit
    if (k + 1 >= end || t[k].kind != TokenKind::Word || !is_unit_article(t[k].lower)) return std::nullopt;
    const std::optional<UnitReading> unit = read_unit_tokens(t, k);
    if (!unit || unit->parsed.offset != 0.0 || is_dimensionless(unit->parsed.dim)) return std::nullopt;
    return WrittenFigure{unit->parsed.factor, unit->parsed, k + 1 + unit->token_count};
}

// The figure that ends right before `said`: its number's position.
std::optional<std::size_t> figure_before(const std::vector<Token>& t, std::size_t said) {
    for (std::size_t back = 2; back <= 8 && back <= said; ++back) {
        const std::size_t k = said - back;
        if (t[k].kind != TokenKind::Number) continue;
        const std::optional<WrittenFigure> f = figure_at(t, k);
        return f && f->end == said ? std::optional<std::size_t>(k) : std::nullopt;
    }
    return std::nullopt;
}

// The plain number a restatement follows, with a degree mark or not
// ("azimuth 180, i.e. due south", "zoom 12, that is a level-12 tile").
std::optional<std::size_t> plain_number_before(const std::vector<Token>& t, std::size_t said) {
    if (said >= 1 && t[said - 1].kind == TokenKind::Number) return said - 1;
    if (said >= 2 && (t[said - 1].text == "\u00b0" || t[said - 1].text == "\u00ba") && t[said - 2].kind == TokenKind::Number) {
        return said - 2;
    }
    return std::nullopt;
}

// Words that set a restatement against its value, not beside it.
bool contrasts(const std::vector<Token>& t, const SetOffSpan& span) {
    for (std::size_t k = span.begin; k < span.end; ++k) {
        if (one_of(t[k].lower, {"not", "instead", "rather", "unlike", "versus", "vs", "than", "nor", "except"})) return true;
    }
    return false;
}

// Whether the restatement's words name the input the word right before
// the value names ("zoom 12, that is a level-12 tile": "level" is the
// zoom's), or it holds no word at all. An equal number of another thing
// ("node 4 (4.0 FTE)") is no restatement.
bool names_same_input(const ReaderContext& c, const std::vector<Token>& t, std::size_t first, const SetOffSpan& span) {
    std::vector<std::string> said;
    for (std::size_t k = span.begin; k < span.end; ++k) {
        if (t[k].kind != TokenKind::Word || is_stop_word(t[k].lower)) continue;
        if (t[k - 1].kind == TokenKind::Number && read_unit_tokens(t, k - 1)) continue;
        said.push_back(normalize_word(t[k].lower));
    }
    if (said.empty()) return true;
    std::size_t label = first;
    while (label > 0 && one_of(t[label - 1].text, {"=", ":", "at", "of", "is"})) --label;
    if (label == 0 || t[label - 1].kind != TokenKind::Word) return false;
    const std::string named = normalize_word(t[label - 1].lower);
    for (const ProcedureInput& in : c.procedure.inputs) {
        const WordSet& words = input_words(in);
        if (!words.count(named)) continue;
        for (const std::string& w : said) {
            if (words.count(w)) return true;
        }
    }
    return false;
}

// "azimuth 180, i.e. due south" (the compass word written as 180°), "zoom
// 12, that is a level-12 tile": the one number of the restatement is the
// number it follows, as written or in degrees; the words around it name
// the thing again. A number of another unit ("500 (500 m)") says what the
// first lacks and is left to the rules of units; another number is left
// to compete, and refuse, as before.
void read_restated_numbers(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (const SetOffSpan& span : set_off_spans(t)) {
        if (span.by == SetOff::Comma || (span.by == SetOff::Dash && !span.closed) || contrasts(t, span)) continue;
        const std::optional<std::size_t> first = plain_number_before(t, span.said);
        if (!first || s.used[*first] || s.pasted[*first] || !std::isfinite(t[*first].value)) continue;
        std::optional<std::size_t> again;
        bool other = false;
        for (std::size_t k = span.begin; k < span.end; ++k) {
            if (t[k].kind == TokenKind::List || (t[k].kind == TokenKind::Number && again)) other = true;
            if (t[k].kind == TokenKind::Number && !again) again = k;
            // a formula ("impedance d^-2") writes the number into something
            // else; a hyphen only joins it to its word ("level-12")
            if (t[k].kind == TokenKind::Symbol && one_of(t[k].text, {"^", "*", "/", "=", "+", "\u00d7", ":"})) other = true;
            if (t[k].text == "-" && (k == span.begin || t[k - 1].kind != TokenKind::Word)) other = true;
        }
        if (other || !again || s.used[*again] || s.pasted[*again] || t[*again].value != t[*first].value) continue;
        if (!names_same_input(c, t, *first, span)) continue;
        if (const std::optional<UnitReading> unit = read_unit_tokens(t, *again)) {
            const bool degrees = unit->token_count == 1 && (t[*again + 1].text == "\u00b0" || t[*again + 1].text == "\u00ba");
            if (!degrees && !is_dimensionless(unit->parsed.dim)) continue;
        }
        for (std::size_t j = span.open; j < span.close; ++j) {
            if (!s.used[j]) s.used[j] = TokenUse::Input;
        }
    }
}

// The denominator of the scale "1:N" written last before `said`, in its
// clause: as three tokens ("1", ":", "25000") or as one ("1:25000").
std::optional<double> scale_before(const std::vector<Token>& t, std::size_t said) {
    constexpr std::size_t kScaleReach = 8;  // tokens back from the restatement
    for (std::size_t back = 1; back <= kScaleReach && back <= said; ++back) {
        const std::size_t k = said - back;
        if (is_sentence_mark(t[k]) || t[k].text == ";") return std::nullopt;
        if (t[k].kind == TokenKind::Number && k >= 2 && t[k - 1].text == ":" && t[k - 2].kind == TokenKind::Number &&
            t[k - 2].value == 1.0 && t[k].value > 1.0 && std::isfinite(t[k].value)) {
            return t[k].value;
        }
        const std::size_t colon = t[k].text.find(':');
        if (t[k].text.starts_with("1:") && colon == 1) {
            char* end = nullptr;
            const std::string rest = t[k].text.substr(2);
            const double n = std::strtod(rest.c_str(), &end);
            if (end != rest.c_str() && *end == '\0' && n > 1.0 && std::isfinite(n)) return n;
        }
    }
    return std::nullopt;
}

// "1:25000 (i.e. 1 cm = 250 m)", "1:50 000 - that is 2 cm to 1 km -": a
// scale said again as a verbal scale, a length on the map joined to the
// length on the ground it shows. It agrees within a hundredth and is read
// with the scale, or the reading is in doubt naming both.
void read_restated_scales(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (const SetOffSpan& span : set_off_spans(t)) {
        if (span.by == SetOff::Comma || contrasts(t, span)) continue;
        const std::optional<double> scale = scale_before(t, span.said);
        if (!scale) continue;
        const std::optional<WrittenFigure> map = figure_or_one_at(t, span.begin, span.end);
        if (!map || map->end >= span.end || s.used[span.begin]) continue;
        std::size_t k = map->end;
        // "1 cm on the map is 250 m on the ground"
        if (k + 3 < span.end && t[k].lower == "on" && t[k + 1].lower == "the" && t[k + 2].lower == "map") k += 3;
        // a mark or a joining word of the tables: "1 cm = 250 m", "4 cm to the km"
        if (!one_of(t[k].lower, {"=", ":", "\u2259", "\u2248"}) && !is_scale_join_word(t[k].lower)) continue;
        ++k;
        const std::optional<WrittenFigure> ground = figure_or_one_at(t, k, span.end);
        if (!ground || s.used[k] || !dimension_eq(map->unit.dim, ground->unit.dim) || map->si <= 0.0) continue;
        if (!dimension_eq(map->unit.dim, whole_dimension({0, 1, 0, 0, 0, 0, 0, 0}))) continue;
        std::size_t end = ground->end;
        // "2 cm to 1 km on the ground"
        if (end + 3 <= span.end && t[end].lower == "on" && t[end + 1].lower == "the" && t[end + 2].lower == "ground") end += 3;
        if (end != span.end) continue;
        constexpr double kRounded = 0.01;
        const double said = ground->si / map->si;
        if (std::abs(said - *scale) > kRounded * *scale) {
            s.candidate.doubt.push_back("the question gives the scale 1:" + format_significant(*scale, 12) +
                                        " and says it again as '" + span_text(t, span.begin, span.end) +
                                        "' (1:" + format_significant(said, 12) + "): the two disagree");
        }
        for (std::size_t j = span.open; j < span.close; ++j) {
            if (!s.used[j]) s.used[j] = TokenUse::Input;
        }
    }
}

}  // namespace

void read_restated_quantities(ValueReaderState& s, const ReaderContext& c) {
    read_restated_numbers(s, c);
    read_restated_scales(s, c);
    const std::vector<Token>& t = c.tokens;
    for (const SetOffSpan& span : set_off_spans(t)) {
        // a dash not closed may write a range ("3 km – 5 km")
        if (span.by == SetOff::Dash && !span.closed) continue;
        const std::optional<std::size_t> first = figure_before(t, span.said);
        if (!first || s.used[*first] || s.pasted[*first]) continue;
        // after a comma a figure may be the next of a list: only one that
        // agrees, in no run of figures, says the first again
        const bool comma = span.by == SetOff::Comma;
        if (comma && ((span.end + 1 < t.size() && t[span.end].text == "," && t[span.end + 1].kind == TokenKind::Number) ||
                      (*first >= 2 && t[*first - 1].text == "," && t[*first - 2].kind != TokenKind::Word))) {
            continue;
        }
        std::size_t k = span.begin;
        bool approximate = false;
        while (k < span.end && is_approximation(t[k])) {
            approximate = true;
            ++k;
        }
        const std::optional<WrittenFigure> again = figure_at(t, k);
        if (!again && !comma && says_zero(t, k, span.end)) {
            // "408 m, i.e. sea level": a level said in words is a figure of nought
            const std::optional<WrittenFigure> said = figure_at(t, *first);
            if (!said) continue;
            if (said->si != 0.0) {
                s.candidate.doubt.push_back("the question gives " + span_text(t, *first, span.said) + " and says it again as " +
                                            span_text(t, span.begin, span.end) + ": the two disagree");
            }
            for (std::size_t j = span.open; j < span.close; ++j) s.used[j] = TokenUse::Input;
            continue;
        }
        if (!again || s.used[k]) continue;
        // "4 cm, i.e. 40 mm on the map": after "i.e." the sentence goes on
        std::size_t close = span.close;
        if (again->end != span.end) {
            if (span.by != SetOff::SaidAs) continue;
            close = again->end;
        }
        const std::optional<WrittenFigure> said = figure_at(t, *first);
        if (!said || !dimension_eq(said->unit.dim, again->unit.dim)) continue;
        // a conversion rounded to a figure or two agrees within a hundredth
        // ("1 mi (1.6 km)"); "10 km (6 miles)" is a third of a mile out
        constexpr double kRounded = 0.01, kApproximate = 0.05;
        const double allowed = (approximate ? kApproximate : kRounded) * std::max(std::abs(said->si), std::abs(again->si));
        if (std::abs(said->si - again->si) <= allowed) {
            for (std::size_t j = span.open; j < close; ++j) s.used[j] = TokenUse::Input;
            continue;
        }
        if (comma) continue;
        s.candidate.doubt.push_back("the question gives " + span_text(t, *first, span.said) + " and says it again as " +
                                    span_text(t, span.begin, std::min(close, span.end)) + ": the two disagree");
        for (std::size_t j = span.open; j < close; ++j) s.used[j] = TokenUse::Input;
    }
}

}  // namespace qv
