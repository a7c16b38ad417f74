#include "qv-engine/src/ask/choosing/named_variants.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "qv-engine/src/ask/choosing/negations.hpp"

namespace qv {

namespace {

// One name people give a method, a variant or a convention. `phrases` are
// its spellings, '|' between them, matched word by word in normal form
// (hyphens and dashes between words dropped: "Gi-star" is "Gi star").
// `answered_by`: the capabilities that compute it (keys, ' ' between them);
// empty when none does. `rivals`: the capabilities that read the same
// values and must not answer it; "*" for every capability not answering it.
// `choice`: "symbol=choice" that it selects in the capability answering it.
// `convention`: a way of reading the values rather than a result computed.
// `weighted_edges`: it holds only where the network's edges carry lengths
// ("counting links" on edges with no lengths is what is computed anyway).
// A spelling's word "#" stands for any number ("3 legs of 2.5 km").
struct NamedVariant {
    std::string_view phrases;
    std::string_view answered_by;
    std::string_view rivals;
    std::string_view name;
    std::string_view choice = {};
    bool convention = false;
    bool weighted_edges = false;
};

constexpr std::string_view kMoranFamily = "geo_morans_i geo_local_morans_i geo_bivariate_morans_i";
constexpr std::string_view kGetisFamily = "geo_getis_ord_general_g geo_local_getis_ord_gi";
constexpr std::string_view kInterpolators = "geo_idw_interpolation geo_ordinary_kriging geo_trend_surface";
constexpr std::string_view kTests =
    "geo_morans_i geo_local_morans_i geo_bivariate_morans_i geo_gearys_c geo_join_counts geo_getis_ord_general_g "
    "geo_local_getis_ord_gi geo_quadrat_test geo_nearest_neighbour_index";
constexpr std::string_view kCentres =
    "geo_mean_center_standard_distance geo_weighted_mean_center geo_standard_deviational_ellipse";

constexpr auto kNamedVariants = std::to_array<NamedVariant>({
    // statistics named by their method: the bare "Moran's I" is the global one
    {"moran's i|morans i|moran i|global moran|global moran's i", "geo_morans_i", kMoranFamily, "global Moran's I"},
    {"local moran|local moran's i|lisa|local indicators of spatial association|moran scatterplot",
     "geo_local_morans_i", kMoranFamily, "local Moran's I"},
    {"bivariate moran|bivariate moran's i|cross moran", "geo_bivariate_morans_i", kMoranFamily,
     "bivariate Moran's I"},
    {"gi *|g *|gi star|g star|getis ord gi *|getis ord gi star", "geo_local_getis_ord_gi", kGetisFamily, "Gi*",
     "statistic=gi_star"},
    {"getis ord gi|local gi|local g", "geo_local_getis_ord_gi", kGetisFamily, "the local Gi"},
    {"general g|global g|getis ord general g", "geo_getis_ord_general_g", kGetisFamily, "the general G"},
    // a location counted among its own neighbours is what makes Gi*
    {"own neighbour|own neighbor|own neighbours|own neighbors|including each location itself|including itself|"
     "itself included|location itself included",
     "geo_local_getis_ord_gi", kGetisFamily, "Gi* (each location its own neighbour)", "statistic=gi_star"},
    // interpolation methods
    {"kriging|kriged|krige|ordinary kriging", "geo_ordinary_kriging", kInterpolators, "kriging"},
    {"simple kriging|universal kriging|cokriging|co kriging|indicator kriging|regression kriging|kriging with a trend",
     "", kInterpolators, "a kriging other than ordinary kriging"},
    {"idw|inverse distance weighting|inverse distance weighted|inverse distance", "geo_idw_interpolation",
     kInterpolators, "inverse distance weighting"},
    {"spline|splines|natural neighbour|natural neighbor|thin plate|nearest neighbour interpolation|triangulation",
     "", kInterpolators, "an interpolation other than IDW, kriging or a trend surface"},
    // the rhumb line by its names: what a bearing from one point to another
    // is only when it is said
    {"rhumb|loxodrome|loxodromic|constant|steady|unchanging|mercator sailing",
     "geo_rhumb_line_inverse geo_rhumb_line_destination", "", "the rhumb line"},
    // variants the capabilities do not compute
    {"n 1 divisor|divisor n 1|divided by n 1|divide by n 1|sample standard distance|unbiased", "", kCentres,
     "the n - 1 divisor"},
    {"one sided|one tailed|single tailed|upper tail|lower tail", "", kTests, "a one-sided p-value"},
    {"edge correction|edge corrected|ripley's isotropic|isotropic correction|border correction|toroidal", "",
     "geo_ripley_k", "an edge correction"},
    {"infinite line|extended line|whole line through", "", "geo_douglas_peucker_simplification",
     "distances to the infinite line"},
    {"x 100|× 100|times 100|multiplied by 100|* 100", "", "geo_terrain_curvature", "a curvature times 100"},
    {"cast shadow|cast shadows|shadow casting|shadows cast|in shadow", "", "geo_hillshade", "cast shadows"},
    {"at zero lag|at lag 0|at lag zero|at zero distance", "", "geo_ordinary_kriging",
     "a nugget at zero lag"},
    {"long way round|long way around|longer arc|the long way", "", "geo_parallel_arc",
     "the longer arc along the parallel"},
    {"ellipsoidal|on the ellipsoid|ellipsoid", "", "geo_tissot_indicatrix", "an ellipsoidal indicatrix"},
    {"binning|binned|tilt|tilted|off nadir|oblique", "", "geo_ground_sample_distance",
     "a camera that is tilted or bins its pixels"},
    {"grid azimuth|grid bearing|grid north|magnetic bearing|magnetic azimuth|magnetic north", "", "*",
     "a grid or magnetic direction", {}, true},
    {"nautical or statute|statute or nautical", "", "*", "miles of an unknown kind"},
    {"1 based|one based|numbered from 1|counting from 1|count from 1|numbered from one", "", "*",
     "numbers counted from 1", {}, true},
    {"# leg of #|# lap of #|# leg each|# lap each", "", "*", "a length made of several legs"},
    {"other way|opposite direction|reverse direction|reversed|runs backwards|from the target", "",
     "geo_line_of_sight_profile", "a profile running from the target", {}, true},
    // conventions the capabilities do not follow
    {"black 0|black = 0|0 = black|white = 1|1 = white|white 1", "", "geo_join_counts",
     "black as 0 and white as 1", {}, true},
    {"lag of x|lagged x|x lag", "", "geo_bivariate_morans_i", "y against the lag of x", {}, true},
    {"counting links|number of links|link count|counting edges|number of edges|topological distance", "",
     "geo_shimbel_index", "a count of links on edges with lengths", {}, true, true},
    {"other residents|majority", "", "geo_segregation_exposure geo_segregation_evenness",
     "counts of another group than the whole", {}, true},
    {"no refraction|without refraction|ignoring refraction|ignore refraction|neglecting refraction|"
     "neglect refraction|refraction ignored|refraction neglected",
     "", "geo_line_of_sight_profile", "curvature without refraction", {}, true},
    {"tms|y from the south|y from south|y counted from the south", "", "geo_web_map_tile", "a TMS tile row", {}, true},
    {"without the last|except the last|excluding the last|leave out the last|leaving out the last|all but the last|"
     "but not the last|without the first|except the first|excluding the first|leave out the first",
     "", "*", "a point left out of the list", {}, true},
});

// A word and its place: the normal form of each piece of the question's
// words ("Gi-star" gives "gi" and "star"), numbers and other signs as written.
struct Piece {
    std::string text;
    std::size_t token;
};

bool is_dash(std::string_view text) { return text == "-" || text == "\u2212" || text == "\u2013" || text == "\u2014"; }

std::vector<Piece> pieces_of(const std::vector<Token>& tokens) {
    std::vector<Piece> out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::Word) {
            for (const std::string& piece : split_text(t.lower, '-')) {
                const std::string w = without_apostrophes(piece);
                if (!w.empty()) out.push_back({normalize_word(w), i});
            }
        } else if (!is_dash(t.text)) {
            out.push_back({t.lower, i});
        }
    }
    return out;
}

std::vector<std::string> split_at(std::string_view text, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Each spelling of each row as pieces, made once.
const std::vector<std::vector<std::vector<std::string>>>& spelled_rows() {
    static const std::vector<std::vector<std::vector<std::string>>> rows = [] {
        std::vector<std::vector<std::vector<std::string>>> all;
        for (const NamedVariant& row : kNamedVariants) {
            std::vector<std::vector<std::string>> spellings;
            for (const std::string& phrase : split_at(row.phrases, '|')) {
                std::vector<std::string> words;
                for (Piece& p : pieces_of(tokenize_text(phrase))) words.push_back(std::move(p.text));
                if (!words.empty()) spellings.push_back(std::move(words));
            }
            all.push_back(std::move(spellings));
        }
        return all;
    }();
    return rows;
}

bool lists_key(std::string_view keys, std::string_view key) {
    const std::vector<std::string> listed = split_at(keys, ' ');
    return std::find(listed.begin(), listed.end(), key) != listed.end();
}

// A name said right after a negation ("no edge correction", "not Gi*") is
// no request for it: the negations are read elsewhere.
bool negated_before(const std::vector<Token>& tokens, std::size_t first) {
    for (std::size_t back = 1; back <= 2 && back <= first; ++back) {
        const Token& t = tokens[first - back];
        if (t.kind != TokenKind::Word) return false;
        if (is_meaning_changing_word(without_apostrophes(t.lower))) return true;
        if (t.lower != "a" && t.lower != "an" && t.lower != "the" && t.lower != "any") return false;
    }
    return false;
}

// The rows the question names, the longest spelling at each place winning
// ("local Moran's I" is the local statistic, not "Moran's I"); a spelling
// that starts inside a legend or after a negation names nothing.
std::vector<const NamedVariant*> named_rows(const std::vector<Token>& tokens) {
    const std::vector<Piece> pieces = pieces_of(tokens);
    const auto& rows = spelled_rows();
    std::vector<const NamedVariant*> named;
    for (std::size_t at = 0; at < pieces.size();) {
        std::size_t longest = 0;
        const NamedVariant* best = nullptr;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (const std::vector<std::string>& words : rows[r]) {
                if (words.size() <= longest || at + words.size() > pieces.size()) continue;
                bool same = true;
                for (std::size_t k = 0; k < words.size() && same; ++k) {
                    const Piece& p = pieces[at + k];
                    same = words[k] == "#" ? tokens[p.token].kind == TokenKind::Number : p.text == words[k];
                }
                if (same) {
                    longest = words.size();
                    best = &kNamedVariants[r];
                }
            }
        }
        if (best && !negated_before(tokens, pieces[at].token)) {
            if (std::find(named.begin(), named.end(), best) == named.end()) named.push_back(best);
        }
        at += longest ? longest : 1;
    }
    return named;
}

std::string named_doubt(const NamedVariant& v) {
    if (v.convention) return "the question reads its values with " + std::string(v.name) + ", which this capability does not";
    return "the question names " + std::string(v.name) + ", which this capability does not compute";
}

// Edges written with a length other than 1 ("0-1 2.5; 1-2 3"); edges in
// another form are taken to carry lengths.
bool edges_have_lengths(const ValueReaderState& s, const Procedure& p) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "edges") continue;
        auto filled = s.filled.find(in.symbol);
        if (filled == s.filled.end()) continue;
        if (filled->second.kind() != InputValue::Kind::Text) return true;
        for (const std::string& edge : split_at(filled->second.as_text(), ';')) {
            const std::vector<std::string> fields = split_at(edge, ' ');
            if (fields.size() >= 2 && fields.back() != "1") return true;
        }
    }
    return false;
}

}  // namespace

bool names_own_method(const std::vector<Token>& tokens, std::string_view key) {
    const std::vector<const NamedVariant*> named = named_rows(tokens);
    return std::any_of(named.begin(), named.end(), [&](const NamedVariant* v) { return lists_key(v->answered_by, key); });
}

void check_named_variants(ValueReaderState& s, const ReaderContext& c) {
    const std::string& key = c.procedure.key;
    const std::vector<const NamedVariant*> named = named_rows(c.tokens);
    if (named.empty()) return;
    // a method the question names that this capability computes: the other
    // methods named beside it ("Moran's I ... its LISA") do not doubt it
    const bool own = std::any_of(named.begin(), named.end(), [&](const NamedVariant* v) { return lists_key(v->answered_by, key); });
    for (const NamedVariant* v : named) {
        if (lists_key(v->answered_by, key)) {
            if (v->choice.empty()) continue;
            const std::size_t eq = v->choice.find('=');
            const std::string symbol(v->choice.substr(0, eq));
            const std::string choice(v->choice.substr(eq + 1));
            auto filled = s.filled.find(symbol);
            if (filled == s.filled.end()) {
                s.filled.insert_or_assign(symbol, InputValue::text(choice));
            } else if (filled->second.kind() != InputValue::Kind::Text || filled->second.as_text() != choice) {
                s.candidate.doubt.push_back("several values of " + symbol + " are written");
                return;
            }
            continue;
        }
        const bool rival = v->rivals == "*" || lists_key(v->rivals, key);
        if (!rival || (v->weighted_edges && !edges_have_lengths(s, c.procedure))) continue;
        // a method named beside this capability's own is context; a variant
        // this program does not compute never is
        if (own && !v->answered_by.empty()) continue;
        s.candidate.names_another_method = !v->answered_by.empty();
        s.candidate.doubt.push_back(named_doubt(*v));
        return;
    }
}

}  // namespace qv
