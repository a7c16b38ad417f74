// Numbers stated in running text ("a bandwidth of 2 km", "45 % slope"),
// placed on the number inputs by unit and by the words around them.
#include "qv-engine/src/ask/placement/stated_numbers.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>

#include "qv-engine/src/ask/placement/across_words.hpp"
#include "qv-engine/src/ask/placement/coordinate_units.hpp"
#include "qv-engine/src/ask/placement/declared_units.hpp"
#include "qv-engine/src/ask/placement/height_holders.hpp"
#include "qv-engine/src/ask/placement/leftover_numbers.hpp"
#include "qv-engine/src/ask/placement/own_names.hpp"
#include "qv-engine/src/ask/placement/thing_sizes.hpp"
#include "qv-engine/src/ask/placement/placed_count.hpp"
#include "qv-engine/src/ask/placement/projected_points.hpp"
#include "qv-engine/src/ask/placement/result_conditions.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

namespace {

constexpr float kNumberMargin = 1.5f;

struct StatedNumber {
    std::size_t position = 0;
    bool percent = false;
    std::optional<UnitReading> unit;
    std::vector<ContextWord> context;
    const char* axis = nullptr;  // "latitude" or "longitude" when a hemisphere letter follows
    double sign = 1.0;
    const ProcedureInput* named = nullptr;  // the input a numbered name before it names
    bool arc_unit = false;  // seconds or minutes of arc follow ("1 arc-second cells"): an angle, no length
    std::string sideways;  // "2 km north of the lake", "2 km from it": the word that makes it a length across
};

// An input that takes a height ("h0", "height above the ground").
bool takes_height(const ProcedureInput& in) {
    const WordSet words = input_words(in);
    return words.count("height") || words.count("altitude") || words.count("elevation");
}

// The nouns an input's label ends its phrases with: "pixel pitch, pixel size
// or detector pitch" gives pitch and size, "cell size (square cells)" size
// and cells. A word before them ("detector") names another thing.
WordSet head_nouns(const ProcedureInput& in) {
    WordSet heads;
    auto read = [&](std::string_view text) {
        std::string last;
        for (const Token& t : tokenize_text(text)) {
            const bool ends = t.kind == TokenKind::Symbol || one_of(t.lower, {"or", "and", "of", "in", "at", "for"});
            if (ends) {
                if (!last.empty()) heads.insert(normalize_word(last));
                last.clear();
            } else if (t.kind == TokenKind::Word && !is_stop_word(t.lower)) {
                last = t.lower;
            }
        }
        if (!last.empty()) heads.insert(normalize_word(last));
    };
    read(in.meaning);
    if (!in.words.empty()) read(in.words.front());
    return heads;
}

// "a sensor 26.4 mm wide", "the tile is 10 km wide", "a 3x3 window 60 m
// across", "a 10° stretch of meridian": how far a whole thing extends, or
// the angle it spans, is no value of an input that sizes one of its parts
// (a pixel's pitch, a cell) or ends it (a second latitude): those are the
// whole over a count, or a start plus the span, which the capability does
// not compose. It goes only to an input its own noun names ("cells 10 m
// across"); left over, it is weighed as a thing's size.
bool spans_a_whole_thing(const ValueReaderState& s, const ReaderContext& c, const StatedNumber& n,
                         const std::vector<const ProcedureInput*>& inputs) {
    const std::vector<Token>& tokens = c.tokens;
    if (n.named || n.axis) return false;
    if (!n.unit && !n.percent) {
        // "a 5 degree stretch", "a 5-degree stretch": the degree's word, which
        // the unit tables leave to the angle readers, before a thing's noun
        std::size_t word = n.position + 1;
        if (word < tokens.size() && tokens[word].text == "-" && !tokens[word].space_before) ++word;
        // "covered by 7.5 degrees of latitude", "over 10 degrees of longitude":
        // the degrees of an axis a stretch spans, its length and no end of it
        if (n.position > 0 && word + 2 < tokens.size() && one_of(tokens[word].lower, {"degree", "degrees", "deg"}) &&
            tokens[word + 1].lower == "of" && one_of(tokens[word + 2].lower, {"latitude", "longitude"}) &&
            (is_determiner(tokens[n.position - 1]) ||
             one_of(tokens[n.position - 1].lower, {"by", "over", "across", "spanning", "spans", "covering", "covers", "through"}))) {
            return true;
        }
        if (n.position == 0 || !is_determiner(tokens[n.position - 1]) || word + 1 >= tokens.size() ||
            !one_of(tokens[word].lower, {"degree", "degrees", "deg"})) {
            return false;
        }
        const Token& noun = tokens[word + 1];
        if (noun.kind != TokenKind::Word || is_stop_word(noun.lower) || leftover::says_where_or_how(noun.lower)) return false;
        const std::string w = normalize_word(noun.lower);
        return std::none_of(inputs.begin(), inputs.end(), [&](const ProcedureInput* in) { return head_nouns(*in).count(w); });
    }
    if (!n.unit || is_dimensionless(n.unit->parsed.dim)) return false;
    const std::size_t after = n.position + 1 + n.unit->token_count;
    std::vector<std::string> nouns;
    std::vector<std::string> parts;  // plural nouns: the parts themselves ("cells 20 m across")
    auto noun_at = [&](std::size_t k) {
        if (k < tokens.size() && tokens[k].kind == TokenKind::Word && !is_stop_word(tokens[k].lower)) {
            nouns.push_back(normalize_word(tokens[k].lower));
            if (leftover::is_plural_noun(tokens[k].lower)) parts.push_back(nouns.back());
        }
    };
    // a whole made of parts: the capability counts them or takes their grid
    const bool of_parts = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(), [](const ProcedureInput& in) {
        return in.type == "integer" || in.type == "matrix" || in.type == "vector";
    });
    // "each square is 25 m across" sizes one part
    bool one_part = false;
    for (std::size_t k = n.position, back = 0; k > 0 && back < 4; --k, ++back) {
        one_part = one_part || one_of(tokens[k - 1].lower, {"each", "every", "one", "per", "single"});
    }
    const bool extent = of_parts && !one_part && after < tokens.size() &&
                        one_of(tokens[after].lower, {"long", "wide", "across", "broad"});
    const Dimension angle = whole_dimension({0, 0, 0, 0, 0, 0, 0, 1});
    if (extent) {
        // the noun after the extent ("60 m wide window") or before the
        // number, past a verb of being ("the tile is 10 km wide")
        noun_at(after + 1);
        std::size_t k = n.position;
        while (k > 0 && one_of(tokens[k - 1].lower, {"is", "are", "was", "were", "be", "being"})) --k;
        if (k > 0) noun_at(k - 1);
    } else if (!extent && dimension_eq(n.unit->parsed.dim, angle) && sizes_a_thing(s, c, n.position, *n.unit)) {
        noun_at(after);
    } else {
        return false;
    }
    for (const ProcedureInput* in : inputs) {
        const WordSet heads = head_nouns(*in);
        const WordSet& named = input_words(*in);
        for (const std::string& w : nouns) {
            if (heads.count(w)) return false;
        }
        for (const std::string& w : parts) {
            if (named.count(w)) return false;
        }
    }
    return true;
}

bool is_whole(double x) { return !std::isnan(x) && x - std::trunc(x) == 0.0; }

// The one input whose words hold the name "<word> <number>" written at t
// before another value ("shortwave infrared 1 0.19": "infrared 1" names SWIR1).
const ProcedureInput* input_of_numbered_name(const Procedure& p, const std::vector<Token>& tokens, std::size_t t) {
    if (t == 0 || t + 1 >= tokens.size() || tokens[t].kind != TokenKind::Number || !is_whole(tokens[t].value) ||
        tokens[t - 1].kind != TokenKind::Word || tokens[t + 1].kind != TokenKind::Number) {
        return nullptr;
    }
    const std::string name = tokens[t - 1].lower + " " + tokens[t].text;
    const ProcedureInput* found = nullptr;
    for (const ProcedureInput& in : p.inputs) {
        const std::string text = uni_lower(reader_text(in));
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            const bool whole = (at == 0 || text[at - 1] == ' ') && (end == text.size() || !std::isdigit(static_cast<unsigned char>(text[end])));
            if (!whole) continue;
            if (found && found != &in) return nullptr;
            found = &in;
            break;
        }
    }
    return found;
}

// Words whose whole number names a thing rather than stating a value.
bool names_by_number(std::string_view word) {
    return word == "band" || word == "landsat" || word == "sentinel" || word == "epsg";
}

// "band 4", "EPSG:3857": the word that names the whole number at t.
bool named_by_number_word(const std::vector<Token>& tokens, std::size_t t) {
    if (t == 0) return false;
    std::size_t k = t - 1;
    if (tokens[k].text == ":" && k > 0) --k;
    return names_by_number(tokens[k].lower);
}

std::int64_t saturating_integer(double x) {
    if (std::isnan(x)) return 0;
    double t = std::trunc(x);
    if (t >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (t < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(t);
}

bool unit_is_dimensionless(const std::optional<UnitReading>& u) { return !u || is_dimensionless(u->parsed.dim); }

// "1 arc-second", "3 arcsec", "1\"", "30 arc minutes", "0.0001 degrees": a
// number in degrees, seconds or minutes of arc, which the unit readers do not
// take as a unit, and which is never a length in the grid's metres.
bool arc_unit_after(const std::vector<Token>& tokens, std::size_t t) {
    if (t + 1 >= tokens.size()) return false;
    const std::string& w = tokens[t + 1].lower;
    if (w == "\"" || w == "\u2033" || w == "\u2032" || w == "''") return true;
    static constexpr std::string_view kWords[] = {"arcsec", "arcsecond", "arcseconds", "arcmin", "arcminute",
                                                  "arcminutes", "arc-second", "arc-seconds", "arc-minute",
                                                  "arc-minutes", "arc", "degree", "degrees", "radian", "radians"};
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

// "61.2°" states decimal degrees for an input that takes them as a plain number.
bool degrees_for_plain_number(const StatedNumber& n, const ProcedureInput& in) {
    if (!n.unit) return false;
    const std::string u = uni_lower(n.unit->unit_text);
    if (u != "\u00b0" && u != "\u00ba" && u != "deg" && u != "degree" && u != "degrees") return false;
    return uni_lower(reader_text(in)).find("degree") != std::string::npos;
}

// Whether the input takes a latitude or a longitude: by its words, or by
// its symbol ("lon0" is the central meridian, "lat_ts" the parallel of true
// scale).
bool takes_axis(const ProcedureInput& in, std::string_view axis) {
    if (input_words(in).count(std::string(axis))) return true;
    return in.symbol.rfind(axis.substr(0, 3), 0) == 0;
}

bool fits(const StatedNumber& n, double value, const ProcedureInput& in, const ModelPack& pack) {
    if (n.axis && !takes_axis(in, n.axis)) return false;
    // a height is never a length across, unless the word is the input's own
    // ("145 m east" is the east component of a local frame)
    if (!n.sideways.empty() && takes_height(in) && !input_words(in).count(n.sideways)) return false;
    const Dimension* dim = kind_dimension(pack, in.kind);
    // a projected coordinate written without a unit is in the grid's metres,
    // unless it could as well be an angle ("x y of -22.95, -43.21" states a
    // latitude and a longitude, not metres)
    if (n.arc_unit && dim) return false;
    const bool grid_metres = !n.unit && !n.percent && !n.axis && takes_grid_metres(pack, in) &&
                             (!is_projected_coordinate(pack, in) || std::fabs(value) > 360.0);
    bool unit_ok = dim ? ((n.unit && dimension_eq(n.unit->parsed.dim, *dim)) || grid_metres)
                       : unit_is_dimensionless(n.unit) || degrees_for_plain_number(n, in) ||
                             (n.unit && states_in_coordinate_units(in, n.unit->parsed.dim));
    if (!unit_ok) return false;
    if (in.type == "integer") return is_whole(value) && !n.percent;
    return true;
}

WordSet output_words(const ProcedureOutput& out) {
    WordSet set;
    insert_content_words(set, reader_text(out));
    for (const std::string& piece : split_text(uni_lower(out.symbol), '_')) {
        if (!piece.empty()) set.insert(normalize_word(piece));
    }
    return set;
}

// A result's words as they weigh against one input: a result whose words
// say it is computed from the input ("from the pixel pitch (pixel_pitch)")
// names that input there, which tells nothing of which of the two a value
// beside those words is. The words said only there are left out; a word the
// result's own name holds too ("ground distance ... from the map distance")
// stays.
// The words after the last "of" of the capability's name give its subject
// ("camera" of "... of a nadir-looking camera"): they say whose result it
// is, not which value is the result, and are left out unless the result's
// meaning says them.
WordSet result_words_for(const ProcedureOutput& out, const ProcedureInput& in, const Procedure& p) {
    WordSet set = output_words(out);
    WordSet meaning;
    insert_content_words(meaning, out.meaning);
    for (const std::string& w : split_text(uni_lower(out.symbol), '_')) {
        if (!w.empty()) meaning.insert(normalize_word(w));
    }
    const std::string name = uni_lower(p.name);
    if (const std::size_t of = name.rfind(" of "); of != std::string::npos) {
        for (const std::string& w : content_words(name.substr(of + 4))) {
            if (!meaning.count(w)) set.erase(w);
        }
    }
    const std::string& text = reader_text(out);
    const std::size_t symbol = text.find("(" + in.symbol + ")");
    if (symbol == std::string::npos) return set;
    const std::size_t from = text.rfind("from ", symbol);
    if (from == std::string::npos) return set;
    const std::size_t end = symbol + in.symbol.size() + 2;
    WordSet rest;
    insert_content_words(rest, text.substr(0, from) + " " + text.substr(end));
    for (const std::string& w : content_words(text.substr(from, symbol - from))) {
        if (!rest.count(w)) set.erase(w);
    }
    return set;
}

// "4.35 µm pixel pitch": the words right after the value and its unit are
// all of the input's own label, and one of them is no word of the result.
bool named_after(const std::vector<Token>& tokens, const StatedNumber& n, const WordSet& own, const WordSet& result) {
    std::size_t k = n.position + 1 + (n.percent ? 1 : (n.unit ? n.unit->token_count : 0));
    std::size_t words = 0;
    bool own_only = false;
    for (; k < tokens.size() && words < 2 && tokens[k].kind == TokenKind::Word; ++k, ++words) {
        const std::string w = normalize_word(without_apostrophes(tokens[k].lower));
        if (!own.count(w)) return false;
        own_only = own_only || !result.count(w);
    }
    return words == 2 && own_only;
}

bool meaning_is_only_dataset_words(const ProcedureInput& in) {
    for (const std::string& w : content_words(reader_text(in))) {
        if (!is_dataset_word(w) && utf8_length(w) >= 2) return false;
    }
    return true;
}

// The parts of an angle written with degree, minute and second marks
// ("40°26'46\"", "45° 30'"): 1, 2, 3 for the number of each part of such a
// value of two or more parts, 0 for every other token.
enum DmsPart : unsigned char { NotDms = 0, DmsDegrees = 1, DmsMinutes = 2, DmsSeconds = 3 };

bool is_degree_mark(std::string_view t) { return t == "\u00b0" || t == "\u00ba"; }
bool is_minute_mark(std::string_view t) { return t == "'" || t == "\u2032"; }
bool is_second_mark(std::string_view t) { return t == "\"" || t == "\u2033" || t == "\u201d" || t == "''"; }
// The parts written out: "33 degrees 55 minutes 12 seconds", "122 deg 25 min 9.8 sec".
bool is_degree_word(std::string_view t) { return t == "degrees" || t == "degree" || t == "deg" || t == "degs"; }
bool is_minute_word(std::string_view t) { return t == "minutes" || t == "minute" || t == "min" || t == "mins"; }
bool is_second_word(std::string_view t) { return t == "seconds" || t == "second" || t == "sec" || t == "secs"; }

std::vector<DmsPart> dms_parts(const std::vector<Token>& tokens) {
    std::vector<DmsPart> parts(tokens.size(), NotDms);
    auto marked = [&](std::size_t t, bool (*mark)(std::string_view)) {
        if (t + 1 >= tokens.size() || tokens[t].kind != TokenKind::Number) return std::size_t{0};
        if (mark(tokens[t + 1].text)) return std::size_t{2};
        bool (*word)(std::string_view) = mark == is_degree_mark   ? is_degree_word
                                         : mark == is_minute_mark ? is_minute_word
                                                                  : is_second_word;
        if (tokens[t + 1].kind == TokenKind::Word && word(tokens[t + 1].lower)) return std::size_t{2};
        // a second mark may be typed as two apostrophes
        if (mark == is_second_mark && t + 2 < tokens.size() && tokens[t + 1].text == "'" &&
            tokens[t + 2].text == "'") {
            return std::size_t{3};
        }
        return std::size_t{0};
    };
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        std::size_t w = marked(t, is_degree_mark);
        if (!w) continue;
        std::size_t next = t + w;
        std::size_t wm = marked(next, is_minute_mark);
        std::size_t ws = wm ? marked(next + wm, is_second_mark) : marked(next, is_second_mark);
        if (!wm && !ws) continue;
        parts[t] = DmsDegrees;
        if (wm) {
            parts[next] = DmsMinutes;
            if (ws) parts[next + wm] = DmsSeconds;
        } else {
            parts[next] = DmsSeconds;
        }
    }
    return parts;
}

// An angle written in marks is read part by part into the inputs named for
// its parts (degrees, minutes, seconds) or not at all: one part alone is not
// the angle, so "45°30' latitude" never reads as latitude 30 (or 45).
void place_dms_parts(ValueReaderState& s, const ReaderContext& c, const std::vector<DmsPart>& parts) {
    static constexpr std::string_view kPartWords[] = {"", "degree", "minute", "second"};
    static constexpr std::string_view kPartMarks[] = {"", "\u00b0", "'", "\""};
    for (std::size_t t = 0; t < parts.size(); ++t) {
        if (parts[t] == NotDms || s.used[t]) continue;
        const ProcedureInput* target = nullptr;
        for (const ProcedureInput* in : unfilled_number_inputs(c.procedure, s.filled)) {
            if (normalize_word(uni_lower(in->symbol)) == kPartWords[parts[t]]) target = in;
        }
        double value = c.tokens[t].value;
        bool ok = target && !kind_dimension(c.pack, target->kind) && (target->type != "integer" || is_whole(value));
        if (!ok) {
            leave_unplaced(s.candidate, {t, c.tokens[t].text + std::string(kPartMarks[parts[t]]), "angle"});
            continue;
        }
        s.filled.insert_or_assign(target->symbol, target->type == "integer"
                                                      ? InputValue::integer(saturating_integer(value))
                                                      : InputValue::real(value));
        s.used[t] = TokenUse::Input;
    }
}

// A latitude or longitude written with its hemisphere letter after it, as
// navigators and gazetteers do ("37.77 N, 122.42 W", "35.36° N"): the letter
// says which axis the value is and S and W make it negative. Only read so
// where the capability takes latitudes and longitudes as numbers and has no
// hemisphere choice of its own ("51 28 38 N" to decimal keeps its letter).
struct HemisphereLetter {
    const char* axis = nullptr;
    double sign = 1.0;
    std::size_t width = 0;  // tokens after the number that belong to it
};

bool takes_signed_coordinates(const Procedure& p) {
    bool coordinate = false;
    for (const ProcedureInput& in : p.inputs) {
        for (const std::string& choice : in.choices) {
            if (choice == "N" || choice == "E") return false;
        }
        const bool number = in.type == "number" || in.type.empty();
        coordinate = coordinate || (number && (takes_axis(in, "latitude") || takes_axis(in, "longitude")));
    }
    return coordinate;
}

HemisphereLetter hemisphere_after(const std::vector<Token>& tokens, std::size_t t) {
    std::size_t k = t + 1;
    if (k < tokens.size() && is_degree_mark(tokens[k].text)) ++k;
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Word || tokens[t].value < 0) return {};
    const std::string& w = tokens[k].text;
    if (w == "N" || w == "S") return {"latitude", w == "S" ? -1.0 : 1.0, k - t};
    if (w == "E" || w == "W") return {"longitude", w == "W" ? -1.0 : 1.0, k - t};
    return {};
}

// Whether the number at q follows the one at p as the second of a pair:
// "44 and 49", "115 to 150", "30, 60", also "longitude -120 and longitude -75"
// with the first one's label repeated.
bool joined_pair(const std::vector<Token>& tokens, std::size_t p, std::size_t q) {
    if (q < p + 2 || q > p + 3) return false;
    const std::string& joiner = tokens[p + 1].lower;
    if (joiner != "and" && joiner != "to" && joiner != ",") return false;
    if (q == p + 2) return true;
    return p > 0 && tokens[p + 2].kind == TokenKind::Word && tokens[p + 2].lower == tokens[p - 1].lower;
}

// The stem of a symbol numbered 1 or 2 ("lat1" -> "lat"), else empty.
std::string_view numbered_stem(std::string_view symbol, char digit) {
    if (symbol.size() < 2 || symbol.back() != digit) return {};
    return symbol.substr(0, symbol.size() - 1);
}

// A pair of values stated together ("standard parallels 44 and 49", "between
// latitudes 30 and 60", "from lon 115 to 150"): the second shares the words
// of the first when it has none of its own, and inputs told apart only by 1
// and 2 (lat1, lat2) take the two in the order they are written.
void read_stated_pairs(ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                       const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens,
                       const ModelPack& pack) {
    for (std::size_t r = 0; r + 1 < numbers.size(); ++r) {
        const StatedNumber& first = numbers[r];
        const StatedNumber& second = numbers[r + 1];
        // two values of one axis with their letters pair too: "standard parallels 18 S and 36 S"
        const bool lettered = first.axis && second.axis && std::string_view(first.axis) == second.axis;
        if (first.unit || first.percent || (!lettered && (first.axis || second.axis))) continue;
        const std::size_t first_end = first.position + (lettered ? hemisphere_after(tokens, first.position).width : 0);
        if (!joined_pair(tokens, first_end, second.position)) continue;
        bool second_unread = true;
        for (float x : m[r + 1]) second_unread = second_unread && x == 0.0f;
        if (second_unread) {
            for (std::size_t col = 0; col < inputs.size(); ++col) {
                const double value = tokens[second.position].value;
                if (m[r][col] > 0.0f && fits(second, value, *inputs[col], pack)) m[r + 1][col] = m[r][col];
            }
        }
        for (std::size_t a = 0; a < inputs.size(); ++a) {
            std::string_view stem = numbered_stem(inputs[a]->symbol, '1');
            if (stem.empty()) continue;
            for (std::size_t b = 0; b < inputs.size(); ++b) {
                if (numbered_stem(inputs[b]->symbol, '2') != stem) continue;
                if (m[r][a] > 0.0f && m[r][b] > 0.0f && m[r + 1][a] > 0.0f && m[r + 1][b] > 0.0f) {
                    m[r][b] = 0.0f;
                    m[r + 1][a] = 0.0f;
                }
            }
        }
    }
}

// Two values of one axis written with their hemisphere letters ("between 10
// S and 20 N", "from 75 W to 5 W") that both fit inputs told apart only by 1
// and 2 (lat1, lat2) take them in the order they are written.
void order_lettered_pairs(ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                          const std::vector<const ProcedureInput*>& inputs) {
    for (std::size_t a = 0; a < inputs.size(); ++a) {
        std::string_view stem = numbered_stem(inputs[a]->symbol, '1');
        if (stem.empty()) continue;
        for (std::size_t b = 0; b < inputs.size(); ++b) {
            if (numbered_stem(inputs[b]->symbol, '2') != stem) continue;
            std::vector<std::size_t> rows;
            bool clean = true;
            for (std::size_t r = 0; r < numbers.size(); ++r) {
                if (!numbers[r].axis || (m[r][a] <= 0.0f && m[r][b] <= 0.0f)) continue;
                if (m[r][a] <= 0.0f || m[r][b] <= 0.0f) clean = false;
                rows.push_back(r);
            }
            if (!clean || rows.size() != 2 || std::string_view(numbers[rows[0]].axis) != numbers[rows[1]].axis) continue;
            // unless the words around both name them the other way round
            if (m[rows[0]][a] < m[rows[0]][b] && m[rows[1]][b] < m[rows[1]][a]) continue;
            m[rows[0]][b] = 0.0f;
            m[rows[1]][a] = 0.0f;
        }
    }
}

const char* axis_of_label_before(const std::vector<Token>& tokens, std::size_t position);

// Whether the question names its axes longitude first anywhere: "lon/lat",
// "longitude, latitude", "(lon lat)".
bool names_longitude_first(const std::vector<Token>& tokens) {
    auto lat = [](const std::string& w) { return w == "latitude" || w == "lat"; };
    auto lon = [](const std::string& w) { return w == "longitude" || w == "lon" || w == "long" || w == "lng"; };
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        std::size_t j = k + 1;
        if (tokens[j].text == "," || tokens[j].text == "/" || tokens[j].lower == "and") ++j;
        if (j < tokens.size() && lon(tokens[k].lower) && lat(tokens[j].lower)) return true;
    }
    return false;
}

// Two plain numbers written as one pair, "54.3, -10.2" or "54.3 -10.2",
// with no third number joined to either end: a point, latitude first unless
// the question says otherwise. The words around the pair choose which point
// it is, never which of its numbers is the latitude: those after it often
// name the next value ("-10.2 on geodesic azimuth 72°"). A pair the words
// placed the other way round (its first number on a longitude, or both
// placed and its second on a latitude) is taken back, to be placed by its
// order as bare coordinates are.
void undo_turned_bare_pairs(ScoreAssignment& a, const std::vector<StatedNumber>& numbers,
                            const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens) {
    auto coordinate = [&](std::size_t col, std::string_view axis) {
        const std::string& sym = inputs[col]->symbol;
        if (!sym.starts_with(axis)) return false;
        const std::string partner = (axis == "lat" ? "lon" : "lat") + sym.substr(3);
        return std::any_of(inputs.begin(), inputs.end(), [&](const ProcedureInput* in) { return in->symbol == partner; });
    };
    if (names_longitude_first(tokens)) return;
    auto joined = [&](std::size_t p, std::size_t q) {
        return q == p + 1 || (q == p + 2 && tokens[p + 1].text == ",");
    };
    auto bare = [](const StatedNumber& n) { return !n.unit && !n.percent && !n.axis; };
    auto column_of = [&](std::size_t r) -> std::optional<std::size_t> {
        for (auto [row, col] : a.pairs) {
            if (row == r) return col;
        }
        return std::nullopt;
    };
    for (std::size_t r = 0; r + 1 < numbers.size(); ++r) {
        const StatedNumber& first = numbers[r];
        const StatedNumber& second = numbers[r + 1];
        const std::size_t p = first.position, q = second.position;
        if (!bare(first) || !bare(second) || !joined(p, q) || axis_of_label_before(tokens, p)) continue;
        if (std::fabs(tokens[p].value) > 90 || std::fabs(tokens[q].value) > 180) continue;
        // a run of three numbers or more is a list, no point
        if (r > 0 && joined(numbers[r - 1].position, p)) continue;
        if (r + 2 < numbers.size() && joined(q, numbers[r + 2].position)) continue;
        const std::optional<std::size_t> c1 = column_of(r), c2 = column_of(r + 1);
        // a pair half read (its latitude on a latitude, its first number left)
        // stays so: the reading lacks a value and is not answered
        const bool turned = (c1 && coordinate(*c1, "lon")) || (c1 && c2 && coordinate(*c2, "lat"));
        if (!turned) continue;
        for (std::size_t row : {r, r + 1}) {
            const auto placed = std::find_if(a.pairs.begin(), a.pairs.end(), [&](const auto& pr) { return pr.first == row; });
            if (placed != a.pairs.end()) {
                a.columns_left.push_back(placed->second);
                a.pairs.erase(placed);
                a.rows_left.push_back(row);
            }
        }
    }
    std::sort(a.rows_left.begin(), a.rows_left.end());
    std::sort(a.columns_left.begin(), a.columns_left.end());
}

// A bare pair whose latitude the words placed and whose second number they
// gave to another input ("from 52.2, 0.12 heading 45°": "heading" after 0.12
// weighed as its label) is still one point: its second number is that
// latitude's longitude. The number the words had put on the longitude goes
// to the input the second number left, where it fits there, else stays
// unplaced. The rows it placed by their order.
std::vector<std::size_t> mend_split_bare_pairs(ScoreAssignment& a, const ScoreMatrix& m,
                                               const std::vector<StatedNumber>& numbers,
                                               const std::vector<const ProcedureInput*>& inputs,
                                               const std::vector<Token>& tokens) {
    std::vector<std::size_t> mended;
    if (names_longitude_first(tokens)) return mended;
    auto joined = [&](std::size_t p, std::size_t q) { return q == p + 1 || (q == p + 2 && tokens[p + 1].text == ","); };
    auto bare = [](const StatedNumber& n) { return !n.unit && !n.percent && !n.axis; };
    auto placed_at = [&](std::size_t row) {
        return std::find_if(a.pairs.begin(), a.pairs.end(), [&](const auto& pr) { return pr.first == row; });
    };
    auto holding = [&](std::size_t col) {
        return std::find_if(a.pairs.begin(), a.pairs.end(), [&](const auto& pr) { return pr.second == col; });
    };
    for (std::size_t r = 0; r + 1 < numbers.size(); ++r) {
        const std::size_t p = numbers[r].position, q = numbers[r + 1].position;
        if (!bare(numbers[r]) || !bare(numbers[r + 1]) || !joined(p, q) || axis_of_label_before(tokens, p)) continue;
        if (std::fabs(tokens[p].value) > 90 || std::fabs(tokens[q].value) > 180) continue;
        if (r > 0 && joined(numbers[r - 1].position, p)) continue;
        if (r + 2 < numbers.size() && joined(q, numbers[r + 2].position)) continue;
        const auto first = placed_at(r);
        if (first == a.pairs.end() || !inputs[first->second]->symbol.starts_with("lat")) continue;
        const std::string partner = "lon" + inputs[first->second]->symbol.substr(3);
        std::optional<std::size_t> lon;
        for (std::size_t col = 0; col < inputs.size(); ++col) {
            if (inputs[col]->symbol == partner) lon = col;
        }
        const auto second = placed_at(r + 1);
        if (!lon || second == a.pairs.end() || second->second == *lon) continue;
        const std::size_t left_col = second->second;
        a.pairs.erase(second);
        std::optional<std::size_t> moved;
        if (const auto other = holding(*lon); other != a.pairs.end()) {
            moved = other->first;
            a.pairs.erase(other);
        }
        std::erase(a.columns_left, *lon);
        a.pairs.emplace_back(r + 1, *lon);
        mended.push_back(r + 1);
        if (moved && m[*moved][left_col] > 0.0f) {
            a.pairs.emplace_back(*moved, left_col);
        } else {
            a.columns_left.push_back(left_col);
            if (moved) a.rows_left.push_back(*moved);
        }
    }
    std::sort(a.rows_left.begin(), a.rows_left.end());
    std::sort(a.columns_left.begin(), a.columns_left.end());
    return mended;
}

// A range written with one hemisphere letter ("from 60 to 65 N", "between
// 10 and 20 S") gives its letter to the first value too.
void share_range_hemispheres(std::vector<StatedNumber>& numbers, const std::vector<Token>& tokens) {
    for (std::size_t r = 0; r + 1 < numbers.size(); ++r) {
        StatedNumber& first = numbers[r];
        const StatedNumber& second = numbers[r + 1];
        const std::size_t p = first.position;
        if (first.axis || !second.axis || first.unit || first.percent || second.position != p + 2) continue;
        const std::string& joiner = tokens[p + 1].lower;
        if ((joiner != "to" && joiner != "and") || tokens[p].value < 0) continue;
        first.axis = second.axis;
        first.sign = second.sign;
        first.context.insert(first.context.begin(), ContextWord{second.axis, 1.5f});
    }
}

// Coordinates written bare, latitude first ("geohash 40.69 -74.04 precision
// 8", "midpoint 34.05 -118.24 to 37.77 -122.42"): two plain numbers side by
// side, or with a comma between, that no label placed fill a latitude and
// longitude input pair (lat and lon, lat1 and lon1, ...) in the order the
// capability declares them; a latitude read from its label takes the number
// after it as its longitude.
std::vector<std::size_t> place_bare_coordinates(ScoreAssignment& a, const std::vector<StatedNumber>& numbers,
                            const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens) {
    auto longitude_of = [&](std::size_t lat_col) -> std::optional<std::size_t> {
        const std::string& sym = inputs[lat_col]->symbol;
        if (sym.rfind("lat", 0) != 0) return std::nullopt;
        for (std::size_t col = 0; col < inputs.size(); ++col) {
            if (inputs[col]->symbol == "lon" + sym.substr(3)) return col;
        }
        return std::nullopt;
    };
    auto is_left = [](const std::vector<std::size_t>& v, std::size_t x) {
        return std::find(v.begin(), v.end(), x) != v.end();
    };
    auto take = [](std::vector<std::size_t>& v, std::size_t x) { v.erase(std::find(v.begin(), v.end(), x)); };
    std::vector<std::size_t> placed;
    for (std::size_t r = 0; r + 1 < numbers.size(); ++r) {
        const StatedNumber& first = numbers[r];
        const StatedNumber& second = numbers[r + 1];
        const std::size_t p = first.position, q = second.position;
        const bool side_by_side = q == p + 1 || (q == p + 2 && tokens[p + 1].text == ",");
        if (!side_by_side || first.unit || second.unit || first.percent || second.percent || first.axis ||
            second.axis || std::fabs(tokens[p].value) > 90 || std::fabs(tokens[q].value) > 180 ||
            !is_left(a.rows_left, r + 1)) {
            continue;
        }
        std::optional<std::size_t> lat_col;
        if (is_left(a.rows_left, r)) {
            for (std::size_t col = 0; col < inputs.size() && !lat_col; ++col) {
                std::optional<std::size_t> lon_col = longitude_of(col);
                if (lon_col && is_left(a.columns_left, col) && is_left(a.columns_left, *lon_col)) lat_col = col;
            }
            if (!lat_col) continue;
            a.pairs.emplace_back(r, *lat_col);
            take(a.rows_left, r);
            take(a.columns_left, *lat_col);
            placed.push_back(r);
        } else {
            for (auto [row, col] : a.pairs) {
                if (row == r) lat_col = col;
            }
        }
        std::optional<std::size_t> lon_col = lat_col ? longitude_of(*lat_col) : std::nullopt;
        if (!lon_col || !is_left(a.columns_left, *lon_col)) continue;
        a.pairs.emplace_back(r + 1, *lon_col);
        take(a.rows_left, r + 1);
        take(a.columns_left, *lon_col);
        placed.push_back(r + 1);
    }
    return placed;
}

// A scale written as a ratio, "1:50000", "1 : 25000" or "1 to 50000": the
// number after the colon is the scale's denominator and the 1 before it is no
// value of its own.
bool is_ratio_denominator(const std::vector<Token>& tokens, std::size_t t) {
    return t >= 2 && tokens[t].kind == TokenKind::Number && (tokens[t - 1].text == ":" || tokens[t - 1].lower == "to") &&
           tokens[t - 2].kind == TokenKind::Number && tokens[t - 2].value == 1.0 && tokens[t - 2].text == "1";
}

bool takes_a_scale(const Procedure& p) {
    return std::any_of(p.inputs.begin(), p.inputs.end(),
                       [](const ProcedureInput& in) { return input_words(in).count("scale") != 0; });
}

// The words that name a value where it stands: the content word right
// before it ("zoom 12", "cutoff of 5", "k = 3") and the one right after it
// and its unit ("2.4 um pixels", "24 minutes"), unless that one labels the
// next value.
std::vector<std::string> adjacent_labels(const std::vector<Token>& tokens, const StatedNumber& n,
                                         const TextSet& input_symbols) {
    auto content = [](const Token& t) -> std::optional<std::string> {
        if (t.kind != TokenKind::Word) return std::nullopt;
        std::string w = normalize_word(without_apostrophes(t.lower));
        if (is_stop_word(w)) return std::nullopt;
        return w;
    };
    std::vector<std::string> labels;
    std::size_t k = n.position;
    for (std::size_t skipped = 0; k > 0 && skipped < 2; --k, ++skipped) {
        const Token& t = tokens[k - 1];
        if (t.text == "=" || t.text == ":") continue;
        if (std::optional<std::string> w = content(t)) {
            labels.push_back(std::move(*w));
            break;
        }
        if (t.kind != TokenKind::Word) break;  // a stop word such as "of" may stand between
    }
    if (n.axis) return labels;  // a hemisphere letter follows, no name
    const std::size_t width = n.percent ? 1 : (n.unit ? n.unit->token_count : 0);
    const std::size_t after = n.position + 1 + width;
    if (after < tokens.size() && !labels_next_value(tokens, after, &input_symbols)) {
        if (std::optional<std::string> w = content(tokens[after])) labels.push_back(std::move(*w));
    }
    return labels;
}

// Whether a label names this input and nothing else of the capability: its
// symbol that no result shares ("k 3", "row 2"), or a word of it that no
// other input and no result shares.
bool named_only_by(const std::string& label, const ProcedureInput& in, const Procedure& p) {
    auto same_symbol = [&](const std::string& symbol) { return normalize_word(uni_lower(symbol)) == label; };
    const bool result_symbol =
        std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& out) { return same_symbol(out.symbol); });
    if (same_symbol(in.symbol)) return !result_symbol;
    if (!input_words(in).count(label)) return false;
    for (const ProcedureInput& other : p.inputs) {
        if (&other != &in && input_words(other).count(label)) return false;
    }
    for (const ProcedureOutput& out : p.outputs) {
        if (output_words(out).count(label)) return false;
    }
    return true;
}

// The first two content words after "what", "which" or "how", or at the
// start of a question without them: the quantity asked for ("what ground
// distance does", "what is the map distance", "conformal latitude of 60.5").
std::vector<std::string> words_after_question_words(const std::vector<Token>& tokens) {
    std::vector<std::string> out;
    auto take_two = [&](std::size_t from) {
        std::size_t taken = 0;
        for (std::size_t k = from; k < tokens.size() && taken < 2 && tokens[k].kind == TokenKind::Word; ++k) {
            if (is_stop_word(normalize_word(tokens[k].lower))) continue;
            out.push_back(tokens[k].lower);
            ++taken;
        }
    };
    bool question_word = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& q = tokens[i].lower;
        if (tokens[i].kind != TokenKind::Word || (q != "what" && q != "which" && q != "how")) continue;
        question_word = true;
        take_two(i + 1);
    }
    if (!question_word) take_two(0);
    return out;
}

// Whether the asked words name this result by a word the input's own label
// lacks ("what ground distance does 30 mm stand for"): the result's words
// before the value are then the question, not the value's label.
bool asks_for_result(const std::vector<std::string>& asked, const WordSet& result, const WordSet& own) {
    return std::any_of(asked.begin(), asked.end(), [&](const std::string& a) {
        const std::string w = normalize_word(a);
        return result.count(w) && !own.count(w);
    });
}

// Whether a stated value of the input could as well be the result. Only
// what is written says so: a quantity with a unit is no plain-number result,
// and a latitude or longitude (with its hemisphere letter, or labelled so) is
// no result of another kind or axis. "between 10 S and 20 N along the
// meridian" states no distance, "a 2 m DEM window" no slope; a plain number
// may be a length whose unit was not read ("a map distance of 1 in"), so it
// stays in doubt.
bool could_be_the_result(const ModelPack& pack, const StatedNumber& n, const char* axis, bool ordinal,
                         const ProcedureOutput& out) {
    const Dimension* out_dim = kind_dimension(pack, out.kind);
    if (ordinal && out_dim) return false;  // "the 45th parallel" counts, it measures nothing
    if (axis) {
        if (out_dim) return false;
        const std::string symbol = uni_lower(out.symbol);
        return symbol.rfind(std::string_view(axis).substr(0, 3), 0) == 0 || output_words(out).count(axis) != 0;
    }
    if (n.unit && !is_dimensionless(n.unit->parsed.dim)) return out_dim && dimension_eq(*out_dim, n.unit->parsed.dim);
    return true;
}

// "45th", "1st": a number with an ordinal ending written on to it.
bool is_ordinal(const std::vector<Token>& tokens, std::size_t position) {
    if (position + 1 >= tokens.size() || tokens[position + 1].space_before) return false;
    const std::string& w = tokens[position + 1].lower;
    return tokens[position + 1].kind == TokenKind::Word && (w == "st" || w == "nd" || w == "rd" || w == "th");
}

// "longitude 10", "lat = 45": the axis a label right before the value names.
const char* axis_of_label_before(const std::vector<Token>& tokens, std::size_t position) {
    std::size_t k = position;
    while (k > 0 && (tokens[k - 1].text == "=" || tokens[k - 1].text == ":" || tokens[k - 1].lower == "of")) --k;
    if (k == 0 || tokens[k - 1].kind != TokenKind::Word) return nullptr;
    const std::string& w = tokens[k - 1].lower;
    if (w == "latitude" || w == "lat") return "latitude";
    if (w == "longitude" || w == "lon" || w == "long" || w == "lng") return "longitude";
    return nullptr;
}

// The content words written right before the value, nearest last: "central
// meridian" in "with central meridian 12", "latitude origin" in "latitude of
// origin 0", "scale factor central meridian" in "scale factor on the central
// meridian 0.9996" (as many as the longest label of an input).
std::vector<std::string> label_words_before(const std::vector<Token>& tokens, std::size_t position) {
    constexpr std::size_t kLongestLabel = 5;
    std::vector<std::string> words;
    for (std::size_t k = position; k > 0 && words.size() < kLongestLabel; --k) {
        const Token& t = tokens[k - 1];
        if (t.text == "=" || t.text == ":") {
            if (k == position || (k + 1 == position)) continue;
            break;
        }
        if (t.kind != TokenKind::Word) break;
        std::string w = normalize_word(without_apostrophes(t.lower));
        if (is_stop_word(w)) {
            if (words.empty()) break;  // "of" inside a label, not before the value
            continue;
        }
        words.insert(words.begin(), std::move(w));
    }
    return words;
}

// The one input whose words begin with the last k label words, for the
// longest such k: a label is the head of an input's meaning ("easting" heads
// the easting, not "false easting"; "central meridian" heads the central
// meridian, not "scale factor on the central meridian").
std::optional<std::size_t> input_headed_by(const std::vector<std::string>& label,
                                           const std::vector<const ProcedureInput*>& inputs) {
    std::vector<std::vector<std::string>> heads;
    for (const ProcedureInput* in : inputs) heads.push_back(content_words(reader_text(*in)));
    for (std::size_t k = label.size(); k >= 1; --k) {
        std::optional<std::size_t> only;
        std::size_t count = 0;
        for (std::size_t col = 0; col < inputs.size(); ++col) {
            const std::vector<std::string>& head = heads[col];
            if (head.size() < k || !std::equal(label.end() - static_cast<std::ptrdiff_t>(k), label.end(), head.begin())) {
                continue;
            }
            only = col;
            ++count;
        }
        if (count == 1) return only;
        if (count > 1) return std::nullopt;
    }
    return std::nullopt;
}

// The labels that belong to the value alone: the content word right before
// it (past "=", ":" and stop words such as "of"), unless that word follows
// another value as its name ("3 columns and 3 rows"), and the word right
// after it and its unit unless that one labels the next value.
std::vector<std::string> own_labels(const std::vector<Token>& tokens, const StatedNumber& n, const TextSet& input_symbols) {
    std::vector<std::string> labels;
    std::size_t k = n.position;
    for (std::size_t skipped = 0; k > 0 && skipped < 2; --k, ++skipped) {
        const Token& t = tokens[k - 1];
        if (t.text == "=" || t.text == ":") continue;
        if (t.kind != TokenKind::Word) break;
        std::string w = normalize_word(without_apostrophes(t.lower));
        if (is_stop_word(w)) continue;
        if (!(k >= 2 && tokens[k - 2].kind == TokenKind::Number)) labels.push_back(std::move(w));
        break;
    }
    if (n.axis) return labels;
    const std::size_t width = n.percent ? 1 : (n.unit ? n.unit->token_count : 0);
    const std::size_t after = n.position + 1 + width;
    if (after < tokens.size() && tokens[after].kind == TokenKind::Word && !labels_next_value(tokens, after, &input_symbols)) {
        std::string w = normalize_word(without_apostrophes(tokens[after].lower));
        if (!is_stop_word(w)) labels.push_back(std::move(w));
    }
    return labels;
}

// A value with a label beside it that names one input alone ("day 15 of
// the year", "sun azimuth 315", "NIR 0.28") belongs to that input, whatever
// the words further away share with the others.
void prefer_labelled_inputs(ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                            const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens,
                            const ReaderContext& c) {
    constexpr float kLabelWeight = 10.0f;
    for (std::size_t r = 0; r < numbers.size(); ++r) {
        if (numbers[r].named) {
            for (std::size_t col = 0; col < inputs.size(); ++col) {
                if (inputs[col] == numbers[r].named && m[r][col] > 0.0f) m[r][col] += kLabelWeight;
            }
            continue;
        }
        for (const std::string& label : own_labels(tokens, numbers[r], c.index.input_symbols)) {
            std::optional<std::size_t> only;
            std::size_t named = 0;
            for (std::size_t col = 0; col < inputs.size(); ++col) {
                if (named_only_by(label, *inputs[col], c.procedure)) {
                    only = col;
                    ++named;
                }
            }
            if (named == 1 && m[r][*only] > 0.0f) {
                m[r][*only] += kLabelWeight;
                break;
            }
        }
        if (numbers[r].axis) continue;
        if (std::optional<std::size_t> col = input_headed_by(label_words_before(tokens, numbers[r].position), inputs)) {
            if (m[r][*col] > 0.0f) m[r][*col] += kLabelWeight;
        }
    }
}

// A quantity that the capability's name fixes ("MGRS grid reference of a
// point (1 m)"), stated again ("to 1 m", "(1 metre)"), restates what the
// capability is; it is no value left over.
bool restates_named_quantity(const Procedure& p, const StatedNumber& n, const std::vector<Token>& tokens) {
    if (!n.unit || is_dimensionless(n.unit->parsed.dim)) return false;
    const double si = tokens[n.position].value * n.unit->parsed.factor + n.unit->parsed.offset;
    const std::vector<Token> name = tokenize_text(p.name);
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i].kind != TokenKind::Number) continue;
        std::optional<UnitReading> u = read_unit_tokens(name, i);
        if (u && dimension_eq(u->parsed.dim, n.unit->parsed.dim) &&
            name[i].value * u->parsed.factor + u->parsed.offset == si) {
            return true;
        }
    }
    return false;
}

// "along the 60°N parallel ... the radius of the 60°N parallel": one value
// written twice, which one input alone takes, is stated once. The row of
// the saying whose words name the input less (the later one, when neither
// does better) is cleared so that it does not rival the other; the rows
// cleared, each with the row it repeats.
std::vector<std::pair<std::size_t, std::size_t>> clear_restated_values(ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                                                                       const std::vector<const ProcedureInput*>& inputs,
                                                                       const std::vector<Token>& tokens, const ModelPack& pack) {
    auto only_taker = [&](std::size_t r) -> std::optional<std::size_t> {
        std::optional<std::size_t> only;
        for (std::size_t col = 0; col < inputs.size(); ++col) {
            if (!fits(numbers[r], tokens[numbers[r].position].value, *inputs[col], pack)) continue;
            if (only) return std::nullopt;
            only = col;
        }
        return only;
    };
    auto same = [&](const StatedNumber& a, const StatedNumber& b) {
        const std::string ua = a.unit ? a.unit->unit_text : std::string(), ub = b.unit ? b.unit->unit_text : std::string();
        // only a value its notation marks (a hemisphere, a unit): a plain "1"
        // is said for many reasons
        const bool marked = a.axis || (a.unit && !is_dimensionless(a.unit->parsed.dim));
        return marked && tokens[a.position].value == tokens[b.position].value && a.axis == b.axis && a.sign == b.sign &&
               a.percent == b.percent && ua == ub && !a.named && !b.named;
    };
    std::vector<std::pair<std::size_t, std::size_t>> cleared;
    for (std::size_t q = 1; q < numbers.size(); ++q) {
        const std::optional<std::size_t> col = only_taker(q);
        if (!col) continue;
        for (std::size_t r = 0; r < q; ++r) {
            if (!same(numbers[r], numbers[q]) || only_taker(r) != col) continue;
            if (std::any_of(cleared.begin(), cleared.end(), [&](const auto& c) { return c.first == r; })) continue;
            // the saying whose words name the input better is kept ("buildings within 250 m of each other
            // ... with a 250 m distance band"); the value is the same either way
            const bool later_named_better = *std::max_element(m[q].begin(), m[q].end()) >
                                            *std::max_element(m[r].begin(), m[r].end());
            const std::size_t drop = later_named_better ? r : q;
            std::fill(m[drop].begin(), m[drop].end(), 0.0f);
            cleared.emplace_back(drop, drop == q ? r : q);
            break;
        }
    }
    return cleared;
}

// "the 22 m" after a list that holds 22: the definite article points back
// at a value already read.
bool refers_to_stated_value(const ValueReaderState& s, const std::vector<Token>& tokens, std::size_t t) {
    if (t == 0 || tokens[t - 1].lower != "the") return false;
    for (std::size_t k = 0; k < t; ++k) {
        if (s.used[k] && tokens[k].kind == TokenKind::Number && tokens[k].value == tokens[t].value) return true;
    }
    return false;
}

// "the fourth row down (row 3, col 2)": a number after the symbol of an
// input already read with that very value says it again.
bool restates_filled_input(const ValueReaderState& s, const ReaderContext& c, std::size_t t) {
    const std::vector<Token>& tokens = c.tokens;
    if (t == 0 || tokens[t - 1].kind != TokenKind::Word) return false;
    const ProcedureInput* in = input_with_symbol(c.procedure, tokens[t - 1].text);
    if (!in) return false;
    auto it = s.filled.find(in->symbol);
    if (it == s.filled.end()) return false;
    const InputValue& v = it->second;
    if (v.kind() == InputValue::Kind::Integer) return static_cast<double>(v.as_integer()) == tokens[t].value;
    if (v.kind() == InputValue::Kind::Float) return v.as_float() == tokens[t].value;
    return false;
}

// The token that labels the value at t: the one before it, or before its
// "=" or ":" ("h = 30", "h: 30"); none at the question's start.
std::optional<std::size_t> label_before(const std::vector<Token>& tokens, std::size_t t) {
    if (t > 0 && (tokens[t - 1].text == "=" || tokens[t - 1].text == ":")) --t;
    if (t == 0) return std::nullopt;
    return t - 1;
}

// Whether a unit declared once for a run of numbers can be the unit of the
// one at t: "nugget 1.2, sill 9.5, range 40 (km)" declares the range's unit,
// never the pure numbers' before it, which their own symbols label.
bool labelled_input_takes(const ReaderContext& c, const std::vector<Token>& tokens, std::size_t t, const Dimension& dim) {
    const std::optional<std::size_t> label = label_before(tokens, t);
    if (!label || tokens[*label].kind != TokenKind::Word) return true;
    const ProcedureInput* in = input_with_symbol(c.procedure, tokens[*label].text);
    if (!in) return true;
    const Dimension* own = kind_dimension(c.pack, in->kind);
    return own && dimension_eq(*own, dim);
}

// The role of an input of a pair that a question states in the order
// "first, then second": 1 for observer_height, 2 for target_height, 0 for
// an input of no such pair.
int pair_role(std::string_view symbol) {
    static constexpr std::pair<std::string_view, std::string_view> kRoles[] = {
        {"observer_", "target_"}, {"origin_", "destination_"}, {"start_", "end_"}};
    for (const auto& [first, second] : kRoles) {
        if (symbol.rfind(first, 0) == 0) return 1;
        if (symbol.rfind(second, 0) == 0) return 2;
    }
    return 0;
}

std::string_view pair_stem(std::string_view symbol) {
    const std::size_t at = symbol.find('_');
    return at == std::string_view::npos ? symbol : symbol.substr(at + 1);
}

// Among the columns `cols` of `inputs`, the first role's and the second's of
// one pair (observer_height and target_height); none when either is missing
// or written twice, or when the two are of different pairs.
template <typename Columns>
std::optional<std::pair<std::size_t, std::size_t>> role_pair_columns(const std::vector<const ProcedureInput*>& inputs,
                                                                    const Columns& cols) {
    std::optional<std::size_t> c1, c2;
    for (std::size_t col : cols) {
        const int role = pair_role(inputs[col]->symbol);
        if (role == 0) continue;
        std::optional<std::size_t>& slot = role == 1 ? c1 : c2;
        if (slot) return std::nullopt;
        slot = col;
    }
    if (!c1 || !c2 || pair_stem(inputs[*c1]->symbol) != pair_stem(inputs[*c2]->symbol)) return std::nullopt;
    return std::pair{*c1, *c2};
}

std::optional<std::pair<std::size_t, std::size_t>> role_pair_columns(const std::vector<const ProcedureInput*>& inputs) {
    std::vector<std::size_t> all(inputs.size());
    for (std::size_t col = 0; col < all.size(); ++col) all[col] = col;
    return role_pair_columns(inputs, all);
}

// Whether the words around a value name the first role (the observer, the
// start) or the second (the target, the receiver, the end).
bool says_role(const StatedNumber& n, int role) {
    static constexpr std::string_view kFirst[] = {"observer", "eye", "viewer", "transmitter", "start", "origin", "standing"};
    static constexpr std::string_view kSecond[] = {"target", "receiver", "end", "destination", "far"};
    for (const ContextWord& w : n.context) {
        for (std::string_view r : role == 1 ? std::span<const std::string_view>(kFirst) : std::span<const std::string_view>(kSecond)) {
            if (w.word == r) return true;
        }
    }
    return false;
}

// The end of the line a value's clause puts it at: 1 for one's own ("mast
// 35 m at my end", "this end", "the near end"), 2 for the other ("30 m tower
// at the far end", "the other end"), 0 when it says neither or both. The
// clause runs between commas, another value and "and".
int clause_end_role(const std::vector<Token>& tokens, std::size_t position) {
    static constexpr std::string_view kOwn[] = {"my", "this", "near", "our", "home", "local"};
    static constexpr std::string_view kOther[] = {"far", "other", "remote", "distant", "opposite"};
    auto stops = [](const Token& t) {
        return t.kind == TokenKind::Number || t.text == "," || t.text == ";" || t.text == "." || t.lower == "and";
    };
    std::size_t from = position, to = position + 1;
    while (from > 0 && !stops(tokens[from - 1])) --from;
    while (to < tokens.size() && !stops(tokens[to])) ++to;
    bool own = false, other = false;
    for (std::size_t k = from; k + 1 < to; ++k) {
        if (tokens[k + 1].lower != "end" && tokens[k + 1].lower != "side") continue;
        const std::string_view q = tokens[k].lower;
        own = own || std::find(std::begin(kOwn), std::end(kOwn), q) != std::end(kOwn);
        other = other || std::find(std::begin(kOther), std::end(kOther), q) != std::end(kOther);
    }
    return own == other ? 0 : (own ? 1 : 2);
}

// Whether two values are written as one list under one word, nothing but a
// comma or "and" between them: "heights 10 m and 1.7 m", "10 m, 1.7 m".
bool joined_as_one_list(const std::vector<Token>& tokens, const StatedNumber& a, const StatedNumber& b) {
    const std::size_t end = a.position + 1 + (a.unit ? a.unit->token_count : 0);
    if (end >= b.position) return false;
    for (std::size_t k = end; k < b.position; ++k) {
        if (tokens[k].text != "," && tokens[k].lower != "and" && tokens[k].text != "&") return false;
    }
    return true;
}

// Two quantities of one dimension left for the two inputs of a role pair
// (observer and target height), when the words around them tell neither
// apart, go in the order written: the first states the first role ("eyes
// 1.7 m ..., targets 1.7 m tall", "mast 25 m at the start, receiver 15 m
// above ground"). Words that favour the other order leave both unplaced.
void place_role_pair_by_order(ValueReaderState& s, ScoreAssignment& a, const ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                              const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens,
                              const ModelPack& pack) {
    if (a.rows_left.size() != 2 || a.columns_left.size() < 2) return;
    std::size_t r1 = a.rows_left[0], r2 = a.rows_left[1];
    if (numbers[r2].position < numbers[r1].position) std::swap(r1, r2);
    const auto cols = role_pair_columns(inputs, a.columns_left);
    if (!cols) return;
    const std::size_t c1 = cols->first, c2 = cols->second;
    for (std::size_t r : {r1, r2}) {
        const StatedNumber& n = numbers[r];
        const double value = tokens[n.position].value;
        if (!n.unit || !kind_dimension(pack, inputs[c1]->kind)) return;
        if (!fits(n, value, *inputs[c1], pack) || !fits(n, value, *inputs[c2], pack)) return;
    }
    // the ends of the line said ("35 m at my end, 30 m at the far end") put
    // each value at its end, in whichever order they are written
    const int end1 = clause_end_role(tokens, numbers[r1].position);
    const int end2 = clause_end_role(tokens, numbers[r2].position);
    if (end1 != 0 || end2 != 0) {
        const bool swapped = end1 == 2 || end2 == 1;
        if (end1 == end2 || (swapped && (end1 == 1 || end2 == 2))) return;
        if (swapped) std::swap(r1, r2);
    } else if (says_role(numbers[r1], 2) || says_role(numbers[r2], 1)) {
        return;
    } else if (joined_as_one_list(tokens, numbers[r1], numbers[r2]) && !says_role(numbers[r1], 1) &&
               !says_role(numbers[r2], 2) &&
               !height_holder_role(tokens, numbers[r1].position, numbers[r1].unit->token_count) &&
               !height_holder_role(tokens, numbers[r2].position, numbers[r2].unit->token_count)) {
        // "heights 10 m and 1.7 m": two values under one word, no thing of
        // their own ("lantern 24 m ..., our masthead 12 m") and no word that
        // says whose each is; the order written is no role
        std::string both;
        for (std::size_t r : {r1, r2}) {
            both += (both.empty() ? "" : " and ") + tokens[numbers[r].position].text + " " + numbers[r].unit->unit_text;
        }
        auto owner = [](std::string_view symbol) { return std::string(symbol.substr(0, symbol.find('_'))); };
        s.candidate.doubt.push_back("the question does not say which of " + both + " is the " +
                                    owner(inputs[c1]->symbol) + "'s " + std::string(pair_stem(inputs[c1]->symbol)) +
                                    " and which the " + owner(inputs[c2]->symbol) + "'s");
        return;
    }
    if (m[r1][c2] > m[r1][c1] || m[r2][c1] > m[r2][c2]) return;
    a.pairs.emplace_back(r1, c1);
    a.pairs.emplace_back(r2, c2);
    a.rows_left.clear();
    std::erase(a.columns_left, c1);
    std::erase(a.columns_left, c2);
}

// The two inputs of a pair of heights, the first end's then the second's:
// the observer's and the target's, or a local frame's origin's (h0) and its
// point's (h).
std::optional<std::pair<std::size_t, std::size_t>> height_pair_columns(const std::vector<const ProcedureInput*>& inputs) {
    if (const auto roles = role_pair_columns(inputs)) return roles;
    // a frame's heights only where no input of a role pair is
    std::optional<std::size_t> h0, h;
    for (std::size_t col = 0; col < inputs.size(); ++col) {
        const std::string& symbol = inputs[col]->symbol;
        if (pair_role(symbol) != 0) return std::nullopt;
        if (symbol == "h0") h0 = col;
        if (symbol == "h") h = col;
    }
    if (h0 && h) return std::pair{*h0, *h};
    return std::nullopt;
}

// Two heights written as a pair after the two things they belong to ("origin
// and point heights 500 m and 12000 m", "heights 650 m and 500 m
// respectively") go to those things' inputs, whatever the words nearest
// each value say. Two heights given one role are placed nowhere. True when
// the words bound (or refused) such a pair; the rows bound are added to
// `bound`.
bool bind_respective_heights(ValueReaderState& s, ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                             const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens,
                             const ModelPack& pack, std::vector<std::size_t>& bound) {
    const std::optional<std::pair<std::size_t, std::size_t>> cols = height_pair_columns(inputs);
    if (!cols || !kind_dimension(pack, inputs[cols->first]->kind)) return false;
    auto fits_both = [&](const StatedNumber& n) {
        const double value = tokens[n.position].value;
        return n.unit && fits(n, value, *inputs[cols->first], pack) && fits(n, value, *inputs[cols->second], pack);
    };
    for (std::size_t r = 0; r + 1 < numbers.size(); ++r) {
        const StatedNumber& a = numbers[r];
        const StatedNumber& b = numbers[r + 1];
        if (!fits_both(a) || !fits_both(b)) continue;
        const std::optional<std::pair<WordRole, WordRole>> roles =
            respective_roles(tokens, a.position, b.position, b.position + 1 + b.unit->token_count);
        if (!roles) continue;
        for (std::size_t row : {r, r + 1}) m[row][cols->first] = m[row][cols->second] = 0.0f;
        if (roles->first == roles->second) {
            s.candidate.doubt.push_back("the words give " + tokens[a.position].text + " " + a.unit->unit_text + " and " +
                                        tokens[b.position].text + " " + b.unit->unit_text + " one role");
            return true;
        }
        // a strong score: the pair is placed before any word nearer a value weighs
        constexpr float kBound = 100.0f;
        m[r][roles->first == WordRole::First ? cols->first : cols->second] = kBound;
        m[r + 1][roles->second == WordRole::First ? cols->first : cols->second] = kBound;
        bound.insert(bound.end(), {r, r + 1});
        return true;
    }
    return false;
}

// The heights of a role pair (observer and target) go to the things the
// words give them to, whatever the scores and the order placed: "Can a 2 m
// tall observer see the top of a 30 m mast?" One height whose role is said
// and one other height: the other takes the other role. Words that give a
// height two roles, or two heights one role, leave both inputs empty.
void bind_role_pair_by_holders(ValueReaderState& s, ScoreAssignment& a, const std::vector<StatedNumber>& numbers,
                               const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens,
                               const ModelPack& pack) {
    const auto cols = role_pair_columns(inputs);
    if (!cols || !kind_dimension(pack, inputs[cols->first]->kind)) return;
    const std::size_t c1 = cols->first, c2 = cols->second;
    std::vector<std::size_t> rows;
    std::optional<std::size_t> first, second;
    std::string two_roles;
    for (std::size_t r = 0; r < numbers.size(); ++r) {
        const StatedNumber& n = numbers[r];
        const double value = tokens[n.position].value;
        if (!n.unit || !fits(n, value, *inputs[c1], pack) || !fits(n, value, *inputs[c2], pack)) continue;
        rows.push_back(r);
        const std::optional<HolderRole> held = height_holder_role(tokens, n.position, n.unit->token_count);
        if (!held) continue;
        if (!held->role) {
            two_roles = "the words " + held->words + " give " + tokens[n.position].text + " " + n.unit->unit_text +
                        " two roles";
            continue;
        }
        std::optional<std::size_t>& slot = *held->role == WordRole::First ? first : second;
        if (slot) {
            const StatedNumber& other = numbers[*slot];
            two_roles = "the words give " + tokens[other.position].text + " " + other.unit->unit_text + " and " +
                        tokens[n.position].text + " " + n.unit->unit_text + " one role";
        }
        slot = r;
    }
    if (two_roles.empty() && !first && !second) return;
    if (two_roles.empty() && (!first || !second)) {
        // one role said: the one other height is the other end's
        if (rows.size() != 2) return;
        const std::size_t other = rows[0] == (first ? *first : *second) ? rows[1] : rows[0];
        (first ? second : first) = other;
    }
    auto release = [&](std::size_t row, std::size_t col) {
        for (std::size_t i = a.pairs.size(); i-- > 0;) {
            if (a.pairs[i].first != row && a.pairs[i].second != col) continue;
            a.rows_left.push_back(a.pairs[i].first);
            a.columns_left.push_back(a.pairs[i].second);
            a.pairs.erase(a.pairs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    };
    if (!two_roles.empty()) {
        for (std::size_t r : rows) release(r, c1), release(r, c2);
        s.candidate.doubt.push_back(two_roles);
    } else {
        release(*first, c1);
        release(*second, c2);
        a.pairs.emplace_back(*first, c1);
        a.pairs.emplace_back(*second, c2);
    }
    auto taken_row = [&](std::size_t r) {
        return std::any_of(a.pairs.begin(), a.pairs.end(), [&](const auto& p) { return p.first == r; });
    };
    auto taken_col = [&](std::size_t col) {
        return std::any_of(a.pairs.begin(), a.pairs.end(), [&](const auto& p) { return p.second == col; });
    };
    std::erase_if(a.rows_left, taken_row);
    std::erase_if(a.columns_left, taken_col);
    std::sort(a.rows_left.begin(), a.rows_left.end());
    a.rows_left.erase(std::unique(a.rows_left.begin(), a.rows_left.end()), a.rows_left.end());
    std::sort(a.columns_left.begin(), a.columns_left.end());
    a.columns_left.erase(std::unique(a.columns_left.begin(), a.columns_left.end()), a.columns_left.end());
}

// A map distance placed longer than the ground distance it stands for is
// no map's: the two go back to be placed by their lengths below ("850
// metres apart on the ground are 3.4 cm apart on my plan").
void unplace_longer_map_distance(ScoreAssignment& a, const std::vector<StatedNumber>& numbers,
                                 const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens) {
    std::optional<std::size_t> map, ground;
    for (std::size_t i = 0; i < a.pairs.size(); ++i) {
        if (inputs[a.pairs[i].second]->symbol == "map_distance") map = i;
        if (inputs[a.pairs[i].second]->symbol == "ground_distance") ground = i;
    }
    if (!map || !ground) return;
    const StatedNumber& on_map = numbers[a.pairs[*map].first];
    const StatedNumber& on_ground = numbers[a.pairs[*ground].first];
    if (!on_map.unit || !on_ground.unit) return;
    const double map_metres = tokens[on_map.position].value * on_map.unit->parsed.factor;
    const double ground_metres = tokens[on_ground.position].value * on_ground.unit->parsed.factor;
    if (!(map_metres > ground_metres)) return;
    for (std::size_t i : {std::max(*map, *ground), std::min(*map, *ground)}) {
        a.rows_left.push_back(a.pairs[i].first);
        a.columns_left.push_back(a.pairs[i].second);
        a.pairs.erase(a.pairs.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::sort(a.rows_left.begin(), a.rows_left.end());
}

// Two lengths left for a map distance and the ground distance it stands
// for: the map's is the shorter, as on every map smaller than the ground
// ("2.5 nm apart and 9.26 cm apart on the chart"). Words around both that
// put the shorter one on the ground leave both unplaced.
void place_map_and_ground(ScoreAssignment& a, const ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                          const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens,
                          const ModelPack& pack) {
    unplace_longer_map_distance(a, numbers, inputs, tokens);
    if (a.rows_left.size() != 2) return;
    std::optional<std::size_t> map, ground;
    for (std::size_t cl : a.columns_left) {
        if (inputs[cl]->symbol == "map_distance") map = cl;
        if (inputs[cl]->symbol == "ground_distance") ground = cl;
    }
    if (!map || !ground) return;
    std::size_t shorter = a.rows_left[0], longer = a.rows_left[1];
    auto metres = [&](std::size_t r) { return tokens[numbers[r].position].value * numbers[r].unit->parsed.factor; };
    for (std::size_t r : a.rows_left) {
        const StatedNumber& n = numbers[r];
        if (!n.unit || !fits(n, tokens[n.position].value, *inputs[*map], pack) ||
            !fits(n, tokens[n.position].value, *inputs[*ground], pack)) {
            return;
        }
    }
    if (metres(shorter) == metres(longer)) return;
    if (metres(shorter) > metres(longer)) std::swap(shorter, longer);
    if (m[shorter][*ground] > m[shorter][*map] && m[longer][*map] > m[longer][*ground]) return;
    a.pairs.emplace_back(shorter, *map);
    a.pairs.emplace_back(longer, *ground);
    a.rows_left.clear();
    std::erase(a.columns_left, *map);
    std::erase(a.columns_left, *ground);
}

// The length unit a speed is written in: "nmi" of "nmi/h" and of knots,
// "mi" of mph, "km" of "km/h".
std::string length_unit_of_speed(const std::string& speed) {
    const std::size_t slash = speed.find('/');
    if (slash != std::string::npos) return speed.substr(0, slash);
    const std::string u = uni_lower(speed);
    if (u == "kn" || u == "kt" || u == "kts" || u == "knot" || u == "knots") return "nmi";
    if (u == "mph") return "mi";
    return "m";
}

// A speed and a time, and no length, beside the one length input left: the
// distance run is the speed times the time ("6.5 knots for 14 hours" is 91
// nmi), written in the speed's length unit.
void place_distance_run(ValueReaderState& s, ScoreAssignment& a, const std::vector<StatedNumber>& numbers,
                        const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens,
                        const ModelPack& pack) {
    const Dimension* length = kind_dimension(pack, "length");
    if (!length || a.rows_left.size() != 2) return;
    Dimension speed_dim = *length;
    speed_dim[BaseDimension::time] = Exponent{-1, 1};
    Dimension time_dim;
    time_dim[BaseDimension::time] = Exponent{1, 1};
    // the hours and minutes of a time, written with a unit or as words
    auto seconds_of = [&](const StatedNumber& n) -> std::optional<double> {
        if (n.unit) {
            if (!dimension_eq(n.unit->parsed.dim, time_dim)) return std::nullopt;
            return n.unit->parsed.factor;
        }
        if (n.position + 1 >= tokens.size()) return std::nullopt;
        const std::string& w = tokens[n.position + 1].lower;
        if (w == "hour" || w == "hours" || w == "hr" || w == "hrs") return 3600.0;
        if (w == "minute" || w == "minutes" || w == "min" || w == "mins") return 60.0;
        return std::nullopt;
    };
    std::optional<std::size_t> speed, time;
    double time_factor = 0.0;
    for (std::size_t r : a.rows_left) {
        const StatedNumber& n = numbers[r];
        if (n.percent || n.sign < 0.0) return;
        if (n.unit && dimension_eq(n.unit->parsed.dim, speed_dim) && !speed) {
            speed = r;
        } else if (std::optional<double> factor = seconds_of(n); factor && !time) {
            time = r;
            time_factor = *factor;
        } else {
            return;
        }
    }
    if (!speed || !time) return;
    std::optional<std::size_t> column;
    for (std::size_t cl : a.columns_left) {
        const Dimension* dim = kind_dimension(pack, inputs[cl]->kind);
        if (!dim || !dimension_eq(*dim, *length) || inputs[cl]->type == "vector") continue;
        if (column) return;
        column = cl;
    }
    if (!column) return;
    const StatedNumber& v = numbers[*speed];
    const StatedNumber& t = numbers[*time];
    const std::string unit = length_unit_of_speed(v.unit->unit_text);
    const UnitParse parsed = parse_unit(unit);
    if (!parsed || !dimension_eq(parsed.unit->dim, *length)) return;
    const double metres = tokens[v.position].value * v.unit->parsed.factor * tokens[t.position].value * time_factor;
    if (!std::isfinite(metres) || metres <= 0.0) return;
    // twelve digits: 6.5 kn for 14 h is 91 nmi, not 91.00000000000001
    char run[40];
    std::snprintf(run, sizeof run, "%.12g", metres / parsed.unit->factor);
    s.filled.insert_or_assign(inputs[*column]->symbol, InputValue::text(std::string(run) + " " + unit));
    if (!t.unit) s.used[t.position + 1] = TokenUse::Input;  // "hours" is the time's unit, no word of the question
    s.used[v.position] = TokenUse::Input;
    s.used[t.position] = TokenUse::Input;
    a.rows_left.clear();
    std::erase(a.columns_left, *column);
}

}  // namespace

void place_stated_numbers(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    std::vector<DmsPart> parts = dms_parts(tokens);
    place_dms_parts(s, c, parts);
    std::vector<StatedNumber> numbers;
    const bool signed_coordinates = takes_signed_coordinates(c.procedure);
    const bool scale_ratios = takes_a_scale(c.procedure);
    const std::vector<const ProcedureInput*> open_inputs = unfilled_number_inputs(c.procedure, s.filled);
    const bool open_count = std::any_of(open_inputs.begin(), open_inputs.end(),
                                        [](const ProcedureInput* in) { return in->type == "integer"; });
    std::vector<std::size_t> legend_values;
    std::vector<std::size_t> item_names;
    std::vector<UnplacedNumber> requirements;
    std::vector<std::size_t> rates;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind != TokenKind::Number || s.used[t] || parts[t] != NotDms) continue;
        // the "1" of "1:24000" and the exponent of "10^3" are parts of a value read whole
        if ((scale_ratios && t + 2 < tokens.size() && is_ratio_denominator(tokens, t + 2)) ||
            (t > 0 && tokens[t - 1].text == "^")) {
            s.used[t] = TokenUse::Input;
            continue;
        }
        if (refers_to_stated_value(s, tokens, t) || restates_filled_input(s, c, t)) {
            s.used[t] = TokenUse::Input;  // "(the 22 m is a low islet)": a value read already, named again
            continue;
        }
        // "ceiling 400 ft", "3 cm/px or better": a requirement competes for no
        // input; weighed as a leftover, it is said aside or left unplaced
        if (std::optional<UnitReading> u = read_value_unit(c.index, tokens, t);
            u && !is_dimensionless(u->parsed.dim) && stated_requirement(tokens, t, c.procedure)) {
            for (std::size_t k = 0; k <= u->token_count && t + k < tokens.size(); ++k) s.used[t + k] = TokenUse::Input;
            requirements.push_back({t, std::move(u), false, nullptr, {}});
            continue;
        }
        // "61 double paces per 100 m": a rate no input's kind takes competes
        // with no input; both its numbers are weighed as leftovers
        if (in_rate_of_other_kind(c, t)) {
            rates.push_back(t);
            continue;
        }
        if (is_stated_legend(tokens, t)) {
            legend_values.push_back(t);  // "(1 = neighbours, 0 = not)": what values stand for, said aside
            continue;
        }
        if (names_an_item(s, c, t)) {
            item_names.push_back(t);  // "well 7 at ...": an item's name, said aside, never an input
            continue;
        }
        if (named_by_number_word(tokens, t) && is_whole(tokens[t].value)) {
            s.used[t] = TokenUse::Input;  // "band 4", "Landsat 8": part of a name, no value
            continue;
        }
        if (is_grid_size(tokens, t) && !open_count) {
            // "a 4 x 4 grid": the shape of the data, never a cell size (a count
            // of the capability's own, quadrats across, may still take it)
            s.used[t] = TokenUse::Input;
            leave_unplaced_number(s, c, {t, std::nullopt, false, nullptr, {}});
            continue;
        }
        if (const ProcedureInput* named = input_of_numbered_name(c.procedure, tokens, t)) {
            if (t + 1 < tokens.size() && !s.used[t + 1] && parts[t + 1] == NotDms) {
                s.used[t] = TokenUse::Input;
                StatedNumber n;
                n.position = t + 1;
                n.named = named;
                n.unit = read_value_unit(c.index, tokens, t + 1);
                n.percent = t + 2 < tokens.size() && tokens[t + 2].text == "%";
                n.context = value_context_words(tokens, t, 0, &c.index.input_symbols);
                numbers.push_back(std::move(n));
                ++t;  // the value is read
                continue;
            }
        }
        StatedNumber n;
        n.position = t;
        const HemisphereLetter letter = signed_coordinates ? hemisphere_after(tokens, t) : HemisphereLetter{};
        if (letter.axis) {
            n.axis = letter.axis;
            n.sign = letter.sign;
            n.context = value_context_words(tokens, t, letter.width, &c.index.input_symbols);
            n.context.insert(n.context.begin(), ContextWord{letter.axis, 1.5f});
            numbers.push_back(std::move(n));
            continue;
        }
        n.percent = t + 1 < tokens.size() && tokens[t + 1].text == "%";
        n.arc_unit = arc_unit_after(tokens, t);
        n.unit = read_value_unit(c.index, tokens, t);
        std::size_t width = n.percent ? 1 : (n.unit ? n.unit->token_count : 0);
        if (!n.unit && !n.percent) {
            n.unit = declared_unit(c.index, tokens, t);
            if (n.unit && !labelled_input_takes(c, tokens, t, n.unit->parsed.dim)) n.unit.reset();
        }
        if (n.unit && t + 1 + n.unit->token_count < tokens.size()) {
            const std::string& next = tokens[t + 1 + n.unit->token_count].lower;
            // a value after its input's symbol ("h 30 m from ...") is that input's
            const std::optional<std::size_t> label = label_before(tokens, t);
            const bool labelled = label && c.index.input_symbols.count(tokens[*label].lower);
            if (!labelled && says_where_not_how_high(next)) n.sideways = next;
        }
        n.context = value_context_words(tokens, t, width, &c.index.input_symbols);
        if (scale_ratios && is_ratio_denominator(tokens, t)) n.context.insert(n.context.begin(), ContextWord{"scale", 1.5f});
        numbers.push_back(std::move(n));
    }
    share_range_hemispheres(numbers, tokens);
    std::vector<const ProcedureInput*> inputs = unfilled_number_inputs(c.procedure, s.filled);
    // "measured with a 50 m tape as 230 m": a quantity that sizes a thing
    // gives way to the others of its kind where they are as many as the
    // inputs that take that kind; left over, it is weighed as such
    std::vector<std::size_t> sizes_of_things;
    {
        std::vector<bool> sizes(numbers.size(), false);
        for (std::size_t r = 0; r < numbers.size(); ++r) {
            const StatedNumber& n = numbers[r];
            sizes[r] = n.unit && !n.named && !n.axis && sizes_a_thing(s, c, n.position, *n.unit);
        }
        std::vector<StatedNumber> kept;
        for (std::size_t r = 0; r < numbers.size(); ++r) {
            bool defer = false;
            if (sizes[r]) {
                const Dimension& dim = numbers[r].unit->parsed.dim;
                std::size_t others = 0, takers = 0;
                for (std::size_t o = 0; o < numbers.size(); ++o) {
                    const StatedNumber& x = numbers[o];
                    if (o != r && !sizes[o] && x.unit && dimension_eq(x.unit->parsed.dim, dim)) ++others;
                }
                for (const ProcedureInput* in : inputs) {
                    const Dimension* d = kind_dimension(c.pack, in->kind);
                    if (d && dimension_eq(*d, dim)) ++takers;
                }
                defer = takers > 0 && others >= takers;
            }
            defer = defer || spans_a_whole_thing(s, c, numbers[r], inputs);
            if (defer) {
                sizes_of_things.push_back(numbers[r].position);
            } else {
                kept.push_back(std::move(numbers[r]));
            }
        }
        numbers = std::move(kept);
    }
    std::vector<WordSet> words;
    for (const ProcedureInput* in : inputs) words.push_back(input_words(*in));

    ScoreMatrix m(numbers.size(), std::vector<float>(inputs.size(), 0.0f));
    for (StatedNumber& n : numbers) {
        drop_result_words_before_at(n.context, n.position, c.procedure, tokens);
        drop_method_words_in_brackets(n.context, n.position + 1 + (n.unit ? n.unit->token_count : 0), c.procedure, tokens);
    }
    for (std::size_t r = 0; r < numbers.size(); ++r) {
        double value = tokens[numbers[r].position].value;
        for (std::size_t col = 0; col < inputs.size(); ++col) {
            if (fits(numbers[r], value, *inputs[col], c.pack)) {
                m[r][col] = context_score(numbers[r].context, words[col], &c.index);
            }
        }
    }
    read_stated_pairs(m, numbers, inputs, tokens, c.pack);
    order_lettered_pairs(m, numbers, inputs);
    prefer_labelled_inputs(m, numbers, inputs, tokens, c);
    // values placed by the words that name them, not by the words nearest them
    std::vector<std::size_t> named_by_words;
    const bool respective = bind_respective_heights(s, m, numbers, inputs, tokens, c.pack, named_by_words);
    const std::vector<std::pair<std::size_t, std::size_t>> restated = clear_restated_values(m, numbers, inputs, tokens, c.pack);
    ScoreAssignment a = assign_by_scores(m, kNumberMargin);
    undo_turned_bare_pairs(a, numbers, inputs, tokens);
    const std::vector<std::size_t> mended = mend_split_bare_pairs(a, m, numbers, inputs, tokens);
    // a value said again is read once its first saying is placed
    for (const std::pair<std::size_t, std::size_t>& said : restated) {
        const bool placed =
            std::any_of(a.pairs.begin(), a.pairs.end(), [&](const auto& pr) { return pr.first == said.second; });
        if (placed) {
            std::erase(a.rows_left, said.first);
            s.used[numbers[said.first].position] = TokenUse::Input;
        }
    }

    // A lone number goes to the one required input left when nothing in the
    // question speaks against it.
    if (a.rows_left.size() == 1) {
        std::size_t r = a.rows_left[0];
        std::size_t required_left = 0, col = 0;
        for (std::size_t cl : a.columns_left) {
            if (inputs[cl]->required) {
                ++required_left;
                col = cl;
            }
        }
        bool row_zero = true;
        for (float x : m[r]) row_zero = row_zero && x == 0.0f;
        if (required_left == 1 && row_zero) {
            const ProcedureInput& in = *inputs[col];
            const StatedNumber& n = numbers[r];
            double value = tokens[n.position].value;
            bool ok = !kind_dimension(c.pack, in.kind) && (in.type != "integer" || is_whole(value)) &&
                      unit_is_dimensionless(n.unit) &&
                      meaning_is_only_dataset_words(in);
            for (const ProcedureOutput& out : c.procedure.outputs) {
                if (!ok) break;
                WordSet ow;
                insert_content_words(ow, reader_text(out));
                if (context_score(n.context, ow, &c.index) > 0.0f) ok = false;
            }
            if (ok) {
                a.pairs.emplace_back(r, col);
                a.rows_left.clear();
            }
        }
    }
    // The count of the things the capability places, said once or more
    // with the same value ("we can buy 2 ... with 2 boxes").
    if (!a.rows_left.empty()) {
        std::vector<CountRow> rows;
        for (std::size_t r : a.rows_left) {
            const StatedNumber& n = numbers[r];
            rows.push_back({r, n.position, !n.percent && !n.axis && unit_is_dimensionless(n.unit),
                            std::all_of(m[r].begin(), m[r].end(), [](float x) { return x == 0.0f; })});
        }
        std::vector<CountColumn> open;
        for (std::size_t cl : a.columns_left) open.push_back({cl, inputs[cl]});
        std::vector<std::pair<std::size_t, const ProcedureInput*>> placed;
        for (auto [r, cl] : a.pairs) placed.emplace_back(numbers[r].position, inputs[cl]);
        const CountPlacement read = place_count_of_placed_things(s, c, rows, open, placed);
        if (read.pair) {
            a.pairs.push_back(*read.pair);
            std::erase(a.columns_left, read.pair->second);
        }
        std::erase_if(a.rows_left, [&](std::size_t r) {
            return std::find(read.rows_read.begin(), read.rows_read.end(), r) != read.rows_read.end();
        });
    }
    // A quantity with a unit goes to the one input left that takes its
    // dimension when no other value of that dimension is left: "after 500
    // km" is the distance of a capability with one length input. The words
    // around it are still weighed against the results below.
    // An angle in degrees ("hold 315° true") goes likewise to the one input
    // left that takes degrees as a plain number.
    auto in_degrees = [&](const StatedNumber& x, const ProcedureInput& in) {
        return !kind_dimension(c.pack, in.kind) && degrees_for_plain_number(x, in);
    };
    auto degree_unit = [](const StatedNumber& x) {
        if (!x.unit) return false;
        const std::string u = uni_lower(x.unit->unit_text);
        return u == "\u00b0" || u == "\u00ba" || u == "deg" || u == "degree" || u == "degrees";
    };
    for (std::size_t r : std::vector<std::size_t>(a.rows_left)) {
        const StatedNumber& n = numbers[r];
        const bool degrees = degree_unit(n) && !n.axis;
        if (!n.unit || (is_dimensionless(n.unit->parsed.dim) && !degrees)) continue;
        const double value = tokens[n.position].value;
        std::optional<std::size_t> only;
        std::size_t takers = 0;
        for (std::size_t cl : a.columns_left) {
            const bool kind = degrees ? in_degrees(n, *inputs[cl])
                                      : kind_dimension(c.pack, inputs[cl]->kind) != nullptr ||
                                            coordinate_unit_power(*inputs[cl]).has_value();
            if (kind && fits(n, value, *inputs[cl], c.pack)) {
                only = cl;
                ++takers;
            }
        }
        const bool rival = std::any_of(a.rows_left.begin(), a.rows_left.end(), [&](std::size_t o) {
            if (o == r || !numbers[o].unit) return false;
            return degrees ? degree_unit(numbers[o]) : dimension_eq(numbers[o].unit->parsed.dim, n.unit->parsed.dim);
        });
        if (takers != 1 || rival) continue;
        a.pairs.emplace_back(r, *only);
        std::erase(a.rows_left, r);
        std::erase(a.columns_left, *only);
    }
    place_role_pair_by_order(s, a, m, numbers, inputs, tokens, c.pack);
    if (!respective) bind_role_pair_by_holders(s, a, numbers, inputs, tokens, c.pack);
    {
        // the pairs of quantities are looked for among the values, past the
        // names of items and the numbers of work ("Day 3: 6.5 knots for 14
        // hours"), which stay left to be said
        const std::vector<std::size_t> rows = a.rows_left;
        std::vector<std::size_t> names;
        std::erase_if(a.rows_left, [&](std::size_t r) {
            if (numbers[r].unit || numbers[r].percent) return false;
            const std::string context = context_of_number(tokens, numbers[r].position, c.procedure, c.index);
            const bool named = context == "label" || context.ends_with(" number");
            if (named) names.push_back(r);
            return named;
        });
        place_distance_run(s, a, numbers, inputs, tokens, c.pack);
        place_map_and_ground(a, m, numbers, inputs, tokens, c.pack);
        const std::vector<std::size_t> left = std::move(a.rows_left);
        a.rows_left.clear();
        for (std::size_t r : rows) {
            const bool kept = std::find(left.begin(), left.end(), r) != left.end() ||
                              std::find(names.begin(), names.end(), r) != names.end();
            if (kept) a.rows_left.push_back(r);
        }
    }
    // placed by their order, not by the words around them
    const std::vector<std::size_t> bare = place_bare_coordinates(a, numbers, inputs, tokens);
    std::erase_if(a.rows_left, [&](std::size_t r) {
        if (!restates_named_quantity(c.procedure, numbers[r], tokens)) return false;
        s.used[numbers[r].position] = TokenUse::Input;  // the quantity the capability's name fixes, said again
        return true;
    });

    const std::vector<std::string> asked = words_after_question_words(tokens);
    for (auto [r, col] : a.pairs) {
        if (std::find(bare.begin(), bare.end(), r) != bare.end()) continue;
        if (std::find(mended.begin(), mended.end(), r) != mended.end()) continue;
        if (std::find(named_by_words.begin(), named_by_words.end(), r) != named_by_words.end()) continue;
        const StatedNumber& n = numbers[r];
        // a value labelled by its input's own word is that input, whatever
        // the words further before it ask ("ground resolution for pixel
        // pitch 4.6 um")
        const std::vector<std::string> labels = adjacent_labels(tokens, n, c.index.input_symbols);
        const ProcedureInput& input = *inputs[col];  // a structured binding cannot be captured before clang 16
        if (std::any_of(labels.begin(), labels.end(),
                        [&](const std::string& l) { return named_only_by(l, input, c.procedure); })) {
            continue;
        }
        // a ratio "1:24000" or "1 to 50000" is a scale by its form
        if (scale_ratios && is_ratio_denominator(tokens, n.position) && words[col].count("scale")) continue;
        const float own = context_score(n.context, words[col], &c.index);
        // a quantity of the result's own kind weighs against the input's own
        // label: the first input also carries the capability's words, the
        // result's among them ("2 km on the ground" is no map distance)
        const WordSet own_words = own_label_words(*inputs[col]);
        const float own_label = context_score(n.context, own_words, &c.index);
        const char* axis = n.axis ? n.axis : axis_of_label_before(tokens, n.position);
        for (const ProcedureOutput& out : c.procedure.outputs) {
            if (!could_be_the_result(c.pack, n, axis, is_ordinal(tokens, n.position), out)) continue;
            const WordSet result_words = result_words_for(out, *inputs[col], c.procedure);
            // a word of the input's own label right beside the value names it ("pitch 4.4um")
            const bool labelled = std::any_of(labels.begin(), labels.end(), [&](const std::string& l) {
                return own_words.count(l) && !result_words.count(l);
            });
            if (named_after(tokens, n, own_words, result_words)) continue;
            const bool same_kind = n.unit && !out.kind.empty() && out.kind == inputs[col]->kind && !labelled &&
                                   !asks_for_result(asked, result_words, own_words);
            if (context_score(n.context, result_words, &c.index) > (same_kind ? own_label : own)) {
                s.candidate.doubt.push_back("the words before " + tokens[n.position].text + " describe a result, not " +
                                            inputs[col]->symbol);
                break;
            }
        }
    }
    for (auto [r, col] : a.pairs) {
        const StatedNumber& n = numbers[r];
        const ProcedureInput& in = *inputs[col];
        const Token& tok = tokens[n.position];
        InputValue value = InputValue::real(n.sign * tok.value);
        if (kind_dimension(c.pack, in.kind)) {
            value = InputValue::text(tok.text + " " + (n.unit ? n.unit->unit_text : std::string("m")));
        } else if (n.percent && uni_lower(reader_text(in)).find("percent") == std::string::npos) {
            value = InputValue::real(tok.value / 100.0);
        } else if (in.type == "integer") {
            value = InputValue::integer(saturating_integer(tok.value));
        }
        s.filled.insert_or_assign(in.symbol, std::move(value));
        s.used[n.position] = TokenUse::Input;
    }
    // weighed once every value is stored: a leftover competes with the
    // inputs filled as well as the open ones; the values and the items'
    // names are said in the question's order
    std::vector<UnplacedNumber> left;
    for (std::size_t r : a.rows_left) {
        const StatedNumber& n = numbers[r];
        std::vector<Dimension> others;
        for (std::size_t o = 0; o < numbers.size(); ++o) {
            if (o != r && numbers[o].unit && !is_dimensionless(numbers[o].unit->parsed.dim)) {
                others.push_back(numbers[o].unit->parsed.dim);
            }
        }
        left.push_back({n.position, n.unit, n.percent, n.axis, std::move(others)});
    }
    for (std::size_t t : item_names) left.push_back({t, std::nullopt, false, nullptr, {}});
    for (std::size_t t : sizes_of_things) left.push_back({t, read_value_unit(c.index, tokens, t), false, nullptr, {}});
    for (std::size_t t : rates) left.push_back({t, read_value_unit(c.index, tokens, t), false, nullptr, {}});
    std::stable_sort(left.begin(), left.end(),
                     [](const UnplacedNumber& x, const UnplacedNumber& y) { return x.position < y.position; });
    for (const UnplacedNumber& n : left) leave_unplaced_number(s, c, n);
    for (std::size_t t : legend_values) leave_unplaced_number(s, c, {t, std::nullopt, false, nullptr, {}});
    for (const UnplacedNumber& n : requirements) leave_unplaced_number(s, c, n);
}

}  // namespace qv
