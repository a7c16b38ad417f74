// A point stated in a question, the latitude and longitude pairs it fills,
// and the tests shared by the files that read such points and place them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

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

// The hemisphere after the number at t ("33 S", "2.35° E", "41.9 north"):
// +1 or -1 with the axis, and the position after it.
struct Hemisphere {
    char axis = 0;  // 'a' latitude, 'o' longitude
    double sign = 1.0;
    std::size_t end = 0;
};

// (written_points.cpp)
const ProcedureInput* input_named(const Procedure& p, std::string_view symbol);
std::vector<CoordinatePair> coordinate_pairs(const Procedure& p);
bool is_lat_label(std::string_view w);
bool is_lon_label(std::string_view w);
std::optional<Hemisphere> hemisphere_at(const std::vector<Token>& tokens, std::size_t t);
std::optional<StatedPoint> labelled_point(const std::vector<Token>& tokens, std::size_t t);
std::optional<StatedPoint> lettered_point(const std::vector<Token>& tokens, std::size_t t);
std::optional<StatedPoint> bracketed_point(const AskIndex& index, const std::vector<Token>& tokens, std::size_t t);
std::optional<StatedPoint> bare_triple(const AskIndex& index, const std::vector<Token>& tokens, std::size_t t);
std::optional<StatedPoint> degree_pair(const std::vector<Token>& tokens, std::size_t t);
std::size_t last_token(const StatedPoint& p);
void read_height_after(const AskIndex& index, const std::vector<Token>& tokens, const TokenMarks& used,
                       StatedPoint& p);

// (point_role_words.cpp)
bool is_first_role_word(std::string_view w);
bool is_second_role_word(std::string_view w);
bool is_centre_role_at(const std::vector<Token>& tokens, std::size_t k);
bool is_letter_name(const Token& t);
bool is_abbreviation_dot(const std::vector<Token>& tokens, std::size_t k);
PointRole role_before(const std::vector<Token>& tokens, std::size_t first, std::size_t stop, bool& by_noun);
PointRole role_after(const std::vector<Token>& tokens, std::size_t last);
bool is_filler_before_point(std::string_view w);
bool names_a_role(const std::vector<Token>& tokens, std::size_t k);
bool is_place_name(const Token& t);

// (point_names.cpp)
PointRole role_of_point_name(const std::vector<Token>& tokens, std::size_t first);
std::vector<std::size_t> agreeing_role_mentions(const std::vector<Token>& tokens, std::size_t first, PointRole role);
PointRole viewpoint_role(const std::vector<Token>& tokens, std::size_t first);
bool looked_at(const std::vector<Token>& tokens, std::size_t first);
bool looks_from(const std::vector<Token>& tokens, std::size_t last);
std::string written_name(const std::vector<Token>& tokens, std::size_t first);
std::optional<std::size_t> role_of_unnamed_label(const std::vector<Token>& tokens,
                                                 const std::vector<StatedPoint>& points);
PointRole role_of_height_holder(const std::vector<Token>& tokens, const StatedPoint& p);
PointRole role_said_of_name(const std::vector<Token>& tokens, std::size_t first, std::vector<std::size_t>* mentions = nullptr);
std::vector<PointRole> roles_after_nouns_give_way(const std::vector<StatedPoint>& points, bool local_frame);

}  // namespace qv
