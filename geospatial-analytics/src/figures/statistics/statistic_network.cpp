// The join and clustering measures on a weights matrix drawn as a network of
// the units (a layout without meaning): Geary's C with the squared neighbour
// differences, the general G, local Gi hot and cold spots and join counts.
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/net_canvas.hpp"

namespace geo {

// One function draws four procedures, chosen by request.key: the units become nodes, the nonzero
// weights become links, and then each key adds its own labels, legend, title and caption. Any key
// other than the three compared by name is treated as join counts. The values y and weights W come
// from the inputs and the statistics from the answer; a missing or mismatched piece gives no
// figure.
OptFigure fig_statistic_network(FigureRequest& request) {
    const std::optional<std::vector<double>> y = qv::input_as_number_list(request, "y");
    const std::optional<std::vector<std::vector<double>>> W = qv::input_as_matrix(request, "W");
    if (!y || !W) return std::nullopt;
    const std::size_t n = y->size();
    // From 2 to 24 units are accepted, and W must have one row per unit; the next check makes it
    // square, so W[i][j] and W[j][i] both exist below.
    if (n < 2 || n > 24 || W->size() != n) return std::nullopt;
    for (const std::vector<double>& row : *W)
        if (row.size() != n) return std::nullopt;
    double sum = 0;
    for (double v : *y) sum += v;
    // The mean only sets the node colours for Geary's C and the general G; the other two keys
    // colour by z-score or by zero against nonzero.
    const double mean = sum / static_cast<double>(n);
    const std::string_view key = request.key;

    // Filled for the local statistic alone. The lengths are checked here because the node loop
    // later reads Zs by unit index without testing it again.
    std::optional<std::vector<double>> Gs, Zs;
    if (key == "geo_local_getis_ord_gi") {
        Gs = qv::output_as_numbers(request.answer->values, "Gs");
        Zs = qv::output_as_numbers(request.answer->values, "Zs");
        if (!Gs || !Zs || Gs->size() != n || Zs->size() != n) return std::nullopt;
    }
    // Room under the lowest node for its two lines of label above the legend row.
    NetCanvas canvas = net_canvas(n, 125, {260, 250}, 450);
    canvas.centre = {260, 217};
    // Weights of a grid's neighbours are drawn on that grid (the units row by
    // row); any other weights on a circle.
    const std::optional<std::pair<std::size_t, std::size_t>> grid = weights_grid_shape(*W);
    // Positions have to be settled before the first link is drawn, since links and nodes are given
    // to the canvas by unit index only.
    if (grid) net_place_on_grid(canvas, grid->first, grid->second, {60, 60}, {400, 360});
    const std::string layout = grid ? "on their " + std::to_string(grid->first) + " \u00d7 " +
                                          std::to_string(grid->second) + " grid, numbered row by row"
                                    : "a layout without meaning";
    // Kept as doubles so that they can be compared directly with the model's counts further down.
    double bb = 0, bw = 0, ww = 0;
    // Starting j at i + 1 visits each pair of units once and skips the diagonal, so a unit is
    // never linked to itself.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            // A nonzero weight in either direction makes a link, so W[0][1] = 0 with W[1][0] = 1
            // still draws one line, not two and not none.
            if ((*W)[i][j] == 0 && (*W)[j][i] == 0) continue;
            if (key == "geo_gearys_c") {
                // Squaring makes the order of the two units irrelevant: values 3 and 5 give 4
                // either way.
                const double d = (*y)[i] - (*y)[j];
                net_draw_edge(canvas, i, j, "qvp-c4", "\u0394\u00b2 = " + fmt4(d * d));
            } else if (key == "geo_join_counts") {
                // Any nonzero value counts as B here, and the node loop uses the same test, so
                // link labels and node letters agree.
                const bool bi = (*y)[i] != 0, bj = (*y)[j] != 0;
                if (bi && bj) {
                    net_draw_edge(canvas, i, j, "qvp-c", "BB");
                    ++bb;
                } else if (bi || bj) {
                    net_draw_edge(canvas, i, j, "qvp-c3", "BW");
                    ++bw;
                } else {
                    net_draw_edge(canvas, i, j, "qvp-c2", "WW");
                    ++ww;
                }
            } else {
                net_draw_edge(canvas, i, j, "qvp-c4", "");
            }
        }
    // Nodes come after all links because later SVG elements are painted over earlier ones.
    for (std::size_t i = 0; i < n; ++i) {
        const std::string k = std::to_string(i + 1);
        const double v = (*y)[i];
        // A value equal to the mean takes the "above" colour: for y = 1, 2, 3 the mean is 2, so
        // units 2 and 3 share one class and unit 1 gets the other.
        if (key == "geo_gearys_c") net_draw_node(canvas, i, v >= mean ? "qvp-d" : "qvp-d3", false, k + ": y = " + fmt4(v));
        else if (key == "geo_getis_ord_general_g")
            net_draw_node(canvas, i, v >= mean ? "qvp-d" : "qvp-d3", false, k + ": " + fmt4(v));
        else if (key == "geo_local_getis_ord_gi") {
            // Both limits are strict: 2.1 is hot, -2.3 is cold, and exactly 1.96 is neither.
            const double z = (*Zs)[i];
            net_draw_node(canvas, i, z > 1.96 ? "qvp-d" : z < -1.96 ? "qvp-d3" : "qvp-d4", false,
                          k + ": y=" + fmt4(v) + ", z=" + fmt4(z));
        } else {
            net_draw_node(canvas, i, v != 0 ? "qvp-kd" : "qvp-kw", true, k + ": " + (v != 0 ? "B" : "W"));
        }
    }
    std::string title, caption;
    if (key == "geo_gearys_c") {
        // The legend classes must be the ones the node loop chose for this key; the two places
        // have to be changed together, here and in the branches below.
        net_draw_legend(canvas, {{"qvp-d", "above the mean"}, {"qvp-d3", "below the mean"}});
        const auto C = answer_number(request, "C"), zn = answer_number(request, "z_norm"), zr = answer_number(request, "z_rand");
        if (!C || !zn || !zr) return std::nullopt;
        title = "Neighbour differences behind Geary's C";
        caption = "The " + std::to_string(n) + " units y = " + format_number_list(*y) +
                  " as a network of their neighbour links (W; " + layout + "); on each link the squared "
                  "difference of the two values (from the inputs). Geary's C compares these with the overall "
                  "variance; the model returns C = " +
                  fmt6(*C) + " (" + (*C < 1 ? "below 1: neighbours are alike" : "above 1: neighbours differ") +
                  "), z = " + fmt6(*zn) + " under normality, " + fmt6(*zr) + " under randomisation.";
    } else if (key == "geo_getis_ord_general_g") {
        net_draw_legend(canvas, {{"qvp-d", "above the mean"}, {"qvp-d3", "below the mean"}});
        const auto G = answer_number(request, "G"), EG = answer_number(request, "EG"), VG = answer_number(request, "VG"),
                   z = answer_number(request, "z_norm");
        if (!G || !EG || !VG || !z) return std::nullopt;
        title = "Clustering of high values: General G";
        caption = "Units with values y = " + format_number_list(*y) +
                  " linked by the stated weights (" + layout + "). The model returns General G = " + fmt6(*G) +
                  " against its expectation " + fmt6(*EG) + " (variance " + fmt6(*VG) + ", z = " + fmt6(*z) + "): " +
                  (*G > *EG ? "high values cluster" : "low values cluster") + ".";
    } else if (key == "geo_local_getis_ord_gi") {
        net_draw_legend(canvas, {{"qvp-d", "hot spot, z > 1.96"}, {"qvp-d3", "cold spot, z < \u22121.96"}, {"qvp-d4", "neither"}});
        // A missing statistic input reads as empty text and so gets the plain Gi title; only the
        // exact text gi_star selects the other.
        const bool star = qv::input_as_text(request, "statistic").value_or("") == "gi_star";
        title = star ? "Hot and cold spots: local Gi*" : "Hot and cold spots: local Gi";
        caption = "Local Getis-Ord statistics (" + qv::input_as_text(request, "statistic").value_or("") +
                  ") on the units with values y = " + format_number_list(*y) +
                  " linked by W (" + layout + "): each node shows its value and the z-score the model "
                  "returns, coloured hot (z > 1.96) or cold (z < \u22121.96); returned G values: " +
                  format_number_list(*Gs) + ".";
    } else {
        net_draw_legend(canvas, {{"qvp-kd", "B (1)"}, {"qvp-kw", "W (0)"}});
        const auto BB = answer_number(request, "BB"), BW = answer_number(request, "BW"), WW = answer_number(request, "WW"),
                   J = answer_number(request, "J");
        // The joins counted from the drawn links must equal the model's counts exactly, or the
        // picture would contradict the numbers beside it. Three units in a row with y = 1, 1, 0
        // give one BB, one BW and no WW. J only has to be present; it is not compared.
        if (!BB || !BW || !WW || *BB != bb || *BW != bw || *WW != ww || !J) return std::nullopt;
        title = "Join counts on a binary map";
        caption = "Binary map y = " + format_number_list(*y) +
                  " (1 = black B, 0 = white W) on the links of the stated weights (" + layout + "); each "
                  "link is labelled with the kind of join it is. The model counts BB = " +
                  fmt6(bb) + ", BW = " + fmt6(bw) + ", WW = " + fmt6(ww) + " of J = " + fmt6(*J) + " joins.";
    }
    // The height is taken from the canvas rather than a fixed number, as it was set up for n
    // units.
    return qv::finish_figure(request, "network", title, canvas.canvas.height, caption, canvas.canvas.body);
}

}  // namespace geo
