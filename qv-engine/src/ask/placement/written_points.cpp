// The forms a stated point is written in: labelled by axis, with hemisphere
// letters, in brackets, as a bare triple with its height, in degrees; and
// the height written after a point.
#include "qv-engine/src/ask/placement/point_reading.hpp"

#include <algorithm>
#include <optional>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/role_words.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/placement/across_words.hpp"
#include "qv-engine/src/ask/placement/label_pairs.hpp"
#include "qv-engine/src/ask/placement/point_codes.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

namespace {

bool is_number_input(const ProcedureInput* in) { return in && (in->type == "number" || in->type.empty()); }

bool is_degree_mark(std::string_view t) { return t == "\u00b0" || t == "\u00ba"; }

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

}  // namespace

const ProcedureInput* input_named(const Procedure& p, std::string_view symbol) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.symbol == symbol) return &in;
    }
    return nullptr;
}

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
        const bool label = is_height_label(w);
        labelled = labelled || label || w == "ellipsoidal";
        // "..., antenna at 1528 m ellipsoidal height": a noun before "at" names
        // the thing on the point whose height follows; read only where the
        // words after the length say it is a height, as a hedge is
        const bool holder = tokens[k].kind == TokenKind::Word && k + 1 < tokens.size() &&
                            tokens[k + 1].lower == "at" && !is_stop_word(w) && !hemisphere_at(tokens, k) &&
                            w.size() > 1;
        held = held || holder;
        const bool hedge = holder || one_of(w, {"about", "approximately", "roughly", "around", "you're", "i'm", "we're", "it's"});
        if (!label && w != "at" && w != "of" && w != "ellipsoidal" && w != "=" && w != ":" && !hedge) {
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

}  // namespace qv
