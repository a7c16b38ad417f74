#include "qv-engine/src/ask/choosing/number_kinds.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "qv-engine/src/ask/choosing/number_words.hpp"
#include "qv-engine/src/ask/notation/table_words.hpp"
#include "qv-engine/src/ask/notation/pasted_edges.hpp"
#include "qv-engine/src/ask/placement/link_counts.hpp"
#include "qv-engine/src/ask/placement/second_values.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/coerce/coerce.hpp"
#include "qv-engine/src/ask/reader/input_kinds.hpp"

namespace qv {

namespace {

// The number an input holds, when it holds one: 2, 0.9996, "500000 m".
std::optional<double> scalar_of(const InputValue& v) {
    switch (v.kind()) {
    case InputValue::Kind::Float: return v.as_float();
    case InputValue::Kind::Integer: return static_cast<double>(v.as_integer());
    case InputValue::Kind::Text: {
        const std::string& text = v.as_text();
        char* end = nullptr;
        const double x = std::strtod(text.c_str(), &end);
        if (end == text.c_str()) return std::nullopt;
        return x;
    }
    case InputValue::Kind::Json: break;
    }
    return std::nullopt;
}

// The numbers of the question a rule placed in an input that holds `value`.
std::vector<std::size_t> placed_with_value(const ValueReaderState& s, const ReaderContext& c, double value) {
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k < c.tokens.size() && k < s.used.size(); ++k) {
        if (c.tokens[k].kind == TokenKind::Number && s.used[k].use == TokenUse::Input && c.tokens[k].value == value) {
            out.push_back(k);
        }
    }
    return out;
}

// An input whose number is read with the unit written after it; a bare
// angle is in degrees, and the word after a coordinate is the sentence's.
bool takes_a_unit(InputQuantity q) { return q == InputQuantity::Length || q == InputQuantity::Dimensioned; }

// A noun written in its plural: "links", "flurbs"; not "across", "plus".
bool is_plural(std::string_view w) {
    if (w.size() < 3 || w.back() != 's') return false;
    const std::string_view end = w.substr(w.size() - 2);
    return end != "ss" && end != "us" && end != "is";
}

bool is_count(InputQuantity q) { return q == InputQuantity::Count || q == InputQuantity::Population; }

// Whether some capability of the pack counts `noun` ("people", "pixels",
// "points"): a plural of such a thing after a number says what it counts.
bool counted_by_some_capability(const ModelPack& pack, std::string_view noun) {
    InputKind people;
    people.kind = InputQuantity::Population;
    if (counts_inputs_thing(people, noun)) return true;
    static const ModelPack* cached_for = nullptr;
    static std::vector<InputKind> counts;
    if (cached_for != &pack) {
        counts.clear();
        for (const Procedure& p : pack.procedures) {
            for (const InputKind& k : input_kinds(pack, p)) {
                if (k.kind == InputQuantity::Count && !k.counts.empty()) counts.push_back(k);
            }
        }
        cached_for = &pack;
    }
    return std::any_of(counts.begin(), counts.end(), [&](const InputKind& k) { return counts_inputs_thing(k, noun); });
}

// The words of the capability: its inputs', its results' and its name's.
WordSet capability_words(const Procedure& p) {
    WordSet set;
    for (const ProcedureInput& in : p.inputs) {
        const WordSet words = input_words(in);
        set.insert(words.begin(), words.end());
        for (const std::string& row : in.words) insert_content_words(set, row);
    }
    for (const ProcedureOutput& out : p.outputs) insert_content_words(set, reader_text(out));
    insert_content_words(set, p.name);
    return set;
}

// A word after a number that may stand in its unit's place: a word of
// letters that no rule read, no small word, no word of the capability and no
// direction ("3 E", "45 north" are read as hemispheres elsewhere).
bool stands_as_unit(const ValueReaderState& s, const ReaderContext& c, const WordSet& own, std::size_t k) {
    const Token& t = c.tokens[k];
    if (t.kind != TokenKind::Word || (k < s.used.size() && s.used[k]) || s.pasted[k] || s.formula[k]) return false;
    if (t.lower.size() < 2 || is_stop_word(t.lower)) return false;
    // a capital opens a new sentence or a name ("31.2 Need ENU ..."), unless the word ends the clause ("500000 Links,")
    if (t.text[0] >= 'A' && t.text[0] <= 'Z' && k + 1 < c.tokens.size() && c.tokens[k + 1].kind == TokenKind::Word) {
        return false;
    }
    if (!std::all_of(t.lower.begin(), t.lower.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) return false;
    if (one_of(t.lower, {"north", "south", "east", "west", "ne", "nw", "se", "sw", "and", "or", "each", "both"})) {
        return false;
    }
    if (own.count(normalize_word(t.lower)) != 0) return false;
    // a word of the language the reader knows ("right?") stands there only as a plural noun
    const std::vector<std::string>& vocabulary = c.index.vocabulary;
    const bool known = std::binary_search(vocabulary.begin(), vocabulary.end(), normalize_word(t.lower)) ||
                       std::binary_search(vocabulary.begin(), vocabulary.end(), t.lower);
    return !known || is_plural(t.lower);
}

// A token that ends the clause of the number before it: a mark of
// punctuation or a bracket ("9124 counts, K1 ...", "(9124 counts)").
bool ends_number_clause(const Token& t) {
    return t.kind == TokenKind::Symbol && one_of(t.text, {",", ".", ";", ":", "?", "!", ")", "]", "("});
}

// The noun a number is said of as a size of that thing, in normal form:
// "composites" of "composites (2 m, g/t)", "composites of 2 m" or "(samples
// 2 m apart)"; nothing where it is written otherwise.
std::optional<std::string> noun_said_of(const std::vector<Token>& tokens, std::size_t k) {
    const auto opens = [&](std::size_t j) { return tokens[j].text == "(" || tokens[j].text == "["; };
    // (a unit before it restates a size: "40 m x 25 m (1000 m²)")
    const auto noun = [&](std::size_t j) {
        const Token& t = tokens[j];
        return t.kind == TokenKind::Word && !is_stop_word(t.lower) && !parse_unit(t.text);
    };
    std::optional<std::size_t> at;
    if (k >= 2 && opens(k - 1) && noun(k - 2)) at = k - 2;
    if (k >= 2 && tokens[k - 1].lower == "of" && noun(k - 2) && is_plural(tokens[k - 2].lower)) at = k - 2;
    if (k >= 2 && opens(k - 2) && noun(k - 1) && is_plural(tokens[k - 1].lower)) at = k - 1;
    if (!at) return std::nullopt;
    return normalize_word(tokens[*at].lower);
}

// A word of the language the reader knows, in any of its forms.
bool in_vocabulary(const ReaderContext& c, std::size_t k) {
    const std::vector<std::string>& vocabulary = c.index.vocabulary;
    return std::binary_search(vocabulary.begin(), vocabulary.end(), normalize_word(c.tokens[k].lower)) ||
           std::binary_search(vocabulary.begin(), vocabulary.end(), c.tokens[k].lower);
}

// "2000000 Indian yards": a word no rule read between a number and a unit
// the tables know makes it a unit they do not know.
bool qualifies_a_unit(const ValueReaderState& s, const ReaderContext& c, std::size_t k) {
    if (c.tokens[k].kind != TokenKind::Word || (k < s.used.size() && s.used[k]) || is_stop_word(c.tokens[k].lower)) {
        return false;
    }
    if (k + 1 >= c.tokens.size() || c.tokens[k + 1].kind != TokenKind::Word) return false;
    return read_unit_tokens(c.tokens, k).has_value();
}

// Whether the left-over value was set aside for what words name it
// (a label's number, a date, an id, a legend), rather than for its kind.
bool named_context(const LeftoverValue& v) {
    return v.kind == "label" || v.kind == "legend value" || v.kind == "ordinal" || v.kind == "property" ||
           v.kind == "grid size" || v.kind == "digits" || v.kind == "age" || v.kind == "restated" ||
           v.kind.find(" number") != std::string::npos;
}

std::string meaning_of(const ProcedureInput& in) { return in.meaning.empty() ? in.symbol : in.meaning; }

// "(0,1,1.5), (2,3,1) (flurbs)": words in brackets right after a run of
// values, where a unit is said for the whole run, that no rule read. A unit
// the network tables know is read by the network's readers; another unit
// the tables know is not read for the run; a word no table knows is no unit.
std::optional<std::string> unread_run_unit(const ValueReaderState& s, const ReaderContext& c) {
    const Procedure& p = c.procedure;
    const bool takes_lengths = std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
        return in.type == "edges" || in.kind == "length";
    });
    if (!takes_lengths) return std::nullopt;
    constexpr std::size_t kUnitWords = 2;
    for (std::size_t k = 0; k + 2 < c.tokens.size(); ++k) {
        if (c.tokens[k].kind != TokenKind::List || !s.used[k] || c.tokens[k + 1].text != "(") continue;
        std::string unit;
        std::string written;
        std::size_t end = k + 2;
        for (; end < c.tokens.size() && end < k + 2 + kUnitWords; ++end) {
            const Token& t = c.tokens[end];
            if (t.kind != TokenKind::Word || s.used[end] || is_stop_word(t.lower)) break;
            if (!std::all_of(t.lower.begin(), t.lower.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) break;
            unit += (unit.empty() ? "" : " ") + t.lower;
            written += (written.empty() ? "" : " ") + t.text;
        }
        if (unit.empty() || end >= c.tokens.size() || c.tokens[end].text != ")") continue;
        if (!network_unit_name(unit).empty()) continue;
        if (parse_unit(unit)) return "'" + written + "' is said as the unit of the values before it, and is not read";
        return "'" + written + "' is not a unit this program knows";
    }
    return std::nullopt;
}

// What the capability's words and inputs say, found once for a reading.
struct Weighing {
    const ValueReaderState& s;
    const ReaderContext& c;
    std::vector<InputKind> kinds;
    std::optional<WordSet> own;

    const WordSet& own_words() {
        if (!own) own = capability_words(c.procedure);
        return *own;
    }
    const InputKind* kind_of(std::string_view symbol) const {
        const std::vector<ProcedureInput>& inputs = c.procedure.inputs;
        const auto at = std::find_if(inputs.begin(), inputs.end(), [&](const ProcedureInput& in) { return in.symbol == symbol; });
        return at == inputs.end() ? nullptr : &kinds[static_cast<std::size_t>(at - inputs.begin())];
    }
};

// A length or another quantity with a unit, placed from the numbers at `placed`.
// The words of the first of `givers` when each of them passes `holds`; none
// when one does not.
template <class Holds>
std::optional<NumberWords> first_if_all(const std::vector<Token>& tokens, const std::vector<std::size_t>& givers,
                                        Holds holds) {
    std::optional<NumberWords> first;
    for (std::size_t k : givers) {
        NumberWords w = number_words(tokens, k);
        if (!holds(w)) return std::nullopt;
        if (!first) first = std::move(w);
    }
    return first;
}

std::optional<std::string> doubt_unit_place(Weighing& g, const ProcedureInput& in, const std::vector<std::size_t>& placed) {
    const ValueReaderState& s = g.s;
    const ReaderContext& c = g.c;
    // "10 km per leg": a quantity for each of something counted, not the quantity itself
    for (std::size_t k : placed) {
        const std::optional<UnitReading> unit = read_unit_tokens(c.tokens, k);
        const std::size_t per = unit ? k + 1 + unit->token_count : c.tokens.size();
        if (per + 1 >= c.tokens.size() || c.tokens[per].lower != "per" || s.used[per + 1]) continue;
        const Token& each = c.tokens[per + 1];
        if (each.kind != TokenKind::Word || is_stop_word(each.lower) || parse_unit(each.text)) continue;
        return "'" + c.tokens[k].text + " " + unit->unit_text + " per " + each.text + "' is for each " + each.text +
               ", not the " + meaning_of(in);
    }
    // numbers the input's own words introduce ("false northing 0 quibbles")
    // gave it over others of the same value ("latitude of origin 0")
    WordSet named_by = input_words(in);
    for (const std::string& row : in.words) insert_content_words(named_by, row);
    std::vector<std::size_t> introduced;
    for (std::size_t k : placed) {
        const NumberWords w = number_words(c.tokens, k);
        if (!w.intro.empty() && named_by.count(w.intro.front())) introduced.push_back(k);
    }
    const std::vector<std::size_t>& givers = introduced.empty() ? placed : introduced;
    // "Au composites (2 m, g/t) ...": a quantity with a unit of its own
    // written as the size of a noun that is none of the input's words,
    // placed in an input of no kind, gives the size of that thing
    if (introduced.empty() && g.kind_of(in.symbol)->kind == InputQuantity::Plain) {
        std::optional<std::pair<std::size_t, std::string>> sized;
        for (std::size_t k : givers) {
            const std::optional<UnitReading> unit = read_unit_tokens(c.tokens, k);
            const std::optional<std::string> noun = unit && !unit->parsed.dim.dimensionless()
                                                        ? noun_said_of(c.tokens, k) : std::nullopt;
            const std::size_t after = unit ? k + 1 + unit->token_count : c.tokens.size();
            const bool named_after = after < c.tokens.size() && c.tokens[after].kind == TokenKind::Word &&
                                     named_by.count(normalize_word(c.tokens[after].lower));
            if (!noun || named_by.count(*noun) || named_after) {
                sized.reset();
                break;
            }
            if (!sized) sized = std::pair(k, *noun);
        }
        if (sized) {
            return "'" + c.tokens[sized->first].text + " " + read_unit_tokens(c.tokens, sized->first)->unit_text +
                   "' is said of '" + sized->second + "', not of the " + meaning_of(in);
        }
    }
    // "... FE = 500000 m. The skootquaidu at Ploonkskeenk is 44669 m long.":
    // an input with a default is filled only by a number said of it, never by
    // one its clause says of another thing
    if (!in.required && introduced.empty()) {
        const std::optional<NumberWords> of_other = first_if_all(c.tokens, givers, [&](const NumberWords& w) {
            // (a thing named by a word of letters the reader does not know; an
            // alias of the input, "x_0 0", is no such word)
            const bool named_thing = std::any_of(w.intro.begin(), w.intro.end(), [&](const std::string& x) {
                const std::vector<std::string>& vocabulary = c.index.vocabulary;
                return std::all_of(x.begin(), x.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }) &&
                       !std::binary_search(vocabulary.begin(), vocabulary.end(), x);
            });
            return named_thing && std::none_of(w.intro.begin(), w.intro.end(), [&](const std::string& x) {
                return g.own_words().count(x) != 0;
            });
        });
        if (of_other) {
            std::string said;
            for (auto it = of_other->intro.rbegin(); it != of_other->intro.rend(); ++it) {
                said += (said.empty() ? "" : " ") + *it;
            }
            return "'" + number_phrase(c.tokens, *of_other) + "' is said of '" + said + "', not of the " +
                   meaning_of(in);
        }
    }
    // "cutoff 4 links": a number of no kind said with a plural noun of
    // another input of the capability counts that input's things (unless
    // the network is measured in links, each counting one)
    if (g.kind_of(in.symbol)->kind == InputQuantity::Plain && !measured_in_links(s.candidate)) {
        const WordSet mine = input_words(in);
        WordSet others;
        for (const ProcedureInput& other : c.procedure.inputs) {
            if (other.symbol == in.symbol) continue;
            for (const std::string& row : other.words) insert_content_words(others, row);
        }
        const auto counts_said = [&](const NumberWords& w) {
            return "'" + number_phrase(c.tokens, w) + "' counts " + c.tokens[*w.word_after].text + ", not the " +
                   meaning_of(in);
        };
        const std::optional<NumberWords> counting_other = first_if_all(c.tokens, givers, [&](const NumberWords& w) {
            // (a word that opens the next stated value, "1.8 edges (from, to, km): ...", names that value)
            const std::size_t next = w.word_after ? *w.word_after + 1 : 0;
            const bool opens_value = next < c.tokens.size() && c.tokens[next].kind != TokenKind::Word &&
                                     !one_of(c.tokens[next].text, {",", ".", ";", "?", "!"});
            return !w.unit_known && w.word_after && !opens_value && is_plural(c.tokens[*w.word_after].lower) &&
                   !(*w.word_after < s.used.size() && s.used[*w.word_after]) &&
                   others.count(normalize_word(c.tokens[*w.word_after].lower)) &&
                   !mine.count(normalize_word(c.tokens[*w.word_after].lower));
        });
        if (counting_other) return counts_said(*counting_other);
        // "radiance 9124 people": a plural noun right after the number that
        // some capability counts says the number is a count of those, which
        // an input of no kind and no unit is not
        const std::optional<NumberWords> counting_things = first_if_all(c.tokens, givers, [&](const NumberWords& w) {
            if (w.unit_known || !w.word_after || (*w.word_after < s.used.size() && s.used[*w.word_after])) return false;
            const std::string& noun = c.tokens[*w.word_after].lower;
            InputKind people;
            people.kind = InputQuantity::Population;
            return (is_plural(noun) || counts_inputs_thing(people, noun)) && !mine.count(normalize_word(noun)) &&
                   counted_by_some_capability(c.pack, noun);
        });
        if (counting_things) return counts_said(*counting_things);
    }
    // every number that could have given the value has an unknown word in its
    // unit's place; a number of no kind only one no word list of the reader
    // knows ("scale 750 kudroonoushs"), never a ratio's ("1:25,000 topo")
    const bool plain = g.kind_of(in.symbol)->kind == InputQuantity::Plain;
    // "radiance 9124 counts,": a plural noun the reader knows that ends the
    // number's clause says what the number counts, which an input of no kind
    // and no unit is not (a verb after it, "9124 gives", runs on)
    if (plain) {
        const std::optional<NumberWords> counting = first_if_all(c.tokens, givers, [&](const NumberWords& w) {
            // (or a preposition goes on to the next thing: "9124 counts with K1 ...")
            const std::size_t next = w.word_after ? *w.word_after + 1 : 0;
            const bool ends_clause = next >= c.tokens.size() || ends_number_clause(c.tokens[next]) ||
                                     one_of(c.tokens[next].lower, {"with", "and", "from", "for", "at", "on", "in", "of"});
            return !w.unit_known && w.word_after && ends_clause && in_vocabulary(c, *w.word_after) &&
                   is_plural(c.tokens[*w.word_after].lower) && stands_as_unit(s, c, g.own_words(), *w.word_after) &&
                   !input_words(in).count(normalize_word(c.tokens[*w.word_after].lower));
        });
        if (counting) {
            return "'" + number_phrase(c.tokens, *counting) + "' is a number of " +
                   c.tokens[*counting->word_after].text + ", not the " + meaning_of(in);
        }
    }
    std::optional<std::size_t> unknown;
    for (std::size_t k : givers) {
        const NumberWords w = number_words(c.tokens, k);
        if (w.unit_known || !w.word_after) return std::nullopt;
        if (plain) {
            if ((k > 0 && c.tokens[k - 1].text == ":") || !stands_as_unit(s, c, g.own_words(), *w.word_after) ||
                in_vocabulary(c, *w.word_after)) {
                return std::nullopt;
            }
        } else if (!stands_as_unit(s, c, g.own_words(), *w.word_after) && !qualifies_a_unit(s, c, *w.word_after)) {
            return std::nullopt;
        }
        if (!unknown) unknown = w.word_after;
    }
    if (!unknown) return std::nullopt;
    std::string unit = c.tokens[*unknown].text;
    if (!plain && qualifies_a_unit(s, c, *unknown)) unit += " " + c.tokens[*unknown + 1].text;
    return "'" + unit + "' is not a unit this program knows";
}

// A count placed from the numbers at `placed` takes only a count of its own
// thing; words of the input that introduce a number say its noun names that
// thing ("open 1 siren" of the facilities to open).
std::optional<std::string> doubt_count(Weighing& g, const ProcedureInput& in, const InputKind& kind,
                                       const std::vector<std::size_t>& placed) {
    const ReaderContext& c = g.c;
    WordSet named_by = input_words(in);
    for (const std::string& row : in.words) insert_content_words(named_by, row);
    std::optional<NumberWords> other;
    // a count of people is a population's, never a count of things ("2 residents")
    InputKind people;
    people.kind = InputQuantity::Population;
    for (std::size_t k : placed) {
        const NumberWords w = number_words(c.tokens, k);
        const bool of_people = std::any_of(w.counted.begin(), w.counted.end(),
                                           [&](const std::string& noun) { return counts_inputs_thing(people, noun); });
        if (of_people && kind.kind == InputQuantity::Count && w.word_after) {
            return "'" + number_phrase(c.tokens, w) + "' counts people, not the " + meaning_of(in);
        }
        // "depot 2 is open": a number after a noun of its own that a verb of
        // being then says something of names that item
        const bool after_word = k > 0 && c.tokens[k - 1].kind == TokenKind::Word && !is_stop_word(c.tokens[k - 1].lower);
        if (kind.kind == InputQuantity::Count && after_word && k + 1 < c.tokens.size() &&
            one_of(c.tokens[k + 1].lower, {"is", "are", "was", "were", "has", "had", "stays", "remains"})) {
            return "'" + c.tokens[k - 1].text + " " + c.tokens[k].text + "' names an item, not the " + meaning_of(in);
        }
    }
    for (std::size_t k : placed) {
        const NumberWords w = number_words(c.tokens, k);
        const bool introduced = std::any_of(w.intro.begin(), w.intro.end(),
                                            [&](const std::string& x) { return named_by.count(x) != 0; });
        const bool counts_other =
            !introduced && !w.counted.empty() &&
            std::none_of(w.counted.begin(), w.counted.end(),
                         [&](const std::string& noun) { return counts_inputs_thing(kind, noun); }) &&
            w.word_after && stands_as_unit(g.s, c, g.own_words(), *w.word_after);
        if (!counts_other) return std::nullopt;
        if (!other) other = w;
    }
    if (!other) return std::nullopt;
    return "'" + number_phrase(c.tokens, *other) + "' counts " + c.tokens[*other->word_after].text + ", not the " +
           meaning_of(in);
}

// A number left over: with a length open, a word no table knows in its
// unit's place ("altitude 120 zorbs" is no count of zorbs); set aside, a kind
// an input of the capability takes.
std::optional<std::string> doubt_left_over(Weighing& g, const LeftoverValue& v, bool unit_open) {
    const ValueReaderState& s = g.s;
    const ReaderContext& c = g.c;
    if (named_context(v) || v.position >= c.tokens.size()) return std::nullopt;
    if (c.tokens[v.position].kind != TokenKind::Number || !v.text.starts_with(c.tokens[v.position].text)) {
        return std::nullopt;
    }
    const NumberWords w = number_words(c.tokens, v.position);
    if (unit_open && !w.unit_known && w.word_after && stands_as_unit(s, c, g.own_words(), *w.word_after) &&
        !std::binary_search(c.index.vocabulary.begin(), c.index.vocabulary.end(),
                            normalize_word(c.tokens[*w.word_after].lower))) {
        return "'" + c.tokens[*w.word_after].text + "' is not a unit this program knows";
    }
    if (!v.set_aside || w.counted.empty()) return std::nullopt;
    for (std::size_t i = 0; i < g.kinds.size(); ++i) {
        if (!is_count(g.kinds[i].kind)) continue;
        // a list of counts takes it as the value of one of its items, said
        // with the item's label ("Zorblat has 8900000 blicks, Quimby
        // 2100000"), whatever the noun; a single count only a count of its thing
        const bool fits = (g.kinds[i].list && !w.label.empty()) ||
                          std::any_of(w.counted.begin(), w.counted.end(),
                                      [&](const std::string& noun) { return counts_inputs_thing(g.kinds[i], noun); });
        if (fits) return "'" + number_phrase(c.tokens, w) + "' could be the " + meaning_of(c.procedure.inputs[i]);
    }
    return std::nullopt;
}

// An input whose values are amounts of something counted (a demand, a
// weight, a population): its numbers say how many, whatever they count.
bool counts_amounts(const ProcedureInput& in) {
    const std::string meaning = uni_lower(in.meaning);
    for (std::string_view w : {"demand", "weight", "population", "count", "number of"}) {
        if (meaning.find(w) != std::string::npos) return true;
    }
    return false;
}

std::string without_blanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

// The list written at `list` is the value of an input of amounts.
bool holds_amounts(const Weighing& g, const Token& list) {
    if (list.kind != TokenKind::List) return false;
    const std::string written = without_blanks(list.text);
    return std::any_of(g.s.candidate.inputs.begin(), g.s.candidate.inputs.end(), [&](const NamedInput& named) {
        const ProcedureInput* in = input_with_symbol(g.c.procedure, named.name);
        return in && counts_amounts(*in) && without_blanks(input_value_literal(named.value)) == written;
    });
}

// "at 1, 3, 5, 7, 9 glorbs from the centre": a run of values placed in a list
// with a word no table knows in its unit's place.
// A list of no kind only where the words after the unknown one are the
// list's own ("... glorbs from the centre" of distances from the centre), not
// what its values count ("8 incidents in wards 0-5").
std::optional<std::string> doubt_list_unit(Weighing& g, const ProcedureInput& in, const InputKind& kind) {
    const ValueReaderState& s = g.s;
    const ReaderContext& c = g.c;
    WordSet own;
    insert_content_words(own, in.meaning);
    const auto said_of_list = [&](std::size_t word) {
        if (kind.kind != InputQuantity::Plain) return true;
        if (in_vocabulary(c, word)) return false;
        // "demand [10, 35, 20] pupils per node": what a list of amounts
        // counts at each of its items, the item named after "per"
        if (word + 2 < c.tokens.size() && c.tokens[word + 1].lower == "per" && holds_amounts(g, c.tokens[word - 1]) &&
            own.count(normalize_word(c.tokens[word + 2].lower))) {
            return false;
        }
        for (std::size_t k = word + 1; k < c.tokens.size() && k <= word + 3; ++k) {
            if (c.tokens[k].kind != TokenKind::Word) return false;
            if (!is_stop_word(c.tokens[k].lower) && own.count(normalize_word(c.tokens[k].lower))) return true;
        }
        return false;
    };
    for (std::size_t k = 0; k < c.tokens.size() && k < s.used.size(); ++k) {
        if (s.used[k].use != TokenUse::Input || s.pasted[k]) continue;
        // a list written whole, or the last value of a run ("1, 3, 5 glorbs"),
        // not an item said with its label ("Zorblat 8900000 blicks")
        const bool ends_run = c.tokens[k].kind == TokenKind::Number && k >= 2 && c.tokens[k - 1].text == "," &&
                              c.tokens[k - 2].kind == TokenKind::Number && number_words(c.tokens, k).label.empty();
        if (c.tokens[k].kind != TokenKind::List && !ends_run) continue;
        if (k + 1 >= c.tokens.size() || read_unit_tokens(c.tokens, k).has_value()) continue;
        // "[10, 35, 20] zorbs per glorb": values per a thing no word of the
        // language names, and no unit: a unit nobody knows
        if (k + 3 < c.tokens.size() && c.tokens[k + 2].lower == "per" && c.tokens[k + 3].kind == TokenKind::Word &&
            c.tokens[k + 1].kind == TokenKind::Word && !in_vocabulary(c, k + 3) && !parse_unit(c.tokens[k + 3].text) &&
            unit_word_symbol(c.tokens[k + 3].lower).empty() &&
            !read_unit_tokens(std::vector<Token>{Token{"1", "1", 1.0, true, TokenKind::Number}, c.tokens[k + 3]}, 0) &&
            std::none_of(c.tokens[k + 3].text.begin(), c.tokens[k + 3].text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) &&
            (k + 4 >= c.tokens.size() || c.tokens[k + 4].kind != TokenKind::Number || c.tokens[k + 4].space_before)) {
            return "'" + c.tokens[k + 1].text + " per " + c.tokens[k + 3].text + "' is not a unit this program knows";
        }
        if (!stands_as_unit(s, c, g.own_words(), k + 1) || !is_plural(c.tokens[k + 1].lower) || !said_of_list(k + 1)) {
            continue;
        }
        if (std::binary_search(c.index.vocabulary.begin(), c.index.vocabulary.end(), normalize_word(c.tokens[k + 1].lower))) {
            continue;
        }
        return "'" + c.tokens[k + 1].text + "' is not a unit this program knows";
    }
    return std::nullopt;
}

// "azimuth 50 blicks go", "azimuth 50 blick, go": an angle is in degrees
// when it is bare, but a word no table knows standing in its unit's place is
// a unit the reader cannot read (or things it counts), never degrees by
// default. A plural noun stands there whatever follows it; a word of another
// form only where its clause ends within the sentence ("45 right?" asks,
// "53.2 dd, lon ..." is a unit, "4.89 steer bearing" goes on), and a word
// the languages' tables know never ("100 towards the harbour").
std::optional<std::string> doubt_angle_unit(Weighing& g, const std::vector<std::size_t>& placed) {
    const ValueReaderState& s = g.s;
    const ReaderContext& c = g.c;
    std::optional<std::size_t> unknown;
    for (std::size_t k : placed) {
        const NumberWords w = number_words(c.tokens, k);
        if (w.unit_known || !w.word_after) return std::nullopt;
        const std::size_t next = *w.word_after + 1;
        const bool plural = is_plural(c.tokens[*w.word_after].lower);
        const Token& word = c.tokens[*w.word_after];
        const bool ends = next >= c.tokens.size() || ends_number_clause(c.tokens[next])
                              ? plural || (next < c.tokens.size() && one_of(c.tokens[next].text, {",", ";", ")", "]"}))
                              : plural && !is_table_word(word.lower);
        if (!ends) return std::nullopt;
        if (!stands_as_unit(s, c, g.own_words(), *w.word_after) || in_vocabulary(c, *w.word_after)) return std::nullopt;
        if (!unknown) unknown = w.word_after;
    }
    if (!unknown) return std::nullopt;
    return "'" + c.tokens[*unknown].text + "' is not a unit this program knows";
}

std::optional<std::string> number_kinds_doubt(Weighing& g) {
    const ValueReaderState& s = g.s;
    const Procedure& p = g.c.procedure;
    for (const NamedInput& named : s.candidate.inputs) {
        const InputKind* kind = g.kind_of(named.name);
        if (kind && !kind->list && kind->kind == InputQuantity::Angle) {
            const std::optional<double> value = scalar_of(named.value);
            const std::vector<std::size_t> placed = value ? placed_with_value(s, g.c, *value) : std::vector<std::size_t>();
            if (placed.empty()) continue;
            if (std::optional<std::string> doubt = doubt_angle_unit(g, placed)) return doubt;
            continue;
        }
        if (kind && kind->list && (takes_a_unit(kind->kind) || kind->kind == InputQuantity::Plain)) {
            if (std::optional<std::string> doubt = doubt_list_unit(g, *input_with_symbol(p, named.name), *kind)) return doubt;
            continue;
        }
        // a number of no kind ("cutoff 4", "scale 25000") takes no unit and
        // counts nothing: a word no table knows in its unit's place is refused too
        if (!kind || kind->list ||
            (!takes_a_unit(kind->kind) && !is_count(kind->kind) && kind->kind != InputQuantity::Plain)) {
            continue;
        }
        const std::optional<double> value = scalar_of(named.value);
        if (!value) continue;
        const std::vector<std::size_t> placed = placed_with_value(s, g.c, *value);
        if (placed.empty()) continue;
        const ProcedureInput& in = *input_with_symbol(p, named.name);
        std::optional<std::string> doubt = takes_a_unit(kind->kind) || kind->kind == InputQuantity::Plain
                                               ? doubt_unit_place(g, in, placed)
                                               : doubt_count(g, in, *kind, placed);
        if (doubt) return doubt;
    }
    if (std::optional<std::string> run = unread_run_unit(s, g.c)) return run;
    const bool unit_open = std::any_of(s.candidate.needs.begin(), s.candidate.needs.end(), [&](const std::string& need) {
        const InputKind* kind = g.kind_of(need);
        return kind && takes_a_unit(kind->kind);
    });
    for (const LeftoverValue& v : s.candidate.left_over) {
        if (std::optional<std::string> doubt = doubt_left_over(g, v, unit_open)) return doubt;
    }
    return std::nullopt;
}

}  // namespace

void check_number_kinds(ValueReaderState& s, const ReaderContext& c) {
    Weighing g{s, c, input_kinds(c.pack, c.procedure), std::nullopt};
    if (std::optional<std::string> doubt = number_kinds_doubt(g)) s.candidate.doubt.push_back(std::move(*doubt));
}

}  // namespace qv
