#include "qv-engine/src/ask/placement/leftover_numbers.hpp"
#include "qv-engine/src/ask/placement/own_names.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <unordered_map>

#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/coerce/coerce.hpp"
#include "qv-engine/src/ask/placement/claimed_results.hpp"
#include "qv-engine/src/ask/placement/coordinate_units.hpp"
#include "qv-engine/src/ask/placement/second_values.hpp"
#include "qv-engine/src/ask/placement/stated_rates.hpp"
#include "qv-engine/src/ask/placement/thing_sizes.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/input_kinds.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

bool is_whole(double x) { return std::isfinite(x) && x - std::trunc(x) == 0.0; }

// Words after which a whole number numbers a piece of work, not a value.
bool numbers_work(std::string_view w) {
    return one_of(w, {"question", "q", "problem", "exercise", "lab", "task", "part", "step", "homework",
                      "assignment", "worksheet", "example", "lesson", "chapter", "section", "page", "exam", "quiz",
                      "test", "figure", "fig", "table", "appendix", "week", "practical", "tutorial", "module",
                      "activity", "case", "grade", "class", "issue", "edition", "volume", "vol", "episode"});
}

// Words after which a whole number names a place of the story ("ward 14").
bool numbers_place(std::string_view w) {
    return one_of(w, {"ward", "district", "borough", "precinct", "parcel", "lot", "sheet", "room", "building",
                      "house", "apartment", "flat", "unit", "floor", "storey", "gate", "platform", "pier", "bay"});
}

// Nouns after which a whole number names one item of the story rather than
// a quantity: "GCP 3", "plot 14", "well W-4", "stage 2 of the multi". The
// number is that item's name.
bool names_item(std::string_view w) {
    return one_of(w, {"gcp", "block", "plot", "paddock", "field", "site", "well", "station", "sensor", "gauge",
                      "trap", "transect", "quadrat", "tree", "sample", "borehole", "bore", "monitor", "tract",
                      "compartment", "stand", "pit", "marker", "waypoint", "wp", "camp", "stage", "leg", "phase",
                      "trial", "run", "flight", "mission", "sortie", "hole", "pillar", "benchmark", "tower",
                      "mast", "beacon", "buoy", "pole", "photo", "image", "scene", "frame", "strip", "pond",
                      "bed", "trench", "core", "probe", "patient", "team", "vehicle", "truck", "drone", "boat",
                      "vessel", "township", "county", "village", "hospital", "clinic", "school", "store", "shop",
                      "catchment", "subcatchment", "basin", "farm", "orchard", "vineyard", "greenhouse",
                      "pasture", "meadow", "cache", "geocache", "checkpoint", "control", "day", "season",
                      "round", "heat", "batch", "specimen", "survey", "campaign", "camera", "receiver",
                      "rover", "logger", "parcel", "lot", "van", "lorry", "courier", "driver", "advisory",
                      "bulletin", "shot", "stop", "policy", "claim", "location", "find", "context", "feature",
                      "tag", "collar", "transmitter", "tracker", "device", "asset", "container", "pallet",
                      "shipment", "track", "route", "trip", "tour", "animal", "bird", "individual", "line"});
}

// "day 5 of the campaign", "leg 2 of our trip": the number counts within a
// thing the words name after "of", one that is no word of the capability
// ("day 172 of the year" counts within the year a day of year does).
bool counted_within_other(const std::vector<Token>& tokens, std::size_t position,
                          const std::function<bool(const std::string&)>& own_word) {
    std::size_t k = position + 1;
    if (k >= tokens.size() || tokens[k].lower != "of") return false;
    ++k;
    if (k < tokens.size() && one_of(tokens[k].lower, {"the", "our", "my", "this", "their", "its", "a"})) ++k;
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Word || is_stop_word(tokens[k].lower)) return false;
    return !own_word(tokens[k].lower);
}

// A code of capitals for an item or a course as written ("GCP 3", "GEOG
// 2310"), that is no word of any capability nor, with its number, a name
// of the field: "UTM 33", "ESUN 1536" and "ED 50" stay what they are.
bool is_item_code(const Token& word, const Token& number, const AskIndex& index) {
    const std::string& w = word.text;
    if (!field_names_in(w + " " + number.text).empty()) return false;
    if (w.size() < 2 || w.size() > 5) return false;
    if (!std::all_of(w.begin(), w.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; })) return false;
    if (index.input_symbols.count(word.lower) != 0) return false;
    const std::string normal = normalize_word(word.lower);
    return !std::binary_search(index.vocabulary.begin(), index.vocabulary.end(), normal) &&
           !std::binary_search(index.vocabulary.begin(), index.vocabulary.end(), word.lower);
}

}  // namespace

bool counts_people(std::string_view w) {
    return one_of(w, {"pax", "people", "persons", "person", "friends", "kids", "children", "students", "pupils",
                      "volunteers", "members", "colleagues", "guests", "passengers", "adults", "hikers", "walkers",
                      "riders", "crew", "participants", "learners", "classmates"});
}

bool counts_workers_or_gear(std::string_view w) {
    return counts_people(w) ||
           one_of(w, {"assistants", "workers", "technicians", "surveyors", "pilots", "observers", "enumerators",
                      "interns", "nurses", "rangers", "helpers", "drivers", "operators", "researchers", "teams",
                      "dispatchers", "responders", "searchers", "drones", "batteries", "laptops", "tablets"});
}

namespace {

// A noun written in its plural ("villages", "plots", "setts") or one whose
// plural is itself.
bool is_plural_noun(std::string_view w) {
    if (one_of(w, {"sheep", "deer", "fish", "cattle", "staff", "men", "women", "geese", "mice", "teeth", "feet"})) {
        return true;
    }
    if (w.size() < 4 || w.back() != 's') return false;
    const std::string_view end = w.substr(w.size() - 2);
    return end != "ss" && end != "us" && end != "is";
}

// The words of the capability's inputs; with `all`, of its results and its
// name too.
const WordSet& capability_words(const Procedure& p, bool all) {
    // asked for each number of each reading: made once per capability's
    // texts on each thread, and kept
    thread_local std::unordered_map<std::string, WordSet> made;
    std::string key = p.key;
    key += all ? "\x1f" "1" : "\x1f" "0";  // the separator, then the digit
    for (const ProcedureInput& in : p.inputs) (key += '\x1f') += reader_text(in);
    if (all) {
        for (const ProcedureOutput& out : p.outputs) ((key += '\x1f') += reader_text(out)) += out.symbol;
        (key += '\x1f') += p.name;
    }
    auto [it, fresh] = made.try_emplace(std::move(key));
    if (!fresh) return it->second;
    WordSet& set = it->second;
    for (const ProcedureInput& in : p.inputs) {
        const WordSet& words = input_words(in);
        set.insert(words.begin(), words.end());
    }
    if (!all) return set;
    for (const ProcedureOutput& out : p.outputs) {
        insert_content_words(set, reader_text(out));
        set.insert(normalize_word(uni_lower(out.symbol)));
    }
    insert_content_words(set, p.name);
    return set;
}

bool is_word(const std::vector<Token>& tokens, std::size_t k) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Word;
}

// The token of the word that numbers the value at `position`: "question
// 3", "Problem no. 29", "lab #4", "ward 14"; with `letter_code`, also
// across a capital and a hyphen ("well W-4").
std::optional<std::size_t> numbering_word_at(const std::vector<Token>& tokens, std::size_t position,
                                             bool letter_code = false) {
    std::size_t k = position;
    auto skip = [&](auto&& pred) {
        while (k > 0 && pred(tokens[k - 1])) --k;
    };
    if (letter_code && k >= 3 && tokens[k - 1].text == "-" && !tokens[k - 1].space_before &&
        !tokens[k].space_before && tokens[k - 2].kind == TokenKind::Word && tokens[k - 2].text.size() == 1 &&
        tokens[k - 2].text[0] >= 'A' && tokens[k - 2].text[0] <= 'Z') {
        k -= 2;
    }
    skip([](const Token& t) { return t.text == "#" || t.text == "." || t.text == ":"; });
    if (k > 0 && (tokens[k - 1].lower == "no" || tokens[k - 1].lower == "number" || tokens[k - 1].lower == "nr")) {
        --k;
        skip([](const Token& t) { return t.text == "." || t.text == "#"; });
    }
    if (k == 0 || tokens[k - 1].kind != TokenKind::Word) return std::nullopt;
    return k - 1;
}

std::optional<std::string> numbering_word(const std::vector<Token>& tokens, std::size_t position) {
    const std::optional<std::size_t> k = numbering_word_at(tokens, position);
    if (!k) return std::nullopt;
    return tokens[*k].lower;
}

// "Moose M-3", "collar DDH-24-017", "chamber K-2231", "parcel 1234/5": a
// code written as one run with no blank, whole numbers and a word of
// capitals joined by hyphens or slashes, that opens with the capitals or
// follows the noun of an item. Its numbers name the item; none is a value.
// Returns the run's last token.
std::optional<std::size_t> written_code_end(const std::vector<Token>& tokens, std::size_t position) {
    auto capitals = [](const Token& t) {
        return t.kind == TokenKind::Word && !t.text.empty() && t.text.size() <= 4 &&
               std::all_of(t.text.begin(), t.text.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
    };
    // capitals written on to digits ("Q1", "S3"): a part of a code, no value
    auto lettered = [](const Token& t) {
        if (t.kind != TokenKind::Word || t.text.size() < 2 || t.text.size() > 4 || t.text[0] < 'A' || t.text[0] > 'Z') {
            return false;
        }
        return std::all_of(t.text.begin(), t.text.end(), [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'); }) &&
               std::any_of(t.text.begin(), t.text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    auto part = [&](const Token& t) { return is_digits_number(t) || capitals(t) || lettered(t); };
    auto joiner = [](const Token& t) { return t.text == "-" || t.text == "/"; };
    if (!is_digits_number(tokens[position])) return std::nullopt;
    std::size_t first = position, last = position;
    bool joined = false;
    while (first >= 2 && !tokens[first].space_before && joiner(tokens[first - 1]) && !tokens[first - 1].space_before &&
           part(tokens[first - 2])) {
        first -= 2;
        joined = true;
    }
    while (last + 2 < tokens.size() && joiner(tokens[last + 1]) && !tokens[last + 1].space_before &&
           !tokens[last + 2].space_before && part(tokens[last + 2])) {
        last += 2;
        joined = true;
    }
    if (!joined) return std::nullopt;
    // the run stands alone: a blank before it, nothing glued after it
    if (first > 0 && !tokens[first].space_before) return std::nullopt;
    if (last + 1 < tokens.size() && !tokens[last + 1].space_before && tokens[last + 1].kind != TokenKind::Symbol) {
        return std::nullopt;
    }
    const bool opens_with_capitals = capitals(tokens[first]);
    const bool after_item = first > 0 && tokens[first - 1].kind == TokenKind::Word && names_item(tokens[first - 1].lower);
    // "2026-Q1", "12-AB": letters further in the run make it a name, as no
    // number written with a quantity or a range carries them
    bool lettered_part = false;
    for (std::size_t k = first + 2; k <= last; k += 2) {
        lettered_part = lettered_part || lettered(tokens[k]) || (capitals(tokens[k]) && tokens[k].text.size() >= 2);
    }
    // "2026-04", "2026-117": a year and a smaller number after it, a date or
    // the serial of a drawing in that year; a range runs upwards ("1998-2003")
    const bool year_serial = last == first + 2 && tokens[first + 1].text == "-" && is_digits_number(tokens[first]) &&
                             is_digits_number(tokens[last]) && tokens[first].text.size() == 4 &&
                             tokens[first].value >= 1800 && tokens[first].value <= 2099 &&
                             tokens[last].text.size() <= 3 && tokens[last].value < tokens[first].value;
    // "licence E 39/2214": a capital written apart before the run, after
    // the noun of the thing it names
    const bool after_letter = first >= 2 && tokens[first - 1].kind == TokenKind::Word &&
                              tokens[first - 1].text.size() == 1 && tokens[first - 1].text[0] >= 'A' &&
                              tokens[first - 1].text[0] <= 'Z' && tokens[first - 2].kind == TokenKind::Word &&
                              std::all_of(tokens[first - 2].lower.begin(), tokens[first - 2].lower.end(),
                                          [](char ch) { return ch >= 'a' && ch <= 'z'; });
    if (!opens_with_capitals && !after_item && !lettered_part && !year_serial && !after_letter) return std::nullopt;
    return last;
}


// A whole number that names an item, and no quantity: nothing but the end
// of a clause, a bracket, a dash or a joining word follows it ("plot 14:",
// "GCP 3 is at", "block 7 (winter wheat"); "plot 14 m wide" states a length.
bool ends_a_name(const std::vector<Token>& tokens, std::size_t position) {
    const std::size_t next = position + 1;
    if (next >= tokens.size()) return true;
    const Token& t = tokens[next];
    // the first of a run of values ("sample 12, 14, 13", "plot 3 - 4.5")
    // is data, whatever noun stands before it; "well W-4, 12 cases" counts
    auto joins = [&](std::size_t k) {
        return k < tokens.size() && (one_of(tokens[k].text, {",", ";", "/", "-", "&", "\u2013", "\u2014"}) ||
                                     one_of(tokens[k].lower, {"and", "to", "or"}));
    };
    if (joins(next) && next + 1 < tokens.size() && tokens[next + 1].kind == TokenKind::Number) {
        const std::size_t after = next + 2;
        const bool counts = after < tokens.size() && tokens[after].kind == TokenKind::Word &&
                            (is_plural_noun(tokens[after].lower) || counts_people(tokens[after].lower));
        if (!counts) return false;
    }
    // a point's coordinates in brackets after its name: "trap 9 (48.85, 2.35)"
    if (t.kind == TokenKind::List && t.space_before && (t.text.starts_with("(") || t.text.starts_with("["))) return true;
    if (t.kind == TokenKind::Word) {
        // a new sentence or line: "Exercise 6.2 Given: ...", "Plot 14 Blue 0.048"
        if (t.text[0] >= 'A' && t.text[0] <= 'Z') return true;
        // a course's code before its work: "GEOG 2310 homework"
        if (numbers_work(t.lower)) return true;
        return one_of(t.lower, {"is", "was", "at", "of", "in", "on", "and", "as", "has", "had", "with", "sits", "lies",
                                "reads", "gives", "shows", "says", "from", "to", "for", "near", "by", "above", "below",
                                "beside", "behind", "along", "after", "before"});
    }
    return one_of(t.text, {".", ",", ":", ";", "(", ")", "-", "\u2013", "\u2014", "?", "!", "'", "|"});
}


// "trench 3 datum peg", "image 5 pixel": an item's noun and name before a
// word that neither counts things, multiplies nor is a unit ("plot 14
// trees", "well 3 times", "site 12 m" say otherwise).
bool names_before_a_word(const std::vector<Token>& tokens, std::size_t position) {
    const std::size_t next = position + 1;
    if (!is_word(tokens, next)) return false;
    const Token& t = tokens[next];
    // "van 12 leaves the depot", "line 4 starts at ...": a verb in -s before
    // its object or its place is no thing counted
    const bool verb = next + 1 < tokens.size() &&
                      one_of(tokens[next + 1].lower, {"the", "a", "an", "its", "their", "his", "her", "our", "my", "at",
                                                      "from", "near"});
    if ((is_plural_noun(t.lower) && !verb) || counts_people(t.lower) || parse_unit(t.text)) return false;
    return !one_of(t.lower, {"times", "x", "by", "per", "more", "less", "fewer", "other", "others", "out", "percent"});
}

// "14 of us", "7 pax", "8 fields", "12 orchid plants": the people or the
// things the number counts, as written. The number must stand alone: a
// count "per" something, or one of several values in a row, is data.
std::optional<std::string> counted_after(const std::vector<Token>& tokens, std::size_t position) {
    const std::size_t next = position + 1;
    if (!is_word(tokens, next)) return std::nullopt;
    if (position > 0 && (tokens[position - 1].lower == "per" || tokens[position - 1].text == "/")) return std::nullopt;
    if (tokens[next].lower == "of" && is_word(tokens, next + 1) &&
        (tokens[next + 1].lower == "us" || tokens[next + 1].lower == "them")) {
        return std::string("people");
    }
    // up to two words of description before the noun: "7 pitfall plots"
    for (std::size_t k = next; k < next + 3 && is_word(tokens, k); ++k) {
        const std::string& w = tokens[k].lower;
        // a unit or a multiple is no thing counted: "45 degrees", "3 times the distance", "12 minutes"
        if (is_stop_word(w) || w == "times" || parse_unit(tokens[k].text) || !unit_word_symbol(w).empty()) {
            return std::nullopt;
        }
        if (counts_people(w) || is_plural_noun(w)) {
            if (k + 1 < tokens.size() && (tokens[k + 1].lower == "per" || tokens[k + 1].text == "/")) return std::nullopt;
            return counts_people(w) ? std::string("people") : w;
        }
    }
    return std::nullopt;
}

// "my teenagers (14 and 16)", "kids aged 8 and 11": the ages of the people
// the question tells of.
// "children under 5 per node", "residents over 65:": a bound on the ages of
// the people counted, said between their noun and what is said of them; a
// word after it may be what it counts ("under 5 cases") and is left alone.
bool bounds_peoples_age(const std::vector<Token>& tokens, std::size_t position) {
    if (position < 2 || !one_of(tokens[position - 1].lower, {"under", "over", "below", "above", "aged"})) return false;
    InputKind people;
    people.kind = InputQuantity::Population;
    const std::string& noun = tokens[position - 2].lower;
    if (tokens[position - 2].kind != TokenKind::Word || !(counts_people(noun) || counts_inputs_thing(people, noun))) {
        return false;
    }
    const std::size_t next = position + 1;
    if (next >= tokens.size()) return true;
    if (tokens[next].kind == TokenKind::Word) return one_of(tokens[next].lower, {"per", "in", "at", "by", "for", "with"});
    return tokens[next].kind == TokenKind::Symbol && tokens[next].text != "%";
}

bool is_age(const std::vector<Token>& tokens, std::size_t position) {
    if (bounds_peoples_age(tokens, position)) return true;
    std::size_t k = position;
    while (k > 0 && (tokens[k - 1].kind == TokenKind::Number || tokens[k - 1].text == "," ||
                     tokens[k - 1].lower == "and") &&
           position - k < 8) {
        --k;
    }
    if (k > 0 && (tokens[k - 1].lower == "aged" || tokens[k - 1].lower == "ages")) return true;
    if (k < 2 || tokens[k - 1].text != "(") return false;
    return one_of(tokens[k - 2].lower, {"kids", "children", "teenagers", "teens", "sons", "daughters", "twins", "boys",
                                        "girls", "grandchildren"});
}

// "(1 = shares a border)", "1 means the wards touch", "black (1)": a value
// of a legend that says what the data's numbers stand for.
bool is_legend_value(const std::vector<Token>& tokens, std::size_t position) {
    const double v = tokens[position].value;
    if (!is_whole(v) || v < 0.0 || v > 9.0) return false;
    const std::size_t next = position + 1;
    // "0/1 weights", "a 0/1 matrix": the two values of a binary scale
    auto binary = [&](std::size_t a) {
        return a + 2 < tokens.size() && tokens[a].kind == TokenKind::Number && tokens[a].text == "0" &&
               tokens[a + 1].text == "/" && tokens[a + 2].kind == TokenKind::Number && tokens[a + 2].text == "1";
    };
    if (binary(position) || (position >= 2 && binary(position - 2))) return true;
    if (next + 1 < tokens.size() && tokens[next].text == "=" && tokens[next + 1].kind == TokenKind::Word) return true;
    if (is_word(tokens, next) && one_of(tokens[next].lower, {"means", "meaning", "denotes", "indicates", "marks"})) {
        return true;
    }
    return position >= 2 && tokens[position - 1].text == "(" && next < tokens.size() && tokens[next].text == ")" &&
           tokens[position - 2].kind == TokenKind::Word && !is_stop_word(tokens[position - 2].lower);
}

// "(the version that integrates to 1)", "weights that sum to 1": what a
// result or a list is said to add up to, a property and no value.
bool states_a_property(const std::vector<Token>& tokens, std::size_t position) {
    if (position < 2 || tokens[position - 1].lower != "to") return false;
    const std::string& verb = tokens[position - 2].lower;
    if (verb == "integrates" || verb == "integrate" || verb == "sums" || verb == "sum" || verb == "normalised" ||
        verb == "normalized") {
        return true;
    }
    return position >= 3 && tokens[position - 2].lower == "up" &&
           (tokens[position - 3].lower == "adds" || tokens[position - 3].lower == "add");
}

// "8th birthday", "on the 21st": a whole number with an ordinal ending
// written on to it, and the word after it.
std::optional<std::size_t> ordinal_end(const std::vector<Token>& tokens, std::size_t position) {
    const std::size_t next = position + 1;
    if (next >= tokens.size() || tokens[next].space_before || tokens[next].kind != TokenKind::Word) return std::nullopt;
    const std::string& w = tokens[next].lower;
    if (w != "st" && w != "nd" && w != "rd" && w != "th") return std::nullopt;
    return next + 1;
}

// "-2(D+E) x 100", "* 100", "d^-2": a number inside arithmetic the
// question writes out, a term of a formula the reader has not read.
bool in_arithmetic(const std::vector<Token>& tokens, std::size_t position) {
    // "+" joins terms, not "7 pax + 3 crew": a word on its far side is no term
    auto op = [&](std::size_t k, std::size_t beyond) {
        const Token& t = tokens[k];
        if (t.text == "+") {
            return beyond >= tokens.size() || tokens[beyond].kind != TokenKind::Word || utf8_length(tokens[beyond].text) == 1;
        }
        // "4 times last week" counts; "4 times 3", "3 times the distance" multiply
        if (t.lower == "times" && beyond < tokens.size() && tokens[beyond].kind == TokenKind::Word) {
            return one_of(tokens[beyond].lower, {"the", "a", "an", "its", "this", "that", "as"});
        }
        return one_of(t.text, {"*", "/", "^", "\u00d7", "\u00b7", "\u2212"}) || t.lower == "x" || t.lower == "times";
    };
    if (position > 0 && op(position - 1, position >= 2 ? position - 2 : tokens.size())) return true;
    // "n(n-1)", "n - 1": a number taken from a symbol
    if (position >= 2 && tokens[position - 1].text == "-" &&
        ((is_word(tokens, position - 2) && utf8_length(tokens[position - 2].text) == 1) || tokens[position - 2].text == ")")) {
        return true;
    }
    const std::size_t next = position + 1;
    return next < tokens.size() && (op(next, next + 1) || (tokens[next].text == "(" && !tokens[next].space_before));
}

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

// "(10 digits)", "a 10-digit reference" beside a grid reference of 1 m:
// the digits say the precision the capability's name gives (2k digits
// resolve 10^(5-k) m); any other count of digits is left to refuse.
bool restates_grid_precision(const std::vector<Token>& tokens, std::size_t position, const Procedure& p) {
    std::size_t next = position + 1;
    if (next < tokens.size() && tokens[next].text == "-") ++next;
    if (next >= tokens.size() || (tokens[next].lower != "digits" && tokens[next].lower != "digit")) return false;
    if (uni_lower(p.name).find("grid reference") == std::string::npos) return false;
    const double digits = tokens[position].value;
    if (!is_whole(digits) || digits < 2.0 || digits > 10.0 || std::fmod(digits, 2.0) != 0.0) return false;
    const double metres = std::pow(10.0, 5.0 - digits / 2.0);
    const std::vector<Token> name = tokenize_text(p.name);
    for (std::size_t t = 0; t < name.size(); ++t) {
        if (name[t].kind != TokenKind::Number) continue;
        const std::optional<UnitReading> u = read_unit_tokens(name, t);
        if (u && u->unit_text == "m" && name[t].value == metres) return true;
    }
    return false;
}

// The signed longitude a number with its letter E or W writes, or none.
std::optional<double> lettered_longitude(const std::vector<Token>& tokens, std::size_t k) {
    if (tokens[k].kind != TokenKind::Number || tokens[k].value < 0) return std::nullopt;
    std::size_t j = k + 1;
    if (j < tokens.size() && (tokens[j].text == "\u00b0" || tokens[j].text == "\u00ba")) ++j;
    if (j >= tokens.size() || tokens[j].kind != TokenKind::Word) return std::nullopt;
    if (tokens[j].text == "E") return tokens[k].value;
    if (tokens[j].text == "W") return -tokens[k].value;
    return std::nullopt;
}

// "along the meridian 4° W from 54° 30' N to 57° 45' N": beside a
// capability that measures along a meridian and takes no longitude, a
// longitude names the meridian, and the length is the same on every one.
// Read so only where every longitude the question writes is the same one.
bool names_the_meridian(const ReaderContext& c, std::size_t position) {
    const Procedure& p = c.procedure;
    if (uni_lower(p.name).find("meridian") == std::string::npos) return false;
    for (const ProcedureInput& in : p.inputs) {
        if (input_words(in).count("longitude") || in.symbol.rfind("lon", 0) == 0) return false;
    }
    const std::optional<double> own = lettered_longitude(c.tokens, position);
    if (!own) return false;
    for (std::size_t k = 0; k < c.tokens.size(); ++k) {
        const std::optional<double> other = lettered_longitude(c.tokens, k);
        if (other && *other != *own) return false;
    }
    return true;
}

// "covers 15' of latitude by 30' of longitude" beside bounds "from 60°00'
// to 60°15' N": an extent along an axis, in degrees, minutes or seconds of
// arc, that is the span between the two bounds on that axis the inputs hold
// says that span again. Any other extent is left to compete as before.
bool restates_axis_span(const ValueReaderState& s, const ReaderContext& c, std::size_t position) {
    const std::vector<Token>& tokens = c.tokens;
    std::size_t k = position + 1;
    double per_degree = 1.0;
    if (k < tokens.size()) {
        const std::string& mark = tokens[k].text;
        if (mark == "'" || mark == "\u2032") per_degree = 60.0, ++k;
        else if (mark == "\"" || mark == "\u2033" || mark == "''") per_degree = 3600.0, ++k;
        else if (mark == "\u00b0" || mark == "\u00ba") ++k;
        else if (one_of(tokens[k].lower, {"arcmin", "arcminutes", "minutes"})) per_degree = 60.0, ++k;
        else if (one_of(tokens[k].lower, {"degrees", "deg", "degree"})) ++k;
    }
    if (k + 1 >= tokens.size() || tokens[k].lower != "of") return false;
    const std::string& axis_word = tokens[k + 1].lower;
    const char* axis = one_of(axis_word, {"latitude", "lat"}) ? "latitude" : one_of(axis_word, {"longitude", "lon", "long"}) ? "longitude" : nullptr;
    if (!axis) return false;
    std::vector<double> bounds;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (!input_words(in).count(axis)) continue;
        const auto held = s.filled.find(in.symbol);
        if (held == s.filled.end() || held->second.kind() != InputValue::Kind::Float) return false;
        bounds.push_back(held->second.as_float());
    }
    if (bounds.size() != 2) return false;
    const double span = std::fabs(bounds[1] - bounds[0]), said = tokens[position].value / per_degree;
    return std::fabs(span - said) <= 1e-9 * std::max(1.0, span);
}

// "the geohash gfq3eq (6 characters)": a whole number in brackets right
// after a code an input holds, as many as the code has characters, and a
// word after it, says the code's length again. Any other count is left to
// compete (and refuse) as before.
bool restates_code_length(const ValueReaderState& s, const std::vector<Token>& tokens, std::size_t position) {
    if (position < 2 || tokens[position - 1].text != "(" || position + 2 >= tokens.size()) return false;
    if (tokens[position + 1].kind != TokenKind::Word || tokens[position + 2].text != ")") return false;
    const double count = tokens[position].value;
    const std::string& code = tokens[position - 2].text;
    if (!is_whole(count) || tokens[position - 2].kind != TokenKind::Word || utf8_length(code) != count) return false;
    return std::any_of(s.filled.begin(), s.filled.end(), [&](const auto& held) {
        return held.second.kind() == InputValue::Kind::Text && held.second.as_text() == code;
    });
}

bool fits_plain_input(const ModelPack& pack, const ProcedureInput& in, double value, bool percent) {
    if (in.type != "number" && in.type != "integer" && !in.type.empty()) return false;
    if (kind_dimension(pack, in.kind)) return false;
    return in.type != "integer" || (is_whole(value) && !percent);
}

bool takes_number(const ProcedureInput& in) {
    return in.type == "number" || in.type == "integer" || in.type.empty();
}

// A plain input in decimal degrees ("latitude (decimal degrees)") takes an
// angle: "central meridian 10°" beside one competes with it.
bool takes_degrees(const ModelPack& pack, const ProcedureInput& in, const Dimension& dim) {
    if (!takes_number(in) || kind_dimension(pack, in.kind)) return false;
    if (!dimension_eq(dim, whole_dimension({0, 0, 0, 0, 0, 0, 0, 1}))) return false;
    return uni_lower(in.meaning).find("degree") != std::string::npos;
}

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

// How closely a quantity stated again must agree with the one read.
constexpr double kRestatedAgreement = 1e-3;

// Half a unit of the last digit written: "20" is known to 0.5, "37.04" to 0.005.
double written_precision(std::string_view text) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return 0.5;
    std::size_t decimals = 0;
    for (std::size_t k = point + 1; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) ++decimals;
    return 0.5 * std::pow(10.0, -static_cast<double>(decimals));
}

// The SI value and its precision of a quantity an input holds as "37.04 km".
std::optional<std::pair<double, double>> held_quantity(const InputValue& v) {
    if (v.kind() != InputValue::Kind::Text) return std::nullopt;
    const std::string& text = v.as_text();
    char* end = nullptr;
    const double x = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(x)) return std::nullopt;
    const std::string_view number(text.c_str(), static_cast<std::size_t>(end - text.c_str()));
    std::string_view unit(end);
    while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
    const UnitParse parsed = parse_unit(unit);
    if (!parsed || parsed.unit->offset != 0.0) return std::nullopt;
    return std::make_pair(x * parsed.unit->factor, written_precision(number) * parsed.unit->factor);
}

// "37.04 km ... (about 20 nm at 10 kn)": a quantity that states again, in
// another unit and no more precisely, the value an input of its kind holds.
// Whichever of the two is read, the answer is the same, so the second is no
// value of its own; a quantity stated more precisely than the one read, or
// differing beyond its own written digits or by more than a thousandth,
// is left to refuse.
bool restates_held_quantity(const ValueReaderState& s, const ReaderContext& c, const UnplacedNumber& n) {
    if (!n.unit || n.unit->parsed.offset != 0.0 || !std::isfinite(c.tokens[n.position].value)) return false;
    const double si = c.tokens[n.position].value * n.unit->parsed.factor;
    const double precision = written_precision(c.tokens[n.position].text) * std::abs(n.unit->parsed.factor);
    for (const ProcedureInput& in : c.procedure.inputs) {
        const Dimension* d = kind_dimension(c.pack, in.kind);
        if (!d || !dimension_eq(*d, n.unit->parsed.dim)) continue;
        const auto held = s.filled.find(in.symbol);
        if (held == s.filled.end()) continue;
        const std::optional<std::pair<double, double>> q = held_quantity(held->second);
        if (!q || q->second > precision) continue;
        // and agree closely: "10 km (6 miles)" is a rough conversion at best,
        // two values that differ
        const double gap = std::abs(q->first - si);
        if (gap <= precision && gap <= kRestatedAgreement * std::abs(q->first)) return true;
    }
    return false;
}

// Words that may follow a quantity and say where or how far a thing lies or
// extends ("58 m above", "1.35 km away", "30 m long", "5 km north"): no
// noun the quantity measures.
bool says_where_or_how(std::string_view w) {
    return one_of(w, {"above", "below", "beneath", "under", "over", "up", "down", "away", "apart", "along", "across",
                      "ahead", "behind", "off", "out", "back", "long", "wide", "deep", "high", "tall", "thick", "across",
                      "north", "south", "east", "west", "northeast", "northwest", "southeast", "southwest", "left",
                      "right", "further", "farther", "more", "less", "per", "each", "ellipsoidal", "orthometric"});
}

// An optional input left at its default of 0 because the question says it
// has none: "no false easting or northing" for the false northing. A word
// of its own, no other input's, among the few after "no" or "without" names it.
bool said_to_be_none(const ReaderContext& c, const ProcedureInput& in) {
    if (in.required || in.meaning.find("default 0") == std::string::npos) return false;
    // only the words that tell it from the other inputs: "false" is the
    // false easting's and the false northing's both
    WordSet own = own_label_words(in);
    own.erase("default");
    for (const ProcedureInput& other : c.procedure.inputs) {
        if (&other == &in) continue;
        for (const std::string& w : own_label_words(other)) own.erase(w);
    }
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].lower != "no" && tokens[k].lower != "without") continue;
        for (std::size_t j = k + 1; j < tokens.size() && j <= k + 5; ++j) {
            if (tokens[j].kind != TokenKind::Word) break;
            if (own.count(normalize_word(tokens[j].lower))) return true;
        }
    }
    return false;
}

// "a 30 m window", "the 2 m DEM", "24 m LOA", "2 m composites": a quantity
// written before the noun of the thing it measures, one no input or result
// of the capability is about, while every input of its kind holds a value
// already. It tells of that thing; no input could take it. A list of
// values ("2, 4, 6 m lags"), a noun the capability uses ("10 m cells"), a
// word of where or how far ("30 m above") and an open input of its kind
// leave it to compete as before.
bool names_other_thing(const ValueReaderState& s, const ReaderContext& c, std::size_t position, const UnitReading& unit,
                       std::size_t noun);

// An input that holds a height ("ellipsoidal height", "height above the
// ground", "altitude") of the quantity's kind.
bool takes_a_height(const ReaderContext& c, const Dimension& dim) {
    return std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(), [&](const ProcedureInput& in) {
        const Dimension* d = kind_dimension(c.pack, in.kind);
        if (!d || !dimension_eq(*d, dim)) return false;
        const WordSet words = input_words(in);
        return words.count("height") || words.count("altitude") || words.count("elevation");
    });
}

// Whether the size at `position` lies along the ground: a side of a size
// of two or three sides ("the 60 x 40 m paddock") or an extent said with
// its word ("78 m long", "60 m across"). A lone size ("a 120 m tower",
// "a 30-m mast") may be how high its thing stands.
bool lies_along_the_ground(const std::vector<Token>& tokens, std::size_t position, std::size_t width) {
    if (side_of_size(tokens, position)) return true;
    const std::size_t word = position + 1 + width;
    return word < tokens.size() && one_of(tokens[word].lower, {"long", "wide", "across", "broad"});
}

// Whether the thing the size at `position` measures stands where a point
// of the question is: "the top of a 120 m tower", "on the platform of a
// 12 m mast", "mounted on a 30 m mast", "a 30 m mast whose foot is at ...",
// "a 12 m mast; its foot is at ...", "an 80 m building at 40.7 N". A "2 m
// simplex path" or a "62 km ride" is placed nowhere.
bool stands_at_a_point(const std::vector<Token>& tokens, std::size_t position) {
    for (std::size_t k = position, back = 0; k > 0 && back < 4; --k, ++back) {
        const Token& t = tokens[k - 1];
        if (t.lower == "of" && k >= 2 && one_of(tokens[k - 2].lower, {"top", "roof", "foot", "base", "summit", "tip"})) {
            return true;
        }
        // a part of the thing one is on or at, whatever its name ("on the
        // gallery of a 40 m tower")
        if (t.lower == "of" && k >= 4 && tokens[k - 2].kind == TokenKind::Word &&
            one_of(tokens[k - 3].lower, {"the", "its", "a"}) && one_of(tokens[k - 4].lower, {"on", "at", "atop", "upon", "from"})) {
            return true;
        }
        if (one_of(t.lower, {"on", "atop", "upon"})) return true;
        if (t.kind != TokenKind::Word) break;
    }
    for (std::size_t k = position + 1, words = 0; k < tokens.size() && words <= 8; ++k, ++words) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Symbol && one_of(t.text, {".", ";", "?", "!", ":", ","})) {
            // the next clause goes on about the same thing ("; its foot is at")
            if (t.text != "?" && t.text != "!" && k + 1 < tokens.size() && one_of(tokens[k + 1].lower, {"its", "whose", "it"})) {
                continue;
            }
            if (t.text == ",") continue;
            break;
        }
        if (one_of(t.lower, {"at", "on", "whose", "standing", "stands", "stood", "located", "sited", "situated", "erected",
                             "built", "placed", "mounted"})) {
            return true;
        }
    }
    return false;
}

bool measures_other_thing(const ValueReaderState& s, const ReaderContext& c, std::size_t position, const UnitReading& unit,
                          std::size_t noun) {
    if (!names_other_thing(s, c, position, unit, noun)) return false;
    // a thing's size may be its height: where the thing stands at a point
    // and the capability takes a height, filled or open, the size is the
    // input it needs, or added to another ("a 120 m tower on ground 2 m
    // above the ellipsoid"), never aside
    if (!lies_along_the_ground(c.tokens, position, unit.token_count) && takes_a_height(c, unit.parsed.dim) &&
        stands_at_a_point(c.tokens, position)) {
        return false;
    }
    // an input the question says has none ("no false easting") is as held
    return std::none_of(c.procedure.inputs.begin(), c.procedure.inputs.end(), [&](const ProcedureInput& in) {
        const Dimension* d = kind_dimension(c.pack, in.kind);
        return !s.filled.count(in.symbol) && !said_to_be_none(c, in) &&
               ((d && dimension_eq(*d, unit.parsed.dim)) || states_in_coordinate_units(in, unit.parsed.dim) ||
                takes_degrees(c.pack, in, unit.parsed.dim) || plain_limit_takes(s, c, in, unit.parsed.dim));
    });
}

// The words of "a 30 m window" apart from what the inputs hold: the noun
// after the quantity is no word of an input or result of its kind, nor of
// where or how far, and the quantity is no value of a run.
bool names_other_thing(const ValueReaderState& s, const ReaderContext& c, std::size_t position, const UnitReading& unit,
                       std::size_t noun) {
    const std::vector<Token>& tokens = c.tokens;
    if (noun >= tokens.size() || tokens[noun].kind != TokenKind::Word || !tokens[noun].space_before) return false;
    if ((noun < s.used.size() && s.used[noun]) || s.pasted[noun] || s.formula[noun]) return false;
    const std::string w = normalize_word(without_apostrophes(tokens[noun].lower));
    if (utf8_length(w) < 2 || is_stop_word(w) || says_where_or_how(w) || read_unit_tokens(tokens, noun)) {
        return false;
    }
    // a quantity the capability's name fixes ("(1 m)") is the answer's own:
    // "at 10 m precision" asks for another answer
    if (name_states_quantity(c.procedure, unit.parsed.dim)) return false;
    // a noun of an input or a result of the quantity's kind is that value's own
    for (const ProcedureInput& in : c.procedure.inputs) {
        const Dimension* d = kind_dimension(c.pack, in.kind);
        const bool of_kind = (d && dimension_eq(*d, unit.parsed.dim)) || states_in_coordinate_units(in, unit.parsed.dim) ||
                             plain_limit_takes(s, c, in, unit.parsed.dim);
        if (of_kind && input_words(in).count(w)) return false;
        // a plain input in the data's own unit ("distance threshold (coordinate
        // units)") is what the capability's name measures: "a 4 m band" of
        // distance-band weights is its threshold
        const bool plain_of_kind = !d && (states_in_coordinate_units(in, unit.parsed.dim) ||
                                          plain_limit_takes(s, c, in, unit.parsed.dim));
        if (plain_of_kind) {
            WordSet named;
            insert_content_words(named, c.procedure.name);
            if (named.count(w)) return false;
        }
    }
    for (const ProcedureOutput& out : c.procedure.outputs) {
        const Dimension* d = kind_dimension(c.pack, out.kind);
        WordSet words;
        insert_content_words(words, reader_text(out));
        if (d && dimension_eq(*d, unit.parsed.dim) && words.count(w)) return false;
    }
    // one of a run of values
    const std::size_t before = position;
    if (before > 0) {
        const Token& t = tokens[before - 1];
        const bool joined = t.text == "," || t.lower == "and" || t.lower == "to" || t.text == "-" || t.lower == "or";
        if (t.kind == TokenKind::Number || (joined && before > 1 && tokens[before - 2].kind == TokenKind::Number)) return false;
    }
    return true;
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

}  // namespace

// "Flurstück 112/4", "Vermessungsriss 2023/118", "TP 3546/1", "Flur 4:": a
// whole number, or whole numbers joined by slashes with no blank, right
// after a capitalised word or a word of capitals that no capability, unit
// or field name uses, and ending a name. The word is the name of a document
// or an item of the person's own; the numbers number it. Returns the word
// and the run's last token.
struct ProperNameRun {
    std::size_t word = 0;
    std::size_t last = 0;
};
std::optional<ProperNameRun> proper_name_run(const std::vector<Token>& tokens, std::size_t position, const AskIndex& index,
                                            const Procedure& p) {
    if (position >= tokens.size() || !is_digits_number(tokens[position])) return std::nullopt;
    std::size_t first = position, last = position;
    auto slash = [&](std::size_t k) { return tokens[k].text == "/" && !tokens[k].space_before && !tokens[k + 1].space_before; };
    while (first >= 2 && slash(first - 1) && is_digits_number(tokens[first - 2])) first -= 2;
    while (last + 2 < tokens.size() && slash(last + 1) && is_digits_number(tokens[last + 2])) last += 2;
    if (first == 0 || !tokens[first].space_before || last - first > 4) return std::nullopt;
    // "Hong Kong 1980", "Kertau 1968": a year alone after a name dates a datum
    // or an edition, which is read by its own rules
    if (first == last && tokens[first].text.size() == 4 && tokens[first].value >= 1800 && tokens[first].value <= 2099) {
        return std::nullopt;
    }
    const Token& word = tokens[first - 1];
    if (word.kind != TokenKind::Word || word.text.empty() || word.text[0] < 'A' || word.text[0] > 'Z') return std::nullopt;
    const bool capitals = word.text.size() >= 2 && word.text.size() <= 6 &&
                          std::all_of(word.text.begin(), word.text.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
    // a capital and letters: the bytes of a letter beyond ASCII count as letters
    const bool capitalised = utf8_length(word.lower) >= 3 &&
                             std::all_of(word.text.begin() + 1, word.text.end(), [](char ch) {
                                 return (ch >= 'a' && ch <= 'z') || static_cast<unsigned char>(ch) >= 0x80;
                             });
    if (!capitals && !capitalised) return std::nullopt;
    if (is_stop_word(word.lower) || index.input_symbols.count(word.lower) != 0 || parse_unit(word.text) ||
        read_unit_tokens(tokens, first - 1)) {
        return std::nullopt;
    }
    // a word of capitals abbreviates a name of the field only where it is one
    // of this capability's ("TP" of a trigonometric point is none of a tile's);
    // a written word is none that any capability uses
    const std::string normal = normalize_word(word.lower);
    if (capability_words(p, true).count(normal) ||
        (!capitals && (std::binary_search(index.vocabulary.begin(), index.vocabulary.end(), normal) ||
                       std::binary_search(index.vocabulary.begin(), index.vocabulary.end(), word.lower)))) {
        return std::nullopt;
    }
    if (!field_names_in(word.text + " " + tokens[first].text).empty()) return std::nullopt;
    const bool ends = ends_a_name(tokens, last) || (last + 1 < tokens.size() && tokens[last + 1].kind == TokenKind::List);
    if (!ends) return std::nullopt;
    // "Metro 8900000, Lakeside 2100000": names with their values in a row are data
    auto named_value = [&](std::size_t w) {
        return w + 1 < tokens.size() && tokens[w].kind == TokenKind::Word && tokens[w].text[0] >= 'A' &&
               tokens[w].text[0] <= 'Z' && tokens[w + 1].kind == TokenKind::Number;
    };
    auto separator = [&](std::size_t k) { return k < tokens.size() && (tokens[k].text == "," || tokens[k].text == ";"); };
    if ((separator(last + 1) && named_value(last + 2)) || (first >= 4 && separator(first - 2) && named_value(first - 4))) {
        return std::nullopt;
    }
    return ProperNameRun{first - 1, last};
}

bool in_written_code(const std::vector<Token>& tokens, std::size_t position) {
    if (position >= tokens.size()) return false;
    const std::optional<std::size_t> end = written_code_end(tokens, position);
    // the code's item may be followed by its data: "K-2231 (50.8, 4.3)"
    return end && (ends_a_name(tokens, *end) || (*end + 1 < tokens.size() && tokens[*end + 1].kind == TokenKind::List));
}

bool lies_from_a_feature(const std::vector<Token>& tokens, std::size_t position) {
    constexpr std::size_t kReach = 3;  // the number, its unit, the word of where
    for (std::size_t k = position + 1; k < tokens.size() && k <= position + kReach; ++k) {
        if (tokens[k].kind == TokenKind::Number || is_sentence_mark(tokens[k])) return false;
        if (!one_of(tokens[k].lower, {"below", "beneath", "under", "above", "behind", "beside"})) continue;
        if (k + 2 >= tokens.size() || tokens[k + 1].lower != "the" || tokens[k + 2].kind != TokenKind::Word) return false;
        // a surface heights are measured from makes the length a height
        for (std::size_t w = k + 2; w < tokens.size() && w <= k + 4 && tokens[w].kind == TokenKind::Word; ++w) {
            if (one_of(tokens[w].lower, {"ground", "surface", "sea", "level", "geoid", "ellipsoid", "datum", "terrain",
                                         "msl", "water", "earth", "horizon", "station", "instrument", "origin",
                                         "antenna", "observer", "benchmark", "point", "reference"})) {
                return false;
            }
        }
        return true;
    }
    return false;
}

std::optional<std::string> stated_requirement(const std::vector<Token>& tokens, std::size_t position, const Procedure& p) {
    constexpr std::size_t kReach = 5;
    std::string word, kind;
    for (std::size_t k = position + 1; k < tokens.size() && k <= position + kReach && word.empty(); ++k) {
        if (tokens[k].kind == TokenKind::Number || is_sentence_mark(tokens[k])) break;
        if (tokens[k].lower == "or" && k + 1 < tokens.size() &&
            one_of(tokens[k + 1].lower, {"better", "finer", "less", "lower", "smaller", "below", "under"})) {
            word = tokens[k + 1].lower, kind = "target";
        }
    }
    for (std::size_t k = position, seen = 0; k > 0 && seen < 3 && word.empty(); --k, ++seen) {
        const Token& w = tokens[k - 1];
        if (w.kind == TokenKind::Number || is_sentence_mark(w)) break;
        if (one_of(w.lower, {"ceiling", "limit", "maximum", "max", "cap"})) word = w.lower, kind = "limit";
        if (one_of(w.lower, {"target", "wants", "want", "requires", "required", "requirement"})) {
            word = w.lower, kind = "target";
        }
    }
    // a word of the capability's own inputs names the input ("maximum network distance")
    if (word.empty() || capability_words(p, false).count(normalize_word(word))) return std::nullopt;
    return kind;
}

// "a 3 x 3 grid", "5 x 5 DEM": the size of data the question gives as a
// grid, no value of its own.
bool is_grid_size(const std::vector<Token>& tokens, std::size_t position) {
    auto whole_at = [&](std::size_t k) {
        return k < tokens.size() && tokens[k].kind == TokenKind::Number && is_whole(tokens[k].value);
    };
    auto cross = [&](std::size_t k) {
        return k < tokens.size() && (tokens[k].lower == "x" || tokens[k].text == "\u00d7" || tokens[k].lower == "by");
    };
    std::size_t first = position;
    if (position >= 2 && cross(position - 1) && whole_at(position - 2)) first = position - 2;
    if (!whole_at(first) || !cross(first + 1) || !whole_at(first + 2)) return false;
    const std::size_t after = first + 3;
    return after < tokens.size() &&
           one_of(tokens[after].lower, {"grid", "dem", "window", "matrix", "raster", "neighbourhood", "neighborhood",
                                        "kernel", "block", "cells", "array", "moving"});
}

bool is_stated_legend(const std::vector<Token>& tokens, std::size_t position) {
    const std::size_t next = position + 1;
    // "0/1 weights", "a 0/1 matrix": the scale of the values, whatever reads it
    auto binary = [&](std::size_t a) {
        return a + 3 < tokens.size() && tokens[a].text == "0" && tokens[a + 1].text == "/" &&
               tokens[a + 2].text == "1" && tokens[a + 3].kind == TokenKind::Word;
    };
    if (binary(position) || (position >= 2 && binary(position - 2))) return true;
    const bool says = next + 1 < tokens.size() && (tokens[next].text == "=" || tokens[next].lower == "means") &&
                      tokens[next + 1].kind == TokenKind::Word && tokens[position].kind == TokenKind::Number &&
                      (tokens[position].text == "0" || tokens[position].text == "1");
    if (!says || position == 0) return false;
    if (tokens[position - 1].text == "(") return true;
    // the second value of one, "(1 = neighbours, 0 = not)"
    if (tokens[position - 1].text != ",") return false;
    for (std::size_t k = position - 1; k-- > 0 && position - k <= 8;) {
        if (tokens[k].text == "(") return is_stated_legend(tokens, k + 1);
        if (tokens[k].kind != TokenKind::Word && tokens[k].kind != TokenKind::Number && tokens[k].text != "=") break;
    }
    return false;
}

std::string context_of_number(const std::vector<Token>& tokens, std::size_t position, const Procedure& p,
                              const AskIndex& index) {
    if (position >= tokens.size()) return {};
    // a numbering word names a value only where it names an input ("zone
    // 33"); "Problem 29" numbers the work even for the "direct problem"
    const WordSet& inputs = capability_words(p, false);
    const WordSet& own = capability_words(p, true);
    auto own_word = [&](const std::string& w) { return own.count(normalize_word(without_apostrophes(w))) != 0; };
    auto input_word = [&](const std::string& w) { return inputs.count(normalize_word(without_apostrophes(w))) != 0; };
    if (!is_whole(tokens[position].value)) {
        // "Exercise 6.2", "section 4.3": a piece of work numbered in parts;
        // "the test 0.05" states a level
        const std::string& text = tokens[position].text;
        const bool parts = text.find_first_not_of("0123456789.") == std::string::npos && text.front() > '0' &&
                           text.back() != '.' && std::count(text.begin(), text.end(), '.') == 1;
        std::optional<std::string> w = numbering_word(tokens, position);
        const bool in_parts = w && one_of(*w, {"question", "problem", "exercise", "lab", "task", "step", "example",
                                               "chapter", "section", "figure", "fig", "table", "appendix",
                                               "activity", "practical", "tutorial", "module", "lesson"});
        const bool run_on = position + 1 < tokens.size() && tokens[position + 1].kind == TokenKind::Number;
        if (parts && in_parts && !input_word(*w) && !run_on) return *w + " number";
        return {};
    }
    if (std::optional<std::string> w = numbering_word(tokens, position); w && !input_word(*w)) {
        if (numbers_work(*w)) return (*w == "q" ? std::string("question") : *w) + " number";
        if (numbers_place(*w)) return *w + " number";
    }
    // a label follows its noun straight, or after "#" or "no.": "plot 14",
    // "well W-4", "site no. 12"; "the sample: 12, ..." and "at the well. 5"
    // do not name
    const std::optional<std::size_t> item = numbering_word_at(tokens, position, true);
    const bool straight = item && std::none_of(tokens.begin() + static_cast<std::ptrdiff_t>(*item) + 1,
                                               tokens.begin() + static_cast<std::ptrdiff_t>(position),
                                               [](const Token& t) { return t.text == ":"; }) &&
                          !(*item + 1 < position && tokens[*item + 1].text == ".");
    if (straight) {
        const Token& word = tokens[*item];
        // "day 5 of the campaign": the item's noun counts within a thing the
        // capability does not know, so it names that thing's day, whatever
        // the capability calls a day
        const bool own_noun = input_word(word.lower) && !counted_within_other(tokens, position, own_word);
        // a code's item before what was done to it: "SF 112 logged at", "BM 4 recorded in"
        const bool done_to = is_word(tokens, position + 1) && tokens[position + 1].lower.size() > 4 &&
                             tokens[position + 1].lower.ends_with("ed") && names_before_a_word(tokens, position);
        // "for listing 7731:": a noun no capability knows, its number heading
        // what follows, names the person's own item
        const bool unknown_noun_heading =
            position + 1 < tokens.size() && tokens[position + 1].text == ":" && *item + 1 == position &&
            word.kind == TokenKind::Word && utf8_length(word.lower) >= 3 && !is_stop_word(word.lower) &&
            std::all_of(word.text.begin(), word.text.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }) &&
            !std::binary_search(index.vocabulary.begin(), index.vocabulary.end(), normalize_word(word.lower));
        if (!own_noun && unknown_noun_heading) return "label";
        if (!own_noun && (names_item(word.lower) || is_item_code(word, tokens[position], index)) &&
            (ends_a_name(tokens, position) ||
             ((names_item(word.lower) || done_to) && names_before_a_word(tokens, position)))) {
            return "label";
        }
    }
    if (proper_name_run(tokens, position, index, p)) return "proper name";
    if (in_written_code(tokens, position)) return "code";
    if (restates_grid_precision(tokens, position, p)) return "digits";
    if (is_age(tokens, position)) return "age";
    if (is_legend_value(tokens, position)) return "legend value";
    if (states_a_property(tokens, position)) return "property";
    if (is_grid_size(tokens, position)) return "grid size";
    if (std::optional<std::size_t> after = ordinal_end(tokens, position)) {
        if (*after >= tokens.size() || tokens[*after].kind != TokenKind::Word || !own_word(tokens[*after].lower)) {
            return "ordinal";
        }
        return {};
    }
    if (std::optional<std::string> counted = counted_after(tokens, position)) {
        bool shared = false;
        for (std::size_t k = position + 1; k < tokens.size() && k <= position + 3 && is_word(tokens, k); ++k) {
            shared = shared || own_word(tokens[k].lower);
            if (tokens[k].lower != *counted) continue;
            // "5472 columns of pixels" counts what the word after "of" names
            if (k + 2 < tokens.size() && tokens[k + 1].lower == "of" && is_word(tokens, k + 2)) {
                shared = shared || own_word(tokens[k + 2].lower);
            }
            break;
        }
        if (!shared) return *counted;
    }
    return {};
}

// A whole number right after a word that is no unit and no word of the
// grammar: "Sector 2", "eNB 23114".
bool numbered_by_noun(const std::vector<Token>& tokens, std::size_t position) {
    if (position == 0 || position >= tokens.size() || tokens[position].kind != TokenKind::Number) return false;
    if (!is_whole(tokens[position].value) || tokens[position].value < 0 || tokens[position].space_before == false) return false;
    const Token& w = tokens[position - 1];
    return w.kind == TokenKind::Word && utf8_length(w.lower) > 1 && !is_stop_word(w.lower) &&
           !read_unit_tokens(tokens, position - 1);
}

// "Sector 2 of eNB 23114", "lot 4 of block 12": an item numbered within
// another numbered item. Both numbers name items, whatever the nouns; a
// quantity is never written so.
// Neither noun may be a word of the capability ("lat 45 of zone 33" says
// values).
bool nested_item_number(const std::vector<Token>& tokens, std::size_t position, const Procedure& p) {
    const WordSet& own = capability_words(p, true);
    auto other = [&](std::size_t k) { return !own.count(normalize_word(without_apostrophes(tokens[k - 1].lower))); };
    auto inner_at = [&](std::size_t k) {  // the "2" of "Sector 2 of eNB 23114": the outer number after it, or none
        if (!numbered_by_noun(tokens, k) || !other(k) || k + 3 >= tokens.size() || tokens[k + 1].lower != "of") {
            return std::size_t{0};
        }
        std::size_t j = k + 2;
        if (one_of(tokens[j].lower, {"the", "a", "an"})) ++j;
        return j + 1 < tokens.size() && numbered_by_noun(tokens, j + 1) && other(j + 1) ? j + 1 : std::size_t{0};
    };
    if (inner_at(position) != 0) return true;
    for (std::size_t k = position >= 4 ? position - 4 : 0; k < position; ++k) {
        if (inner_at(k) == position) return true;
    }
    return false;
}

bool sizes_a_thing(const ValueReaderState& s, const ReaderContext& c, std::size_t position, const UnitReading& unit) {
    if (is_dimensionless(unit.parsed.dim)) return false;
    // the last side of "the 600 x 40 m field" sizes the field as a lone size would
    std::size_t first = position, noun = position + 1 + unit.token_count;
    if (const std::optional<SideOfSize> side = side_of_size(c.tokens, position)) {
        first = side->sides.front();
        noun = side->noun;
        if (noun < first) return false;
    }
    // "a 50 m tape", "Short 70 cm link": after a determiner, at a clause's
    // start, or after one word of description that no input, result or name
    // of the capability uses
    const WordSet& own = capability_words(c.procedure, true);
    auto describes = [&](std::size_t k) {
        const Token& t = c.tokens[k];
        return !is_stop_word(t.lower) && !read_unit_tokens(c.tokens, k) && !parse_unit(t.text) &&
               std::all_of(t.lower.begin(), t.lower.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }) &&
               !own.count(normalize_word(t.lower)) && !c.index.input_symbols.count(t.lower);
    };
    if (!opens_noun_phrase(c.tokens, first, describes)) return false;
    return names_other_thing(s, c, position, unit, noun);
}

bool names_an_item(const ValueReaderState& s, const ReaderContext& c, std::size_t position) {
    if (position >= c.tokens.size() || c.tokens[position].kind != TokenKind::Number) return false;
    if (nested_item_number(c.tokens, position, c.procedure)) {
        return !may_name_input(c.pack, c.procedure, s.filled, c.tokens[position].text, true);
    }
    // never placed: weighed as a leftover, it is said aside or refused
    if (names_by_other_noun(c, position)) return true;
    // "Zelt 9 (48.85, 2.35)": the number of a name of the person's own is no
    // count, level or precision; it may still name a node or a zone
    if (proper_name_run(c.tokens, position, c.index, c.procedure)) {
        return !may_name_input(c.pack, c.procedure, s.filled, c.tokens[position].text, true);
    }
    // the cheap tests first: most numbers follow no item's noun
    const std::optional<std::size_t> word = numbering_word_at(c.tokens, position, true);
    if (!word || !names_item(c.tokens[*word].lower)) return false;
    if (context_of_number(c.tokens, position, c.procedure, c.index) != "label") return false;
    return !may_name_input(c.pack, c.procedure, s.filled, c.tokens[position].text, true);
}

// "2 x 2 quadrats (2 columns, 2 rows)": a size written as two whole sides
// and the same counts said again by their nouns in a bracket right after
// it. Whichever saying placed the counts, a number of the other says them
// again when the two whole-number inputs hold the size's sides (in either
// order, as sizes are written both ways) and a count in the bracket agrees
// with the input its noun names.
bool restates_held_counts(const ValueReaderState& s, const ReaderContext& c, std::size_t position) {
    const std::vector<Token>& tokens = c.tokens;
    auto whole_at = [&](std::size_t k) {
        return k < tokens.size() && tokens[k].kind == TokenKind::Number && is_whole(tokens[k].value);
    };
    auto cross = [&](std::size_t k) {
        return k < tokens.size() && (tokens[k].lower == "x" || tokens[k].text == "\u00d7" || tokens[k].lower == "by");
    };
    // the whole-number inputs that hold a count, and their values
    std::vector<std::pair<const ProcedureInput*, double>> held;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type != "integer") continue;
        const auto v = s.filled.find(in.symbol);
        if (v == s.filled.end() || v->second.kind() != InputValue::Kind::Integer) continue;
        held.emplace_back(&in, static_cast<double>(v->second.as_integer()));
    }
    if (held.size() < 2) return false;
    // the size "A x B <noun>" and the bracket right after it
    auto size_at = [&](std::size_t first) {
        return whole_at(first) && cross(first + 1) && whole_at(first + 2) && !cross(first + 3) &&
               !(first >= 1 && cross(first - 1));
    };
    auto bracket_after = [&](std::size_t first) -> std::optional<std::pair<std::size_t, std::size_t>> {
        std::size_t k = first + 3;
        if (k < tokens.size() && tokens[k].kind == TokenKind::Word) ++k;
        if (k >= tokens.size() || tokens[k].text != "(") return std::nullopt;
        for (std::size_t e = k + 1; e < tokens.size() && e < k + 12; ++e) {
            if (tokens[e].text == ")") return std::make_pair(k, e);
        }
        return std::nullopt;
    };
    auto sides_held = [&](std::size_t first) {
        const double a = tokens[first].value, b = tokens[first + 2].value;
        for (std::size_t i = 0; i < held.size(); ++i) {
            for (std::size_t j = 0; j < held.size(); ++j) {
                if (i != j && held[i].second == a && held[j].second == b) return true;
            }
        }
        return false;
    };
    // every count of the bracket is said with a noun of the input that holds it
    auto bracket_agrees = [&](std::pair<std::size_t, std::size_t> br) {
        bool any = false;
        for (std::size_t k = br.first + 1; k < br.second; ++k) {
            if (tokens[k].kind != TokenKind::Number) continue;
            if (k + 1 >= br.second || tokens[k + 1].kind != TokenKind::Word) return false;
            const std::string noun = normalize_word(tokens[k + 1].lower);
            bool agrees = false;
            for (const auto& [in, value] : held) {
                bool names = false;
                for (const std::string& w : content_words(in->meaning)) names = names || normalize_word(w) == noun;
                if (names) agrees = value == tokens[k].value;
                if (names) break;
            }
            if (!agrees) return false;
            any = true;
        }
        return any;
    };
    std::size_t first = position;
    if (position >= 2 && cross(position - 1)) first = position - 2;
    if (size_at(first)) {
        const auto br = bracket_after(first);
        return br && sides_held(first) && bracket_agrees(*br);
    }
    // a count in the bracket after the size
    for (std::size_t open = position; open-- > 0 && position - open < 12;) {
        if (tokens[open].text != "(") continue;
        for (std::size_t f : {open >= 4 ? open - 4 : tokens.size(), open >= 3 ? open - 3 : tokens.size()}) {
            if (f >= tokens.size() || !size_at(f)) continue;
            const auto br = bracket_after(f);
            if (br && br->first == open && position < br->second && sides_held(f) && bracket_agrees(*br)) return true;
        }
        break;
    }
    return false;
}

// "2023: (0, 0), (14, 22) ... 2024: (0, 0), ...": a whole number written
// before a colon, where a heading's colon or a run a rule placed ends just
// before it and the values right after it were placed, names the run it
// heads, as a letter would ("A: ..."); it is no value of its own.
bool labels_placed_run(const ValueReaderState& s, const ReaderContext& c, std::size_t k) {
    const std::vector<Token>& t = c.tokens;
    if (k + 2 >= t.size() || k + 2 >= s.used.size() || t[k + 1].text != ":") return false;
    if (!std::isfinite(t[k].value) || t[k].value != std::trunc(t[k].value) || t[k].value < 0.0) return false;
    const bool values_after = (t[k + 2].kind == TokenKind::List || t[k + 2].kind == TokenKind::Number) &&
                              s.used[k + 2].use == TokenUse::Input;
    if (!values_after) return false;
    if (k == 0) return true;
    const Token& before = t[k - 1];
    return before.text == ":" ||
           ((before.kind == TokenKind::List || before.kind == TokenKind::Number) && s.used[k - 1].use == TokenUse::Input);
}

bool in_rate_of_other_kind(const ReaderContext& c, std::size_t position) {
    const std::optional<StatedRate> rate = rate_at(c.tokens, position);
    if (!rate) return false;
    const Procedure& p = c.procedure;
    if (is_dimensionless(rate->dim)) return false;
    for (const ProcedureInput& in : p.inputs) {
        const Dimension* d = kind_dimension(c.pack, in.kind);
        if ((d && dimension_eq(*d, rate->dim)) || states_in_coordinate_units(in, rate->dim)) return false;
    }
    for (const ProcedureOutput& out : p.outputs) {
        const Dimension* d = kind_dimension(c.pack, out.kind);
        if (d && dimension_eq(*d, rate->dim)) return false;
    }
    return true;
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
