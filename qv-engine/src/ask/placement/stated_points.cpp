// Points a question states for a capability that takes latitude and
// longitude pairs, found wherever they stand and placed by their role:
//
//   "latitude 48.85, longitude 2.35"   "lat 52.2 lon 0.12"   "lon 7.69, lat 45.07"
//   "33 S 151 E", "48.85° N, 2.35° E"  "(47.37, 8.54)"       "(47.37, 8.54, 410 m)"
//
//   "47.37, 8.54, 410 m" (a bare triple whose height carries its unit)
//
// A point's role comes from the words just before it: from, start, observer,
// station ... name the first point (lat1/lon1, or the origin lat0/lon0 of a
// local frame); to, end, destination, target, contact ... name the second
// (lat2/lon2, or the target lat/lon of a local frame); centre, centred,
// origin name a projection's centre (lat0/lon0 beside the projected lat/lon),
// or else the first point. Points without a role word fill the pairs in the
// order they are written, except an origin or a centre, which only a role
// word names. A question
// whose points do not fit the capability's pairs one to one leaves them to
// the number reader, which reads them by their labels or not at all.
#include "qv-engine/src/ask/placement/stated_points.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "qv-engine/src/ask/notation/role_words.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/placement/across_words.hpp"
#include "qv-engine/src/ask/placement/label_pairs.hpp"
#include "qv-engine/src/ask/placement/point_codes.hpp"
#include "qv-engine/src/ask/placement/roles_said_after.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

namespace {

// Contradicted: the words give the point two roles ("from B to A ... starting at A").
enum class PointRole : unsigned char { None, First, Second, Centre, Contradicted };

// One latitude and longitude input pair of the capability, with the height
// that belongs to it when there is one ("h0" with "lat0").
struct CoordinatePair {
    const ProcedureInput* lat = nullptr;
    const ProcedureInput* lon = nullptr;
    const ProcedureInput* h = nullptr;
    bool origin = false;  // lat0/lon0 beside a plain lat/lon: a local frame's origin or a map's centre
};

struct StatedPoint {
    double lat = 0.0;
    double lon = 0.0;
    std::string height;                 // "410 m", as written; empty when none
    std::optional<Dimension> height_dim;
    std::vector<std::size_t> height_tokens;  // used only when the height is read
    std::vector<std::size_t> tokens;    // every token the point spans
    std::size_t first = 0;
    PointRole role = PointRole::None;
    bool centre_only = false;  // written so that only a centre word makes it a point
    // the role comes only from a noun of the point's own name ("Tower base",
    // "GNSS reference", "antenna mount"): it gives way where another point
    // is given the same role in so many words
    bool noun_role = false;
    std::string name;          // the name given two roles, when the role is Contradicted
    std::vector<std::size_t> role_mentions;  // its names written elsewhere with a role word that agrees with its role
    // a latitude or longitude alone in the point's sentence that says one of
    // its coordinates again ("geostationary at 57° E, i.e. above 0° N 57° E")
    std::vector<std::size_t> restated;
};

const ProcedureInput* input_named(const Procedure& p, std::string_view symbol) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.symbol == symbol) return &in;
    }
    return nullptr;
}

bool is_number_input(const ProcedureInput* in) { return in && (in->type == "number" || in->type.empty()); }

// The pairs lat/lon, lat0/lon0, lat1/lon1, lat2/lon2 the capability takes as
// plain numbers, in declared order. A capability with a hemisphere choice
// reads its letters itself and takes no pairs here.
std::vector<CoordinatePair> coordinate_pairs(const Procedure& p) {
    std::vector<CoordinatePair> pairs;
    for (const ProcedureInput& in : p.inputs) {
        for (const std::string& choice : in.choices) {
            if (choice == "N" || choice == "E") return {};
        }
    }
    for (const ProcedureInput& in : p.inputs) {
        if (in.symbol.rfind("lat", 0) != 0 || !is_number_input(&in)) continue;
        const std::string suffix = in.symbol.substr(3);
        if (suffix.size() > 1 || (suffix.size() == 1 && (suffix[0] < '0' || suffix[0] > '2'))) continue;
        const ProcedureInput* lon = input_named(p, "lon" + suffix);
        if (!is_number_input(lon)) continue;
        CoordinatePair pair{&in, lon, input_named(p, "h" + suffix), false};
        if (pair.h && pair.h->kind == "number") pair.h = nullptr;
        // lat0/lon0 with a height h0 is a local frame's origin; without one,
        // a projection's centre (latitude of origin and central meridian).
        pair.origin = suffix == "0";
        pairs.push_back(pair);
    }
    const bool plain = std::any_of(pairs.begin(), pairs.end(), [](const CoordinatePair& c) { return !c.origin; });
    const bool frame = std::any_of(pairs.begin(), pairs.end(), [](const CoordinatePair& c) { return c.h; });
    if (!plain && frame) {
        // a local frame's origin alone is the one point of the question; a
        // projection's centre alone (an inverse projection) stays a centre,
        // which only a centre word names
        std::erase_if(pairs, [](const CoordinatePair& c) { return !c.h; });
        for (CoordinatePair& c : pairs) c.origin = false;
    }
    return pairs;
}

bool is_lat_label(std::string_view w) { return w == "latitude" || w == "lat"; }
bool is_lon_label(std::string_view w) { return w == "longitude" || w == "lon" || w == "long" || w == "lng"; }
bool is_degree_mark(std::string_view t) { return t == "\u00b0" || t == "\u00ba"; }

// The hemisphere after the number at t ("33 S", "2.35° E", "41.9 north"):
// +1 or -1 with the axis, and the position after it.
struct Hemisphere {
    char axis = 0;  // 'a' latitude, 'o' longitude
    double sign = 1.0;
    std::size_t end = 0;
};

std::optional<Hemisphere> hemisphere_at(const std::vector<Token>& tokens, std::size_t t) {
    std::size_t k = t + 1;
    if (k < tokens.size() && is_degree_mark(tokens[k].text)) ++k;
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Word || tokens[t].value < 0) return std::nullopt;
    const std::string& w = tokens[k].text;
    const std::string& l = tokens[k].lower;
    if (w == "N" || l == "north") return Hemisphere{'a', 1.0, k + 1};
    if (w == "S" || l == "south") return Hemisphere{'a', -1.0, k + 1};
    if (w == "E" || l == "east") return Hemisphere{'o', 1.0, k + 1};
    if (w == "W" || l == "west") return Hemisphere{'o', -1.0, k + 1};
    return std::nullopt;
}

// The value after a label: "latitude 48.85", "lat = 48.85", "lat: 48.85",
// "latitude of 48.85", each with an optional hemisphere ("lat 33 S").
struct LabelledValue {
    double value = 0.0;
    std::vector<std::size_t> tokens;
    std::size_t end = 0;
};

std::optional<LabelledValue> value_after_label(const std::vector<Token>& tokens, std::size_t label, char axis) {
    std::size_t k = label + 1;
    if (k < tokens.size() && (tokens[k].text == "=" || tokens[k].text == ":" || tokens[k].lower == "of")) ++k;
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Number) return std::nullopt;
    LabelledValue v{tokens[k].value, {label, k}, k + 1};
    if (std::optional<Hemisphere> h = hemisphere_at(tokens, k)) {
        if (h->axis != axis) return std::nullopt;
        v.value *= h->sign;
        for (std::size_t j = k + 1; j < h->end; ++j) v.tokens.push_back(j);
        v.end = h->end;
    } else if (k + 1 < tokens.size() && is_degree_mark(tokens[k + 1].text)) {
        v.tokens.push_back(k + 1);
        v.end = k + 2;
    }
    return v;
}

// Skips one joiner between the two halves of a point: ",", "and", ", and".
std::size_t after_joiner(const std::vector<Token>& tokens, std::size_t k) {
    if (k < tokens.size() && tokens[k].text == ",") ++k;
    if (k < tokens.size() && tokens[k].lower == "and") ++k;
    return k;
}

// "latitude 48.85, longitude 2.35" or "lon 7.69 lat 45.07" from t.
std::optional<StatedPoint> labelled_point(const std::vector<Token>& tokens, std::size_t t) {
    const std::string& w = tokens[t].lower;
    const char axis = is_lat_label(w) ? 'a' : is_lon_label(w) ? 'o' : 0;
    if (!axis) return std::nullopt;
    std::optional<LabelledValue> a = value_after_label(tokens, t, axis);
    if (!a) return std::nullopt;
    std::size_t k = after_joiner(tokens, a->end);
    if (k >= tokens.size()) return std::nullopt;
    const std::string& w2 = tokens[k].lower;
    const char axis2 = is_lat_label(w2) ? 'a' : is_lon_label(w2) ? 'o' : 0;
    if (!axis2 || axis2 == axis) return std::nullopt;
    std::optional<LabelledValue> b = value_after_label(tokens, k, axis2);
    if (!b) return std::nullopt;
    StatedPoint p;
    p.lat = axis == 'a' ? a->value : b->value;
    p.lon = axis == 'a' ? b->value : a->value;
    p.tokens = a->tokens;
    p.tokens.insert(p.tokens.end(), b->tokens.begin(), b->tokens.end());
    p.first = t;
    return p;
}

// "33 S 151 E", "48.85° N, 2.35° E", "2.35 E 48.85 N" from t.
std::optional<StatedPoint> lettered_point(const std::vector<Token>& tokens, std::size_t t) {
    if (tokens[t].kind != TokenKind::Number) return std::nullopt;
    std::optional<Hemisphere> a = hemisphere_at(tokens, t);
    if (!a) return std::nullopt;
    std::size_t k = after_joiner(tokens, a->end);
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Number) return std::nullopt;
    std::optional<Hemisphere> b = hemisphere_at(tokens, k);
    if (!b || b->axis == a->axis) return std::nullopt;
    StatedPoint p;
    const double va = a->sign * tokens[t].value, vb = b->sign * tokens[k].value;
    p.lat = a->axis == 'a' ? va : vb;
    p.lon = a->axis == 'a' ? vb : va;
    for (std::size_t j = t; j < a->end; ++j) p.tokens.push_back(j);
    for (std::size_t j = k; j < b->end; ++j) p.tokens.push_back(j);
    p.first = t;
    return p;
}

// "(47.37, 8.54)" or "(47.37, 8.54, 410 m)": latitude first, as gazetteers
// and GPS readouts write it.
std::optional<StatedPoint> bracketed_point(const AskIndex& index, const std::vector<Token>& tokens, std::size_t t) {
    const Token& tok = tokens[t];
    if (tok.kind == TokenKind::List) {
        if (tok.text.empty() || tok.text[0] != '(') return std::nullopt;
        std::optional<std::pair<double, double>> pair = two_number_list(tok);
        if (!pair) return std::nullopt;
        StatedPoint p;
        p.lat = pair->first;
        p.lon = pair->second;
        p.tokens = {t};
        p.first = t;
        return p;
    }
    // "(" lat "," lon "," height unit ")": a height keeps the parenthesis
    // from being one list token.
    if (tok.text != "(" || t + 6 >= tokens.size()) return std::nullopt;
    // "(-34.29, 146.04, h 132.4 m ellipsoidal, GRS80)": a labelled height,
    // and what the bracket says after it left to the other readers
    const std::size_t h = after_height_label(tokens, t + 5);
    if (tokens[t + 1].kind != TokenKind::Number || tokens[t + 2].text != "," ||
        tokens[t + 3].kind != TokenKind::Number || tokens[t + 4].text != "," ||
        h >= tokens.size() || tokens[h].kind != TokenKind::Number) {
        return std::nullopt;
    }
    std::optional<UnitReading> unit = read_value_unit(index, tokens, h);
    if (!unit) return std::nullopt;
    std::size_t close = h + 1 + unit->token_count;
    if (h != t + 5 && close < tokens.size() && tokens[close].lower == "ellipsoidal") ++close;
    const bool more = h != t + 5 && close + 1 < tokens.size() && tokens[close].text == "," && tokens[close + 1].kind == TokenKind::Word;
    if (close >= tokens.size() || (tokens[close].text != ")" && !more)) return std::nullopt;
    StatedPoint p;
    p.lat = tokens[t + 1].value;
    p.lon = tokens[t + 3].value;
    p.height = tokens[h].text + " " + unit->unit_text;
    p.height_dim = unit->parsed.dim;
    p.first = t;
    p.tokens = {t, t + 1, t + 2, t + 3};
    if (!more) p.tokens.push_back(close);
    for (std::size_t j = t + 4; j < close; ++j) p.height_tokens.push_back(j);
    return p;
}

// "47.37, 8.54, 410 m" written bare: three numbers joined by commas whose
// last carries a length unit, so the triple cannot be a list of values.
std::optional<StatedPoint> bare_triple(const AskIndex& index, const std::vector<Token>& tokens, std::size_t t) {
    if (t + 4 >= tokens.size()) return std::nullopt;
    if (t > 0 && (tokens[t - 1].text == "," || tokens[t - 1].kind == TokenKind::Number)) return std::nullopt;
    // "-34.29, 146.04, ellipsoidal height 132.4 m": the words say the third is a height
    const std::size_t h = t + 4 < tokens.size() ? after_height_label(tokens, t + 4) : t + 4;
    if (tokens[t].kind != TokenKind::Number || tokens[t + 1].text != "," ||
        tokens[t + 2].kind != TokenKind::Number || tokens[t + 3].text != "," ||
        h >= tokens.size() || tokens[h].kind != TokenKind::Number) {
        return std::nullopt;
    }
    std::optional<UnitReading> unit = read_value_unit(index, tokens, h);
    if (!unit || is_dimensionless(unit->parsed.dim)) return std::nullopt;
    const std::size_t after = h + 1 + unit->token_count;  // a longer list is no point
    if (after + 1 < tokens.size() && tokens[after].text == "," && tokens[after + 1].kind == TokenKind::Number) {
        return std::nullopt;
    }
    StatedPoint p;
    p.lat = tokens[t].value;
    p.lon = tokens[t + 2].value;
    p.height = tokens[h].text + " " + unit->unit_text;
    p.height_dim = unit->parsed.dim;
    p.first = t;
    p.tokens = {t, t + 1, t + 2};
    for (std::size_t j = t + 3; j <= h + unit->token_count; ++j) p.height_tokens.push_back(j);
    return p;
}

// "origin 0°, 0°": two angles in degrees joined by a comma, latitude first
// as a bracketed pair is; read only where a centre word names the point
// ("standard parallels 30°, 60°" are two latitudes).
std::optional<StatedPoint> degree_pair(const std::vector<Token>& tokens, std::size_t t) {
    if (t + 4 >= tokens.size() || tokens[t].kind != TokenKind::Number || !is_degree_mark(tokens[t + 1].text) ||
        tokens[t + 2].text != "," || tokens[t + 3].kind != TokenKind::Number || !is_degree_mark(tokens[t + 4].text)) {
        return std::nullopt;
    }
    if (hemisphere_at(tokens, t) || hemisphere_at(tokens, t + 3)) return std::nullopt;
    // a third angle makes a list
    if (t + 6 < tokens.size() && tokens[t + 5].text == "," && tokens[t + 6].kind == TokenKind::Number) return std::nullopt;
    StatedPoint p;
    p.lat = tokens[t].value;
    p.lon = tokens[t + 3].value;
    p.tokens = {t, t + 1, t + 2, t + 3, t + 4};
    p.first = t;
    p.centre_only = true;
    return p;
}

std::size_t last_token(const StatedPoint& p) {
    std::size_t last = *std::max_element(p.tokens.begin(), p.tokens.end());
    if (!p.height_tokens.empty()) last = std::max(last, p.height_tokens.back());
    return last;
}

// A height written right after a point: "47.37 N 8.54 E, 410 m", "lat 45,
// lon 7, 239 m".
void read_height_after(const AskIndex& index, const std::vector<Token>& tokens, const TokenMarks& used,
                       StatedPoint& p) {
    if (!p.height.empty()) return;
    std::size_t last = *std::max_element(p.tokens.begin(), p.tokens.end());
    std::size_t k = last + 1;
    if (k < tokens.size() && tokens[k].text == ",") ++k;
    // "(h 500 m)" in brackets of its own belongs to the point before it too
    const bool bracketed = k < tokens.size() && tokens[k].text == "(";
    if (bracketed) ++k;
    // "..., height 408 m", "at 120 m", "altitude = 35 m"; "you're at -31 m
    // ellipsoidal height", "about 797 m above the ellipsoid" where the words
    // after the length say it is a height
    bool hedged = false, labelled = false, held = false;
    for (std::size_t words = 0; words < 3 && k < tokens.size(); ++words) {
        const std::string& w = tokens[k].lower;
        labelled = labelled || one_of(w, {"height", "altitude", "elevation", "h", "ellipsoidal"});
        // "..., antenna at 1528 m ellipsoidal height": a noun before "at" names
        // the thing on the point whose height follows; read only where the
        // words after the length say it is a height, as a hedge is
        const bool holder = tokens[k].kind == TokenKind::Word && k + 1 < tokens.size() &&
                            tokens[k + 1].lower == "at" && !is_stop_word(w) && !hemisphere_at(tokens, k) &&
                            w.size() > 1;
        held = held || holder;
        const bool hedge = holder || one_of(w, {"about", "approximately", "roughly", "around", "you're", "i'm", "we're", "it's"});
        if (w != "height" && w != "altitude" && w != "elevation" && w != "h" && w != "at" && w != "of" &&
            w != "ellipsoidal" && w != "=" && w != ":" && !hedge) {
            break;
        }
        hedged = hedged || hedge;
        ++k;
    }
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Number || used[k]) return;
    std::optional<UnitReading> unit = read_value_unit(index, tokens, k);
    if (!unit) return;
    // "2 km north of the lake" says where the point lies, not how high
    if (const std::size_t next = k + 1 + unit->token_count;
        !labelled && next < tokens.size() && says_where_not_how_high(tokens[next].lower)) {
        return;
    }
    if (hedged) {
        const std::size_t next = k + 1 + unit->token_count;
        // a thing's height is said in words: "antenna at 60 m." may be where it stands
        const bool height_said = (!held && (next >= tokens.size() || tokens[next].kind == TokenKind::Symbol)) ||
                                 one_of(tokens[next].lower, {"ellipsoidal", "height", "above", "elevation", "altitude",
                                                             "high", "hae", "amsl", "asl", "msl"});
        if (!height_said) return;
    }
    // "0 N 10 E" after a point is the next point, not a height in newtons
    if (hemisphere_at(tokens, k)) return;
    const std::size_t close = k + unit->token_count + 1;
    if (bracketed && (close >= tokens.size() || tokens[close].text != ")")) return;
    p.height = tokens[k].text + " " + unit->unit_text;
    p.height_dim = unit->parsed.dim;
    for (std::size_t j = last + 1; j <= k + unit->token_count + (bracketed ? 1 : 0); ++j) p.height_tokens.push_back(j);
}

bool is_first_role_word(std::string_view w) { return role_of_word(w, RoleSort::Point) == WordRole::First; }
bool is_second_role_word(std::string_view w) { return role_of_word(w, RoleSort::Point) == WordRole::Second; }
bool is_centre_role_word(std::string_view w) { return role_of_word(w, RoleSort::Point) == WordRole::Centre; }

// A centre word at k that names a map's centre or a frame's origin, not a
// place such as "the town centre".
bool is_centre_role_at(const std::vector<Token>& tokens, std::size_t k) {
    return is_centre_role_word(tokens[k].lower) && !is_place_centre(tokens, k);
}

// A name written as a letter, or one or two letters and a number: "A",
// "B", "P1", "WP12". The hemisphere letters are no names, nor two letters
// without a number ("UK").
bool is_letter_name(const Token& t) {
    const std::string& w = t.text;
    auto capital = [](char ch) { return ch >= 'A' && ch <= 'Z'; };
    auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
    if (t.kind != TokenKind::Word || w.empty() || w.size() > 5 || !capital(w[0])) return false;
    if (w.size() == 1 && (w == "N" || w == "S" || w == "E" || w == "W")) return false;
    const std::size_t letters = w.size() > 1 && capital(w[1]) ? 2 : 1;
    if (letters == 2 && w.size() == 2) return false;
    return w.size() - letters <= 3 && std::all_of(w.begin() + static_cast<std::ptrdiff_t>(letters), w.end(), digit);
}

// The role a named point takes where the question writes its name after a
// role word ("from A to B, A = 35 S 18 E, B = ...").
PointRole role_of_name(const std::vector<Token>& tokens, const std::string& name) {
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word || tokens[k].text != name) continue;
        if (k + 1 < tokens.size() && (tokens[k + 1].text == "=" || tokens[k + 1].text == ":")) continue;
        if (is_first_role_word(tokens[k - 1].lower)) return PointRole::First;
        if (is_second_role_word(tokens[k - 1].lower)) return PointRole::Second;
    }
    return PointRole::None;
}

// The role an ordinal point name ("first point", "second point" at `at`) is
// given where the question names it again after a role word: "start =
// second point", "from the second point to the first point". Nothing when
// it is not named again so; a name given two roles gives no role either.
std::optional<PointRole> ordinal_name_role(const std::vector<Token>& tokens, std::size_t at) {
    std::optional<PointRole> found;
    for (std::size_t m = 0; m < tokens.size(); ++m) {
        if (m == at || tokens[m].lower != tokens[at].lower) continue;
        // "the first point", or "the first" alone before "to" or a clause's end ("from the second to the first")
        const bool named = m + 1 == tokens.size() || tokens[m + 1].lower == tokens[at + 1].lower ||
                           tokens[m + 1].kind == TokenKind::Symbol || tokens[m + 1].lower == "to";
        if (!named) continue;
        std::size_t j = m;
        while (j > 0 && (tokens[j - 1].text == "=" || tokens[j - 1].text == ":" || tokens[j - 1].lower == "is" ||
                         tokens[j - 1].lower == "the" || tokens[j - 1].lower == "at")) {
            --j;
        }
        if (j == 0 || tokens[j - 1].kind != TokenKind::Word) continue;
        const std::string& w = tokens[j - 1].lower;
        if (w == "first" || w == "second") continue;
        const PointRole role = is_first_role_word(w)    ? PointRole::First
                               : is_second_role_word(w) ? PointRole::Second
                                                        : PointRole::None;
        if (role == PointRole::None) continue;
        if (found && *found != role) return PointRole::None;
        found = role;
    }
    return found;
}

bool names_a_role(const std::vector<Token>& tokens, std::size_t k);
bool is_place_name(const Token& t);
bool is_filler_before_point(std::string_view w);

// A full stop within an abbreviation of small letters ("i.e.", "e.g."),
// which ends no clause.
bool is_abbreviation_dot(const std::vector<Token>& tokens, std::size_t k) {
    auto small_letter = [&](std::size_t j) {
        return j < tokens.size() && tokens[j].kind == TokenKind::Word && tokens[j].text.size() == 1 &&
               tokens[j].text[0] >= 'a' && tokens[j].text[0] <= 'z';
    };
    if (k == 0 || tokens[k].text != "." || !small_letter(k - 1)) return false;
    return (k >= 2 && tokens[k - 2].text == ".") || (small_letter(k + 1) && k + 2 < tokens.size() && tokens[k + 2].text == ".");
}

// Whether the role word at j is one noun of a thing's name of several
// ("Tower base", "GNSS reference", "antenna mount"): a word of the name
// stands right before it, or a small-letter noun right after it. A noun
// that holds one end of a line of sight ("observer", "target") names the
// role itself.
bool in_compound_name(const std::vector<Token>& tokens, std::size_t j) {
    if (role_of_word(tokens[j].lower, RoleSort::Holder)) return false;
    auto name_word = [&](std::size_t i) {
        const Token& t = tokens[i];
        return t.kind == TokenKind::Word && t.text.size() >= 2 && !is_stop_word(t.lower) && !names_a_role(tokens, i) &&
               !is_filler_before_point(t.lower);
    };
    if (j > 0 && name_word(j - 1)) return true;
    if (j + 1 < tokens.size() && name_word(j + 1)) {
        const std::string& next = tokens[j + 1].text;
        return next[0] >= 'a' && next[0] <= 'z';
    }
    return false;
}

// The role named by the words before the point, back to the previous value
// or the start of the clause, the nearest word first.
PointRole role_before(const std::vector<Token>& tokens, std::size_t first, std::size_t stop, bool& by_noun) {
    std::size_t seen = 0;
    by_noun = false;
    for (std::size_t k = first; k > stop && seen < 6; --k) {
        const Token& t = tokens[k - 1];
        if (t.kind == TokenKind::Symbol && (t.text == "." || t.text == ";" || t.text == "?") &&
            !is_abbreviation_dot(tokens, k - 1)) {
            break;
        }
        // a value between them belongs to the words: "latitude of origin 0
        // ...: project 48.1 N 11.6 E" names no origin point
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List) break;
        if (t.kind != TokenKind::Word) continue;
        // a point named by a letter ("B = 30 S 31 E", "P3: ...") takes the
        // role its name was given
        if (seen == 0 && is_letter_name(t) && k < first &&
            (tokens[k].text == "=" || tokens[k].text == ":")) {
            return role_of_name(tokens, t.text);
        }
        // "Me: 39.7 N ...": the one who writes labels their own position, the
        // end a line is looked along from
        if (seen == 0 && k < first && (tokens[k].text == "=" || tokens[k].text == ":") &&
            one_of(t.lower, {"me", "i", "us", "we", "myself"})) {
            return PointRole::First;
        }
        ++seen;
        // "ENU of 47.1 N 8.2 E": the point a result is asked of, whatever
        // was said before it ("taking ... as the origin, ENU of ...")
        if (seen == 1 && t.lower == "of" && k >= 2 && tokens[k - 2].kind == TokenKind::Word &&
            !names_a_role(tokens, k - 2) && !is_stop_word(tokens[k - 2].lower)) {
            return PointRole::None;
        }
        // "relative to", "with respect to" and "as seen from" name the origin
        if (t.lower == "to" && k >= 2 && (tokens[k - 2].lower == "relative" || tokens[k - 2].lower == "respect")) {
            return PointRole::First;
        }
        // "no false origin" names the false easting and northing, no centre
        const bool false_origin = t.lower == "origin" && k >= 2 && tokens[k - 2].lower == "false";
        if (is_centre_role_at(tokens, k - 1) && !false_origin) return PointRole::Centre;
        // "first point 40 N 10 W" where "start = second point": the ordinal is a name
        if ((t.lower == "first" || t.lower == "second") && k < tokens.size() && tokens[k].lower == "point") {
            if (std::optional<PointRole> named = ordinal_name_role(tokens, k - 1)) return *named;
        }
        // "the far tower": the end of the line away from the one who speaks
        // "..., 95 m as the observer and the tower at ...": said of the point before
        if (role_said_of_value_before(tokens, k - 1, stop)) return PointRole::None;
        const bool far_end = t.lower == "far" && k >= 2 && tokens[k - 2].lower == "the" && k < first &&
                             tokens[k].kind == TokenKind::Word && !is_stop_word(tokens[k].lower);
        if (is_second_role_word(t.lower) || far_end) {
            // "from the balloon at ...": the preposition gives the noun's role
            std::size_t j = k - 1;
            while (j > stop && (tokens[j - 1].lower == "the" || tokens[j - 1].lower == "a" || tokens[j - 1].lower == "an")) --j;
            const bool noun = t.lower != "to" && t.lower != "towards" && t.lower != "toward";
            if (noun && j > stop && tokens[j - 1].lower == "from") return PointRole::First;
            // "relative to the drone at ...": the words make it the origin, whatever the noun
            if (noun && j > stop + 1 && tokens[j - 1].lower == "to" &&
                (tokens[j - 2].lower == "relative" || tokens[j - 2].lower == "respect")) {
                return PointRole::First;
            }
            by_noun = noun && !far_end && in_compound_name(tokens, k - 1);
            return PointRole::Second;
        }
        if (is_first_role_word(t.lower)) {
            // "centred on home port, St John's, 47 N 52 W": a centre word
            // further back names the point, "home" is part of its name
            for (std::size_t j = k - 1; j > stop && seen < 6; --j) {
                const Token& u = tokens[j - 1];
                if (u.kind == TokenKind::Symbol && (u.text == "." || u.text == ";" || u.text == "?")) break;
                if (u.kind == TokenKind::Number || u.kind == TokenKind::List) break;
                if (u.kind != TokenKind::Word) continue;
                ++seen;
                if (is_centre_role_at(tokens, j - 1)) return PointRole::Centre;
                if (is_second_role_word(u.lower) || is_first_role_word(u.lower)) break;
            }
            by_noun = t.lower != "from" && in_compound_name(tokens, k - 1);
            return PointRole::First;
        }
    }
    return PointRole::None;
}

// The role said by the words right after a point, to the end of its clause:
// "46.56 N 8.33 E, h = 1930 m, is my local ENU origin." names the origin. A
// clause that goes on to another value ("..., with the centre at 40 N")
// names that value's role, not this point's.
PointRole role_after(const std::vector<Token>& tokens, std::size_t last) {
    std::size_t seen = 0;
    PointRole role = PointRole::None;
    for (std::size_t k = last + 1; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Symbol && (t.text == "." || t.text == ";" || t.text == "?")) break;
        // "taking 47.1 N 8.2 E, 650 m as the local origin, ENU of ...": a
        // comma after the role word ends the words said of this point
        if (role != PointRole::None && t.text == ",") break;
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return PointRole::None;
        if (t.kind != TokenKind::Word || role != PointRole::None) continue;
        if (++seen > 6 || is_first_role_word(t.lower) || is_second_role_word(t.lower)) return PointRole::None;
        if (is_centre_role_at(tokens, k)) role = PointRole::Centre;
    }
    return role;
}

bool is_filler_before_point(std::string_view w) {
    return w == "at" || w == "is" || w == "located" || w == "lies" || w == "sits" || w == "stands" || w == "position";
}

bool names_a_role(const std::vector<Token>& tokens, std::size_t k) {
    const std::string& w = tokens[k].lower;
    return is_first_role_word(w) || is_second_role_word(w) || is_centre_role_at(tokens, k);
}

// A word written as a place's name: a capital, then small letters.
bool is_place_name(const Token& t) {
    if (t.kind != TokenKind::Word || t.text.size() < 3 || is_stop_word(t.lower)) return false;
    if (t.text[0] < 'A' || t.text[0] > 'Z') return false;
    return std::all_of(t.text.begin() + 1, t.text.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
}

// Whether the word at k links a label to the name it is given: "A is",
// "A =", "A:", "let P be".
bool links_label(const Token& t) { return one_of(t.lower, {"is", "be", "=", ":"}); }

// "A is Berlin (52.5, 13.4)", "let P be Reykjavik (64.15 N 21.94 W)", "WP1
// is Zorvik buoy (50.1 N 5.05 W)", "Q = (...)": the label and the words of
// the name between it and the bracket (or the point) at `open`, or none.
std::vector<std::size_t> label_linked_names(const std::vector<Token>& tokens, std::size_t open) {
    std::size_t k = open;
    std::vector<std::size_t> names;
    while (k > 0 && names.size() < 4 && tokens[k - 1].kind == TokenKind::Word && !links_label(tokens[k - 1]) &&
           !is_stop_word(tokens[k - 1].lower) && !names_a_role(tokens, k - 1) && !is_letter_name(tokens[k - 1])) {
        names.push_back(--k);
    }
    // a name of several words starts with a capital ("Harrow Rock", "Zorvik buoy")
    if (names.size() > 1 && !is_place_name(tokens[names.back()])) return {};
    // "WP1 is the Zorvik buoy": an article between
    if (k > 0 && !names.empty() && one_of(tokens[k - 1].lower, {"the", "a", "an"})) --k;
    if (k < 2 || !links_label(tokens[k - 1]) || !is_letter_name(tokens[k - 2])) return {};
    names.push_back(k - 2);
    return names;
}

// "Berlin (A) 52.5 N 13.4 E", "Berlin (A): ...": the bracketed letter
// before the point at k, and the place's name before the bracket.
std::vector<std::size_t> bracketed_label_names(const std::vector<Token>& tokens, std::size_t k) {
    if (k < 3 || tokens[k - 1].text != ")" || !is_letter_name(tokens[k - 2]) || tokens[k - 3].text != "(") return {};
    std::vector<std::size_t> names{k - 2};
    if (k >= 4 && is_place_name(tokens[k - 4]) && !names_a_role(tokens, k - 4)) names.push_back(k - 4);
    return names;
}

// "WP1 (Zorvik buoy) 50.1 N 5.05 W", "SD3 (WGS84): 31.77 N ...": the letter
// before a bracketed aside that ends right before the point at k.
std::vector<std::size_t> label_before_aside(const std::vector<Token>& tokens, std::size_t k) {
    if (k < 3 || tokens[k - 1].text != ")") return {};
    std::size_t open = k - 1;
    while (open > 0 && k - open < 6 && tokens[open - 1].text != "(") --open;
    if (open < 2 || tokens[open - 1].text != "(" || !is_letter_name(tokens[open - 2])) return {};
    return {open - 2};
}

// The letter name that opens the clause of a point whose bracket or first
// token is at `open`, with no role word nor value between: "WP1 lies off
// Zorvik (...)". None otherwise.
std::optional<std::size_t> clause_opening_letter(const std::vector<Token>& tokens, std::size_t open) {
    for (std::size_t k = open, words = 0; k > 0 && words < 5; --k, ++words) {
        const Token& t = tokens[k - 1];
        if (t.kind != TokenKind::Word || names_a_role(tokens, k - 1)) return std::nullopt;
        const bool opens = k == 1 || one_of(tokens[k - 2].text, {".", ";", ",", ":"}) || tokens[k - 2].lower == "and";
        if (opens) return is_letter_name(t) ? std::optional<std::size_t>(k - 1) : std::nullopt;
    }
    return std::nullopt;
}

// The words that name a point where the question writes "the corner
// reflector on the mast is at 47.35 N 8.49 E": the nouns before the words
// that place it, back to the clause's start or another value.
// With `role_nouns`, a noun that usually gives a role ("balloon",
// "aircraft") is a name too.
std::vector<std::size_t> point_name_words(const std::vector<Token>& tokens, std::size_t first, bool role_nouns = false) {
    std::size_t k = first;
    while (k > 0 && (tokens[k - 1].text == ":" || tokens[k - 1].text == "," || tokens[k - 1].text == "=" ||
                     (tokens[k - 1].kind == TokenKind::Word && is_filler_before_point(tokens[k - 1].lower)))) {
        --k;
    }
    // "A (50 N, 1 W)": the bracket opens the point its name is written before
    if (k == first && k > 1 && tokens[k - 1].text == "(" && is_letter_name(tokens[k - 2])) --k;
    if (std::vector<std::size_t> bracketed = bracketed_label_names(tokens, k); !bracketed.empty()) return bracketed;
    if (std::vector<std::size_t> aside = label_before_aside(tokens, k); !aside.empty()) return aside;
    std::vector<std::size_t> names;
    if (k == first) {
        // "Auckland 36.84 S 174.77 E; Sydney ...": a place's name written
        // right before its point, at the start of its clause
        // "A 50 N 1 W; B ...", "point B 48 N 5 W": a letter that names it
        const bool clause_start = k == 1 || (k > 1 && (tokens[k - 2].text == ";" || tokens[k - 2].text == "." ||
                                                       tokens[k - 2].text == "," || tokens[k - 2].lower == "point"));
        if (k > 0 && (is_place_name(tokens[k - 1]) || is_letter_name(tokens[k - 1])) &&
            !names_a_role(tokens, k - 1) && clause_start) {
            names.push_back(k - 1);
        }
        // "centred on London (51.5, -0.13)": the place's name right before its bracket
        const std::size_t bracket = tokens[k].text.starts_with("(") || k == 0 ? k : k - 1;
        if (names.empty() && bracket > 0 && tokens[bracket].text.starts_with("(") && is_place_name(tokens[bracket - 1]) &&
            !names_a_role(tokens, bracket - 1)) {
            names.push_back(bracket - 1);
        }
        // "A is Berlin (52.5, 13.4)", "B = Paris 48.9 N 2.4 E", "let P be
        // Bergen (60.39 N 5.32 E)": the letter and the place both name it
        const std::size_t open = k > 0 && tokens[k - 1].text == "(" ? k - 1 : k;
        if (std::vector<std::size_t> linked = label_linked_names(tokens, open); !linked.empty()) return linked;
        // "WP1 lies off Zorvik (50.1 N 5.05 W)": the letter that opens the
        // point's clause names it too
        if (const std::optional<std::size_t> opener = clause_opening_letter(tokens, open)) names.push_back(*opener);
        return names;
    }
    for (std::size_t words = 0; k > 0 && words < 5; --k, ++words) {
        const Token& t = tokens[k - 1];
        const bool role_word = role_nouns ? t.lower == "from" || t.lower == "to" : names_a_role(tokens, k - 1);
        if (t.kind != TokenKind::Word || t.lower == "and" || role_word) break;
        // "A is 50 N 1 W", "point B lies at ...": the letter is the whole name
        if (words == 0 && is_letter_name(t)) return {k - 1};
        if (t.text.size() >= 3 && !is_stop_word(t.lower)) names.push_back(k - 1);
    }
    return names;
}

// The role a name written again gives its point by the word right before
// it, where that word is no role word of its own: "set at A", "the bearing
// at A" say where the one who looks or sets out stands. None otherwise.
PointRole mention_role(const std::vector<Token>& tokens, std::size_t k) {
    // "bearing B to A": the name before "to" another name is where the line starts
    if (k + 2 < tokens.size() && one_of(tokens[k + 1].lower, {"to", "towards", "toward"}) &&
        (is_letter_name(tokens[k + 2]) || is_place_name(tokens[k + 2]))) {
        return PointRole::First;
    }
    // "where is the tower base relative to the shack": the name before
    // "relative to" is the point placed about the other
    if (k + 2 < tokens.size() && tokens[k + 2].lower == "to" &&
        (tokens[k + 1].lower == "relative" || tokens[k + 1].lower == "respect")) {
        return PointRole::Second;
    }
    // "the drone is my origin", "B as the start": the role noun the name is said to be
    if (k + 2 < tokens.size() && one_of(tokens[k + 1].lower, {"is", "as", "being", "was"})) {
        std::size_t j = k + 2;
        const bool determiner = j < tokens.size() && one_of(tokens[j].lower, {"my", "the", "our", "your", "a", "an"});
        if (determiner) ++j;
        if (j < tokens.size() && tokens[j].kind == TokenKind::Word && (determiner || tokens[k + 1].lower == "as")) {
            if (is_centre_role_at(tokens, j)) return PointRole::Centre;
            if (is_first_role_word(tokens[j].lower) && tokens[j].lower != "from") return PointRole::First;
            if (is_second_role_word(tokens[j].lower) && tokens[j].lower != "to") return PointRole::Second;
        }
    }
    if (k == 0 || tokens[k - 1].lower != "at") return PointRole::None;
    // "at" before a name that leads to a value ("at A (1, 2)") places it, gives no role
    if (k + 1 < tokens.size() && (tokens[k + 1].kind == TokenKind::Number || tokens[k + 1].text == "(")) {
        return PointRole::None;
    }
    // "ending at A", "starting at B": the role word before "at" says which end
    if (k >= 2 && is_second_role_word(tokens[k - 2].lower)) return PointRole::Second;
    return PointRole::First;
}

bool is_viewing_word(std::string_view w) {
    return w == "seen" || w == "viewed" || w == "observed" || w == "sighted" || w == "looking" || w == "watched" ||
           w == "spotted";
}

// The names of the point whose first token is `first`, as point_name_words
// finds them, or the noun written right before it ("USGS epicentre 37.166 N").
std::vector<std::size_t> names_of_point(const std::vector<Token>& tokens, std::size_t first) {
    std::vector<std::size_t> names = point_name_words(tokens, first);
    if (names.empty() && first > 0 && tokens[first - 1].kind == TokenKind::Word && tokens[first - 1].text.size() >= 4 &&
        !is_stop_word(tokens[first - 1].lower) && !names_a_role(tokens, first - 1) &&
        std::all_of(tokens[first - 1].text.begin(), tokens[first - 1].text.end(),
                    [](char ch) { return ch >= 'a' && ch <= 'z'; })) {
        names.push_back(first - 1);
    }
    return names;
}

// Whether the word at k writes one of the names again (not where they name the point).
bool writes_name_again(const std::vector<Token>& tokens, const std::vector<std::size_t>& names, std::size_t k) {
    if (tokens[k].kind != TokenKind::Word || std::find(names.begin(), names.end(), k) != names.end()) return false;
    // a letter is a name only as written: "A", not the article "a"
    return std::any_of(names.begin(), names.end(), [&](std::size_t n) {
        return is_letter_name(tokens[n]) ? tokens[n].text == tokens[k].text : tokens[n].lower == tokens[k].lower;
    });
}

// The role a name written again at k gives its point: the nearest role word
// among the three words before it ("to see the reflector", "from B to A"),
// or "at" right before it ("set at A"). `by_from` says whether it was "from".
PointRole role_of_mention(const std::vector<Token>& tokens, std::size_t k, bool& by_from) {
    by_from = false;
    if (const PointRole at = mention_role(tokens, k); at != PointRole::None) return at;
    for (std::size_t j = k, words = 0; j > 0 && words < 3; --j) {
        const Token& w = tokens[j - 1];
        if (w.kind != TokenKind::Word) break;
        ++words;
        if (is_first_role_word(w.lower)) {
            by_from = w.lower == "from";
            return PointRole::First;
        }
        // "relative to the shack", "with respect to B": the origin, as the
        // same words before a point say
        if (w.lower == "to" && j >= 2 && (tokens[j - 2].lower == "relative" || tokens[j - 2].lower == "respect")) {
            return PointRole::First;
        }
        if (is_second_role_word(w.lower)) return PointRole::Second;
        if (is_centre_role_at(tokens, j - 1)) return PointRole::Centre;
    }
    return PointRole::None;
}

// The role a point's name is given elsewhere in the question: "the radar
// is at ..., the reflector is at ... to see the reflector" makes the
// reflector the second point. Names given two roles give none.
PointRole role_of_point_name(const std::vector<Token>& tokens, std::size_t first) {
    const std::vector<std::size_t> names = names_of_point(tokens, first);
    PointRole found = PointRole::None;
    // "centred on the epicentre ... its distance from the epicentre": a map's
    // centre is where its distances are measured from
    bool from_only = true;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (!writes_name_again(tokens, names, k)) continue;
        bool by_from = false;
        PointRole role = role_of_mention(tokens, k, by_from);
        if (role == PointRole::First && !by_from) from_only = false;
        if (role == PointRole::None) continue;
        if (found != PointRole::None && found != role) {
            const bool centre_and_from = from_only && (found == PointRole::Centre || role == PointRole::Centre) &&
                                         (found == PointRole::First || role == PointRole::First);
            if (!centre_and_from) return PointRole::Contradicted;
            role = PointRole::Centre;
        }
        found = role;
    }
    return found;
}

// The places a point's names are written again with a role word that
// agrees with the role the point was given ("far from Kyiv" of a map
// centred on Kyiv, "from B to A" of the first and second points): the
// reading took them in with that role.
std::vector<std::size_t> agreeing_role_mentions(const std::vector<Token>& tokens, std::size_t first, PointRole role) {
    std::vector<std::size_t> out;
    if (role == PointRole::None || role == PointRole::Contradicted) return out;
    const std::vector<std::size_t> names = names_of_point(tokens, first);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (!writes_name_again(tokens, names, k)) continue;
        bool by_from = false;
        PointRole said = role_of_mention(tokens, k, by_from);
        // "the dish as seen from ..." makes the dish what is looked at
        std::size_t next = k + 1;
        if (next < tokens.size() && tokens[next].lower == "as") ++next;
        if (said == PointRole::None && next + 1 < tokens.size() && is_viewing_word(tokens[next].lower) &&
            tokens[next + 1].lower == "from") {
            said = PointRole::Second;
        }
        const bool agrees = said == role || (role == PointRole::Centre && said == PointRole::First && by_from);
        if (agrees) out.push_back(k);
    }
    return out;
}

// A name as written, without a possessive "'s" ("the balloon's position").
std::string_view without_possessive(std::string_view w) {
    for (std::string_view s : {"'s", "\u2019s"}) {
        if (w.size() > s.size() && w.substr(w.size() - s.size()) == s) return w.substr(0, w.size() - s.size());
    }
    return w;
}

// The role the question gives a point's name by saying where it is seen
// from: "the dish as seen from the balloon", "viewed from the aircraft",
// "from the balloon's position" make the balloon and the aircraft the
// observer and the dish the target, whatever the nouns usually are. Names
// given two roles give none.
PointRole viewpoint_role(const std::vector<Token>& tokens, std::size_t first) {
    const std::vector<std::size_t> names = point_name_words(tokens, first, true);
    PointRole found = PointRole::None;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word || std::find(names.begin(), names.end(), k) != names.end()) continue;
        const std::string_view name = without_possessive(tokens[k].lower);
        const bool is_name =
            std::any_of(names.begin(), names.end(), [&](std::size_t n) { return tokens[n].lower == name; });
        if (!is_name) continue;
        PointRole role = PointRole::None;
        // "seen from the balloon", "from the balloon's position"
        for (std::size_t j = k, words = 0; j > 0 && words < 3; --j, ++words) {
            const Token& w = tokens[j - 1];
            if (w.kind != TokenKind::Word) break;
            if (w.lower != "from") continue;
            const bool seen = j >= 2 && is_viewing_word(tokens[j - 2].lower);
            std::size_t after = k + 1;
            if (name.size() == tokens[k].lower.size() && after < tokens.size() && tokens[after].lower == "'s") ++after;
            const bool place = name.size() != tokens[k].lower.size() || after != k + 1;
            const bool position = place && after < tokens.size() &&
                                  (tokens[after].lower == "position" || tokens[after].lower == "location" ||
                                   tokens[after].lower == "viewpoint" || tokens[after].lower == "perspective");
            if (seen || position) role = PointRole::First;
            break;
        }
        // "the dish as seen from ..."
        std::size_t next = k + 1;
        if (next < tokens.size() && tokens[next].lower == "as") ++next;
        if (next + 1 < tokens.size() && is_viewing_word(tokens[next].lower) && tokens[next + 1].lower == "from") {
            role = PointRole::Second;
        }
        if (role == PointRole::None) continue;
        if (found != PointRole::None && found != role) return PointRole::None;
        found = role;
    }
    return found;
}

// "aim the camera at the dish at 47.1 N 8.2 E", "must point at the balloon
// at ...": a point that a verb of looking before it in its clause looks at.
bool looked_at(const std::vector<Token>& tokens, std::size_t first) {
    std::size_t words = 0;
    for (std::size_t k = first; k > 0 && words < 8; --k) {
        const Token& t = tokens[k - 1];
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return false;
        if (t.kind == TokenKind::Symbol) {
            if (t.text == "." || t.text == ";" || t.text == "?") return false;
            continue;
        }
        ++words;
        if (t.lower == "from" || t.lower == "and") return false;
        if (t.lower != "at" && t.lower != "towards" && t.lower != "toward") continue;
        // "point the antenna at 52 N 4 E" says where the antenna is: what is
        // looked at is a thing named between the word and its point
        const bool thing_between = std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(k),
                                               tokens.begin() + static_cast<std::ptrdiff_t>(first), [](const Token& u) {
                                                   return u.kind == TokenKind::Word && !is_stop_word(u.lower);
                                               });
        if (!thing_between) continue;
        for (std::size_t j = k - 1, verb_words = 0; j > 0 && verb_words < 4; --j, ++verb_words) {
            if (tokens[j - 1].kind != TokenKind::Word) break;
            if (is_looking_verb(tokens, j - 1)) return true;
        }
    }
    return false;
}

// "the balloon at 47.3 N 8.5 E, 12000 m, must aim its camera at ...", "the
// tower at ... sees ...": the point whose clause goes on to a verb of
// looking is the one that looks.
bool looks_from(const std::vector<Token>& tokens, std::size_t last) {
    std::size_t words = 0;
    for (std::size_t k = last + 1; k < tokens.size() && words < 5; ++k) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return false;
        if (t.kind == TokenKind::Symbol) {
            if (t.text == "." || t.text == ";" || t.text == "?" || t.text == ":") return false;
            continue;
        }
        ++words;
        if (t.lower == "and" || t.lower == "from" || t.lower == "to") return false;
        if (is_looking_verb(tokens, k)) return true;
    }
    return false;
}

// The point's names as written, for a message: "A", "the dish".
std::string written_name(const std::vector<Token>& tokens, std::size_t first) {
    std::vector<std::size_t> names = point_name_words(tokens, first);
    std::sort(names.begin(), names.end());
    std::string out;
    for (std::size_t k : names) out += (out.empty() ? "" : " ") + tokens[k].text;
    return out.empty() ? "a point" : "'" + out + "'";
}

// A letter name written right after a role word ("from WP2", "to B")
// where some point took its place by the order written, not by a role, and
// no point carries that name: the role said is not read. Its token, or none.
std::optional<std::size_t> role_of_unnamed_label(const std::vector<Token>& tokens,
                                                 const std::vector<StatedPoint>& points) {
    if (std::none_of(points.begin(), points.end(), [](const StatedPoint& p) { return p.role == PointRole::None; })) {
        return std::nullopt;
    }
    std::vector<std::string> carried;
    for (const StatedPoint& p : points) {
        for (std::size_t n : names_of_point(tokens, p.first)) carried.push_back(tokens[n].text);
    }
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        if (!is_letter_name(tokens[k]) || tokens[k].text == "I") continue;
        if (!is_first_role_word(tokens[k - 1].lower) && !is_second_role_word(tokens[k - 1].lower)) continue;
        if (std::find(carried.begin(), carried.end(), tokens[k].text) == carried.end()) return k;
    }
    return std::nullopt;
}

// The role of the thing whose height is read after a point ("..., antenna at
// 1528 m ellipsoidal height"), where its noun gives one.
PointRole role_of_height_holder(const std::vector<Token>& tokens, const StatedPoint& p) {
    for (std::size_t k : p.height_tokens) {
        if (k + 1 >= tokens.size() || tokens[k + 1].lower != "at" || tokens[k].kind != TokenKind::Word) continue;
        if (is_first_role_word(tokens[k].lower)) return PointRole::First;
        if (is_second_role_word(tokens[k].lower)) return PointRole::Second;
    }
    return PointRole::None;
}

// The role the question gives the point's name, its role nouns included,
// where it writes the name again ("from the reference", "relative to the
// shack"); none when it gives none or two.
PointRole role_said_of_name(const std::vector<Token>& tokens, std::size_t first, std::vector<std::size_t>* mentions = nullptr) {
    const std::vector<std::size_t> names = point_name_words(tokens, first, true);
    PointRole found = PointRole::None;
    std::vector<std::size_t> said_at;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (!writes_name_again(tokens, names, k)) continue;
        // a name of several words is written again at its last word
        if (k + 1 < tokens.size() && writes_name_again(tokens, names, k + 1)) continue;
        bool by_from = false;
        std::size_t start = k;
        while (start > 0 && writes_name_again(tokens, names, start - 1)) --start;
        PointRole said = role_of_mention(tokens, start, by_from);
        // "the tower base relative to": the last word of the name before "relative to"
        if (said == PointRole::None) said = mention_role(tokens, k);
        if (said == PointRole::None) continue;
        if (found != PointRole::None && found != said) return PointRole::None;
        found = said;
        for (std::size_t j = start; j <= k; ++j) said_at.push_back(j);
    }
    if (mentions) *mentions = std::move(said_at);
    return found;
}

// The roles the points keep once a noun's role gives way: where two points
// would take one pair, one by the words said of it and the other only by a
// noun of its name, the noun's is no role ("Shack (origin): ... Tower base:
// ..."). Points of one role by nouns alone, or by words alone, keep them,
// and the question stays refused.
std::vector<PointRole> roles_after_nouns_give_way(const std::vector<StatedPoint>& points, bool local_frame) {
    std::vector<PointRole> roles;
    for (const StatedPoint& p : points) roles.push_back(p.role);
    // in a local frame an origin is the first point, the one looked from
    auto slot = [&](PointRole r) { return local_frame && r == PointRole::Centre ? PointRole::First : r; };
    for (PointRole r : {PointRole::First, PointRole::Second, PointRole::Centre}) {
        std::size_t said = 0, by_noun = 0;
        for (const StatedPoint& p : points) {
            if (slot(p.role) != r) continue;
            ++(p.noun_role ? by_noun : said);
        }
        if (said != 1 || by_noun == 0) continue;
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (slot(points[k].role) == r && points[k].noun_role) roles[k] = PointRole::None;
        }
    }
    return roles;
}

bool ends_sentence(const std::vector<Token>& tokens, std::size_t k) {
    return tokens[k].kind == TokenKind::Symbol && (tokens[k].text == "." || tokens[k].text == ";" || tokens[k].text == "?") &&
           !is_abbreviation_dot(tokens, k);
}

// The latitudes and longitudes written alone in the point's sentence (no
// other of their axis beside them) whose value is the point's own on that
// axis: the point's coordinate said twice. The tokens of each, and the
// first token of the nearest one before the point with only words between.
struct Restated {
    std::vector<std::size_t> tokens;
    std::optional<std::size_t> opens_clause;
};
Restated restated_coordinates(const std::vector<Token>& tokens, const TokenMarks& used, const StatedPoint& p,
                              std::size_t stop) {
    Restated out;
    std::size_t begin = p.first, end = last_token(p) + 1;
    while (begin > stop && !ends_sentence(tokens, begin - 1)) --begin;
    while (end < tokens.size() && !ends_sentence(tokens, end)) ++end;
    auto is_coordinate = [&](std::size_t k) {
        return k < tokens.size() && tokens[k].kind == TokenKind::Number && hemisphere_at(tokens, k).has_value();
    };
    // the end of the coordinate at k, and whether another stands beside it
    auto follows = [&](std::size_t e) { return is_coordinate(e) || (e < tokens.size() && tokens[e].text == "," && is_coordinate(e + 1)); };
    auto paired = [&](std::size_t k) {
        if (follows(hemisphere_at(tokens, k)->end)) return true;
        for (std::size_t j = k >= 5 ? k - 5 : 0; j < k; ++j) {
            if (!is_coordinate(j)) continue;
            const std::size_t e = hemisphere_at(tokens, j)->end;
            if (e == k || (e + 1 == k && tokens[e].text == ",")) return true;
        }
        return false;
    };
    auto restates = [&](std::size_t k) {
        const Hemisphere h = *hemisphere_at(tokens, k);
        const double value = h.sign * tokens[k].value;
        if (paired(k) || (h.axis == 'a' ? value != p.lat : value != p.lon)) return false;
        for (std::size_t j = k; j < h.end; ++j) out.tokens.push_back(j);
        return true;
    };
    bool numbers_between = false;
    for (std::size_t k = p.first; k-- > begin;) {
        if (tokens[k].kind != TokenKind::Number && tokens[k].kind != TokenKind::List) continue;
        if (is_coordinate(k) && !used[k] && restates(k) && !numbers_between) out.opens_clause = k;
        numbers_between = true;
    }
    for (std::size_t k = last_token(p) + 1; k < end; ++k) {
        if (is_coordinate(k) && !used[k]) restates(k);
    }
    return out;
}

// With `restatements`, a latitude or longitude alone that says a point's
// coordinate again is read with it: only where the capability takes no
// angle but those of its points' pairs, so that no other input could be
// the one it gives ("... 60 N 25 E with true scale at 60 N").
std::vector<StatedPoint> stated_points(const AskIndex& index, const std::vector<Token>& tokens,
                                       const TokenMarks& used, bool restatements = false) {
    std::vector<StatedPoint> points;
    TokenMarks read = used;  // the tokens of the points found so far too
    std::size_t t = 0, stop = 0;
    while (t < tokens.size()) {
        if (used[t]) {
            ++t;
            continue;
        }
        std::optional<StatedPoint> p = labelled_point(tokens, t);
        if (!p) p = lettered_point(tokens, t);
        if (!p) p = bracketed_point(index, tokens, t);
        if (!p) p = bare_triple(index, tokens, t);
        if (!p) p = degree_pair(tokens, t);
        bool free = p && std::none_of(p->tokens.begin(), p->tokens.end(), [&](std::size_t k) { return used[k]; });
        if (!free || std::fabs(p->lat) > 90.0 || std::fabs(p->lon) > 360.0) {
            ++t;
            continue;
        }
        const Restated again = restatements ? restated_coordinates(tokens, read, *p, stop) : Restated{};
        p->restated = again.tokens;
        p->role = role_before(tokens, again.opens_clause.value_or(p->first), stop, p->noun_role);
        if (p->centre_only && p->role != PointRole::Centre) {
            ++t;
            continue;
        }
        read_height_after(index, tokens, used, *p);
        // who looks and what is looked at outweigh what a noun usually is
        if (p->role != PointRole::Centre) {
            const bool at = looked_at(tokens, p->first), from = looks_from(tokens, last_token(*p));
            if (at || from) {
                p->role = at && from ? PointRole::Contradicted : at ? PointRole::Second : PointRole::First;
                p->noun_role = false;
            }
        }
        // where a point is seen from outweighs what its noun usually is
        if (p->role != PointRole::Centre && p->role != PointRole::Contradicted) {
            if (const PointRole seen = viewpoint_role(tokens, p->first); seen != PointRole::None) {
                p->role = seen;
                p->noun_role = false;
            }
        }
        if (const std::optional<WordRole> as = role_said_as_after(tokens, last_token(*p)); as && p->role == PointRole::None) {
            p->role = *as == WordRole::First ? PointRole::First : *as == WordRole::Second ? PointRole::Second : PointRole::Centre;
        }
        if (p->role == PointRole::None) p->role = role_after(tokens, last_token(*p));
        if (p->role == PointRole::None) p->role = role_of_point_name(tokens, p->first);
        if (p->role == PointRole::None) {
            // "..., antenna at 1528 m ellipsoidal height": the thing whose
            // height the point carries names its role as a noun does
            p->role = role_of_height_holder(tokens, *p);
            p->noun_role = p->role != PointRole::None;
        }
        // a noun's role that the point's name is given again in so many
        // words ("offsets ... from the reference", "the tower base relative
        // to the shack") is said, not guessed: the words' role holds
        std::vector<std::size_t> said_mentions;
        if (p->noun_role) {
            if (const PointRole said = role_said_of_name(tokens, p->first, &said_mentions); said != PointRole::None) {
                p->role = said;
                p->noun_role = false;
            }
        } else if (p->role == PointRole::Second && p->first > 0 && is_second_role_word(tokens[p->first - 1].lower)) {
            // "the drone 53.41 N ..., relative to the drone": the noun that named
            // the point's role is written again where the origin is named
            const std::string& noun = tokens[p->first - 1].lower;
            for (std::size_t k = p->first + 1; k < tokens.size(); ++k) {
                if (tokens[k].lower != noun) continue;
                std::size_t j = k;
                while (j > 0 && one_of(tokens[j - 1].lower, {"the", "a", "an", "my", "our"})) --j;
                if (j >= 2 && tokens[j - 1].lower == "to" &&
                    (tokens[j - 2].lower == "relative" || tokens[j - 2].lower == "respect")) {
                    p->role = PointRole::Contradicted;
                    break;
                }
            }
        }
        if (p->role == PointRole::Contradicted) p->name = written_name(tokens, p->first);
        p->role_mentions = agreeing_role_mentions(tokens, p->first, p->role);
        p->role_mentions.insert(p->role_mentions.end(), said_mentions.begin(), said_mentions.end());
        stop = last_token(*p) + 1;
        t = stop;
        for (std::size_t j : p->tokens) read[j] = TokenUse::Input;
        points.push_back(std::move(*p));
    }
    return points;
}

// Which pair each point fills, or nothing when the points and pairs do not
// match one to one.
std::optional<std::vector<std::size_t>> place_points(const std::vector<StatedPoint>& points,
                                                     const std::vector<CoordinatePair>& pairs) {
    if (points.empty() || points.size() > pairs.size()) return std::nullopt;
    const bool local_frame = std::any_of(pairs.begin(), pairs.end(), [](const CoordinatePair& c) { return c.origin && c.h; });
    const bool map_centre = std::any_of(pairs.begin(), pairs.end(), [](const CoordinatePair& c) { return c.origin && !c.h; });
    std::vector<std::size_t> placed(points.size(), pairs.size());
    std::vector<bool> taken(pairs.size(), false);
    const std::vector<PointRole> roles = roles_after_nouns_give_way(points, local_frame);
    auto role_of_pair = [&](std::size_t i) {
        if (pairs[i].origin) return PointRole::First;
        if (local_frame) return PointRole::Second;
        if (pairs.size() == 1) return PointRole::None;
        return i == 0 ? PointRole::First : PointRole::Second;
    };
    // A centre word names a map's centre or a local frame's origin, and
    // elsewhere the first point ("from the centre 45 N 7 E to ..."). Only a
    // centre word names a map's centre; the projected point may carry any
    // other role word ("the station at ...").
    auto fits_role = [&](std::size_t i, PointRole role) {
        if (pairs[i].origin && !pairs[i].h) return role == PointRole::Centre;
        if (map_centre) return role != PointRole::Centre;
        if (role == PointRole::Centre) return role_of_pair(i) == PointRole::First;
        return role_of_pair(i) == role;
    };
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (roles[k] == PointRole::None) continue;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            if (taken[i] || !fits_role(i, roles[k])) continue;
            placed[k] = i;
            taken[i] = true;
            break;
        }
        if (placed[k] == pairs.size() && pairs.size() > 1) return std::nullopt;  // two points of one role
    }
    // a local frame's target named and one point left for its one pair
    // left: that point is the observer ("a jet over ..." beside the place
    // where I stand)
    const std::size_t unnamed = static_cast<std::size_t>(std::count(placed.begin(), placed.end(), pairs.size()));
    const std::size_t free_pairs = static_cast<std::size_t>(std::count(taken.begin(), taken.end(), false));
    const bool observer_left = local_frame && unnamed == 1 && free_pairs == 1 && points.size() == pairs.size();
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (placed[k] != pairs.size()) continue;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            // only a role word names a local frame's origin, or the target's
            if (taken[i] || (pairs[i].origin && !(observer_left && pairs[i].h))) continue;
            placed[k] = i;
            taken[i] = true;
            break;
        }
        if (placed[k] == pairs.size()) return std::nullopt;
    }
    return placed;
}

// Whether the question says its bracketed pairs are latitude first ("as
// lat, lon pairs", "latitude/longitude (52.2, 0.11)") and nowhere longitude first.
bool says_latitude_first(const std::vector<Token>& tokens) {
    bool lat_first = false;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        const std::string& a = tokens[k].lower;
        std::size_t j = k + 1;
        if (tokens[j].text == "," || tokens[j].text == "/" || tokens[j].lower == "and") ++j;
        if (j >= tokens.size()) break;
        const std::string& b = tokens[j].lower;
        if (is_lat_label(a) && is_lon_label(b)) lat_first = true;
        if (is_lon_label(a) && is_lat_label(b)) return false;
    }
    return lat_first;
}

bool is_east_first(const std::string& a, const std::string& b) {
    return (a == "e" && b == "n") || (a == "easting" && b == "northing") || (a == "east" && b == "north");
}

// Whether the question says its pairs are longitude first: "lon/lat",
// "longitude, latitude", "x/y", "(x, y)", "(E, N)".
bool says_longitude_first(const std::vector<Token>& tokens) {
    return some_label_pair(tokens, [](const std::string& a, const std::string& b) {
        return (is_lon_label(a) && is_lat_label(b)) || (a == "x" && b == "y") || is_east_first(a, b);
    });
}

// Corners written as bare pairs, one after another with semicolons between:
// "51.5000,-0.1200; 51.5030,-0.1150; 51.5010,-0.1080". Only one such run, of
// three pairs or more, each pair a number, a comma and a number, or every
// pair two numbers with a blank between ("46.201 6.14; 46.208 6.151; ...").
struct BarePairRun {
    std::vector<std::pair<double, double>> pairs;
    std::vector<std::size_t> tokens;
};

// Whether the question says its pairs are on the Earth: a latitude or
// longitude, an ellipsoid or a geodesic named ("(WGS84)"); bare pairs are
// otherwise as likely a plane's x and y.
bool says_geographic(const std::vector<Token>& tokens) {
    return std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
        const std::string& w = t.lower;
        return is_lat_label(w) || is_lon_label(w) || w == "wgs84" || w == "grs80" || w == "ellipsoid" ||
               w == "ellipsoidal" || w == "geodesic" || w == "latitudes" || w == "longitudes";
    });
}

std::optional<BarePairRun> semicolon_pairs(const std::vector<Token>& tokens, const TokenMarks& used) {
    if (!says_geographic(tokens)) return std::nullopt;
    std::optional<BarePairRun> found;
    for (std::size_t t = 0; t + 2 < tokens.size();) {
        BarePairRun run;
        std::size_t k = t;
        // each pair written one way: "51.5,-0.12" or "51.5 -0.12"
        std::optional<bool> blank;
        while (k + 1 < tokens.size() && !used[k] && tokens[k].kind == TokenKind::Number) {
            const bool comma = k + 2 < tokens.size() && !used[k + 2] && tokens[k + 1].text == "," &&
                               tokens[k + 2].kind == TokenKind::Number;
            const bool spaced = !used[k + 1] && tokens[k + 1].kind == TokenKind::Number && tokens[k + 1].space_before;
            if ((!comma && !spaced) || (blank && *blank != !comma)) break;
            blank = !comma;
            const std::size_t second = comma ? k + 2 : k + 1;
            run.pairs.emplace_back(tokens[k].value, tokens[second].value);
            for (std::size_t j = k; j <= second; ++j) run.tokens.push_back(j);
            k = second + 1;
            if (k < tokens.size() && tokens[k].text == ";") {
                run.tokens.push_back(k);
                ++k;
            } else {
                break;
            }
        }
        // a run stands alone: no number written on to either end of it
        const bool alone = (t == 0 || tokens[t - 1].kind != TokenKind::Number) &&
                           (k >= tokens.size() || tokens[k].kind != TokenKind::Number);
        if (run.pairs.size() >= 3 && alone) {
            if (found) return std::nullopt;  // two runs: which are the corners is not said
            found = std::move(run);
        }
        t = std::max(k, t + 1);
    }
    return found;
}

// Whether the question as typed says its pairs are longitude first
// ("(lon, lat)", "in lon/lat", "longitude, latitude"), wherever it says so.
// An order in brackets set before the pairs ("(x, y) = (2.35, 48.85)",
// "(E, N): 13.37, 52.51") says the same; "x and y" alone is what is asked.
bool typed_longitude_first(const std::vector<Token>& tokens) {
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        std::size_t j = k + 1;
        if (tokens[j].text == "," || tokens[j].text == "/" || tokens[j].lower == "and") ++j;
        if (j >= tokens.size()) break;
        const std::string& a = tokens[k].lower;
        const std::string& b = tokens[j].lower;
        if (is_lon_label(a) && is_lat_label(b)) return true;
        const bool declared = k > 0 && tokens[k - 1].text == "(" && j + 2 < tokens.size() && tokens[j + 1].text == ")" &&
                              (tokens[j + 2].text == "=" || tokens[j + 2].text == ":");
        if (declared && ((a == "x" && b == "y") || is_east_first(a, b))) return true;
    }
    return false;
}

// Whether a pair of plain numbers, bare or in brackets, is left in the
// question as read: a pair whose order only the convention gives.
bool bare_pair_left(const std::vector<Token>& tokens, const std::vector<bool>& pasted) {
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (pasted[k]) continue;
        if (tokens[k].kind == TokenKind::List && two_number_list(tokens[k])) return true;
        if (k + 2 < tokens.size() && tokens[k].kind == TokenKind::Number && tokens[k + 1].text == "," &&
            tokens[k + 2].kind == TokenKind::Number && !hemisphere_at(tokens, k) && !hemisphere_at(tokens, k + 2) &&
            !pasted[k + 2]) {
            return true;
        }
    }
    return false;
}

}  // namespace

void check_unnamed_centre(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<CoordinatePair> pairs = coordinate_pairs(c.procedure);
    const auto centre = std::find_if(pairs.begin(), pairs.end(), [](const CoordinatePair& p) { return p.origin && !p.h; });
    if (centre == pairs.end() || !s.filled.count(centre->lat->symbol)) return;
    const bool other_filled = std::any_of(pairs.begin(), pairs.end(), [&](const CoordinatePair& p) {
        return &p != &*centre && s.filled.count(p.lat->symbol);
    });
    if (!other_filled) return;
    const bool named = std::any_of(c.tokens.begin(), c.tokens.end(), [&](const Token& t) {
        return is_centre_role_at(c.tokens, static_cast<std::size_t>(&t - c.tokens.data())) || t.lower == centre->lat->symbol || t.lower == centre->lon->symbol ||
               t.lower == "lat_0" || t.lower == "lon_0" || t.lower == "pole";
    });
    if (!named) {
        s.candidate.doubt.push_back("the question does not say which point is the map's centre");
        for (const CoordinatePair& p : pairs) {  // left out of the form rather than perhaps swapped
            s.filled.erase(p.lat->symbol);
            s.filled.erase(p.lon->symbol);
        }
        return;
    }
    // a bare pair right after a centre word ("centred on 51.5, -0.13") is the centre
    const InputValue& lat0 = s.filled.at(centre->lat->symbol);
    if (lat0.kind() != InputValue::Kind::Float) return;
    const std::vector<Token>& t = c.tokens;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (!is_centre_role_at(t, k)) continue;
        for (std::size_t j = k + 1; j < t.size() && j <= k + 4; ++j) {
            if (t[j].kind != TokenKind::Number) continue;
            const bool bare_pair = j + 2 < t.size() && t[j + 1].text == "," && t[j + 2].kind == TokenKind::Number &&
                                   !hemisphere_at(t, j) && !hemisphere_at(t, j + 2);
            if (bare_pair && t[j].value != lat0.as_float()) {
                s.candidate.doubt.push_back("the point after '" + t[k].text + "' is not read as the map's centre");
            }
            return;
        }
    }
}

void check_pair_order(ValueReaderState& s, const ReaderContext& c) {
    std::vector<CoordinatePair> pairs = coordinate_pairs(c.procedure);
    const bool filled = std::any_of(pairs.begin(), pairs.end(), [&](const CoordinatePair& p) {
        return s.filled.count(p.lat->symbol) || s.filled.count(p.lon->symbol);
    });
    if (!filled) return;
    const std::vector<Token> typed = c.text.empty() ? c.tokens : tokenize_text(c.text);
    if (!typed_longitude_first(typed) || !bare_pair_left(c.tokens, s.pasted)) return;
    // a label written once beside one pair, or after them all: which pairs
    // it orders is not said, and a point read the wrong way round is wrong
    s.candidate.doubt.push_back("the question says longitude first, and not of every point");
    for (const CoordinatePair& p : pairs) {  // left out of the form rather than perhaps swapped
        s.filled.erase(p.lat->symbol);
        s.filled.erase(p.lon->symbol);
    }
}

bool place_bare_vertices(ValueReaderState& s, const ReaderContext& c, const std::vector<std::pair<double, double>>& pairs) {
    const ProcedureInput* lats = input_named(c.procedure, "lats");
    const ProcedureInput* lons = input_named(c.procedure, "lons");
    if (!lats || !lons || lats->type != "vector" || lons->type != "vector" || s.filled.count("lats") ||
        s.filled.count("lons") || pairs.size() < 3 || !says_geographic(c.tokens)) {
        return false;
    }
    const bool lon_first = says_longitude_first(c.tokens);
    JsonValue lat_list = json_array(), lon_list = json_array();
    for (auto [a, b] : pairs) {
        const double lat = lon_first ? b : a, lon = lon_first ? a : b;
        if (std::fabs(lat) > 90.0 || std::fabs(lon) > 360.0) return false;
        json_push(lat_list, json_from_f64(lat));
        json_push(lon_list, json_from_f64(lon));
    }
    s.filled.insert_or_assign(lats->symbol, InputValue::json(std::move(lat_list)));
    s.filled.insert_or_assign(lons->symbol, InputValue::json(std::move(lon_list)));
    return true;
}

void read_stated_vertices(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* lats = input_named(c.procedure, "lats");
    const ProcedureInput* lons = input_named(c.procedure, "lons");
    if (!lats || !lons || lats->type != "vector" || lons->type != "vector" || s.filled.count("lats") ||
        s.filled.count("lons")) {
        return;
    }
    std::vector<StatedPoint> points = stated_points(c.index, c.tokens, s.used);
    if (points.empty()) {
        std::optional<BarePairRun> run = semicolon_pairs(c.tokens, s.used);
        if (!run || !place_bare_vertices(s, c, run->pairs)) return;
        for (std::size_t j : run->tokens) s.used[j] = TokenUse::Input;
        return;
    }
    if (points.size() < 3) return;
    const bool bracketed_in_order = says_latitude_first(c.tokens);
    for (const StatedPoint& p : points) {
        // a point in brackets is latitude first only where the question says so
        const bool bracketed = c.tokens[p.first].kind == TokenKind::List || c.tokens[p.first].text == "(";
        if ((bracketed && !bracketed_in_order) || !p.height.empty()) return;
    }
    JsonValue lat_list = json_array(), lon_list = json_array();
    for (const StatedPoint& p : points) {
        json_push(lat_list, json_from_f64(p.lat));
        json_push(lon_list, json_from_f64(p.lon));
    }
    s.filled.insert_or_assign(lats->symbol, InputValue::json(std::move(lat_list)));
    s.filled.insert_or_assign(lons->symbol, InputValue::json(std::move(lon_list)));
    for (const StatedPoint& p : points) {
        for (std::size_t j : p.tokens) s.used[j] = TokenUse::Input;
    }
}

// A latitude or longitude left in the question beside the points read:
// a number with its hemisphere or after its label ("over 63 W (latitude 0°").
bool coordinate_left(const std::vector<Token>& tokens, const TokenMarks& used) {
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (used[k] || tokens[k].kind != TokenKind::Number) continue;
        if (hemisphere_at(tokens, k)) return true;
        std::size_t b = k;
        if (b > 0 && (tokens[b - 1].text == "=" || tokens[b - 1].text == ":")) --b;
        if (b > 0 && (is_lat_label(tokens[b - 1].lower) || is_lon_label(tokens[b - 1].lower))) return true;
    }
    return false;
}

void read_stated_points(ValueReaderState& s, const ReaderContext& c) {
    std::vector<CoordinatePair> pairs = coordinate_pairs(c.procedure);
    std::erase_if(pairs, [&](const CoordinatePair& p) { return s.filled.count(p.lat->symbol) || s.filled.count(p.lon->symbol); });
    if (pairs.empty()) return;
    // every input in degrees is one of the pairs' latitudes and longitudes
    const bool only_pairs = std::all_of(c.procedure.inputs.begin(), c.procedure.inputs.end(), [&](const ProcedureInput& in) {
        if (in.meaning.find("degrees") == std::string::npos && !in.symbol.starts_with("lat") && !in.symbol.starts_with("lon")) {
            return true;
        }
        return std::any_of(pairs.begin(), pairs.end(), [&](const CoordinatePair& p) { return p.lat == &in || p.lon == &in; });
    });
    std::vector<StatedPoint> points = stated_points(c.index, c.tokens, s.used, only_pairs);
    for (const StatedPoint& p : points) {
        if (p.role != PointRole::Contradicted) continue;
        // neither role is read: both are said
        s.candidate.doubt.push_back("the question gives " + p.name + " two roles");
        return;
    }
    std::optional<std::vector<std::size_t>> placed = place_points(points, pairs);
    if (!placed && points.size() == 2 && pairs.size() == 2 &&
        std::all_of(points.begin(), points.end(), [](const StatedPoint& p) { return p.role == PointRole::None; })) {
        // "OP ... h 640 m; TGT ... h 1120 m": each point named by a code alone, written in the order of its role
        const std::size_t firsts[] = {points[0].first, points[1].first};
        if (coded_in_written_order(c.tokens, firsts)) {
            points[0].role = PointRole::First;
            points[1].role = PointRole::Second;
            placed = place_points(points, pairs);
        }
    }
    if (!placed) return;
    if (const std::optional<std::size_t> said = role_of_unnamed_label(c.tokens, points)) {
        // "WP1 lies off Zorvik (...), ... from WP2 to WP1": the roles are said
        // of labels no point was found to carry, and the order written is no role
        s.candidate.doubt.push_back("'" + c.tokens[*said].text + "' is given a role ('" + c.tokens[*said - 1].text + " " +
                                    c.tokens[*said].text + "') and no point is read as " + c.tokens[*said].text +
                                    ": name each point as 'A = ...'");
        return;
    }
    // A point without a role word takes the target of a local frame; when
    // the observer is written some other way, which is which is not said.
    const bool origin_by_point = std::any_of(placed->begin(), placed->end(), [&](std::size_t i) { return pairs[i].origin; });
    const bool unnamed_target = std::any_of(points.begin(), points.end(), [](const StatedPoint& p) { return p.role == PointRole::None; });
    const bool local_frame = std::any_of(pairs.begin(), pairs.end(), [](const CoordinatePair& p) { return p.origin && p.h; });
    if (local_frame && !origin_by_point && unnamed_target) {
        TokenMarks used = s.used;
        for (const StatedPoint& p : points) {
            for (std::size_t j : p.tokens) used[j] = TokenUse::Input;
        }
        if (coordinate_left(c.tokens, used)) {
            // which point is which is a guess: the form is better without the points than with them swapped
            s.candidate.doubt.push_back("the question does not say which point is the observer");
            for (const StatedPoint& p : points) {
                for (std::size_t j : p.tokens) s.used[j] = TokenUse::SetAside;
            }
            return;
        }
    }
    for (std::size_t k = 0; k < points.size(); ++k) {
        const StatedPoint& p = points[k];
        const CoordinatePair& pair = pairs[(*placed)[k]];
        s.filled.insert_or_assign(pair.lat->symbol, InputValue::real(p.lat));
        s.filled.insert_or_assign(pair.lon->symbol, InputValue::real(p.lon));
        if (!p.height.empty()) {
            const Dimension* dim = pair.h ? kind_dimension(c.pack, pair.h->kind) : nullptr;
            if (dim && p.height_dim && dimension_eq(*p.height_dim, *dim) && !s.filled.count(pair.h->symbol)) {
                s.filled.insert_or_assign(pair.h->symbol, InputValue::text(p.height));
                for (std::size_t j : p.height_tokens) s.used[j] = TokenUse::Input;
            }
        }
        for (std::size_t j : p.tokens) s.used[j] = TokenUse::Input;
        for (std::size_t j : p.restated) {
            if (!s.used[j]) s.used[j] = TokenUse::Input;
        }
        for (std::size_t j : p.role_mentions) {
            if (!s.used[j]) s.used[j] = TokenUse::Input;
        }
    }
}

}  // namespace qv
