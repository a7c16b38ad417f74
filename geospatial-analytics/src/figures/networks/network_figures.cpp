// Network accessibility and facility location on the network canvas (nodes
// on a circle, edges labelled with their lengths, every node coloured and
// labelled with what the answer says of it), and the covering curve: covered
// demand against the number of facilities, one run of the model per p.
#include <cmath>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/fit_references.hpp"
#include "geospatial-analytics/src/figures/kit/net_canvas.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"

namespace geo {

namespace {

// Converts a list of node numbers to indices below n, or gives nothing if the list is absent or a
// single value is out of range. Fractions are cut off, so with n = 4 a value of 3.7 becomes node 3
// while 4 rejects the whole list.
std::optional<std::vector<std::size_t>> node_indices(const std::optional<std::vector<double>>& values, std::size_t n) {
    if (!values) return std::nullopt;
    std::vector<std::size_t> out;
    for (double v : *values) {
        // The negated comparison also catches NaN, and the range is settled before the cast, which
        // is undefined for values that do not fit.
        if (!(v >= 0) || !(std::trunc(v) < static_cast<double>(n))) return std::nullopt;
        out.push_back(static_cast<std::size_t>(v));
    }
    return out;
}

// The position in the list is the node number, so the list must have one value per node; callers
// compare its size with n first.
std::string node_value_list(const std::vector<double>& values) {
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < values.size(); ++i) parts.push_back("node " + std::to_string(i) + " " + fmt6(values[i]));
    return join_texts(parts, ", ");
}

bool contains(const std::vector<std::size_t>& list, std::size_t k) {
    return std::find(list.begin(), list.end(), k) != list.end();
}

// A tie goes to the later index: {3, 5, 5} gives 2. An empty list would give 0, so callers must
// make sure there is a value to index.
std::size_t index_of_largest(const std::vector<double>& v) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < v.size(); ++i)
        if (!(v[best] > v[i])) best = i;
    return best;
}

// An absent list is written like an empty one, so the captions need no test of their own.
std::string list_of(const std::optional<std::vector<double>>& v) { return format_number_list(v.value_or(std::vector<double>{})); }

}  // namespace

// One builder for several models that share a network picture. The edges fix the nodes and are
// drawn first; the request's key then picks a branch, which reads its own inputs and outputs,
// draws the nodes and sets legend, title and caption; the common end adds the legend and finishes
// the figure. A branch that misses a value it needs gives no figure at all, not a partial one.
OptFigure fig_network_accessibility(FigureRequest& request) {
    const auto edges = read_figure_edges(request);
    if (!edges) return std::nullopt;
    std::uint64_t highest = 0;
    // Nodes are numbered from 0 and known only through the edges, so the count comes from the
    // highest end point: edges 0-1 and 1-5 give six nodes, with 2, 3 and 4 drawn although no edge
    // touches them.
    for (const FigureEdge& e : *edges) highest = std::max({highest, e.from, e.to});
    // At most 24 nodes are drawn. Testing before the addition below also keeps highest + 1 from
    // wrapping round.
    if (highest > 23) return std::nullopt;
    const std::size_t n = highest + 1;
    NetCanvas canvas = net_canvas(n, 140, {260, 222}, 430);
    // An edge without a length is still drawn, with an empty label.
    for (const FigureEdge& e : *edges)
        net_draw_edge(canvas, e.from, e.to, "qvp-c4", e.length ? fmt4(*e.length) : "");
    // The answer is dereferenced without a test, so the request must already hold one.
    const auto& values = request.answer->values;
    const std::string_view key = request.key;
    std::string title, caption;
    std::vector<NetLegendEntry> legend;
    if (key == "geo_p_median") {
        const auto facilities_raw = qv::output_as_numbers(values, "facilities");
        const auto facilities = node_indices(facilities_raw, n);
        const auto demand = qv::input_as_number_list(request, "demand");
        const auto p = number_output_or_input(request, "p");
        const auto objective = answer_number(request, "objective"), mean = answer_number(request, "mean_distance");
        // Demand must have exactly one entry per node, because the loop reads it by node number.
        // The facilities are a list of nodes instead and may have any length.
        if (!facilities || !demand || demand->size() != n || !p || !objective || !mean) return std::nullopt;
        for (std::size_t k = 0; k < n; ++k) {
            const bool f = contains(*facilities, k);
            net_draw_node(canvas, k, f ? "qvp-d" : "qvp-d4", f, std::to_string(k) + ": demand " + fmt4((*demand)[k]));
        }
        legend = {{"qvp-d", "chosen facilities (" + std::to_string(facilities->size()) + ")"}, {"qvp-d4", "demand nodes"}};
        title = "p-median facility locations";
        caption = "The p-median solution (p = " + fmt6(*p) +
                  ") on the stated network (edge lengths printed; a layout without meaning; demand at each node): the "
                  "model places facilities at nodes " +
                  list_of(facilities_raw) + ", with total demand-weighted distance " + fmt6(*objective) + " (mean " +
                  fmt6(*mean) + ").";
    } else if (key == "geo_huff_model") {
        const auto origin = number_output_or_input(request, "origin");
        const auto stores_raw = qv::input_as_number_list(request, "stores");
        const auto stores = node_indices(stores_raw, n);
        const auto attract = qv::input_as_number_list(request, "attractiveness");
        const auto prob = qv::output_as_numbers(values, "probabilities"), dist = qv::output_as_numbers(values, "distances");
        const auto alpha = si_number(request, "alpha"), beta = si_number(request, "beta");
        if (!origin || !stores || !attract || !prob || !dist || !alpha || !beta) return std::nullopt;
        const std::size_t m = stores->size();
        // Attractiveness, probabilities and distances run parallel to the stores, not to the
        // nodes, so all three must be as long as the store list.
        if (attract->size() != m || prob->size() != m || dist->size() != m) return std::nullopt;
        const std::uint64_t o = index_of_number(*origin);
        // The origin is checked on its own because it does not pass through node_indices.
        if (o >= n) return std::nullopt;
        for (std::size_t k = 0; k < n; ++k) {
            // Finds the position j of node k among the stores, which is the index into the
            // parallel lists: with stores {4, 1}, node 1 reads entry 1 and node 4 reads entry 0.
            // The store test comes before the origin test, so a shopper who starts at a store sees
            // that node drawn as a store with its probability.
            const auto it = std::find(stores->begin(), stores->end(), k);
            if (it != stores->end()) {
                const std::size_t j = static_cast<std::size_t>(it - stores->begin());
                net_draw_node(canvas, k, "qvp-d", true,
                              std::to_string(k) + ": P = " + fmt4((*prob)[j]) + " (A " + fmt4((*attract)[j]) + ", d " +
                                  fmt4((*dist)[j]) + ")");
            } else if (k == o) {
                net_draw_node(canvas, k, "qvp-d2", false, std::to_string(k) + ": origin");
            } else {
                net_draw_node(canvas, k, "qvp-d4", false, std::to_string(k));
            }
        }
        legend = {{"qvp-d", "stores"}, {"qvp-d2", "shopper's origin"}};
        title = "Huff store-choice probabilities";
        caption = "Huff model on the stated network (edge lengths printed; a layout without meaning): a shopper at node " +
                  std::to_string(o) + " chooses among stores " + list_of(stores_raw) + " with attractiveness " +
                  list_of(attract) + " (\u03b1 = " + fmt6(*alpha) + ", distance decay \u03b2 = " + fmt6(*beta) +
                  "). The model returns shortest-path distances " + list_of(dist) + " and patronage probabilities " +
                  list_of(prob) + ".";
    } else if (key == "geo_service_area") {
        const auto source = number_output_or_input(request, "source");
        const auto reachable_raw = qv::output_as_numbers(values, "reachable");
        const auto reachable = node_indices(reachable_raw, n);
        const auto cutoff = si_number(request, "cutoff");
        const auto count = answer_number(request, "count"), farthest = answer_number(request, "farthest");
        if (!source || !reachable || !cutoff || !count || !farthest) return std::nullopt;
        const std::uint64_t s = index_of_number(*source);
        // The source is tested first, so it keeps its own class even when the model lists it among
        // the reachable nodes. What is neither source nor reachable counts as beyond the cutoff.
        for (std::size_t k = 0; k < n; ++k)
            net_draw_node(canvas, k, k == s ? "qvp-d2" : contains(*reachable, k) ? "qvp-d" : "qvp-d4", k == s,
                          std::to_string(k));
        legend = {{"qvp-d2", "source"}, {"qvp-d", "within " + fmt4(*cutoff)}, {"qvp-d4", "beyond"}};
        title = "Service area within a network cutoff";
        caption = "Service area from node " + std::to_string(s) + " with cutoff " + fmt6(*cutoff) +
                  " on the stated network (edge lengths printed; a layout without meaning): the nodes the model returns "
                  "as reachable (" +
                  list_of(reachable_raw) + "; " + fmt6(*count) + " nodes, farthest at " + fmt6(*farthest) +
                  ") are highlighted.";
    } else if (key == "geo_closest_facility") {
        const auto facilities_raw = qv::input_as_number_list(request, "facilities");
        const auto facilities = node_indices(facilities_raw, n);
        const auto nearest = qv::output_as_numbers(values, "nearest"), distance = qv::output_as_numbers(values, "distance");
        const auto mean = answer_number(request, "mean_distance");
        // The nearest facility and its distance are given per node, so both lists need n entries;
        // the facility list may have any length.
        if (!facilities || !nearest || !distance || !mean || nearest->size() != n || distance->size() != n)
            return std::nullopt;
        // The class follows a facility's position in the input list, not its node number, and the
        // legend below uses the same order. The two must change together.
        static const char* const kClasses[4] = {"qvp-d", "qvp-d2", "qvp-d3", "qvp-d4"};
        for (std::size_t k = 0; k < n; ++k) {
            const char* cls = "qvp-d";
            for (std::size_t j = 0; j < facilities->size(); ++j)
                if (static_cast<double>((*facilities)[j]) == (*nearest)[k]) {
                    // With facilities {7, 2}, a node whose nearest is 2 matches at j = 1 and gets
                    // qvp-d2. A fifth facility starts again at qvp-d.
                    cls = kClasses[j % 4];
                    break;
                }
            const bool f = contains(*facilities, k);
            net_draw_node(canvas, k, cls, f,
                          f ? std::to_string(k) + " facility"
                            : std::to_string(k) + ": \u2192 " + fmt6((*nearest)[k]) + ", " + fmt4((*distance)[k]));
        }
        // The legend stops at four entries, one for each class.
        for (std::size_t j = 0; j < facilities->size() && j < 4; ++j)
            legend.push_back({kClasses[j], "served by facility " + std::to_string((*facilities)[j])});
        title = "Each node's closest facility";
        caption = "The stated network (edge lengths printed; a layout without meaning) with facilities at nodes " +
                  list_of(facilities_raw) +
                  ": each node is coloured by the nearest facility the model returns and labelled with it and the "
                  "shortest-path distance; mean distance " +
                  fmt6(*mean) + ".";
    } else if (key == "geo_gravity_accessibility" || key == "geo_two_step_floating_catchment") {
        const auto access = qv::output_as_numbers(values, "accessibility");
        if (!access || access->size() != n) return std::nullopt;
        // Stays empty for the gravity model, which has no supply nodes, so contains() is false for
        // every node and the drawing loop serves both models.
        std::vector<std::size_t> supply;
        const bool two_step = key == "geo_two_step_floating_catchment";
        if (two_step) {
            const auto s = node_indices(qv::input_as_number_list(request, "supply_nodes"), n);
            // Supply nodes are required for the two-step model: an absent list or a node outside
            // the network gives no figure.
            if (!s) return std::nullopt;
            supply = *s;
        }
        // The size check above guarantees n values, and n is at least 1, so the index is valid.
        // Among equal values the highest node number is marked, and legend and caption name that
        // same node.
        const std::size_t best = index_of_largest(*access);
        for (std::size_t k = 0; k < n; ++k)
            net_draw_node(canvas, k, k == best ? "qvp-d" : "qvp-d4", contains(supply, k),
                          std::to_string(k) + ": " + fmt4((*access)[k]));
        legend = {{"qvp-d", "highest: node " + std::to_string(best)}};
        title = two_step ? "Two-step floating catchment accessibility" : "Gravity accessibility of each node";
        caption = two_step ? "The stated network (edge lengths printed; a layout without meaning; supply nodes ringed) "
                             "with each node labelled by the accessibility (supply per person) the model returns: "
                           : "The stated network (edge lengths printed; a layout without meaning) with each node "
                             "labelled by the gravity accessibility the model returns: ";
        caption += node_value_list(*access) + "; highest at node " + std::to_string(best) + ".";
    } else {
        // Every key not named above ends here. Such a request gets a figure only if its answer has
        // a "shimbel" list with one value per node and both totals read below.
        const auto shimbel = qv::output_as_numbers(values, "shimbel");
        const auto most = answer_number(request, "most_accessible"), total = answer_number(request, "total");
        if (!shimbel || shimbel->size() != n || !most || !total) return std::nullopt;
        // The highlighted node is the one the model returns; it is not worked out again from the
        // sums.
        const std::uint64_t m = index_of_number(*most);
        for (std::size_t k = 0; k < n; ++k)
            net_draw_node(canvas, k, k == m ? "qvp-d" : "qvp-d4", false,
                          std::to_string(k) + ": \u03a3d = " + fmt4((*shimbel)[k]));
        legend = {{"qvp-d", "most accessible: node " + std::to_string(m)}};
        title = "Shimbel accessibility of each node";
        caption = "The Shimbel index of each node of the stated network (edge lengths printed; a layout without "
                  "meaning): the sum of shortest-path distances to all other nodes, as returned: " +
                  node_value_list(*shimbel) + " (total " + fmt6(*total) + "); the smallest sum, node " +
                  std::to_string(m) + ", is the most accessible.";
    }
    net_draw_legend(canvas, legend);
    // The height 430 is the one also given to net_canvas at the start; the two need to agree.
    return qv::finish_figure(request, "network", title, 430, caption, canvas.canvas.body);
}

// Runs the model once for each number of facilities and plots the covered demand, with the
// request's own answer marked on the curve. Values that are missing end the function with no
// figure, some of them only after the runs.
OptFigure fig_covering_curve(FigureRequest& request) {
    const auto candidates = qv::input_as_number_list(request, "candidates");
    const auto p = number_output_or_input(request, "p");
    const auto covered = answer_number(request, "covered");
    if (!candidates || !p || !covered || candidates->empty()) return std::nullopt;
    std::vector<Point> points;
    // There is no point in placing more facilities than there are candidates, and each step costs
    // a full run, so the curve stops at 12: 5 candidates give 5 runs, 20 give 12.
    const std::size_t runs = std::min<std::size_t>(candidates->size(), 12);
    // Only p is replaced, all other inputs stay as in the request. A run that gives no answer or
    // no finite covered value adds no point, so the points need not be consecutive in p.
    for (std::size_t k = 1; k <= runs; ++k)
        if (const auto a = qv::run_with_overrides(request, {{"p", qv::InputValue::integer(static_cast<std::int64_t>(k))}}))
            if (const auto c = qv::answer_has_finite(*a, "covered")) points.push_back({static_cast<double>(k), *c});
    // A single point makes no curve.
    if (points.size() < 2) return std::nullopt;
    // Absent demand counts as an empty list, with a total of 0.
    const std::vector<double> demand = qv::input_as_number_list(request, "demand").value_or(std::vector<double>{});
    double total = 0;
    for (double v : demand) total += v;
    std::vector<double> xs = xs_of_points(points), ys = ys_of_points(points);
    // The frame is sized to hold more than the curve: the marked point, p = 1 and zero demand.
    // With 20 candidates and p = 15 the curve ends at 12, yet the marker at 15 still falls inside
    // the axes.
    xs.insert(xs.end(), {*p, 1});
    ys.insert(ys.end(), {*covered, 0});
    std::optional<PlotFrame> frame = plot_new(xs, ys, true);
    if (!frame) return std::nullopt;
    plot_horizontal_reference(*frame, total, "all demand " + fmt4(total), false);
    const auto coverage = si_number(request, "coverage");
    const auto fraction = answer_number(request, "fraction");
    if (!coverage) return std::nullopt;
    plot_sample_dots(*frame, points, 0, "covered within " + fmt4(*coverage));
    // The marker takes p and the covered demand from the request and its answer, not from the runs
    // above.
    plot_marker(*frame, "p = " + fmt6(*p) + ": " + fmt4(*covered), *p, *covered);
    // plot_finish consumes the frame, so each mark has to be added before this line and the frame
    // must not be used after it.
    const std::string body = plot_finish(std::move(*frame), "facilities p", "covered demand", "");
    if (!fraction) return std::nullopt;
    std::vector<std::string> texts;
    for (const Point& q : points) texts.push_back("p = " + fmt6(q.first) + ": " + fmt6(q.second));
    const std::string caption = "Maximal covering location on the stated network (demand " + format_number_list(demand) +
                                ", candidates " + format_number_list(*candidates) + ", coverage distance " +
                                fmt6(*coverage) + "): the demand the model covers with p = 1 to " +
                                std::to_string(points.size()) + " facilities, each a run of the model (" +
                                join_texts(texts, ", ") + "). Marked: p = " + fmt6(*p) + ", covered " + fmt6(*covered) +
                                " of " + fmt6(total) + " (fraction " + fmt6(*fraction) + ").";
    return qv::finish_figure(request, "xy", "Covered demand against the number of facilities", 340, caption, body);
}

}  // namespace geo
