#include "qv-engine/src/ask/notation/function_calls.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/paste_keys.hpp"

namespace qv {

namespace {

constexpr std::size_t npos = std::string_view::npos;
// More parameters than this is no coordinate conversion a question pastes.
constexpr std::size_t kMaxParameters = 8;


// The identifier at i, empty when none starts there.
std::string_view name_at(std::string_view s, std::size_t i) {
    if (i >= s.size() || !name_start(s[i]) || (i > 0 && name_char(s[i - 1]))) return {};
    std::size_t k = i;
    while (k < s.size() && name_char(s[k])) ++k;
    return s.substr(i, k - i);
}

// The name after the blanks at k, added to `names`: the position past it and
// the blanks after it; none when no name stands there.
std::optional<std::size_t> take_name(std::string_view s, std::size_t k, std::vector<std::string>& names) {
    k = skip_blanks(s, k);
    const std::string_view name = name_at(s, k);
    if (name.empty()) return std::nullopt;
    names.emplace_back(name);
    return skip_blanks(s, k + name.size());
}

struct Definition {
    std::string name;
    std::vector<std::string> parameters;
};

// "(lat, lon)" at i: the names between the brackets, and the end; nothing
// when anything but names and commas stands there.
std::optional<std::vector<std::string>> parameter_list(std::string_view s, std::size_t i, std::size_t& end) {
    if (i >= s.size() || s[i] != '(') return std::nullopt;
    std::vector<std::string> names;
    std::size_t k = i + 1;
    for (;;) {
        const std::optional<std::size_t> past = take_name(s, k, names);
        if (!past) return std::nullopt;
        k = *past;
        if (k < s.size() && s[k] == ')') break;
        if (k >= s.size() || s[k] != ',' || names.size() >= kMaxParameters) return std::nullopt;
        ++k;
    }
    end = k + 1;
    return names;
}

// "def name(a, b)" and "function name(a, b)": the functions the question
// defines. A name defined twice is left out: its calls say nothing sure.
std::vector<Definition> definitions(std::string_view s) {
    std::vector<Definition> out;
    std::vector<std::string> twice;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::string_view keyword = name_at(s, i);
        if (keyword != "def" && keyword != "function") continue;
        std::size_t k = i + keyword.size();
        if (k >= s.size() || !blank(s[k])) continue;
        k = skip_blanks(s, k);
        const std::string_view name = name_at(s, k);
        if (name.empty()) continue;
        std::size_t end = 0;
        std::optional<std::vector<std::string>> parameters = parameter_list(s, skip_blanks(s, k + name.size()), end);
        if (!parameters) continue;
        for (const Definition& d : out) {
            if (d.name == name) twice.emplace_back(name);
        }
        out.push_back({std::string(name), std::move(*parameters)});
        i = end - 1;
    }
    std::erase_if(out, [&](const Definition& d) { return std::find(twice.begin(), twice.end(), d.name) != twice.end(); });
    return out;
}

// A plain decimal number at i ("-33.8651", "151", "+2.5"): its end, or npos.
std::size_t number_end(std::string_view s, std::size_t i) {
    std::size_t k = i;
    if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
    const std::size_t digits = k;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
    if (k < s.size() && s[k] == '.') {
        ++k;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
    }
    if (k == digits || (k == digits + 1 && s[digits] == '.')) return npos;
    return k;
}

// "(-33.8651, 151.2099)" at i: the numbers as written and the end.
std::optional<std::vector<std::string_view>> argument_list(std::string_view s, std::size_t i, std::size_t& end) {
    if (i >= s.size() || s[i] != '(') return std::nullopt;
    std::vector<std::string_view> values;
    std::size_t k = i + 1;
    for (;;) {
        k = skip_blanks(s, k);
        const std::size_t e = number_end(s, k);
        if (e == npos) return std::nullopt;
        values.push_back(s.substr(k, e - k));
        k = skip_blanks(s, e);
        if (k < s.size() && s[k] == ')') break;
        if (k >= s.size() || s[k] != ',' || values.size() > kMaxParameters) return std::nullopt;
        ++k;
    }
    end = k + 1;
    return values;
}

// "to_3857" as "to 3857", "toWebMercator" as "to Web Mercator": the words a
// name joins, with "_" or with a capital after a small letter.
std::string name_words(std::string_view name) {
    std::string out;
    for (std::size_t k = 0; k < name.size(); ++k) {
        const char c = name[k];
        const bool capital_after_small = k > 0 && c >= 'A' && c <= 'Z' && name[k - 1] >= 'a' && name[k - 1] <= 'z';
        if (capital_after_small) out.push_back(' ');
        out.push_back(c == '_' ? ' ' : c);
    }
    return out;
}

// The names of the arguments in the bracket from i to end when it holds
// keyword arguments alone, "(lon=-3.7, lat=40.4)", "(y=[3.2, 4.8],
// transform=\"row\")": each argument names its parameter, so that no value's
// place depends on an order of parameters.
std::optional<std::vector<std::string>> keyword_argument_names(std::string_view s, std::size_t i, std::size_t end) {
    std::vector<std::string> names;
    std::size_t k = i + 1;
    const std::size_t close = end - 1;
    for (;;) {
        const std::optional<std::size_t> past = take_name(s, k, names);
        if (!past) return std::nullopt;
        k = *past;
        if (k >= close || s[k] != '=' || (k + 1 < close && s[k + 1] == '=')) return std::nullopt;
        // the value runs to the next comma outside brackets and quotes
        std::size_t v = skip_blanks(s, k + 1);
        if (v >= close || s[v] == ',') return std::nullopt;
        while (v < close && s[v] != ',') {
            if (s[v] == '(' || s[v] == '[' || s[v] == '{' || s[v] == '"' || s[v] == '\'') {
                const std::size_t quote = s[v] == '"' || s[v] == '\'' ? s.find(s[v], v + 1) : npos;
                const std::size_t past = s[v] == '"' || s[v] == '\'' ? (quote == npos ? npos : quote + 1)
                                                                     : closing_bracket(s, v);
                if (past == npos || past > close) return std::nullopt;
                v = past;
            } else {
                ++v;
            }
        }
        if (v >= close) return names;
        k = v + 1;
    }
}

// The name of a call at i, dotted or not ("spatial_lag", "webMercator.forward"):
// its end, or i when none starts there. Only names of letters: a digit in a
// name ("P_1") would be written as a number of the question.
std::size_t call_name_end(std::string_view s, std::size_t i) {
    std::size_t k = i;
    for (;;) {
        const std::string_view piece = name_at(s, k);
        if (piece.empty()) return i;
        for (char c : piece) {
            if (c >= '0' && c <= '9') return i;
        }
        k += piece.size();
        if (k + 1 < s.size() && s[k] == '.' && name_start(s[k + 1])) {
            ++k;
            continue;
        }
        return k;
    }
}

// "(lat=52.37, lng=4.90)": an argument that names a latitude or a longitude
// in another of its usual spellings, by the symbol of that axis. Only a name
// at the bracket's own depth, right before its "=", is an argument's.
std::string axis_spellings_as_symbols(std::string_view bracket) {
    std::string out;
    int depth = 0;
    char last = 0;  // the last character at any depth that is no blank
    for (std::size_t k = 0; k < bracket.size();) {
        const char c = bracket[k];
        if (depth == 1 && (last == '(' || last == ',') && name_start(c)) {
            std::size_t e = k;
            while (e < bracket.size() && name_char(bracket[e]) && bracket[e] != '.') ++e;
            const std::size_t after = skip_blanks(bracket, e);
            std::string word(bracket.substr(k, e - k));
            for (char& ch : word) ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
            const bool argument = after < bracket.size() && bracket[after] == '=' &&
                                  (after + 1 >= bracket.size() || bracket[after + 1] != '=');
            // a keyword argument of an axis by any of its spellings, as the readers' "lat" and "lon"
            const bool lon = is_key_of(word, KeyClass::Longitude);
            const bool lat = is_key_of(word, KeyClass::Latitude);
            out += argument && lon ? std::string("lon") : argument && lat ? std::string("lat")
                                                                                       : std::string(bracket.substr(k, e - k));
            last = bracket[e - 1];
            k = e;
            continue;
        }
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        if (c == '"' || c == '\'') {
            const std::size_t quote = bracket.find(c, k + 1);
            const std::size_t past = quote == npos ? bracket.size() : quote + 1;
            out.append(bracket.substr(k, past - k));
            last = c;
            k = past;
            continue;
        }
        out += c;
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') last = c;
        ++k;
    }
    return out;
}

}  // namespace

bool blank(char c) { return c == ' ' || c == '\t'; }
bool name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool name_char(char c) { return name_start(c) || (c >= '0' && c <= '9'); }

std::size_t skip_blanks(std::string_view s, std::size_t i) {
    while (i < s.size() && blank(s[i])) ++i;
    return i;
}

// One past the bracket that closes the one at i, quoted texts and nested
// brackets skipped; npos when it is not closed.
std::size_t closing_bracket(std::string_view s, std::size_t i) {
    std::string open;
    for (std::size_t k = i; k < s.size(); ++k) {
        const char c = s[k];
        if (c == '"' || c == '\'') {
            const std::size_t end = s.find(c, k + 1);
            if (end == npos) return npos;
            k = end;
        } else if (c == '(' || c == '[' || c == '{') {
            open.push_back(c);
        } else if (c == ')' || c == ']' || c == '}') {
            const char want = c == ')' ? '(' : c == ']' ? '[' : '{';
            if (open.empty() || open.back() != want) return npos;
            open.pop_back();
            if (open.empty()) return k + 1;
        }
    }
    return npos;
}

std::string read_function_calls(std::string_view q) {
    const std::vector<Definition> defined = definitions(q);
    if (defined.empty()) return read_keyword_calls(q);
    std::string out;
    out.reserve(q.size() + 64);
    for (std::size_t i = 0; i < q.size();) {
        const std::string_view name = name_at(q, i);
        const Definition* d = nullptr;
        for (const Definition& f : defined) {
            if (!name.empty() && f.name == name) d = &f;
        }
        if (!d) {
            if (name.empty()) {
                out.push_back(q[i]);
                ++i;
            } else {
                out += name;
                i += name.size();
            }
            continue;
        }
        out += name_words(name);
        i += name.size();
        std::size_t end = 0;
        const std::size_t open = skip_blanks(q, i);
        std::optional<std::vector<std::string_view>> values = argument_list(q, open, end);
        if (!values || values->size() != d->parameters.size()) continue;
        out += "(";
        for (std::size_t k = 0; k < values->size(); ++k) {
            if (k > 0) out += ", ";
            out += d->parameters[k] + "=" + std::string((*values)[k]);
        }
        out += ")";
        i = end;
    }
    return read_keyword_calls(out);
}

std::vector<KeywordCall> keyword_calls(std::string_view text) {
    std::vector<KeywordCall> out;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '(' || !name_char(text[i - 1])) continue;
        const std::size_t close = closing_bracket(text, i);
        if (close == npos) continue;
        if (std::optional<std::vector<std::string>> names = keyword_argument_names(text, i, close)) {
            out.push_back(KeywordCall{i, close, std::move(*names)});
            i = close - 1;
        }
    }
    return out;
}

std::string read_keyword_calls(std::string_view q) {
    std::string out;
    out.reserve(q.size() + 16);
    for (std::size_t i = 0; i < q.size();) {
        const std::size_t end = i < q.size() && name_start(q[i]) && (i == 0 || !name_char(q[i - 1]))
                                    ? call_name_end(q, i)
                                    : i;
        if (end == i) {
            out.push_back(q[i]);
            ++i;
            continue;
        }
        const std::string_view name = q.substr(i, end - i);
        const std::size_t close = end < q.size() && q[end] == '(' ? closing_bracket(q, end) : npos;
        if (close == npos || !keyword_argument_names(q, end, close)) {
            out += name;
            i = end;
            continue;
        }
        std::string words;
        for (char c : name) words.push_back(c == '.' ? ' ' : c);
        out += name_words(words);
        out += axis_spellings_as_symbols(q.substr(end, close - end));
        i = close;
    }
    return out;
}

}  // namespace qv
