/*
 * Turns the argument text of a one-line action into typed values, or into an ArgError that names
 * the remedy. White space is cut by whole UTF-8 characters, keyword arguments are compared in
 * lower case, and one strict number reader serves counts, floats and doubles. That reader accepts
 * whatever its type can hold, so the parsers built on it check ranges themselves. Nothing is kept
 * between calls, so they may come in any order.
 */
#include "desktop/src/action/action_args.hpp"

#include <charconv>
#include <cmath>

#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace {

}  // namespace

// Matches the Unicode White_Space property: the no-break space U+00A0 counts, the zero width space
// U+200B does not.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

namespace {

// Byte position of the first white-space character at or after `from`.
std::size_t find_space(std::string_view text, std::size_t from) {
    // utf8_next moves pos past the character it decodes, so the start has to be saved first.
    // `from` must lie on a character boundary.
    for (std::size_t pos = from; pos < text.size();) {
        std::size_t start = pos;
        if (is_white_space(qv::utf8_next(text, pos))) return start;
    }
    return std::string_view::npos;
}

// Looks ahead with a copy of the position, so that the first character that is not white space
// stays in the result.
std::string_view skip_space(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!is_white_space(qv::utf8_next(text, next))) break;
        pos = next;
    }
    return text.substr(pos);
}

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The whole text read as a number of type T after an optional "+".
template <class T>
std::optional<T> read_whole(std::string_view text) {
    // from_chars does not accept a leading "+", so it is taken off here.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so "12abc" is refused by the end
    // check and an overflowing number by ec. For floating types "inf" and "nan" do read, which is
    // why callers test for them.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

// The unsigned type makes from_chars refuse a minus sign, and a value beyond 64 bits gives nothing
// rather than wrapping.
std::optional<std::uint64_t> read_count(std::string_view text) { return read_whole<std::uint64_t>(text); }

// The result is a view into the caller's text, which must outlive it.
std::string_view trim_space(std::string_view text) {
    text = skip_space(text);
    while (!text.empty()) {
        // Steps back one character and decodes it forwards again, so a space of several bytes such
        // as U+3000 is removed whole.
        std::size_t start = qv::utf8_prev(text, text.size());
        std::size_t pos = start;
        if (!is_white_space(qv::utf8_next(text, pos))) break;
        text = text.substr(0, start);
    }
    return text;
}

std::optional<double> read_f64(std::string_view text) { return read_whole<double>(text); }

std::optional<float> read_f32(std::string_view text) { return read_whole<float>(text); }

std::pair<std::string, std::string> split_first_word(std::string_view line) {
    line = skip_space(line);
    // A quoted first word may hold spaces: "Mass flow" 3 gives Mass flow and 3. The next quote
    // closes it, as there are no escapes; without a closing quote the line is split at white space
    // and keeps its opening quote.
    if (!line.empty() && line[0] == '"') {
        std::size_t close = line.find('"', 1);
        if (close != std::string_view::npos)
            return {std::string(line.substr(1, close - 1)), std::string(skip_space(line.substr(close + 1)))};
    }
    std::size_t space = find_space(line, 0);
    if (space == std::string_view::npos) return {std::string(line), ""};
    return {std::string(line.substr(0, space)), std::string(skip_space(line.substr(space)))};
}

std::optional<float> is_duration_word(std::string_view word) {
    std::string w = ascii_lowercase(trim_space(word));
    std::optional<float> seconds;
    // "ms" has to be tested before "s", because it ends in "s" too. 1500ms gives 1.5 seconds.
    if (w.size() > 1 && w.ends_with("ms")) {
        if (auto v = read_f32(std::string_view(w).substr(0, w.size() - 2))) seconds = *v / 1000.0f;
    } else if (w.ends_with("s")) {
        seconds = read_f32(std::string_view(w).substr(0, w.size() - 1));
    }
    // The number reader lets "inf" and "nan" through, so finiteness is checked along with the
    // range of 0 to 600 seconds.
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0.0f || *seconds > 600.0f) return std::nullopt;
    return seconds;
}

ArgResult<TextWithSeconds> split_action_words(std::string_view argument) {
    std::string_view arg = trim_space(argument);
    if (arg.empty()) return TextWithSeconds{};
    // Quotes keep a text that itself ends like a time: "back in 3s" stays whole. After the closing
    // quote only a time may follow, and anything else is an error.
    if (arg[0] == '"') {
        std::size_t close = arg.find('"', 1);
        if (close == std::string_view::npos) return ArgError{std::string("the text has no closing quote")};
        TextWithSeconds out{std::string(arg.substr(1, close - 1)), std::nullopt};
        std::string_view rest = trim_space(arg.substr(close + 1));
        if (rest.empty()) return out;
        out.seconds = is_duration_word(rest);
        if (!out.seconds) return ArgError{in_quotes(rest) + ": write the time as 3s or 1500ms"};
        return out;
    }
    // The last white-space character: scan forward, remembering the last one.
    std::size_t last = std::string_view::npos, last_end = 0;
    // The argument is already trimmed, so a word always follows the last white space found.
    for (std::size_t pos = 0; pos < arg.size();) {
        std::size_t start = pos;
        if (is_white_space(qv::utf8_next(arg, pos))) last = start, last_end = pos;
    }
    if (last != std::string_view::npos) {
        // Hello there 3s gives the text Hello there and 3 seconds. When the last word is no time
        // it belongs to the text, and so does a lone 3s, which has no white space before it.
        if (std::optional<float> s = is_duration_word(arg.substr(last_end)))
            return TextWithSeconds{std::string(trim_space(arg.substr(0, last))), s};
    }
    return TextWithSeconds{std::string(arg), std::nullopt};
}

ArgResult<std::string> require_argument(std::string_view argument, std::string_view what) {
    std::string_view arg = trim_space(argument);
    if (arg.empty()) return ArgError{"give " + std::string(what)};
    return std::string(arg);
}

ArgResult<std::uint32_t> parse_fps(std::string_view argument) {
    std::string_view arg = trim_space(argument);
    while (arg.ends_with("fps")) arg.remove_suffix(3);
    // Trimmed a second time so that "30 fps" reads like "30fps".
    arg = trim_space(arg);
    std::optional<std::uint64_t> v = read_count(arg);
    // The upper limit also guarantees that the narrowing to 32 bits below loses nothing.
    if (!v || *v < 1 || *v > 120) return ArgError{in_quotes(argument) + ": frames a second, 1 to 120"};
    return static_cast<std::uint32_t>(*v);
}

ArgResult<ShowHide> parse_show_hide(std::string_view argument) {
    std::string a = ascii_lowercase(trim_space(argument));
    // An empty argument means toggle; read_nav in action_json.cpp relies on this when its value is
    // absent.
    if (a.empty() || a == "toggle") return ShowHide::Toggle;
    if (a == "on" || a == "show" || a == "open" || a == "true") return ShowHide::Show;
    if (a == "off" || a == "hide" || a == "close" || a == "false") return ShowHide::Hide;
    return ArgError{in_quotes(a) + ": use show, hide or toggle"};
}

// Without the quotes split_first_word would end the word at its first white space.
std::string quote_action_word(std::string_view word) {
    return find_space(word, 0) == std::string_view::npos ? std::string(word) : in_quotes(word);
}

// There is no default tab, so an empty argument is an error here, unlike in parse_theme and
// parse_show_hide.
ArgResult<TabName> parse_tab_name(std::string_view argument) {
    std::string a = ascii_lowercase(trim_space(argument));
    if (a == "input" || a == "inputs") return TabName::Inputs;
    if (a == "figure" || a == "figures") return TabName::Figures;
    if (a == "meaning" || a == "details" || a == "explanation" || a == "what this means") return TabName::Explanation;
    return ArgError{in_quotes(a) + ": use inputs, figures or explanation"};
}

ArgResult<WindowSize> parse_window_size(std::string_view argument) {
    std::string_view arg = trim_space(argument);
    // Splits at the first x of either case; both halves are trimmed, so "1600 x 1000" reads as
    // well.
    std::size_t x = arg.find_first_of("xX");
    std::optional<float> w, h;
    if (x != std::string_view::npos) {
        w = read_f32(trim_space(arg.substr(0, x)));
        h = read_f32(trim_space(arg.substr(x + 1)));
    }
    if (!w || !h) return ArgError{in_quotes(argument) + ": write the size as WIDTHxHEIGHT, e.g. 1600x1000"};
    // Written as a negated range so that "nan" is refused too, since its comparisons are all
    // false.
    if (!(*w >= 640.0f && *w <= 7680.0f && *h >= 480.0f && *h <= 4320.0f))
        return ArgError{float_arg_text(*w) + "x" + float_arg_text(*h) + ": the window is between 640x480 and 7680x4320"};
    return WindowSize{*w, *h};
}

// Keys are tried in order of preference. One holding null, an array or an object is passed over as
// if absent, and 5 and "5" give their text alike.
std::optional<std::string> json_text_of_keys(const qv::JsonValue& object, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        const qv::JsonValue* v = qv::json_get(object, key);
        if (!v) continue;
        if (v->kind == qv::JsonKind::Number || v->kind == qv::JsonKind::String) return v->text;
        if (v->kind == qv::JsonKind::Bool) return std::string(v->boolean ? "true" : "false");
    }
    return std::nullopt;
}

ArgResult<ThemeChoice> parse_theme(std::string_view argument) {
    std::string a = ascii_lowercase(trim_space(argument));
    if (a == "dark") return ThemeChoice::Dark;
    if (a == "light") return ThemeChoice::Light;
    if (a.empty() || a == "toggle") return ThemeChoice::Toggle;
    return ArgError{in_quotes(a) + ": use dark, light or toggle"};
}

ArgResult<std::uint64_t> parse_wait(std::string_view argument) {
    std::string a = ascii_lowercase(trim_space(argument));
    std::string_view t = a;
    double scale = 1.0;
    // A bare number is already milliseconds; only a lone "s" scales it, so 2s gives 2000 while 500
    // and 500ms both give 500.
    if (t.ends_with("ms")) {
        t.remove_suffix(2);
    } else if (t.ends_with("s")) {
        t.remove_suffix(1);
        scale = 1000.0;
    }
    std::optional<double> v = read_f64(t);
    if (v) *v *= scale;
    // The limit applies after scaling, so 601s is refused as 601000. The negated comparison
    // catches "nan".
    if (!v || !(*v >= 0.0) || *v > 600000.0)
        return ArgError{in_quotes(a) + ": wait idle, or a time such as 500, 500ms or 2s (at most 10 minutes)"};
    return static_cast<std::uint64_t>(std::round(*v));
}

// Returns the name in lower case, whatever the case of the argument.
ArgResult<std::string> parse_scroll_region(std::string_view argument) {
    std::string a = ascii_lowercase(trim_space(argument));
    for (const char* name : {"home", "model", "page", "answer", "inputs", "figures", "navigation", "explanation", "enlarged"})
        if (a == name) return a;
    return ArgError{in_quotes(a) +
                    " does not scroll: use one of navigation, home, model, page, answer, inputs, figures, explanation, "
                    "enlarged"};
}

ArgResult<ScrollAmount> parse_scroll_amount(std::string_view argument) {
    std::string a = ascii_lowercase(trim_space(argument));
    using K = ScrollAmount::Kind;
    if (a == "up") return ScrollAmount{K::Points, -300.0f};
    if (a == "down") return ScrollAmount{K::Points, 300.0f};
    if (a == "top") return ScrollAmount{K::Top, 300.0f};
    if (a == "bottom" || a == "end") return ScrollAmount{K::Bottom, 300.0f};
    std::optional<float> v = read_f32(a);
    // Any finite number is taken, with its sign as the direction: -50 scrolls up by 50 points.
    if (!v || !std::isfinite(*v)) return ArgError{in_quotes(a) + ": give points (positive scrolls down), top or bottom"};
    return ScrollAmount{K::Points, *v};
}

// The leading space lets callers append the result unconditionally: 3 gives " 3s", which
// split_action_words can read back, and no time gives an empty text.
std::string format_seconds_arg(std::optional<float> seconds) {
    return seconds ? " " + float_arg_text(*seconds) + "s" : std::string();
}

}  // namespace desk
