#include "qv-engine/src/ask/choosing/units_after_points.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "qv-engine/src/ask/notation/angle_units.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

// Words that qualify degrees without changing them: "in decimal degrees".
constexpr std::string_view kDegreeQualifiers[] = {"decimal", "signed"};

bool is_number(const Token& t) { return t.kind == TokenKind::Number; }

// Whether tokens[end] closes a point's coordinates: "(52.2, 0.12)" or "52.2, 0.12".
bool ends_a_point(const std::vector<Token>& t, std::size_t end) {
    if (t[end].kind == TokenKind::List) return two_number_list(t[end]).has_value();
    return is_number(t[end]) && end >= 2 && t[end - 1].text == "," && is_number(t[end - 2]);
}

// The words of the results' meanings and symbols, normal form.
WordSet result_words(const Procedure& p) {
    WordSet out;
    for (const ProcedureOutput& o : p.outputs) {
        insert_content_words(out, o.meaning);
        insert_symbol_and_pieces(out, o.symbol);
    }
    return out;
}

// Whether the word is the initials of words in a result's meaning: "AU"
// for a distance in "astronomical units".
bool initials_of_result(const Procedure& p, const std::string& lower) {
    if (lower.size() < 2) return false;
    for (const ProcedureOutput& o : p.outputs) {
        std::vector<std::string> texts = o.words;
        texts.push_back(o.meaning);
        for (const std::string& text : texts) {
            std::string initials;
            bool in_word = false;
            for (const char ch : text) {
                const bool letter = std::isalpha(static_cast<unsigned char>(ch));
                if (letter && !in_word) initials += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                in_word = letter;
            }
            if (initials.find(lower) != std::string::npos) return true;
        }
    }
    return false;
}

// Whether a word in a unit's place is one the reader knows otherwise: a
// function word, a word of the capability pack, or one written with digits
// ("wgs84").
bool known_word(const ReaderContext& c, const std::string& lower) {
    if (is_stop_word(lower) || is_dataset_word(lower)) return true;
    if (std::any_of(lower.begin(), lower.end(), [](unsigned char ch) { return std::isdigit(ch); })) return true;
    const std::vector<std::string>& v = c.index.vocabulary;
    const std::string n = normalize_word(lower);
    return std::binary_search(v.begin(), v.end(), lower) || std::binary_search(v.begin(), v.end(), n);
}

// A unit of angle other than degrees named as a word ("radians", "gons").
bool other_angle_unit(std::string_view lower) {
    const std::optional<AngleUnit> unit = angle_unit_word(lower);
    return unit && unit->kind != AngleUnitKind::Degree;
}

bool closes_unit_place(const std::vector<Token>& t, std::size_t next, bool bracketed) {
    if (bracketed) return next < t.size() && t[next].text == ")";
    return next >= t.size() || t[next].kind == TokenKind::Symbol ||
           one_of(t[next].lower, {"to", "from", "and", "into", "for", "of"});
}

// What the word at `w` says as a unit after a point or a result: nothing
// to doubt (degrees, a unit of another quantity, a known word), or the
// text to name.
std::optional<std::string> doubted_unit(const ValueReaderState& s, const ReaderContext& c, std::size_t w,
                                        bool bracketed, bool after_point) {
    const std::vector<Token>& t = c.tokens;
    if (w >= t.size() || t[w].kind != TokenKind::Word || s.used[w]) return std::nullopt;
    std::size_t first = w;
    while (first + 1 < t.size() && std::find(std::begin(kDegreeQualifiers), std::end(kDegreeQualifiers), t[first].lower) !=
                                       std::end(kDegreeQualifiers)) {
        ++first;
    }
    if (const std::optional<UnitReading> unit = read_unit_tokens(t, first - 1)) {
        if (!closes_unit_place(t, first + unit->token_count, bracketed)) return std::nullopt;
        Dimension angle;
        angle[BaseDimension::angle] = Exponent{1, 1};
        if (!dimension_eq(unit->parsed.dim, angle)) return std::nullopt;
        const bool degrees = std::fabs(unit->parsed.factor - M_PI / 180.0) < 1e-15;
        // coordinates are read in degrees; another angle unit is never converted silently
        return degrees || !after_point ? std::nullopt : std::optional<std::string>(unit->unit_text);
    }
    if (first != w || !closes_unit_place(t, w + 1, bracketed)) return std::nullopt;
    if (other_angle_unit(t[w].lower)) return after_point ? std::optional<std::string>(t[w].text) : std::nullopt;
    // a word in brackets after a point is as often its name: "(moscow)"
    if (bracketed || known_word(c, t[w].lower) || initials_of_result(c.procedure, t[w].lower)) return std::nullopt;
    return t[w].text;
}

}  // namespace

void check_units_after_points(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    const WordSet results = result_words(c.procedure);
    for (std::size_t k = 1; k + 1 < t.size(); ++k) {
        const bool bracketed = t[k].text == "(";
        if (!bracketed && t[k].lower != "in") continue;
        std::size_t p = k - 1;
        if (t[p].text == "," && p > 0) --p;
        const bool after_point = ends_a_point(t, p);
        const bool after_result = !bracketed && t[p].kind == TokenKind::Word && results.count(normalize_word(t[p].lower));
        if (!after_point && !after_result) continue;
        if (const std::optional<std::string> unit = doubted_unit(s, c, k + 1, bracketed, after_point)) {
            s.candidate.doubt.push_back(after_point ? "the point's coordinates are said in " + *unit +
                                                          ", and they are read only in degrees"
                                                    : "the question asks for the result in " + *unit +
                                                          ", a unit this capability does not give");
            return;
        }
    }
}

}  // namespace qv
