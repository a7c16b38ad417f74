#include "qv-engine/src/ask/placement/leftover_numbers.hpp"
#include "qv-engine/src/ask/placement/leftover_checks.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <unordered_map>

#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/placement/claimed_results.hpp"
#include "qv-engine/src/ask/placement/coordinate_units.hpp"
#include "qv-engine/src/ask/placement/own_names.hpp"
#include "qv-engine/src/ask/placement/second_values.hpp"
#include "qv-engine/src/ask/placement/stated_rates.hpp"
#include "qv-engine/src/ask/placement/story_numbers.hpp"
#include "qv-engine/src/ask/placement/thing_sizes.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/input_kinds.hpp"
#include "qv-engine/src/coerce/coerce.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

// "MGRS grid reference of a point (1 m)": a quantity the name fixes.
bool name_states_quantity(const Procedure& p, const Dimension& dim) {
    const std::vector<Token> tokens = tokenize_text(p.name);
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind != TokenKind::Number) continue;
        const std::optional<UnitReading> u = read_unit_tokens(tokens, t);
        if (u && dimension_eq(u->parsed.dim, dim)) return true;
    }
    return false;
}

namespace {

bool fits_plain_input(const ModelPack& pack, const ProcedureInput& in, double value, bool percent) {
    if (in.type != "number" && in.type != "integer" && !in.type.empty()) return false;
    if (kind_dimension(pack, in.kind)) return false;
    return in.type != "integer" || (is_finite_whole(value) && !percent);
}

bool takes_number(const ProcedureInput& in) {
    return in.type == "number" || in.type == "integer" || in.type.empty();
}

}  // namespace

// A plain input in decimal degrees ("latitude (decimal degrees)") takes an
// angle: "central meridian 10°" beside one competes with it.
bool takes_degrees(const ModelPack& pack, const ProcedureInput& in, const Dimension& dim) {
    if (!takes_number(in) || kind_dimension(pack, in.kind)) return false;
    if (!dimension_eq(dim, whole_dimension({0, 0, 0, 0, 0, 0, 0, 1}))) return false;
    return uni_lower(in.meaning).find("degree") != std::string::npos;
}

namespace {

// A kind of the pack with this dimension, by the first input or result of
// any capability that has one, so the name is the same on every run.
std::string kind_named_for(const ModelPack& pack, const Dimension& dim) {
    for (const Procedure& p : pack.procedures) {
        for (const ProcedureInput& in : p.inputs) {
            const Dimension* d = kind_dimension(pack, in.kind);
            if (d && dimension_eq(*d, dim)) return in.kind;
        }
        for (const ProcedureOutput& out : p.outputs) {
            const Dimension* d = kind_dimension(pack, out.kind);
            if (d && dimension_eq(*d, dim)) return out.kind;
        }
    }
    // else the first by name of the pack's kinds (its map has no order)
    std::string name;
    for (const auto& [key, kind] : pack.kinds) {
        if (!is_dimensionless(kind.dim) && dimension_eq(kind.dim, dim) && (name.empty() || key < name)) name = key;
    }
    return name.empty() ? std::string("quantity") : name;
}

// "x = 445 320.7": the second group of a number written in groups that the
// reader could not tell from two numbers; it is never set aside, so the
// question is refused rather than read with 445.
bool may_be_digit_group(const std::vector<Token>& tokens, std::size_t position) {
    if (position == 0 || !tokens[position].space_before) return false;
    const Token& before = tokens[position - 1];
    const Token& here = tokens[position];
    if (before.kind != TokenKind::Number || before.text.empty() || before.text.size() > 3) return false;
    if (!std::all_of(before.text.begin(), before.text.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
        return false;
    }
    const std::size_t point = here.text.find('.');
    const std::string_view whole = std::string_view(here.text).substr(0, point);
    return whole.size() == 3 && std::all_of(whole.begin(), whole.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// The words of every capability's inputs, found once for the pack.
const WordSet& pack_input_words(const ModelPack& pack) {
    thread_local const Procedure* cached_for = nullptr;
    thread_local std::size_t cached_count = 0;
    thread_local WordSet words;
    if (cached_for != pack.procedures.data() || cached_count != pack.procedures.size()) {
        words.clear();
        for (const Procedure& p : pack.procedures) {
            const WordSet& own = capability_words(p, false);
            words.insert(own.begin(), own.end());
        }
        cached_for = pack.procedures.data();
        cached_count = pack.procedures.size();
    }
    return words;
}

// "row 3, col 3", "outlet 12": a number the word before it names as an
// input of some capability is a value of the question, not a number of its
// story, even where this capability has no such input.
// "danger level 3", "Blorf row 2": a noun qualified by a word that no
// capability knows is that other thing's, not the input's.
bool named_as_an_input(const ModelPack& pack, const AskIndex& index, const std::vector<Token>& tokens,
                       std::size_t position) {
    const std::optional<std::size_t> at = numbering_word_at(tokens, position);
    if (!at) return false;
    const std::string& word = tokens[*at].lower;
    if (is_stop_word(word) || pack_input_words(pack).count(normalize_word(word)) == 0) return false;
    if (*at == 0 || *at + 1 != position) return true;
    const Token& qualifier = tokens[*at - 1];
    const bool foreign = qualifier.kind == TokenKind::Word && utf8_length(qualifier.lower) >= 3 &&
                         !is_stop_word(qualifier.lower) &&
                         std::all_of(qualifier.lower.begin(), qualifier.lower.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }) &&
                         !index.input_symbols.count(qualifier.lower) &&
                         !std::binary_search(index.vocabulary.begin(), index.vocabulary.end(), normalize_word(qualifier.lower)) &&
                         !std::binary_search(index.vocabulary.begin(), index.vocabulary.end(), qualifier.lower);
    return !foreign;
}

// "GCP 3", "well W-4": the item's noun and its name, as written.
std::string item_name(const std::vector<Token>& tokens, std::size_t position) {
    const std::size_t first = numbering_word_at(tokens, position, true).value_or(position);
    std::string name;
    for (std::size_t k = first; k <= position; ++k) {
        if (k > first && tokens[k].space_before) name += ' ';
        name += tokens[k].text;
    }
    return name;
}

// Whether the network read has a node named as the number is written; a
// network not read yet, or not read as edges, may have any.
bool names_a_node(const ProcedureInput& in, const FilledInputs& filled, const std::string& name) {
    const auto read = filled.find(in.symbol);
    if (read == filled.end()) return true;
    const CoerceResult edges = coerce_input(in, read->second);
    if (!edges || edges.input->kind() != TypedInput::Kind::Edges) return true;
    return std::any_of(edges.input->as_edges().begin(), edges.input->as_edges().end(),
                       [&](const Edge& e) { return e.from == name || e.to == name; });
}

// Whether an input of the capability could be named by an item's number:
// a node of the network, an open whole number, an open node, row, column,
// zone or index.
bool may_name_input(const ModelPack& pack, const Procedure& p, const FilledInputs& filled, const std::string& name,
                    bool by_noun) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.type == "edges") {
            if (names_a_node(in, filled, name)) return true;
            continue;
        }
        if (filled.count(in.symbol) || !takes_number(in) || kind_dimension(pack, in.kind)) continue;
        // an item its noun names ("well 7") is no count, level or precision
        if (in.type == "integer" && !by_noun) return true;
        const WordSet words = input_words(in);
        for (const char* w : {"node", "row", "column", "zone", "index", "vertex", "cell", "station"}) {
            if (words.count(normalize_word(w))) return true;
        }
    }
    return false;
}

// "the 25-degree test", "a 30-m mast": a number joined by a hyphen to its
// unit before a noun, the unit's tokens written on with no blank.
std::optional<std::pair<UnitReading, std::size_t>> hyphened_unit(const std::vector<Token>& tokens, std::size_t position) {
    const std::size_t dash = position + 1;
    if (dash + 1 >= tokens.size() || tokens[dash].text != "-" || tokens[dash].space_before || tokens[dash + 1].space_before) {
        return std::nullopt;
    }
    std::optional<UnitReading> unit = read_unit_tokens(tokens, dash);
    // "the 25-degree test": the degree's word, which the angle readers read
    // where the unit tables do not
    if (!unit && one_of(tokens[dash + 1].lower, {"degree", "degrees"})) {
        if (const UnitParse deg = parse_unit("deg")) unit = UnitReading{tokens[dash + 1].text, 1, *deg.unit};
    }
    if (!unit || is_dimensionless(unit->parsed.dim)) return std::nullopt;
    return std::make_pair(std::move(*unit), dash + 1 + unit->token_count);
}

// A list of numbers the capability reads (points' coordinates, a profile's
// distances): a size said of a thing may be the extent of that data.
bool takes_data_lists(const Procedure& p) {
    return std::any_of(p.inputs.begin(), p.inputs.end(),
                       [](const ProcedureInput& in) { return in.type == "vector" || in.type == "matrix"; });
}

bool has_open_number(const Procedure& p, const FilledInputs& filled) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
        return !filled.count(in.symbol) && takes_number(in);
    });
}

// "0, 125, 250 und 375 m": a number after a run of placed numbers with
// only a word for "and" between, in any language, ends that run; set aside
// it would shorten the list the capability reads, so it stays unplaced.
bool ends_a_placed_run(const ValueReaderState& s, const std::vector<Token>& t, std::size_t position) {
    if (position < 4 || position > s.used.size()) return false;
    const Token& joiner = t[position - 1];
    const bool joins = joiner.text == "&" || (joiner.kind == TokenKind::Word && is_and_word(joiner.lower));
    auto placed = [&](std::size_t k) { return t[k].kind == TokenKind::Number && s.used[k].use == TokenUse::Input; };
    return joins && placed(position - 2) && t[position - 3].text == "," && placed(position - 4);
}

// "A 5 cm line on the map is 500 m ... a 12 cm line?": a size of a thing
// whose like, said with a number of the same unit's kind, an input holds is
// that input's thing again, never a size of something else to set aside.
bool sizes_a_placed_thing(const ValueReaderState& s, const std::vector<Token>& t, const UnplacedNumber& n,
                          std::string_view noun) {
    if (!n.unit) return false;
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
        if (k == n.position || t[k].kind != TokenKind::Number || k >= s.used.size() || s.used[k].use != TokenUse::Input) {
            continue;
        }
        const std::optional<UnitReading> unit = read_unit_tokens(t, k);
        if (!unit || !dimension_eq(unit->parsed.dim, n.unit->parsed.dim)) continue;
        const std::size_t after = k + 1 + unit->token_count;
        if (after < t.size() && t[after].text == noun) return true;
    }
    return false;
}

}  // namespace

bool names_an_item(const ValueReaderState& s, const ReaderContext& c, std::size_t position) {
    if (position >= c.tokens.size() || c.tokens[position].kind != TokenKind::Number) return false;
    if (nested_item_number(c.tokens, position, c.procedure)) {
        return !may_name_input(c.pack, c.procedure, s.filled, c.tokens[position].text, true);
    }
    // never placed: weighed as a leftover, it is said aside or refused
    if (names_by_other_noun(c, position) || names_a_kind_of_thing(c, position) || says_a_clock_time(c, position) ||
        names_or_counts_own(c, position)) {
        return true;
    }
    // "Zelt 9 (48.85, 2.35)": the number of a name of the person's own is no
    // count, level or precision; it may still name a node or a zone
    if (proper_name_run(c.tokens, position, c.index, c.procedure)) {
        return !may_name_input(c.pack, c.procedure, s.filled, c.tokens[position].text, true);
    }
    // the cheap tests first: most numbers follow no item's noun
    const std::optional<std::size_t> word = numbering_word_at(c.tokens, position, true);
    if (!word) return false;
    const std::string& noun = c.tokens[*word].lower;
    if (!names_item(noun) && !numbers_place(noun)) return false;
    // "plot 14", and "sheet 5", "parcel 5/8": a place's number is no more a
    // value than an item's
    const std::string context = context_of_number(c.tokens, position, c.procedure, c.index);
    if (context != "label" && !(numbers_place(noun) && context == noun + " number")) return false;
    return !may_name_input(c.pack, c.procedure, s.filled, c.tokens[position].text, true);
}

LeftoverValue weigh_unplaced_number(const ValueReaderState& s, const ReaderContext& c, const UnplacedNumber& given) {
    UnplacedNumber n = given;
    if (!n.unit && !n.percent && !n.axis) n.unit = unit_written_in_full(c.tokens, n.position);
    const Token& tok = c.tokens[n.position];
    LeftoverValue v;
    v.position = n.position;
    v.text = tok.text + (n.percent ? " %" : n.unit ? " " + n.unit->unit_text : std::string());
    if (n.axis) {
        v.kind = n.axis;  // a coordinate with its hemisphere letter is never context
        if (names_the_meridian(c, n.position)) {
            v.kind = "the meridian's longitude";
            v.set_aside = v.named = true;
        }
        return v;
    }
    const Procedure& p = c.procedure;
    if (!n.percent && in_rate_of_other_kind(c, n.position)) {
        v.kind = "rate";
        v.set_aside = v.named = true;
        return v;
    }
    const Dimension* claimed_dim = n.unit && !n.percent ? &n.unit->parsed.dim : nullptr;
    if (const std::optional<std::string> result = claimed_result(c.tokens, n.position, p, &c.pack, claimed_dim, &s.filled)) {
        v.kind = "claimed " + *result;
        v.set_aside = v.named = true;
        return v;
    }
    // "the 60 x 40 m paddock", "plot (100 m x 100 m, ...)": each side of a
    // thing's size, the first written without its unit, tells of that thing;
    // where an input took one side, the others are no less a value
    if (!n.percent) {
        const std::optional<SideOfSize> side = side_of_size(c.tokens, n.position);
        const bool side_placed = side && std::any_of(side->sides.begin(), side->sides.end(), [&](std::size_t k) {
            return k < s.used.size() && s.used[k].use == TokenUse::Input;
        });
        // beside lists of data the size may be the data's region, which the
        // capability takes otherwise: said aside only where it restates an
        // area read, or the question names the points' own region
        const bool region_said = side && (!takes_data_lists(p) || names_points_own_region(c.tokens) ||
                                          sides_restate_an_area(c.tokens, *side, [&](std::size_t k) {
                                              return k < s.used.size() && s.used[k].use == TokenUse::Input;
                                          }));
        if (side && !side_placed && region_said && measures_other_thing(s, c, n.position, side->unit, side->noun)) {
            v.kind = "size of the " + c.tokens[side->noun].text;
            v.set_aside = v.named = true;
            return v;
        }
    }
    if (!n.percent && restates_axis_span(s, c, n.position)) {
        v.kind = "restated";
        v.set_aside = v.named = true;
        return v;
    }
    if (!n.unit && !n.percent && nested_item_number(c.tokens, n.position, p)) {
        v.kind = "label";
        v.named = true;
        v.set_aside = !may_name_input(c.pack, p, s.filled, tok.text, true);
        if (v.set_aside) v.text = c.tokens[n.position - 1].text + " " + tok.text;
        return v;
    }
    if (!n.unit && !n.percent) {
        if (std::optional<LeftoverValue> own = weigh_own_name(s, c, n.position, false)) return *own;
    }
    const std::string context = n.percent || (n.unit && !is_dimensionless(n.unit->parsed.dim))
                                    ? std::string()
                                    : context_of_number(c.tokens, n.position, p, c.index);
    if (!n.unit && !n.percent && labels_placed_run(s, c, n.position)) {
        v.kind = "label";
        v.set_aside = v.named = true;
        return v;
    }
    if (!n.unit && !n.percent && restates_held_counts(s, c, n.position)) {
        v.kind = "restated";
        v.set_aside = v.named = true;
        return v;
    }
    if (context.empty() && in_arithmetic(c.tokens, n.position)) {
        v.kind = "formula";
        return v;
    }
    if (n.unit && !is_dimensionless(n.unit->parsed.dim)) {
        const Dimension& dim = n.unit->parsed.dim;
        v.kind = kind_named_for(c.pack, dim);
        // a quantity competes with every input of its kind, open or filled,
        // and with lists of that kind; with one of its results ("610 NM"
        // beside a midpoint may be the distance asked or stated); with the
        // quantity the capability's name fixes ("(1 m)"); and, times or over
        // another quantity stated, with an input ("80 km/h for 2 h")
        auto input_takes = [&](const Dimension& x) {
            for (const ProcedureInput& in : p.inputs) {
                const Dimension* d = kind_dimension(c.pack, in.kind);
                if ((d && dimension_eq(*d, x)) || states_in_coordinate_units(in, x) || takes_degrees(c.pack, in, x) ||
                    plain_limit_takes(s, c, in, x)) {
                    return true;
                }
            }
            return false;
        };
        // "worked him on 20 m": a length right after the word that says a band
        // follows names the band, where no open input of its kind could take it
        static const Dimension length = parse_unit("m").unit->dim;
        if (n.position > 0 && is_worked_on_word(c.tokens[n.position - 1].lower) && dimension_eq(dim, length)) {
            const bool open = std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
                const Dimension* d = kind_dimension(c.pack, in.kind);
                return !s.filled.count(in.symbol) &&
                       ((d && dimension_eq(*d, dim)) || states_in_coordinate_units(in, dim) || (!d && takes_number(in)));
            });
            if (!open) {
                v.kind = "band";
                v.set_aside = v.named = true;
                return v;
            }
        }
        // a requirement or a limit beside inputs of its kind that other values
        // fill is said aside; with one open, the question is refused as it was
        if (const std::optional<std::string> requirement = stated_requirement(c.tokens, n.position, p)) {
            const bool open = std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
                const Dimension* d = kind_dimension(c.pack, in.kind);
                return !s.filled.count(in.symbol) && ((d && dimension_eq(*d, dim)) || states_in_coordinate_units(in, dim));
            });
            if (!open) {
                v.kind = *requirement;
                v.set_aside = v.named = true;
                return v;
            }
        }
        if (restates_held_quantity(s, c, n) || restates_plain_value(s, c, n.position, *n.unit)) {
            v.kind = "restated";
            v.set_aside = v.named = true;
            return v;
        }
        if (measures_other_thing(s, c, n.position, *n.unit, n.position + 1 + n.unit->token_count)) {
            v.kind = "size of the " + c.tokens[n.position + 1 + n.unit->token_count].text;
            v.set_aside = v.named = true;
            return v;
        }
        // "vessel 78 m long": how far a thing the words name right before the
        // quantity extends
        if (const std::optional<std::size_t> noun = extent_of_noun_before(c.tokens, n.position, *n.unit);
            noun && !takes_data_lists(p) && measures_other_thing(s, c, n.position, *n.unit, *noun)) {
            v.kind = "size of the " + c.tokens[*noun].text;
            v.set_aside = v.named = true;
            return v;
        }
        // "Outbound job, draught 11.8 m.": the noun said with the quantity in
        // a clause of their own is what it measures
        if (const std::optional<std::size_t> noun = noun_of_quantity_clause(c.tokens, n.position, *n.unit);
            noun && !takes_data_lists(p) && measures_other_thing(s, c, n.position, *n.unit, *noun)) {
            v.kind = "size of the " + c.tokens[*noun].text;
            v.set_aside = v.named = true;
            return v;
        }
        // "Au composites (2 m, g/t)": the quantity opens a bracket right after
        // the noun of the thing it measures, the bracket's only number (a
        // point's coordinates in brackets after its name are its position)
        const auto only_number_in_bracket = [&] {
            for (std::size_t k = n.position + 1; k < c.tokens.size() && c.tokens[k].text != ")"; ++k) {
                if (c.tokens[k].text == "(" || c.tokens[k].kind == TokenKind::Number ||
                    c.tokens[k].kind == TokenKind::List) {
                    return false;
                }
            }
            return true;
        };
        // (after the noun of a thing, not after a quantity's unit: "10 km (6 miles)")
        const bool after_a_noun = n.position >= 3 && c.tokens[n.position - 3].kind != TokenKind::Number &&
                                  !parse_unit(c.tokens[n.position - 2].text);
        if (n.position >= 2 && c.tokens[n.position - 1].text == "(" && after_a_noun && only_number_in_bracket() &&
            measures_other_thing(s, c, n.position, *n.unit, n.position - 2)) {
            v.kind = "size of the " + c.tokens[n.position - 2].text;
            v.set_aside = v.named = true;
            return v;
        }
        if (input_takes(dim)) return v;
        // "40 cm below the old spoil heap": where the place lies from another
        // feature describes it; beside no input of its kind it is no result either
        if (v.kind == "length" && lies_from_a_feature(c.tokens, n.position)) {
            v.kind = "where it lies from another feature";
            v.set_aside = v.named = true;
            return v;
        }
        for (const ProcedureOutput& out : p.outputs) {
            const Dimension* d = kind_dimension(c.pack, out.kind);
            if (d && dimension_eq(*d, dim)) return v;
        }
        if (name_states_quantity(p, dim)) return v;
        for (const Dimension& other : n.stated_with) {
            for (const std::optional<Dimension>& x :
                 {add_dimensions(dim, other), subtract_dimensions(dim, other), subtract_dimensions(other, dim)}) {
                if (x && !is_dimensionless(*x) && input_takes(*x)) return v;
            }
        }
        v.set_aside = true;
        return v;
    }
    if (context.empty() && !n.unit && !n.percent) {
        if (const auto hyphened = hyphened_unit(c.tokens, n.position);
            hyphened && measures_other_thing(s, c, n.position, hyphened->first, hyphened->second)) {
            v.kind = "size of the " + c.tokens[hyphened->second].text;
            v.set_aside = v.named = true;
            return v;
        }
    }
    if (!n.unit && !n.percent && restates_code_length(s, c.tokens, n.position)) {
        v.kind = "restated";
        v.set_aside = v.named = true;
        return v;
    }
    const double value = tok.value;
    // "along the 45th parallel ... the 45° N parallel": an ordinal of the
    // capability's own word that an input already holds names that value again
    if (context.empty() && ordinal_end(c.tokens, n.position)) {
        for (const auto& [symbol, held] : s.filled) {
            const bool same = (held.kind() == InputValue::Kind::Float && held.as_float() == value) ||
                              (held.kind() == InputValue::Kind::Integer && static_cast<double>(held.as_integer()) == value);
            if (!same) continue;
            v.kind = "restated";
            v.set_aside = v.named = true;
            return v;
        }
    }
    v.kind = context.empty() ? std::string("number") : context;
    if (context == "code") {
        // a code names an item as its noun does; held where an input the
        // capability has could be named by it (a node, a zone)
        v.named = true;
        v.set_aside = !may_name_input(c.pack, p, s.filled, tok.text, true);
        return v;
    }
    if (context == "proper name") {
        // a name of the person's own numbers an item or a document: held
        // wherever an input could take the number, an open number among them
        v.kind = "label";
        v.named = true;
        const bool open_list = std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
            return !s.filled.count(in.symbol) && (in.type == "vector" || in.type == "matrix");
        });
        v.set_aside = !may_name_input(c.pack, p, s.filled, tok.text, false) && !has_open_number(p, s.filled) && !open_list;
        if (v.set_aside) {
            const std::optional<ProperNameRun> run = proper_name_run(c.tokens, n.position, c.index, p);
            v.text.clear();
            for (std::size_t k = run->word; k <= run->last; ++k) {
                if (k > run->word && c.tokens[k].space_before) v.text += ' ';
                v.text += c.tokens[k].text;
            }
        }
        return v;
    }
    if (context == "label") {
        // said with its noun ("GCP 3"), and held where the capability has an
        // input the name could be: a node of a network, a row, a zone
        v.named = true;
        // a code of capitals may abbreviate an input's name ("HAE 300"): it
        // names an item only where no number of the capability is open
        const std::optional<std::size_t> word = numbering_word_at(c.tokens, n.position, true);
        const bool by_noun = word && names_item(c.tokens[*word].lower);
        v.set_aside =
            !may_name_input(c.pack, p, s.filled, tok.text, by_noun) && (by_noun || !has_open_number(p, s.filled));
        if (v.set_aside) v.text = item_name(c.tokens, n.position);
        return v;
    }
    if (context.empty() && (may_be_digit_group(c.tokens, n.position) || named_as_an_input(c.pack, c.index, c.tokens, n.position))) {
        return v;
    }
    // a legend's value or an ordinal is named by a weaker sign ("1 = ...",
    // "45th") than a count or a numbering: another reading that places it
    // still holds it
    v.named = !context.empty() && ((context != "legend value" && context != "ordinal") ||
                                   (context == "legend value" && is_stated_legend(c.tokens, n.position)));
    if (!context.empty()) {
        // people and things counted give way to an open count of the
        // capability's own: the words may name it otherwise
        const bool counted = context != "legend value" && context != "ordinal" && context != "property" &&
                             context.find(" number") == std::string::npos;
        const bool place_number = context.find(" number") != std::string::npos &&
                                  numbers_place(context.substr(0, context.find(' ')));
        bool open_count = false;
        for (const ProcedureInput* in : unfilled_number_inputs(p, s.filled)) {
            open_count = open_count || (in->type == "integer" && fits_plain_input(c.pack, *in, value, false));
        }
        v.set_aside = !((counted || place_number) && open_count);
        return v;
    }
    // a plain number competes with every plain input, open or filled, with
    // an open input of any kind (its unit may be unwritten) or an open list
    // (a short run of data is no list the reader finds), and with a network
    // (a node its edges leave out)
    for (const ProcedureInput& in : p.inputs) {
        const bool open = !s.filled.count(in.symbol);
        if (in.type == "edges" || ((in.type == "vector" || in.type == "matrix") && open)) return v;
        if (!takes_number(in)) continue;
        if (fits_plain_input(c.pack, in, value, n.percent) || open) return v;
    }
    v.set_aside = true;
    return v;
}

void leave_unplaced_number(ValueReaderState& s, const ReaderContext& c, const UnplacedNumber& n) {
    LeftoverValue v = weigh_unplaced_number(s, c, n);
    if (v.set_aside && ends_a_placed_run(s, c.tokens, n.position)) v.set_aside = v.named = false;
    if (v.set_aside && v.kind.starts_with("size of the ") &&
        sizes_a_placed_thing(s, c.tokens, n, std::string_view(v.kind).substr(12))) {
        v.set_aside = v.named = false;
    }
    // a second value of an input that holds one: both are said
    const std::optional<UnitReading> unit =
        n.unit || n.percent || n.axis ? n.unit : unit_written_in_full(c.tokens, n.position);
    if (!v.set_aside && unit && !is_dimensionless(unit->parsed.dim) && v.kind != "formula") {
        if (std::optional<std::string> twice = given_twice(s, c, v.text, unit->parsed.dim)) {
            s.candidate.doubt.push_back(std::move(*twice));
        } else if (std::optional<std::string> beside = beside_held_values(s, c, v.text, unit->parsed.dim)) {
            s.candidate.doubt.push_back(std::move(*beside));
        }
    }
    if (v.set_aside && n.position < s.used.size()) s.used[n.position] = TokenUse::SetAside;
    // the slash of "report 2023/118" goes aside with the numbers it joins
    if (v.set_aside && v.kind == "label" && names_or_counts_own(c, n.position)) {
        for (const std::size_t slash : {n.position + 1, n.position - 1}) {
            if (slash < s.used.size() && slash < c.tokens.size() && c.tokens[slash].text == "/" && !s.used[slash]) {
                s.used[slash] = TokenUse::SetAside;
            }
        }
    }
    // the name and the slashes of "Flurstück 112/4" go aside with its
    // numbers, the name said once for them all
    if (v.set_aside && v.kind == "label") {
        if (const std::optional<ProperNameRun> run = proper_name_run(c.tokens, n.position, c.index, c.procedure)) {
            for (std::size_t k = run->word; k <= run->last && k < s.used.size(); ++k) {
                if (!s.used[k]) s.used[k] = TokenUse::SetAside;
            }
            if (n.position != run->word + 1) return;
        }
    }
    // the word of its extent ("78 m long") is said aside with the size
    if (v.set_aside && n.unit && extent_of_noun_before(c.tokens, n.position, *n.unit)) {
        const std::size_t word = n.position + 1 + n.unit->token_count;
        if (word < s.used.size() && !s.used[word]) s.used[word] = TokenUse::SetAside;
    }
    leave_unplaced(s.candidate, std::move(v));
}

// The words and tests of leftovers, for the readers of the person's own
// names (own_names.cpp).
namespace leftover {
bool ends_a_name(const std::vector<Token>& tokens, std::size_t position) { return qv::ends_a_name(tokens, position); }
bool is_plural_noun(std::string_view w) { return qv::is_plural_noun(w); }
bool names_item_or_work(std::string_view w) { return names_item(w) || numbers_work(w) || numbers_place(w); }
bool says_where_or_how(std::string_view w) { return qv::says_where_or_how(w); }
const WordSet& capability_words(const Procedure& p, bool all) { return qv::capability_words(p, all); }
const WordSet& pack_input_words(const ModelPack& pack) { return qv::pack_input_words(pack); }
std::string item_name(const std::vector<Token>& tokens, std::size_t position) { return qv::item_name(tokens, position); }
bool may_name_input(const ModelPack& pack, const Procedure& p, const FilledInputs& filled, const std::string& name,
                    bool by_noun) {
    return qv::may_name_input(pack, p, filled, name, by_noun);
}
bool has_open_number(const Procedure& p, const FilledInputs& filled) { return qv::has_open_number(p, filled); }
}  // namespace leftover

}  // namespace qv
