#include "qv-engine/src/ask/choosing/set_off_checks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "qv-engine/src/ask/choosing/choices.hpp"
#include "qv-engine/src/ask/choosing/said_directions.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/set_off_restatements.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

constexpr double kHalfSector = 22.5;  // a word of eight winds covers 45°

// The side of the equator or of the prime meridian a word says: 'a' for a
// latitude, 'o' for a longitude, with the sign of that side.
struct SideWord {
    char axis;
    double sign;
};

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

bool is_direction_word(std::string_view w) {
    return one_of(w, {"bearing", "azimuth", "heading", "course", "direction", "track"});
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

double angle_between(double a, double b) {
    double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

// A value of the span a rule left over or set aside is read with the value
// it restates: it is no longer said beside the answer, nor counted unread.
void take_back_leftovers(ValueReaderState& s, const SetOffSpan& span) {
    auto& left = s.candidate.left_over;
    for (auto it = left.begin(); it != left.end();) {
        if (it->position < span.begin || it->position >= span.end) {
            ++it;
            continue;
        }
        if (!it->set_aside && s.candidate.unread > 0) s.candidate.unread -= 1;
        it = left.erase(it);
    }
    for (std::size_t j = span.begin; j < span.end; ++j) {
        if (s.used[j].use == TokenUse::SetAside) s.used[j] = TokenUse::Input;
    }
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

// What a restatement says of a choice: nothing of it, the same choice the
// words around it name ("row-standardised, that is each row divided by its
// sum"), or another one (the doubt naming both).
struct ChoiceSaying {
    bool agrees = false;
    std::optional<std::string> doubt;
};

// A choice the span names that the words around it do not.
ChoiceSaying said_choice(const ValueReaderState& s, const ReaderContext& c, const SetOffSpan& span,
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
        if (filled == s.filled.end() || filled->second.kind() != InputValue::Kind::Text) return {};
        for (const std::string& choice : in.choices) {
            if (choice == filled->second.as_text()) said.push_back(&choice);
        }
    } else {
        said = choices_named(in, inside);
    }
    const std::vector<const std::string*> around = choices_named(in, outside);
    if (said.size() != 1 || around.size() != 1) return {};
    if (*said[0] == *around[0]) return {.agrees = !negated, .doubt = std::nullopt};
    return {.agrees = false,
            .doubt = "the question names " + in.symbol + " '" + *around[0] + "' and says it again as '" +
                     span_text(t, span.begin, span.end) + "' ('" + *said[0] + "'): the two disagree"};
}

// The values systems fix for an input, by a system's name and words of the
// input's meaning: "k0 0.9996 (the UTM scale factor)" says what UTM has.
struct SystemValue {
    std::string_view system;
    std::string_view meaning;
    double value;
};
constexpr auto kSystemValues = std::to_array<SystemValue>({
    {"utm", "scale factor", 0.9996},
});

std::optional<double> system_value(const Token& system, const ProcedureInput& in) {
    const std::string meaning = uni_lower(in.meaning);
    for (const SystemValue& row : kSystemValues) {
        if (row.system == system.lower && meaning.find(row.meaning) != std::string::npos) return row.value;
    }
    return std::nullopt;
}

// The filled numbers of the inputs on one axis ('a' latitude, 'o'
// longitude), in the capability's order: its first point's, then its second's.
std::vector<std::pair<const ProcedureInput*, double>> axis_values(const ValueReaderState& s, const ReaderContext& c,
                                                                  char axis) {
    std::vector<std::pair<const ProcedureInput*, double>> out;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (axis_of(in) != axis) continue;
        if (const std::optional<double> v = filled_number(s, in)) out.emplace_back(&in, *v);
    }
    return out;
}

// How far the second value lies from the first on an axis: along a
// longitude the shorter way round, east positive.
double axis_step(char axis, double from, double to) {
    double d = to - from;
    if (axis == 'o') {
        d = std::fmod(d, 360.0);
        if (d > 180.0) d -= 360.0;
        if (d <= -180.0) d += 360.0;
    }
    return d;
}

bool is_approximation(const Token& t) {
    return one_of(t.lower, {"about", "around", "roughly", "approximately", "approx", "nearly", "almost", "some", "circa",
                            "ca", "~", "\u2248"});
}

// Half a unit of the last digit written: "20" is 20 +- 0.5, "9.5" +- 0.05.
double written_allowance(std::string_view text) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return 0.5;
    return 0.5 * std::pow(10.0, -static_cast<double>(text.size() - point - 1));
}

// "from latitude 45 to latitude 55 (a 20° span)": an angle in degrees, the
// restatement's only number, after one of two values read on one axis says
// how far apart the two lie. It agrees within its last digit (a twentieth
// where said to be rounded) and is read with them, or the reading is in
// doubt naming both. An angle said of a direction ("(bearing 255°)") is
// no span.
std::optional<std::string> check_restated_apart(ValueReaderState& s, const ReaderContext& c, const SetOffSpan& span) {
    const std::vector<Token>& t = c.tokens;
    std::optional<std::size_t> angle;
    bool approximate = false;
    for (std::size_t k = span.begin; k < span.end; ++k) {
        // a size rule may have set the angle aside as the size of a thing
        if ((s.used[k] && s.used[k].use != TokenUse::SetAside) || s.pasted[k]) return std::nullopt;
        if (t[k].kind == TokenKind::List || (t[k].kind == TokenKind::Number && angle)) return std::nullopt;
        if (t[k].kind == TokenKind::Number) angle = k;
        if (is_direction_word(t[k].lower)) return std::nullopt;
        approximate = approximate || is_approximation(t[k]);
    }
    if (!angle || *angle + 1 >= span.end) return std::nullopt;
    const Token& mark = t[*angle + 1];
    if (!one_of(mark.text, {"\u00b0", "\u00ba"}) && !one_of(mark.lower, {"degrees", "degree", "deg"})) return std::nullopt;
    const std::optional<std::size_t> value = value_before(s, t, span.said);
    if (!value) return std::nullopt;
    for (const ProcedureInput* in : inputs_read_from(s, c, *value)) {
        const char axis = axis_of(*in);
        if (!axis) continue;
        const auto values = axis_values(s, c, axis);
        if (values.size() != 2) continue;
        const double apart = std::abs(axis_step(axis, values[0].second, values[1].second));
        const double said = t[*angle].value;
        const double allowed = std::max(written_allowance(t[*angle].text), approximate ? 0.05 * std::abs(said) : 0.0);
        if (std::abs(apart - said) <= allowed) {
            take_back_leftovers(s, span);
            read_span(s, span);
            return std::nullopt;
        }
        return "the question gives " + values[0].first->symbol + " " + format_significant(values[0].second, 12) + " and " +
               values[1].first->symbol + " " + format_significant(values[1].second, 12) + ", " +
               format_significant(apart, 12) + "\u00b0 apart, and says it again as '" +
               span_text(t, span.begin, span.end) + "': the two disagree";
    }
    return std::nullopt;
}

// "from the western point to the eastern one", "west to east": which side
// of the second point the first lies on, by two side words of one axis,
// the first before a "to" and the second after it.
struct SaidOrder {
    char axis = 0;
    double first = 0.0;  // the sign of the first point's side
};

std::optional<SideWord> order_side(const Token& t) {
    std::string_view w = t.lower;
    if (w.ends_with("most")) w.remove_suffix(4);
    if (w.size() < 2) return std::nullopt;
    const std::optional<WordClass> point = direction_of(w, WordForm::Word);
    if (!point) return std::nullopt;
    const bool south_or_west = *point == WordClass::South || *point == WordClass::West;
    return SideWord{qv::axis_of(*point) == WordClass::Latitude ? 'a' : 'o', south_or_west ? -1.0 : 1.0};
}

std::optional<SaidOrder> said_order(const std::vector<Token>& t, const SetOffSpan& span) {
    std::vector<std::pair<std::size_t, SideWord>> sides;
    for (std::size_t k = span.begin; k < span.end; ++k) {
        if (t[k].kind != TokenKind::Word) continue;
        if (const std::optional<SideWord> side = order_side(t[k])) sides.emplace_back(k, *side);
    }
    if (sides.size() != 2) return std::nullopt;
    const auto& [from, first] = sides[0];
    const auto& [to, second] = sides[1];
    if (first.axis != second.axis || first.sign == second.sign) return std::nullopt;
    for (std::size_t k = from + 1; k < to; ++k) {
        if (one_of(t[k].lower, {"to", "towards", "toward", "into"})) return SaidOrder{first.axis, first.sign};
    }
    return std::nullopt;
}

std::optional<std::string> check_said_order(ValueReaderState& s, const ReaderContext& c, const SetOffSpan& span,
                                            const SaidOrder& order) {
    const auto values = axis_values(s, c, order.axis);
    if (values.size() != 2) return std::nullopt;
    // the first lies on the side it is said to where the second is away
    // from it the other way
    const double step = axis_step(order.axis, values[0].second, values[1].second);
    if (step * order.first < 0.0) {
        read_span(s, span);
        return std::nullopt;
    }
    return "the question gives " + values[0].first->symbol + " " + format_significant(values[0].second, 12) + " and " +
           values[1].first->symbol + " " + format_significant(values[1].second, 12) + " and says '" +
           span_text(c.tokens, span.begin, span.end) + "': the two disagree";
}

// The direction the restatement opens with, weighed against the value read
// for `in`: nothing where it names none or `in` takes no direction; else
// whether it agrees, the doubt naming both where it does not.
struct DirectionCheck {
    bool agrees = false;
    std::string doubt;
    std::size_t end = 0;
};

std::optional<DirectionCheck> check_direction(const ReaderContext& c, const SetOffSpan& span, std::size_t value,
                                              const ProcedureInput& in, double read, LanguageSet settled) {
    const std::vector<Token>& t = c.tokens;
    const char axis = axis_of(in);
    const bool heading = is_direction_input(in);
    if (!axis && !heading) return std::nullopt;
    // the restatement follows the value itself: its marks, unit or
    // hemisphere between, no word of another thing ("48.02 E and Velle (Z)")
    const std::optional<UnitReading> unit = read_unit_tokens(t, value);
    const std::size_t after = unit ? value + 1 + unit->token_count : value + 1;
    for (std::size_t k = std::min(after, span.said); k < span.said; ++k) {
        if (t[k].kind == TokenKind::Symbol) continue;
        if (t[k].kind != TokenKind::Word ||
            (word_meanings(t[k].text, WordForm::Letter).empty() && word_meanings(t[k].lower, WordForm::Word).empty())) {
            return std::nullopt;
        }
    }
    const std::optional<SaidDirection> said =
        said_direction(t, span.begin, span.end, heading ? SaidAs::Heading : SaidAs::Side, settled);
    if (!said) return std::nullopt;
    // a bracket or dashes hold the phrase whole; after "i.e." or a comma the
    // sentence may go on ("i.e. north for 100 km")
    if (span.closed && said->end != span.end) return std::nullopt;
    for (std::size_t k = span.begin; k < said->end; ++k) {
        if (t[k].kind == TokenKind::Number || t[k].kind == TokenKind::List) return std::nullopt;
    }
    DirectionCheck check;
    check.end = said->end;
    const SetOffSpan phrase{span.by, span.closed, span.said, span.open, span.begin, said->end, said->end};
    if (!said->ambiguous.empty()) {
        check.doubt = "the question gives " + in.symbol + " as " + t[value].text + " and says it again as '" +
                      span_text(t, span.begin, said->end) + "', which is " + said->ambiguous +
                      ", and no other word of the question says its language";
        return check;
    }
    if (heading) {
        check.agrees = angle_between(read, said->towards) <= kHalfSector;
    } else {
        // a side of the other axis, a sign of the other side, or an axis
        // word of the other axis ("a northern longitude") disagree
        const WordClass own = axis == 'a' ? WordClass::Latitude : WordClass::Longitude;
        const double sign = said->side == WordClass::South || said->side == WordClass::West ? -1.0 : 1.0;
        check.agrees = said->side && qv::axis_of(*said->side) == own && (!said->axis || *said->axis == own) &&
                       (read == 0.0 || (read < 0.0 ? -1.0 : 1.0) == sign);
    }
    if (!check.agrees) check.doubt = disagree(t, value, phrase, in.symbol);
    return check;
}

}  // namespace

void check_set_off_restatements(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    const LanguageSet settled = settled_languages(c.text.empty() ? span_text(t, 0, t.size()) : std::string(c.text));
    for (const SetOffSpan& span : set_off_spans(t)) {
        if (contrasts(t, span)) continue;
        // a choice said twice, the second time otherwise
        bool choice_said = false;
        // after a comma alone, words with numbers are the next item ("36H, 712440E 6001850N")
        for (const ProcedureInput& in : c.procedure.inputs) {
            if (span.by == SetOff::Comma && has_number(t, span)) break;
            if (in.type != "choice" || !s.filled.count(in.symbol)) continue;
            const ChoiceSaying said = said_choice(s, c, span, in);
            if (said.doubt) {
                s.candidate.doubt.push_back(*said.doubt);
                return;
            }
            choice_said = choice_said || said.agrees;
        }
        if (choice_said && !has_number(t, span)) {
            read_span(s, span);
            continue;
        }
        // words another rule placed a value from; a side or a direction
        // word read as a convention is still weighed here
        const auto read_within = [&](std::size_t end) {
            for (std::size_t k = span.begin; k < end; ++k) {
                if (s.used[k].use == TokenUse::Input || s.pasted[k]) return true;
            }
            return false;
        };
        const bool read_already = read_within(span.end);
        const std::optional<std::size_t> value = value_before(s, t, span.said);
        // a heading or a side, the restatement's first words
        bool directed = false;
        if (value) {
            for (const ProcedureInput* in : inputs_read_from(s, c, *value)) {
                const std::optional<double> read = filled_number(s, *in);
                const std::optional<DirectionCheck> check = read ? check_direction(c, span, *value, *in, *read, settled)
                                                                 : std::nullopt;
                if (!check || read_within(check->end)) continue;
                if (!check->agrees) {
                    s.candidate.doubt.push_back(check->doubt);
                    return;
                }
                for (std::size_t j = span.open; j < (check->end == span.end ? span.close : check->end); ++j) {
                    if (!s.used[j]) s.used[j] = TokenUse::Input;
                }
                directed = true;
                break;
            }
        }
        if (directed) continue;
        if (span.by != SetOff::Comma && has_number(t, span)) {
            if (std::optional<std::string> doubt = check_restated_apart(s, c, span)) {
                s.candidate.doubt.push_back(*doubt);
                return;
            }
            continue;
        }
        if (read_already || !value || has_number(t, span)) continue;
        if (const std::optional<SaidOrder> order = said_order(t, span)) {
            if (std::optional<std::string> doubt = check_said_order(s, c, span, *order)) {
                s.candidate.doubt.push_back(*doubt);
                return;
            }
            continue;
        }
        for (const ProcedureInput* in : inputs_read_from(s, c, *value)) {
            const std::optional<double> read = filled_number(s, *in);
            // "k0 0.9999 (the UTM scale factor)": the value of a system's own
            if (names_input(t, span, *in)) {
                for (std::size_t k = span.begin; k < span.end; ++k) {
                    if (!names_a_system(c.procedure, t[k])) continue;
                    if (const std::optional<double> own = system_value(t[k], *in)) {
                        if (read && std::abs(*read - *own) <= 1e-12 * std::abs(*own)) {
                            read_span(s, span);
                            break;
                        }
                        s.candidate.doubt.push_back(disagree(t, *value, span, in->symbol) + " (" + t[k].text + " has " +
                                                    format_significant(*own, 12) + ")");
                        return;
                    }
                    // after a comma the words may start a clause of their own ("1930 m, is my origin")
                    if (span.by == SetOff::Comma) continue;
                    s.candidate.doubt.push_back("the question gives " + in->symbol + " as " + t[*value].text +
                                                " and says it again as '" + span_text(t, span.begin, span.end) +
                                                "', a value this reading cannot compare with it");
                    return;
                }
            }
        }
    }
}

namespace {

// The sides of the cell a precision gives, in metres at the equator and at
// the point's latitude, for the precisions whose cells are fixed by the
// system: a geohash's characters, a web map's zoom.
std::vector<double> cell_sides(const ProcedureInput& in, double precision, std::optional<double> lat) {
    constexpr double kEquatorDegree = 111319.49079327357;  // metres in a degree of the WGS84 equator
    const double shrink = lat ? std::cos(*lat * 3.14159265358979323846 / 180.0) : 1.0;
    const std::string meaning = uni_lower(in.meaning);
    if (meaning.find("geohash") != std::string::npos && precision >= 1 && precision <= 12) {
        const int bits = 5 * static_cast<int>(precision);
        const double width = 360.0 / std::ldexp(1.0, (bits + 1) / 2) * kEquatorDegree;
        const double height = 180.0 / std::ldexp(1.0, bits / 2) * kEquatorDegree;
        return {width, height, width * shrink};
    }
    if (meaning.find("zoom") != std::string::npos && precision >= 0 && precision <= 30) {
        const double width = 360.0 / std::ldexp(1.0, static_cast<int>(precision)) * kEquatorDegree;
        return {width, width * shrink};
    }
    return {};
}

// "5 characters (cells about 5 km across)": the size agrees with a side of
// the cell the precision gives, within its last written digit.
bool size_agrees(const ValueReaderState& s, const ReaderContext& c, const ProcedureInput& in, double precision,
                 const Token& size, const UnitReading& unit, bool approximate) {
    std::optional<double> lat;
    for (const ProcedureInput& other : c.procedure.inputs) {
        if (axis_of(other) == 'a' && !lat) lat = filled_number(s, other);
    }
    const double said = size.value * unit.parsed.factor;
    // "about 150 m" of a cell 153 m across: a size said to be rounded
    // agrees within a twentieth
    const double allowed = std::max(written_allowance(size.text) * std::abs(unit.parsed.factor),
                                    approximate ? 0.05 * std::abs(said) : 0.0);
    for (const double side : cell_sides(in, precision, lat)) {
        if (std::abs(side - said) <= allowed) return true;
    }
    return false;
}

}  // namespace

void check_set_off_sizes(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (const SetOffSpan& span : set_off_spans(t)) {
        const std::optional<std::size_t> value = value_before(s, t, span.said);
        if (!value) continue;
        // a count or a precision: an input of no dimension and of no axis
        const std::vector<const ProcedureInput*> inputs = inputs_read_from(s, c, *value);
        const bool plain = !inputs.empty() && std::all_of(inputs.begin(), inputs.end(), [&](const ProcedureInput* in) {
            return in->type == "integer" && !kind_dimension(c.pack, in->kind);
        });
        if (!plain) continue;
        // after a comma a size may start the next clause: it says the cell
        // again only where the system fixes one
        if (span.by == SetOff::Comma && (inputs.size() != 1 || cell_sides(*inputs.front(), t[*value].value, std::nullopt).empty())) {
            continue;
        }
        for (std::size_t k = span.begin; k < span.end; ++k) {
            if (t[k].kind != TokenKind::Number || s.used[k].use == TokenUse::Input) continue;
            const std::optional<UnitReading> unit = read_unit_tokens(t, k);
            if (!unit || is_dimensionless(unit->parsed.dim)) continue;
            if (inputs.size() == 1 && dimension_eq(unit->parsed.dim, whole_dimension({0, 1, 0, 0, 0, 0, 0, 0})) &&
                size_agrees(s, c, *inputs.front(), t[*value].value, t[k], *unit,
                            std::any_of(t.begin() + static_cast<std::ptrdiff_t>(span.begin),
                                        t.begin() + static_cast<std::ptrdiff_t>(k), is_approximation))) {
                take_back_leftovers(s, span);
                read_span(s, span);
                break;
            }
            if (!cell_sides(*inputs.front(), t[*value].value, std::nullopt).empty()) {
                s.candidate.doubt.push_back("the question gives " + inputs.front()->symbol + " as " + t[*value].text +
                                            " and says it again as '" + span_text(t, span.begin, span.end) +
                                            "', a size its cells do not have: the two disagree");
                return;
            }
            s.candidate.doubt.push_back("the question gives " + inputs.front()->symbol + " as " + t[*value].text +
                                        " and says it again as '" + span_text(t, span.begin, span.end) +
                                        "', a size this reading cannot compare with it");
            return;
        }
    }
}

}  // namespace qv
