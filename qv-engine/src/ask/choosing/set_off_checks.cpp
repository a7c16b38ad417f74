#include "qv-engine/src/ask/choosing/set_off_checks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "qv-engine/src/ask/choosing/choices.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/set_off_restatements.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// The compass words a heading is said by, and where they point (degrees
// clockwise from north).
struct CompassWord {
    std::string_view word;
    double towards;
};
constexpr auto kCompass = std::to_array<CompassWord>({
    {"north", 0.0},       {"northward", 0.0},    {"northwards", 0.0},  {"n", 0.0},
    {"northeast", 45.0},  {"north-east", 45.0},  {"ne", 45.0},         {"east", 90.0},
    {"eastward", 90.0},   {"eastwards", 90.0},   {"e", 90.0},          {"southeast", 135.0},
    {"south-east", 135.0}, {"se", 135.0},        {"south", 180.0},     {"southward", 180.0},
    {"southwards", 180.0}, {"s", 180.0},         {"southwest", 225.0}, {"south-west", 225.0},
    {"sw", 225.0},        {"west", 270.0},       {"westward", 270.0},  {"westwards", 270.0},
    {"w", 270.0},         {"northwest", 315.0},  {"north-west", 315.0}, {"nw", 315.0},
});
constexpr double kHalfSector = 22.5;  // a word of eight winds covers 45°

// The side of the equator or of the prime meridian a word says: 'a' for a
// latitude, 'o' for a longitude, with the sign of that side.
struct SideWord {
    std::string_view word;
    char axis;
    double sign;
};
constexpr auto kSides = std::to_array<SideWord>({
    {"north", 'a', 1.0}, {"northern", 'a', 1.0}, {"n", 'a', 1.0}, {"south", 'a', -1.0}, {"southern", 'a', -1.0},
    {"s", 'a', -1.0},    {"east", 'o', 1.0},     {"eastern", 'o', 1.0}, {"e", 'o', 1.0},   {"west", 'o', -1.0},
    {"western", 'o', -1.0}, {"w", 'o', -1.0},
});
// Words that go with a side and say nothing more: "north of the equator",
// "in the southern hemisphere", "west of Greenwich", "due east".
constexpr auto kSideFillers = std::to_array<std::string_view>(
    {"of", "the", "equator", "greenwich", "prime", "meridian", "hemisphere", "in", "due", "i", "e", "is", "so", "that"});

// Words that set a restatement against what it follows, not beside it.
constexpr auto kContrasts =
    std::to_array<std::string_view>({"not", "instead", "rather", "unlike", "versus", "vs", "than", "nor", "except"});

template <class Table>
bool has(const Table& table, std::string_view w) {
    return std::find(table.begin(), table.end(), w) != table.end();
}

// The value read for `in`: among the values found, or once they are
// gathered, among the reading's inputs.
const InputValue* read_value(const ValueReaderState& s, const ProcedureInput& in) {
    if (auto it = s.filled.find(in.symbol); it != s.filled.end()) return &it->second;
    for (const NamedInput& named : s.candidate.inputs) {
        if (named.name == in.symbol) return &named.value;
    }
    return nullptr;
}

std::optional<double> filled_number(const ValueReaderState& s, const ProcedureInput& in) {
    const InputValue* value = read_value(s, in);
    if (!value) return std::nullopt;
    switch (value->kind()) {
        case InputValue::Kind::Float: return value->as_float();
        case InputValue::Kind::Integer: return static_cast<double>(value->as_integer());
        case InputValue::Kind::Text: {
            // "180 deg", "4 cm": the number the text starts with
            const std::string& text = value->as_text();
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || (*end != '\0' && *end != ' ')) return std::nullopt;
            return v;
        }
        default: return std::nullopt;
    }
}

// 'a' for a latitude input, 'o' for a longitude, 0 otherwise.
char axis_of(const ProcedureInput& in) {
    const std::string meaning = uni_lower(in.meaning);
    if (in.type != "number") return 0;
    if (in.symbol.starts_with("lat") || meaning.starts_with("latitude")) return 'a';
    if (in.symbol.starts_with("lon") || meaning.starts_with("longitude")) return 'o';
    return 0;
}

bool is_direction_input(const ProcedureInput& in) {
    if (in.type != "number") return false;
    const std::string meaning = uni_lower(in.meaning) + " " + uni_lower(in.symbol);
    for (std::string_view w : {"bearing", "azimuth", "heading", "course"}) {
        if (meaning.find(w) != std::string::npos) return true;
    }
    return false;
}

// The number a restatement follows: right before it, or before a degree
// mark, a hemisphere letter, a unit or one noun ("7 characters"). Its
// position, where a rule read it into an input.
std::optional<std::size_t> value_before(const ValueReaderState& s, const std::vector<Token>& t, std::size_t said) {
    for (std::size_t back = 1; back <= 4 && back <= said; ++back) {
        const std::size_t k = said - back;
        if (t[k].kind == TokenKind::Number) {
            if (!s.used[k] || s.used[k].use == TokenUse::SetAside) return std::nullopt;
            return k;
        }
        if (t[k].kind == TokenKind::List || is_sentence_mark(t[k]) || t[k].text == "," || t[k].text == "(" ||
            t[k].text == ")") {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The inputs whose value as read is the number at k, with or without its sign.
std::vector<const ProcedureInput*> inputs_read_from(const ValueReaderState& s, const ReaderContext& c, std::size_t k) {
    std::vector<const ProcedureInput*> out;
    for (const ProcedureInput& in : c.procedure.inputs) {
        const std::optional<double> v = filled_number(s, in);
        if (v && std::abs(*v) == std::abs(c.tokens[k].value)) out.push_back(&in);
    }
    return out;
}

bool contrasts(const std::vector<Token>& t, const SetOffSpan& span) {
    for (std::size_t k = span.begin; k < span.end; ++k) {
        if (has(kContrasts, t[k].lower)) return true;
    }
    return false;
}

bool has_number(const std::vector<Token>& t, const SetOffSpan& span) {
    for (std::size_t k = span.begin; k < span.end; ++k) {
        if (t[k].kind == TokenKind::Number || t[k].kind == TokenKind::List) return true;
    }
    return false;
}

// The one compass word of the span with nothing but fillers beside it.
std::optional<double> said_heading(const std::vector<Token>& t, const SetOffSpan& span) {
    std::optional<double> towards;
    for (std::size_t k = span.begin; k < span.end; ++k) {
        if (t[k].kind != TokenKind::Word) {
            if (t[k].text == ".") continue;
            return std::nullopt;
        }
        const auto it = std::find_if(kCompass.begin(), kCompass.end(), [&](const CompassWord& w) { return w.word == t[k].lower; });
        if (it != kCompass.end()) {
            if (towards) return std::nullopt;
            towards = it->towards;
            continue;
        }
        if (!has(kSideFillers, t[k].lower) && !one_of(t[k].lower, {"heading", "bearing", "pointing", "towards", "toward"})) {
            return std::nullopt;
        }
    }
    return towards;
}

// The one side word of the span with nothing but fillers beside it.
std::optional<SideWord> said_side(const std::vector<Token>& t, const SetOffSpan& span) {
    std::optional<SideWord> side;
    for (std::size_t k = span.begin; k < span.end; ++k) {
        if (t[k].kind != TokenKind::Word) {
            if (t[k].text == ".") continue;
            return std::nullopt;
        }
        const auto it = std::find_if(kSides.begin(), kSides.end(), [&](const SideWord& w) { return w.word == t[k].lower; });
        if (it != kSides.end()) {
            if (side) return std::nullopt;
            side = *it;
            continue;
        }
        if (!has(kSideFillers, t[k].lower)) return std::nullopt;
    }
    // a letter alone is a side only written as one ("N", not "n")
    if (side && side->word.size() == 1) {
        for (std::size_t k = span.begin; k < span.end; ++k) {
            if (t[k].lower == side->word && t[k].text == t[k].lower) return std::nullopt;
        }
    }
    return side;
}

double angle_between(double a, double b) {
    double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

void read_span(ValueReaderState& s, const SetOffSpan& span) {
    for (std::size_t j = span.open; j < span.close; ++j) {
        if (!s.used[j]) s.used[j] = TokenUse::Input;
    }
}

std::string disagree(const std::vector<Token>& t, std::size_t value, const SetOffSpan& span, const std::string& symbol) {
    return "the question gives " + symbol + " as " + span_text(t, value > 0 && t[value - 1].text == "-" ? value - 1 : value, span.said) +
           " and says it again as '" + span_text(t, span.begin, span.end) + "': the two disagree";
}

// A word written in capitals ("UTM", "NAD83") that names no choice of the
// capability's inputs: the name of a system with values of its own.
bool names_a_system(const Procedure& p, const Token& t) {
    if (t.kind != TokenKind::Word || t.text.size() < 2) return false;
    // a datum or an ellipsoid ("WGS84", "ETRS89") says how the value is
    // written, not another value of it
    const bool capitals = std::all_of(t.text.begin(), t.text.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
    if (!capitals || !(t.text[0] >= 'A' && t.text[0] <= 'Z')) return false;
    for (const ProcedureInput& in : p.inputs) {
        if (uni_lower(in.symbol) == t.lower) return false;
        for (const std::string& choice : in.choices) {
            if (uni_lower(choice) == t.lower) return false;
        }
    }
    return true;
}

// Whether the span names the input by a word of its meaning written in
// small letters ("scale factor"), and holds no word of the meaning written
// in capitals ("SAVI" of a soil factor for SAVI).
bool names_input(const std::vector<Token>& t, const SetOffSpan& span, const ProcedureInput& in) {
    const std::vector<std::string> meaning = content_words(reader_text(in));
    for (std::size_t k = span.begin; k < span.end; ++k) {
        if (t[k].kind == TokenKind::Word && t[k].text != t[k].lower &&
            std::find(meaning.begin(), meaning.end(), normalize_word(t[k].lower)) != meaning.end()) {
            return false;
        }
    }
    for (std::size_t k = span.begin; k < span.end; ++k) {
        if (t[k].kind != TokenKind::Word || is_stop_word(t[k].lower) || t[k].text != t[k].lower) continue;
        if (std::find(meaning.begin(), meaning.end(), normalize_word(t[k].lower)) != meaning.end()) return true;
    }
    return false;
}

// A choice the span names that the words around it do not.
std::optional<std::string> other_choice(const ValueReaderState& s, const ReaderContext& c, const SetOffSpan& span,
                                        const ProcedureInput& in) {
    const std::vector<Token>& t = c.tokens;
    std::vector<Token> inside(t.begin() + static_cast<std::ptrdiff_t>(span.begin), t.begin() + static_cast<std::ptrdiff_t>(span.end));
    // what the restatement follows: its clause, back to a mark
    constexpr std::size_t kClauseWords = 8;
    std::size_t from = span.said;
    while (from > 0 && span.said - from < kClauseWords && !is_sentence_mark(t[from - 1]) && t[from - 1].text != "," &&
           t[from - 1].text != ":" && t[from - 1].text != "(" && t[from - 1].text != ")") {
        --from;
    }
    std::vector<Token> outside;
    for (std::size_t k = from; k < span.said; ++k) {
        if (!s.used[k] || (s.used[k].use == TokenUse::Choice && !s.negated[k])) outside.push_back(t[k]);
    }
    // "i.e. no standardisation": a negation inside chose the input's value
    const bool negated = std::any_of(s.negated.begin() + static_cast<std::ptrdiff_t>(span.begin),
                                     s.negated.begin() + static_cast<std::ptrdiff_t>(span.end), [](bool b) { return b; });
    std::vector<const std::string*> said;
    const auto filled = s.filled.find(in.symbol);
    if (negated) {
        if (filled == s.filled.end() || filled->second.kind() != InputValue::Kind::Text) return std::nullopt;
        for (const std::string& choice : in.choices) {
            if (choice == filled->second.as_text()) said.push_back(&choice);
        }
    } else {
        said = choices_named(in, inside);
    }
    const std::vector<const std::string*> around = choices_named(in, outside);
    if (said.size() != 1 || around.size() != 1 || *said[0] == *around[0]) return std::nullopt;
    return "the question names " + in.symbol + " '" + *around[0] + "' and says it again as '" +
           span_text(t, span.begin, span.end) + "' ('" + *said[0] + "'): the two disagree";
}

}  // namespace

void check_set_off_restatements(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (const SetOffSpan& span : set_off_spans(t)) {
        if (contrasts(t, span)) continue;
        // a choice said twice, the second time otherwise
        if (span.by != SetOff::Comma) {
            for (const ProcedureInput& in : c.procedure.inputs) {
                if (in.type != "choice" || !s.filled.count(in.symbol)) continue;
                if (std::optional<std::string> doubt = other_choice(s, c, span, in)) {
                    s.candidate.doubt.push_back(*doubt);
                    return;
                }
            }
        }
        // words another rule placed a value from; a side or a direction
        // word read as a convention is still weighed here
        bool read_already = false;
        for (std::size_t k = span.begin; k < span.end; ++k) {
            read_already = read_already || s.used[k].use == TokenUse::Input || s.pasted[k];
        }
        if (read_already) continue;
        const std::optional<std::size_t> value = value_before(s, t, span.said);
        if (!value || has_number(t, span)) continue;
        for (const ProcedureInput* in : inputs_read_from(s, c, *value)) {
            const std::optional<double> read = filled_number(s, *in);
            if (is_direction_input(*in)) {
                if (const std::optional<double> towards = said_heading(t, span)) {
                    if (angle_between(*read, *towards) > kHalfSector) {
                        s.candidate.doubt.push_back(disagree(t, *value, span, in->symbol));
                        return;
                    }
                    read_span(s, span);
                    break;
                }
            }
            if (const char axis = axis_of(*in)) {
                if (const std::optional<SideWord> side = said_side(t, span)) {
                    const double sign = *read < 0.0 ? -1.0 : 1.0;
                    if (side->axis != axis || (*read != 0.0 && side->sign != sign)) {
                        s.candidate.doubt.push_back(disagree(t, *value, span, in->symbol));
                        return;
                    }
                    read_span(s, span);
                    break;
                }
            }
            // "k0 0.9999 (the UTM scale factor)": the value of a system's own
            if (span.by != SetOff::Comma && names_input(t, span, *in)) {
                for (std::size_t k = span.begin; k < span.end; ++k) {
                    if (!names_a_system(c.procedure, t[k])) continue;
                    s.candidate.doubt.push_back("the question gives " + in->symbol + " as " + t[*value].text +
                                                " and says it again as '" + span_text(t, span.begin, span.end) +
                                                "', a value this reading cannot compare with it");
                    return;
                }
            }
        }
    }
}

void check_set_off_sizes(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (const SetOffSpan& span : set_off_spans(t)) {
        if (span.by == SetOff::Comma) continue;
        const std::optional<std::size_t> value = value_before(s, t, span.said);
        if (!value) continue;
        // a count or a precision: an input of no dimension and of no axis
        const std::vector<const ProcedureInput*> inputs = inputs_read_from(s, c, *value);
        const bool plain = !inputs.empty() && std::all_of(inputs.begin(), inputs.end(), [&](const ProcedureInput* in) {
            return in->type == "integer" && !kind_dimension(c.pack, in->kind);
        });
        if (!plain) continue;
        for (std::size_t k = span.begin; k < span.end; ++k) {
            if (t[k].kind != TokenKind::Number || s.used[k].use == TokenUse::Input) continue;
            const std::optional<UnitReading> unit = read_unit_tokens(t, k);
            if (!unit || is_dimensionless(unit->parsed.dim)) continue;
            s.candidate.doubt.push_back("the question gives " + inputs.front()->symbol + " as " + t[*value].text +
                                        " and says it again as '" + span_text(t, span.begin, span.end) +
                                        "', a size this reading cannot compare with it");
            return;
        }
    }
}

}  // namespace qv
