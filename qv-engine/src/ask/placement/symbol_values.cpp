// Values written next to their symbol: "lat1 = 29.5", "ellipsoid: GRS80".
#include "qv-engine/src/ask/placement/symbol_values.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "qv-engine/src/ask/notation/notation_text.hpp"
#include "qv-engine/src/ask/notation/pasted_calls.hpp"
#include "qv-engine/src/ask/notation/pasted_edges.hpp"
#include "qv-engine/src/ask/placement/blank_decimals.hpp"
#include "qv-engine/src/ask/placement/coordinate_labels.hpp"
#include "qv-engine/src/ask/placement/coordinate_units.hpp"
#include "qv-engine/src/ask/placement/declared_units.hpp"
#include "qv-engine/src/ask/placement/meaning_units.hpp"
#include "qv-engine/src/ask/placement/network_nodes.hpp"
#include "qv-engine/src/ask/placement/paired_symbols.hpp"
#include "qv-engine/src/ask/placement/projected_points.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

namespace {

bool ends_word_value(const std::vector<Token>& tokens, std::size_t next) {
    if (next >= tokens.size()) return true;
    const Token& t = tokens[next];
    if (t.lower == "and") return true;
    return t.text.size() == 1 && std::string_view("!,.;?").find(t.text[0]) != std::string_view::npos;
}

// "z = 8" for the zoom: a written symbol that is no input's symbol but a
// word of one input alone and of no result, before a number.
const ProcedureInput* input_with_own_word(const Procedure& p, const Token& written) {
    if (written.kind != TokenKind::Word) return nullptr;
    const std::string word = normalize_word(written.lower);
    const ProcedureInput* found = nullptr;
    for (const ProcedureInput& in : p.inputs) {
        // one number names no list or grid ("cell=2.0" beside a DEM "of 900 cells")
        if (in.type == "vector" || in.type == "matrix") continue;
        if (!input_words(in).count(word)) continue;
        if (found) return nullptr;
        found = &in;
    }
    for (const ProcedureOutput& out : p.outputs) {
        if (uni_lower(out.symbol) == written.lower) return nullptr;
        for (const std::string& w : content_words(reader_text(out))) {
            if (w == word) return nullptr;
        }
    }
    return found;
}

// A code of letters and digits ("u4pruydqqvj", "75cm9tfq"): no word of
// running text, so it is the value of the text input named right before it.
bool is_code_word(const Token& t) {
    bool letter = false, digit = false;
    for (char ch : t.text) {
        if (ch >= '0' && ch <= '9') digit = true;
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) letter = true;
    }
    return t.kind == TokenKind::Word && letter && digit;
}

bool is_quote(const Token& t) {
    return t.kind == TokenKind::Symbol && (t.text == "'" || t.text == "\"" || t.text == "\u2018" ||
                                           t.text == "\u2019" || t.text == "\u201c" || t.text == "\u201d");
}

// The code written from k on: one word, or a word and numbers written
// without a space between ("6gkzwgjzn820" reads as 6 and gkzwgjzn820).
struct WrittenCode {
    std::string text;
    std::size_t end = 0;  // the position after it
};

std::optional<WrittenCode> code_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    WrittenCode code;
    std::size_t j = k;
    for (; j < tokens.size() && (j == k || !tokens[j].space_before); ++j) {
        const Token& t = tokens[j];
        if (used[j] || (t.kind != TokenKind::Word && t.kind != TokenKind::Number)) break;
        if (t.kind == TokenKind::Number && (t.text.empty() || t.text[0] < '0' || t.text[0] > '9')) break;
        code.text += t.text;
    }
    Token joined{code.text, code.text, 0.0, true, TokenKind::Word};
    if (j == k || !is_code_word(joined)) return std::nullopt;
    code.end = j;
    return code;
}

void read_quoted_code(ValueReaderState& s, const ReaderContext& c);

// "lat1 = 29.5°": a degree sign after the value of an input in decimal degrees.
bool degrees_for_degrees(const ProcedureInput& in, const UnitReading& unit, const std::vector<Token>& tokens,
                         std::size_t at) {
    if (unit.token_count != 1 || at >= tokens.size()) return false;
    // "96° W" carries a sign this reader does not give the value: it stays refused
    if (at + 1 < tokens.size() && tokens[at + 1].kind == TokenKind::Word) {
        const std::string& w = tokens[at + 1].lower;
        if (w == "n" || w == "s" || w == "e" || w == "w" || w == "north" || w == "south" || w == "east" || w == "west") {
            return false;
        }
    }
    const std::string& mark = tokens[at].text;
    return (mark == "\u00b0" || mark == "\u00ba") && uni_lower(in.meaning).find("decimal degrees") != std::string::npos;
}

// One of the input's choices is written just before its symbol ("GRS80 ellipsoid").
bool names_choice_before(const ProcedureInput& in, const std::vector<Token>& tokens, std::size_t symbol) {
    if (symbol == 0 || tokens[symbol - 1].kind != TokenKind::Word) return false;
    return std::any_of(in.choices.begin(), in.choices.end(),
                       [&](const std::string& choice) { return uni_lower(choice) == tokens[symbol - 1].lower; });
}

bool names_a_choice_of(const ProcedureInput& in, const Token& word) {
    return std::any_of(in.choices.begin(), in.choices.end(),
                       [&](const std::string& choice) { return uni_lower(choice) == word.lower; });
}

// "the atlas projection:", "our projection:": an article or a possessive
// right before the symbol, or before the one word before it.
bool written_as_noun(const std::vector<Token>& tokens, std::size_t symbol) {
    auto determiner = [&](std::size_t k) {
        return one_of(tokens[k].lower, {"the", "a", "an", "our", "my", "their", "your", "its", "this", "that"});
    };
    if (symbol >= 1 && determiner(symbol - 1)) return true;
    return symbol >= 2 && tokens[symbol - 1].kind == TokenKind::Word && !is_stop_word(tokens[symbol - 1].lower) &&
           determiner(symbol - 2);
}

// The word is written as one of the capability's input or output symbols
// ("x", "lat") and is none of its choices' values.
bool names_own_symbol(const Procedure& p, const Token& word) {
    for (const ProcedureInput& in : p.inputs) {
        for (const std::string& choice : in.choices) {
            if (uni_lower(choice) == word.lower) return false;
        }
    }
    for (const ProcedureInput& in : p.inputs) {
        if (uni_lower(in.symbol) == word.lower) return true;
    }
    for (const ProcedureOutput& out : p.outputs) {
        if (uni_lower(out.symbol) == word.lower) return true;
    }
    return false;
}

// "Decode the geohash u4pruydqqvj", "the geohash 'dr5ru7'": a text input's
// symbol followed by a code, in quotes or not.
void read_codes_after_symbols(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || s.used[i]) continue;
        std::size_t k = i + 1;
        const bool quoted = is_quote(tokens[k]);
        if (quoted) ++k;
        if (k >= tokens.size()) continue;
        std::optional<WrittenCode> code = code_at(tokens, s.used, k);
        if (!code) continue;
        if (quoted && (code->end >= tokens.size() || !is_quote(tokens[code->end]))) continue;
        const ProcedureInput* in = input_with_symbol(c.procedure, tokens[i].text);
        if (!in || in->type != "text" || s.filled.count(in->symbol)) continue;
        s.filled.insert_or_assign(in->symbol, InputValue::text(code->text));
        const std::size_t end = code->end + (quoted ? 1 : 0);
        for (std::size_t j = i; j < end; ++j) s.used[j] = TokenUse::Input;
    }
    read_quoted_code(s, c);
}

// "Last fix was 'gcpvj0duq'": one code in quotes, where the question names
// no symbol before it, is the value of the capability's one text input.
void read_quoted_code(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* text_input = nullptr;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type != "text") continue;
        if (text_input) return;
        text_input = &in;
    }
    if (!text_input || s.filled.count(text_input->symbol)) return;
    const std::vector<Token>& tokens = c.tokens;
    std::optional<std::pair<std::size_t, WrittenCode>> found;
    for (std::size_t k = 1; k + 1 < tokens.size(); ++k) {
        if (!is_quote(tokens[k - 1]) || s.used[k - 1]) continue;
        std::optional<WrittenCode> code = code_at(tokens, s.used, k);
        if (!code || code->end >= tokens.size() || !is_quote(tokens[code->end])) continue;
        if (found) return;  // two codes: which one is not said
        found = std::pair(k, *code);
    }
    if (!found) return;
    s.filled.insert_or_assign(text_input->symbol, InputValue::text(found->second.text));
    for (std::size_t j = found->first - 1; j <= found->second.end; ++j) s.used[j] = TokenUse::Input;
}

bool is_list_input(const ProcedureInput* in) {
    return in && (in->type == "vector" || in->type == "matrix" || in->type == "edges");
}

// The list input a written name gives when it is no symbol of the
// capability itself: a plural of a vector's symbol ("xs", "zs"), or the stem
// of list inputs numbered 1 and 2, whose first mention names the first and
// the next the second ("x = ..., y = ...; x = ..., y = ..." for x1, y1, x2, y2).
const ProcedureInput* list_input_by_name(const Procedure& p, const Token& written, std::unordered_map<std::string, std::size_t>& stem_seen) {
    if (written.lower.size() >= 2 && written.lower.back() == 's') {
        Token singular = written;
        singular.text.pop_back();
        singular.lower.pop_back();
        const ProcedureInput* in = input_with_symbol(p, singular.text);
        if (in && in->type == "vector") return in;
    }
    const ProcedureInput* first = nullptr;
    const ProcedureInput* second = nullptr;
    for (const ProcedureInput& in : p.inputs) {
        if (uni_lower(in.symbol) == written.lower + "1") first = &in;
        if (uni_lower(in.symbol) == written.lower + "2") second = &in;
    }
    if (!is_list_input(first) || !is_list_input(second)) return nullptr;
    std::size_t& seen = stem_seen[written.lower];
    return ++seen == 1 ? first : seen == 2 ? second : nullptr;
}

bool is_length(const ModelPack& pack, const Dimension& dim) {
    const Dimension* length = kind_dimension(pack, "length");
    return length && dimension_eq(dim, *length);
}

// "x = 120, 480", "x = 120; 480": the mark after a list's first number that
// parts its items, when a number follows it; empty otherwise.
std::string list_separator(const std::vector<Token>& tokens, std::size_t k) {
    if (k + 2 >= tokens.size() || tokens[k + 2].kind != TokenKind::Number) return {};
    return tokens[k + 1].text == "," || tokens[k + 1].text == ";" ? tokens[k + 1].text : std::string();
}

bool continues_list(const std::vector<Token>& tokens, std::size_t k) { return !list_separator(tokens, k).empty(); }

// The one unfilled number input whose words name the list's symbol ("x of the location" for x).
const ProcedureInput* scalar_named_after(const Procedure& p, const ProcedureInput& list, const FilledInputs& filled) {
    const std::string symbol = uni_lower(list.symbol);
    const ProcedureInput* found = nullptr;
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "number" || filled.count(in.symbol) || !input_words(in).count(symbol)) continue;
        if (found) return nullptr;
        found = &in;
    }
    return found;
}

// "xyz=[-2700117.9, -4292747.3, 3855195.5]": a name joining the symbols
// of scalar inputs, each once, before a list of as many numbers fills them
// in that order. Lengths without a unit are metres only where the vector
// is plainly not in degrees (a component beyond 360).
bool read_joined_symbols(ValueReaderState& s, const ReaderContext& c, const Token& name, const Token& list) {
    std::optional<JsonValue> parsed = parse_list_value(list.text);
    if (!parsed) return false;
    const JsonValue& items = json_unpacked(*parsed);
    if (items.kind != JsonKind::Array) return false;
    std::vector<double> values;
    for (const JsonValue& v : items.items) {
        std::optional<double> x = json_number_f64(v);
        if (!x) return false;
        values.push_back(*x);
    }
    std::vector<const ProcedureInput*> parts;
    std::string_view rest = name.lower;
    while (!rest.empty() && parts.size() < values.size()) {
        const ProcedureInput* next = nullptr;
        for (const ProcedureInput& in : c.procedure.inputs) {
            const std::string symbol = uni_lower(in.symbol);
            if (in.type != "number" || s.filled.count(in.symbol) || !rest.starts_with(symbol)) continue;
            if (std::find(parts.begin(), parts.end(), &in) != parts.end()) continue;
            if (!next || symbol.size() > next->symbol.size()) next = &in;
        }
        if (!next) return false;
        parts.push_back(next);
        rest.remove_prefix(next->symbol.size());
    }
    if (!rest.empty() || parts.size() < 2 || parts.size() != values.size()) return false;
    double largest = 0.0;
    for (double v : values) largest = std::max(largest, std::fabs(v));
    const Dimension* length = kind_dimension(c.pack, "length");
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (!kind_dimension(c.pack, parts[k]->kind)) {
            s.filled.insert_or_assign(parts[k]->symbol, InputValue::real(values[k]));
        } else if (largest > 360.0 && length && dimension_eq(*kind_dimension(c.pack, parts[k]->kind), *length)) {
            s.filled.insert_or_assign(parts[k]->symbol, InputValue::text(number_text(values[k]) + " m"));
        } else {
            s.candidate.doubt.push_back(parts[k]->symbol + " needs a unit of its kind");
        }
    }
    return true;
}

}  // namespace

namespace {

// The height input of a latitude and longitude pair: h with lat and lon,
// h0 with lat0 and lon0.
bool is_point_height(const Procedure& p, const ProcedureInput& in) {
    if (in.symbol.empty() || in.symbol[0] != 'h' || in.symbol.size() > 2) return false;
    const std::string suffix = in.symbol.substr(1);
    auto has = [&](const std::string& symbol) {
        return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& i) { return i.symbol == symbol; });
    };
    return has("lat" + suffix) && has("lon" + suffix) && has("lat" + std::string(suffix.empty() ? "0" : "")) &&
           has("h" + std::string(suffix.empty() ? "0" : ""));
}

bool takes_latitude_or_longitude(const ProcedureInput& in) {
    const std::string meaning = uni_lower(in.meaning);
    return in.symbol.starts_with("lat") || in.symbol.starts_with("lon") ||
           meaning.find("latitude") != std::string::npos || meaning.find("longitude") != std::string::npos;
}

// A hemisphere letter or word at k: "N", "S", "E", "W", "north", ...
bool hemisphere_follows(const std::vector<Token>& tokens, std::size_t k) {
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Word) return false;
    const std::string& t = tokens[k].text;
    return t == "N" || t == "S" || t == "E" || t == "W" || tokens[k].lower == "north" || tokens[k].lower == "south" ||
           tokens[k].lower == "east" || tokens[k].lower == "west";
}

// Whether the symbol at i comes right after a point written with its
// hemispheres or in brackets ("8.33 E, h = ...", "8.33 E (h = ...)",
// "(46.5, 8.3), h = ...").
bool follows_written_point(const std::vector<Token>& tokens, std::size_t i) {
    std::size_t k = i;
    if (k > 0 && (tokens[k - 1].text == "," || tokens[k - 1].text == "(")) --k;
    if (k < 2) return false;
    const Token& before = tokens[k - 1];
    if (before.kind == TokenKind::List) return true;
    const bool letter = before.text == "E" || before.text == "W" || before.lower == "east" || before.lower == "west" ||
                        before.text == "N" || before.text == "S" || before.lower == "north" || before.lower == "south";
    return letter && tokens[k - 2].kind == TokenKind::Number;
}

// The length or time unit written after the number at k ("4 km", "2
// hours"); a letter alone names one only where it was read as a unit.
std::string network_unit_after(const std::vector<Token>& tokens, std::size_t k, bool read_as_unit) {
    if (k + 1 >= tokens.size() || tokens[k + 1].kind != TokenKind::Word) return {};
    if (tokens[k + 1].lower.size() < 2 && !read_as_unit) return {};
    return network_unit_name(tokens[k + 1].lower);
}

bool is_network_limit(const ProcedureInput& in) { return in.meaning.find("network distance") != std::string::npos; }

std::string network_lengths_unit(const ValueReaderState& s, const ReaderContext& c) {
    return !s.edge_unit.empty() ? s.edge_unit : stated_network_unit(c.tokens);
}

// Whether the value at k opens more than one value: a run of numbers after
// the word ("matrix: 0 1 0; 1 0 1"), of points ("in order: (0, 0), (12, 1)")
// or a latitude with its hemisphere ("in order: 34.51 S, 146.07 E"). Taking
// its first value away would leave the rest read as a shorter list.
bool opens_run(const std::vector<Token>& tokens, std::size_t k) {
    if (k + 1 >= tokens.size()) return false;
    const Token& next = tokens[k + 1];
    if (tokens[k].kind == TokenKind::Number) {
        const auto hemisphere_at = [&](std::size_t j) {
            return j < tokens.size() &&
                   (tokens[j].text == "N" || tokens[j].text == "S" || tokens[j].text == "E" || tokens[j].text == "W");
        };
        // "34.51 S", "35.66°N"
        const bool hemisphere = hemisphere_at(k + 1) || (next.text == "\u00B0" && hemisphere_at(k + 2));
        const bool comma_run = next.text == "," && k + 2 < tokens.size() && tokens[k + 2].kind == TokenKind::Number;
        return next.kind == TokenKind::Number || hemisphere || comma_run;
    }
    if (tokens[k].kind != TokenKind::List) return false;
    std::size_t j = k + 1;
    if (tokens[j].text == "," || tokens[j].text == ";") ++j;
    return j < tokens.size() && tokens[j].kind == TokenKind::List;
}

}  // namespace

void read_symbol_values(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    std::unordered_map<std::string, std::size_t> stem_seen;
    const bool proj = uses_proj_parameters(tokens);
    leave_out_point_lists(s, c);  // "x = ...; y = ..." where the capability takes no points: never its y
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        const Token& sym = tokens[i];
        if (sym.kind != TokenKind::Word || s.used[i]) continue;
        // "x [0, 5, 10]": a bracketed list right after a list input's symbol is its value
        const bool bare_list = tokens[i + 1].kind == TokenKind::List;
        const Token& sign = tokens[i + 1];
        const Token& val = tokens[bare_list ? i + 1 : i + 2];
        if (s.used[bare_list ? i + 1 : i + 2]) continue;
        if (!bare_list && sign.text != "=" && sign.text != ":") continue;
        // "station: lat=..., satellite: lat=...": the same symbols for the origin and the point
        const std::string paired = bare_list ? std::string() : paired_symbol(c.procedure, tokens, i);
        const ProcedureInput* in = input_with_symbol(c.procedure, paired.empty() ? std::string_view(sym.text) : paired);
        // PROJ writes the scale factor "k" as well as "k_0": read so only beside its other parameters
        if (!in && proj && sym.lower == "k") in = input_with_symbol(c.procedure, "k0");
        if (!in && (bare_list || val.kind != TokenKind::Word)) in = list_input_by_name(c.procedure, sym, stem_seen);
        if (bare_list && !is_list_input(in)) continue;
        if (!in && val.kind == TokenKind::Number) in = input_with_own_word(c.procedure, sym);
        if (!in && bare_list && read_joined_symbols(s, c, sym, val)) {
            s.used[i] = s.used[i + 1] = TokenUse::Input;
            continue;
        }
        if (!in && !bare_list && val.kind == TokenKind::List && read_joined_symbols(s, c, sym, val)) {
            s.used[i] = s.used[i + 1] = s.used[i + 2] = TokenUse::Input;
            continue;
        }
        if (!in) {
            // A value for another capability's input must not be read as one of ours;
            // a run of numbers after the word ("matrix: 0 1 0; 1 0 1") is the
            // list readers' to read, as is one with commas ("in valley order: 3.1, 2.8, 4.4").
            // "bearing = 245" where bearing is another capability's symbol
            // and a word of one of ours (the azimuth): the readers of our
            // own words weigh it
            const std::string word = normalize_word(sym.lower);
            const bool own_word = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(),
                                              [&](const ProcedureInput& in) { return input_words(in).count(word) != 0; });
            if (index_has_input_symbol(c.index, sym.lower) && !opens_run(tokens, i + 2) && !own_word &&
                (val.kind == TokenKind::Number || val.kind == TokenKind::List)) {
                s.used[i + 2] = TokenUse::Input;
                leave_unplaced(s.candidate, {i + 2, val.text, sym.lower});
            }
            continue;
        }
        // "46.56 N 8.33 E, h = 1930 m": the height of the point before it,
        // which the point reader gives to that point's own pair
        if (!bare_list && is_point_height(c.procedure, *in) && follows_written_point(tokens, i)) continue;
        // "lat = 41.4 N", "lon0 = 2 W": the letter after an angle is its
        // hemisphere, no unit (newton, watt); the stated-number reader reads
        // the value with its sign
        if (!bare_list && val.kind == TokenKind::Number && takes_latitude_or_longitude(*in) &&
            hemisphere_follows(tokens, i + 3)) {
            continue;
        }
        const Dimension* dim = kind_dimension(c.pack, in->kind);
        std::optional<UnitReading> unit = read_value_unit(c.index, tokens, i + 2);
        std::optional<UnitReading> declared = unit ? std::nullopt : declared_unit(c.index, tokens, i + 2);
        // "epsilon = 10 m" of a tolerance in the coordinates' unit: read as
        // written, for the check of the coordinates' unit to convert or doubt
        const auto in_coordinate_unit = [&] {
            if (!unit || !coordinate_unit_power(*in) || !states_in_coordinate_units(*in, unit->parsed.dim)) return false;
            for (std::size_t k = 1; k <= unit->token_count && i + 2 + k < tokens.size(); ++k) {
                s.used[i + 2 + k] = TokenUse::Input;
            }
            return true;
        };
        std::optional<InputValue> value;
        switch (val.kind) {
        case TokenKind::Word:
            if (in->type != "choice" && in->type != "text") break;
            // "GRS80 ellipsoid: x, y for ...": a symbol of the capability
            // after the colon is what is asked, not the choice's value
            if (in->type == "choice" && names_own_symbol(c.procedure, val)) break;
            // "on the GRS80 ellipsoid: central meridian 24° E, ...": the choice
            // is written before its name, and the colon opens the other values
            if (in->type == "choice" && names_choice_before(*in, tokens, i)) break;
            // "before we settle on the atlas projection: Tissot's indicatrix
            // of ...": the symbol is a noun of the sentence, an article or a
            // word of its own before it, and the colon opens what follows;
            // none of its choices is written after it
            if (in->type == "choice" && !names_a_choice_of(*in, val) && written_as_noun(tokens, i)) break;
            if (ends_word_value(tokens, i + 3)) {
                value = InputValue::text(val.text);
            } else {
                s.candidate.doubt.push_back(in->symbol + " is written as an expression this reader does not read");
            }
            break;
        case TokenKind::Number:
            if (in->type == "vector" && !dim && !continues_list(tokens, i + 2)) {
                // "at x=6.5 y=2.5": one number after a list's symbol is the
                // location's coordinate of that name ("x of the location"), not a list of one
                if (const ProcedureInput* scalar = scalar_named_after(c.procedure, *in, s.filled)) {
                    s.filled.insert_or_assign(scalar->symbol, InputValue::real(val.value));
                    s.used[i] = s.used[i + 1] = s.used[i + 2] = TokenUse::Input;
                    continue;
                }
            }
            if (in->type == "vector" && !dim) {
                // "x = 1,5 2,5 4,0": decimal commas parted by blanks are read
                // whole, or refused by the list as written; never cut short
                if (std::optional<BlankDecimals> run = blank_decimal_run(tokens, s.used, i + 2)) {
                    for (std::size_t p : run->covered) s.used[p] = TokenUse::Input;
                    s.used[i] = s.used[i + 1] = TokenUse::Input;
                    if (!run->doubt.empty()) {
                        s.candidate.doubt.push_back(in->symbol + ": " + run->doubt);
                        continue;
                    }
                    JsonValue list = json_array();
                    for (double v : run->values) json_push(list, json_from_f64(v));
                    value = InputValue::json(std::move(list));
                    break;
                }
            }
            if (in->type == "vector" && !dim) {
                // "d = 25, 40", "x = 120; 480; 260": numbers after a list's symbol,
                // one mark between them throughout, are that list
                JsonValue list = json_array();
                std::size_t k = i + 2;
                const std::string separator = list_separator(tokens, k);
                for (;;) {
                    json_push(list, json_from_f64(tokens[k].value));
                    s.used[k] = TokenUse::Input;
                    if (!separator.empty() && list_separator(tokens, k) == separator) {
                        k += 2;
                        continue;
                    }
                    // "h = 5, 10, 20 and 80 m": the last value after "and", with
                    // the unit of the whole list when it is the coordinates' own
                    // "d = 200 and 400 for the kiosks": two values, unless the
                    // second is another symbol's or carries a unit of its own kind
                    const bool pair_ends =
                        k + 3 >= tokens.size() ||
                        (tokens[k + 3].text != "=" && tokens[k + 3].text != ":" &&
                         (tokens[k + 3].kind != TokenKind::Word || is_bare_length_unit(tokens[k + 3].lower) ||
                          !read_value_unit(c.index, tokens, k + 2)));
                    if (k + 2 < tokens.size() && tokens[k + 1].lower == "and" && tokens[k + 2].kind == TokenKind::Number &&
                        !s.used[k + 2] && (list.items.size() >= 2 || pair_ends)) {
                        const std::optional<UnitReading> last = read_value_unit(c.index, tokens, k + 2);
                        const bool percent = k + 3 < tokens.size() && tokens[k + 3].text == "%";
                        const bool plain = !percent && (!last || is_dimensionless(last->parsed.dim));
                        const bool planar = last && coordinate_unit_power(*in) == 1 &&
                                            states_in_coordinate_units(*in, last->parsed.dim) && lengths_in_coordinate_unit(tokens);
                        if (plain || planar) {
                            json_push(list, json_from_f64(tokens[k + 2].value));
                            s.used[k + 1] = s.used[k + 2] = TokenUse::Input;
                            if (last && planar) {
                                for (std::size_t u = 1; u <= last->token_count && k + 2 + u < tokens.size(); ++u) {
                                    s.used[k + 2 + u] = TokenUse::Input;
                                }
                            }
                        }
                    }
                    break;
                }
                value = InputValue::json(std::move(list));
                break;
            }
            if (in->type != "number" && in->type != "integer" && !in->type.empty()) break;
            if (dim) {
                if (unit && dimension_eq(unit->parsed.dim, *dim)) {
                    for (std::size_t k = 1; k <= unit->token_count && i + 2 + k < tokens.size(); ++k) {
                        s.used[i + 2 + k] = TokenUse::Input;
                    }
                    value = InputValue::text(val.text + " " + unit->unit_text);
                } else if (declared && dimension_eq(declared->parsed.dim, *dim)) {
                    // "Z = 4801629.6 (metres)": the unit the run declares is that
                    // of each of its values, before any unit taken as usual
                    value = InputValue::text(val.text + " " + declared->unit_text);
                } else if (!unit && proj) {
                    value = InputValue::text(val.text + " m");  // PROJ's lengths are in metres
                } else if (!unit && takes_grid_metres(c.pack, *in) &&
                           (!is_projected_coordinate(c.pack, *in) || std::fabs(val.value) > 360.0)) {
                    // a projected coordinate or a cell size without a unit is in the
                    // grid's metres ("x = -8238310.24", "cell_size=30"); a small
                    // coordinate could as well be an angle
                    value = InputValue::text(val.text + " m");
                } else if (!unit && val.value == 0.0 && is_length(c.pack, *dim)) {
                    value = InputValue::text(val.text + " m");  // "FE = 0": no length is zero in one unit only
                } else {
                    s.candidate.doubt.push_back(in->symbol + " needs a unit of its kind");
                }
            } else if (const std::string written = network_unit_after(tokens, i + 2, unit.has_value()); !written.empty()) {
                // "cutoff = 4 km", "threshold = 2 hours": a network's limit is
                // read in the unit of its lengths; any other pure number takes no unit
                const std::optional<double> factor =
                    is_network_limit(*in) ? limit_in_network_unit(written, network_lengths_unit(s, c), val.value,
                                                                  filled_edges_text(c.procedure, s.filled))
                                          : std::nullopt;
                if (factor) {
                    value = InputValue::real(val.value * *factor);
                    s.used[i + 3] = TokenUse::Input;
                } else if (is_network_limit(*in)) {
                    // left to the network's limit reader, which says why it is not read
                } else if (in_coordinate_unit()) {
                    value = InputValue::real(val.value);
                } else {
                    s.candidate.doubt.push_back(in->symbol + " is a pure number, but a unit is written after it");
                }
            } else if (unit && written_in_meaning_unit(*in, unit->parsed)) {
                // "K2 = 1321.0789 K" of a constant taken in kelvin: the number as it stands
                for (std::size_t k = 1; k <= unit->token_count && i + 2 + k < tokens.size(); ++k) {
                    s.used[i + 2 + k] = TokenUse::Input;
                }
                value = InputValue::real(val.value);
            } else if (!unit || is_dimensionless(unit->parsed.dim) || degrees_for_degrees(*in, *unit, tokens, i + 3)) {
                if (unit && degrees_for_degrees(*in, *unit, tokens, i + 3)) s.used[i + 3] = TokenUse::Input;
                if (i + 3 < tokens.size() && tokens[i + 3].text == "%") {
                    s.used[i + 3] = TokenUse::Input;
                    value = InputValue::real(val.value / 100.0);
                } else {
                    value = InputValue::real(val.value);
                }
            } else if (in_coordinate_unit()) {
                value = InputValue::real(val.value);
            } else {
                s.candidate.doubt.push_back(in->symbol + " is a pure number, but a unit is written after it");
            }
            break;
        case TokenKind::List:
            if (in->type.empty() || in->type == "integer" || in->type == "number") break;
            if (std::optional<JsonValue> list = parse_list_value(val.text)) {
                value = InputValue::json(std::move(*list));
            } else if (in->type == "edges") {
                value = InputValue::text(edges_list_text(val.text));
            } else if (std::optional<JsonValue> rows = semicolon_matrix(val.text); rows && in->type == "matrix") {
                value = InputValue::json(std::move(*rows));
            }
            break;
        case TokenKind::Symbol:
            break;
        }
        if (!value) continue;
        if (s.filled.count(in->symbol)) s.candidate.doubt.push_back(in->symbol + " is given twice");
        s.filled.insert_or_assign(in->symbol, std::move(*value));
        s.used[i] = s.used[i + 1] = TokenUse::Input;
        if (!bare_list) s.used[i + 2] = TokenUse::Input;
    }
    read_codes_after_symbols(s, c);
}

}  // namespace qv
