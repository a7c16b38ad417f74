#include "qv-engine/src/ask/choosing/said_directions.hpp"

#include <cmath>

namespace qv {

namespace {

bool is_point(WordClass c) { return c == WordClass::North || c == WordClass::South || c == WordClass::East || c == WordClass::West; }

bool is_axis(WordClass c) { return c == WordClass::Latitude || c == WordClass::Longitude; }

// A letter of the tables is written in capitals ("O", "NB"); any other
// token is looked up as a word.
WordForm form_of(const Token& t) {
    for (const char ch : t.text) {
        if (ch < 'A' || ch > 'Z') return WordForm::Word;
    }
    return t.text.size() <= 2 ? WordForm::Letter : WordForm::Word;
}

std::string spelling_of(const Token& t, WordForm form) { return form == WordForm::Letter ? t.text : vocabulary_lower(t.text); }

// The one point a spelling names in `among`, or where the languages read it
// differently, what each says.
struct PointRead {
    std::optional<WordClass> point;
    std::optional<WordClass> axis;
    std::string ambiguous;
};

std::optional<PointRead> point_of(const std::string& w, WordForm form, LanguageSet among) {
    const std::vector<WordMeaning> meanings = word_meanings(w, form, among);
    bool any = false;
    PointRead read;
    for (const WordMeaning& m : meanings) {
        if (!is_point(m.row->word_class)) continue;
        any = true;
        if (m.row->axis) read.axis = m.row->axis;
    }
    if (!any) return std::nullopt;
    read.point = direction_of(w, form, among);
    if (!read.point) read.ambiguous = disagreeing_meanings(w, form, among);
    return read;
}

// "north-east", "nordost", "NE": a point of each axis joined, in one language.
std::optional<double> joined_points(const std::string& w, WordForm form, LanguageSet among) {
    for (std::size_t cut = 1; cut < w.size(); ++cut) {
        if ((static_cast<unsigned char>(w[cut]) & 0xC0) == 0x80) continue;  // inside a letter
        std::string right = w.substr(cut);
        if (right.size() > 1 && right[0] == '-') right.erase(0, 1);
        const std::string left = w.substr(0, cut);
        if (left.ends_with("-")) continue;
        for (const LanguageVocabulary& v : language_vocabularies()) {
            const LanguageSet one = language_bit(v.language);
            if ((among & one) == 0) continue;
            const std::optional<WordClass> a = direction_of(left, form, one), b = direction_of(right, form, one);
            if (!a || !b || axis_of(*a) != WordClass::Latitude || axis_of(*b) != WordClass::Longitude) continue;
            const double north = *a == WordClass::North ? 0.0 : 180.0;
            const double east = azimuth_of_point(*b);
            // halfway between the two, the shorter way round
            return north == 0.0 && east == 270.0 ? 315.0 : (north + east) / 2.0;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<SaidDirection> said_direction(const std::vector<Token>& t, std::size_t begin, std::size_t end, SaidAs as,
                                            LanguageSet among) {
    const LanguageSet languages = among != 0 ? among : kAllLanguages;
    std::size_t k = begin;
    // "which is", "a", "due", "heading", "i.e." before the point
    for (; k < end; ++k) {
        if (t[k].text == ".") continue;
        if (t[k].kind != TokenKind::Word || form_of(t[k]) == WordForm::Letter) break;
        const std::string_view w = t[k].lower;
        const bool leads = is_function_word(w) || is_word_of(w, WordClass::Due) ||
                           (as == SaidAs::Heading && is_word_of(w, WordClass::Towards)) || w == "i" || w == "e" ||
                           w == "so" || w == "that";
        if (!leads) break;
    }
    if (k >= end || t[k].kind != TokenKind::Word) return std::nullopt;
    const WordForm form = form_of(t[k]);
    const std::string w = spelling_of(t[k], form);
    SaidDirection said;
    if (const std::optional<PointRead> read = point_of(w, form, languages)) {
        said.side = read->point;
        said.axis = read->axis;
        said.ambiguous = read->ambiguous;
        if (said.side) said.towards = azimuth_of_point(*said.side);
    } else if (const std::optional<double> towards = joined_points(w, form, languages)) {
        // said of a coordinate it names no hemisphere, and so disagrees
        said.towards = *towards;
    } else {
        return std::nullopt;
    }
    // "of the equator", "of Greenwich", "hemisphere", "latitude" after it
    std::size_t j = k + 1, last = k + 1;
    for (; j < end && t[j].kind == TokenKind::Word; ++j) {
        const std::string_view after = t[j].lower;
        if (is_word_of(after, WordClass::Reference)) {
            last = j + 1;
            continue;
        }
        // "a northern latitude": the axis word right after the point; one
        // further on labels the next value
        if (const std::vector<WordMeaning> m = word_meanings(after, WordForm::Word, languages);
            j == k + 1 && !m.empty() && is_axis(m.front().row->word_class)) {
            said.axis = m.front().row->word_class;
            last = j + 1;
            continue;
        }
        if (!is_function_word(after)) break;
    }
    // "north polar stereographic", "southern tip": the point names a thing
    if (j == k + 1 && j < end && t[j].kind == TokenKind::Word) return std::nullopt;
    // "east of the city" places a point beside another, on no side of the
    // equator or meridian: a heading keeps its point
    if (said.side && last == k + 1 && last < j && j < end && t[j].kind == TokenKind::Word && as == SaidAs::Side) {
        return std::nullopt;
    }
    said.end = last;
    return said;
}

}  // namespace qv
