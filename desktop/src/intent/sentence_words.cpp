/*
 * Prepares a split sentence for command matching: it strips padding words, turns down requests
 * outside the application's scope and tells engine questions from window commands. The functions
 * compare lower-case word forms exactly, so punctuation has to arrive as words of its own.
 * strip_fillers works on its own list and returns what is left, while the others only read theirs.
 * Because reads_as_question looks at the first word, a filler still in front hides an opener such
 * as "calculate".
 */
#include "desktop/src/intent/sentence_words.hpp"

#include <algorithm>

#include "desktop/src/intent/words.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

const std::string_view kIntentHelp =
    "It understands: open a capability or a model (\"open the geodesic destination\"), set an input (\"set the "
    "distance to 250 km\"), change one from its value on screen (\"double the distance\", \"make lat1 smaller\", "
    "\"increase the azimuth by 10%\"), compute, reset to the worked example, search (\"search for map scale\"), "
    "choose a result, enlarge a figure (\"show me the figure bigger\"), next or previous figure, close, go home, "
    "switch to light or dark mode, show or hide the navigation, scroll, take a screenshot (\"take a screenshot of "
    "the figures\"), copy the answer, say a value on screen (\"what is the azimuth?\") and ask a geospatial "
    "question in words.";

namespace {

bool in(std::string_view w, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

const std::vector<std::string_view> kFillers = {
    "please", "can you", "could you", "would you", "will you", "can i", "i want to", "i'd like to",
    "i would like to", "id like to", "let's", "lets", "let me", "now", "then", "ok", "okay", "hey", "so", "and",
    "also", "just", "kindly", "go ahead and", "try to", "i need to", "you should", "next"};

std::size_t phrase_length(std::string_view phrase) { return static_cast<std::size_t>(std::count(phrase.begin(), phrase.end(), ' ')) + 1; }

// One pass of leading-filler removal; true when words were removed.
bool strip_leading(Words& words) {
    for (std::string_view phrase : kFillers) {
        if (!starts_with_phrase(words, phrase)) continue;
        // Alone or before a word such as "figure" or "result", "next" carries the command and
        // stays; otherwise it is padding.
        if (phrase == "next") {
            if (words.size() == 1 || in(words[1].lower, {"one", "plot", "graph", "chart", "figure", "result"})) continue;
            // Takes the comma along with "next". The pass may still end with false, which
            // strip_fillers does not mind because it compares sizes.
            if (words[1].lower == ",") {
                words.erase(words.begin(), words.begin() + 2);
                continue;
            }
        }
        words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(phrase_length(phrase)));
        return true;
    }
    return false;
}

}  // namespace

Words strip_fillers(Words words) {
    // Repeats until a pass removes nothing, since one removal can expose another: "please open the
    // map for me" goes from 6 words to 3 in the first pass, and the second finds nothing more.
    for (;;) {
        std::size_t before = words.size();
        strip_leading(words);
        while (!words.empty() && words.front().lower == ",") words.erase(words.begin());
        if (words.size() >= 3 && words[words.size() - 2].lower == "for" && words.back().lower == "me") {
            words.resize(words.size() - 2);
        } else {
            while (words.size() > 1 && in(words.back().lower, {",", "!", "me", "you", "thank", "please", "thanks"})) {
                const std::string& before_last = words[words.size() - 2].lower;
                // A closing "me" or "you" after these words belongs to the phrase, as in "show
                // me", so trimming ends here.
                if (in(before_last, {"for", "the", "give", "tell", "show", "a"})) break;
                if (words.back().lower == "me" && words.size() < 3) break;
                words.pop_back();
            }
        }
        if (words.size() == before) return words;
    }
}

MatchResult refused_verb_reply(const Words& words) {
    // A listed word is refused wherever it stands in the sentence, and the first one found is
    // quoted as written. Inflected forms such as "printing" do not match.
    for (const IntentWord& w : words) {
        if (in(w.lower, {"buy", "pay", "send", "post", "kill", "hack", "wipe", "erase", "email", "share", "print",
                         "tweet", "delete", "upload", "e-mail", "reboot", "format", "remove", "install", "publish",
                         "restart", "download", "purchase", "shutdown", "password", "uninstall"}))
            return reply("\"" + w.written +
                         "\" is not something this app does: it computes and shows, offline, and changes nothing on "
                         "the computer. " + std::string(kIntentHelp));
    }
    return NotClaimed{};
}

bool reads_as_question(const Words& words) {
    if (words.empty()) return false;
    // Checked before the question signs: a word naming part of the window rules out a question,
    // however the sentence is phrased.
    if (has_word(words, {"app", "tab", "menu", "mode", "page", "click", "theme", "button", "window", "screen", "scroll",
                         "figure", "search", "sidebar", "navigation", "screenshot"}))
        return false;
    // A quantity is an equals sign or a number with a unit. Percentages do not count, as commands
    // use them too: "increase the azimuth by 10%".
    bool quantity = has_word(words, {"="});
    for (std::size_t i = 0; i < words.size() && !quantity; ++i) {
        std::optional<NumberReading> r = read_number_at(words, i);
        quantity = r && r->unit && *r->unit != "%";
    }
    bool question_start =
        in(words[0].lower, {"a", "is", "an", "if", "how", "can", "why", "what", "find", "when", "does", "which",
                            "solve", "given", "derive", "compute", "explain", "estimate", "calculate", "determine"});
    std::size_t letter_words = 0;
    for (const IntentWord& w : words) {
        for (std::size_t pos = 0; pos < w.written.size();) {
            char32_t c = qv::utf8_next(w.written, pos);
            if ((c < 0x80 && is_alphabetic(c)) || (c > 0xA9 && is_alphabetic(c))) {
                ++letter_words;
                break;
            }
        }
    }
    // Openers and question marks need at least four words with letters, a quantity only three:
    // "arc of 250 km" has the unit km and the letter words arc, of and km, so it is a question.
    if ((question_start && letter_words > 3) || (quantity && letter_words > 2)) return true;
    return has_word(words, {"?"}) && letter_words > 3;
}

// Compares stems, so "Distances" and "distance" are equal: both become "distan".
bool any_word_stem_equals(const std::vector<std::string>& texts, std::string_view name) {
    std::string stem = word_stem(name);
    for (const std::string& t : texts)
        if (word_stem(t) == stem) return true;
    return false;
}

}  // namespace desk
