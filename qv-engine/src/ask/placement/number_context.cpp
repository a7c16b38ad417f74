// What the words beside a stated number say it is: a count of people or
// things, a label, a legend value, a code, an age, a grid's size.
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
#include "qv-engine/src/ask/placement/thing_sizes.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/input_kinds.hpp"
#include "qv-engine/src/coerce/coerce.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

bool is_finite_whole(double x) { return std::isfinite(x) && x - std::trunc(x) == 0.0; }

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

namespace {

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

namespace {

bool is_word(const std::vector<Token>& tokens, std::size_t k) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Word;
}

}  // namespace

// The token of the word that numbers the value at `position`: "question
// 3", "Problem no. 29", "lab #4", "ward 14"; with `letter_code`, also
// across a capital and a hyphen ("well W-4").
std::optional<std::size_t> numbering_word_at(const std::vector<Token>& tokens, std::size_t position,
                                             bool letter_code) {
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

namespace {

std::optional<std::string> numbering_word(const std::vector<Token>& tokens, std::size_t position) {
    const std::optional<std::size_t> k = numbering_word_at(tokens, position);
    if (!k) return std::nullopt;
    return tokens[*k].lower;
}

// "Moose M-3", "collar DDH-24-017", "chamber K-2231", "parcel 1234/5": a
// code written as one run with no blank, whole numbers and a word of
// capitals joined by hyphens or slashes, that opens with the capitals or
// follows the noun of an item or a place ("sheet 127/3"). Its numbers name
// the item; none is a value.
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
    // "parcel 1234/5", "sheet 127/3": the noun of an item or a place
    const bool after_item = first > 0 && tokens[first - 1].kind == TokenKind::Word &&
                            (names_item(tokens[first - 1].lower) || numbers_place(tokens[first - 1].lower));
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

}  // namespace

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
                                "beside", "behind", "along", "after", "before"}) ||
               ends_a_name_abroad(t.lower);
    }
    return one_of(t.text, {".", ",", ":", ";", "(", ")", "-", "\u2013", "\u2014", "?", "!", "'", "|"});
}

namespace {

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
    if (!is_finite_whole(v) || v < 0.0 || v > 9.0) return false;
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

}  // namespace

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

namespace {

// "(10 digits)", "a 10-digit reference" beside a grid reference of 1 m:
// the digits say the precision the capability's name gives (2k digits
// resolve 10^(5-k) m); any other count of digits is left to refuse.
bool restates_grid_precision(const std::vector<Token>& tokens, std::size_t position, const Procedure& p) {
    std::size_t next = position + 1;
    if (next < tokens.size() && tokens[next].text == "-") ++next;
    if (next >= tokens.size() || (tokens[next].lower != "digits" && tokens[next].lower != "digit")) return false;
    if (uni_lower(p.name).find("grid reference") == std::string::npos) return false;
    const double digits = tokens[position].value;
    if (!is_finite_whole(digits) || digits < 2.0 || digits > 10.0 || std::fmod(digits, 2.0) != 0.0) return false;
    const double metres = std::pow(10.0, 5.0 - digits / 2.0);
    const std::vector<Token> name = tokenize_text(p.name);
    for (std::size_t t = 0; t < name.size(); ++t) {
        if (name[t].kind != TokenKind::Number) continue;
        const std::optional<UnitReading> u = read_unit_tokens(name, t);
        if (u && u->unit_text == "m" && name[t].value == metres) return true;
    }
    return false;
}

}  // namespace

// "Flurstück 112/4", "Vermessungsriss 2023/118", "TP 3546/1", "Flur 4:": a
// whole number, or whole numbers joined by slashes with no blank, right
// after a capitalised word or a word of capitals that no capability, unit
// or field name uses, and ending a name. The word is the name of a document
// or an item of the person's own; the numbers number it. Returns the word
// and the run's last token.
std::optional<ProperNameRun> proper_name_run(const std::vector<Token>& tokens, std::size_t position, const AskIndex& index,
                                            const Procedure& p) {
    if (position >= tokens.size() || !is_digits_number(tokens[position])) return std::nullopt;
    std::size_t first = position, last = position;
    auto slash = [&](std::size_t k) { return tokens[k].text == "/" && !tokens[k].space_before && !tokens[k + 1].space_before; };
    while (first >= 2 && slash(first - 1) && is_digits_number(tokens[first - 2])) first -= 2;
    while (last + 2 < tokens.size() && slash(last + 1) && is_digits_number(tokens[last + 2])) last += 2;
    if (first == 0 || !tokens[first].space_before || last - first > 4) return std::nullopt;
    // "WEA 01a", "TP 12b": a small letter written on to the number is the
    // name's too, where it is no unit of the number nor a times sign
    if (last + 1 < tokens.size() && !tokens[last + 1].space_before && tokens[last + 1].kind == TokenKind::Word &&
        tokens[last + 1].text.size() == 1 && tokens[last + 1].text[0] >= 'a' && tokens[last + 1].text[0] <= 'z' &&
        tokens[last + 1].text != "x" && !read_unit_tokens(tokens, last)) {
        last += 1;
    }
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

// "a 3 x 3 grid", "5 x 5 DEM": the size of data the question gives as a
// grid, no value of its own.
bool is_grid_size(const std::vector<Token>& tokens, std::size_t position) {
    auto whole_at = [&](std::size_t k) {
        return k < tokens.size() && tokens[k].kind == TokenKind::Number && is_finite_whole(tokens[k].value);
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
    if (!is_finite_whole(tokens[position].value)) {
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
    if (!is_finite_whole(tokens[position].value) || tokens[position].value < 0 || tokens[position].space_before == false) return false;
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

}  // namespace qv
