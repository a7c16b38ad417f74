// Remote sensing: producer's and user's accuracy by class, the error matrix
// beside its accuracy table, every spectral index of one pixel, and NDVI
// over the red and near-infrared plane (one run of the model per cell).
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/value_grid.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"
#include "qv-engine/src/text/json.hpp"

namespace geo {

namespace {

// Keeps only answer values that are JSON numbers and convert to a finite double; lists, texts and
// non-finite numbers are passed over without an error. The answer's order is kept, and it becomes
// the order of the bars in fig_spectral_index_bars. An answer with no such value gives an empty
// list, which that caller takes as nothing to draw.
std::vector<std::pair<std::string, double>> numeric_values(const qv::EngineAnswer& answer) {
    std::vector<std::pair<std::string, double>> out;
    for (const qv::AnswerValue& v : answer.values)
        if (v.value.kind == qv::JsonKind::Number)
            if (const auto x = qv::json_number_f64(v.value); x && std::isfinite(*x)) out.push_back({v.name, *x});
    return out;
}

// Walks the inputs the procedure declares, so the texts follow the declared order. An input for
// which si_number gives nothing is left out, and a request without a model or with an unknown key
// gives an empty list, so the caption still builds.
std::vector<std::string> stated_input_texts(const FigureRequest& request) {
    std::vector<std::string> out;
    if (!request.model) return out;
    const qv::Procedure* p = qv::find_procedure_by_key(request.model->pack.procedures, request.key);
    if (!p) return out;
    for (const qv::ProcedureInput& in : p->inputs)
        if (const auto v = si_number(request, in.symbol)) out.push_back(in.symbol + " = " + fmt6(*v));
    return out;
}

}  // namespace

// Draws two bars per class from the lists in the answer and runs the model no further. Each
// missing or mismatched value ends in nullopt, meaning no figure, rather than in a partial chart.
OptFigure fig_class_accuracy_bars(FigureRequest& request) {
    const auto producers = qv::output_as_numbers(request.answer->values, "producers");
    const auto users = qv::output_as_numbers(request.answer->values, "users");
    // The two optionals are tested before their sizes are read, so the order of these conditions
    // matters. Between 1 and 20 classes pass, and equal lengths let one index serve both lists
    // below.
    if (!producers || !users || producers->empty() || producers->size() > 20 || users->size() != producers->size())
        return std::nullopt;
    const std::size_t k = producers->size();
    std::vector<std::string> labels;
    std::vector<std::optional<double>> pv, uv;
    for (std::size_t i = 0; i < k; ++i) {
        // Classes are numbered from 1 on the axis, so list index 0 is shown as class 1.
        labels.push_back(std::to_string(i + 1));
        pv.push_back((*producers)[i]);
        uv.push_back((*users)[i]);
    }
    const auto overall = answer_number(request, "overall"), kappa = answer_number(request, "kappa");
    if (!overall || !kappa) return std::nullopt;
    const std::string body = qv::fig_bar_chart(labels, {{"producer's", pv}, {"user's", uv}}, {}, "class", "accuracy",
                                               "overall " + fmt4(*overall) + ", \u03ba = " + fmt4(*kappa));
    if (body.empty()) return std::nullopt;
    const std::string caption = "Per-class accuracies the model returns for the stated " + std::to_string(k) + " \u00d7 " +
                                std::to_string(k) +
                                " error matrix (rows: classified, columns: reference): producer's accuracy " +
                                format_number_list(*producers) + "; user's accuracy " + format_number_list(*users) +
                                "; overall " + fmt6(*overall) + ", \u03ba = " + fmt6(*kappa) + ".";
    return qv::finish_figure(request, "bars", "Producer's and user's accuracy by class", 340, caption, body);
}

// Lays out the input matrix on the left and a two-column accuracy table on the right by hand, in
// canvas units. Both start at height 60 and run through the classes in the same order, but their
// cells may differ in height.
OptFigure fig_error_matrix(FigureRequest& request) {
    const auto matrix = qv::input_as_matrix(request, "matrix");
    const auto producers = qv::output_as_numbers(request.answer->values, "producers");
    const auto users = qv::output_as_numbers(request.answer->values, "users");
    if (!matrix || !producers || !users) return std::nullopt;
    const std::size_t n = matrix->size();
    // With 1 to 12 classes and both lists of length n, the loops below can index every list by
    // class.
    if (n == 0 || n > 12 || producers->size() != n || users->size() != n) return std::nullopt;
    // Each row must also have n entries, because the same n numbers label both the rows and the
    // columns.
    for (const auto& row : *matrix)
        if (row.size() != n) return std::nullopt;
    const double nd = static_cast<double>(n);
    // The matrix shares a width of 250 among its columns, with cells capped at 60: 3 classes give
    // 60, 5 give 50 and 12 give about 20.8.
    const double d = std::min(250 / nd, 60.0);
    // Table cells aim for at least 52 to hold their numbers, but never exceed 1.3 times a matrix
    // cell. For 3 classes w2 is 60, for 5 it is 52 against d = 50, and for 12 it is about 27.1,
    // where the height becomes 60 + 325 + 30 = 415.
    const double w2 = std::min(std::max(d, 52.0), 1.3 * d);
    // The table's square cells are w2 high; from 6 classes on that is more
    // than d, so the figure grows to hold the whole table.
    const double H = 60 + nd * std::max(d, w2) + 30;
    qv::SvgCanvas canvas;
    canvas.height = H;
    draw_value_grid(canvas, *matrix, "error matrix (input)", false, 36, 60, d);
    ValueGrid rows;
    // The order within a row, producer's then user's, must match the two headings drawn below.
    for (std::size_t i = 0; i < n; ++i) rows.push_back({(*producers)[i], (*users)[i]});
    // The matrix starts at 36 and ends at 36 + n·d, so this leaves a gap of 40. With 5 classes the
    // matrix ends at 286 and the table starts at 326.
    const double table_left = nd * d + 76;
    draw_value_grid(canvas, rows, "", false, table_left, 60, w2);
    qv::svg_text_clamped(canvas, "middle", "qvp-lt", "prod.", table_left + w2 / 2, 52);
    qv::svg_text_clamped(canvas, "middle", "qvp-lt", "user's", table_left + 1.5 * w2, 52);
    for (std::size_t i = 0; i < n; ++i) {
        const double id = static_cast<double>(i);
        // A row number sits level with the middle of its matrix row; 65 is the top edge of 60 plus
        // 5 to lower the text's baseline.
        qv::svg_text_clamped(canvas, "end", "qvp-lt", std::to_string(i + 1), 28, (id + 0.5) * d + 65);
        qv::svg_text_clamped(canvas, "middle", "qvp-lt", std::to_string(i + 1), 36 + (id + 0.5) * d, nd * d + 78);
    }
    // These are read after most of the drawing; if either is missing, the canvas is simply
    // dropped.
    const auto overall = answer_number(request, "overall"), kappa = answer_number(request, "kappa");
    if (!overall || !kappa) return std::nullopt;
    qv::svg_text_clamped(canvas, "start", "qvp-bt", "overall " + fmt4(*overall) + ", \u03ba = " + fmt4(*kappa), 16, 22);
    const std::string caption =
        "The stated " + std::to_string(n) + " \u00d7 " + std::to_string(n) +
        " error matrix as a heat map (rows: classified, columns: reference; shaded by its largest count) beside the "
        "producer's and user's accuracies the model returns for each class (" +
        format_number_list(*producers) + "; " + format_number_list(*users) + "); overall " + fmt6(*overall) +
        ", \u03ba = " + fmt6(*kappa) + ".";
    return qv::finish_figure(request, "matrix", "The error matrix and the per-class accuracies", H, caption, canvas.body);
}

// Serves more than one procedure: whatever finite numbers the answer holds become the bars, under
// the names the answer gives them.
OptFigure fig_spectral_index_bars(FigureRequest& request) {
    const auto values = numeric_values(*request.answer);
    if (values.empty()) return std::nullopt;
    std::vector<std::string> labels;
    std::vector<std::optional<double>> series;
    std::vector<std::size_t> highlighted;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < values.size(); ++i) {
        labels.push_back(values[i].first);
        series.push_back(values[i].second);
        // Every bar's index goes into the highlight list, whereas fig_class_accuracy_bars passes
        // an empty one.
        highlighted.push_back(i);
        texts.push_back(values[i].first + " = " + fmt6(values[i].second));
    }
    const std::string body = qv::fig_bar_chart(labels, {{"", series}}, highlighted, "index", "value", "");
    if (body.empty()) return std::nullopt;
    const std::string caption = "All " + std::to_string(values.size()) + " indices the model returns for the stated reflectances (" +
                                join_texts(stated_input_texts(request), ", ") + "): " + join_texts(texts, ", ") + ".";
    // Only the vegetation key gets the first title; any other key that reaches this function gets
    // the second.
    return qv::finish_figure(request, "bars",
                             request.key == "geo_vegetation_indices"
                                 ? "Vegetation indices of one pixel"
                                 : "Water, moisture, burn and built-up indices of one pixel",
                             340, caption, body);
}

// Runs the model on 16 red by 13 near-infrared values, up to 208 runs, and marks the stated pixel
// with the NDVI already in the answer.
OptFigure fig_ndvi_field(FigureRequest& request) {
    const auto red = si_number(request, "red"), nir = si_number(request, "nir");
    const auto ndvi = answer_number(request, "NDVI");
    if (!red || !nir || !ndvi) return std::nullopt;
    // The axes reach at least 0.5 and 0.6, and further if the pixel does, so its mark cannot fall
    // beyond the upper ends. A red of 0.08 gives R = 0.5, and a red of 0.7 gives R = 0.7.
    const double R = std::max(*red, 0.5), N = std::max(*nir, 0.6);
    std::vector<double> reds, nirs;
    // Dividing by 15, one less than the count, puts samples on both ends: with R = 0.5 the values
    // are 0, 0.0333 and so on up to 0.5.
    for (int i = 0; i < 16; ++i) reds.push_back(R * i / 15);
    for (int j = 0; j < 13; ++j) nirs.push_back(N * j / 12);
    std::vector<std::vector<std::optional<double>>> grid(16);
    std::size_t filled = 0;
    for (std::size_t i = 0; i < reds.size(); ++i)
        for (double v : nirs) {
            // The cell is pushed even when the run fails or NDVI is not finite, so grid[i][j]
            // stays matched to reds[i] and nirs[j]. At the first cell both reflectances are 0 and
            // the usual ratio has no value.
            std::optional<double> cell;
            if (const auto a = qv::run_with_numbers(request, {{"red", reds[i]}, {"nir", v}})) cell = qv::answer_has_finite(*a, "NDVI");
            filled += cell.has_value();
            grid[i].push_back(cell);
        }
    // Below 20 filled cells the field is not drawn. The same count, of finite results only, is
    // quoted in the caption.
    if (filled < 20) return std::nullopt;
    const std::string body = qv::field_heatmap(reds, nirs, grid, {*red, *nir}, "red reflectance",
                                               "near-infrared reflectance", "NDVI " + fmt4(*ndvi));
    if (body.empty()) return std::nullopt;
    const std::string caption = "NDVI returned by the model over red reflectance 0 to " + fmt6(R) +
                                " and near-infrared 0 to " + fmt6(N) + " (" + std::to_string(filled) +
                                " runs; other inputs as stated): vegetation (bright near-infrared, dark red) is high, "
                                "bare soil and water low. Marked: red " +
                                fmt6(*red) + ", near-infrared " + fmt6(*nir) + ", NDVI " + fmt6(*ndvi) + ".";
    return qv::finish_figure(request, "field", "NDVI over the red and near-infrared plane", 340, caption, body);
}

}  // namespace geo
