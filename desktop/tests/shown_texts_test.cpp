// Everything a person reads of every capability's worked example: the
// reading of its question, the answer's values, title and assumptions, the
// explanation, and the figures' titles, captions and texts. None may show an
// internal name (a capability key, a choice code, a symbol joined by
// underscores, an entry as "x[3]"), a program's exponent form ("3.48e-05"),
// a list in brackets, a unit as code ("m^2") or a formula in a program's
// syntax ("sqrt(K(t)/pi)", "a >= 0").
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "desktop/src/app/compute.hpp"
#include "desktop/src/app/data.hpp"
#include "desktop/src/app/figures.hpp"
#include "desktop/src/app/readable_text.hpp"
#include "desktop/src/app/search.hpp"
#include "qv-engine/src/engine/domain_model.hpp"

namespace desk {
namespace {

struct Shown {
    std::string where;
    std::string text;
    bool drawn = false;  // in a figure's drawing or its title
};

// The contents of the text elements of an SVG document, entities read back.
std::vector<std::string> svg_texts(const std::string& svg) {
    std::vector<std::string> out;
    for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
        const std::size_t open_end = svg.find('>', at), close = svg.find("</text>", at);
        if (open_end == std::string::npos || close == std::string::npos) break;
        std::string inner = std::regex_replace(svg.substr(open_end + 1, close - open_end - 1), std::regex("<[^>]*>"), "");
        for (const auto& [entity, c] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"},
                                        {"&quot;", "\""}, {"&amp;", "&"}})
            for (std::size_t p = inner.find(entity); p != std::string::npos; p = inner.find(entity, p))
                inner.replace(p, entity.size(), c);
        out.push_back(std::move(inner));
    }
    return out;
}

// What is wrong with one shown text; empty when nothing is. `symbols` (a
// capability's own inputs and outputs) may stand as themselves where the form
// shows them too (a reading's line, a caption's inputs, a condition), never
// in a figure's drawing.
std::string fault_of(const std::string& text, const std::set<std::string>& codes,
                     const std::set<std::string>& symbols = {}) {
    static const std::regex e_form(R"(\d(\.\d+)?[eE][-+]?\d)");
    // (An interval "[-180, 180]" is mathematics, not a list.)
    static const std::regex bracketed_list(R"(\[\s*-?[\d.]+(\s*,\s*-?[\d.]+){2,}|\[[^\]]*\.\.\.\])");
    static const std::regex entry_index(R"([A-Za-z]\[\d+(,\d+)?\])");
    static const std::regex code_power(R"([A-Za-z)]\^-?\d)");
    static const std::regex joined_word(R"(\b[A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]+\b)");
    static const std::regex code_formula(R"(\bsqrt\b|\bpi\b|>=|<=|!=|[A-Za-z0-9)] \* [A-Za-z0-9(]|[A-Za-z0-9)]\*[A-Za-z0-9(])");
    std::smatch m;
    if (std::regex_search(text, m, e_form)) return "a number in exponent form: " + m.str();
    if (std::regex_search(text, m, bracketed_list)) return "a bracketed list: " + m.str();
    if (std::regex_search(text, m, entry_index)) return "an entry as code: " + m.str();
    if (std::regex_search(text, m, code_power)) return "a unit as code: " + m.str();
    if (std::regex_search(text, m, code_formula)) return "a formula as code: " + m.str();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), joined_word); it != std::sregex_iterator(); ++it) {
        if (codes.count(it->str())) return "an internal code: " + it->str();
        if (!symbols.count(it->str())) return "a name joined by underscores: " + it->str();
    }
    return {};
}

TEST(ShownTexts, TextCheckCatchesCodeAndExponents) {
    const std::set<std::string> codes{"gi_star"};
    for (const char* bad : {"p = 3.48324957522e-05", "statistic gi_star", "[-0.16043017089, 0.51, 0.2]",
                            "Area as x[3] varies", "area 12 m^2", "lat_center = 51", "L(t) = sqrt(K(t)/pi)",
                            "expected mean distance 0.5/sqrt(n/A)", "whole degrees, >= 0", "K(t) = A * n"})
        EXPECT_FALSE(fault_of(bad, codes).empty()) << bad;
    for (const char* good : {"p = 3.483\u202f\u00d7\u202f10\u207b\u2075", "Gi*", "-0.16043017089, 0.51",
                             "x, entry 3", "area 12 m\u00b2", "the range [-180, 180]", "cell_size = 10 m",
                             "L(t) = \u221a(K(t)/\u03c0)", "whole degrees, \u2265 0", "Gi* (its own neighbour)"})
        EXPECT_EQ(fault_of(good, codes, {"cell_size"}), "") << good;
    EXPECT_FALSE(fault_of("cell_size = 10 m", codes).empty());
}

TEST(ShownTexts, ChoicesAndUnitsAsPeopleWriteThem) {
    EXPECT_EQ(choice_text("gi_star"), "Gi*");
    EXPECT_EQ(choice_text("cylindrical_equal_area"), "cylindrical equal-area");
    EXPECT_EQ(choice_text("WGS84"), "WGS84");
    EXPECT_EQ(unit_text("m^2"), "m\u00b2");
    EXPECT_EQ(unit_text("W/m^2"), "W/m\u00b2");
    EXPECT_EQ(unit_text("um"), "\u00b5m");
    EXPECT_EQ(unit_text("kg*m^-3"), "kg\u00b7m\u207b\u00b3");
    EXPECT_EQ(unit_text("m"), "m");
    // Symbols: written as a person writes them, or none where a name is no
    // symbol (the meaning says it); formulas in a program's syntax typeset.
    EXPECT_EQ(symbol_text("Is"), "I\u1d62");
    EXPECT_EQ(symbol_text("d_obs"), "d\u2092");
    EXPECT_EQ(symbol_text("lat_center"), "\u03c6");
    EXPECT_EQ(symbol_text("R"), "R");
    EXPECT_EQ(symbol_text("NDVI"), "NDVI");
    EXPECT_EQ(symbol_text("std_distance"), "");
    EXPECT_EQ(symbol_text("slope_deg"), "");
    EXPECT_EQ(symbol_text("azimuth"), "");
    EXPECT_EQ(readable_text("nearest-neighbour index d_obs/d_exp"), "nearest-neighbour index d\u2092/d\u2091");
    EXPECT_EQ(readable_text("L(t) = sqrt(K(t)/pi)"), "L(t) = \u221a(K(t)/\u03c0)");
    EXPECT_EQ(readable_text("n >= 4, 0 <= x, a * b"), "n \u2265 4, 0 \u2264 x, a \u00d7 b");
    EXPECT_EQ(readable_text("d_obs 5 sqrt 2"), "d\u2092 5 \u221a2");
    EXPECT_EQ(readable_text("pixel spacing, spin, Gi* (own)"), "pixel spacing, spin, Gi* (own)");
    EXPECT_EQ(readable_text("Local Gi with statistic gi_star: 12 um over 4 m^2"),
              "Local Gi with statistic Gi*: 12 \u00b5m over 4 m\u00b2");
}

// Every capability through the window's paths: its worked question read,
// its worked example computed, its figures drawn.
TEST(ShownTexts, NoInternalNameOrExponentInAnyCapability) {
    const qv::DomainModel& model = models()[0].accessor();
    std::set<std::string> codes;
    for (const qv::Procedure& p : model.pack.procedures) {
        codes.insert(p.key);
        for (const qv::ProcedureInput& in : p.inputs)
            for (const std::string& c : in.choices) codes.insert(c);
    }
    const ModelCatalog& catalog = force_model_catalog(0);
    std::size_t capabilities = 0;
    for (const qv::Procedure& p : model.pack.procedures) {
        SCOPED_TRACE(p.key);
        // An input's symbol may stand where the form shows it beside its
        // value; an output's is written as a person writes it or in words.
        std::set<std::string> symbols;
        for (const qv::ProcedureInput& in : p.inputs) symbols.insert(in.symbol);
        std::vector<Shown> shown;
        if (const CapData* cap = find_cap(catalog, p.key); cap && !cap->question.empty()) {
            const QuestionResult read = ask_question(cap->question);
            if (const auto* r = std::get_if<QuestionReading>(&read)) {
                for (const std::string& line : reading_value_lines(r->values)) shown.push_back({"reading", line});
                for (const AssumedValue& a : r->assumed) shown.push_back({"reading", a.why});
                for (const std::string& n : r->notes) shown.push_back({"reading", n});
                shown.push_back({"reading", r->message});
            }
        }
        const std::optional<CapabilityForm> form = capability_form(p.key);
        ASSERT_TRUE(form);
        const ComputeResult result = compute_capability(models()[0], request_of(*form));
        ASSERT_TRUE(result.answer.solved) << result.answer.message;
        ++capabilities;
        for (const ShownValue& v : result.answer.values) {
            shown.push_back({"answer " + v.symbol, v.card_text() + " " + v.unit});
            shown.push_back({"answer " + v.symbol, v.text});
            shown.push_back({"answer " + v.symbol, symbol_text(v.symbol) + " " + v.meaning});
        }
        shown.push_back({"title", result.answer.title});
        for (const std::string& a : result.answer.assumptions) shown.push_back({"assumption", a});
        if (result.answer.explanation) shown.push_back({"explanation", *result.answer.explanation});
        for (const ShownFigure& f : read_answer_figures(models()[0], result.request_json)) {
            shown.push_back({f.slug + " title", f.title, true});
            shown.push_back({f.slug + " caption", f.caption});
            for (const std::string& t : svg_texts(f.svg)) shown.push_back({f.slug, t, true});
        }
        for (const Shown& s : shown)
            if (const std::string fault = fault_of(s.text, codes, s.drawn ? std::set<std::string>{} : symbols);
                !fault.empty())
                ADD_FAILURE() << s.where << ": " << fault << " in \"" << s.text << "\"";
    }
    EXPECT_EQ(capabilities, model.pack.procedures.size());
}

}  // namespace
}  // namespace desk
