// The rows of the role words (the format is described in role_words.hpp) and the tests over them.
#include <algorithm>
#include <iterator>

#include "qv-engine/src/ask/notation/role_words.hpp"

namespace qv {

namespace {

using enum WordRole;
using enum RoleSort;

constexpr RoleWord kRows[] = {
    // the first point: where a line starts, where the observer stands
    {"from", First}, {"start", First}, {"starting", First}, {"started", First}, {"observer", First},
    {"station", First}, {"depart", First}, {"departs", First}, {"departing", First}, {"departure", First},
    {"leaving", First}, {"leave", First}, {"begin", First}, {"beginning", First}, {"reference", First},
    {"base", First}, {"first", First}, {"site", First}, {"receiver", First}, {"antenna", First},
    {"viewpoint", First}, {"standing", First}, {"home", First},
    // the second point: where a line ends, what is looked at
    {"to", Second}, {"end", Second}, {"ending", Second}, {"destination", Second}, {"target", Second},
    {"contact", Second}, {"arrive", Second}, {"arriving", Second}, {"arrival", Second}, {"towards", Second},
    {"toward", Second}, {"second", Second}, {"finish", Second}, {"finishing", Second}, {"satellite", Second},
    {"aircraft", Second}, {"object", Second}, {"goal", Second}, {"jet", Second}, {"airliner", Second},
    {"drone", Second}, {"helicopter", Second}, {"balloon", Second},
    // a map's centre or a local frame's origin
    {"origin", Centre}, {"centre", Centre}, {"center", Centre}, {"centred", Centre}, {"centered", Centre},
    {"centring", Centre}, {"centering", Centre}, {"tangent", Centre},
    // the same roles in the other languages people write here: French,
    // Spanish and Portuguese, Italian, German, Dutch
    {"depuis", First}, {"départ", First}, {"vers", Second}, {"jusqu", Second}, {"arrivée", Second},
    {"centrée", Centre}, {"centré", Centre}, {"centrés", Centre}, {"centrées", Centre}, {"origine", Centre},
    {"desde", First}, {"hasta", Second}, {"hacia", Second}, {"até", Second}, {"para", Second},
    {"centrado", Centre}, {"centrada", Centre}, {"centro", Centre}, {"origen", Centre}, {"origem", Centre},
    {"centrato", Centre}, {"centrata", Centre}, {"verso", Second},
    {"von", First}, {"nach", Second}, {"zentriert", Centre}, {"mittelpunkt", Centre}, {"ursprung", Centre},
    {"vanaf", First}, {"naar", Second}, {"gecentreerd", Centre}, {"oorsprong", Centre},

    // verbs of looking: the one who looks is the first, what is looked at the second
    {"aim", First, Looking}, {"aims", First, Looking}, {"aimed", First, Looking}, {"aiming", First, Looking},
    {"point", First, Looking}, {"pointed", First, Looking}, {"pointing", First, Looking},
    {"look", First, Looking}, {"looks", First, Looking}, {"looking", First, Looking},
    {"see", First, Looking}, {"sees", First, Looking}, {"seeing", First, Looking},
    {"sight", First, Looking}, {"sights", First, Looking}, {"spot", First, Looking}, {"spots", First, Looking},
    {"view", First, Looking}, {"views", First, Looking}, {"watch", First, Looking}, {"watches", First, Looking},
    {"track", First, Looking}, {"tracks", First, Looking}, {"tracking", First, Looking},
    {"observe", First, Looking}, {"observes", First, Looking},

    // nouns that hold one end of a line of sight, with the height a question gives them
    {"observer", First, Holder}, {"observers", First, Holder}, {"viewer", First, Holder},
    {"viewers", First, Holder}, {"eye", First, Holder}, {"eyes", First, Holder},
    {"target", Second, Holder}, {"targets", Second, Holder},
    // the ends of a local frame's line: its origin and the point placed in it
    {"origin", First, Holder}, {"point", Second, Holder},

    // whose a point is: the writer's own stands at the first end, another person's at the
    // other: "my station ... his station"
    {"my", First, Speaker}, {"our", First, Speaker}, {"his", Second, Speaker}, {"her", Second, Speaker},
    {"their", Second, Speaker}, {"your", Second, Speaker},

    // places whose names end in a centre word (the role is not read)
    {"town", Centre, Place}, {"city", Centre, Place}, {"village", Centre, Place}, {"event", Centre, Place},
    {"shopping", Centre, Place}, {"conference", Centre, Place}, {"convention", Centre, Place},
    {"visitor", Centre, Place}, {"visitors", Centre, Place}, {"community", Centre, Place},
    {"sports", Centre, Place}, {"leisure", Centre, Place}, {"medical", Centre, Place}, {"health", Centre, Place},
    {"research", Centre, Place}, {"data", Centre, Place}, {"call", Centre, Place},
    {"distribution", Centre, Place}, {"logistics", Centre, Place}, {"garden", Centre, Place},
    {"civic", Centre, Place}, {"arts", Centre, Place}, {"science", Centre, Place},
    {"exhibition", Centre, Place}, {"operations", Centre, Place}, {"control", Centre, Place},
    {"emergency", Centre, Place}, {"dispatch", Centre, Place}, {"training", Centre, Place},
    {"youth", Centre, Place}, {"recycling", Centre, Place}, {"business", Centre, Place},
    {"trade", Centre, Place}, {"service", Centre, Place}, {"cultural", Centre, Place}, {"district", Centre, Place},
};

// Words after which "point" is a verb: "must point", "to point".
constexpr std::string_view kVerbMakers[] = {"must", "should", "will", "would", "to", "can", "could", "shall", "please", "i", "we"};

// Words before a verb of looking that make it a noun: "in view", "line of sight".
constexpr std::string_view kNounMakers[] = {"the", "a", "an", "in", "of", "its", "my", "their", "our", "his", "her", "this", "that"};

// Words before "centre" that make it the centre of the map or the frame
// itself: "map centre", "projection center", "the frame's centre".
constexpr std::string_view kMapThings[] = {"map", "projection", "frame", "chart", "grid", "local", "enu", "tangent",
                                           "true", "sheet", "image", "zone", "plot", "view", "sphere", "its", "their"};

std::string_view without_possessive(std::string_view w) {
    for (std::string_view s : {"'s", "\u2019s"}) {
        if (w.size() > s.size() && w.ends_with(s)) w.remove_suffix(s.size());
    }
    return w;
}

bool is_map_thing(std::string_view w) {
    w = without_possessive(w);
    return std::find(std::begin(kMapThings), std::end(kMapThings), w) != std::end(kMapThings);
}

}  // namespace

std::optional<WordRole> role_of_word(std::string_view word, RoleSort sort) {
    for (const RoleWord& r : kRows) {
        if (r.sort == sort && r.word == word) return r.role;
    }
    return std::nullopt;
}

std::optional<WordRole> role_abbreviated_by(std::string_view code) {
    std::string c;
    for (char ch : code) c.push_back(ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch);
    if (c.size() < 2) return std::nullopt;
    std::optional<WordRole> found;
    for (const RoleWord& r : kRows) {
        if ((r.sort != RoleSort::Point && r.sort != RoleSort::Holder) || r.role == WordRole::Centre || r.word.size() <= c.size() ||
            r.word[0] != c[0]) {
            continue;
        }
        // the code's letters in the word's order: "tgt" in "target"
        std::size_t at = 0;
        for (char ch : r.word) {
            if (at < c.size() && ch == c[at]) ++at;
        }
        if (at < c.size()) continue;
        if (found && *found != r.role) return std::nullopt;
        found = r.role;
    }
    return found;
}

bool is_looking_verb(const std::vector<Token>& tokens, std::size_t k) {
    const std::string& w = tokens[k].lower;
    if (!role_of_word(w, RoleSort::Looking)) return false;
    const std::string_view next = k + 1 < tokens.size() ? std::string_view(tokens[k + 1].lower) : std::string_view();
    if (w == "look" && (next == "angle" || next == "angles")) return false;
    // "in view of", "line of sight", "the track": a noun
    const std::string_view before = k > 0 ? std::string_view(tokens[k - 1].lower) : std::string_view();
    if (std::find(std::begin(kNounMakers), std::end(kNounMakers), before) != std::end(kNounMakers)) return false;
    if (w == "point") {
        return std::find(std::begin(kVerbMakers), std::end(kVerbMakers), before) != std::end(kVerbMakers);
    }
    return true;
}

bool is_place_centre(const std::vector<Token>& tokens, std::size_t k) {
    const std::string& w = tokens[k].lower;
    if (w != "centre" && w != "center") return false;
    // a place's own name, or a noun of places: "Geneva", "town"
    auto names_a_place = [&](std::size_t j) {
        const Token& t = tokens[j];
        if (t.kind != TokenKind::Word || is_map_thing(t.lower)) return false;
        if (role_of_word(t.lower, RoleSort::Place)) return true;
        const std::string_view text = without_possessive(t.text);
        return text.size() >= 3 && text[0] >= 'A' && text[0] <= 'Z' && !is_stop_word(t.lower) &&
               std::all_of(text.begin() + 1, text.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
    };
    // "the centre of Geneva", "center of town"; not "centre of the map"
    if (k + 1 < tokens.size() && tokens[k + 1].lower == "of") {
        std::size_t j = k + 2;
        if (j < tokens.size() && tokens[j].lower == "the") ++j;
        return j < tokens.size() && names_a_place(j);
    }
    // "the town centre", "event center", "the city's centre", "Barbican Centre"
    if (k == 0) return false;
    const Token& before = tokens[k - 1];
    if (before.kind != TokenKind::Word) return false;
    const std::string_view noun = without_possessive(before.lower);
    return role_of_word(noun, RoleSort::Place).has_value() || names_a_place(k - 1);
}

}  // namespace qv
