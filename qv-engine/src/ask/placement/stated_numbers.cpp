// Numbers stated in running text ("a bandwidth of 2 km", "45 % slope"),
// placed on the number inputs by unit and by the words around them.
#include "qv-engine/src/ask/placement/stated_numbers.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "qv-engine/src/ask/placement/across_words.hpp"
#include "qv-engine/src/ask/placement/coordinate_units.hpp"
#include "qv-engine/src/ask/placement/declared_units.hpp"
#include "qv-engine/src/ask/placement/leftover_numbers.hpp"
#include "qv-engine/src/ask/placement/number_reading.hpp"
#include "qv-engine/src/ask/placement/thing_sizes.hpp"
#include "qv-engine/src/ask/placement/placed_count.hpp"
#include "qv-engine/src/ask/placement/result_conditions.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

namespace {

constexpr float kNumberMargin = 1.5f;

// The one input whose words hold the name "<word> <number>" written at t
// before another value ("shortwave infrared 1 0.19": "infrared 1" names SWIR1).
const ProcedureInput* input_of_numbered_name(const Procedure& p, const std::vector<Token>& tokens, std::size_t t) {
    if (t == 0 || t + 1 >= tokens.size() || tokens[t].kind != TokenKind::Number || !is_whole(tokens[t].value) ||
        tokens[t - 1].kind != TokenKind::Word || tokens[t + 1].kind != TokenKind::Number) {
        return nullptr;
    }
    const std::string name = tokens[t - 1].lower + " " + tokens[t].text;
    const ProcedureInput* found = nullptr;
    for (const ProcedureInput& in : p.inputs) {
        const std::string text = uni_lower(reader_text(in));
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            const bool whole = (at == 0 || text[at - 1] == ' ') && (end == text.size() || !std::isdigit(static_cast<unsigned char>(text[end])));
            if (!whole) continue;
            if (found && found != &in) return nullptr;
            found = &in;
            break;
        }
    }
    return found;
}

// Words whose whole number names a thing rather than stating a value.
bool names_by_number(std::string_view word) {
    return word == "band" || word == "landsat" || word == "sentinel" || word == "epsg";
}

// "band 4", "EPSG:3857": the word that names the whole number at t.
bool named_by_number_word(const std::vector<Token>& tokens, std::size_t t) {
    if (t == 0) return false;
    std::size_t k = t - 1;
    if (tokens[k].text == ":" && k > 0) --k;
    return names_by_number(tokens[k].lower);
}

// "1 arc-second", "3 arcsec", "1\"", "30 arc minutes", "0.0001 degrees": a
// number in degrees, seconds or minutes of arc, which the unit readers do not
// take as a unit, and which is never a length in the grid's metres.
bool arc_unit_after(const std::vector<Token>& tokens, std::size_t t) {
    if (t + 1 >= tokens.size()) return false;
    const std::string& w = tokens[t + 1].lower;
    if (w == "\"" || w == "\u2033" || w == "\u2032" || w == "''") return true;
    static constexpr std::string_view kWords[] = {"arcsec", "arcsecond", "arcseconds", "arcmin", "arcminute",
                                                  "arcminutes", "arc-second", "arc-seconds", "arc-minute",
                                                  "arc-minutes", "arc", "degree", "degrees", "radian", "radians"};
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

bool meaning_is_only_dataset_words(const ProcedureInput& in) {
    for (const std::string& w : content_words(reader_text(in))) {
        if (!is_dataset_word(w) && utf8_length(w) >= 2) return false;
    }
    return true;
}

// A scale written as a ratio, "1:50000", "1 : 25000" or "1 to 50000": the
// number after the colon is the scale's denominator and the 1 before it is no
// value of its own.
bool is_ratio_denominator(const std::vector<Token>& tokens, std::size_t t) {
    return t >= 2 && tokens[t].kind == TokenKind::Number && (tokens[t - 1].text == ":" || tokens[t - 1].lower == "to") &&
           tokens[t - 2].kind == TokenKind::Number && tokens[t - 2].value == 1.0 && tokens[t - 2].text == "1";
}

bool takes_a_scale(const Procedure& p) {
    return std::any_of(p.inputs.begin(), p.inputs.end(),
                       [](const ProcedureInput& in) { return input_words(in).count("scale") != 0; });
}

// A quantity that the capability's name fixes ("MGRS grid reference of a
// point (1 m)"), stated again ("to 1 m", "(1 metre)"), restates what the
// capability is; it is no value left over.
bool restates_named_quantity(const Procedure& p, const StatedNumber& n, const std::vector<Token>& tokens) {
    if (!n.unit || is_dimensionless(n.unit->parsed.dim)) return false;
    const double si = tokens[n.position].value * n.unit->parsed.factor + n.unit->parsed.offset;
    const std::vector<Token> name = tokenize_text(p.name);
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i].kind != TokenKind::Number) continue;
        std::optional<UnitReading> u = read_unit_tokens(name, i);
        if (u && dimension_eq(u->parsed.dim, n.unit->parsed.dim) &&
            name[i].value * u->parsed.factor + u->parsed.offset == si) {
            return true;
        }
    }
    return false;
}

// "the 22 m" after a list that holds 22: the definite article points back
// at a value already read.
bool refers_to_stated_value(const ValueReaderState& s, const std::vector<Token>& tokens, std::size_t t) {
    if (t == 0 || tokens[t - 1].lower != "the") return false;
    for (std::size_t k = 0; k < t; ++k) {
        if (s.used[k] && tokens[k].kind == TokenKind::Number && tokens[k].value == tokens[t].value) return true;
    }
    return false;
}

// "the fourth row down (row 3, col 2)": a number after the symbol of an
// input already read with that very value says it again.
bool restates_filled_input(const ValueReaderState& s, const ReaderContext& c, std::size_t t) {
    const std::vector<Token>& tokens = c.tokens;
    if (t == 0 || tokens[t - 1].kind != TokenKind::Word) return false;
    const ProcedureInput* in = input_with_symbol(c.procedure, tokens[t - 1].text);
    if (!in) return false;
    auto it = s.filled.find(in->symbol);
    if (it == s.filled.end()) return false;
    const InputValue& v = it->second;
    if (v.kind() == InputValue::Kind::Integer) return static_cast<double>(v.as_integer()) == tokens[t].value;
    if (v.kind() == InputValue::Kind::Float) return v.as_float() == tokens[t].value;
    return false;
}

// The token that labels the value at t: the one before it, or before its
// "=" or ":" ("h = 30", "h: 30"); none at the question's start.
std::optional<std::size_t> label_before(const std::vector<Token>& tokens, std::size_t t) {
    if (t > 0 && (tokens[t - 1].text == "=" || tokens[t - 1].text == ":")) --t;
    if (t == 0) return std::nullopt;
    return t - 1;
}

// Whether a unit declared once for a run of numbers can be the unit of the
// one at t: "nugget 1.2, sill 9.5, range 40 (km)" declares the range's unit,
// never the pure numbers' before it, which their own symbols label.
bool labelled_input_takes(const ReaderContext& c, const std::vector<Token>& tokens, std::size_t t, const Dimension& dim) {
    const std::optional<std::size_t> label = label_before(tokens, t);
    if (!label || tokens[*label].kind != TokenKind::Word) return true;
    const ProcedureInput* in = input_with_symbol(c.procedure, tokens[*label].text);
    if (!in) return true;
    const Dimension* own = kind_dimension(c.pack, in->kind);
    return own && dimension_eq(*own, dim);
}

}  // namespace

std::int64_t saturating_integer(double x) {
    if (std::isnan(x)) return 0;
    double t = std::trunc(x);
    if (t >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (t < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(t);
}

void place_stated_numbers(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    std::vector<DmsPart> parts = dms_parts(tokens);
    place_dms_parts(s, c, parts);
    std::vector<StatedNumber> numbers;
    const bool signed_coordinates = takes_signed_coordinates(c.procedure);
    const bool scale_ratios = takes_a_scale(c.procedure);
    const std::vector<const ProcedureInput*> open_inputs = unfilled_number_inputs(c.procedure, s.filled);
    const bool open_count = std::any_of(open_inputs.begin(), open_inputs.end(),
                                        [](const ProcedureInput* in) { return in->type == "integer"; });
    std::vector<std::size_t> legend_values;
    std::vector<std::size_t> item_names;
    std::vector<UnplacedNumber> requirements;
    std::vector<std::size_t> rates;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind != TokenKind::Number || s.used[t] || parts[t] != NotDms) continue;
        // the "1" of "1:24000" and the exponent of "10^3" are parts of a value read whole
        if ((scale_ratios && t + 2 < tokens.size() && is_ratio_denominator(tokens, t + 2)) ||
            (t > 0 && tokens[t - 1].text == "^")) {
            s.used[t] = TokenUse::Input;
            continue;
        }
        if (refers_to_stated_value(s, tokens, t) || restates_filled_input(s, c, t)) {
            s.used[t] = TokenUse::Input;  // "(the 22 m is a low islet)": a value read already, named again
            continue;
        }
        // "ceiling 400 ft", "3 cm/px or better": a requirement competes for no
        // input; weighed as a leftover, it is said aside or left unplaced
        if (std::optional<UnitReading> u = read_value_unit(c.index, tokens, t);
            u && !is_dimensionless(u->parsed.dim) && stated_requirement(tokens, t, c.procedure)) {
            for (std::size_t k = 0; k <= u->token_count && t + k < tokens.size(); ++k) s.used[t + k] = TokenUse::Input;
            requirements.push_back({t, std::move(u), false, nullptr, {}});
            continue;
        }
        // "61 double paces per 100 m": a rate no input's kind takes competes
        // with no input; both its numbers are weighed as leftovers
        if (in_rate_of_other_kind(c, t)) {
            rates.push_back(t);
            continue;
        }
        if (is_stated_legend(tokens, t)) {
            legend_values.push_back(t);  // "(1 = neighbours, 0 = not)": what values stand for, said aside
            continue;
        }
        if (names_an_item(s, c, t)) {
            item_names.push_back(t);  // "well 7 at ...": an item's name, said aside, never an input
            continue;
        }
        if (named_by_number_word(tokens, t) && is_whole(tokens[t].value)) {
            s.used[t] = TokenUse::Input;  // "band 4", "Landsat 8": part of a name, no value
            continue;
        }
        if (is_grid_size(tokens, t) && !open_count) {
            // "a 4 x 4 grid": the shape of the data, never a cell size (a count
            // of the capability's own, quadrats across, may still take it)
            s.used[t] = TokenUse::Input;
            leave_unplaced_number(s, c, {t, std::nullopt, false, nullptr, {}});
            continue;
        }
        if (const ProcedureInput* named = input_of_numbered_name(c.procedure, tokens, t)) {
            if (t + 1 < tokens.size() && !s.used[t + 1] && parts[t + 1] == NotDms) {
                s.used[t] = TokenUse::Input;
                StatedNumber n;
                n.position = t + 1;
                n.named = named;
                n.unit = read_value_unit(c.index, tokens, t + 1);
                n.percent = t + 2 < tokens.size() && tokens[t + 2].text == "%";
                n.context = value_context_words(tokens, t, 0, &c.index.input_symbols);
                numbers.push_back(std::move(n));
                ++t;  // the value is read
                continue;
            }
        }
        StatedNumber n;
        n.position = t;
        const HemisphereLetter letter = signed_coordinates ? hemisphere_after(tokens, t) : HemisphereLetter{};
        if (letter.axis) {
            n.axis = letter.axis;
            n.sign = letter.sign;
            n.context = value_context_words(tokens, t, letter.width, &c.index.input_symbols);
            n.context.insert(n.context.begin(), ContextWord{letter.axis, 1.5f});
            numbers.push_back(std::move(n));
            continue;
        }
        n.percent = t + 1 < tokens.size() && tokens[t + 1].text == "%";
        n.arc_unit = arc_unit_after(tokens, t);
        n.unit = read_value_unit(c.index, tokens, t);
        std::size_t width = n.percent ? 1 : (n.unit ? n.unit->token_count : 0);
        if (!n.unit && !n.percent) {
            n.unit = declared_unit(c.index, tokens, t);
            if (n.unit && !labelled_input_takes(c, tokens, t, n.unit->parsed.dim)) n.unit.reset();
        }
        if (n.unit && t + 1 + n.unit->token_count < tokens.size()) {
            const std::string& next = tokens[t + 1 + n.unit->token_count].lower;
            // a value after its input's symbol ("h 30 m from ...") is that input's
            const std::optional<std::size_t> label = label_before(tokens, t);
            const bool labelled = label && c.index.input_symbols.count(tokens[*label].lower);
            if (!labelled && says_where_not_how_high(next)) n.sideways = next;
        }
        n.context = value_context_words(tokens, t, width, &c.index.input_symbols);
        if (scale_ratios && is_ratio_denominator(tokens, t)) n.context.insert(n.context.begin(), ContextWord{"scale", 1.5f});
        numbers.push_back(std::move(n));
    }
    share_range_hemispheres(numbers, tokens);
    std::vector<const ProcedureInput*> inputs = unfilled_number_inputs(c.procedure, s.filled);
    // "measured with a 50 m tape as 230 m": a quantity that sizes a thing
    // gives way to the others of its kind where they are as many as the
    // inputs that take that kind; left over, it is weighed as such
    std::vector<std::size_t> sizes_of_things;
    {
        std::vector<bool> sizes(numbers.size(), false);
        for (std::size_t r = 0; r < numbers.size(); ++r) {
            const StatedNumber& n = numbers[r];
            sizes[r] = n.unit && !n.named && !n.axis && sizes_a_thing(s, c, n.position, *n.unit);
        }
        std::vector<StatedNumber> kept;
        for (std::size_t r = 0; r < numbers.size(); ++r) {
            bool defer = false;
            if (sizes[r]) {
                const Dimension& dim = numbers[r].unit->parsed.dim;
                std::size_t others = 0, takers = 0;
                for (std::size_t o = 0; o < numbers.size(); ++o) {
                    const StatedNumber& x = numbers[o];
                    if (o != r && !sizes[o] && x.unit && dimension_eq(x.unit->parsed.dim, dim)) ++others;
                }
                for (const ProcedureInput* in : inputs) {
                    const Dimension* d = kind_dimension(c.pack, in->kind);
                    if (d && dimension_eq(*d, dim)) ++takers;
                }
                defer = takers > 0 && others >= takers;
            }
            defer = defer || spans_a_whole_thing(s, c, numbers[r], inputs);
            if (defer) {
                sizes_of_things.push_back(numbers[r].position);
            } else {
                kept.push_back(std::move(numbers[r]));
            }
        }
        numbers = std::move(kept);
    }
    std::vector<WordSet> words;
    for (const ProcedureInput* in : inputs) words.push_back(input_words(*in));

    ScoreMatrix m(numbers.size(), std::vector<float>(inputs.size(), 0.0f));
    for (StatedNumber& n : numbers) {
        drop_result_words_before_at(n.context, n.position, c.procedure, tokens);
        drop_method_words_in_brackets(n.context, n.position + 1 + (n.unit ? n.unit->token_count : 0), c.procedure, tokens);
    }
    for (std::size_t r = 0; r < numbers.size(); ++r) {
        double value = tokens[numbers[r].position].value;
        for (std::size_t col = 0; col < inputs.size(); ++col) {
            if (fits(numbers[r], value, *inputs[col], c.pack)) {
                m[r][col] = context_score(numbers[r].context, words[col], &c.index);
            }
        }
    }
    read_stated_pairs(m, numbers, inputs, tokens, c.pack);
    order_lettered_pairs(m, numbers, inputs);
    prefer_labelled_inputs(m, numbers, inputs, tokens, c);
    // values placed by the words that name them, not by the words nearest them
    std::vector<std::size_t> named_by_words;
    const bool respective = bind_respective_heights(s, m, numbers, inputs, tokens, c.pack, named_by_words);
    const std::vector<std::pair<std::size_t, std::size_t>> restated = clear_restated_values(m, numbers, inputs, tokens, c.pack);
    ScoreAssignment a = assign_by_scores(m, kNumberMargin);
    undo_turned_bare_pairs(a, numbers, inputs, tokens);
    const std::vector<std::size_t> mended = mend_split_bare_pairs(a, m, numbers, inputs, tokens);
    // a value said again is read once its first saying is placed
    for (const std::pair<std::size_t, std::size_t>& said : restated) {
        const bool placed =
            std::any_of(a.pairs.begin(), a.pairs.end(), [&](const auto& pr) { return pr.first == said.second; });
        if (placed) {
            std::erase(a.rows_left, said.first);
            s.used[numbers[said.first].position] = TokenUse::Input;
        }
    }

    // A lone number goes to the one required input left when nothing in the
    // question speaks against it.
    if (a.rows_left.size() == 1) {
        std::size_t r = a.rows_left[0];
        std::size_t required_left = 0, col = 0;
        for (std::size_t cl : a.columns_left) {
            if (inputs[cl]->required) {
                ++required_left;
                col = cl;
            }
        }
        bool row_zero = true;
        for (float x : m[r]) row_zero = row_zero && x == 0.0f;
        if (required_left == 1 && row_zero) {
            const ProcedureInput& in = *inputs[col];
            const StatedNumber& n = numbers[r];
            double value = tokens[n.position].value;
            bool ok = !kind_dimension(c.pack, in.kind) && (in.type != "integer" || is_whole(value)) &&
                      unit_is_dimensionless(n.unit) &&
                      meaning_is_only_dataset_words(in);
            for (const ProcedureOutput& out : c.procedure.outputs) {
                if (!ok) break;
                WordSet ow;
                insert_content_words(ow, reader_text(out));
                if (context_score(n.context, ow, &c.index) > 0.0f) ok = false;
            }
            if (ok) {
                a.pairs.emplace_back(r, col);
                a.rows_left.clear();
            }
        }
    }
    // The count of the things the capability places, said once or more
    // with the same value ("we can buy 2 ... with 2 boxes").
    if (!a.rows_left.empty()) {
        std::vector<CountRow> rows;
        for (std::size_t r : a.rows_left) {
            const StatedNumber& n = numbers[r];
            rows.push_back({r, n.position, !n.percent && !n.axis && unit_is_dimensionless(n.unit),
                            std::all_of(m[r].begin(), m[r].end(), [](float x) { return x == 0.0f; })});
        }
        std::vector<CountColumn> open;
        for (std::size_t cl : a.columns_left) open.push_back({cl, inputs[cl]});
        std::vector<std::pair<std::size_t, const ProcedureInput*>> placed;
        for (auto [r, cl] : a.pairs) placed.emplace_back(numbers[r].position, inputs[cl]);
        const CountPlacement read = place_count_of_placed_things(s, c, rows, open, placed);
        if (read.pair) {
            a.pairs.push_back(*read.pair);
            std::erase(a.columns_left, read.pair->second);
        }
        std::erase_if(a.rows_left, [&](std::size_t r) {
            return std::find(read.rows_read.begin(), read.rows_read.end(), r) != read.rows_read.end();
        });
    }
    // A quantity with a unit goes to the one input left that takes its
    // dimension when no other value of that dimension is left: "after 500
    // km" is the distance of a capability with one length input. The words
    // around it are still weighed against the results below.
    // An angle in degrees ("hold 315° true") goes likewise to the one input
    // left that takes degrees as a plain number.
    auto in_degrees = [&](const StatedNumber& x, const ProcedureInput& in) {
        return !kind_dimension(c.pack, in.kind) && degrees_for_plain_number(x, in);
    };
    auto degree_unit = [](const StatedNumber& x) {
        if (!x.unit) return false;
        const std::string u = uni_lower(x.unit->unit_text);
        return u == "\u00b0" || u == "\u00ba" || u == "deg" || u == "degree" || u == "degrees";
    };
    for (std::size_t r : std::vector<std::size_t>(a.rows_left)) {
        const StatedNumber& n = numbers[r];
        const bool degrees = degree_unit(n) && !n.axis;
        if (!n.unit || (is_dimensionless(n.unit->parsed.dim) && !degrees)) continue;
        const double value = tokens[n.position].value;
        std::optional<std::size_t> only;
        std::size_t takers = 0;
        for (std::size_t cl : a.columns_left) {
            const bool kind = degrees ? in_degrees(n, *inputs[cl])
                                      : kind_dimension(c.pack, inputs[cl]->kind) != nullptr ||
                                            coordinate_unit_power(*inputs[cl]).has_value();
            if (kind && fits(n, value, *inputs[cl], c.pack)) {
                only = cl;
                ++takers;
            }
        }
        const bool rival = std::any_of(a.rows_left.begin(), a.rows_left.end(), [&](std::size_t o) {
            if (o == r || !numbers[o].unit) return false;
            return degrees ? degree_unit(numbers[o]) : dimension_eq(numbers[o].unit->parsed.dim, n.unit->parsed.dim);
        });
        if (takers != 1 || rival) continue;
        a.pairs.emplace_back(r, *only);
        std::erase(a.rows_left, r);
        std::erase(a.columns_left, *only);
    }
    place_role_pair_by_order(s, a, m, numbers, inputs, tokens, c.pack);
    if (!respective) bind_role_pair_by_holders(s, a, numbers, inputs, tokens, c.pack);
    {
        // the pairs of quantities are looked for among the values, past the
        // names of items and the numbers of work ("Day 3: 6.5 knots for 14
        // hours"), which stay left to be said
        const std::vector<std::size_t> rows = a.rows_left;
        std::vector<std::size_t> names;
        std::erase_if(a.rows_left, [&](std::size_t r) {
            if (numbers[r].unit || numbers[r].percent) return false;
            const std::string context = context_of_number(tokens, numbers[r].position, c.procedure, c.index);
            const bool named = context == "label" || context.ends_with(" number");
            if (named) names.push_back(r);
            return named;
        });
        place_distance_run(s, a, numbers, inputs, tokens, c.pack);
        place_map_and_ground(a, m, numbers, inputs, tokens, c.pack);
        const std::vector<std::size_t> left = std::move(a.rows_left);
        a.rows_left.clear();
        for (std::size_t r : rows) {
            const bool kept = std::find(left.begin(), left.end(), r) != left.end() ||
                              std::find(names.begin(), names.end(), r) != names.end();
            if (kept) a.rows_left.push_back(r);
        }
    }
    // placed by their order, not by the words around them
    const std::vector<std::size_t> bare = place_bare_coordinates(a, numbers, inputs, tokens);
    std::erase_if(a.rows_left, [&](std::size_t r) {
        if (!restates_named_quantity(c.procedure, numbers[r], tokens)) return false;
        s.used[numbers[r].position] = TokenUse::Input;  // the quantity the capability's name fixes, said again
        return true;
    });

    const std::vector<std::string> asked = words_after_question_words(tokens);
    for (auto [r, col] : a.pairs) {
        if (std::find(bare.begin(), bare.end(), r) != bare.end()) continue;
        if (std::find(mended.begin(), mended.end(), r) != mended.end()) continue;
        if (std::find(named_by_words.begin(), named_by_words.end(), r) != named_by_words.end()) continue;
        const StatedNumber& n = numbers[r];
        // a value labelled by its input's own word is that input, whatever
        // the words further before it ask ("ground resolution for pixel
        // pitch 4.6 um")
        const std::vector<std::string> labels = adjacent_labels(tokens, n, c.index.input_symbols);
        const ProcedureInput& input = *inputs[col];  // a structured binding cannot be captured before clang 16
        if (std::any_of(labels.begin(), labels.end(),
                        [&](const std::string& l) { return named_only_by(l, input, c.procedure); })) {
            continue;
        }
        // a ratio "1:24000" or "1 to 50000" is a scale by its form
        if (scale_ratios && is_ratio_denominator(tokens, n.position) && words[col].count("scale")) continue;
        const float own = context_score(n.context, words[col], &c.index);
        // a quantity of the result's own kind weighs against the input's own
        // label: the first input also carries the capability's words, the
        // result's among them ("2 km on the ground" is no map distance)
        const WordSet own_words = own_label_words(*inputs[col]);
        const float own_label = context_score(n.context, own_words, &c.index);
        const char* axis = n.axis ? n.axis : axis_of_label_before(tokens, n.position);
        for (const ProcedureOutput& out : c.procedure.outputs) {
            if (!could_be_the_result(c.pack, n, axis, is_ordinal(tokens, n.position), out)) continue;
            const WordSet result_words = result_words_for(out, *inputs[col], c.procedure);
            // a word of the input's own label right beside the value names it ("pitch 4.4um")
            const bool labelled = std::any_of(labels.begin(), labels.end(), [&](const std::string& l) {
                return own_words.count(l) && !result_words.count(l);
            });
            if (named_after(tokens, n, own_words, result_words)) continue;
            const bool same_kind = n.unit && !out.kind.empty() && out.kind == inputs[col]->kind && !labelled &&
                                   !asks_for_result(asked, result_words, own_words);
            if (context_score(n.context, result_words, &c.index) > (same_kind ? own_label : own)) {
                s.candidate.doubt.push_back("the words before " + tokens[n.position].text + " describe a result, not " +
                                            inputs[col]->symbol);
                break;
            }
        }
    }
    for (auto [r, col] : a.pairs) {
        const StatedNumber& n = numbers[r];
        const ProcedureInput& in = *inputs[col];
        const Token& tok = tokens[n.position];
        InputValue value = InputValue::real(n.sign * tok.value);
        if (kind_dimension(c.pack, in.kind)) {
            value = InputValue::text(tok.text + " " + (n.unit ? n.unit->unit_text : std::string("m")));
        } else if (n.percent && uni_lower(reader_text(in)).find("percent") == std::string::npos) {
            value = InputValue::real(tok.value / 100.0);
        } else if (in.type == "integer") {
            value = InputValue::integer(saturating_integer(tok.value));
        }
        s.filled.insert_or_assign(in.symbol, std::move(value));
        s.used[n.position] = TokenUse::Input;
    }
    // weighed once every value is stored: a leftover competes with the
    // inputs filled as well as the open ones; the values and the items'
    // names are said in the question's order
    std::vector<UnplacedNumber> left;
    for (std::size_t r : a.rows_left) {
        const StatedNumber& n = numbers[r];
        std::vector<Dimension> others;
        for (std::size_t o = 0; o < numbers.size(); ++o) {
            if (o != r && numbers[o].unit && !is_dimensionless(numbers[o].unit->parsed.dim)) {
                others.push_back(numbers[o].unit->parsed.dim);
            }
        }
        left.push_back({n.position, n.unit, n.percent, n.axis, std::move(others)});
    }
    for (std::size_t t : item_names) left.push_back({t, std::nullopt, false, nullptr, {}});
    for (std::size_t t : sizes_of_things) left.push_back({t, read_value_unit(c.index, tokens, t), false, nullptr, {}});
    for (std::size_t t : rates) left.push_back({t, read_value_unit(c.index, tokens, t), false, nullptr, {}});
    std::stable_sort(left.begin(), left.end(),
                     [](const UnplacedNumber& x, const UnplacedNumber& y) { return x.position < y.position; });
    for (const UnplacedNumber& n : left) leave_unplaced_number(s, c, n);
    for (std::size_t t : legend_values) leave_unplaced_number(s, c, {t, std::nullopt, false, nullptr, {}});
    for (const UnplacedNumber& n : requirements) leave_unplaced_number(s, c, n);
}

}  // namespace qv
