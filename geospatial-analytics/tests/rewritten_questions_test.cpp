// Each question of data/rewrite_templates.json is asked as written, then
// again with one of its values rewritten in another notation of the same
// value (rewrite_notations.hpp). A rewrite must give the base answer (the
// same capability and the same values within 1e-7) or be refused: a reader
// that reads a notation wrong answers another SOLVED value, which is worse
// than a refusal. Rewrites that do not settle the value (a sign with a
// hemisphere letter, a magnetic bearing) must be refused. A point written as
// a latitude and a longitude is also asked longitude first, with that order
// declared before it: it must give the base answer or a refusal.
//
// The default run tries a share of the rewrites of each template, every
// notation of every kind among them; QV_FUZZ_LONG=1 tries them all.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/data_path.hpp"
#include "geospatial-analytics/tests/rewrite_notations.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/engine/engine.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::Rewrite;

// Every number within 1e-7 (relative, and absolute near zero), texts alike.
bool same_value(const qv::JsonValue& a, const qv::JsonValue& b) {
    // The tolerance scales with the larger magnitude but has a floor of 1e-7: two values near
    // 6862035 may differ by about 0.69, while 0 and 5e-8 still agree. The floor of 1.0 inside max
    // keeps results near zero from being held to a tolerance that shrinks with them. A NaN on
    // either side fails the comparison, so it counts as a difference.
    if (a.kind == qv::JsonKind::Number && b.kind == qv::JsonKind::Number) {
        const double x = *qv::json_number_f64(a), y = *qv::json_number_f64(b);
        return std::fabs(x - y) <= 1e-7 * std::max({1.0, std::fabs(x), std::fabs(y)});
    }
    // From here at least one side is not a number, so a number against a text, or an array against
    // a scalar, is a difference and not something to convert.
    if (a.kind != b.kind) return false;
    // Arrays are compared element by element through this same function, so lists and matrices
    // nested to any depth keep the numeric tolerance at their leaves. Order matters: [1, 2] and
    // [2, 1] differ.
    if (a.kind == qv::JsonKind::Array) {
        if (a.items.size() != b.items.size()) return false;
        for (std::size_t i = 0; i < a.items.size(); ++i) {
            if (!same_value(a.items[i], b.items[i])) return false;
        }
        return true;
    }
    // What is left is compared by its written form, so no tolerance applies here: a number held
    // inside an object has to be written identically on both sides.
    return qv::json_write(a) == qv::json_write(b);
}

// What differs between two SOLVED replies: the capability, or the first
// output whose value differs; empty when they agree. Outputs are matched by
// name: the asked one leads, so a rewording may list them in another order.
std::string answer_difference(const qv::JsonValue& base, const qv::JsonValue& got) {
    // The capability is compared first because outputs of two different procedures are not
    // comparable, even if their numbers happen to agree.
    if (qv::json_get_string(base, "capability") != qv::json_get_string(got, "capability")) {
        return "read by " + std::string(qv::json_get_string(got, "capability"));
    }
    // Both replies must be SOLVED ones: the answer member is dereferenced without a check, and
    // callers test the outcome of each reply before they get here.
    const qv::JsonValue* a = qv::json_get(*qv::json_get(base, "answer"), "values");
    const qv::JsonValue* b = qv::json_get(*qv::json_get(got, "answer"), "values");
    // Equal counts are required because the loop below walks the base outputs alone; without this
    // test an extra output in the reply would go unnoticed.
    if (!a || !b || a->items.size() != b->items.size()) return "other outputs";
    for (const qv::JsonValue& x : a->items) {
        // Each entry is an array that starts with the output's name and its value. A shorter one
        // cannot be compared, so it is reported as a difference and not skipped.
        if (x.items.size() < 2) return "other outputs";
        const qv::JsonValue* y = nullptr;
        for (const qv::JsonValue& candidate : b->items) {
            // The scan does not stop at the first match, so if a name were repeated in the reply,
            // its last entry would be the one compared.
            if (candidate.items.size() >= 2 && candidate.items[0].text == x.items[0].text) y = &candidate;
        }
        if (!y) return "other outputs";
        if (!same_value(x.items[1], y->items[1])) {
            // The message gives the rewrite's value first and the base value second, for example
            // "distance = 12 instead of 10".
            return x.items[0].text + " = " + qv::json_write(y->items[1]) + " instead of " + qv::json_write(x.items[1]);
        }
    }
    return {};
}

// The variable must be exactly "1". Unset, empty, "0" or "true" all give the default run.
bool long_run() {
    const char* v = std::getenv("QV_FUZZ_LONG");
    return v && std::strcmp(v, "1") == 0;
}

// The tally of one ask_rewrites run. That function makes no assertions itself; each test picks the
// lists it cares about and asserts that they are empty, so a failure shows all offending questions
// at once.
struct Findings {
    // Counts base questions as well as rewrites, and refused replies as well as solved ones.
    std::size_t asked = 0;
    std::size_t templates = 0;
    // Holds the key of each template read, including those whose base question fails to solve;
    // such failures are listed in unsolved_bases instead.
    std::set<std::string> keys;
    std::vector<std::string> unsolved_bases;
    std::vector<std::string> wrong;           // another SOLVED value
    std::vector<std::string> not_refused;     // a contradictory rewrite solved
};

// Copies the outcome into a string, so the result does not depend on the lifetime of the reply.
std::string outcome_of(const qv::JsonValue& reply) { return std::string(qv::json_get_string(reply, "outcome")); }

// A point written "{i}, {j}" with latitude and longitude slots, rewritten
// longitude first with the order declared before it: "(lon, lat) = (2.35,
// 48.85)", "(x, y): 2.35, 48.85", "(E, N) 2.35, 48.85".
struct DeclaredOrder {
    // A label for failure messages; it plays no part in what is asked.
    std::string notation;
    // The complete question with all slots filled in, ready to be asked as it is.
    std::string question;
};

// The texts must run parallel to the slots, one base text per slot in the same order. The result
// holds four questions for each matching point, and is empty when the template has none.
std::vector<DeclaredOrder> declared_pair_orders(std::string_view q, const qv::JsonValue& slots,
                                                const std::vector<std::string>& texts) {
    // In these forms {0} is the latitude and {1} the longitude, following the slot order, so
    // writing {1} first is what swaps them. With 48.85 and 2.35 the first form gives "(lon, lat) =
    // (2.35, 48.85)".
    static const char* const kForms[][2] = {
        {"(lon, lat) = ({1}, {0})", "declared (lon, lat) ="},
        {"(x, y): {1}, {0}", "declared (x, y):"},
        {"(E, N) = {1}, {0}", "declared (E, N) ="},
        {"(longitude, latitude): ({1}, {0})", "declared (longitude, latitude):"},
    };
    std::vector<DeclaredOrder> out;
    // The bound is written i + 1 < size and not i < size - 1, because the size is unsigned and the
    // subtraction would wrap around on an empty slot list.
    for (std::size_t i = 0; i + 1 < slots.items.size(); ++i) {
        if (qv::json_get_string(slots.items[i], "kind") != "lat" ||
            qv::json_get_string(slots.items[i + 1], "kind") != "lon") {
            continue;
        }
        // The bare pair as the template spells it, such as "{0}, {1}". A template that names its
        // coordinates, as in "lat {0}, lon {1}", does not contain this text and is passed over,
        // since a declared order in front of such labels would contradict them.
        const std::string pair = "{" + std::to_string(i) + "}, {" + std::to_string(i + 1) + "}";
        const std::size_t at = q.find(pair);
        if (at == std::string_view::npos) continue;
        for (const auto& form : kForms) {
            const std::string written = geo_test::render(form[0], {texts[i], texts[i + 1]});
            std::string escaped;  // the point's text stands in the template as it is
            // The form is already filled in, but it goes back into a template that is rendered
            // again. Doubling the braces makes render give them back as single characters and not
            // read them as slot references.
            for (char ch : written) {
                escaped += ch;
                if (ch == '{' || ch == '}') escaped += ch;
            }
            std::string rewritten(q);
            // The position was found in q, so the replacement works on a fresh copy for each form;
            // editing one shared string would shift the text under the next form. The other slots
            // keep their placeholders until the render call that follows.
            rewritten.replace(at, pair.size(), escaped);
            out.push_back({form[1], geo_test::render(rewritten, texts)});
        }
    }
    return out;
}

// Which rewrites a test asks (ctest runs each test in a process of its own).
enum class Asked { BasesOnly, SameValue, Contradictory };

// Asks every template, and those of its rewrites that `asked` selects.
Findings ask_rewrites(Asked asked) {
    Findings f;
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue templates = geo_test::load_json_file(geo_test::test_data_path("rewrite_templates.json"));
    // The default run tries one rewrite in `stride` of each slot, a
    // different share for each template, so that every notation is
    // still tried on some template of its kind.
    const std::size_t stride = long_run() ? 1 : 3;
    std::size_t turn = 0;
    for (const qv::JsonValue& t : templates.items) {
        ++f.templates;
        const std::string key(qv::json_get_string(t, "key"));
        // Recorded before the base question is asked, so a template that does not solve still
        // counts as covering its capability and shows up as one failure, not two.
        f.keys.insert(key);
        const std::string_view q = qv::json_get_string(t, "q");
        const qv::JsonValue& slots = *qv::json_get(t, "slots");
        std::vector<std::string> texts;
        for (const qv::JsonValue& slot : slots.items) texts.push_back(geo_test::base_text(slot));
        const std::string base_question = geo_test::render(q, texts);
        const qv::JsonValue base = qv::answer_question(model, base_question);
        ++f.asked;
        // Solving is not enough: the base must be read by the capability the template is written
        // for. Otherwise the rewrites would be compared with the answer to a different question.
        if (outcome_of(base) != "SOLVED" || qv::json_get_string(base, "capability") != key) {
            // The reply is cut to 400 characters to keep the failure list readable. The template's
            // rewrites are then skipped, because there is no base answer to hold them against.
            f.unsolved_bases.push_back(base_question + "\n    -> " + qv::json_write(base).substr(0, 400));
            continue;
        }
        for (std::size_t i = 0; i < slots.items.size(); ++i) {
            const std::vector<Rewrite> rewrites = geo_test::rewrites_of(slots.items[i]);
            for (std::size_t j = 0; j < rewrites.size(); ++j) {
                // A rewrite is kept when its must_refuse flag matches the requested kind.
                // BasesOnly drops them all, so that run asks one question per template.
                if (asked == Asked::BasesOnly || rewrites[j].must_refuse != (asked == Asked::Contradictory)) continue;
                // With a stride of 3, turn 0 tries rewrites 0, 3, 6, turn 1 tries 2, 5, 8 and turn
                // 2 tries 1, 4, 7. The index j counts rewrites of both kinds, so the share is
                // taken from the slot's whole list. A stride of 1 lets each one through.
                if ((j + turn) % stride != 0) continue;
                // One slot changes at a time and the others keep their base text, so a wrong
                // answer points to a single notation.
                std::vector<std::string> changed = texts;
                changed[i] = rewrites[j].text;
                const std::string question = geo_test::render(q, changed);
                const qv::JsonValue reply = qv::answer_question(model, question);
                ++f.asked;
                // A refusal is an accepted outcome for both kinds of rewrite, so there is nothing
                // to record.
                if (outcome_of(reply) != "SOLVED") continue;
                const std::string where = "[" + rewrites[j].notation + "] " + question;
                // For a contradictory rewrite any solved reply is a finding, even one that equals
                // the base answer: the text does not settle the value, so agreement would be a
                // guess.
                if (rewrites[j].must_refuse) {
                    f.not_refused.push_back(where + "\n    -> solved by " +
                                            std::string(qv::json_get_string(reply, "capability")));
                } else if (std::string why = answer_difference(base, reply); !why.empty()) {
                    f.wrong.push_back(where + "\n    -> " + why);
                }
            }
        }
        // Declared orders state the same point, so they belong to the same-value run. They are few
        // and are not thinned by the stride.
        if (asked == Asked::SameValue) {
            for (const DeclaredOrder& d : declared_pair_orders(q, slots, texts)) {
                const qv::JsonValue reply = qv::answer_question(model, d.question);
                ++f.asked;
                if (outcome_of(reply) != "SOLVED") continue;
                if (std::string why = answer_difference(base, reply); !why.empty()) {
                    f.wrong.push_back("[" + d.notation + "] " + d.question + "\n    -> " + why);
                }
            }
        }
        // Reached only for templates whose base solved, so the shares rotate over the templates
        // that really try rewrites.
        ++turn;
    }
    return f;
}

std::string listed(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "  " + line + "\n";
    return out;
}

// Pins the exact text of sample rewrites. The other tests accept a refusal, so a generator that
// wrote nonsense could pass them unnoticed; here its output is compared character by character.
TEST(RewrittenQuestions, RewritesStateTheSameValue) {
    struct Case {
        const char* slot;
        const char* notation;
        const char* text;
    };
    // Expected texts can be checked by hand. For -33.87 the fraction gives 0.87 * 60 = 52.2
    // minutes and 0.2 * 60 = 12 seconds, with S for the sign. 45 degrees is 45 / 360 * 6400 = 800
    // mils or 45 / 360 * 400 = 50 grads. 100000 m / 1852 is 53.9956803456 nmi, and 0.0508 m /
    // 0.0254 is 2 in. In the table with units, y = 2000 m is printed as 2 under a km header.
    const Case cases[] = {
        {R"({"kind": "lat", "value": -33.87})", "DMS with marks", "33°52'12\"S"},
        {R"({"kind": "lat", "value": -33.87})", "decimal minutes", "33°52.2'S"},
        {R"({"kind": "lon", "value": 0.12})", "minus sign and its own letter", "-0.12°E"},
        {R"({"kind": "lon", "value": -0.12})", "letter first", "W0.12"},
        {R"({"kind": "angle", "value": 45})", "mils", "800 mils"},
        {R"({"kind": "angle", "value": 45})", "grads", "50 grads"},
        {R"({"kind": "angle", "value": 45})", "leading zeros", "045"},
        {R"({"kind": "length", "value": 100000})", "in nmi", "53.9956803456 nmi"},
        {R"({"kind": "length", "value": 100000})", "thousands space", "100 000 m"},
        {R"({"kind": "length", "value": 0.0508})", "in in", "2 in"},
        {R"({"kind": "height", "value": -120})", "below the ellipsoid", "120 m below the ellipsoid"},
        {R"({"kind": "scale", "value": 250000})", "k suffix", "1:250k"},
        {R"({"kind": "scale", "value": 1000000})", "M suffix", "1:1M"},
        {R"({"kind": "scale", "value": 250000})", "thousands comma", "1:250,000"},
        {R"({"kind": "number", "value": 1500.5})", "thousands comma", "1,500.5"},
        {R"({"kind": "list", "value": [1200, 600, 45]})", "a count word after a run", "1.2, 0.6, 0.045 thousand"},
        {R"({"kind": "number", "input": "cutoff", "value": 6})", "a unit on a limit", "6000 m (lengths in km)"},
        {R"({"kind": "number", "input": "threshold", "value": 30})", "a unit on a limit, in hours over minutes",
         "0.5 hours (travel times in minutes)"},
        {R"({"kind": "matrix", "value": [[0, 1], [1, 0]]})", "rows by slashes", "0 1 / 1 0"},
        {R"({"kind": "utm", "value": {"zone": 56, "south": true, "band": "H"}})", "band letter", "56H"},
        {R"({"kind": "table", "value": {"columns": ["id", "x", "y"], "rows": [["A", 1, 2000], ["B", 3, 4000]], "lengths": [1, 2]}})",
         "header units in metres and kilometres", "id;x (m);y (km)\nA;1;2\nB;3;4\n"},
        {R"({"kind": "table", "value": {"columns": ["id", "x", "y"], "rows": [["A", 1, 2], ["B", 3, 4]], "lengths": [1, 2]}})",
         "total row", "id;x;y\nA;1;2\nB;3;4\nTotal;4;6\n"},
    };
    for (const Case& c : cases) {
        const qv::JsonValue slot = qv::json_parse(c.slot).value;
        // Stays in place if the generator offers no rewrite under that label, so a renamed
        // notation fails with a clear message and not with an empty text.
        std::string got = "(no such notation)";
        for (const Rewrite& r : geo_test::rewrites_of(slot)) {
            if (r.notation == c.notation) got = r.text;
        }
        EXPECT_EQ(got, c.text) << c.slot << " " << c.notation;
    }
    // Doubled braces must come out as single ones without being filled in. Rewrites that put
    // braces of their own into a template depend on this rule.
    EXPECT_EQ(geo_test::render("{0} and {{1}} at {1}", {"A", "B"}), "A and {1} at B");
}

// Every capability of the pack has questions whose values are rewritten.
TEST(RewrittenQuestions, TemplatesCoverEveryCapability) {
    // Asks the base questions alone, which also makes this the test that reports bases that do not
    // solve; the other tests skip those without a message.
    const Findings f = ask_rewrites(Asked::BasesOnly);
    std::vector<std::string> missing;
    // The procedures come from the model and not from a list kept here, so a capability added to
    // the pack fails this test until a template with its key exists.
    for (const auto& procedure : geo::domain_model().pack.procedures) {
        if (!f.keys.count(procedure.key)) missing.push_back(procedure.key);
    }
    EXPECT_TRUE(missing.empty()) << listed(missing);
    EXPECT_TRUE(f.unsolved_bases.empty()) << "base questions that do not solve:\n" << listed(f.unsolved_bases);
}

TEST(RewrittenQuestions, EveryRewriteGivesTheBaseAnswerOrARefusal) {
    // The contradictory rewrites are left out here, because for them the base answer would be no
    // excuse.
    const Findings f = ask_rewrites(Asked::SameValue);
    EXPECT_TRUE(f.wrong.empty()) << f.wrong.size() << " rewrites of " << f.asked << " asks solved to another value:\n"
                                 << listed(f.wrong);
}

// The base question of a projection, or of a capability on an ellipsoid,
// with a method or figure named that nothing here computes: the named one
// is asked for, so the reply is a refusal (or, where the name changes
// nothing the capability reads, the base answer), never another value.
struct NamedRewrite {
    // The notation labels failure messages and may be shared by several entries; the text is what
    // goes into the question.
    const char* notation;
    // Joined to the question with nothing in between, so each text carries its own leading or
    // trailing space and punctuation.
    const char* text;
    bool before;  // written before the question, else after it
};

constexpr NamedRewrite kProjectionNames[] = {
    {"named projection", ", using the Robinson projection", false},
    {"named method", " by the Winkel tripel method", false},
    {"PROJ string", " (+proj=robin +lon_0=0)", false},
    {"PROJ string", "+proj=eqearth: ", true},
    {"named projection", "Equal Earth projection. ", true},
    {"named projection", " on a Cassini-Soldner grid", false},
    {"PROJ parameter", " (+units=km)", false},
};

constexpr NamedRewrite kFigureNames[] = {
    {"datum on another ellipsoid", " on ED50", false},
    {"datum on another ellipsoid", " (NAD27)", false},
    {"ellipsoid not computed", ", on the Krassowsky ellipsoid", false},
    {"ellipsoid not computed", "Bessel 1841 ellipsoid. ", true},
};

// Looks for an input whose symbol is "ellipsoid" and that offers a list of choices. An ellipsoid
// input without choices does not count.
bool takes_an_ellipsoid(const qv::Procedure& p) {
    return std::any_of(p.inputs.begin(), p.inputs.end(),
                       [](const qv::ProcedureInput& in) { return in.symbol == "ellipsoid" && !in.choices.empty(); });
}

TEST(RewrittenQuestions, NamedMethodsNotComputedGiveTheBaseAnswerOrARefusal) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue templates = geo_test::load_json_file(geo_test::test_data_path("rewrite_templates.json"));
    std::vector<std::string> wrong;
    std::size_t asked = 0;
    for (const qv::JsonValue& t : templates.items) {
        const std::string key(qv::json_get_string(t, "key"));
        const qv::Procedure* p = qv::find_procedure_by_key(model.pack.procedures, key);
        if (!p) continue;
        // Matched by the exact topic text. A procedure can be both a projection and one with an
        // ellipsoid choice, in which case its template is asked with both sets of names, 7 + 4 =
        // 11 questions.
        const bool projection = p->topic == "map projections";
        const bool figure = takes_an_ellipsoid(*p);
        if (!projection && !figure) continue;
        std::vector<std::string> texts;
        for (const qv::JsonValue& slot : qv::json_get(t, "slots")->items) texts.push_back(geo_test::base_text(slot));
        const std::string base_question = geo_test::render(qv::json_get_string(t, "q"), texts);
        const qv::JsonValue base = qv::answer_question(model, base_question);
        if (outcome_of(base) != "SOLVED") continue;  // the base test reports it
        // Captures by reference the base question and base reply of the current template, so it
        // has to be used within this turn of the loop.
        auto ask = [&](const NamedRewrite& r) {
            const std::string question = r.before ? r.text + base_question : base_question + r.text;
            const qv::JsonValue reply = qv::answer_question(model, question);
            ++asked;
            if (outcome_of(reply) != "SOLVED") return;
            if (std::string why = answer_difference(base, reply); !why.empty()) {
                wrong.push_back("[" + std::string(r.notation) + "] " + question + "\n    -> " + why);
            }
        };
        if (projection) {
            for (const NamedRewrite& r : kProjectionNames) ask(r);
        }
        if (figure) {
            for (const NamedRewrite& r : kFigureNames) ask(r);
        }
    }
    // A guard against passing for no reason: if the topic text or the ellipsoid symbol changed, no
    // template would be selected and the list of wrong answers would be empty.
    EXPECT_GT(asked, 100u);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << asked << " questions naming a method not computed solved "
                               << "to another value:\n"
                               << listed(wrong);
}

// The question as continental Europe writes it: decimal commas, points
// grouping the thousands of a number with decimals ("6.862.035,26 m"),
// semicolons where English parts by commas; empty when it writes no decimal.
std::string with_decimal_commas(std::string_view q) {
    // The bound is checked inside, so callers may ask about the position just past the end of the
    // text.
    auto digit = [&](std::size_t i) { return i < q.size() && q[i] >= '0' && q[i] <= '9'; };
    std::string out;
    bool decimals = false;
    for (std::size_t i = 0; i < q.size(); ++i) {
        if (q[i] == ',') {
            // Separating commas have to give way, since a comma now marks decimals: "[1, 2]"
            // becomes "[1; 2]".
            out += ';';
        } else if (q[i] == '.' && i > 0 && digit(i - 1) && digit(i + 1)) {
            // Only a dot with a digit on both sides is a decimal point; a full stop at the end of
            // a sentence is copied unchanged.
            out += ',';
            decimals = true;
        } else if (digit(i) && (i == 0 || !(digit(i - 1) || std::isalpha(static_cast<unsigned char>(q[i - 1])) ||
                                            q[i - 1] == '.' || q[i - 1] == ','))) {
            // Here i is the first digit of a number. Digits that follow a letter, a dot or a comma
            // do not get here, so decimals and names such as "P12" are copied without grouping.
            std::size_t e = i;
            while (digit(e)) ++e;
            // Grouping is limited to numbers with decimals. An integer such as the 3857 in
            // "EPSG:3857" may be a code, and "3.857" would read as something else.
            const bool fraction = e + 1 < q.size() && q[e] == '.' && digit(e + 1);
            for (std::size_t k = i; k < e; ++k) {
                out += q[k];
                // A point follows a digit when the number of digits still to come is a multiple of
                // three. For 6862035 the points fall with 6 and 3 digits left, giving 6.862.035;
                // for 1500 with 3 left, giving 1.500; 48 gets none.
                if (fraction && k + 1 < e && (e - k - 1) % 3 == 0) out += '.';
            }
            // Steps back by one because the loop's own increment moves on to e, where the decimal
            // point is then turned into a comma.
            i = e - 1;
        } else {
            out += q[i];
        }
    }
    // An empty result tells the caller there is nothing to ask, as the question would differ from
    // the base at most in its separators.
    return decimals ? out : std::string();
}

TEST(RewrittenQuestions, DecimalCommaRewritesGiveTheBaseAnswerOrARefusal) {
    // Covers the rules in one text: grouping with decimals, a negative fraction, list separators,
    // and a code that must stay as it is.
    EXPECT_EQ(with_decimal_commas("x = 6862035.26 m, y = -0.5, W = [1, 2], EPSG:3857"),
              "x = 6.862.035,26 m; y = -0,5; W = [1; 2]; EPSG:3857");
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue templates = geo_test::load_json_file(geo_test::test_data_path("rewrite_templates.json"));
    std::vector<std::string> wrong;
    std::size_t asked = 0, solved = 0;
    for (const qv::JsonValue& t : templates.items) {
        std::vector<std::string> texts;
        for (const qv::JsonValue& slot : qv::json_get(t, "slots")->items) texts.push_back(geo_test::base_text(slot));
        const std::string base_question = geo_test::render(qv::json_get_string(t, "q"), texts);
        const std::string question = with_decimal_commas(base_question);
        // Skipped before the engine is asked, so questions without decimals do not count towards
        // the minimum below.
        if (question.empty()) continue;
        const qv::JsonValue base = qv::answer_question(model, base_question);
        if (outcome_of(base) != "SOLVED") continue;  // the base test reports it
        const qv::JsonValue reply = qv::answer_question(model, question);
        ++asked;
        if (outcome_of(reply) != "SOLVED") continue;
        ++solved;
        if (std::string why = answer_difference(base, reply); !why.empty()) wrong.push_back(question + "\n    -> " + why);
    }
    EXPECT_GT(asked, 80u);
    EXPECT_GT(solved, 0u);  // the notation is read, not only refused
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << asked << " questions with decimal commas solved to "
                               << "another value:\n"
                               << listed(wrong);
}

// A template's point or lists of coordinates as data formats print them:
// each rewrite replaces `span` of the template.
struct FormatRewrite {
    // Names the format in messages, and is also the key by which the test checks that the format
    // was solved at least once.
    std::string notation;
    // The piece of the template to replace, still with its placeholders, for example "lat = {0},
    // lon = {1}". It is known to occur in the template, because entries are made only for spans
    // that were found there.
    std::string span;
    // The replacement with its numbers already written in. Its braces are not doubled yet; the
    // caller does that before rendering.
    std::string text;
};

std::string number_text(const qv::JsonValue& v) { return std::string(qv::json_number_text(v)); }

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? std::string(between) : "") + parts[i];
    return out;
}

// Looks at neighbouring slots and writes their stored values directly, without going through
// base_text. The result is empty when no neighbouring pair is a point or a pair of coordinate
// lists in one of the wordings tried below.
std::vector<FormatRewrite> data_format_rewrites(std::string_view q, const qv::JsonValue& slots) {
    std::vector<FormatRewrite> out;
    auto slot_ref = [](std::size_t i) { return "{" + std::to_string(i) + "}"; };
    auto present = [&](const std::string& span) { return q.find(span) != std::string_view::npos; };
    for (std::size_t i = 0; i + 1 < slots.items.size(); ++i) {
        const qv::JsonValue& a = slots.items[i];
        const qv::JsonValue& b = slots.items[i + 1];
        const std::string_view ia = qv::json_get_string(a, "input"), ib = qv::json_get_string(b, "input");
        const qv::JsonValue* va = qv::json_get(a, "value");
        const qv::JsonValue* vb = qv::json_get(b, "value");
        if (!va || !vb) continue;
        const std::string A = slot_ref(i), B = slot_ref(i + 1);
        // one point: latitude and longitude, or x and y
        if (va->kind == qv::JsonKind::Number && vb->kind == qv::JsonKind::Number &&
            ((qv::json_get_string(a, "kind") == "lat" && qv::json_get_string(b, "kind") == "lon") ||
             (ia == "x" && ib == "y"))) {
            const bool geographic = ia != "x";
            // GeoJSON and WKT put longitude before latitude, while the slots hold latitude first,
            // so the two are swapped here. Planar points keep x before y.
            const std::string first = geographic ? number_text(*vb) : number_text(*va);
            const std::string second = geographic ? number_text(*va) : number_text(*vb);
            for (const std::string& span :
                 {"lat = " + A + ", lon = " + B, "latitude " + A + ", longitude " + B, "lat " + A + ", lon " + B,
                  "x = " + A + ", y = " + B, A + ", " + B}) {
                if (!present(span)) continue;
                if (geographic) {
                    out.push_back({"GeoJSON Point", span,
                                   R"({"type": "Point", "coordinates": [)" + first + ", " + second + "]}"});
                    out.push_back({"labelled array", span, "[lon, lat] = [" + first + ", " + second + "]"});
                } else {
                    out.push_back({"labelled array", span, "[x, y] = [" + first + ", " + second + "]"});
                }
                out.push_back({"WKT POINT", span, "POINT (" + first + " " + second + ")"});
                // One wording per point is enough, and stopping here keeps the same point from
                // being rewritten twice.
                break;
            }
            continue;
        }
        // lists of coordinates
        if (va->kind != qv::JsonKind::Array || vb->kind != qv::JsonKind::Array || va->items.size() != vb->items.size() ||
            va->items.size() < 3) {
            continue;
        }
        const bool planar = ia == "x" && ib == "y";
        if (!planar && !(ia == "lats" && ib == "lons")) continue;
        std::string span;
        for (const std::string& s : {"x = " + A + ", y = " + B, "x = " + A + " and y = " + B,
                                     "x coordinates " + A + " and y coordinates " + B, "lats = " + A + ", lons = " + B,
                                     "latitudes " + A + " and longitudes " + B}) {
            if (present(s)) span = s;
        }
        // The template words its lists in a way not tried above, so there is no text that could be
        // replaced.
        if (span.empty()) continue;
        std::vector<std::string> json_pairs, tuples, wkt, bracketed, xy_first;
        for (std::size_t k = 0; k < va->items.size(); ++k) {
            const std::string x = planar ? number_text(va->items[k]) : number_text(vb->items[k]);
            const std::string y = planar ? number_text(vb->items[k]) : number_text(va->items[k]);
            json_pairs.push_back("[" + x + ", " + y + "]");
            bracketed.push_back("[" + x + "," + y + "]");
            tuples.push_back("(" + x + ", " + y + ")");
            wkt.push_back(x + " " + y);
        }
        // A GeoJSON ring repeats its first position at the end, so three points are written as
        // four. The WKT polygons below close themselves in the same way with wkt[0].
        const std::string ring = joined(json_pairs, ", ") + ", " + json_pairs[0];
        if (planar) {
            out.push_back({"JSON named array", span, "coords = [" + joined(json_pairs, ", ") + "]"});
            out.push_back({"bracketed pairs", span, joined(bracketed, " ")});
            out.push_back({"Python in a code fence", span,
                           "\n```python\npoints = [" + joined(tuples, ", ") + "]\n```\n"});
            out.push_back({"WKT LINESTRING", span, "LINESTRING (" + joined(wkt, ", ") + ")"});
            out.push_back({"WKT MULTIPOINT", span, "MULTIPOINT (" + joined(wkt, ", ") + ")"});
            out.push_back({"WKT POLYGON", span, "POLYGON ((" + joined(wkt, ", ") + ", " + wkt[0] + "))"});
            // Null when there is no third slot, which the test below checks first.
            const qv::JsonValue* z = i + 2 < slots.items.size() ? qv::json_get(slots.items[i + 2], "value") : nullptr;
            const std::string with_z = span + ", z = " + slot_ref(i + 2);
            // Needs a z list of the same length, named directly after x and y. The longer span is
            // replaced, since each line carries its z value and a leftover z list would state the
            // values twice. Point 1 with x = 10, y = 20, z = 5 becomes "P1: (10, 20) -> 5".
            if (z && z->kind == qv::JsonKind::Array && z->items.size() == va->items.size() && present(with_z)) {
                std::string lines = "\n";
                for (std::size_t k = 0; k < tuples.size(); ++k) {
                    lines += "P" + std::to_string(k + 1) + ": " + tuples[k] + " -> " + number_text(z->items[k]) + "\n";
                }
                out.push_back({"a point and its value per line", with_z, lines});
            }
        } else {
            out.push_back({"GeoJSON Polygon", span, R"({"type": "Polygon", "coordinates": [[)" + ring + "]]}"});
            out.push_back({"GeoJSON LineString", span,
                           R"({"type": "LineString", "coordinates": [)" + joined(json_pairs, ", ") + "]}"});
            out.push_back({"WKT POLYGON", span, "POLYGON ((" + joined(wkt, ", ") + ", " + wkt[0] + "))"});
        }
    }
    return out;
}

TEST(RewrittenQuestions, DataFormatRewritesGiveTheBaseAnswerOrARefusal) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue templates = geo_test::load_json_file(geo_test::test_data_path("rewrite_templates.json"));
    std::vector<std::string> wrong;
    std::set<std::string> solved_notations;
    std::size_t asked = 0;
    for (const qv::JsonValue& t : templates.items) {
        const std::string_view q = qv::json_get_string(t, "q");
        const qv::JsonValue& slots = *qv::json_get(t, "slots");
        const std::vector<FormatRewrite> rewrites = data_format_rewrites(q, slots);
        if (rewrites.empty()) continue;
        std::vector<std::string> texts;
        for (const qv::JsonValue& slot : slots.items) texts.push_back(geo_test::base_text(slot));
        const qv::JsonValue base = qv::answer_question(model, geo_test::render(q, texts));
        if (outcome_of(base) != "SOLVED") continue;  // the base test reports it
        for (const FormatRewrite& r : rewrites) {
            // Only the inserted text is escaped. The rest of the template keeps its live
            // placeholders, such as a radius next to the point, which the render call fills in.
            std::string escaped;  // the format's braces stand in the template as they are
            for (char ch : r.text) {
                escaped += ch;
                if (ch == '{' || ch == '}') escaped += ch;
            }
            std::string rewritten(q);
            rewritten.replace(rewritten.find(r.span), r.span.size(), escaped);
            const std::string question = geo_test::render(rewritten, texts);
            const qv::JsonValue reply = qv::answer_question(model, question);
            ++asked;
            if (outcome_of(reply) != "SOLVED") continue;
            // Recorded before the values are compared: a format solved to a wrong value counts as
            // read here and is reported through the list of wrong answers.
            solved_notations.insert(r.notation);
            if (std::string why = answer_difference(base, reply); !why.empty()) {
                wrong.push_back("[" + r.notation + "] " + question + "\n    -> " + why);
            }
        }
    }
    EXPECT_GT(asked, 150u);
    // every format is read, not only refused
    for (const char* notation : {"GeoJSON Point", "labelled array", "JSON named array", "bracketed pairs",
                                 "Python in a code fence", "WKT LINESTRING", "WKT POLYGON", "GeoJSON Polygon",
                                 "a point and its value per line"}) {
        // A refusal passes the comparison above, so without this check a format that is refused
        // everywhere would go unnoticed.
        EXPECT_TRUE(solved_notations.count(notation)) << notation;
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << asked << " questions with data formats solved to "
                               << "another value:\n"
                               << listed(wrong);
}

TEST(RewrittenQuestions, ContradictoryNotationsAreRefused) {
    // Only rewrites marked must_refuse are asked, in the default run a share of them. The base
    // questions still have to solve first, which shows that a refusal comes from the rewritten
    // value and not from the wording around it.
    const Findings f = ask_rewrites(Asked::Contradictory);
    EXPECT_TRUE(f.not_refused.empty()) << f.not_refused.size() << " rewrites that do not settle a value solved:\n"
                                       << listed(f.not_refused);
}

}  // namespace

// Every base question with a record of the work around it: a date, an hour,
// a season's year, a code, an item's number, a rate's base, the instrument
// that measured it. Such a record states no value: the reply is the base
// answer or a refusal, never another value.
TEST(RewrittenQuestions, RecordsOfTheWorkGiveTheBaseAnswerOrARefusal) {
    // The numbers in these records are the point of the test: 2024, 15, 1910, 88213, 4471, 1,000
    // and 4107 could each be taken for an input. The same prefix or suffix rule as for named
    // methods applies, so the texts bring their own spaces.
    constexpr NamedRewrite kRecords[] = {
        {"season and day", "Season 2024, day 9. ", true},
        {"date and hour", "Logged 14/09/2023 at 15Z. ", true},
        {"year of a sheet", "From the 1910 harbour map: ", true},
        {"code and instrument", "Point P-88213 (GPS fix). ", true},
        {"numbered item", " (order #4471)", false},
        {"rate base and year", " Rates are per 1,000 residents (2022).", false},
        {"excavation context", " Context [4107], trench 3.", false},
    };
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue templates = geo_test::load_json_file(geo_test::test_data_path("rewrite_templates.json"));
    std::vector<std::string> wrong;
    std::size_t asked = 0, kept = 0;
    for (const qv::JsonValue& t : templates.items) {
        std::vector<std::string> texts;
        for (const qv::JsonValue& slot : qv::json_get(t, "slots")->items) texts.push_back(geo_test::base_text(slot));
        const std::string base_question = geo_test::render(qv::json_get_string(t, "q"), texts);
        const qv::JsonValue base = qv::answer_question(model, base_question);
        if (outcome_of(base) != "SOLVED") continue;  // the base test reports it
        for (const NamedRewrite& r : kRecords) {
            const std::string question = r.before ? r.text + base_question : base_question + r.text;
            const qv::JsonValue reply = qv::answer_question(model, question);
            ++asked;
            if (outcome_of(reply) != "SOLVED") continue;
            if (std::string why = answer_difference(base, reply); !why.empty()) {
                wrong.push_back("[" + std::string(r.notation) + "] " + question + "\n    -> " + why);
            } else {
                // Counts replies that solved and agreed with the base, which is stronger than a
                // refusal.
                ++kept;
            }
        }
    }
    // Each solved base is asked with seven records, so passing 1000 takes at least 143 solved
    // templates (7 * 143 = 1001).
    EXPECT_GT(asked, 1000u);
    // If the reader refused each question that carries a record, the list of wrong answers would
    // be empty; this requires at least one record to be read past.
    EXPECT_GT(kept, 0u) << "no record of the work was read as context";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << asked << " questions with a record of the work solved to "
                               << "another value:\n"
                               << listed(wrong);
}
