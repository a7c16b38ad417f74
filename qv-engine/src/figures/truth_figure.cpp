// The truth table of an answer: every assignment of true and false to the
// variables a text input names (an assignment list, or the variables of up to
// three formulas), one governed run each, drawn as a table (1 to 4
// variables) or a Karnaugh map in Gray-code order (5 or 6).
#include <algorithm>
#include <cmath>

#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/figures/logic_text.hpp"
#include "qv-engine/src/text/num.hpp"

namespace qv {

namespace {

using Row = std::optional<double>;

// An input declared as text, with its value already read as a string.
struct TextInput {
    std::string name;
    std::string text;
};

// The occurrences come from scanning this same text and are passed to substitute_variables along
// with it, so the two must not be changed separately.
struct FormulaInput {
    std::string name;
    std::string text;
    std::vector<VariableOccurrence> occurrences;
};

// A boolean as 1 or 0, a finite number itself.
std::optional<double> truth_value(const JsonValue& v) {
    if (v.kind == JsonKind::Bool) return v.boolean ? 1.0 : 0.0;
    return finite_json_number(v);
}

// Only the first output of that name is looked at; if it holds no truth value the result is empty,
// just as for a missing name.
std::optional<double> output_truth(const std::vector<AnswerOutput>& outputs, std::string_view name) {
    for (const AnswerOutput& o : outputs)
        if (o.name == name) return truth_value(o.value);
    return std::nullopt;
}

// The first variable is the highest bit of the row number: with n = 3, row 5 reads 1, 0, 1. The
// tables, the ring and the Karnaugh index rely on this order.
bool row_bit(std::size_t r, std::size_t n, std::size_t i) { return ((r >> (n - 1 - i)) & 1) != 0; }

// A refused or failed run, a missing output and a value that is neither boolean nor a finite
// number all end as an empty optional, which the drawings show as a gap.
std::optional<double> run_value(FigureRunBudget& budget, const std::vector<NamedInput>& inputs, std::string_view output) {
    std::optional<EngineAnswer> answer = governed_figure_run(budget, inputs);
    if (!answer) return std::nullopt;
    return output_truth(answer_outputs(*budget.model, budget.key, *answer), output);
}

// Rows without a value are not counted, so they are not the same as zero rows.
std::size_t nonzero_rows(const std::vector<Row>& rows) {
    return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const Row& v) { return v && *v != 0; }));
}

// The map has room for one value per cell and takes the last column, so the column that matters
// most must be pushed last. The captions repeat the limit of four variables and have to change
// with it.
std::string truth_body(const std::vector<std::string>& variables, const std::vector<TruthColumn>& columns,
                       std::optional<std::size_t> ring, std::string_view answer_text) {
    if (variables.size() <= 4) return draw_truth_table(variables, columns, ring, answer_text);
    return draw_karnaugh_map(variables, columns.back().rows, ring, answer_text);
}

// Rewrites the user's assignment list once for each row and reads the chosen output from each run.
// The user's own row is taken from the answer already at hand.
std::optional<FigureContent> assignment_table(FigureRunBudget& budget, const ChooserContext& ctx,
                                              const TextInput& input, const std::vector<AssignmentItem>& items,
                                              const AnswerOutput& output) {
    const std::size_t n = items.size();
    const std::size_t rows_count = std::size_t{1} << n;
    // One row needs no run, hence the + 1: three variables make 8 rows and need 7 runs.
    if (figure_runs_left(budget) + 1 < rows_count) return std::nullopt;
    std::size_t base_row = 0;
    std::vector<std::string> variables;
    for (const AssignmentItem& item : items) {
        // Builds the row number with the first item as the highest bit, matching row_bit: values
        // 1, 0, 1 give row 5.
        base_row = base_row * 2 + (assignment_value_true(std::string_view(input.text).substr(item.start, item.end - item.start)) ? 1 : 0);
        variables.push_back(item.name);
    }
    const std::optional<double> base = truth_value(output.value);
    TruthColumn column{output.name, {}};
    for (std::size_t r = 0; r < rows_count; ++r) {
        if (r == base_row) {
            column.rows.push_back(base);
            continue;
        }
        std::vector<bool> bits;
        for (std::size_t i = 0; i < n; ++i) bits.push_back(row_bit(r, n, i));
        column.rows.push_back(run_value(
            budget, inputs_with_text(ctx.inputs, input.name, rewrite_assignment(input.text, items, bits)), output.name));
    }
    // A table with fewer than two known values shows no comparison, so no figure is made.
    if (std::count_if(column.rows.begin(), column.rows.end(), [](const Row& v) { return v.has_value(); }) < 2)
        return std::nullopt;
    const std::string v = join_texts(variables, ", ");
    const std::string count = std::to_string(rows_count);
    const std::string label = output_display_name(ctx.outputs, output.name);
    FigureContent out;
    out.body = truth_body(variables, {column}, base_row, ctx.answer_text);
    out.title = "Truth table: " + output.name + " for every value of " + clip_text(v, 40);
    out.caption = upper_first_letter(without_unit_part(label)) + " for each of the " + count +
                  " assignments of 0 and 1 to " + v + (n <= 4 ? "" : " (cells ordered as a Karnaugh map)") +
                  ", each computed with that assignment as " + input.name +
                  " and your other inputs as entered; " + std::to_string(nonzero_rows(column.rows)) + " of " + count +
                  " give a nonzero value. " + (n <= 4 ? "Ringed row" : "Ringed cell") + ": your " + input.name + " (" +
                  clip_text(input.text, 40) + ") gives " + output.name + " = " +
                  (base ? figure_number(*base, 4) : "") + ".";
    return out;
}

// Works in stages that share one budget: find a boolean output, scan the texts for formulas, run
// with the formulas replaced by a true literal, then fill one column for each formula that affects
// the output. A column for the output itself comes last. The values of a formula are not read
// directly but inferred from how the output reacts.
std::optional<FigureContent> formula_table(FigureRunBudget& budget, const ChooserContext& ctx,
                                           const std::vector<TextInput>& texts) {
    const AnswerOutput* output = nullptr;
    for (const AnswerOutput& o : ctx.outputs)
        if (o.name == ctx.primary && o.value.kind == JsonKind::Bool) output = &o;
    if (!output)
        for (const AnswerOutput& o : ctx.outputs)
            if (o.value.kind == JsonKind::Bool) {
                output = &o;
                break;
            }
    if (!output) return std::nullopt;

    std::vector<FormulaInput> formulas;
    std::vector<std::string> variables;
    for (const TextInput& t : texts) {
        // Counts accepted formulas only; a text that does not scan as a formula is skipped and
        // takes no place.
        if (formulas.size() >= 3) break;
        std::optional<LogicFormulaScan> scan = scan_logic_formula(t.text);
        if (!scan) continue;
        formulas.push_back({t.name, t.text, scan->occurrences});
        variables.insert(variables.end(), scan->variables.begin(), scan->variables.end());
    }
    if (formulas.empty()) return std::nullopt;
    // Sorting is needed first because unique removes only neighbouring duplicates. The sorted
    // order also fixes which bit belongs to which variable, so a variable shared by two formulas
    // has one value per row.
    std::sort(variables.begin(), variables.end());
    variables.erase(std::unique(variables.begin(), variables.end()), variables.end());
    const std::size_t n = variables.size();
    if (n > 6) return std::nullopt;
    const std::size_t rows_count = std::size_t{1} << n;
    // Room for one full column and the all-true run: six variables need 65 runs.
    if (figure_runs_left(budget) < rows_count + 1) return std::nullopt;

    // Sets every accepted formula input to the same literal and leaves the other inputs as
    // entered.
    auto with_formulas = [&](std::string_view literal) {
        std::vector<NamedInput> inputs = ctx.inputs;
        for (const FormulaInput& f : formulas) inputs = inputs_with_text(inputs, f.name, literal);
        return inputs;
    };
    std::string true_literal = "1";
    std::string false_literal = "0";
    // Tries 1 and 0 first, then true and false. The pair that yields a value is used for the later
    // substitutions, so this probe must come before them.
    std::optional<double> all_true = run_value(budget, with_formulas("1"), output->name);
    if (!all_true) {
        true_literal = "true";
        false_literal = "false";
        all_true = run_value(budget, with_formulas("true"), output->name);
    }
    if (!all_true) return std::nullopt;
    const std::vector<NamedInput> all_true_inputs = with_formulas(true_literal);

    // The bit is chosen by the variable's place in the merged list, so the same r means the same
    // assignment in each formula.
    auto substituted = [&](const FormulaInput& f, std::size_t r) {
        return substitute_variables(
            f.text, f.occurrences,
            [&](std::string_view name) {
                const std::size_t i =
                    static_cast<std::size_t>(std::find(variables.begin(), variables.end(), name) - variables.begin());
                return row_bit(r, n, i);
            },
            true_literal, false_literal);
    };

    std::vector<TruthColumn> columns;
    std::size_t relevant = 0;
    for (const FormulaInput& f : formulas) {
        const std::uint64_t left = figure_runs_left(budget);
        const std::uint64_t l = left > 0 ? left - 1 : 0;
        // Keeps runs back before starting a column. For the first formula with 3 variables, 2 * 8
        // must fit into the runs left minus one: one run to test its influence, 8 for its column
        // and 8 for the output's column. The bar rises with each column accepted. A formula passed
        // over here still takes part in the output column.
        if ((relevant + 2) * rows_count > l) continue;
        std::optional<double> v = run_value(budget, inputs_with_text(all_true_inputs, f.name, false_literal), output->name);
        // If making this formula false leaves the output as it was, the output cannot reveal the
        // formula's value, so it gets no column.
        if (!v || *v == *all_true) continue;
        ++relevant;
        TruthColumn column{f.name, {}};
        for (std::size_t r = 0; r < rows_count; ++r) {
            // The other formulas stay true while this one takes the row's values, so only this
            // formula can move the output. The same result as with everything true reads as 1, a
            // different one as 0; this also holds when the output is false for true formulas.
            std::optional<double> x = run_value(budget, inputs_with_text(all_true_inputs, f.name, substituted(f, r)), output->name);
            column.rows.push_back(x ? Row(*x == *all_true ? 1.0 : 0.0) : std::nullopt);
        }
        columns.push_back(std::move(column));
    }
    // A lone formula with its own column already tells the whole story, so the output column is
    // left out. Otherwise the formulas are all substituted for the same row and the output is
    // recorded as it comes.
    if (!(formulas.size() == 1 && columns.size() == 1)) {
        TruthColumn column{output->name, {}};
        for (std::size_t r = 0; r < rows_count; ++r) {
            std::vector<NamedInput> inputs = ctx.inputs;
            for (const FormulaInput& f : formulas) inputs = inputs_with_text(inputs, f.name, substituted(f, r));
            column.rows.push_back(run_value(budget, inputs, output->name));
        }
        columns.push_back(std::move(column));
    }
    // One column with at least two known values is enough to go on.
    if (std::none_of(columns.begin(), columns.end(), [](const TruthColumn& c) {
            return std::count_if(c.rows.begin(), c.rows.end(), [](const Row& v) { return v.has_value(); }) >= 2;
        }))
        return std::nullopt;

    // The ring: an output naming some of the variables with their values.
    std::optional<std::size_t> ring;
    std::string ring_output;
    for (const AnswerOutput& o : ctx.outputs) {
        // Only a non-empty object with no more members than there are variables can name an
        // assignment.
        if (o.value.kind != JsonKind::Object || o.value.members.empty() || o.value.members.size() > n) continue;
        std::size_t row = 0;
        bool fits = true;
        for (const JsonMember& m : o.value.members) {
            auto at = std::find(variables.begin(), variables.end(), m.key);
            std::optional<double> v = truth_value(m.value);
            // One key that is not a variable, or one value that is not a truth value, rules out
            // the whole output, and the search moves to the next.
            if (at == variables.end() || !v) {
                fits = false;
                break;
            }
            // Sets the bit that row_bit will read for this variable. With a, b, c and an object
            // giving a and c as true, the row is 4 + 1 = 5. Variables the object does not name
            // stay 0.
            if (*v != 0) row |= std::size_t{1} << (n - 1 - static_cast<std::size_t>(at - variables.begin()));
        }
        if (!fits) continue;
        ring = row;
        ring_output = o.name;
        break;
    }

    const std::string v = join_texts(variables, ", ");
    std::vector<std::string> names;
    for (const FormulaInput& f : formulas) names.push_back(f.name);
    const std::string f = join_texts(names, " and ");
    const std::string count = std::to_string(rows_count);
    // The last column is the output's, or the single formula's when no output column was added,
    // and the caption sentences below are chosen to match.
    const std::string nonzero = std::to_string(nonzero_rows(columns.back().rows));
    std::vector<std::string> formula_columns;
    // Formula columns are told from the output column by name alone.
    for (const TruthColumn& c : columns)
        if (c.name != output->name) formula_columns.push_back(c.name);

    FigureContent out;
    out.body = truth_body(variables, columns, ring, ctx.answer_text);
    out.title = "Truth table of " + clip_text(f, 30) + " over " + clip_text(v, 30);
    out.caption = "Every assignment of true (1) and false (0) to " + v + " (" + count + " " +
                  (n <= 4 ? "rows" : "cells, ordered as a Karnaugh map") + "), each computed with the variables of " +
                  f + " replaced by those values. ";
    if (formula_columns.size() == 1 && columns.back().name != output->name) {
        out.caption += "Column " + formula_columns.front() + ": the formula's value in that row; " + nonzero + " of " +
                       count + " rows make it true.";
    } else {
        // Above four variables only the last column is drawn, so the formula columns are not
        // mentioned.
        if (!formula_columns.empty() && n <= 4)
            out.caption += "Columns " + join_texts(formula_columns, ", ") + ": each formula's value in that row; ";
        out.caption += "column " + output->name + " (" +
                       lower_first_letter(output_display_name(ctx.outputs, output->name)) +
                       "): the answer for that row's values alone; " + nonzero + " of " + count + " rows give true.";
    }
    if (ring) {
        std::vector<std::string> bits;
        // Turns the row number back into values, including the variables the output left unnamed,
        // which appear as 0.
        for (std::size_t i = 0; i < n; ++i) bits.push_back(variables[i] + " = " + (row_bit(*ring, n, i) ? "1" : "0"));
        out.caption += " Ringed: " + ring_output + " (" + join_texts(bits, ", ") + ").";
    }
    return out;
}

// Draws the box and its number as separate elements, which is why the caller gives the text
// position apart from the rectangle. Zero and nonzero values differ by class only, so the colours
// come from the style sheet.
void value_cell(std::string& body, double v, double rx, double ry, double rw, double rh, double tx, double ty, double f) {
    body += "<rect class=\"" + std::string(v != 0 ? "qvp-b" : "qvp-b4") + "\" x=\"" + svg_num1(rx) + "\" y=\"" +
            svg_num1(ry) + "\" width=\"" + svg_num1(rw) + "\" height=\"" + svg_num1(rh) +
            "\"/><text class=\"qvp-bt\" x=\"" + svg_num1(tx) + "\" y=\"" + svg_num1(ty) +
            "\" text-anchor=\"middle\" font-size=\"" + svg_num0(f) + "\">" + escape_xml_text(figure_number(v, 4)) +
            "</text>";
}

// SVG paints in document order, so the ring has to be added after the cells it surrounds.
void ring_rect(std::string& body, double x, double y, double w, double h) {
    body += "<rect class=\"qvp-k\" x=\"" + svg_num1(x) + "\" y=\"" + svg_num1(y) + "\" width=\"" + svg_num1(w) +
            "\" height=\"" + svg_num1(h) + "\"/>";
}

}  // namespace

// Writes bits b - 1 down to a, highest first: code 6 with a = 0 and b = 3 gives 110. The test
// comes before the decrement, so the unsigned counter stops properly at a = 0.
std::string gray_code_label(std::size_t code, std::size_t a, std::size_t b) {
    std::string out;
    for (std::size_t bit = b; bit-- > a;) out += ((code >> bit) & 1) ? '1' : '0';
    return out;
}

// Fits a header and 2^n rows into a height of 300 and the columns into a width of 440, then
// centres the grid. Two variables and one column give rows 24 high and columns 72 wide, starting
// at x = 152 and y = 124.
std::string draw_truth_table(const std::vector<std::string>& variables, const std::vector<TruthColumn>& columns,
                             std::optional<std::size_t> ring, std::string_view answer_text) {
    const std::size_t n = variables.size();
    const double R = std::ldexp(1.0, static_cast<int>(n));
    const double m = static_cast<double>(n + columns.size());
    const double u = std::min(300 / (R + 1), 24.0);
    const double w = std::min(440 / m, 72.0);
    const double y0 = (300 - u * (R + 1)) / 2 + 34;
    const double x0 = (520 - m * w) / 2;
    // The text follows the row height but stays between 8 and 14: a row of 24 would give 17.28 and
    // is held to 14.
    const double f = std::min(std::max(0.72 * u, 8.0), 14.0);
    // Characters that fit a header, at about 6.8 pixels each: a column 72 wide keeps 10. Narrow
    // columns still keep 3.
    const double limit = std::floor(w / 6.8);
    const std::size_t keep = limit >= 4 ? static_cast<std::size_t>(limit) : 3;
    std::string body;
    svg_note(body, answer_text);
    auto text = [&](std::string_view cls, double x, double y, std::string_view t) {
        body += "<text class=\"" + std::string(cls) + "\" x=\"" + svg_num1(x) + "\" y=\"" + svg_num1(y) +
                "\" text-anchor=\"middle\" font-size=\"" + svg_num0(f) + "\">" + escape_xml_text(t) + "</text>";
    };
    std::vector<std::string> headers = variables;
    for (const TruthColumn& c : columns) headers.push_back(c.name);
    for (std::size_t k = 0; k < headers.size(); ++k)
        text("qvp-bt", x0 + (static_cast<double>(k) + 0.5) * w, y0 + 0.72 * u, clip_text(headers[k], keep));
    // The vertical line parts the variables from the computed columns.
    const double split = x0 + static_cast<double>(n) * w;
    body += "<line class=\"qvp-g\" x1=\"" + svg_num1(split) + "\" y1=\"" + svg_num1(y0) + "\" x2=\"" + svg_num1(split) +
            "\" y2=\"" + svg_num1(y0 + u * (R + 1)) + "\"/><line class=\"qvp-g\" x1=\"" + svg_num1(x0) + "\" y1=\"" +
            svg_num1(y0 + u) + "\" x2=\"" + svg_num1(x0 + m * w) + "\" y2=\"" + svg_num1(y0 + u) + "\"/>";
    const std::size_t rows = std::size_t{1} << n;
    for (std::size_t r = 0; r < rows; ++r) {
        const double t = y0 + (static_cast<double>(r) + 1) * u;
        for (std::size_t i = 0; i < n; ++i)
            text("qvp-t", x0 + (static_cast<double>(i) + 0.5) * w, t + 0.72 * u, row_bit(r, n, i) ? "1" : "0");
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const double left = x0 + static_cast<double>(n + k) * w;
            // A column shorter than the table reads as missing values, shown as a dash, rather
            // than being read past its end.
            const Row v = r < columns[k].rows.size() ? columns[k].rows[r] : std::nullopt;
            if (v) value_cell(body, *v, left + 3, t + 1, w - 6, u - 2, left + w / 2, t + 0.72 * u, f);
            else text("qvp-t", left + w / 2, t + 0.72 * u, "-");
        }
        if (ring && *ring == r) ring_rect(body, x0 - 2, t, m * w + 4, u);
    }
    return body;
}

// The first half of the variables labels the rows and the rest the columns, so an odd count gives
// more columns than rows. Five variables make 4 rows by 8 columns with cells of 47.5; six make 8
// by 8 with cells of 30, where the height is the limit.
std::string draw_karnaugh_map(const std::vector<std::string>& variables, const std::vector<std::optional<double>>& values,
                              std::optional<std::size_t> ring, std::string_view answer_text) {
    const std::size_t n = variables.size();
    const std::size_t p = n / 2;
    const std::size_t rows = std::size_t{1} << p;
    const std::size_t cols = std::size_t{1} << (n - p);
    const double R = static_cast<double>(rows);
    const double C = static_cast<double>(cols);
    const double s = std::min({380 / C, 240 / R, 48.0});
    const double f = std::min(std::max(0.4 * s, 8.0), 14.0);
    const double x0 = (380 - C * s) / 2 + 120;
    std::string body;
    svg_note(body, answer_text);
    const std::vector<std::string> row_vars(variables.begin(), variables.begin() + static_cast<std::ptrdiff_t>(p));
    const std::vector<std::string> col_vars(variables.begin() + static_cast<std::ptrdiff_t>(p), variables.end());
    body += "<text class=\"qvp-l\" x=\"" + svg_num1(x0 + C * s / 2) + "\" y=\"48\" text-anchor=\"middle\">" +
            escape_xml_text(join_texts(col_vars, " ")) + "</text><text class=\"qvp-l\" x=\"" + svg_num1(x0 - 40) + "\" y=\"" +
            svg_num1(68) + "\" text-anchor=\"end\">" + escape_xml_text(join_texts(row_vars, " ")) + "</text>";
    for (std::size_t j = 0; j < cols; ++j)
        body += "<text class=\"qvp-lt\" x=\"" + svg_num1(x0 + (static_cast<double>(j) + 0.5) * s) + "\" y=\"" +
                svg_num1(68) + "\" text-anchor=\"middle\">" + gray_code_label(j ^ (j >> 1), 0, n - p) + "</text>";
    for (std::size_t i = 0; i < rows; ++i) {
        const double y = 74 + static_cast<double>(i) * s;
        // Gray code, so the rows run 00, 01, 11, 10 and neighbouring rows differ in one variable.
        // The columns use the same formula.
        const std::size_t gi = i ^ (i >> 1);
        body += "<text class=\"qvp-lt\" x=\"" + svg_num1(x0 - 6) + "\" y=\"" + svg_num1(y + s / 2 + 4) +
                "\" text-anchor=\"end\">" + gray_code_label(gi, 0, p) + "</text>";
        for (std::size_t j = 0; j < cols; ++j) {
            const double x = x0 + static_cast<double>(j) * s;
            // Leads from the cell's position back to the truth-table row, with the row variables
            // as the high bits. With five variables, i = 2 and j = 3 give codes 3 and 2, so the
            // index is 3 * 8 + 2 = 26.
            const std::size_t index = (gi << (n - p)) | (j ^ (j >> 1));
            const Row v = index < values.size() ? values[index] : std::nullopt;
            if (v) {
                value_cell(body, *v, x, y, s - 2, s - 2, x + s / 2 - 1, y + s / 2 + 0.35 * f, f);
            } else {
                // A missing value keeps its place as an empty cell, so the grid stays whole.
                body += "<rect class=\"qvp-f\" x=\"" + svg_num1(x) + "\" y=\"" + svg_num1(y) + "\" width=\"" +
                        svg_num1(s - 2) + "\" height=\"" + svg_num1(s - 2) + "\"/>";
            }
            // The ring ends at x + s, where the next cell begins, so cells drawn later do not
            // cover it.
            if (ring && *ring == index) ring_rect(body, x - 2, y - 2, s + 2, s + 2);
        }
    }
    return body;
}

// Needs an output with a truth value, the primary one if possible and otherwise the first that has
// one. That choice serves the assignment table; formula_table picks its own output because it
// accepts booleans only.
std::optional<FigureContent> fig_truth_table(FigureRunBudget& budget, const ChooserContext& ctx) {
    if (ctx.outputs.empty()) return std::nullopt;
    const AnswerOutput* output = nullptr;
    for (const AnswerOutput& o : ctx.outputs)
        if (o.name == ctx.primary && truth_value(o.value)) {
            output = &o;
            break;
        }
    if (!output)
        for (const AnswerOutput& o : ctx.outputs)
            if (truth_value(o.value)) {
                output = &o;
                break;
            }
    if (!output) return std::nullopt;

    std::vector<TextInput> texts;
    for (const NamedInput& in : ctx.inputs) {
        // Inputs without a descriptor, or not declared as text, are passed over even if their
        // value looks like a formula.
        const InputDescriptor* d = first_descriptor(ctx.descriptors, in.name);
        if (!d || d->type != "text") continue;
        if (std::optional<std::string> t = input_value_text(in.value)) texts.push_back({in.name, *t});
    }
    // The first text that reads as an assignment list settles the matter: its result is returned
    // even when empty, and the formulas are not tried after it.
    for (const TextInput& t : texts)
        if (std::optional<std::vector<AssignmentItem>> items = read_assignment_list(t.text))
            return assignment_table(budget, ctx, t, *items, *output);
    return formula_table(budget, ctx, texts);
}

}  // namespace qv
