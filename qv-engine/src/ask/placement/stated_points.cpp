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
#include "qv-engine/src/ask/placement/label_pairs.hpp"
#include "qv-engine/src/ask/placement/point_codes.hpp"
#include "qv-engine/src/ask/placement/point_reading.hpp"
#include "qv-engine/src/ask/placement/roles_said_after.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

namespace {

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
        // a run stands alone: no number written on to either end of it, nor
        // a pair before its first separator ("latitud 41.81, longitud -2.44;
        // 41.82, -2.43; ...": the first corner is written otherwise)
        const bool alone = (t == 0 || (tokens[t - 1].kind != TokenKind::Number && tokens[t - 1].text != ";")) &&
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
