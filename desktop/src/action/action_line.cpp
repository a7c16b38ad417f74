/*
 * Turns one line of text into one Action. The first word, lowercased, picks a branch; the rest of
 * the line keeps its case and is either read in place or handed to an argument reader. The outcome
 * is an Action or an ArgError whose text says what the verb takes, and nothing is kept between
 * calls. Verbs are tested one after another, and a line that no branch takes ends in the
 * unknown-action error.
 */
#include "desktop/src/action/action_line.hpp"

#include <charconv>

namespace desk {

namespace {

// Maps a reader's value into an action, passing its error on.
template <class T, class Make>
ArgResult<Action> then(ArgResult<T> read, Make make) {
    // The error leaves here before `make` is called, so the std::get below finds a value.
    if (auto* error = std::get_if<ArgError>(&read)) return *error;
    return Action(make(std::get<T>(std::move(read))));
}

// Drops the six ASCII blanks wherever they stand, inside the text too: "10, 20, 30" becomes
// "10,20,30". Other bytes, also those of non-ASCII blanks, stay.
std::string words_joined(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') out += c;
    return out;
}

// Callers pass the whole trimmed line, so the message quotes the arguments along with the verb.
ArgError unknown(std::string_view line) {
    return {"unknown action \"" + std::string(line) + "\" (docs/DESKTOP_AUTOMATION.md lists them)"};
}

}  // namespace

// A reference is a number or words: "3" becomes the number 3, "heat loss" stays text. Blank text
// and the number 0 are errors, so a number that gets through is at least 1.
ArgResult<ItemRef> parse_item_ref(std::string_view text) {
    std::string_view t = trim_space(text);
    if (t.empty()) return ArgError{"give a number (from 1) or words of a title"};
    // The number is tried first, so a title that read_count accepts as a number cannot be referred
    // to by its words.
    if (std::optional<std::uint64_t> n = read_count(t)) {
        if (*n == 0) return ArgError{"numbers count from 1"};
        return ItemRef(*n);
    }
    // Inner blanks and the case of the words stay as typed; only the ends were trimmed.
    return ItemRef(std::string(t));
}

// The line may come with blanks around it; one of blanks alone gives the "empty action" error.
ArgResult<Action> parse_action_line(std::string_view raw) {
    std::string_view line = trim_space(raw);
    auto [first, rest_text] = split_first_word(line);
    std::string verb = ascii_lowercase(first);
    std::string rest = rest_text;
    // `lower` is for comparing with fixed words such as "idle" or "answer"; `trimmed` keeps the
    // case for free text such as a question or a search.
    std::string lower = ascii_lowercase(trim_space(rest));
    std::string trimmed(trim_space(rest));
    if (verb.empty()) return ArgError{"empty action"};

    if (verb == "home") return Action(act::Home{});
    // An empty search text is accepted here, whereas "ask" with nothing after it is refused.
    if (verb == "search") return Action(act::Search{trimmed});
    if (verb == "choose") {
        std::optional<std::uint64_t> n = read_count(trimmed);
        // A word, a missing number and 0 all get the same error, so Choose holds a number of at
        // least 1.
        if (!n || *n == 0) return ArgError{"choose <n>: the number of a search result, from 1"};
        return Action(act::Choose{*n});
    }
    if (verb == "open") {
        ArgResult<std::string> arg = require_argument(rest, "a model, or model/capability");
        if (const auto* error = std::get_if<ArgError>(&arg)) return *error;
        // `path` is a view into the string held by `arg`, so `arg` has to stay alive and unchanged
        // while the parts are cut.
        std::string_view path = std::get<std::string>(arg);
        act::Open open;
        // Only the first slash divides: "pump/flow/rate" gives the model "pump" and the capability
        // "flow/rate". Without a slash `find` returns npos and the substr below takes the whole
        // text as the model.
        std::size_t slash = path.find('/');
        open.model = std::string(trim_space(path.substr(0, slash)));
        // "open /" names no model: nothing to open, and no line to write it back as
        if (open.model.empty()) return ArgError{"give a model, or model/capability"};
        if (slash != std::string_view::npos) {
            std::string_view capability = trim_space(path.substr(slash + 1));
            // "pump/" leaves the capability unset and so means the same as "pump".
            if (!capability.empty()) open.capability.emplace(capability);
        }
        return Action(std::move(open));
    }
    if (verb == "ask") {
        if (trimmed.empty()) return ArgError{"give a question"};
        return Action(act::Ask{trimmed});
    }
    if (verb == "set") {
        std::string_view quoted = trim_space(rest);
        // An opening quote without a partner is caught before the split, so that the message can
        // name the real mistake instead of the general usage.
        if (!quoted.empty() && quoted[0] == '"' && quoted.find('"', 1) == std::string_view::npos) {
            return ArgError{"set " + std::string(quoted) + ": the input's name has no closing quote"};
        }
        auto [input, remainder] = split_first_word(rest);
        std::string_view value = trim_space(remainder);
        // One "=" before the value is optional: "set d = 5" and "set d 5" both give the value "5".
        // When nothing follows it, the value is empty and the usage error is returned.
        if (!value.empty() && value[0] == '=') value = trim_space(value.substr(1));
        if (input.empty() || value.empty()) return ArgError{"set <input> <value> [unit]"};
        // A unit is not split off here: "set d 5 mm" gives the value "5 mm" and leaves the last
        // field unset.
        return Action(act::Set{input, std::string(value), std::nullopt});
    }
    if (verb == "find") return then(require_argument(rest, "the symbol to find"), [](std::string s) { return act::Find{s}; });
    if (verb == "compute") return Action(act::Compute{});
    if (verb == "reset") return Action(act::Reset{});
    if (verb == "tab") return then(parse_tab_name(rest), [](TabName t) { return act::Tab{t}; });
    if (verb == "figure") return then(parse_item_ref(rest), [](ItemRef r) { return act::SelectFigure{r}; });
    if (verb == "enlarge") return then(parse_item_ref(rest), [](ItemRef r) { return act::Enlarge{r}; });
    if (verb == "next" || verb == "prev" || verb == "previous") {
        // The word "figure" may follow or be left out; another word makes the whole line unknown
        // rather than being ignored.
        if (!lower.empty() && lower != "figure") return unknown(line);
        return verb == "next" ? Action(act::NextFigure{}) : Action(act::PreviousFigure{});
    }
    if (verb == "reading") return then(parse_item_ref(rest), [](ItemRef r) { return act::Reading{r}; });
    if (verb == "close") {
        if (lower.empty()) return Action(act::Close{});
        // All three words close through the same action; a bare "close" is a different one.
        if (lower == "reading" || lower == "banner" || lower == "question") return Action(act::CloseReading{});
        return ArgError{"close \"" + lower + "\": use close, or close reading"};
    }
    if (verb == "about") return Action(act::About{});
    if (verb == "theme") return then(parse_theme(rest), [](ThemeChoice t) { return act::Theme{t}; });
    if (verb == "nav" || verb == "navigation") return then(parse_show_hide(rest), [](ShowHide s) { return act::Nav{s}; });
    if (verb == "toggle") {
        // Gives the same action types as the "nav" and "theme" verbs, with the choice fixed to
        // Toggle.
        if (lower == "nav" || lower == "navigation") return Action(act::Nav{ShowHide::Toggle});
        if (lower == "theme") return Action(act::Theme{ThemeChoice::Toggle});
        return ArgError{"toggle \"" + lower + "\": use toggle nav or toggle theme"};
    }
    if (verb == "scroll") {
        auto [region_word, amount_text] = split_first_word(rest);
        ArgResult<std::string> region = parse_scroll_region(region_word);
        // The region is checked before the amount, so when both are wrong the error speaks of the
        // region.
        if (auto* error = std::get_if<ArgError>(&region)) return *error;
        // Capturing `region` by reference works because `then` calls the lambda before it returns.
        return then(parse_scroll_amount(amount_text), [&](ScrollAmount a) {
            return act::Scroll{std::get<std::string>(region), a};
        });
    }
    if (verb == "resize") return then(parse_window_size(rest), [](WindowSize s) { return act::Resize{s.width, s.height}; });
    if (verb == "wait") {
        // "wait" and "wait idle" are the same action; other text is read as a duration, held in
        // milliseconds.
        if (lower.empty() || lower == "idle") return Action(act::WaitIdle{});
        return then(parse_wait(rest), [](std::uint64_t ms) { return act::Wait{ms}; });
    }
    if (verb == "screenshot") {
        auto [file, region] = split_first_word(rest);
        if (file.empty()) return ArgError{"screenshot <file.png> [region]"};
        // The region is everything after the file name, so "10, 20, 30, 40" may contain blanks.
        // Without one the field is unset, not an empty string.
        std::string r(trim_space(region));
        return Action(act::Screenshot{file, r.empty() ? std::nullopt : std::optional(r)});
    }
    if (verb == "copy") {
        if (!lower.empty() && lower != "answer") return unknown(line);
        return Action(act::CopyAnswer{});
    }
    if (verb == "state") return Action(act::State{trimmed.empty() ? std::nullopt : std::optional(trimmed)});
    if (verb == "quit" || verb == "exit") return Action(act::Quit{});
    if (verb == "do" || verb == "intent") {
        if (trimmed.empty()) return ArgError{"give a sentence"};
        // "do" and "plan" build the same Intent and differ only in this flag: true here, false for
        // "plan".
        return Action(act::Intent{trimmed, true});
    }
    if (verb == "plan") return then(require_argument(rest, "a sentence"), [](std::string s) { return act::Intent{s, false}; });
    if (verb == "record") {
        auto [sub, remainder] = split_first_word(rest);
        std::string sub_lower = ascii_lowercase(sub);
        if (sub_lower == "start") {
            auto [file, fps_text] = split_first_word(remainder);
            if (file.empty()) return ArgError{"record start <file.mp4> [fps]"};
            // Without a frame rate the field stays unset, so the action records that none was
            // given.
            if (trim_space(fps_text).empty()) return Action(act::RecordStart{file, std::nullopt});
            // The init capture gives the lambda a reference to the structured binding; `file`
            // outlives the call, since `then` runs the lambda at once.
            return then(parse_fps(fps_text), [&file = file](std::uint32_t fps) { return act::RecordStart{file, fps}; });
        }
        if (sub_lower == "stop" || sub_lower == "end") return Action(act::RecordStop{});
        return ArgError{"record start <file.mp4> [fps], or record stop"};
    }
    if (verb == "caption")
        return then(split_action_words(rest), [](TextWithSeconds t) { return act::Caption{t.text, t.seconds}; });
    if (verb == "title") {
        ArgResult<TextWithSeconds> read = split_action_words(rest);
        if (auto* error = std::get_if<ArgError>(&read)) return *error;
        const TextWithSeconds& t = std::get<TextWithSeconds>(read);
        // Seconds were taken off before this cut, and only the first bar divides: "Pump | Head |
        // Flow" gives the title "Pump" and the line under it "Head | Flow". Without a bar the
        // subtitle is empty.
        std::size_t bar = t.text.find('|');
        std::string title(trim_space(std::string_view(t.text).substr(0, bar)));
        std::string subtitle =
            bar == std::string::npos ? std::string() : std::string(trim_space(std::string_view(t.text).substr(bar + 1)));
        if (title.empty()) return ArgError{"title <text> [| <line under it>] [seconds, e.g. 3s]"};
        return Action(act::Title{title, subtitle, std::nullopt, title, t.seconds});
    }
    if (verb == "narrate" || verb == "say")
        return then(require_argument(rest, "the text to narrate"),
                     [](std::string s) { return act::Narrate{s, std::nullopt, false}; });
    if (verb == "chapter")
        return then(require_argument(rest, "the chapter's title"), [](std::string s) { return act::Chapter{s}; });
    if (verb == "zoom" || verb == "highlight") {
        // Both verbs read their words and seconds alike; they part below over what an empty region
        // and the words "out", "reset" and "window" mean.
        ArgResult<TextWithSeconds> read = split_action_words(rest);
        if (auto* error = std::get_if<ArgError>(&read)) return *error;
        const TextWithSeconds& t = std::get<TextWithSeconds>(read);
        // a region is read with its blanks taken out: one of blanks alone
        // (a quoted tab) is no region, and would be written back as none
        const std::string region = words_joined(t.text);
        if (verb == "zoom") {
            if (region.empty()) return ArgError{"zoom <region> [seconds], or zoom out [seconds]"};
            // so are the words that undo the zoom: "zoom OU T" can be written back only as "zoom OUT"
            const std::string l = ascii_lowercase(region);
            // The lowercase copy serves only this comparison; a real region goes on with its case
            // as typed. An unset region is how the action says to zoom out.
            if (l == "out" || l == "reset" || l == "window") return Action(act::Zoom{std::nullopt, t.seconds});
            return Action(act::Zoom{region, t.seconds});
        }
        if (region.empty()) return ArgError{"highlight <region> [seconds]"};
        return Action(act::Highlight{region, t.seconds});
    }
    // Reached when no verb above matched.
    return unknown(line);
}

}  // namespace desk
