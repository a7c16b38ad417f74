#include "qv-engine/src/ask/placement/agreeing_values.hpp"

#include <charconv>
#include <string>
#include <vector>

#include "qv-engine/src/ask/placement/network_nodes.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

bool is_degree_mark(std::string_view t) { return t == "\u00b0" || t == "\u00ba"; }

// The number at t with its sign: a "-" or "−" written apart before it, or a
// hemisphere letter after it (with a degree mark between or not). `end` is
// set after what was read; nothing when t holds no number.
std::optional<double> signed_number_at(const std::vector<Token>& t, std::size_t k, std::size_t& end) {
    double sign = 1.0;
    if (k < t.size() && (t[k].text == "-" || t[k].text == "\u2212")) {
        sign = -1.0;
        ++k;
    }
    if (k >= t.size() || t[k].kind != TokenKind::Number) return std::nullopt;
    double value = sign * t[k].value;
    end = k + 1;
    if (end < t.size() && is_degree_mark(t[end].text)) ++end;
    if (end < t.size() && (t[end].text == "N" || t[end].text == "S" || t[end].text == "E" || t[end].text == "W")) {
        if (sign < 0.0) return std::nullopt;  // "-71° S" says two things
        if (t[end].text == "S" || t[end].text == "W") value = -value;
        ++end;
    }
    return value;
}

// The value read for `in` as a number, when it is one.
std::optional<double> filled_number(const ValueReaderState& s, const ProcedureInput& in) {
    auto it = s.filled.find(in.symbol);
    if (it == s.filled.end()) return std::nullopt;
    if (it->second.kind() == InputValue::Kind::Float) return it->second.as_float();
    if (it->second.kind() == InputValue::Kind::Integer) return static_cast<double>(it->second.as_integer());
    if (it->second.kind() != InputValue::Kind::Text) return std::nullopt;
    // a number kept as written ("71"), with no unit after it
    const std::string& text = it->second.as_text();
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The last two content words of the input's meaning before any bracket:
// "latitude of true scale (decimal degrees)" gives "true", "scale".
std::vector<std::string> meaning_tail(const ProcedureInput& in) {
    std::string meaning = uni_lower(in.meaning);
    if (std::size_t bracket = meaning.find('('); bracket != std::string::npos) meaning.resize(bracket);
    std::vector<std::string> words;
    for (const std::string& w : split_text(meaning, ' ')) {
        if (!w.empty()) words.push_back(w);
    }
    if (words.size() < 3) return {};
    return {words[words.size() - 2], words[words.size() - 1]};
}

// "number of neighbours": the noun a count input counts ("neighbours").
std::string counted_noun(const ProcedureInput& in) {
    const std::string meaning = uni_lower(in.meaning);
    if (!meaning.starts_with("number of ")) return {};
    const std::string rest = meaning.substr(10);
    if (rest.empty() || rest.find_first_of(" (,") != std::string::npos) return {};
    return rest;
}

// The word as the noun, singular or plural: "neighbour" of "neighbours".
bool is_noun_of(const std::string& word, const std::string& noun) {
    return word == noun || word + "s" == noun || word == noun + "s";
}

}  // namespace

namespace {

const ProcedureInput* pole_input(const Procedure& p) {
    const ProcedureInput* pole = input_with_symbol(p, "pole");
    if (!pole || pole->type != "choice" || input_with_symbol(p, "lat0")) return nullptr;
    return pole;
}

// Each "lat_0 = 90" (or -90) of the question: its first token, its end and
// the pole it names.
struct CentrePole {
    std::size_t begin = 0, end = 0;
    std::string pole;
};
std::vector<CentrePole> centre_poles(const std::vector<Token>& t) {
    std::vector<CentrePole> out;
    for (std::size_t i = 0; i + 2 < t.size(); ++i) {
        if (t[i].lower != "lat_0" || (t[i + 1].text != "=" && t[i + 1].text != ":")) continue;
        std::size_t end = 0;
        std::optional<double> value = signed_number_at(t, i + 2, end);
        if (!value || (*value != 90.0 && *value != -90.0)) continue;
        out.push_back({i, end, *value > 0.0 ? "north" : "south"});
    }
    return out;
}

}  // namespace

void read_centre_pole(ValueReaderState& s, const ReaderContext& c) {
    if (!pole_input(c.procedure)) return;
    for (const CentrePole& p : centre_poles(c.tokens)) {
        for (std::size_t k = p.begin; k < p.end; ++k) s.used[k] = TokenUse::Input;
    }
}

void check_centre_pole(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* pole = pole_input(c.procedure);
    if (!pole) return;
    for (const CentrePole& p : centre_poles(c.tokens)) {
        auto it = s.filled.find(pole->symbol);
        if (it == s.filled.end()) {
            s.filled.insert_or_assign(pole->symbol, InputValue::text(p.pole));
            continue;
        }
        if (it->second.kind() != InputValue::Kind::Text || uni_lower(it->second.as_text()) != p.pole) {
            s.candidate.doubt.push_back(std::string(p.pole == "north" ? "lat_0=90" : "lat_0=-90") +
                                        " puts the centre at the " + p.pole + " pole, but the question names the other");
            return;
        }
    }
}

namespace {

// "from node 0 ... source = 0": the one input of a single node, filled by its
// symbol, restated as "node 0" with the same number.
void read_restated_node(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* single = nullptr;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type != "number" || !meaning_names_nodes(in)) continue;
        if (single) return;  // an origin and a destination: which a node restates is a role
        single = &in;
    }
    const std::optional<double> read = single ? filled_number(s, *single) : std::nullopt;
    if (!read) return;
    const std::vector<Token>& t = c.tokens;
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (t[i].kind != TokenKind::Number || s.used[i] || t[i].value != *read || t[i - 1].lower != "node") continue;
        if (i + 1 < t.size() && (t[i + 1].kind == TokenKind::Number || read_unit_tokens(t, i))) continue;
        s.used[i - 1] = TokenUse::Input;
        s.used[i] = TokenUse::Input;
    }
}

}  // namespace

void read_restated_values(ValueReaderState& s, const ReaderContext& c) {
    read_restated_node(s, c);
    const std::vector<Token>& t = c.tokens;
    for (const ProcedureInput& in : c.procedure.inputs) {
        const std::optional<double> read = filled_number(s, in);
        const std::vector<std::string> tail = meaning_tail(in);
        if (!read || tail.empty()) continue;
        const std::string counted = counted_noun(in);
        for (std::size_t i = 2; i < t.size(); ++i) {
            if (t[i].kind != TokenKind::Number || s.used[i]) continue;
            // "i's 3 nearest neighbours" for the number of neighbours
            if (!counted.empty() && t[i].value == *read) {
                std::size_t end = i + 1;
                if (end < t.size() && t[end].kind == TokenKind::Word && !is_noun_of(t[end].lower, counted)) ++end;
                if (end < t.size() && is_noun_of(t[end].lower, counted)) {
                    for (std::size_t k = i; k <= end; ++k) s.used[k] = TokenUse::Input;
                    continue;
                }
            }
            // "source = 0" beside "from node 0": the input's own symbol and
            // the same plain number, no unit after it
            if (t[i].value == *read && (t[i - 1].text == "=" || t[i - 1].text == ":") &&
                t[i - 2].kind == TokenKind::Word && t[i - 2].lower == uni_lower(in.symbol) &&
                (i + 1 >= t.size() || t[i + 1].kind == TokenKind::Symbol)) {
                for (std::size_t k = i - 2; k <= i; ++k) s.used[k] = TokenUse::Input;
                continue;
            }
            // the words right before the value, "at" or "=" between
            std::size_t w = i;
            if (t[w - 1].lower == "at" || t[w - 1].lower == "of" || t[w - 1].lower == "is" || t[w - 1].text == "=" ||
                t[w - 1].text == ":") {
                --w;
            }
            if (w < 2 || t[w - 2].lower != tail[0] || t[w - 1].lower != tail[1]) continue;
            std::size_t end = 0;
            std::optional<double> value = signed_number_at(t, i, end);
            if (!value || *value != *read) continue;
            for (std::size_t k = w - 2; k < end; ++k) s.used[k] = TokenUse::Input;
        }
    }
}

}  // namespace qv
