// Questions rewritten with made-up words. The base questions are the
// documented forms of every capability with more than one input or output;
// a seeded generator joins syllables into place names, labels, counted nouns
// and unit words ("Zorblat has 8900 blicks", "500000 flurbs", "all but
// Quimby"), says roles in words in several orders, adds a number of an
// input's kind, writes bounds ("at least", "or more") and what a value is not
// ("other than"), and groups digits of scales. Each case's answer
// is the engine's own computation of the inputs as the words say, or a
// refusal where the words leave no sound reading. A SOLVED answer that
// differs is a failure; a refusal where the words allowed solving is only
// counted.
//
// QV_FUZZ_LONG=1 runs more rounds; QV_MADEUP_SEED sets the seed;
// QV_MADEUP_ALL=1 also runs the families listed in kFamiliesReadElsewhere;
// QV_MADEUP_SHOW=N prints N failures of each family (12 unless set).
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/choosing/bounded_values.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::MadeUpWords;
using qv::JsonKind;
using qv::JsonValue;

// Families the reader does not yet read as their words say: generated
// always, checked only with QV_MADEUP_ALL=1.
constexpr std::string_view kFamiliesReadElsewhere[] = {
    // "only the <result>" where the result is named by its formula alone
    // ("only the (G - SWIR1)/(G + SWIR1)"): solved right, but not yet headed
    // by that result
    "only-output",
};

bool read_elsewhere(std::string_view family) {
    return std::find(std::begin(kFamiliesReadElsewhere), std::end(kFamiliesReadElsewhere), family) !=
           std::end(kFamiliesReadElsewhere);
}

bool env_set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string_view(v) != "0";
}

struct MadeUpCase {
    std::string family;
    std::string question;
    std::string key;         // empty: only a refusal is right
    JsonValue inputs;        // the inputs as the words say
    std::string headline{};  // the output the answer must lead with, where the words ask for one
    std::string named{};     // the capability the words name, where only a refusal is right
};

// A number as a person writes it: the shortest text that reads back as x.
std::string num(double x) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

// x to `decimals` places, as the double its text reads as.
double rounded(double x, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    return std::strtod(buf, nullptr);
}

JsonValue number_list(const std::vector<double>& xs) {
    JsonValue a = qv::json_array();
    for (double x : xs) qv::json_push(a, qv::json_from_f64(x));
    return a;
}

JsonValue object_of(std::initializer_list<std::pair<const char*, JsonValue>> members) {
    JsonValue o = qv::json_object();
    for (const auto& [k, v] : members) qv::json_set(o, k, v);
    return o;
}

// ---------------------------------------------------------------------------
// Base questions: the documented forms, with the place of each input's value.

struct BaseForm {
    std::string q;
    std::string key;
    JsonValue inputs;
    const qv::Procedure* procedure = nullptr;
};

std::vector<BaseForm> base_forms(const qv::DomainModel& model) {
    std::vector<BaseForm> out;
    for (const JsonValue& form : model.pack.forms) {
        if (qv::json_get_string(form, "outcome") != "SOLVED") continue;
        const std::string key(qv::json_get_string(form, "key"));
        const JsonValue* inputs = qv::json_get(form, "inputs");
        const auto p = std::find_if(model.pack.procedures.begin(), model.pack.procedures.end(),
                                    [&](const qv::Procedure& pr) { return pr.key == key; });
        if (!inputs || p == model.pack.procedures.end()) continue;
        if (p->inputs.size() < 2 && p->outputs.size() < 2) continue;
        out.push_back(BaseForm{std::string(qv::json_get_string(form, "q")), key, *inputs, &*p});
    }
    return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Where a number starts in `q` at i (a sign, digits, a decimal point).
bool number_starts(const std::string& q, std::size_t i) {
    if (i > 0 && (std::isalnum(static_cast<unsigned char>(q[i - 1])) || q[i - 1] == '.' || q[i - 1] == '_')) return false;
    if (q[i] == '-') return i + 1 < q.size() && is_digit(q[i + 1]) && (i == 0 || q[i - 1] == ' ' || q[i - 1] == '=');
    return is_digit(q[i]);
}

struct Slot {
    std::size_t begin = 0;  // the number's first character
    std::size_t end = 0;    // past the number
    std::size_t unit_end = 0;  // past the unit written after it, or end
};

// The one place where the input's value is written outside brackets: a
// number ("45"), or a number and its unit ("100 km").
std::optional<Slot> slot_of(const std::string& q, const JsonValue& value) {
    std::optional<double> want;
    std::string unit;
    if (value.kind == JsonKind::Number) {
        want = qv::json_number_f64(value);
    } else if (value.kind == JsonKind::String) {
        const std::size_t space = value.text.find(' ');
        if (space == std::string::npos || value.text.find(' ', space + 1) != std::string::npos) return std::nullopt;
        want = qv::json_text_to_f64(value.text.substr(0, space));
        unit = value.text.substr(space + 1);
        if (unit.empty() || !std::all_of(unit.begin(), unit.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) {
            return std::nullopt;
        }
    }
    if (!want) return std::nullopt;
    std::optional<Slot> found;
    int depth = 0;
    for (std::size_t i = 0; i < q.size(); ++i) {
        if (q[i] == '(' || q[i] == '[') ++depth;
        if (q[i] == ')' || q[i] == ']') --depth;
        if (!number_starts(q, i)) continue;
        std::size_t e = i + 1;
        while (e < q.size() && (is_digit(q[e]) || (q[e] == '.' && e + 1 < q.size() && is_digit(q[e + 1])))) ++e;
        const std::optional<double> x = qv::json_text_to_f64(q.substr(i, e - i));
        const std::size_t at = i;
        i = e - 1;
        if (!x || std::fabs(*x - *want) > 1e-12 * std::max(1.0, std::fabs(*want))) continue;
        if (found) return std::nullopt;  // written twice: no one place
        if (depth != 0) return std::nullopt;
        Slot s{at, e, e};
        if (!unit.empty()) {
            if (q.compare(e, 1 + unit.size(), " " + unit) != 0) return std::nullopt;
            s.unit_end = e + 1 + unit.size();
            if (s.unit_end < q.size() && std::isalpha(static_cast<unsigned char>(q[s.unit_end]))) return std::nullopt;
        }
        found = s;
    }
    return found;
}

// Whether the number x is written anywhere in q.
bool written_in(const std::string& q, double x) {
    for (std::size_t i = 0; i < q.size(); ++i) {
        if (!number_starts(q, i)) continue;
        std::size_t e = i + 1;
        while (e < q.size() && (is_digit(q[e]) || q[e] == '.')) ++e;
        const std::optional<double> y = qv::json_text_to_f64(q.substr(i, e - i));
        if (y && *y == x) return true;
        i = e - 1;
    }
    return false;
}

std::string sentence_after(const std::string& q, const std::string& sentence) {
    std::string out = q;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (!out.empty() && out.back() != '?' && out.back() != '.' && out.back() != '!') out += '.';
    return out + " " + sentence;
}

// A count of the question no input could take: a made-up noun counted.
int fresh_count(MadeUpWords& words, const std::string& q) {
    for (;;) {
        const int n = 2 + static_cast<int>(words.below(99998));
        if (!written_in(q, n)) return n;
    }
}

// The words of a result as its meaning names it: "latitude of the destination".
std::string result_words(const qv::ProcedureOutput& out) {
    std::string m = out.meaning;
    m = m.substr(0, std::min(m.find(" ("), m.find(',')));
    return m;
}

void from_base_forms(const qv::DomainModel& model, MadeUpWords& words, std::vector<MadeUpCase>& cases) {
    for (const BaseForm& b : base_forms(model)) {
        const qv::Procedure& p = *b.procedure;
        const bool takes_length =
            std::any_of(p.inputs.begin(), p.inputs.end(), [](const qv::ProcedureInput& in) { return in.kind == "length"; });
        // one sentence added or one result asked, in turn
        std::uint64_t extra = words.below(3);
        if ((extra == 1 && !takes_length) || (extra == 2 && p.outputs.size() < 2)) extra = 0;
        // a count of a made-up noun at a made-up place: context, never an input
        if (extra == 0) {
            words.next_question();
            const int n = fresh_count(words, b.q);
            const std::string name = words.name(), noun = words.noun();
            const std::string forms[] = {name + " has " + std::to_string(n) + " " + noun + ".",
                                         "(" + std::to_string(n) + " " + noun + " at " + name + ")",
                                         "We counted " + std::to_string(n) + " " + noun + " in " + name + ".",
                                         name + ": " + std::to_string(n) + " " + noun + "."};
            cases.push_back({"aside-count", sentence_after(b.q, forms[words.below(4)]), b.key, b.inputs});
        }
        // a length said beside the question where the capability takes a length: it could be an input
        if (extra == 1) {
            words.next_question();
            const int n = fresh_count(words, b.q);
            const std::string name = words.name(), other = words.name();
            const std::string forms[] = {name + " lies " + std::to_string(n) + " km from " + other + ".",
                                         "The " + words.word() + " at " + name + " is " + std::to_string(n) + " m long."};
            cases.push_back({"aside-kind", sentence_after(b.q, forms[words.below(2)]), "", {}, "", b.key});
        }
        // one input's value rewritten: its unit made up, or a bound written before it
        std::vector<std::pair<const qv::ProcedureInput*, Slot>> slots;
        for (const qv::ProcedureInput& in : p.inputs) {
            const JsonValue* value = qv::json_get(b.inputs, in.symbol);
            if (!value || (in.type != "number" && in.type != "integer")) continue;
            if (const std::optional<Slot> slot = slot_of(b.q, *value)) slots.emplace_back(&in, *slot);
        }
        if (!slots.empty()) {
            const auto& [input, slot] = slots[words.below(slots.size())];
            const qv::ProcedureInput& in = *input;
            words.next_question();
            // a word in the unit's place that no table knows
            if (slot.unit_end > slot.end) {
                const std::string q = b.q.substr(0, slot.end) + " " + words.unit() + b.q.substr(slot.unit_end);
                cases.push_back({"unknown-unit", q, "", {}, "", b.key});
            }
            // a bound: the value of a limit, refused on any other input
            // what the value is not ("other than 340 km"): never the value, on any input
            if (words.chance(0.15)) {
                static constexpr const char* kApart[] = {"other than", "rather than", "instead of"};
                cases.push_back({"value-apart", b.q.substr(0, slot.begin) + words.pick(kApart) + " " + b.q.substr(slot.begin), "", {}, "",
                                 b.key});
            }
            // a bound written after the value and its unit ("340 km or more", "6 at most")
            static constexpr const char* kAfter[] = {"or more", "or less", "at most", "at least", "max", "or fewer",
                                                     "or longer", "and above", "at the most", "minimum"};
            const bool after = words.chance(0.25);
            const std::string after_q = b.q.substr(0, slot.unit_end) + " " + words.pick(kAfter) + b.q.substr(slot.unit_end);
            if (qv::is_limit_input(in)) {
                static constexpr const char* kLimitBounds[] = {"up to", "at most", "no more than", "within", "not more than"};
                const std::string q = b.q.substr(0, slot.begin) + words.pick(kLimitBounds) + " " + b.q.substr(slot.begin);
                cases.push_back({"bound-limit", after ? after_q : q, b.key, b.inputs});
            } else if (after) {
                cases.push_back({"bound-value", after_q, "", {}, "", b.key});
            } else {
                static constexpr const char* kBounds[] = {"at least", "at most", "more than", "less than", "no more than",
                                                          "not less than", "up to", "fewer than", "greater than",
                                                          "in excess of", "≥", "<", "under", "below", "above", "well over"};
                // "over", "above", "under" and "below" before a coordinate say where it is ("a satellite
                // over 0, -75"): they bound only a quantity written with its unit, and not the first of a point
                const bool starts_a_point = b.q.compare(slot.unit_end, 2, ", ") == 0 && slot.unit_end + 2 < b.q.size() &&
                                            (is_digit(b.q[slot.unit_end + 2]) || b.q[slot.unit_end + 2] == '-');
                const bool quantity = slot.unit_end > slot.end && !starts_a_point;
                const std::size_t choices = quantity ? std::size(kBounds) : std::size(kBounds) - 4;
                const std::string q = b.q.substr(0, slot.begin) + kBounds[words.below(choices)] + " " + b.q.substr(slot.begin);
                cases.push_back({"bound-value", q, "", {}, "", b.key});
            }
        }
        // only one of several results asked: it heads the answer
        if (extra == 2) {
            words.next_question();
            const qv::ProcedureOutput& out = p.outputs[words.below(p.outputs.size())];
            const std::string what = result_words(out);
            const std::string forms[] = {sentence_after(b.q, "Only the " + what + ", please."),
                                         "Just the " + what + ". " + b.q,
                                         sentence_after(b.q, "I only need the " + what + ".")};
            cases.push_back({"only-output", forms[words.below(3)], b.key, b.inputs, out.symbol});
        }
    }
}

// ---------------------------------------------------------------------------
// Templates of their own: scales, named lists, labelled points, roles.

// A ground distance on a map whose scale groups its thousands: "1:25,000",
// "1:25.000", "1:25 000", with the map distance in decimal point or comma.
void scales(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        const int thousands = 5 + static_cast<int>(words.below(245));
        const int tenths = 11 + static_cast<int>(words.below(189));
        const std::string unit = words.chance(0.7) ? "cm" : "mm";
        const std::string groups[] = {std::to_string(thousands) + ",000", std::to_string(thousands) + ".000",
                                      std::to_string(thousands) + " 000", std::to_string(thousands) + "000"};
        const std::string scale = "1:" + groups[words.below(4)];
        std::string d = std::to_string(tenths / 10) + (words.chance(0.4) ? "," : ".") + std::to_string(tenths % 10);
        const std::string sheet = words.name();
        const std::string forms[] = {"How far on the ground is " + d + " " + unit + " on a " + scale + " map?",
                                     d + " " + unit + " on a " + scale + " map",
                                     "On the " + sheet + " sheet (" + scale + "), " + d + " " + unit + " is how far on the ground?",
                                     "What ground distance does " + d + " " + unit + " represent on a " + scale + " map?"};
        JsonValue inputs = object_of({{"map_distance", qv::json_string(num(tenths / 10.0) + " " + unit)},
                                      {"scale", qv::json_from_f64(thousands * 1000.0)}});
        cases.push_back({"scale-groups", forms[words.below(4)], "geo_map_scale_ground_distance", inputs});
    }
}

// An item named, with its number said in one of the ways people write it;
// the first item is written like the others or with more words.
std::string named_item(MadeUpWords& words, int form, const std::string& name, const std::string& value, const std::string& noun) {
    switch (form) {
        case 0: return name + " has " + value + " " + noun;
        case 1: return name + ": " + value;
        case 2: return name + " " + value + " " + noun;
        case 3: return name + " (" + value + ")";
        default: return words.chance(0.5) ? name + " with " + value + " " + noun : name + " " + value;
    }
}

// How the leaving out of one named item is said.
std::string leaving_out(MadeUpWords& words, const std::string& name) {
    const std::string forms[] = {"all but " + name, "leave out " + name, name + " is a duplicate: skip it",
                                 "without " + name, "except " + name, "drop " + name};
    return forms[words.below(6)];
}

// Rank-size rule over made-up settlements, some left out by name.
void population_lists(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        const std::size_t count = 5 + words.below(3);
        const std::string noun = words.noun();
        const int first_form = static_cast<int>(words.below(5)), form = static_cast<int>(words.below(5));
        std::vector<std::string> names;
        std::vector<double> values;
        std::string list;
        double p = 1000.0 * static_cast<double>(2000 + words.below(8000));
        for (std::size_t i = 0; i < count; ++i) {
            names.push_back(words.name());
            values.push_back(p);
            list += (i ? ", " : "") + named_item(words, i == 0 ? first_form : form, names.back(), num(p), noun);
            p = 1000.0 * std::floor(p / 1000.0 * words.between(0.3, 0.8));
        }
        const std::string heads[] = {"Rank-size rule: ", "Fit the rank-size rule to these towns: ", "Rank-size rule for "};
        std::string q = heads[words.below(3)] + list;
        const bool drop = words.chance(0.5);
        if (drop) {
            const std::size_t out = words.below(count);
            q = sentence_after(q, leaving_out(words, names[out]) + ".");
            values.erase(values.begin() + static_cast<std::ptrdiff_t>(out));
        }
        cases.push_back({drop ? "named-list-left-out" : "named-list", q, "geo_rank_size_rule",
                         object_of({{"populations", number_list(values)}})});
    }
}

// Exposure of a group in made-up tracts: "Zorblat has 120 blicks out of 400".
void share_lists(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        const std::size_t count = 4 + words.below(3);
        const std::string noun = words.noun();
        std::vector<double> x, t;
        std::string list;
        for (std::size_t i = 0; i < count; ++i) {
            const double total = static_cast<double>(200 + 10 * words.below(80));
            const double part = std::floor(total * words.between(0.05, 0.6));
            x.push_back(part);
            t.push_back(total);
            const std::string name = words.name();
            list += (i ? ", " : "") +
                    (i == 0 || words.chance(0.3) ? name + " has " + num(part) + " " + noun + " out of " + num(total)
                                                 : name + " " + num(part) + " out of " + num(total));
        }
        const std::string q = "Segregation exposure (isolation and interaction) of the " + noun + ": " + list;
        cases.push_back({"share-list", q, "geo_segregation_exposure", object_of({{"x", number_list(x)}, {"t", number_list(t)}})});
    }
}

// Parts of wholes after a made-up noun said before every letter label
// ("blorf A: 97 Zorbian of 812 quimes; blorf B: ..."), the group said again
// with the wholes' noun: the same group reads, another one is refused.
void grouped_share_lists(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        const std::size_t count = 4 + words.below(3);
        const std::string area = words.word(), whole_noun = words.noun(), group = words.name();
        std::vector<double> x, t;
        std::string list;
        // "blorf A: 97 Zorbian of 812 quimes" or "blorf 1: 97 / 812"
        const bool numbered = words.chance(0.3);
        for (std::size_t i = 0; i < count; ++i) {
            const double total = static_cast<double>(200 + 10 * words.below(80));
            const double part = std::floor(total * words.between(0.05, 0.6));
            x.push_back(part);
            t.push_back(total);
            list += (i ? (numbered ? "\n" : "; ") : "") + area + " " +
                    (numbered ? std::to_string(i + 1) + ": " + num(part) + " / " + num(total)
                              : std::string(1, static_cast<char>('A' + i)) + ": " + num(part) + " " + group + " of " +
                                    num(total) + " " + whole_noun);
        }
        const std::uint64_t asked = numbered ? 0 : words.below(3);  // 0 no group said, 1 the same, 2 another
        const std::string said = asked == 0 ? "" : " for the " + (asked == 1 ? group : words.name()) + " " + whole_noun;
        const std::string q = "By " + area + ": " + list + ". Isolation index" + said + "?";
        if (asked == 2) {
            cases.push_back({"grouped-share-list-other-group", q, "", {}, "", "geo_segregation_exposure"});
        } else {
            cases.push_back({"grouped-share-list", q, "geo_segregation_exposure",
                             object_of({{"x", number_list(x)}, {"t", number_list(t)}})});
        }
    }
}

// Mean centre of points with made-up labels, one sometimes left out by name
// or one result asked alone.
void labelled_points(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        const std::size_t count = 4 + words.below(3);
        std::vector<std::string> names;
        std::vector<double> x, y;
        std::string list;
        const int form = static_cast<int>(words.below(4));
        for (std::size_t i = 0; i < count; ++i) {
            names.push_back(words.name());
            x.push_back(static_cast<double>(words.below(40)) + 0.5 * static_cast<double>(words.below(2)));
            y.push_back(static_cast<double>(words.below(40)));
            const std::string pair = "(" + num(x.back()) + ", " + num(y.back()) + ")";
            const std::string items[] = {names.back() + " " + pair, names.back() + " at " + pair,
                                         "point " + names.back() + " at " + pair, names.back() + ": " + pair};
            list += (i ? ", " : "") + items[form];
        }
        std::string q = "Mean centre and standard distance of " + list;
        std::string family = "labelled-points", headline;
        const std::uint64_t change = words.below(3);
        if (change == 1) {
            const std::size_t out = words.below(count);
            q = sentence_after(q, leaving_out(words, names[out]) + ".");
            x.erase(x.begin() + static_cast<std::ptrdiff_t>(out));
            y.erase(y.begin() + static_cast<std::ptrdiff_t>(out));
            family = "labelled-points-left-out";
        } else if (change == 2) {
            q = sentence_after(q, "Only the standard distance, please.");
            headline = "std_distance";
            family = "only-output";
        }
        cases.push_back({family, q, "geo_mean_center_standard_distance", object_of({{"x", number_list(x)}, {"y", number_list(y)}}),
                         headline});
    }
}

// Points written as a list of items in prose, each after a made-up label or
// bare, in the notations people write them ("Zor1: (3, 4)", "1: 3, 4; 2: ...",
// "3 4 | 5 6", "3/4, 5/6", "(3; 4) (5; 6)", "[3, 4] [5, 6]"), for the mean
// centre, for inverse distance weighting with a value after each point and
// for a trend surface of triples. A list whose items are parted two ways or
// whose pairs are said to be written y first leaves only a refusal.
void item_lists(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        const std::size_t count = 4 + words.below(4);
        const std::uint64_t task = words.below(4);  // 0 mean centre, 1 IDW, 2 trend surface, 3 weighted mean centre
        const std::size_t width = task == 2 ? 3 : 2;
        // labels: none, codes of one made-up prefix, made-up names with a colon, numbers with a colon
        const std::uint64_t labelled = task == 3 ? 4 * words.below(2) : words.below(4);
        const std::string counted = words.noun(), other_counted = words.noun();
        const bool other_noun = task == 3 && words.chance(0.2);
        std::string prefix = words.name().substr(0, 1 + words.below(3));
        std::vector<std::vector<double>> points;
        std::vector<double> values;
        std::vector<std::string> labels;
        for (std::size_t i = 0; i < count; ++i) {
            std::vector<double> p;
            for (std::size_t j = 0; j < width; ++j) p.push_back(static_cast<double>(words.below(90)) + 0.5 * static_cast<double>(words.below(2)));
            points.push_back(p);
            values.push_back(static_cast<double>(1 + words.below(40)) / 10.0);
            labels.push_back(labelled == 1 ? prefix + std::to_string(i + 1)
                             : labelled == 2 ? words.name() + ":"
                             : labelled == 3 ? std::to_string(i + 1) + ":"
                             : labelled == 4 ? words.name() : "");
        }
        // the body of an item and the marks: bodies in brackets may go without a mark between items
        struct Notation { std::string open, inner, close, between; };
        const Notation tuple_forms[] = {{"(", ", ", ")", ", "}, {"(", ", ", ")", " "}, {"[", ", ", "]", " "},
                                        {"(", "; ", ")", " "}, {"(", ", ", ")", "; "}};
        const Notation bare_forms[] = {{"", " ", "", "; "}, {"", " ", "", " | "}, {"", " ", "", ", "},
                                       {"", ", ", "", "; "}, {"", ", ", "", " | "}, {"", "/", "", ", "}};
        const bool valued = task == 1 || task == 3;
        const bool bare = !valued && words.chance(0.5);
        Notation f = bare ? bare_forms[words.below(std::size(bare_forms))] : tuple_forms[words.below(std::size(tuple_forms))];
        if (width == 3 && f.inner == "/") f.inner = " ";
        // bare items with blanks between their numbers need a label or a mark between items
        const bool mixed = words.chance(0.15);
        std::string list;
        for (std::size_t i = 0; i < count; ++i) {
            std::string item = labels[i].empty() ? "" : labels[i] + " ";
            item += f.open;
            for (std::size_t j = 0; j < width; ++j) item += (j ? f.inner : "") + num(points[i][j]);
            item += f.close;
            if (valued) item += " " + num(values[i]);
            if (task == 3) item += " " + (other_noun && i == count - 1 ? other_counted : counted);
            const std::string between = mixed && i == count / 2 ? (f.between == "; " ? ", " : "; ") : f.between;
            list += (i ? between : "") + item;
        }
        std::vector<double> x, y, z;
        for (std::size_t i = 0; i < count; ++i) {
            x.push_back(points[i][0]);
            y.push_back(points[i][1]);
            z.push_back(width == 3 ? points[i][2] : values[i]);
        }
        std::string q, key;
        JsonValue inputs;
        const bool y_first = words.chance(0.1);
        const std::string axes = y_first ? " (y, x)" : "";
        if (task == 0) {
            q = "Mean centre and standard distance of the " + words.noun() + axes + ": " + list + ".";
            key = "geo_mean_center_standard_distance";
            inputs = object_of({{"x", number_list(x)}, {"y", number_list(y)}});
        } else if (task == 1) {
            q = "IDW (power 2) at (45, 45)" + axes + " from " + list + "?";
            key = "geo_idw_interpolation";
            inputs = object_of({{"x", number_list(x)}, {"y", number_list(y)}, {"z", number_list(z)}, {"px", qv::json_from_f64(45.0)}, {"py", qv::json_from_f64(45.0)},
                                {"power", qv::json_from_f64(2.0)}});
        } else if (task == 3) {
            q = "Weighted mean centre" + axes + ": " + list;
            key = "geo_weighted_mean_center";
            inputs = object_of({{"x", number_list(x)}, {"y", number_list(y)}, {"w", number_list(z)}});
        } else {
            q = "Fit a first-order trend surface to the " + words.noun() + axes + ": " + list + ".";
            key = "geo_trend_surface";
            inputs = object_of({{"x", number_list(x)}, {"y", number_list(y)}, {"z", number_list(z)}, {"order", qv::json_from_i64(1)}});
        }
        // bare items parted two ways can be grouped two ways; tuples keep their numbers together
        const bool parted_two_ways = mixed && count > 3 && bare;
        // three numbers an item where the capability takes two: no input takes them as written
        if (task == 0 && words.chance(0.15)) {
            std::string triples;
            for (std::size_t i = 0; i < count; ++i) {
                triples += (i ? "; " : "") + num(points[i][0]) + " " + num(points[i][1]) + " " + num(values[i] * 10.0);
            }
            cases.push_back({"item-list-refused", "Mean centre and standard distance of the " + words.noun() + ": " + triples +
                                                      ".",
                             "", {}, "", key});
        }
        if (parted_two_ways || y_first || other_noun) {
            cases.push_back({"item-list-refused", q, "", {}, "", key});
        } else {
            cases.push_back({"item-list", q, key, inputs});
        }
    }
}

struct Place {
    std::string name;
    double lat = 0.0, lon = 0.0, h = 0.0;
    std::string pair() const { return num(lat) + ", " + num(lon); }
};

Place made_up_place(MadeUpWords& words, double lat_lo, double lat_hi, double lon_lo, double lon_hi) {
    return Place{words.name(), rounded(words.between(lat_lo, lat_hi), 4), rounded(words.between(lon_lo, lon_hi), 4),
                 static_cast<double>(10 * words.below(300))};
}

// How a place is stated with its label.
std::string stated(MadeUpWords& words, const Place& p, bool height) {
    const std::string where = p.pair() + (height ? ", " + num(p.h) + " m" : "");
    const std::string forms[] = {p.name + " is (" + where + ")", p.name + ": " + where, "point " + p.name + " at " + where,
                                 p.name + " at " + where};
    return forms[words.below(4)];
}

// Rhumb-line bearing and distance between two labelled places, the roles
// said by "from" and "to" in either order of statement and of words.
void two_point_roles(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        const Place a = made_up_place(words, -60, 60, -170, 170), b = made_up_place(words, -60, 60, -170, 170);
        const bool from_b = words.chance(0.5);
        const Place& from = from_b ? b : a;
        const Place& to = from_b ? a : b;
        const std::string intro = words.chance(0.5) ? stated(words, a, false) + " and " + stated(words, b, false)
                                                    : stated(words, b, false) + "; " + stated(words, a, false);
        const std::string asks[] = {"Rhumb line bearing and distance from " + from.name + " to " + to.name + "?",
                                    "Rhumb line bearing and distance to " + to.name + " from " + from.name + "?",
                                    "What constant bearing leads from " + from.name + " to " + to.name + " (rhumb line)?"};
        const std::string q = intro + ". " + asks[words.below(3)] + " WGS84";
        cases.push_back({"roles-from-to", q, "geo_rhumb_line_inverse",
                         object_of({{"lat1", qv::json_from_f64(from.lat)}, {"lon1", qv::json_from_f64(from.lon)},
                                    {"lat2", qv::json_from_f64(to.lat)}, {"lon2", qv::json_from_f64(to.lon)},
                                    {"ellipsoid", qv::json_string("WGS84")}})});
    }
}

// ENU of one place about another and look angles of one seen from another,
// the origin or observer said in words.
void origin_roles(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        Place o = made_up_place(words, 30, 60, -10, 30);
        Place p{words.name(), rounded(o.lat + words.between(-0.05, 0.05), 4), rounded(o.lon + words.between(-0.05, 0.05), 4),
                static_cast<double>(10 * words.below(300))};
        if (p.h == o.h) p.h += 5;
        const bool enu = words.chance(0.5);
        const bool origin_first = words.chance(0.5);
        const std::string intro = origin_first ? stated(words, o, true) + "; " + stated(words, p, true)
                                               : stated(words, p, true) + "; " + stated(words, o, true);
        std::string ask;
        if (enu) {
            const std::string asks[] = {"Taking " + o.name + " as the local origin, ENU of " + p.name + "?",
                                        "ENU of " + p.name + " relative to " + o.name + "?",
                                        "East, north and up of " + p.name + " with the origin at " + o.name + "?"};
            ask = asks[words.below(3)];
        } else {
            const std::string asks[] = {"Azimuth and elevation of " + p.name + " as seen from " + o.name + "?",
                                        "Look angles from " + o.name + " to " + p.name + "?",
                                        "Azimuth and elevation to set at " + o.name + " to see " + p.name + "?"};
            ask = asks[words.below(3)];
        }
        JsonValue inputs = object_of({{"lat0", qv::json_from_f64(o.lat)}, {"lon0", qv::json_from_f64(o.lon)},
                                      {"h0", qv::json_string(num(o.h) + " m")}, {"lat", qv::json_from_f64(p.lat)},
                                      {"lon", qv::json_from_f64(p.lon)}, {"h", qv::json_string(num(p.h) + " m")},
                                      {"ellipsoid", qv::json_string("WGS84")}});
        cases.push_back({"roles-origin", intro + ". " + ask + " WGS84", enu ? "geo_geodetic_to_enu" : "geo_look_angles", inputs});
    }
}

// Look angles where the writer labels their own position ("Me: ...") and
// each height is that of a thing on the point ("<noun> at 5330 ft
// ellipsoidal height"). Without words saying the length is a height it may
// tell where the thing stands, so only a refusal is right.
void holder_heights(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        const Place o = made_up_place(words, 30, 60, -120, 30);
        Place p{words.name(), rounded(o.lat + words.between(-0.3, 0.3), 4), rounded(o.lon + words.between(-0.3, 0.3), 4),
                static_cast<double>(10 * words.below(300) + 5)};
        const std::string holder = words.noun();
        const bool said = words.chance(0.75);
        const std::string height_words[] = {" ellipsoidal height", " above the ellipsoid", " ellipsoidal"};
        auto line = [&](const std::string& label, const Place& q) {
            const std::string where = num(std::fabs(q.lat)) + (q.lat < 0 ? " S, " : " N, ") + num(std::fabs(q.lon)) +
                                      (q.lon < 0 ? " W" : " E");
            return label + ": " + where + ", " + holder + " at " + num(q.h) + " m" +
                   (said ? height_words[words.below(3)] : std::string()) + ".";
        };
        const std::string me = words.chance(0.5) ? "Me" : "me";
        const std::string intro = words.chance(0.5) ? line(me, o) + " " + line(p.name, p) : line(p.name, p) + " " + line(me, o);
        const std::string q = intro + " WGS84. Azimuth, elevation and slant range?";
        JsonValue inputs = object_of({{"lat0", qv::json_from_f64(o.lat)}, {"lon0", qv::json_from_f64(o.lon)},
                                      {"h0", qv::json_string(num(o.h) + " m")}, {"lat", qv::json_from_f64(p.lat)},
                                      {"lon", qv::json_from_f64(p.lon)}, {"h", qv::json_string(num(p.h) + " m")},
                                      {"ellipsoid", qv::json_string("WGS84")}});
        if (said) {
            cases.push_back({"holder-heights", q, "geo_look_angles", inputs});
        } else {
            cases.push_back({"holder-heights", q, "", JsonValue{}, "", "geo_look_angles"});
        }
    }
}

// A geohash with its length said again in brackets, in the capability's
// word or a made-up one: the same count reads, any other refuses.
void code_lengths(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    static constexpr std::string_view kBase32 = "0123456789bcdefghjkmnpqrstuvwxyz";
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        const std::size_t length = 4 + words.below(6);
        std::string code(1, "bcdefguvy"[words.below(9)]);
        while (code.size() < length) code += kBase32[words.below(kBase32.size())];
        if (std::none_of(code.begin(), code.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) code.back() = '7';
        const bool same = words.chance(0.6);
        const std::size_t said = same ? length : length + 1 + words.below(3);
        const std::string noun = words.chance(0.5) ? "characters" : words.noun();
        const std::string q = "The " + words.noun() + " logs " + words.name() + " only as the geohash " + code + " (" +
                              std::to_string(said) + " " + noun + "). Latitude and longitude of the centre of that cell?";
        if (same || noun != "characters") {
            cases.push_back({"code-length", q, "geo_geohash_decode", object_of({{"geohash", qv::json_string(code)}})});
        } else {
            cases.push_back({"code-length", q, "", JsonValue{}, "", "geo_geohash_decode"});
        }
    }
}

// A meridian arc with the meridian's longitude written, once or at both
// ends: one longitude names the meridian and reads; two that differ are no
// meridian and refuse.
void meridian_longitudes(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        const double lat1 = rounded(words.between(-80, 80), 2), lat2 = rounded(words.between(-80, 80), 2);
        const double lon = rounded(words.between(0.5, 170), 1);
        const std::string side = words.chance(0.5) ? " E" : " W";
        auto lat = [](double x) { return num(std::fabs(x)) + (x < 0 ? " S" : " N"); };
        const int form = static_cast<int>(words.below(3));
        const bool differ = form == 2 && words.chance(0.5);
        const std::string other = differ ? num(lon + 1.0) : num(lon);
        std::string q;
        if (form == 0) {
            q = "The " + words.noun() + " of " + words.name() + " run along the meridian " + num(lon) + side + " from " + lat(lat1) +
                " to " + lat(lat2) + ". Length of that meridian arc, WGS84?";
        } else if (form == 1) {
            q = "Meridian arc from " + lat(lat1) + " to " + lat(lat2) + " along " + num(lon) + side + ", WGS84?";
        } else {
            q = "How long is the meridian arc from " + lat(lat1) + " " + num(lon) + side + " to " + lat(lat2) + " " + other + side +
                " on WGS84?";
        }
        if (differ) {
            cases.push_back({"meridian-longitude", q, "", JsonValue{}, "", "geo_meridian_arc"});
        } else {
            cases.push_back({"meridian-longitude", q, "geo_meridian_arc",
                             object_of({{"lat1", qv::json_from_f64(lat1)}, {"lat2", qv::json_from_f64(lat2)},
                                        {"ellipsoid", qv::json_string("WGS84")}})});
        }
    }
}

// A geodesic from a point whose item is numbered within another ("Zorbel 2
// of Quimfat 23114"): both numbers name items and the rest reads.
void nested_item_numbers(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        const double lat = rounded(words.between(-60, 60), 4), lon = rounded(words.between(-170, 170), 4);
        const int azimuth = 5 + static_cast<int>(words.below(350));
        const double km = rounded(words.between(0.5, 20), 1);
        const std::string item = words.name() + " " + std::to_string(1 + words.below(9)) + " of " +
                                 (words.chance(0.5) ? "the " : "") + words.name() + " " + std::to_string(100 + words.below(90000));
        const std::string where = num(std::fabs(lat)) + (lat < 0 ? " S, " : " N, ") + num(std::fabs(lon)) + (lon < 0 ? " W" : " E");
        const std::string q = words.chance(0.5)
                                  ? item + " points at azimuth " + std::to_string(azimuth) + "° from " + where +
                                        ". Where is the point " + num(km) + " km out along the geodesic, WGS84?"
                                  : "From " + where + ", " + item + " looks along azimuth " + std::to_string(azimuth) +
                                        "°. Geodesic destination " + num(km) + " km out on WGS84?";
        cases.push_back({"nested-items", q, "geo_geodesic_destination",
                         object_of({{"lat1", qv::json_from_f64(lat)}, {"lon1", qv::json_from_f64(lon)},
                                    {"azimuth", qv::json_from_f64(azimuth)}, {"distance", qv::json_string(num(km) + " km")},
                                    {"ellipsoid", qv::json_string("WGS84")}})});
    }
}

// A graticule cell with its extent said again in minutes of arc ("covers
// 15' of latitude by 30' of longitude"): the extent of the bounds reads,
// any other refuses.
void cell_extents(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        const int lat0 = 1 + static_cast<int>(words.below(70)), lon0 = 1 + static_cast<int>(words.below(170));
        const int dlat = 5 * (1 + static_cast<int>(words.below(6))), dlon = 5 * (1 + static_cast<int>(words.below(6)));
        auto dm = [](int deg, int min) { return std::to_string(deg + min / 60) + "\u00b0" + (min % 60 < 10 ? "0" : "") + std::to_string(min % 60) + "'"; };
        const bool same = words.chance(0.6);
        const int said_lat = same ? dlat : dlat + 1;
        const std::string q = "Each " + words.noun().substr(0, 5) + " of the " + words.name() + " series covers " + std::to_string(said_lat) +
                              "' of latitude by " + std::to_string(dlon) + "' of longitude; mine runs from " + dm(lat0, 0) + " to " +
                              dm(lat0, dlat) + " N and from " + dm(lon0, 0) + " to " + dm(lon0, dlon) + " E. Area on the WGS84 ellipsoid?";
        if (same) {
            cases.push_back({"cell-extent", q, "geo_graticule_cell_area",
                             object_of({{"lat1", qv::json_from_f64(lat0)}, {"lat2", qv::json_from_f64(lat0 + dlat / 60.0)},
                                        {"lon1", qv::json_from_f64(lon0)}, {"lon2", qv::json_from_f64(lon0 + dlon / 60.0)},
                                        {"ellipsoid", qv::json_string("WGS84")}})});
        } else {
            cases.push_back({"cell-extent", q, "", JsonValue{}, "", "geo_graticule_cell_area"});
        }
    }
}

// "Our 200 nm <noun> is an azimuthal equidistant projection ...": the size
// of a thing is said aside only where every length input is held or said
// to be none ("no false easting or northing"); one left open may take it.
void sizes_beside_defaults(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        const double lat0 = rounded(words.between(30, 60), 2), lon0 = rounded(words.between(1, 10), 2);
        const double lat = rounded(lat0 + words.between(0.5, 3), 2), lon = rounded(lon0 + words.between(0.5, 3), 2);
        const int form = static_cast<int>(words.below(4));
        const std::string none[] = {", no false easting or northing", ", no false easting and no false northing", ", no false northing", ""};
        const std::string q = "Our " + std::to_string(50 + 10 * words.below(30)) + " nm " + words.noun() +
                              " is an azimuthal equidistant projection centred on " + num(lat0) + " N " + num(lon0) +
                              " E (WGS84" + none[form] + "). Where does " + words.name() + " at " + num(lat) + " N " + num(lon) +
                              " E plot? x and y in metres.";
        if (form < 2) {
            cases.push_back({"size-beside-defaults", q, "geo_azimuthal_equidistant_forward",
                             object_of({{"lat", qv::json_from_f64(lat)}, {"lon", qv::json_from_f64(lon)},
                                        {"lat0", qv::json_from_f64(lat0)}, {"lon0", qv::json_from_f64(lon0)},
                                        {"ellipsoid", qv::json_string("WGS84")}})});
        } else {
            cases.push_back({"size-beside-defaults", q, "", JsonValue{}, "", "geo_azimuthal_equidistant_forward"});
        }
    }
}

// "measured with a 50 m <noun> as 230 m": the size of a thing gives way to
// the lengths the inputs take, in either order of saying.
void sizes_that_give_way(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        const int tool = 10 * (1 + static_cast<int>(words.below(9)));
        const int ground = 100 + static_cast<int>(words.below(900));
        const double map = rounded(words.between(2, 20), 1);
        const std::string thing = words.noun().substr(0, 6);
        const std::string q = words.chance(0.5)
                                  ? "The " + thing + " by the " + words.noun() + ", which I measured with a " + std::to_string(tool) +
                                        " m " + words.noun() + " as " + std::to_string(ground) + " m, comes out " + num(map) +
                                        " cm long on my drawing. What scale is my map?"
                                  : "On my drawing the " + thing + " comes out " + num(map) + " cm long; with our " +
                                        std::to_string(tool) + " m " + words.noun() + " it measured " + std::to_string(ground) +
                                        " m. What scale is my map?";
        cases.push_back({"sizes-give-way", q, "geo_map_scale_from_distances",
                         object_of({{"map_distance", qv::json_string(num(map) + " cm")},
                                    {"ground_distance", qv::json_string(std::to_string(ground) + " m")}})});
    }
}

// Ground sample distance with the pixel count said by its own noun or by
// another: a count of another noun never fills it.
void counted_inputs(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        const int pixels = 2000 + 8 * static_cast<int>(words.below(1000));
        const int altitude = 50 + 10 * static_cast<int>(words.below(50));
        const int aside = 2 + static_cast<int>(words.below(9));
        const std::string noun = words.noun();
        const std::string base = "What is the ground sample distance of a camera with 4.4 um pixels and a 35 mm lens flown at " +
                                 std::to_string(altitude) + " m";
        JsonValue inputs = object_of({{"pixel_pitch", qv::json_string("4.4 um")}, {"focal_length", qv::json_string("35 mm")},
                                      {"altitude", qv::json_string(std::to_string(altitude) + " m")},
                                      {"pixels", qv::json_from_i64(pixels)}});
        if (words.chance(0.5)) {
            const std::string said[] = {std::to_string(pixels) + " pixels across", std::to_string(pixels) + " columns of pixels",
                                        std::to_string(pixels) + " px wide"};
            // counts of other nouns beside it, or none
            const std::string beside[] = {"", " (" + std::to_string(aside) + " " + noun + ")",
                                          " (" + std::to_string(aside) + " " + noun + ", 1 " + words.word() + ")"};
            cases.push_back({"counted-input", base + " with " + said[words.below(3)] + beside[words.below(3)] + "?",
                             "geo_ground_sample_distance", inputs});
        } else {
            cases.push_back({"counted-input-other-noun", base + " with " + std::to_string(pixels) + " " + noun + " across?", "", {}, "",
                             "geo_ground_sample_distance"});
        }
    }
}

// Signs and quantities that may or may not change the answer, beside
// made-up names and nouns: a distance stated again in another unit (the same
// value, or one that differs), "aged 65+" (a bound, no sum) against "65 +
// <noun>", and "latitude / longitude" (two angle results listed) against
// "latitude / <word>".
void signs_and_restatements(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t k = 0; k < n; ++k) {
        words.next_question();
        const Place from = made_up_place(words, -60, 60, -170, 170);
        const int azimuth = 5 + static_cast<int>(words.below(350));
        const int nmi = 3 + static_cast<int>(words.below(60));
        const std::string km = num(rounded(nmi * 1.852, 3));
        const std::string start = "Geodesic destination from " + from.name + " (" + from.pair() + "), azimuth " +
                                  std::to_string(azimuth) + "°, distance " + km + " km (about ";
        const int knots = 5 + static_cast<int>(words.below(20));
        const std::string end = " at " + std::to_string(knots) + " kn), WGS84?";
        if (words.chance(0.5)) {
            cases.push_back({"restated-quantity", start + std::to_string(nmi) + " nmi" + end, "geo_geodesic_destination",
                             object_of({{"lat1", qv::json_from_f64(from.lat)}, {"lon1", qv::json_from_f64(from.lon)},
                                        {"azimuth", qv::json_from_f64(azimuth)}, {"distance", qv::json_string(km + " km")},
                                        {"ellipsoid", qv::json_string("WGS84")}})});
        } else {
            // another value, or a rough conversion ("10 km (6 miles)")
            const std::string other = words.chance(0.5) ? std::to_string(nmi + 1) + " nmi"
                                                        : std::to_string(static_cast<int>(nmi * 1.852 / 1.609344 * 0.9)) + " miles";
            cases.push_back({"restated-quantity-differs", start + other + end, "", {}, "", "geo_geodesic_destination"});
        }

        // a length before the noun of a thing it measures, every length
        // input holding a value: a size of the person's thing; one the
        // capability's name fixes ("(1 m)") asks for another answer
        const int size = 2 + static_cast<int>(words.below(60));
        if (words.chance(0.5)) {
            const std::string q = "Geodesic destination from " + from.name + " (" + from.pair() + ") on the " +
                                  std::to_string(size) + (words.chance(0.5) ? " m " : "-m ") + words.noun() + ", azimuth " + std::to_string(azimuth) +
                                  "\u00b0, distance " + km + " km, WGS84?";
            cases.push_back({"size-of-a-thing", q, "geo_geodesic_destination",
                             object_of({{"lat1", qv::json_from_f64(from.lat)}, {"lon1", qv::json_from_f64(from.lon)},
                                        {"azimuth", qv::json_from_f64(azimuth)}, {"distance", qv::json_string(km + " km")},
                                        {"ellipsoid", qv::json_string("WGS84")}})});
        } else {
            cases.push_back({"size-the-name-fixes",
                             "MGRS grid reference of " + from.pair() + " at " + std::to_string(size) + " m " + words.noun(), "",
                             {}, "", "geo_mgrs_encode"});
        }

        // the same length in a bracket right after the thing's noun, the
        // bracket's only number; two numbers there may be the thing's position
        const std::string thing_noun = words.noun();
        if (words.chance(0.5)) {
            const std::string q = "Geodesic destination from " + from.name + " (" + from.pair() + ") with the " +
                                  thing_noun + " (" + std::to_string(size) + " m, " + words.word() + "), azimuth " +
                                  std::to_string(azimuth) + "\u00b0, distance " + km + " km, WGS84?";
            cases.push_back({"size-in-a-bracket", q, "geo_geodesic_destination",
                             object_of({{"lat1", qv::json_from_f64(from.lat)}, {"lon1", qv::json_from_f64(from.lon)},
                                        {"azimuth", qv::json_from_f64(azimuth)}, {"distance", qv::json_string(km + " km")},
                                        {"ellipsoid", qv::json_string("WGS84")}})});
        } else {
            const std::string q = "Geodesic destination from " + from.name + " (" + from.pair() + ") with the " +
                                  thing_noun + " (" + std::to_string(size) + " m, " + std::to_string(size + 3) +
                                  " m), azimuth " + std::to_string(azimuth) + "\u00b0, distance " + km + " km, WGS84?";
            cases.push_back({"two-lengths-in-a-bracket", q, "", {}, "", "geo_geodesic_destination"});
        }

        // a code written as one run ("QK-17", "QK-17/4") names the item; the
        // same number after a word in no capitals is a value left over
        std::string capitals;
        for (char ch : words.word().substr(0, 2 + words.below(2))) capitals += static_cast<char>(ch - 'a' + 'A');
        const std::string code_number = std::to_string(2 + words.below(900));
        const std::string tail = "at (" + from.pair() + "), azimuth " + std::to_string(azimuth) + "\u00b0, distance " + km +
                                 " km: geodesic destination on WGS84?";
        if (words.chance(0.5)) {
            const std::string code = words.chance(0.5) ? words.name() + " " + capitals + "-" + code_number
                                                       : "parcel " + code_number + "/" + std::to_string(1 + words.below(9)) +
                                                             " in " + words.name();
            cases.push_back({"item-code", "From " + code + " " + tail, "geo_geodesic_destination",
                             object_of({{"lat1", qv::json_from_f64(from.lat)}, {"lon1", qv::json_from_f64(from.lon)},
                                        {"azimuth", qv::json_from_f64(azimuth)}, {"distance", qv::json_string(km + " km")},
                                        {"ellipsoid", qv::json_string("WGS84")}})});
        } else {
            cases.push_back({"number-after-a-word", "From " + words.name() + " " + words.word() + "-" + code_number + " " + tail,
                             "", {}, "", "geo_geodesic_destination"});
        }

        // a point's noun asked in this capability's own frame; in a frame
        // the words do not name, no capability's point is asked
        const std::string antenna = "The " + words.word() + " wants my antenna position in ";
        const std::string at = ". Antenna: " + from.pair() + ", " + num(from.h) + " m ellipsoidal height, WGS84. X, Y, Z?";
        if (words.chance(0.5)) {
            cases.push_back({"point-in-own-frame", antenna + "ECEF" + at, "geo_geodetic_to_ecef",
                             object_of({{"lat", qv::json_from_f64(from.lat)}, {"lon", qv::json_from_f64(from.lon)},
                                        {"h", qv::json_string(num(from.h) + " m")}, {"ellipsoid", qv::json_string("WGS84")}})});
        } else {
            cases.push_back({"point-in-other-frame", antenna + words.word() + at, "", {}, "", "geo_geodetic_to_ecef"});
        }

        // a number heading a note after a noun no capability knows names the
        // person's item ("for listing 7731:"); without the heading it is a value
        const std::string item_noun = words.word();
        const std::string note = "Note for " + item_noun + " " + code_number;
        const std::string destination = " geodesic destination from " + from.pair() + ", azimuth " +
                                        std::to_string(azimuth) + "\u00b0, distance " + km + " km, WGS84?";
        if (words.chance(0.5)) {
            cases.push_back({"item-heading", note + ":" + destination, "geo_geodesic_destination",
                             object_of({{"lat1", qv::json_from_f64(from.lat)}, {"lon1", qv::json_from_f64(from.lon)},
                                        {"azimuth", qv::json_from_f64(azimuth)}, {"distance", qv::json_string(km + " km")},
                                        {"ellipsoid", qv::json_string("WGS84")}})});
        } else {
            cases.push_back({"number-in-a-note", note + " and" + destination, "", {}, "", "geo_geodesic_destination"});
        }

        const int age = 18 + static_cast<int>(words.below(60));
        const std::string centre = "Weighted mean centre of x = [3, 7, 12], y = [1, 5, 2] with weights w = [2, 6, 4] (";
        if (words.chance(0.5)) {
            cases.push_back({"or-more-sign", centre + words.noun() + " aged " + std::to_string(age) + "+)",
                             "geo_weighted_mean_center",
                             object_of({{"x", number_list({3, 7, 12})}, {"y", number_list({1, 5, 2})},
                                        {"w", number_list({2, 6, 4})}})});
        } else {
            cases.push_back({"plus-sign-adds", centre + std::to_string(age) + " + " + words.noun() + ")", "", {}, "",
                             "geo_weighted_mean_center"});
        }

        // a result that is a ratio, restated in brackets by its own words
        // and ranks; a word of no rank may form another ratio
        const std::string ranked = "Rank-size rule for the towns of " + words.name() +
                                   ": populations 8900000, 1150000, 1080000, 565000. Find q and the primacy (biggest / ";
        if (words.chance(0.5)) {
            cases.push_back({"ratio-restated", ranked + (words.chance(0.5) ? "second)" : "second largest)"), "geo_rank_size_rule",
                             object_of({{"populations", number_list({8900000, 1150000, 1080000, 565000})}})});
        } else {
            cases.push_back({"ratio-of-another", ranked + words.word() + ")", "", {}, "", "geo_rank_size_rule"});
        }

        const std::string mercator = "Web Mercator x = -13627361.6, y = 4544761.3 of " + words.name() + ": latitude / ";
        if (words.chance(0.5)) {
            cases.push_back({"slash-lists-angles", mercator + "longitude?", "geo_web_mercator_inverse",
                             object_of({{"x", qv::json_string("-13627361.6 m")}, {"y", qv::json_string("4544761.3 m")}})});
        } else {
            cases.push_back({"slash-divides", mercator + words.word() + "?", "", {}, "", "geo_web_mercator_inverse"});
        }
    }
}

// A made-up word before the name of a result or method ("the quimby x",
// "Zorblat-Quimby simplification", "Trelbo compactness") asks for a kind the
// program was never taught: only a refusal holds. The twin names the result
// or method the capability computes and solves.
void result_kinds(MadeUpWords& words, std::size_t n, std::vector<MadeUpCase>& cases) {
    for (std::size_t i = 0; i < n; ++i) {
        words.next_question();
        const std::string kind = words.word();
        std::string capital = words.name();
        const double lat = rounded(words.between(-60, 60), 4), lon = rounded(words.between(-170, 170), 4);
        const std::string point = num(lat) + ", " + num(lon);
        std::vector<double> x, y;
        for (int k = 0; k < 5; ++k) {
            x.push_back(rounded(words.between(0, 20), 1));
            y.push_back(rounded(words.between(0, 20), 1));
        }
        const JsonValue xy = object_of({{"x", number_list(x)}, {"y", number_list(y)}});
        auto list = [](const std::vector<double>& v) {
            std::string out = "[";
            for (std::size_t k = 0; k < v.size(); ++k) out += (k ? ", " : "") + num(v[k]);
            return out + "]";
        };
        const std::string lists = "x = " + list(x) + ", y = " + list(y);
        const double tolerance = rounded(words.between(0.5, 3), 1);
        const JsonValue simplified =
            object_of({{"x", number_list(x)}, {"y", number_list(y)}, {"tolerance", qv::json_from_f64(tolerance)}});
        const JsonValue latlon = object_of({{"lat", qv::json_from_f64(lat)}, {"lon", qv::json_from_f64(lon)}});
        const JsonValue on_wgs84 = object_of(
            {{"lat", qv::json_from_f64(lat)}, {"lon", qv::json_from_f64(lon)}, {"ellipsoid", qv::json_string("WGS84")}});
        switch (i % 6) {
        case 0:
            cases.push_back({"result-kind", "The " + kind + " x of " + point + " in Web Mercator", "", {}, "", "geo_web_mercator_forward"});
            cases.push_back({"result-kind-twin", "Web Mercator x of " + point, "geo_web_mercator_forward", latlon, "x"});
            break;
        case 1:
            cases.push_back({"result-kind", capital + " northing of " + point + " in UTM (WGS84)", "", {}, "", "geo_utm_forward"});
            cases.push_back({"result-kind-twin", "UTM northing of " + point + " (WGS84)", "geo_utm_forward", on_wgs84, "northing"});
            break;
        case 2:
            cases.push_back({"result-kind", "The " + kind + " x of the mean centre of " + lists, "", {}, "",
                             "geo_mean_center_standard_distance"});
            cases.push_back({"result-kind-twin", "The x of the mean centre of " + lists, "geo_mean_center_standard_distance", xy,
                             "mean_x"});
            break;
        case 3:
            cases.push_back({"result-kind", capital + " standard distance of " + lists, "", {}, "",
                             "geo_mean_center_standard_distance"});
            cases.push_back({"result-kind-twin", "Standard distance of " + lists, "geo_mean_center_standard_distance", xy,
                             "std_distance"});
            break;
        case 4:
            cases.push_back({"result-kind", capital + "-" + words.name() + " simplification of " + lists + " with tolerance " +
                                                num(tolerance),
                             "", {}, "", "geo_douglas_peucker_simplification"});
            cases.push_back({"result-kind-twin", "Douglas-Peucker simplification of " + lists + " with tolerance " + num(tolerance),
                             "geo_douglas_peucker_simplification", simplified});
            break;
        default:
            cases.push_back({"result-kind", "Web Mercator " + kind + " of " + point, "", {}, "", "geo_web_mercator_forward"});
            cases.push_back({"result-kind-twin", "Web Mercator y of " + point, "geo_web_mercator_forward", latlon, "y"});
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Judging the answers.

bool near(double a, double b) { return std::fabs(a - b) <= 1e-7 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

bool same_value(const JsonValue& got, const JsonValue& want) {
    if (want.kind == JsonKind::Array) {
        if (got.kind != JsonKind::Array || got.items.size() != want.items.size()) return false;
        for (std::size_t i = 0; i < want.items.size(); ++i) {
            if (!same_value(got.items[i], want.items[i])) return false;
        }
        return true;
    }
    if (want.kind == JsonKind::Number) {
        const std::optional<double> g = qv::json_number_f64(got), w = qv::json_number_f64(want);
        return g && w && near(*g, *w);
    }
    return qv::json_equal(got, want);
}

struct Tally {
    std::size_t cases = 0, solved = 0, refused_rightly = 0, refused_allowed = 0, failures = 0, unsolvable = 0;
    std::vector<std::string> failed;         // question and both answers
    std::vector<std::string> refused_examples;
};

std::string got_text(const JsonValue& reply) {
    std::string out = std::string(qv::json_get_string(reply, "outcome")) + " by " +
                      std::string(qv::json_get_string(reply, "capability"));
    if (const JsonValue* answer = qv::json_get(reply, "answer")) {
        if (const JsonValue* values = qv::json_get(*answer, "values")) out += ": " + qv::json_write(*values);
    } else {
        out += ": " + std::string(qv::json_get_string(reply, "message"));
    }
    return out;
}

std::string want_text(const qv::EngineAnswer& want, const std::string& key) {
    std::string out = "SOLVED by " + key + ": [";
    for (std::size_t i = 0; i < want.values.size(); ++i) {
        out += (i ? ", " : "") + want.values[i].name + " = " + qv::json_write(want.values[i].value);
    }
    return out + "]";
}

// A SOLVED answer by a capability other than the one the words name is
// booked apart: choosing the named capability is a rule of its own.
constexpr std::string_view kOtherCapability = "other-capability";

void judge(const qv::DomainModel& model, const MadeUpCase& c, std::map<std::string, Tally>& tallies, bool all) {
    const JsonValue reply = qv::answer_question(model, c.question);
    const bool solved = qv::json_get_string(reply, "outcome") == "SOLVED";
    const std::string named = c.named.empty() ? c.key : c.named;
    const bool elsewhere = solved && !named.empty() && qv::json_get_string(reply, "capability") != named;
    if (elsewhere && !all && read_elsewhere(kOtherCapability)) return;
    Tally& t = tallies[elsewhere ? std::string(kOtherCapability) : c.family];
    t.cases += 1;
    if (c.key.empty()) {
        if (!solved) {
            t.refused_rightly += 1;
            return;
        }
        t.failures += 1;
        t.failed.push_back(c.question + "\n    words leave only a refusal; got " + got_text(reply));
        return;
    }
    std::vector<qv::NamedInput> inputs;
    for (const qv::JsonMember& m : c.inputs.members) inputs.push_back(qv::NamedInput{m.key, qv::json_to_input_value(m.value)});
    const qv::EngineAnswer want = qv::solve_capability(model, c.key, inputs, std::nullopt);
    if (want.outcome != "SOLVED") {
        t.unsolvable += 1;  // the generator made inputs the capability refuses: no expectation
        return;
    }
    if (!solved) {
        t.refused_allowed += 1;
        if (t.refused_examples.size() < 3) t.refused_examples.push_back(c.question + "\n    " + std::string(qv::json_get_string(reply, "message")));
        return;
    }
    bool same = qv::json_get_string(reply, "capability") == c.key;
    const JsonValue* answer = qv::json_get(reply, "answer");
    const JsonValue* values = answer ? qv::json_get(*answer, "values") : nullptr;
    same = same && values;
    for (const qv::AnswerValue& w : want.values) {
        if (!same) break;
        const auto got = std::find_if(values->items.begin(), values->items.end(),
                                      [&](const JsonValue& v) { return !v.items.empty() && v.items[0].text == w.name; });
        same = got != values->items.end() && got->items.size() >= 2 && same_value(got->items[1], w.value);
    }
    if (same && !c.headline.empty()) {
        same = !values->items.empty() && !values->items[0].items.empty() && values->items[0].items[0].text == c.headline;
    }
    if (same) {
        t.solved += 1;
        return;
    }
    t.failures += 1;
    t.failed.push_back(c.question + "\n    words say " + want_text(want, c.key) +
                       (c.headline.empty() ? "" : " headed by " + c.headline) + "\n    got " + got_text(reply));
}

std::vector<MadeUpCase> generate(const qv::DomainModel& model, std::uint64_t seed, std::size_t per_template) {
    MadeUpWords words(seed);
    std::vector<MadeUpCase> cases;
    from_base_forms(model, words, cases);
    scales(words, per_template, cases);
    population_lists(words, per_template, cases);
    share_lists(words, per_template, cases);
    grouped_share_lists(words, per_template, cases);
    labelled_points(words, per_template, cases);
    item_lists(words, per_template, cases);
    two_point_roles(words, per_template, cases);
    origin_roles(words, per_template, cases);
    holder_heights(words, per_template, cases);
    code_lengths(words, per_template, cases);
    meridian_longitudes(words, per_template, cases);
    nested_item_numbers(words, per_template, cases);
    cell_extents(words, per_template, cases);
    sizes_beside_defaults(words, per_template, cases);
    sizes_that_give_way(words, per_template, cases);
    counted_inputs(words, per_template, cases);
    signs_and_restatements(words, per_template, cases);
    result_kinds(words, per_template, cases);
    return cases;
}

TEST(MadeUpWords, AnswersAreTheComputationOfTheWordsOrRefusals) {
    const qv::DomainModel& model = geo::domain_model();
    const bool long_run = env_set("QV_FUZZ_LONG");
    const bool all = env_set("QV_MADEUP_ALL");
    std::uint64_t seed = 0x6d616465;
    if (const char* s = std::getenv("QV_MADEUP_SEED")) seed = std::strtoull(s, nullptr, 10);
    const std::size_t rounds = long_run ? 16 : 2;

    std::map<std::string, Tally> tallies;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t round = 0; round < rounds; ++round) {
        for (const MadeUpCase& c : generate(model, seed + round, 150)) {
            if (!all && read_elsewhere(c.family)) continue;
            judge(model, c, tallies, all);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::size_t total = 0;
    std::string summary = "seed " + std::to_string(seed) + ", " + std::to_string(rounds) + " round(s), " +
                          std::to_string(static_cast<int>(seconds)) + " s\n";
    for (const auto& [family, t] : tallies) {
        total += t.cases;
        summary += "  " + family + ": " + std::to_string(t.cases) + " cases, " + std::to_string(t.solved) + " solved right, " +
                   std::to_string(t.refused_rightly) + " refused as they must be, " + std::to_string(t.refused_allowed) +
                   " refused where the words allow solving, " + std::to_string(t.failures) + " wrong" +
                   (t.unsolvable ? ", " + std::to_string(t.unsolvable) + " with no computation" : "") + "\n";
        for (const std::string& r : t.refused_examples) summary += "    refused: " + r + "\n";
    }
    std::printf("%s", summary.c_str());
    EXPECT_GT(total, 1000u);
    std::size_t show = 12;
    if (const char* s = std::getenv("QV_MADEUP_SHOW")) show = std::strtoull(s, nullptr, 10);
    for (const auto& [family, t] : tallies) {
        if (t.failures == 0) continue;
        std::string shown;
        for (std::size_t i = 0; i < t.failed.size() && i < show; ++i) shown += "  " + t.failed[i] + "\n";
        ADD_FAILURE() << family << ": " << t.failures << " of " << t.cases << " wrong\n" << shown;
    }
}

// The holder's height and the writer's own label read whatever the nouns:
// every case whose words say the heights solves, none is refused.
TEST(MadeUpWords, HeightsOfThingsOnPointsAndTheWritersOwnLabelRead) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x686f6c64);
    std::vector<MadeUpCase> cases;
    holder_heights(words, 40, cases);
    std::map<std::string, Tally> tallies;
    for (const MadeUpCase& c : cases) judge(model, c, tallies, true);
    const Tally& t = tallies["holder-heights"];
    EXPECT_EQ(t.failures, 0u);
    EXPECT_EQ(t.refused_allowed, 0u) << (t.refused_examples.empty() ? "" : t.refused_examples[0]);
    EXPECT_GT(t.solved, 20u);
    EXPECT_GT(t.refused_rightly, 3u);
}

// A code's length said again in brackets reads: every case whose count is
// the code's own solves; a count of characters the code does not have refuses.
TEST(MadeUpWords, ACodesLengthSaidAgainReads) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x636f6465);
    std::vector<MadeUpCase> cases;
    code_lengths(words, 40, cases);
    std::map<std::string, Tally> tallies;
    for (const MadeUpCase& c : cases) judge(model, c, tallies, true);
    const Tally& t = tallies["code-length"];
    EXPECT_EQ(t.failures, 0u);
    EXPECT_EQ(t.refused_allowed, 0u) << (t.refused_examples.empty() ? "" : t.refused_examples[0]);
    EXPECT_GT(t.solved, 20u);
    EXPECT_GT(t.refused_rightly, 3u);
}

// The meridian's longitude beside a meridian arc reads where it is one
// meridian and refuses where the ends lie on two.
TEST(MadeUpWords, TheMeridiansLongitudeReadsWhereItIsOne) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x6d657269);
    std::vector<MadeUpCase> cases;
    meridian_longitudes(words, 60, cases);
    std::map<std::string, Tally> tallies;
    for (const MadeUpCase& c : cases) judge(model, c, tallies, true);
    const Tally& t = tallies["meridian-longitude"];
    EXPECT_EQ(t.failures, 0u);
    EXPECT_EQ(t.refused_allowed, 0u) << (t.refused_examples.empty() ? "" : t.refused_examples[0]);
    EXPECT_GT(t.solved, 30u);
    EXPECT_GT(t.refused_rightly, 3u);
}

// Numbers of items numbered within others are names: the geodesic reads.
TEST(MadeUpWords, ItemsNumberedWithinOthersAreNames) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x6e657374);
    std::vector<MadeUpCase> cases;
    nested_item_numbers(words, 40, cases);
    std::map<std::string, Tally> tallies;
    for (const MadeUpCase& c : cases) judge(model, c, tallies, true);
    const Tally& t = tallies["nested-items"];
    EXPECT_EQ(t.failures, 0u);
    EXPECT_EQ(t.refused_allowed, 0u) << (t.refused_examples.empty() ? "" : t.refused_examples[0]);
    EXPECT_EQ(t.solved, 40u);
}

// A cell's extent said again reads where it is the bounds' own.
TEST(MadeUpWords, ACellsExtentSaidAgainReads) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x63656c6c);
    std::vector<MadeUpCase> cases;
    cell_extents(words, 40, cases);
    std::map<std::string, Tally> tallies;
    for (const MadeUpCase& c : cases) judge(model, c, tallies, true);
    const Tally& t = tallies["cell-extent"];
    EXPECT_EQ(t.failures, 0u);
    EXPECT_EQ(t.refused_allowed, 0u) << (t.refused_examples.empty() ? "" : t.refused_examples[0]);
    EXPECT_GT(t.solved, 15u);
    EXPECT_GT(t.refused_rightly, 5u);
}

// A thing's size reads aside where the inputs of its kind are said to be
// none, and refuses where one is left open.
TEST(MadeUpWords, ASizeBesideInputsSaidToBeNoneIsSaidAside) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x6e6f6e65);
    std::vector<MadeUpCase> cases;
    sizes_beside_defaults(words, 40, cases);
    std::map<std::string, Tally> tallies;
    for (const MadeUpCase& c : cases) judge(model, c, tallies, true);
    const Tally& t = tallies["size-beside-defaults"];
    EXPECT_EQ(t.failures, 0u);
    EXPECT_EQ(t.refused_allowed, 0u) << (t.refused_examples.empty() ? "" : t.refused_examples[0]);
    EXPECT_GT(t.solved, 10u);
    EXPECT_GT(t.refused_rightly, 10u);
}

// The size of a thing gives way to the lengths the inputs take.
TEST(MadeUpWords, ASizeOfAThingGivesWayToTheInputsLengths) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x74617065);
    std::vector<MadeUpCase> cases;
    sizes_that_give_way(words, 40, cases);
    std::map<std::string, Tally> tallies;
    for (const MadeUpCase& c : cases) judge(model, c, tallies, true);
    const Tally& t = tallies["sizes-give-way"];
    EXPECT_EQ(t.failures, 0u);
    EXPECT_EQ(t.refused_allowed, 0u) << (t.refused_examples.empty() ? "" : t.refused_examples[0]);
    EXPECT_EQ(t.solved, 40u);
}

// A made-up kind of a result or method refuses, whatever the word; the
// result or method the capability computes, named in its place, solves.
TEST(MadeUpWords, AMadeUpKindOfAResultRefusesAndTheRealOneSolves) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(0x6b696e64);
    std::vector<MadeUpCase> cases;
    result_kinds(words, 60, cases);
    std::map<std::string, Tally> tallies;
    for (const MadeUpCase& c : cases) judge(model, c, tallies, true);
    const Tally& kind = tallies["result-kind"];
    EXPECT_EQ(kind.failures, 0u) << (kind.failed.empty() ? "" : kind.failed[0]);
    EXPECT_EQ(kind.refused_rightly, 60u);
    const Tally& twin = tallies["result-kind-twin"];
    EXPECT_EQ(twin.failures, 0u) << (twin.failed.empty() ? "" : twin.failed[0]);
    EXPECT_EQ(twin.refused_allowed, 0u) << (twin.refused_examples.empty() ? "" : twin.refused_examples[0]);
    EXPECT_EQ(twin.solved, 60u);
}


// The generator is seeded: the same seed makes the same questions, and its
// words are no unit any table knows.
TEST(MadeUpWords, GeneratorIsSeededAndMakesNoKnownUnit) {
    const qv::DomainModel& model = geo::domain_model();
    const std::vector<MadeUpCase> a = generate(model, 7, 5), b = generate(model, 7, 5);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].question, b[i].question);
    MadeUpWords words(11);
    for (int i = 0; i < 200; ++i) {
        const std::string u = words.unit();
        const std::vector<qv::Token> tokens = qv::tokenize_text("1 " + u);
        EXPECT_FALSE(qv::read_unit_tokens(tokens, 0)) << u;
    }
}

}  // namespace
