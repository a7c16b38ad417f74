// Which input a stated number fits and how the words beside it weigh: its
// unit and kind, the labels that name one input alone, the words of a
// result, and a value written twice.
#include "qv-engine/src/ask/placement/number_reading.hpp"

#include <algorithm>
#include <cmath>

#include "qv-engine/src/ask/placement/coordinate_units.hpp"
#include "qv-engine/src/ask/placement/leftover_numbers.hpp"
#include "qv-engine/src/ask/placement/own_names.hpp"
#include "qv-engine/src/ask/placement/thing_sizes.hpp"
#include "qv-engine/src/ask/placement/projected_points.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

namespace {

// An input that takes a height ("h0", "height above the ground").
bool takes_height(const ProcedureInput& in) {
    const WordSet words = input_words(in);
    return words.count("height") || words.count("altitude") || words.count("elevation");
}

// The nouns an input's label ends its phrases with: "pixel pitch, pixel size
// or detector pitch" gives pitch and size, "cell size (square cells)" size
// and cells. A word before them ("detector") names another thing.
WordSet head_nouns(const ProcedureInput& in) {
    WordSet heads;
    auto read = [&](std::string_view text) {
        std::string last;
        for (const Token& t : tokenize_text(text)) {
            const bool ends = t.kind == TokenKind::Symbol || one_of(t.lower, {"or", "and", "of", "in", "at", "for"});
            if (ends) {
                if (!last.empty()) heads.insert(normalize_word(last));
                last.clear();
            } else if (t.kind == TokenKind::Word && !is_stop_word(t.lower)) {
                last = t.lower;
            }
        }
        if (!last.empty()) heads.insert(normalize_word(last));
    };
    read(in.meaning);
    if (!in.words.empty()) read(in.words.front());
    return heads;
}

WordSet output_words(const ProcedureOutput& out) {
    WordSet set;
    insert_content_words(set, reader_text(out));
    for (const std::string& piece : split_text(uni_lower(out.symbol), '_')) {
        if (!piece.empty()) set.insert(normalize_word(piece));
    }
    return set;
}

// The content words written right before the value, nearest last: "central
// meridian" in "with central meridian 12", "latitude origin" in "latitude of
// origin 0", "scale factor central meridian" in "scale factor on the central
// meridian 0.9996" (as many as the longest label of an input).
std::vector<std::string> label_words_before(const std::vector<Token>& tokens, std::size_t position) {
    constexpr std::size_t kLongestLabel = 5;
    std::vector<std::string> words;
    for (std::size_t k = position; k > 0 && words.size() < kLongestLabel; --k) {
        const Token& t = tokens[k - 1];
        if (t.text == "=" || t.text == ":") {
            if (k == position || (k + 1 == position)) continue;
            break;
        }
        if (t.kind != TokenKind::Word) break;
        std::string w = normalize_word(without_apostrophes(t.lower));
        if (is_stop_word(w)) {
            if (words.empty()) break;  // "of" inside a label, not before the value
            continue;
        }
        words.insert(words.begin(), std::move(w));
    }
    return words;
}

// The one input whose words begin with the last k label words, for the
// longest such k: a label is the head of an input's meaning ("easting" heads
// the easting, not "false easting"; "central meridian" heads the central
// meridian, not "scale factor on the central meridian").
std::optional<std::size_t> input_headed_by(const std::vector<std::string>& label,
                                           const std::vector<const ProcedureInput*>& inputs) {
    std::vector<std::vector<std::string>> heads;
    for (const ProcedureInput* in : inputs) heads.push_back(content_words(reader_text(*in)));
    for (std::size_t k = label.size(); k >= 1; --k) {
        std::optional<std::size_t> only;
        std::size_t count = 0;
        for (std::size_t col = 0; col < inputs.size(); ++col) {
            const std::vector<std::string>& head = heads[col];
            if (head.size() < k || !std::equal(label.end() - static_cast<std::ptrdiff_t>(k), label.end(), head.begin())) {
                continue;
            }
            only = col;
            ++count;
        }
        if (count == 1) return only;
        if (count > 1) return std::nullopt;
    }
    return std::nullopt;
}

// The labels that belong to the value alone: the content word right before
// it (past "=", ":" and stop words such as "of"), unless that word follows
// another value as its name ("3 columns and 3 rows"), and the word right
// after it and its unit unless that one labels the next value.
std::vector<std::string> own_labels(const std::vector<Token>& tokens, const StatedNumber& n, const TextSet& input_symbols) {
    std::vector<std::string> labels;
    std::size_t k = n.position;
    for (std::size_t skipped = 0; k > 0 && skipped < 2; --k, ++skipped) {
        const Token& t = tokens[k - 1];
        if (t.text == "=" || t.text == ":") continue;
        if (t.kind != TokenKind::Word) break;
        std::string w = normalize_word(without_apostrophes(t.lower));
        if (is_stop_word(w)) continue;
        if (!(k >= 2 && tokens[k - 2].kind == TokenKind::Number)) labels.push_back(std::move(w));
        break;
    }
    if (n.axis) return labels;
    const std::size_t width = n.percent ? 1 : (n.unit ? n.unit->token_count : 0);
    const std::size_t after = n.position + 1 + width;
    if (after < tokens.size() && tokens[after].kind == TokenKind::Word && !labels_next_value(tokens, after, &input_symbols)) {
        std::string w = normalize_word(without_apostrophes(tokens[after].lower));
        if (!is_stop_word(w)) labels.push_back(std::move(w));
    }
    return labels;
}

}  // namespace

// "a sensor 26.4 mm wide", "the tile is 10 km wide", "a 3x3 window 60 m
// across", "a 10° stretch of meridian": how far a whole thing extends, or
// the angle it spans, is no value of an input that sizes one of its parts
// (a pixel's pitch, a cell) or ends it (a second latitude): those are the
// whole over a count, or a start plus the span, which the capability does
// not compose. It goes only to an input its own noun names ("cells 10 m
// across"); left over, it is weighed as a thing's size.
bool spans_a_whole_thing(const ValueReaderState& s, const ReaderContext& c, const StatedNumber& n,
                         const std::vector<const ProcedureInput*>& inputs) {
    const std::vector<Token>& tokens = c.tokens;
    if (n.named || n.axis) return false;
    if (!n.percent && amount_of_axis(tokens, n.position)) return true;
    if (!n.unit && !n.percent) {
        // "a 5 degree stretch", "a 5-degree stretch": the degree's word, which
        // the unit tables leave to the angle readers, before a thing's noun
        std::size_t word = n.position + 1;
        if (word < tokens.size() && tokens[word].text == "-" && !tokens[word].space_before) ++word;
        if (n.position == 0 || !is_determiner(tokens[n.position - 1]) || word + 1 >= tokens.size() ||
            !one_of(tokens[word].lower, {"degree", "degrees", "deg"})) {
            return false;
        }
        const Token& noun = tokens[word + 1];
        if (noun.kind != TokenKind::Word || is_stop_word(noun.lower) || leftover::says_where_or_how(noun.lower)) return false;
        const std::string w = normalize_word(noun.lower);
        return std::none_of(inputs.begin(), inputs.end(), [&](const ProcedureInput* in) { return head_nouns(*in).count(w); });
    }
    if (!n.unit || is_dimensionless(n.unit->parsed.dim)) return false;
    const std::size_t after = n.position + 1 + n.unit->token_count;
    std::vector<std::string> nouns;
    std::vector<std::string> parts;  // plural nouns: the parts themselves ("cells 20 m across")
    auto noun_at = [&](std::size_t k) {
        if (k < tokens.size() && tokens[k].kind == TokenKind::Word && !is_stop_word(tokens[k].lower)) {
            nouns.push_back(normalize_word(tokens[k].lower));
            if (leftover::is_plural_noun(tokens[k].lower)) parts.push_back(nouns.back());
        }
    };
    // a whole made of parts: the capability counts them or takes their grid
    const bool of_parts = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(), [](const ProcedureInput& in) {
        return in.type == "integer" || in.type == "matrix" || in.type == "vector";
    });
    // "each square is 25 m across" sizes one part
    bool one_part = false;
    for (std::size_t k = n.position, back = 0; k > 0 && back < 4; --k, ++back) {
        one_part = one_part || one_of(tokens[k - 1].lower, {"each", "every", "one", "per", "single"});
    }
    const std::size_t extent_words = extent_words_at(tokens, after);
    const bool extent = of_parts && !one_part && extent_words > 0;
    const Dimension angle = whole_dimension({0, 0, 0, 0, 0, 0, 0, 1});
    if (extent) {
        // the noun after the extent ("60 m wide window") or before the
        // number, past a verb of being ("the tile is 10 km wide")
        noun_at(after + extent_words);
        std::size_t k = n.position;
        while (k > 0 && one_of(tokens[k - 1].lower, {"is", "are", "was", "were", "be", "being"})) --k;
        if (k > 0) noun_at(k - 1);
    } else if (!extent && dimension_eq(n.unit->parsed.dim, angle) && sizes_a_thing(s, c, n.position, *n.unit)) {
        noun_at(after);
    } else {
        return false;
    }
    for (const ProcedureInput* in : inputs) {
        const WordSet heads = head_nouns(*in);
        const WordSet& named = input_words(*in);
        for (const std::string& w : nouns) {
            if (heads.count(w)) return false;
        }
        for (const std::string& w : parts) {
            if (named.count(w)) return false;
        }
    }
    return true;
}

bool is_whole(double x) { return !std::isnan(x) && x - std::trunc(x) == 0.0; }

bool unit_is_dimensionless(const std::optional<UnitReading>& u) { return !u || is_dimensionless(u->parsed.dim); }

// "61.2°" states decimal degrees for an input that takes them as a plain number.
bool degrees_for_plain_number(const StatedNumber& n, const ProcedureInput& in) {
    if (!n.unit) return false;
    const std::string u = uni_lower(n.unit->unit_text);
    if (u != "\u00b0" && u != "\u00ba" && u != "deg" && u != "degree" && u != "degrees") return false;
    return uni_lower(reader_text(in)).find("degree") != std::string::npos;
}

// Whether the input takes a latitude or a longitude: by its words, or by
// its symbol ("lon0" is the central meridian, "lat_ts" the parallel of true
// scale).
bool takes_axis(const ProcedureInput& in, std::string_view axis) {
    if (input_words(in).count(std::string(axis))) return true;
    return in.symbol.rfind(axis.substr(0, 3), 0) == 0;
}

bool fits(const StatedNumber& n, double value, const ProcedureInput& in, const ModelPack& pack) {
    if (n.axis && !takes_axis(in, n.axis)) return false;
    // a height is never a length across, unless the word is the input's own
    // ("145 m east" is the east component of a local frame)
    if (!n.sideways.empty() && takes_height(in) && !input_words(in).count(n.sideways)) return false;
    const Dimension* dim = kind_dimension(pack, in.kind);
    // a projected coordinate written without a unit is in the grid's metres,
    // unless it could as well be an angle ("x y of -22.95, -43.21" states a
    // latitude and a longitude, not metres)
    if (n.arc_unit && dim) return false;
    const bool grid_metres = !n.unit && !n.percent && !n.axis && takes_grid_metres(pack, in) &&
                             (!is_projected_coordinate(pack, in) || std::fabs(value) > 360.0);
    bool unit_ok = dim ? ((n.unit && dimension_eq(n.unit->parsed.dim, *dim)) || grid_metres)
                       : unit_is_dimensionless(n.unit) || degrees_for_plain_number(n, in) ||
                             (n.unit && states_in_coordinate_units(in, n.unit->parsed.dim));
    if (!unit_ok) return false;
    if (in.type == "integer") return is_whole(value) && !n.percent;
    return true;
}

// A result's words as they weigh against one input: a result whose words
// say it is computed from the input ("from the pixel pitch (pixel_pitch)")
// names that input there, which tells nothing of which of the two a value
// beside those words is. The words said only there are left out; a word the
// result's own name holds too ("ground distance ... from the map distance")
// stays.
// The words after the last "of" of the capability's name give its subject
// ("camera" of "... of a nadir-looking camera"): they say whose result it
// is, not which value is the result, and are left out unless the result's
// meaning says them.
WordSet result_words_for(const ProcedureOutput& out, const ProcedureInput& in, const Procedure& p) {
    WordSet set = output_words(out);
    WordSet meaning;
    insert_content_words(meaning, out.meaning);
    for (const std::string& w : split_text(uni_lower(out.symbol), '_')) {
        if (!w.empty()) meaning.insert(normalize_word(w));
    }
    const std::string name = uni_lower(p.name);
    if (const std::size_t of = name.rfind(" of "); of != std::string::npos) {
        for (const std::string& w : content_words(name.substr(of + 4))) {
            if (!meaning.count(w)) set.erase(w);
        }
    }
    const std::string& text = reader_text(out);
    const std::size_t symbol = text.find("(" + in.symbol + ")");
    if (symbol == std::string::npos) return set;
    const std::size_t from = text.rfind("from ", symbol);
    if (from == std::string::npos) return set;
    const std::size_t end = symbol + in.symbol.size() + 2;
    WordSet rest;
    insert_content_words(rest, text.substr(0, from) + " " + text.substr(end));
    for (const std::string& w : content_words(text.substr(from, symbol - from))) {
        if (!rest.count(w)) set.erase(w);
    }
    return set;
}

// "4.35 µm pixel pitch": the words right after the value and its unit are
// all of the input's own label, and one of them is no word of the result.
bool named_after(const std::vector<Token>& tokens, const StatedNumber& n, const WordSet& own, const WordSet& result) {
    std::size_t k = n.position + 1 + (n.percent ? 1 : (n.unit ? n.unit->token_count : 0));
    std::size_t words = 0;
    bool own_only = false;
    for (; k < tokens.size() && words < 2 && tokens[k].kind == TokenKind::Word; ++k, ++words) {
        const std::string w = normalize_word(without_apostrophes(tokens[k].lower));
        if (!own.count(w)) return false;
        own_only = own_only || !result.count(w);
    }
    return words == 2 && own_only;
}

// The words that name a value where it stands: the content word right
// before it ("zoom 12", "cutoff of 5", "k = 3") and the one right after it
// and its unit ("2.4 um pixels", "24 minutes"), unless that one labels the
// next value.
std::vector<std::string> adjacent_labels(const std::vector<Token>& tokens, const StatedNumber& n,
                                         const TextSet& input_symbols) {
    auto content = [](const Token& t) -> std::optional<std::string> {
        if (t.kind != TokenKind::Word) return std::nullopt;
        std::string w = normalize_word(without_apostrophes(t.lower));
        if (is_stop_word(w)) return std::nullopt;
        return w;
    };
    std::vector<std::string> labels;
    std::size_t k = n.position;
    for (std::size_t skipped = 0; k > 0 && skipped < 2; --k, ++skipped) {
        const Token& t = tokens[k - 1];
        if (t.text == "=" || t.text == ":") continue;
        if (std::optional<std::string> w = content(t)) {
            labels.push_back(std::move(*w));
            break;
        }
        if (t.kind != TokenKind::Word) break;  // a stop word such as "of" may stand between
    }
    if (n.axis) return labels;  // a hemisphere letter follows, no name
    const std::size_t width = n.percent ? 1 : (n.unit ? n.unit->token_count : 0);
    const std::size_t after = n.position + 1 + width;
    if (after < tokens.size() && !labels_next_value(tokens, after, &input_symbols)) {
        if (std::optional<std::string> w = content(tokens[after])) labels.push_back(std::move(*w));
    }
    return labels;
}

// Whether a label names this input and nothing else of the capability: its
// symbol that no result shares ("k 3", "row 2"), or a word of it that no
// other input and no result shares.
bool named_only_by(const std::string& label, const ProcedureInput& in, const Procedure& p) {
    auto same_symbol = [&](const std::string& symbol) { return normalize_word(uni_lower(symbol)) == label; };
    const bool result_symbol =
        std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& out) { return same_symbol(out.symbol); });
    if (same_symbol(in.symbol)) return !result_symbol;
    if (!input_words(in).count(label)) return false;
    for (const ProcedureInput& other : p.inputs) {
        if (&other != &in && input_words(other).count(label)) return false;
    }
    for (const ProcedureOutput& out : p.outputs) {
        if (output_words(out).count(label)) return false;
    }
    return true;
}

// The first two content words after "what", "which" or "how", or at the
// start of a question without them: the quantity asked for ("what ground
// distance does", "what is the map distance", "conformal latitude of 60.5").
std::vector<std::string> words_after_question_words(const std::vector<Token>& tokens) {
    std::vector<std::string> out;
    auto take_two = [&](std::size_t from) {
        std::size_t taken = 0;
        for (std::size_t k = from; k < tokens.size() && taken < 2 && tokens[k].kind == TokenKind::Word; ++k) {
            if (is_stop_word(normalize_word(tokens[k].lower))) continue;
            out.push_back(tokens[k].lower);
            ++taken;
        }
    };
    bool question_word = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& q = tokens[i].lower;
        if (tokens[i].kind != TokenKind::Word || (q != "what" && q != "which" && q != "how")) continue;
        question_word = true;
        take_two(i + 1);
    }
    if (!question_word) take_two(0);
    return out;
}

// Whether the asked words name this result by a word the input's own label
// lacks ("what ground distance does 30 mm stand for"): the result's words
// before the value are then the question, not the value's label.
bool asks_for_result(const std::vector<std::string>& asked, const WordSet& result, const WordSet& own) {
    return std::any_of(asked.begin(), asked.end(), [&](const std::string& a) {
        const std::string w = normalize_word(a);
        return result.count(w) && !own.count(w);
    });
}

// Whether a stated value of the input could as well be the result. Only
// what is written says so: a quantity with a unit is no plain-number result,
// and a latitude or longitude (with its hemisphere letter, or labelled so) is
// no result of another kind or axis. "between 10 S and 20 N along the
// meridian" states no distance, "a 2 m DEM window" no slope; a plain number
// may be a length whose unit was not read ("a map distance of 1 in"), so it
// stays in doubt.
bool could_be_the_result(const ModelPack& pack, const StatedNumber& n, const char* axis, bool ordinal,
                         const ProcedureOutput& out) {
    const Dimension* out_dim = kind_dimension(pack, out.kind);
    if (ordinal && out_dim) return false;  // "the 45th parallel" counts, it measures nothing
    if (axis) {
        if (out_dim) return false;
        const std::string symbol = uni_lower(out.symbol);
        return symbol.rfind(std::string_view(axis).substr(0, 3), 0) == 0 || output_words(out).count(axis) != 0;
    }
    if (n.unit && !is_dimensionless(n.unit->parsed.dim)) return out_dim && dimension_eq(*out_dim, n.unit->parsed.dim);
    return true;
}

// "45th", "1st": a number with an ordinal ending written on to it.
bool is_ordinal(const std::vector<Token>& tokens, std::size_t position) {
    if (position + 1 >= tokens.size() || tokens[position + 1].space_before) return false;
    const std::string& w = tokens[position + 1].lower;
    return tokens[position + 1].kind == TokenKind::Word && (w == "st" || w == "nd" || w == "rd" || w == "th");
}

// "longitude 10", "lat = 45": the axis a label right before the value names.
const char* axis_of_label_before(const std::vector<Token>& tokens, std::size_t position) {
    std::size_t k = position;
    while (k > 0 && (tokens[k - 1].text == "=" || tokens[k - 1].text == ":" || tokens[k - 1].lower == "of")) --k;
    if (k == 0 || tokens[k - 1].kind != TokenKind::Word) return nullptr;
    const std::string& w = tokens[k - 1].lower;
    if (w == "latitude" || w == "lat") return "latitude";
    if (w == "longitude" || w == "lon" || w == "long" || w == "lng") return "longitude";
    return nullptr;
}

// A value with a label beside it that names one input alone ("day 15 of
// the year", "sun azimuth 315", "NIR 0.28") belongs to that input, whatever
// the words further away share with the others.
void prefer_labelled_inputs(ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                            const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens,
                            const ReaderContext& c) {
    constexpr float kLabelWeight = 10.0f;
    for (std::size_t r = 0; r < numbers.size(); ++r) {
        if (numbers[r].named) {
            for (std::size_t col = 0; col < inputs.size(); ++col) {
                if (inputs[col] == numbers[r].named && m[r][col] > 0.0f) m[r][col] += kLabelWeight;
            }
            continue;
        }
        for (const std::string& label : own_labels(tokens, numbers[r], c.index.input_symbols)) {
            std::optional<std::size_t> only;
            std::size_t named = 0;
            for (std::size_t col = 0; col < inputs.size(); ++col) {
                if (named_only_by(label, *inputs[col], c.procedure)) {
                    only = col;
                    ++named;
                }
            }
            if (named == 1 && m[r][*only] > 0.0f) {
                m[r][*only] += kLabelWeight;
                break;
            }
        }
        if (numbers[r].axis) continue;
        if (std::optional<std::size_t> col = input_headed_by(label_words_before(tokens, numbers[r].position), inputs)) {
            if (m[r][*col] > 0.0f) m[r][*col] += kLabelWeight;
        }
    }
}

// "along the 60°N parallel ... the radius of the 60°N parallel": one value
// written twice, which one input alone takes, is stated once. The row of
// the saying whose words name the input less (the later one, when neither
// does better) is cleared so that it does not rival the other; the rows
// cleared, each with the row it repeats.
std::vector<std::pair<std::size_t, std::size_t>> clear_restated_values(ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                                                                       const std::vector<const ProcedureInput*>& inputs,
                                                                       const std::vector<Token>& tokens, const ModelPack& pack) {
    auto only_taker = [&](std::size_t r) -> std::optional<std::size_t> {
        std::optional<std::size_t> only;
        for (std::size_t col = 0; col < inputs.size(); ++col) {
            if (!fits(numbers[r], tokens[numbers[r].position].value, *inputs[col], pack)) continue;
            if (only) return std::nullopt;
            only = col;
        }
        return only;
    };
    auto same = [&](const StatedNumber& a, const StatedNumber& b) {
        const std::string ua = a.unit ? a.unit->unit_text : std::string(), ub = b.unit ? b.unit->unit_text : std::string();
        // only a value its notation marks (a hemisphere, a unit): a plain "1"
        // is said for many reasons
        const bool marked = a.axis || (a.unit && !is_dimensionless(a.unit->parsed.dim));
        return marked && tokens[a.position].value == tokens[b.position].value && a.axis == b.axis && a.sign == b.sign &&
               a.percent == b.percent && ua == ub && !a.named && !b.named;
    };
    std::vector<std::pair<std::size_t, std::size_t>> cleared;
    for (std::size_t q = 1; q < numbers.size(); ++q) {
        const std::optional<std::size_t> col = only_taker(q);
        if (!col) continue;
        for (std::size_t r = 0; r < q; ++r) {
            if (!same(numbers[r], numbers[q]) || only_taker(r) != col) continue;
            if (std::any_of(cleared.begin(), cleared.end(), [&](const auto& c) { return c.first == r; })) continue;
            // the saying whose words name the input better is kept ("buildings within 250 m of each other
            // ... with a 250 m distance band"); the value is the same either way
            const bool later_named_better = *std::max_element(m[q].begin(), m[q].end()) >
                                            *std::max_element(m[r].begin(), m[r].end());
            const std::size_t drop = later_named_better ? r : q;
            std::fill(m[drop].begin(), m[drop].end(), 0.0f);
            cleared.emplace_back(drop, drop == q ? r : q);
            break;
        }
    }
    return cleared;
}

}  // namespace qv
