// "open the geodesic destination", "go to map scale": a capability or the
// model to open, or a search when the words fit several.
#include <span>
#include <algorithm>

#include "desktop/src/app/compute.hpp"
#include "desktop/src/app/data.hpp"
#include "desktop/src/intent/matchers.hpp"
#include "desktop/src/intent/words.hpp"
#include "desktop/src/app/search.hpp"
#include "geospatial-analytics/src/model_id.hpp"

namespace desk {

namespace {

bool in(std::string_view w, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

// Brings names to one form for comparison: "Map-Scale" and "map_scale" both become "map scale".
std::string as_name(std::string_view text) {
    std::string out = unicode_lower(text);
    for (char& c : out)
        if (c == '-' || c == '_') c = ' ';
    return out;
}

// True when the capability's form has an input named by each symbol.
bool has_every_symbol(const SearchHit& hit, std::span<const std::string> symbols) {
    if (hit.model_id != geo::kModelId) return false;
    std::optional<CapabilityForm> form = capability_form(hit.key);
    if (!form) return false;
    for (const std::string& symbol : symbols) {
        // Symbols are compared without regard to ASCII case, so "LAT1" finds "lat1".
        bool any = std::any_of(form->inputs.begin(), form->inputs.end(), [&](const InputField& f) {
            return ascii_lowercase(f.symbol) == ascii_lowercase(symbol);
        });
        if (!any) return false;
    }
    return true;
}

}  // namespace

// Strips the verb and filler words, tries the rest as a model's name, then searches the
// capabilities. One clear hit is opened; several become a search with a note. later_symbols holds
// input symbols that help decide between hits.
MatchResult match_open(const Words& clause, std::span<const std::string> later_symbols) {
    // The longest verb phrase wins whatever its place in the list: "open up" skips two words,
    // though "open" fits as well. Spaces plus one gives the number of words.
    std::size_t skip = 0;
    for (std::string_view verb : {"open up", "open", "go to", "take me to", "show me", "show", "bring up", "load",
                                  "launch", "navigate to", "switch to", "i want", "jump to", "start", "use",
                                  "pull up", "display"})
        if (starts_with_phrase(clause, verb))
            skip = std::max(skip, static_cast<std::size_t>(std::count(verb.begin(), verb.end(), ' ')) + 1);
    if (skip == 0) return NotClaimed{};
    Words target;
    for (std::size_t k = skip; k < clause.size(); ++k)
        if (clause[k].lower != "?") target.push_back(clause[k]);
    while (!target.empty() && in(target.front().lower, {"a", "an", "up", "my", "the"})) target.erase(target.begin());
    // These nouns say what kind of thing to open, not which one, and are removed wherever they
    // stand: "map scale calculator" becomes "map scale".
    std::erase_if(target, [](const IntentWord& w) {
        return in(w.lower, {"capability", "calculator", "page", "one", "model", "tool", "app", "screen", "please",
                            "section", "topic"});
    });
    if (target.empty()) return NotClaimed{};
    std::string text = written_text(target);

    std::string wanted = as_name(text);
    // An exact model name is tried before any search and opens the model with no capability
    // chosen.
    for (const IndexModel& row : force_bundled_index())
        if (as_name(row.display) == wanted || as_name(row.id) == wanted) return plan_of(act::Open{row.id, std::nullopt});
    // Checked after the model names, so a name containing one of these words still opens.
    // Otherwise "show it larger" would turn into a capability search.
    if (has_word(clause, {"zoom", "bigger", "larger", "smaller", "enlarged", "fullscreen"})) return NotClaimed{};

    std::vector<std::string> lower;
    for (const IntentWord& w : target) lower.push_back(w.lower);
    std::vector<std::string> stems = query_stems(lower);
    std::vector<SearchHit> kept;
    for (SearchHit& hit : search_capabilities(text, 12)) {
        std::vector<std::string> hit_stems = text_stems(hit.name + " " + hit.key + " " + hit.topic + " " + hit.model);
        std::size_t found = 0;
        for (const std::string& s : stems) found += std::find(hit_stems.begin(), hit_stems.end(), s) != hit_stems.end();
        // At least two thirds of the stems must be found, in whole numbers: 2 of 3 pass (6 >= 6),
        // 1 of 2 does not (3 < 4).
        if (found * 3 >= stems.size() * 2) kept.push_back(std::move(hit));
    }
    if (kept.empty()) return reply("no capability matches \"" + text + "\" (try search)");
    std::vector<SearchHit> list = kept;
    bool narrowed = false;
    if (!later_symbols.empty()) {
        std::vector<SearchHit> with;
        for (const SearchHit& hit : kept)
            if (has_every_symbol(hit, later_symbols)) with.push_back(hit);
        // If no hit has all the symbols, they are ignored rather than leaving nothing to open.
        if (!with.empty()) {
            narrowed = with.size() < kept.size();
            list = std::move(with);
        }
    }
    // The first hit must lead clearly: scores of 1.0 and 0.7 open it (0.8 > 0.7), 1.0 and 0.9 do
    // not. If the symbols removed some hits, the first one left is opened whatever the scores. The
    // size test comes first because list[1] needs a second hit.
    if (list.size() == 1 || list[0].score * 0.8f > list[1].score || narrowed)
        return plan_of(act::Open{std::string(list[0].model_id), list[0].key});
    std::string names;
    for (const std::string& name : first_hit_names(collect_hit_refs(list), 4)) names += (names.empty() ? "" : "; ") + name;
    return plan_of(act::Search{text}, "Several capabilities match \"" + text + "\": " + names +
                                          ". The search shows them; say \"choose 1\" (or another number).");
}

}  // namespace desk
