// Quantities that go to two inputs as a pair: the two heights of a line of
// sight, a map distance and the ground distance it stands for, and a speed
// and a time that give the distance run.
#include "qv-engine/src/ask/placement/number_reading.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "qv-engine/src/ask/placement/height_holders.hpp"
#include "qv-engine/src/ask/placement/thing_sizes.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

namespace {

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

}  // namespace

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

}  // namespace qv
