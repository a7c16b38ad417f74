// Grids of numbers: one square cell per value, coloured by sign and shaded by
// size against the largest; and the figure of an answer's matrix output.
#include <algorithm>
#include <cmath>

#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

// Rounds first, so the one decimal is 0, and then cuts off the last two characters: 12.4 gives
// "12.0" and then "12". This relies on svg_num1 writing exactly one decimal.
std::string whole(double x) { return svg_num1(std::nearbyint(x)).substr(0, svg_num1(std::nearbyint(x)).size() - 2); }

}  // namespace

std::string clip_keep_tail(std::string_view text, std::size_t n) {
    const std::size_t len = utf8_length(text);
    if (len <= n) return std::string(text);
    // Two of the n places go to the dots, so n must be at least 2, or the unsigned n - 2 would
    // wrap round. "abcdefgh" with n = 6 keeps the last four characters.
    return ".." + std::string(text.substr(utf8_offset(text, len - (n - 2))));
}

std::optional<std::vector<std::vector<double>>> matrix_from_json(const JsonValue& value) {
    if (value.kind != JsonKind::Array || value.items.empty() || value.items.size() > 40) return std::nullopt;
    std::vector<std::vector<double>> rows;
    for (const JsonValue& row : value.items) {
        if (row.kind != JsonKind::Array || row.items.empty() || row.items.size() > 40) return std::nullopt;
        std::optional<std::vector<double>> xs = finite_numbers(row.items);
        // The first row sets the width, and a row of another length rejects the whole value.
        // Whatever is returned is therefore a full rectangle with at least one entry, and callers
        // may use front().
        if (!xs || (!rows.empty() && xs->size() != rows.front().size())) return std::nullopt;
        rows.push_back(std::move(*xs));
    }
    return rows;
}

std::string fig_signed_grid(const std::vector<std::vector<double>>& rows, const std::vector<std::string>& row_labels,
                            const std::vector<std::string>& column_labels, std::string_view answer_text) {
    const double R = static_cast<double>(rows.size());
    const double C = rows.empty() ? 0.0 : static_cast<double>(rows.front().size());
    // The side of a square cell is the largest that fits 394 across and 254 down, up to 70. For 5
    // rows of 10 columns the choices are 39.4, 50.8 and 70, so 39.4 is taken. The test on C avoids
    // a division by zero columns.
    const double h = C > 0 ? std::min({394 / C, 254 / R, 70.0}) : std::min(254 / R, 70.0);
    // Centres the grid in the width of 394 that starts at 110: a 5 by 5 grid has cells of 50.8, is
    // 254 wide and starts at 180.
    const double x0 = (394 - h * C) * 0.5 + 110;
    double largest = 0;
    for (const auto& row : rows)
        for (double v : row)
            if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
    const double f = std::clamp(h * 0.32, 8.0, 14.0);
    const double g = std::clamp(h * 0.6, 8.0, 12.0);
    // Numbers are written only up to 144 cells, such as 12 by 12; larger grids show shade alone.
    const bool texts = C * R <= 144;
    std::string body;
    svg_note(body, answer_text);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t k = 0; k < rows[i].size(); ++k) {
            const double v = rows[i][k];
            const double x = x0 + static_cast<double>(k) * h;
            const double y = 52 + static_cast<double>(i) * h;
            if (!std::isfinite(v)) {
                body += "<rect class=\"qvp-f\" x=\"" + svg_num1(x) + "\" y=\"" + svg_num1(y) + "\" width=\"" +
                        svg_num1(h) + "\" height=\"" + svg_num1(h) + "\"/>";
                continue;
            }
            // The shade runs from 0.12 for zero to 0.90 for the largest size, so a zero cell
            // remains visible: half the largest gives 0.39 + 0.12 = 0.51. A grid of zeros takes
            // the lowest shade and avoids 0 / 0.
            const double opacity = largest > 0 ? std::fabs(v) * 0.78 / largest + 0.12 : 0.12;
            // The rectangle is one unit smaller than the cell, which leaves a thin gap between
            // neighbours. The class carries the sign, the opacity the size.
            body += "<rect class=\"" + std::string(v < 0 ? "qvp-hn" : "qvp-hp") + "\" x=\"" + svg_num1(x) +
                    "\" y=\"" + svg_num1(y) + "\" width=\"" + svg_num1(h - 1) + "\" height=\"" + svg_num1(h - 1) +
                    "\" fill-opacity=\"" + svg_num2(opacity) + "\"/>";
            if (texts) {
                // The y of an SVG text is its baseline, so it is moved down by about a third of
                // the font size to make the number look centred.
                body += "<text class=\"qvp-ht\" x=\"" + svg_num1(x + h / 2) + "\" y=\"" + svg_num1(y + h / 2 + 0.35 * f) +
                        "\" text-anchor=\"middle\" font-size=\"" + whole(f) + "\"" + cell_text_fill(v < 0, opacity) + ">" +
                        escape_xml_text(figure_number(v, 3)) + "</text>";
            }
        }
    }
    // Keeps labels to 16 at most: 40 rows give a step of 3 and 14 labels. The lower bound of 1
    // matters for an empty grid, where a step of 0 would never advance the loop.
    const std::size_t row_step = std::max<std::size_t>(static_cast<std::size_t>(std::ceil(R / 16)), 1);
    const std::size_t col_step = std::max<std::size_t>(static_cast<std::size_t>(std::ceil(C / 16)), 1);
    for (std::size_t r = 0; r < row_labels.size(); r += row_step) {
        body += "<text class=\"qvp-lt\" x=\"" + svg_num1(x0 - 5) + "\" y=\"" +
                svg_num1(52 + (static_cast<double>(r) + 0.5) * h + 4) + "\" text-anchor=\"end\" font-size=\"" +
                whole(g) + "\">" + escape_xml_text(clip_text(row_labels[r], 10)) + "</text>";
    }
    // Estimates how many characters fit in the space between two labels, at 7.5 per character. 40
    // columns give cells of 9.85 and a step of 3, so 29.55 / 7.5 allows 3. The lower bound of 2 is
    // the least clip_keep_tail can take.
    const std::size_t keep = static_cast<std::size_t>(
        std::clamp(std::trunc(h * static_cast<double>(col_step) / 7.5), 2.0, 8.0));
    for (std::size_t c = 0; c < column_labels.size(); c += col_step) {
        body += "<text class=\"qvp-lt\" x=\"" + svg_num1(x0 + (static_cast<double>(c) + 0.5) * h) + "\" y=\"" +
                svg_num1(52 + R * h + 15) + "\" text-anchor=\"middle\" font-size=\"" + whole(g) + "\">" +
                escape_xml_text(clip_keep_tail(column_labels[c], keep)) + "</text>";
    }
    return body;
}

std::optional<FigureContent> output_matrix_figure(const ChooserContext& ctx) {
    for (const AnswerOutput& o : ctx.outputs) {
        // Outputs with "edge" in their name are passed over even when they hold a matrix; the
        // first other output that fits gives the figure.
        if (o.name.find("edge") != std::string::npos) continue;
        std::optional<std::vector<std::vector<double>>> m = matrix_from_json(o.value);
        // A single value is not drawn as a grid.
        if (!m || m->size() * m->front().size() < 2) continue;
        // A grid whose input counts its rows from 0 ("row 0 to the north")
        // is numbered as the input numbers it.
        const bool from_zero = std::any_of(ctx.descriptors.begin(), ctx.descriptors.end(), [](const InputDescriptor& d) {
            return d.type == "matrix" && d.meaning.find("row 0") != std::string::npos;
        });
        // The start applies to rows and columns alike: a grid of 3 rows is labelled 0 to 2 or 1 to
        // 3.
        const std::size_t first = from_zero ? 0 : 1;
        std::vector<std::string> row_labels;
        std::vector<std::string> column_labels;
        for (std::size_t i = 0; i < m->size(); ++i) row_labels.push_back(std::to_string(first + i));
        for (std::size_t i = 0; i < m->front().size(); ++i) column_labels.push_back(std::to_string(first + i));
        FigureContent out;
        out.body = fig_signed_grid(*m, row_labels, column_labels, ctx.answer_text);
        // The size is added after the cuts to the description, so a long meaning cannot push it
        // out of the title.
        out.title = computed_title(clip_text(o.meaning.empty() ? o.name : o.meaning, 60)) + " (" +
                    std::to_string(m->size()) + " x " + std::to_string(m->front().size()) + ")";
        out.caption = "Each cell is one entry of " + o.name + " for your inputs (row by row" +
                      (from_zero ? ", rows and columns numbered from 0 as in the inputs" : "") +
                      "; shade by size and sign).";
        return out;
    }
    return std::nullopt;
}

}  // namespace qv
