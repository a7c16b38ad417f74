// Names the field's table does not hold, said where a projection or a figure
// of the Earth is named: "Wagner VI projection", "in Fahey (sphere of radius
// ...)", "ellipsoid Hough". Nothing here computes them, so a question that
// names one is refused naming it rather than answered by whichever
// capability its values fit.
#include <algorithm>

#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

// Words that end a name: a name runs between them and "projection".
constexpr std::string_view kStops[] = {"the", "a",    "an",   "of",   "in",   "on",   "to",    "into", "with",
                                       "by",  "for",  "and",  "or",   "from", "using", "use",  "at",   "as",
                                       "is",  "are",  "via",  "under", "this", "that", "its",  "per",  "than",
                                       "then", "not", "no",   "our",  "your", "their", "my",   "same", "what",
                                       "which", "whose", "any", "each", "another", "other", "what's"};

// Words that name a kind of projection or some other thing projected, not a
// projection of its own: "Equal-area projection", "Waypoint projection".
constexpr std::string_view kGeneric[] = {
    "equal",      "area",       "conformal",  "orthomorphic", "equivalent", "authalic",  "cylindrical",
    "conical",    "azimuthal",  "zenithal",   "polar",        "oblique",    "equatorial", "normal",
    "transverse", "tangent",    "secant",     "perspective",  "equidistant", "pseudocylindrical",
    "pseudoconic", "polyhedral", "interrupted", "compromise", "planar",      "plane",     "flat",
    "spherical",  "ellipsoidal", "projected", "map",          "maps",       "world",     "global",
    "globe",      "grid",       "chart",      "coordinate",   "coordinates", "geographic", "geodetic",
    "cartographic", "simple",   "forward",    "inverse",      "reverse",    "back",      "point",
    "points",     "waypoint",   "sphere",     "ellipsoid",    "earth",      "given",     "chosen",
    "following",  "above",      "specified",  "named",        "stated",     "new",       "custom",
    "local",      "national",   "default",    "standard",     "usual",      "common",    "official",
    "original",   "current",    "target",     "source",       "output",     "input",     "do",
    "does",       "apply",      "give",       "find",         "compute",    "calculate", "project",
    "convert",    "transform",  "show",       "get",          "let",        "suppose",   "assume",
    "assuming",   "take",       "try",        "also",         "both",       "all",       "first",
    "second",     "third",      "last",       "next",         "previous",   "one",       "two",
    "population", "growth",     "demand",     "traffic",      "sales",      "cost",      "budget",
    "future",     "trend",      "linear",     "exponential",  "time",       "forecast",  "ortho",
    "tm",         "wgs",        "grs",        "epsg",         "crs",        "srs",       "proj",
    "please",     "now",        "if",         "when",         "where",      "how",       "why",
    "here",       "there"};

bool listed(std::span<const std::string_view> words, std::string_view w) {
    return std::find(words.begin(), words.end(), w) != words.end();
}

bool is_separator(char32_t c) { return c == ' ' || c == '\t' || c == '-' || c == 0x2010 || c == 0x2011; }

bool capitalised_at(const NotationText& t, std::size_t i) { return uni_is_uppercase(t.raw[i]); }

// The end of the word of letters and digits from i.
std::size_t word_end(const NotationText& t, std::size_t i) {
    while (is_alnum_at(t, i) && t[i] != '_') ++i;
    return i;
}

std::string written(const NotationText& t, std::size_t b, std::size_t e) {
    std::string w;
    for (std::size_t k = b; k < e; ++k) utf8_append(w, t.raw[k]);
    return w;
}

std::string lower_word(const NotationText& t, std::size_t b, std::size_t e) { return uni_lower(written(t, b, e)); }

// Whether the word from b names a projection the program computes by its
// short name ("LCC", "TM", "UTM"); the table's own spellings are matched apart.
bool computed_short_name(const NotationText& t, std::size_t b, std::size_t e) {
    const std::string w = lower_word(t, b, e);
    if (w == "tm") return true;
    return std::any_of(field_names().begin(), field_names().end(), [&](const FieldName& f) {
        return f.kind == FieldKind::Projection && is_computed(f) && !f.proj.empty() && uni_lower(f.proj) == w;
    });
}

struct NameRun {
    std::size_t begin = 0;  // the first word that is not a kind of projection
    std::size_t end = 0;    // past the last word of the name
    std::size_t next = 0;   // where the word after the name starts
};

// The words from i up to `until` ("projection"), or up to what is no word
// when `until` is empty: a name with some capitalised word, perhaps after
// words of a kind of projection ("equal-area Hufnagel"), with no stop word in
// it and none of the table's names nor a computed projection's short name.
// None when i does not start such a run.
std::optional<NameRun> name_run(const NotationText& t, std::size_t i, std::string_view until) {
    const bool generic_start = listed(kGeneric, lower_word(t, i, word_end(t, i)));
    if (!(capitalised_at(t, i) || generic_start) || (i > 0 && (is_alnum_at(t, i - 1) || t[i - 1] == '+' || t[i - 1] == '=' ||
                                           t[i - 1] == '\'' || t[i - 1] == 0x2019))) {
        return std::nullopt;
    }
    // the run starts here: the word before is a stop word or no word at all
    std::size_t before = i;
    while (before > 0 && is_separator(t[before - 1])) --before;
    if (before < i && before > 0 && is_alnum_at(t, before - 1)) {
        std::size_t b = before;
        while (b > 0 && is_alnum_at(t, b - 1)) --b;
        if (!listed(kStops, lower_word(t, b, before))) return std::nullopt;
    }
    NameRun run{i, i, i};
    bool named = false;
    std::size_t k = i;
    for (int words = 0; words < 5; ++words) {
        const std::size_t e = word_end(t, k);
        if (e == k) return until.empty() && named ? std::optional<NameRun>(NameRun{run.begin, run.end, k}) : std::nullopt;
        const std::string w = lower_word(t, k, e);
        if (w == until) return named ? std::optional<NameRun>(NameRun{run.begin, run.end, k}) : std::nullopt;
        if (listed(kStops, w) || field_name_at(t, k) || computed_short_name(t, k, e)) return std::nullopt;
        const bool generic = listed(kGeneric, w);
        if (!named && generic) run.begin = skip_blanks(t, e);
        if (!generic && capitalised_at(t, k)) named = true;
        run.end = e;
        k = e;
        if (t[k] == '\'' && (t[k + 1] | 0x20) == 's' && !is_alnum_at(t, k + 2)) k += 2;  // "Gall's projection"
        if (!is_separator(t[k])) return until.empty() && named ? std::optional<NameRun>(NameRun{run.begin, run.end, k})
                                                               : std::nullopt;
        while (is_separator(t[k])) ++k;
        while (run.begin < run.end && is_separator(t[run.begin])) ++run.begin;
    }
    return std::nullopt;
}

// The projections computed here as a refusal lists them, each once.
std::string computed_projections() {
    std::vector<std::string_view> seen;
    std::string out;
    for (const FieldName& f : field_names()) {
        if (f.kind != FieldKind::Projection || !is_computed(f) || listed(seen, f.writes)) continue;
        seen.push_back(f.writes);
        out += (out.empty() ? "" : ", ") + std::string(f.writes);
    }
    return out;
}

TypedThing refused_projection(const NotationText& t, const NameRun& run, std::size_t end) {
    TypedThing r = typed_thing(ThingKind::Refused, run.begin, end, 0.0);
    r.refusal = written(t, run.begin, run.end) + " is not one of this program's projections; it has " +
                computed_projections();
    return r;
}

// Words that open the parameters of a projection: "(sphere of radius ...)".
constexpr std::string_view kParameterWords[] = {"sphere", "spherical", "radius", "r", "ellipsoid", "ellipsoidal",
                                                "spheroid", "datum", "central", "lon", "lat", "lon_0", "lat_0",
                                                "standard", "origin", "false", "scale", "k", "zone", "wgs", "grs"};

// "in Fahey (sphere of radius 6,371,000 m, lon_0 = 0)": a name with the
// parameters of a projection after it.
std::optional<TypedThing> read_named_with_parameters(const NotationText& t, std::size_t i) {
    static constexpr std::string_view kInto[] = {"in", "into", "to", "using", "on"};
    if (!listed(kInto, word_before(t, i))) return std::nullopt;
    const std::optional<NameRun> run = name_run(t, i, "");
    if (!run) return std::nullopt;
    const std::size_t open = skip_blanks(t, run->next);
    if (t[open] != '(') return std::nullopt;
    const std::size_t inside = skip_blanks(t, open + 1);
    std::string first = lower_word(t, inside, word_end(t, inside));
    if (t[word_end(t, inside)] == '_') first += "_0";
    if (!listed(kParameterWords, first)) return std::nullopt;
    return refused_projection(t, *run, run->end);
}

// "Wagner VI projection", "the Larrivée projection", "Patterson's projection".
std::optional<TypedThing> read_named_projection(const NotationText& t, std::size_t i) {
    const std::optional<NameRun> run = name_run(t, i, "projection");
    if (!run) return std::nullopt;
    return refused_projection(t, *run, word_end(t, run->next));
}

// Whether some name of the table the program computes on (WGS84, GRS80,
// ETRS89 ...) is written in the text.
bool names_a_computed_figure(const NotationText& t) {
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (k > 0 && is_alnum_at(t, k - 1)) continue;
        const std::optional<FieldNameAt> f = field_name_at(t, k);
        if (f && (f->row->kind == FieldKind::Ellipsoid || f->row->kind == FieldKind::Datum) && is_computed(*f->row)) {
            return true;
        }
    }
    return false;
}

// "site datum SD1: 30.3 N, ...", "datum SD2 (WGS84: 37.2 N, ...)": a survey's
// own reference point, named by a code with its number (the word from i to e,
// after the figure word from b), where the point's coordinates follow the
// name or a word of a site leads it, and the question states its coordinates
// on a figure the program has. A datum of the Earth is no such point: "datum
// ED50", "datum Hough: 30 N" stay refused.
bool names_reference_point(const NotationText& t, std::size_t b, std::size_t i, std::size_t e) {
    std::size_t digits = 0;
    for (std::size_t k = i; k < e; ++k) {
        if (is_digit_at(t, k)) ++digits;
        else if (digits || !uni_is_uppercase(t.raw[k])) return false;  // capitals, then digits
    }
    if (digits == 0 || digits > 2 || e - i > 6) return false;
    static constexpr std::string_view kSiteWords[] = {"site", "local", "temporary", "trench", "excavation",
                                                      "survey", "station", "control"};
    const bool site = listed(kSiteWords, word_before(t, b));
    // a datum of the Earth is often named by its year ("SAD69"): two digits
    // name a point only with a word of a site before it
    if (digits == 2 && !site) return false;
    std::size_t k = skip_blanks(t, e);
    if (t[k] == ':' || t[k] == '(' || t[k] == '=' || t[k] == ',') k = skip_blanks(t, k + 1);
    if (word_at(t, k) == "at") k = skip_blanks(t, k + 2);
    // the figure the point is given on may lead its coordinates: "(WGS84: 37.2 N"
    if (const std::optional<FieldNameAt> f = field_name_at(t, k)) {
        k = skip_blanks(t, f->end);
        if (t[k] == ':' || t[k] == ',') k = skip_blanks(t, k + 1);
    }
    const bool point_follows = is_digit_at(t, k) || ((t[k] == '-' || t[k] == '+') && is_digit_at(t, k + 1));
    return (site || point_follows) && names_a_computed_figure(t);
}

// "ellipsoid Hough", "spheroid: Fischer 1960", "datum = Hough": a capitalised
// name the table does not hold, just after a figure word.
std::optional<TypedThing> read_figure_after_its_word(const NotationText& t, std::size_t i) {
    if (!capitalised_at(t, i) || (i > 0 && is_alnum_at(t, i - 1))) return std::nullopt;
    std::size_t k = i;
    while (k > 0 && (t[k - 1] == ' ' || t[k - 1] == '\t' || t[k - 1] == ':' || t[k - 1] == '=')) --k;
    if (k == i || k == 0 || !is_letter_at(t, k - 1)) return std::nullopt;
    std::size_t b = k;
    while (b > 0 && is_alnum_at(t, b - 1)) --b;
    static constexpr std::string_view kFigureWords[] = {"ellipsoid", "spheroid", "datum"};
    if (!listed(kFigureWords, lower_word(t, b, k))) return std::nullopt;
    static constexpr std::string_view kNotNames[] = {"the", "a", "an", "and", "of", "with", "for", "in", "on",
                                                     "at", "to", "is", "it", "north", "south", "east", "west",
                                                     "what", "which", "then", "from", "as", "or", "if", "by"};
    std::size_t e = word_end(t, i);
    if (listed(kNotNames, lower_word(t, i, e)) || field_name_at(t, i)) return std::nullopt;
    if (lower_word(t, b, k) == "datum" && names_reference_point(t, b, i, e)) return std::nullopt;
    // with its year: "Fischer 1960"
    if (const std::size_t d = skip_blanks(t, e); is_digit_at(t, d)) {
        const std::size_t de = word_end(t, d);
        if (de - d == 4) e = de;
    }
    TypedThing r = typed_thing(ThingKind::Refused, i, e, 0.0);
    r.refusal = written(t, i, e) + " is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums "
                                   "on them)";
    return r;
}

}  // namespace

std::optional<TypedThing> read_unlisted_name(const NotationText& t, std::size_t i) {
    if (std::optional<TypedThing> r = read_named_projection(t, i)) return r;
    if (std::optional<TypedThing> r = read_named_with_parameters(t, i)) return r;
    return read_figure_after_its_word(t, i);
}

}  // namespace qv
