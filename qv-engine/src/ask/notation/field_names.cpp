/*
 * Finds names from the field table in a question and words the refusal for those nothing here
 * computes. Names of things are matched character by character on a NotationText, where letters
 * are folded and separators are loose; meaning words are matched token by token. Both paths look
 * up indexes by first letter or first word, built from field_names() on first use and holding
 * pointers and views into its rows, so the table must outlive them unchanged. At one position the
 * longest spelling wins, and the scans over a whole text go on from its end, so their results do
 * not overlap. read_uncomputed_name builds on the same lookup to turn a name into a Refused thing.
 */
#include "qv-engine/src/ask/notation/field_names.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

// A letter as the table writes it: ASCII lower case, the Latin-1 letters
// without their accents; anything else as itself.
char32_t folded(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c | 0x20;
    // U+00FF is handled here because the mask below would put it on U+00DF's slot and read it as
    // 's'. The signs at 0xD7 and 0xF7 sit among the letters but stay themselves.
    if (c < 0xC0 || c > 0xFE || c == 0xD7 || c == 0xF7) return c == 0xFF ? 'y' : c;
    static constexpr char kBase[] = "aaaaaaaceeeeiiiidnooooo/ouuuuyts";  // U+00C0..U+00DF and U+00E0..U+00FF alike
    // The two accented blocks lie 0x20 apart, so the mask joins capital and small: U+00DC and
    // U+00FC both give index 28, 'u'.
    return static_cast<unsigned char>(kBase[(c - 0xC0) & 0x1F]);
}

bool is_ascii_letter(char c) { return c >= 'a' && c <= 'z'; }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// A line break is no separator, so a name cannot run from one line to the next.
bool is_separator(char32_t c) { return c == ' ' || c == '\t' || c == '-' || c == '_' || c == 0x2010 || c == 0x2011; }

// The end of spelling `name` written from i, or 0 when it is not written there.
std::size_t spelled_end(const NotationText& t, std::size_t i, std::string_view name) {
    // k walks the text and n the spelling; they part when one blank stands for several separators
    // or for none.
    std::size_t k = i;
    for (std::size_t n = 0; n < name.size(); ++n) {
        if (name[n] != ' ') {
            // The text is folded but the spelling is compared byte by byte, so spellings must be
            // lower case. One listed with an accent cannot match here, as its letter takes two
            // UTF-8 bytes.
            if (folded(t[k]) != static_cast<unsigned char>(name[n])) return 0;
            ++k;
            continue;
        }
        if (is_separator(t[k])) {
            while (is_separator(t[k])) ++k;
            continue;
        }
        // "ED50" for "ed 50": a letter and a digit may be written together
        const char before = name[n - 1];
        const char after = n + 1 < name.size() ? name[n + 1] : ' ';
        // For "ed 50" against "ED50" the blank at n = 2 lies between 'd' and '5', so it matches
        // nothing, k stays at 2, and the end returned is i + 4. This reads name[n - 1], so a
        // spelling must not begin with a blank.
        const bool letter_digit = (is_ascii_letter(before) && is_ascii_digit(after)) ||
                                  (is_ascii_digit(before) && is_ascii_letter(after));
        if (!letter_digit) return 0;
    }
    // The name must end where the word ends: "ed 50" is not found in "ED501".
    if (is_alnum_at(t, k)) return 0;
    // a name of two letters is an abbreviation written in capitals: "ED50", never "Ed 50"
    if (name.size() > 2 && is_ascii_letter(name[0]) && is_ascii_letter(name[1]) && !is_ascii_letter(name[2]) &&
        (t[i] < 'A' || t[i] > 'Z' || t[i + 1] < 'A' || t[i + 1] > 'Z')) {
        return 0;
    }
    return k;
}

// Each '|'-separated part of `list`, passed to `f`.
template <class F>
void for_each_part(std::string_view list, char sep, F f) {
    // An empty list calls f not once, and a separator at the end adds no empty part, but two in a
    // row pass an empty one: "a||b" gives "a", "" and "b".
    while (!list.empty()) {
        const std::size_t bar = list.find(sep);
        f(list.substr(0, bar));
        if (bar == std::string_view::npos) break;
        list.remove_prefix(bar + 1);
    }
}

// The word just after `end` (past a possessive "'s", blanks and hyphens),
// lower case: "ellipsoid" of "Bessel's ellipsoid".
std::string word_after(const NotationText& t, std::size_t end) {
    std::size_t k = end;
    // The test at k + 2 makes sure the s stands alone, so a quoted word that begins with s keeps
    // its first letter.
    if (t[k] == '\'' && (t[k + 1] | 0x20) == 's' && !is_alnum_at(t, k + 2)) k += 2;
    while (is_separator(t[k])) ++k;
    return word_at(t, k);
}

// Whether one of the blank-separated words of `needs` stands directly before or after the name at
// [begin, end). Words are compared whole, and empty needs are met anywhere.
bool needs_met(const NotationText& t, std::size_t begin, std::size_t end, std::string_view needs) {
    if (needs.empty()) return true;
    const std::string after = word_after(t, end);
    const std::string before = word_before(t, begin);
    bool met = false;
    for_each_part(needs, ' ', [&](std::string_view w) { met = met || w == after || w == before; });
    // "the Tokyo datum": an article between the word before and the name
    if (!met && (before == "the" || before == "a")) {
        // With needs "datum on", "on the Tokyo" has "the" before the name, so the word beyond the
        // article is tried. two[1] is that word only if words_before lists the nearest word first.
        const std::vector<std::string> two = words_before(t, begin, 2);
        if (two.size() == 2) for_each_part(needs, ' ', [&](std::string_view w) { met = met || w == two[1]; });
    }
    return met;
}

// The plural that not_computed_reason puts after "is not one of this program's"; a kind without a
// case reads as "methods".
const char* kind_plural(FieldKind k) {
    switch (k) {
        case FieldKind::Projection: return "projections";
        case FieldKind::Ellipsoid: return "ellipsoids";
        case FieldKind::Datum: return "datums";
        case FieldKind::Statistic: return "statistics";
        case FieldKind::Interpolation: return "interpolation methods";
        case FieldKind::Bearing: return "bearings";
        case FieldKind::Variant: return "variants";
        case FieldKind::Convention: return "conventions";
        case FieldKind::Terrain: return "terrain methods";
        case FieldKind::Exclusion: return "words of leaving out";
        case FieldKind::Doubt: return "words of doubt";
        case FieldKind::Repeat: return "words of repeating";
        case FieldKind::Unit: return "units";
    }
    return "methods";
}

// Equal but for ASCII case. The sizes are compared first because std::equal is given no end for b.
bool same_lower(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x | 0x20 : x) == (y >= 'A' && y <= 'Z' ? y | 0x20 : y);
           });
}

}  // namespace

// The parts are views into `list`, so its characters must outlive the result.
std::vector<std::string_view> field_parts(std::string_view list, char sep) {
    std::vector<std::string_view> out;
    for_each_part(list, sep, [&](std::string_view part) { out.push_back(part); });
    return out;
}

// Entries are compared whole: "ellipsoid" alone does not match the entry "ellipsoid=GRS80".
bool computes(const FieldName& f, std::string_view key_or_choice) {
    bool found = false;
    for_each_part(f.computes, ' ', [&](std::string_view part) { found = found || part == key_or_choice; });
    return found;
}

std::string_view choice_of(const FieldName& f, std::string_view input) {
    std::string_view choice;
    for_each_part(f.computes, ' ', [&](std::string_view part) {
        // The size test comes first so that part[input.size()] exists. For input "ellipsoid" the
        // '=' of "ellipsoid=GRS80" is at index 9 and the choice starts at 10. If several entries
        // name the input, the last one counts.
        if (part.size() > input.size() && part.substr(0, input.size()) == input && part[input.size()] == '=') {
            choice = part.substr(input.size() + 1);
        }
    });
    return choice;
}

const FieldName* field_name_by_proj(FieldKind kind, std::string_view short_name) {
    for (const FieldName& f : field_names()) {
        // Rows without a PROJ name are skipped, so an empty short_name finds no row. The first
        // match in table order is returned.
        if (f.kind == kind && !f.proj.empty() && same_lower(f.proj, short_name)) return &f;
    }
    return nullptr;
}

// An exact comparison, without the folding and loose separators of spelled_end: "EPSG 4267" does
// not find "epsg 4267". The first row in table order wins.
const FieldName* field_name_spelled(std::string_view spelling) {
    for (const FieldName& f : field_names()) {
        bool found = false;
        for_each_part(f.names, '|', [&](std::string_view name) { found = found || name == spelling; });
        if (found) return &f;
    }
    return nullptr;
}

namespace {

// Every spelling of the table by its first letter as the table writes it, in
// table order: a name is tried only where its first letter stands.
struct RowSpelling {
    // Points into the table itself, so the rows must not move while the index lives.
    const FieldName* row;
    std::string_view name;
};

const std::vector<RowSpelling>& spellings_beginning(char32_t first) {
    static const std::vector<std::vector<RowSpelling>> by_first = [] {
        std::vector<std::vector<RowSpelling>> table(256);
        for (const FieldName& f : field_names()) {
            for_each_part(f.names, '|', [&](std::string_view name) {
                // An empty spelling has no first letter to be filed under.
                if (!name.empty()) table[static_cast<unsigned char>(name[0])].push_back(RowSpelling{&f, name});
            });
        }
        return table;
    }();
    static const std::vector<RowSpelling> none;
    const char32_t c = folded(first);
    // Letters beyond the 256 slots, such as Greek ones, get the empty list instead of an index
    // past the table.
    return c < 256 ? by_first[c] : none;
}

// The longest spelling that starts at i and whose needs are met. With units_only just the unit
// rows are tried; without it all but the meaning words, so a unit can come back from field_name_at
// too.
std::optional<FieldNameAt> name_at(const NotationText& t, std::size_t i, bool units_only) {
    if (!is_letter_at(t, i) || (i > 0 && is_alnum_at(t, i - 1))) return std::nullopt;
    std::optional<FieldNameAt> best;
    for (const RowSpelling& s : spellings_beginning(t[i])) {
        const FieldName& f = *s.row;
        if (units_only ? f.kind != FieldKind::Unit : is_meaning_word(f)) continue;
        const std::size_t end = spelled_end(t, i, s.name);
        // Only a strictly longer match replaces the best, so the earlier row keeps a tie. Since
        // needs are tested after this, a longer name whose needs fail leaves a shorter one
        // standing.
        if (end == 0 || (best && best->end >= end)) continue;
        // a figure of the Earth is named as one by any figure word beside it: "ellipsoid Tokyo"
        const bool figure = f.kind == FieldKind::Ellipsoid || f.kind == FieldKind::Datum;
        if (!needs_met(t, i, end, f.needs) && !(figure && needs_met(t, i, end, "ellipsoid spheroid datum"))) continue;
        best = FieldNameAt{&f, end};
    }
    return best;
}

}  // namespace

std::optional<FieldNameAt> field_name_at(const NotationText& t, std::size_t i) { return name_at(t, i, false); }

std::optional<FieldNameAt> unit_name_at(const NotationText& t, std::size_t i) { return name_at(t, i, true); }

namespace {

// A PROJ parameter naming a row: "+proj=robin", "+ellps=intl", "+datum=NAD27".
std::optional<FieldNameAt> proj_name_at(const NotationText& t, std::size_t i) {
    if (t[i] != '+' || (i > 0 && is_alnum_at(t, i - 1))) return std::nullopt;
    std::string key, value;
    std::size_t k = i + 1;
    for (; is_letter_at(t, k); ++k) key.push_back(static_cast<char>(t[k] | 0x20));
    if (t[k] != '=') return std::nullopt;
    // The value stops at the first character that is not an ASCII letter, digit or underscore, and
    // k is then the end of the whole parameter.
    for (++k; t[k] < 0x80 && (is_alnum_at(t, k) || t[k] == '_'); ++k) value.push_back(static_cast<char>(t[k]));
    // Datum is only a provisional choice for other keys; the next test rejects any key but the
    // three.
    const FieldKind kind = key == "proj" ? FieldKind::Projection : key == "ellps" ? FieldKind::Ellipsoid
                                                                                  : FieldKind::Datum;
    if (key != "proj" && key != "ellps" && key != "datum") return std::nullopt;
    const FieldName* row = field_name_by_proj(kind, value);
    if (!row) return std::nullopt;
    return FieldNameAt{row, k};
}

}  // namespace

namespace {

// The first word of every spelling in the table: a token that is none of
// them starts no row's name, so the rows need not be tried there.
const std::unordered_set<std::string_view>& first_words_of_rows() {
    // Holds rows of every kind, so it only rules tokens out; word_spellings then decides for the
    // kind asked.
    static const std::unordered_set<std::string_view> words = [] {
        std::unordered_set<std::string_view> set;
        for (const FieldName& f : field_names()) {
            for (std::string_view spelling : field_parts(f.names, '|')) {
                const std::vector<std::string_view> parts = field_parts(spelling, ' ');
                if (!parts.empty()) set.insert(parts.front());
            }
        }
        return set;
    }();
    return words;
}

// The spellings of the rows of each kind by their first word, each as its
// words, in table order.
struct WordSpelling {
    const FieldName* row;
    std::vector<std::string_view> words;
};

// Looks up by kind, then by first word; null when either has no entry. The pointer stays valid
// because the index is not changed once built.
const std::vector<WordSpelling>* word_spellings(FieldKind kind, const std::string& first) {
    using ByFirst = std::unordered_map<std::string_view, std::vector<WordSpelling>>;
    static const std::unordered_map<int, ByFirst> index = [] {
        std::unordered_map<int, ByFirst> by_kind;
        for (const FieldName& f : field_names()) {
            for (std::string_view spelling : field_parts(f.names, '|')) {
                std::vector<std::string_view> words = field_parts(spelling, ' ');
                if (words.empty()) continue;
                // The lookup before push_back is evaluated before its argument is built
                // (guaranteed since C++17), so words.front() is read before the move empties
                // `words`.
                by_kind[static_cast<int>(f.kind)][words.front()].push_back(WordSpelling{&f, std::move(words)});
            }
        }
        return by_kind;
    }();
    const auto of_kind = index.find(static_cast<int>(kind));
    if (of_kind == index.end()) return nullptr;
    const auto spellings = of_kind->second.find(first);
    return spellings == of_kind->second.end() ? nullptr : &spellings->second;
}

}  // namespace

std::optional<MeaningWordAt> meaning_word_at(const std::vector<Token>& tokens, std::size_t k, FieldKind kind) {
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Word || !first_words_of_rows().count(tokens[k].lower)) {
        return std::nullopt;
    }
    const std::vector<WordSpelling>* spellings = word_spellings(kind, tokens[k].lower);
    if (!spellings) return std::nullopt;
    std::optional<MeaningWordAt> best;
    for (const WordSpelling& s : *spellings) {
        // end == k stands for no match. A spelling that fails part way is set back to k, so a
        // partly matched phrase does not count.
        std::size_t end = k;
        for (std::string_view word : s.words) {
            if (end >= tokens.size() || tokens[end].kind != TokenKind::Word || tokens[end].lower != word) {
                end = k;
                break;
            }
            ++end;
        }
        if (end > k && (!best || end > best->end)) best = MeaningWordAt{s.row, k, end};
    }
    return best;
}

std::vector<MeaningWordAt> meaning_words_in(const std::vector<Token>& tokens) {
    std::vector<MeaningWordAt> out;
    for (std::size_t k = 0; k < tokens.size();) {
        // The order is a priority: at one token an Exclusion spelling wins even over a longer
        // Doubt or Repeat one.
        std::optional<MeaningWordAt> m = meaning_word_at(tokens, k, FieldKind::Exclusion);
        if (!m) m = meaning_word_at(tokens, k, FieldKind::Doubt);
        if (!m) m = meaning_word_at(tokens, k, FieldKind::Repeat);
        if (!m) {
            ++k;
            continue;
        }
        out.push_back(*m);
        // A match covers at least one token, so this moves forward, and words inside a phrase are
        // not read again as phrases of their own.
        k = m->end;
    }
    return out;
}

std::vector<FieldNameAt> field_names_in(std::string_view text) {
    const NotationText t = make_notation_text(text);
    std::vector<FieldNameAt> out;
    for (std::size_t i = 0; i < t.size();) {
        std::optional<FieldNameAt> f = field_name_at(t, i);
        // The two readers do not compete: a field name starts at a letter, a parameter at '+'.
        // When no row has the parameter's value, the scan goes on inside it and may still find the
        // value as a name.
        if (!f) f = proj_name_at(t, i);
        if (!f) {
            ++i;
            continue;
        }
        out.push_back(*f);
        i = f->end;
    }
    return out;
}

namespace {

// Capitalised words before "ellipsoid" that name none: "the Reference ellipsoid".
constexpr std::string_view kNoFigure[] = {"the",    "this",   "that",     "same",     "reference", "an",
                                          "a",      "whole",  "its",      "our",      "earth",     "local",
                                          "given",  "default", "which",   "what",     "mean",      "biaxial",
                                          "oblate", "triaxial", "rotational", "chosen", "named",   "usual",
                                          "standard", "global", "each",   "on",       "one",       "other"};

// "the Hough ellipsoid", "Fischer 1960 spheroid": a capitalised name the
// table does not hold, before the word "ellipsoid" or "spheroid", with its
// year or none. The end of the name, or 0.
std::size_t unknown_figure_end(const NotationText& t, std::size_t i) {
    // Only an ASCII capital marks a possible name here, so "some ellipsoid" gives none.
    if (t[i] < 'A' || t[i] > 'Z') return 0;
    const std::string word = word_at(t, i);
    if (word.empty() || std::find(std::begin(kNoFigure), std::end(kNoFigure), word) != std::end(kNoFigure)) return 0;
    std::size_t k = i + word.size();
    if (is_alnum_at(t, k)) return 0;
    std::size_t after = skip_blanks(t, k);
    if (is_digit_at(t, after)) {
        std::size_t d = after;
        while (is_digit_at(t, d)) ++d;
        // Digits that run into a letter, as in "1960s", are no year, and the whole reading is
        // dropped.
        if (is_alnum_at(t, d)) return 0;
        k = d;
        after = skip_blanks(t, d);
    }
    const std::string figure = word_at(t, after);
    // The end excludes the figure word: "Fischer 1960 spheroid" read from 0 has its word end at 7
    // and its year end at 12, and gives 12.
    return figure == "ellipsoid" || figure == "spheroid" ? k : 0;
}

// Whether a name starting a few words before i runs past it: the "conic" of
// "Albers equal-area conic" is no name of its own.
bool inside_earlier_name(const NotationText& t, std::size_t i) {
    std::size_t words = 0;
    // Walks back over at most six word starts on the same line. In "Albers equal-area conic", from
    // "conic" at 18, it tries "area", "equal" and "Albers"; a row spelled with all four words,
    // found from 0, ends at 23, past 18. A name that begins further back is not noticed, so a
    // longer spelling in the table would need a higher limit.
    for (std::size_t j = i; j > 0 && words < 6;) {
        --j;
        if (t[j] == '\n') return false;
        if (!is_letter_at(t, j) || (j > 0 && is_alnum_at(t, j - 1))) continue;
        ++words;
        if (const std::optional<FieldNameAt> f = field_name_at(t, j); f && f->end > i) return true;
    }
    return false;
}

}  // namespace

std::optional<TypedThing> read_uncomputed_name(const NotationText& t, std::size_t i) {
    std::optional<FieldNameAt> f = field_name_at(t, i);
    // The earlier name already covers these characters; without this test its last words could be
    // refused as a name of their own.
    if (f && inside_earlier_name(t, i)) return std::nullopt;
    // Tried only where no row matched, and not from the middle of a word.
    if (!f && (i == 0 || !is_alnum_at(t, i - 1))) {
        if (const std::size_t end = unknown_figure_end(t, i)) {
            TypedThing r = typed_thing(ThingKind::Refused, i, end, 0.0);
            std::string name;
            // Taken from t.raw, so that the message shows the name with the writer's own capitals,
            // which word_at does not keep.
            for (std::size_t k = i; k < end; ++k) utf8_append(name, t.raw[k]);
            r.refusal = "the " + name + " ellipsoid is not one of this program's ellipsoids; it has WGS84 and GRS80";
            return r;
        }
    }
    // a unit is read with the number it follows ("a chain of stations" is none)
    if (!f || is_computed(*f->row) || is_read_per_reading(*f->row) || f->row->kind == FieldKind::Unit) {
        // What passes this test is an uncomputed projection, ellipsoid or datum, since
        // field_name_at gives no meaning words.
        return std::nullopt;
    }
    TypedThing r = typed_thing(ThingKind::Refused, i, f->end, 0.0);
    r.refusal = not_computed_reason(*f->row);
    return r;
}

std::string not_computed_reason(const FieldName& f) {
    // Copied into a std::string because a string_view cannot be joined to a literal with +.
    const std::string writes(f.writes);
    switch (f.kind) {
        case FieldKind::Ellipsoid:
            return writes + " is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)";
        case FieldKind::Datum:
            // For a datum `detail` is the ellipsoid it stands on, for a unit the reason itself,
            // and in the default case the list of computed neighbours; a row with the wrong sort
            // of detail gives a misleading sentence.
            return writes + " is on the " + std::string(f.detail) +
                   " ellipsoid, which is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the "
                   "datums on them)";
        case FieldKind::Unit: return writes + " is not read as a length: " + std::string(f.detail);
        default:
            return writes + " is not one of this program's " + kind_plural(f.kind) + "; it has " +
                   std::string(f.detail);
    }
}

}  // namespace qv
