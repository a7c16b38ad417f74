// Replacement of every match: templates and replacement functions.

#include <charconv>
#include <limits>

#include "qv-engine/src/py/pyre.hpp"
#include "qv-engine/src/py/pyre_engine.hpp"
#include "qv-engine/src/py/text.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// A template read into pieces: literal text, or the text of a group.
struct TemplatePiece {
    // Read only when is_group is false.
    std::string literal;
    // Read only when is_group is true; 0 then stands for the whole match.
    std::size_t group = 0;
    bool is_group = false;
};

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// A group reference of \g<...>: digits (after an optional "+") that fit in 64
// bits are a number, anything else a group name.
PyResultOf<std::size_t> named_reference(const PyPattern& p, std::string_view ref) {
    std::string_view digits = ref;
    // Only the copy used for the number test loses its "+". The name lookup below still compares
    // the whole of ref.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // Starting from false for an empty text sends both "" and "+" to the name lookup instead of
    // reading them as number 0.
    bool all_digits = !digits.empty();
    for (char c : digits) all_digits = all_digits && is_ascii_digit(c);
    if (all_digits) {
        std::uint64_t n = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // from_chars reports a number beyond 64 bits through ec. Such a reference falls through to
        // the names and, unless one equals it, ends as an unknown group name.
        if (ec == std::errc() && end == digits.data() + digits.size()) {
            if (n > p.group_count) return regex_error("invalid group reference " + std::to_string(n));
            return static_cast<std::size_t>(n);
        }
    }
    for (const auto& [name, number] : p.named_groups) {
        if (name == ref) return static_cast<std::size_t>(number);
    }
    return regex_error("unknown group name '" + std::string(ref) + "'");
}

// Reads a replacement template; the same reading is given to every match.
PyResultOf<std::vector<TemplatePiece>> parse_template(const PyPattern& p, std::string_view t) {
    std::vector<TemplatePiece> pieces;
    std::string literal;
    // Pending literal text is stored before the group so that the pieces keep the template's
    // order. The clear matters after the move, which leaves the string in an unspecified state,
    // because literal is filled again afterwards.
    auto add_group = [&](std::size_t group) {
        if (!literal.empty()) pieces.push_back(TemplatePiece{std::move(literal), 0, false});
        literal.clear();
        pieces.push_back(TemplatePiece{{}, group, true});
    };
    for (std::size_t i = 0; i < t.size();) {
        const char c = t[i];
        // A backslash that is the last character has nothing to escape and stays as literal text.
        if (c != '\\' || i + 1 == t.size()) {
            literal.push_back(c);
            ++i;
            continue;
        }
        const char e = t[i + 1];
        if (is_ascii_digit(e)) {
            // A numeric reference takes at most two digits: "\123" is group 12 followed by a
            // literal "3". The second digit is taken even when only the first would name a group,
            // so "\10" is an error in a pattern with one group. "\0" is the whole match.
            std::size_t n = static_cast<std::size_t>(e - '0');
            i += 2;
            if (i < t.size() && is_ascii_digit(t[i])) n = n * 10 + static_cast<std::size_t>(t[i++] - '0');
            if (n > p.group_count) return regex_error("invalid group reference " + std::to_string(n));
            add_group(n);
            continue;
        }
        if (e == 'g') {
            // The character after the g stands for "<", whatever it is.
            const std::size_t open = i + 2;
            if (open >= t.size()) return regex_error("missing >");
            // Steps over the whole opening character, which may take several bytes. For "\g<1>" at
            // i = 0, open is 2, name is 3, close is 4, and reading goes on at 5.
            const std::size_t name = open + utf8_char_size(t, open);
            const std::size_t close = t.find('>', name);
            if (close == std::string_view::npos) return regex_error("missing >");
            PyResultOf<std::size_t> group = named_reference(p, t.substr(name, close - name));
            if (!group.ok()) return std::move(group).failure();
            add_group(group.value());
            i = close + 1;
            continue;
        }
        switch (e) {
        case '\\': literal.push_back('\\'); break;
        case 'a': literal.push_back('\a'); break;
        case 'f': literal.push_back('\f'); break;
        case 'n': literal.push_back('\n'); break;
        case 'r': literal.push_back('\r'); break;
        case 't': literal.push_back('\t'); break;
        case 'v': literal.push_back('\v'); break;
        default:
            // An ASCII letter without a meaning above is an error, while other characters, such as
            // "\.", keep their backslash.
            if (is_ascii_letter(e)) return regex_error(std::string("bad escape \\") + e);
            // Both characters stay; the second may begin a multi-byte character,
            // whose remaining bytes are copied as literals on the next steps.
            literal.push_back('\\');
            literal.push_back(e);
        }
        // Only the two-character escapes arrive here; the digit and \g branches have already moved
        // i themselves.
        i += 2;
    }
    if (!literal.empty()) pieces.push_back(TemplatePiece{std::move(literal), 0, false});
    return pieces;
}

}  // namespace

// Collects every match first, then builds the result in one pass from the text between matches and
// the replacements. The template is read once, before the loop, and a replacement function is
// called once for each match.
PyResult re_sub(const PyValue& pattern, const PyValue& repl, const PyValue& subject) {
    const PyPattern& p = pattern.body<PyPattern>();
    const std::string_view text = subject.as_str();
    PyResultOf<std::vector<ReGroups>> all = re_collect_matches(pattern, text);
    if (!all.ok()) return std::move(all).failure();
    std::vector<ReGroups>& matches = all.value();
    // Returns before repl is looked at, so its type and its template are checked only when
    // something matched.
    if (matches.empty()) return str_value_new(text);

    std::vector<TemplatePiece> pieces;
    if (repl.is(PyTag::Str)) {
        PyResultOf<std::vector<TemplatePiece>> parsed = parse_template(p, repl.as_str());
        if (!parsed.ok()) return std::move(parsed).failure();
        pieces = std::move(parsed.value());
    } else if (!repl.is(PyTag::Function)) {
        return type_error("repl must be a str or a function");
    }

    std::string out;
    out.reserve(text.size());
    std::size_t last = 0;
    for (ReGroups& groups : matches) {
        // last is the end of the previous match, so this copies the text between the two. With
        // digits replaced by "#", "a1b2" grows as "a", "#", "b", "#". The matches must come in
        // order and must not overlap, or the unsigned length would wrap.
        out += text.substr(last, groups[0].start - last);
        // Must be read before the function path below moves groups into the match value.
        last = groups[0].end;
        if (repl.is(PyTag::Str)) {
            for (const TemplatePiece& piece : pieces) {
                if (!piece.is_group) {
                    out += piece.literal;
                } else if (const ReSpan& s = groups[piece.group]; s.present) {
                    out += text.substr(s.start, s.end - s.start);
                }
            }
            continue;
        }
        const PyValue match = match_value_new(pattern, subject, std::move(groups));
        // A failing call ends the whole substitution and its error is returned; the text built so
        // far is discarded.
        PyResult replaced = repl.as_function().call(&match, 1);
        if (!replaced.ok()) return replaced;
        // The result need not be a Str, since value_str turns it into text.
        out += value_str(replaced.value());
    }
    out += text.substr(last);
    return str_value_new(std::move(out));
}

}  // namespace qv
