// How the chooser reads a solved answer: its outputs with units and meanings,
// the followed numbers, the verdict output and the answer in one line.
#include <algorithm>
#include <cmath>

#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/text/plain_number.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

// Reduces a solved answer to the pieces the figures are built from. answer_outputs flattens it
// into named values, and the other readers work on that list: answer_tracked picks the numbers to
// follow, starting from the name answer_primary gives, answer_category_output finds a yes/no or
// short text result, and answer_line_text joins one or two labels from output_label. So the
// outputs come first, then the primary name, then the tracked list, which the line needs. A unit
// that is empty or "1" counts as no unit.
std::string unit_suffix(const std::string& unit) { return unit.empty() || unit == "1" ? "" : " " + unit; }

// Takes lists of 1 to 400 entries. One entry without a finite number rejects the whole list.
std::optional<std::vector<double>> short_number_list(const JsonValue& v) {
    if (v.kind != JsonKind::Array || v.items.empty() || v.items.size() > 400) return std::nullopt;
    return finite_numbers(v.items);
}

}  // namespace

std::vector<AnswerOutput> answer_outputs(const DomainModel& model, std::string_view key, const EngineAnswer& answer) {
    std::vector<AnswerOutput> out;
    if (const Procedure* p = find_procedure_by_key(model.pack.procedures, key)) {
        for (const AnswerValue& v : answer.values) {
            // The meaning starts empty and stays so when no declared output has this symbol.
            AnswerOutput o{v.name, v.unit, "", v.value};
            for (const ProcedureOutput& po : p->outputs) {
                if (po.symbol == v.name) {
                    o.meaning = po.meaning;
                    break;
                }
            }
            out.push_back(std::move(o));
        }
        // Returns even with no values, so a procedure does not fall through to the relation case.
        return out;
    }
    // A relation: its target's value alone. This model's pack has none.
    if (answer.value) {
        AnswerOutput o;
        o.name = answer.target.value_or("");
        o.unit = answer.unit.value_or("");
        // A non-finite result becomes JSON null, so the output keeps its place, name and unit
        // without a number.
        o.value = std::isfinite(*answer.value) ? json_from_f64(*answer.value) : json_null();
        out.push_back(std::move(o));
    }
    return out;
}

std::optional<double> tracked_output_value(const std::vector<AnswerOutput>& outputs, const TrackedOutput& t) {
    for (const AnswerOutput& o : outputs) {
        if (o.name != t.name) continue;
        // The first output of that name decides, even when its value does not read as a number.
        if (!t.index) return finite_json_number(o.value);
        if (o.value.kind != JsonKind::Array || o.value.items.size() <= *t.index) return std::nullopt;
        return finite_json_number(o.value.items[*t.index]);
    }
    return std::nullopt;
}

// All or nothing: a gap would shift the later entries against their indices. An empty input gives
// an empty list, not nullopt.
std::optional<std::vector<double>> finite_numbers(const std::vector<JsonValue>& values) {
    std::vector<double> out;
    out.reserve(values.size());
    for (const JsonValue& v : values) {
        std::optional<double> x = finite_json_number(v);
        if (!x) return std::nullopt;
        out.push_back(*x);
    }
    return out;
}

std::optional<std::string> short_value_text(const JsonValue& value) {
    if (value.kind == JsonKind::Bool) return std::string(value.boolean ? "yes" : "no");
    if (value.kind == JsonKind::String) {
        const std::size_t n = utf8_length(value.text);
        if (n >= 1 && n <= 48) return value.text;
    }
    return std::nullopt;
}

// Tries a plain number, then a complex pair, a list and a short text, and gives nullopt when none
// fits. The complex and text forms carry no unit.
std::optional<std::string> output_label(const AnswerOutput& o) {
    const std::string suffix = unit_suffix(o.unit);
    const std::string name = tracked_output_text(TrackedOutput::scalar(o.name));
    // The value as the answer writes it, every digit: a title beside the
    // answer reads the same number.
    if (std::optional<double> x = finite_json_number(o.value)) return name + " = " + answer_number_text(*x) + suffix;
    if (o.value.kind == JsonKind::Object) {
        const JsonValue* re = json_get(o.value, "re");
        const JsonValue* im = json_get(o.value, "im");
        if (re && im) {
            std::optional<double> r = finite_json_number(*re);
            std::optional<double> i = finite_json_number(*im);
            if (r && i) return name + " = " + complex_text(*r, *i);
        }
    }
    // A list as a person writes one: its first entries, then an ellipsis.
    if (std::optional<std::vector<double>> xs = short_number_list(o.value)) {
        std::string text = name + " = ";
        // Four entries are shown in full; with five, the first four and the ellipsis appear.
        for (std::size_t i = 0; i < xs->size() && i < 4; ++i) {
            if (i > 0) text += ", ";
            text += figure_number((*xs)[i], 4);
        }
        if (xs->size() > 4) text += ", \u2026";
        return text + suffix;
    }
    if (std::optional<std::string> t = short_value_text(o.value)) return name + " = " + *t;
    return std::nullopt;
}

std::string answer_primary(const DomainModel& model, std::string_view key, const EngineAnswer& answer) {
    if (const Procedure* p = find_procedure_by_key(model.pack.procedures, key)) return p->primary;
    return answer.target.value_or("");
}

std::vector<TrackedOutput> answer_tracked(const std::vector<AnswerOutput>& outputs, std::string_view primary) {
    std::vector<const AnswerOutput*> numeric;
    for (const AnswerOutput& o : outputs)
        if (finite_json_number(o.value)) numeric.push_back(&o);
    std::vector<TrackedOutput> tracked;
    if (!numeric.empty()) {
        // The first numeric output stands in when the primary one is missing or not a number.
        const AnswerOutput* p = numeric.front();
        for (const AnswerOutput* o : numeric) {
            if (o->name == primary) {
                p = o;
                break;
            }
        }
        const double a = std::fabs(*finite_json_number(p->value));
        tracked.push_back(TrackedOutput::scalar(p->name));
        // Without a unit there is nothing to show that another number is comparable, so the chosen
        // one is followed alone.
        if (p->unit.empty() || p->unit == "1") return tracked;
        for (const AnswerOutput* o : numeric) {
            // The size test caps the list at three: the chosen output and two companions.
            if (o->name == p->name || o->unit != p->unit || tracked.size() > 2) continue;
            const double b = std::fabs(*finite_json_number(o->value));
            // Keeps companions readable on a shared scale: beside 2, a value of 50 (ratio 25) is
            // kept and 80 (ratio 40) is dropped. The test for zeros comes first, so neither
            // division has a zero below it.
            if (!(a > 0 && b > 0) || std::max(a / b, b / a) > 30) continue;
            tracked.push_back(TrackedOutput::scalar(o->name));
        }
        return tracked;
    }
    // No output is a plain number, so list entries are followed instead, with the primary output
    // looked at first.
    std::vector<const AnswerOutput*> ordered;
    for (const AnswerOutput& o : outputs)
        if (o.name == primary) ordered.push_back(&o);
    for (const AnswerOutput& o : outputs)
        if (o.name != primary) ordered.push_back(&o);
    for (const AnswerOutput* o : ordered) {
        std::optional<std::vector<double>> xs = short_number_list(o->value);
        // Lists of seven or more are passed over. The first list that fits gives up to four
        // elements and ends the search.
        if (!xs || xs->size() > 6) continue;
        for (std::size_t i = 0; i < xs->size() && i < 4; ++i) tracked.push_back(TrackedOutput::element(o->name, i));
        break;
    }
    return tracked;
}

std::optional<std::string> answer_category_output(const std::vector<AnswerOutput>& outputs) {
    for (const AnswerOutput& o : outputs) {
        if (!short_value_text(o.value)) continue;
        // The length test must come first, because size() - 6 would wrap around for a shorter
        // name.
        const bool exact = o.name.size() >= 6 && o.name.compare(o.name.size() - 6, 6, "_exact") == 0;
        if (exact || o.name.find("form") != std::string::npos) continue;
        return o.name;
    }
    return std::nullopt;
}

std::string answer_line_text(const std::vector<AnswerOutput>& outputs, std::string_view primary,
                             const std::vector<TrackedOutput>& tracked) {
    if (outputs.empty()) return {};
    const AnswerOutput* q = nullptr;
    for (const AnswerOutput& o : outputs) {
        // A primary output without a label is not taken, which leaves the choice to the tracked
        // output and then to the first one.
        if (o.name == primary && output_label(o)) {
            q = &o;
            break;
        }
    }
    if (!q && !tracked.empty() && !tracked.front().is_element()) {
        for (const AnswerOutput& o : outputs) {
            if (o.name == tracked.front().name) {
                q = &o;
                break;
            }
        }
    }
    if (!q) q = &outputs.front();
    const std::string l1 = output_label(*q).value_or("");
    std::string text = l1;
    if (!finite_json_number(q->value)) {
        const AnswerOutput* partner = nullptr;
        for (const AnswerOutput& o : outputs) {
            if (o.name != q->name && finite_json_number(o.value)) {
                partner = &o;
                break;
            }
        }
        if (partner) {
            // A finite number has a label by the first test in output_label, so this optional
            // holds a value.
            const std::string l2 = *output_label(*partner);
            // The separator takes 3 characters, so labels of 61 together fill the 64 of the clip.
            // From there on the number goes first.
            if (l1.empty()) text = l2;
            else if (utf8_length(l1) + utf8_length(l2) >= 61) text = l2 + ";  " + l1;
            else text = l1 + ";  " + l2;
            return clip_text(text, 64);
        }
    }
    // Only the next output that has a label is considered: the break comes even when it does not
    // fit. Labels of 34 and 21 are joined, those of 34 and 22 are not.
    if (utf8_length(l1) <= 34) {
        for (const AnswerOutput& o : outputs) {
            if (o.name == q->name) continue;
            std::optional<std::string> l2 = output_label(o);
            if (!l2) continue;
            if (utf8_length(l1) + utf8_length(*l2) <= 55) text = l1.empty() ? *l2 : l1 + ";  " + *l2;
            break;
        }
    }
    return clip_text(text, 64);
}

}  // namespace qv
