// Every capability whose inputs have a size cap, asked at the largest size
// the caps allow, solved through the compute bridge and drawn in each tab of
// the window. The toolkit indexes a window's vertices in 16 bits: an answer
// drawn whole (a 200 x 200 weights matrix, 5,000 sight lines) stopped the
// program with "Too many vertices in ImDrawList using 16-bit indices".
//
// Where a procedure accepts less than the pack's cap, the case is the largest
// it accepts: a DEM of at most 900 cells, a 3 x 3 window, one population or
// opportunity per node of a 200-edge network.
//
// QARVEN_LARGEST_SWEEP=1 also sweeps the pointer down the whole window in
// every tab and draws each answer again in a wide window of 1600 x 1000.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "desktop/src/app/compute.hpp"
#include "desktop/src/app/data.hpp"
#include "desktop/src/window/actions.hpp"
#include "desktop/src/window/app.hpp"
#include "desktop/tests/window_fixture.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace desk {
namespace {

constexpr double kPi = 3.141592653589793;

// [SECTION] Values as a user types them

std::string num(double x) {
    // to_chars writes the shortest text that reads back as the same double, at most 24 characters,
    // so 32 always suffice and ec needs no check. Whole numbers lose their point (10.0 gives "10")
    // and round large ones may turn to exponents (1e7 gives "1e+07"). No terminator is written, so
    // end sets the length.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, end);
}

// Rounded to 1e-6, so a list reads as a person would write it.
double r6(double x) { return std::round(x * 1e6) / 1e6; }

// Calls f with 0 to n-1 and joins the results: three values give "[1, 2, 3]", and n = 0 gives
// "[]".
std::string list(std::size_t n, const std::function<double(std::size_t)>& f) {
    std::string out = "[";
    for (std::size_t i = 0; i < n; ++i) out += (i ? ", " : "") + num(f(i));
    return out + "]";
}

// Builds each row with list(), calling f(row, column): a 2 x 2 identity reads "[[1, 0], [0, 1]]".
std::string matrix(std::size_t rows, std::size_t cols, const std::function<double(std::size_t, std::size_t)>& f) {
    std::string out = "[";
    for (std::size_t i = 0; i < rows; ++i) {
        out += i ? ", " : "";
        out += list(cols, [&](std::size_t j) { return f(i, j); });
    }
    return out + "]";
}

// A chain of nodes 0 .. n-1, weighted 1 to 5; `extra` edges are appended.
std::string chain_edges(std::size_t n, bool weighted, const std::string& extra = "") {
    // n nodes make n-1 edges: chain_edges(3, true) gives "0-1 1; 1-2 2". The weight comes from i %
    // 5, so it runs 1 to 5 and starts over.
    std::string out;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        out += (i ? "; " : "") + std::to_string(i) + "-" + std::to_string(i + 1);
        if (weighted) out += " " + std::to_string(1 + i % 5);
    }
    // The separator goes in front of extra without a look at out, so a call with extra needs n of
    // at least 2.
    return extra.empty() ? out : out + "; " + extra;
}

// Points on a sunflower spiral: distinct, spread over a disc of radius 10 sqrt(n).
double spiral_x(std::size_t i) { return r6(10 * std::sqrt(i + 1.0) * std::cos(i * 2.399963)); }
// Adding 1 to i keeps the first point off the centre: point 0 is (10, 0), and the 5,000th lies
// about 707 out. Both coordinates must use the same radius and angle, or the points no longer form
// the spiral.
double spiral_y(std::size_t i) { return r6(10 * std::sqrt(i + 1.0) * std::sin(i * 2.399963)); }
// A repeatable series without random numbers: the sine gives 20 to 80 and the remainder adds 0 to
// 6, so every value is positive and at most 86.
double wavy(std::size_t i) { return std::round((50 + 30 * std::sin(i * 0.37) + static_cast<double>(i % 7)) * 1e3) / 1e3; }

// The key and the symbols must match the pack's spelling: the test compares the keys with the
// capped procedures and counts the symbols it finds in the form.
struct LargestCase {
    std::string key;
    std::map<std::string, std::string> inputs;  // symbol -> typed text; the others keep the example
};

// Texts used by several cases are built once at the top. Everything is computed from the index, so
// each run asks exactly the same questions.
std::vector<LargestCase> largest_cases() {
    const std::string x5000 = list(5000, spiral_x), y5000 = list(5000, spiral_y), z5000 = list(5000, wavy);
    const std::string x2000 = list(2000, spiral_x), y2000 = list(2000, spiral_y);
    const std::string x200 = list(200, spiral_x), y200 = list(200, spiral_y);
    // 200 edges: a chain of 201 nodes, or a ring of 200 for a list per node.
    const std::string chain = chain_edges(201, true);
    // A chain of 200 nodes has 199 edges; the edge from 0 to 199 closes it and brings the count to
    // 200, while the nodes still match the 200 entries of demand.
    const std::string ring = chain_edges(200, true, "0-199 3");
    const std::string demand = list(200, [](std::size_t i) { return 10.0 + i % 9; });
    // Node numbers 0, 3, ... 177, all of which exist on the ring of 200.
    const std::string candidates = list(60, [](std::size_t i) { return 3.0 * i; });
    // 201 entries, one for each node 0 to 200 of the chain; another length would not fit the
    // chain's nodes.
    const std::string per_node = list(201, [](std::size_t i) { return 100.0 + i; });
    const std::string hundred_nodes = list(100, [](std::size_t i) { return 2.0 * i + 1; });
    // A ring of 400 observations: every one has two neighbours.
    const std::string W = matrix(400, 400, [](std::size_t i, std::size_t j) {
        // The remainders join the ends: row 0 has ones in columns 1 and 399. Testing both
        // directions makes the matrix symmetric, and the diagonal stays 0.
        return (j == (i + 1) % 400 || i == (j + 1) % 400) ? 1.0 : 0.0;
    });
    const std::string y400 = list(400, wavy);
    const std::string dem = matrix(30, 30, [](std::size_t i, std::size_t j) {
        // The ground falls 3 per row and 2 per column under a ripple of at most 5, so it drops
        // overall towards row 29, column 29, the cell the watershed case names. Heights stay
        // between 850 and 1005.
        return std::round((1000 - 3.0 * i - 2.0 * j + 5 * std::sin(i * 0.7) * std::cos(j * 0.5)) * 1e3) / 1e3;
    });
    const std::string window = "[[50, 52, 54], [53, 55.1, 57.2], [56, 58.2, 60.4]]";
    // These run from 100 to 590 and units_t from 1000 to 1120, so each entry is below its partner.
    // Cycles of 50 and 13 share no factor, which gives 650 different pairs before they repeat.
    const std::string units_x = list(10000, [](std::size_t i) { return 100.0 + (i % 50) * 10.0; });
    const std::string units_t = list(10000, [](std::size_t i) { return 1000.0 + (i % 13) * 10.0; });

    // Several lists are shaped for their procedure. The polygons stop one step before a full turn,
    // so the first corner is not repeated; the join counts get only zeros and ones; the accuracy
    // matrix has 100 on its diagonal and 0 to 2 elsewhere; the variogram points follow a curve
    // that levels off at 7.
    std::vector<LargestCase> cases = {
        {"geo_p_median", {{"edges", ring}, {"demand", demand}, {"candidates", candidates}}},
        {"geo_maximal_covering_location", {{"edges", ring}, {"demand", demand}, {"candidates", candidates}}},
        {"geo_closest_facility", {{"edges", chain}, {"facilities", list(100, [](std::size_t i) { return 2.0 * i; })}}},
        {"geo_geodesic_polygon_area",
         {{"lats", list(50, [](std::size_t i) { return r6(10 * std::sin(2 * kPi * i / 50)); })},
          {"lons", list(50, [](std::size_t i) { return r6(10 * std::cos(2 * kPi * i / 50)); })}}},
        {"geo_idw_interpolation", {{"x", x5000}, {"y", y5000}, {"z", z5000}}},
        {"geo_ordinary_kriging",
         {{"x", list(500, spiral_x)}, {"y", list(500, spiral_y)}, {"z", list(500, wavy)}, {"nugget", "0.5"},
          {"range", "200"}}},
        {"geo_empirical_semivariogram",
         {{"x", x2000}, {"y", y2000}, {"z", list(2000, wavy)},
          {"bin_edges", list(50, [](std::size_t i) { return 20.0 + 10.0 * i; })}}},
        {"geo_variogram_model_fit",
         {{"h", list(200, [](std::size_t i) { return i + 1.0; })},
          {"gamma", list(200, [](std::size_t i) { return std::round(7 * (1 - std::exp(-(i + 1.0) / 20)) * 1e4) / 1e4; })}}},
        {"geo_trend_surface", {{"x", x5000}, {"y", y5000}, {"z", z5000}}},
        {"geo_service_area", {{"edges", chain}, {"cutoff", "1000"}}},
        {"geo_shimbel_index", {{"edges", chain}}},
        {"geo_two_step_floating_catchment",
         {{"edges", chain}, {"population", per_node},
          {"supply_nodes", list(100, [](std::size_t i) { return 2.0 * i; })},
          {"capacity", list(100, [](std::size_t) { return 5.0; })}}},
        {"geo_network_connectivity_indices", {{"edges", chain_edges(201, false)}}},
        {"geo_detour_index",
         {{"coords", matrix(201, 2, [](std::size_t i, std::size_t j) { return j ? i % 2 : i; })},
          {"edges", chain_edges(201, false)}, {"destination", "200"}}},
        {"geo_gravity_accessibility", {{"edges", chain}, {"opportunities", per_node}}},
        {"geo_geohash_decode", {{"geohash", "u4pruydqqvjq"}}},
        {"geo_douglas_peucker_simplification",
         {{"x", list(500, [](std::size_t i) { return i; })},
          {"y", list(500, [](std::size_t i) { return std::round(std::sin(i * 0.3) * 5e4) / 1e4; })},
          {"tolerance", "0.01"}}},
        {"geo_discrete_frechet_distance",
         {{"x1", list(300, [](std::size_t i) { return i; })}, {"y1", list(300, [](std::size_t) { return 0.0; })},
          {"x2", list(300, [](std::size_t i) { return i; })},
          {"y2", list(300, [](std::size_t i) { return std::round(std::sin(i) * 1e4) / 1e4; })}}},
        {"geo_polygon_compactness",
         {{"x", list(200, [](std::size_t i) { return r6(100 * std::cos(2 * kPi * i / 200)); })},
          {"y", list(200, [](std::size_t i) { return r6(100 * std::sin(2 * kPi * i / 200)); })}}},
        {"geo_mean_center_standard_distance", {{"x", x5000}, {"y", y5000}}},
        {"geo_weighted_mean_center",
         {{"x", x5000}, {"y", y5000}, {"w", list(5000, [](std::size_t i) { return 1.0 + i % 10; })}}},
        {"geo_standard_deviational_ellipse",
         {{"x", x5000}, {"y", list(5000, [](std::size_t i) { return r6(0.5 * spiral_y(i) + 0.2 * spiral_x(i)); })}}},
        {"geo_nearest_neighbour_index", {{"x", x2000}, {"y", y2000}, {"area", "1000000"}}},
        {"geo_quadrat_test", {{"x", x5000}, {"y", y5000}, {"nx", "10"}, {"ny", "10"}}},
        {"geo_ripley_k", {{"x", x2000}, {"y", y2000}, {"d", list(50, [](std::size_t i) { return 5.0 * i + 5; })}}},
        {"geo_kernel_density", {{"x", x5000}, {"y", y5000}, {"bandwidth", "50"}}},
        {"geo_classification_accuracy",
         {{"matrix", matrix(50, 50, [](std::size_t i, std::size_t j) { return i == j ? 100.0 : (i + j) % 3; })}}},
        {"geo_spatial_lag", {{"y", y400}, {"W", W}}},
        {"geo_morans_i", {{"y", y400}, {"W", W}}},
        {"geo_local_morans_i", {{"y", y400}, {"W", W}}},
        {"geo_bivariate_morans_i",
         {{"x", list(400, [](std::size_t i) { return 0.5 * wavy(i) + i % 3; })}, {"y", y400}, {"W", W}}},
        {"geo_gearys_c", {{"y", y400}, {"W", W}}},
        {"geo_join_counts", {{"y", list(400, [](std::size_t i) { return i % 5 ? i % 2 : 1.0; })}, {"W", W}}},
        {"geo_getis_ord_general_g", {{"y", y400}, {"W", W}}},
        {"geo_local_getis_ord_gi", {{"y", y400}, {"W", W}}},
        {"geo_knn_weights", {{"x", x200}, {"y", y200}, {"k", "4"}}},
        {"geo_distance_band_weights", {{"x", x200}, {"y", y200}, {"threshold", "40"}}},
        {"geo_d8_flow_direction", {{"dem", dem}}},
        {"geo_d8_flow_accumulation", {{"dem", dem}}},
        {"geo_watershed_delineation", {{"dem", dem}, {"row", "29"}, {"col", "29"}}},
        {"geo_slope_aspect_horn", {{"window", window}}},
        {"geo_hillshade", {{"window", window}}},
        {"geo_terrain_curvature", {{"window", window}}},
        {"geo_terrain_ruggedness", {{"window", window}}},
        {"geo_line_of_sight_profile",
         {{"d", list(5000, [](std::size_t i) { return 10.0 * i; })},
          {"z", list(5000, [](std::size_t i) { return std::round((100 + 5 * std::sin(i * 0.01)) * 1e3) / 1e3; })}}},
        {"geo_huff_model",
         {{"edges", chain}, {"stores", hundred_nodes},
          {"attractiveness", list(100, [](std::size_t i) { return 1000.0 + i; })}}},
        {"geo_segregation_exposure", {{"x", units_x}, {"t", units_t}}},
        {"geo_segregation_evenness", {{"x", units_x}, {"t", units_t}}},
        {"geo_rank_size_rule",
         {{"populations", list(10000, [](std::size_t i) { return std::round(1e7 / std::pow(i + 1.0, 1.05)); })}}},
        {"geo_density_gradient",
         {{"r", list(5000, [](std::size_t i) { return 1 + i * 0.01; })},
          {"D", list(5000, [](std::size_t i) { return std::round(9000 * std::exp(-0.1 * (1 + i * 0.01)) * 1e4) / 1e4; })}}},
    };
    // Flows that follow a gravity law with a little noise.
    auto O = [](std::size_t i) { return 1000.0 + (i % 50) * 10.0; };
    auto D = [](std::size_t i) { return 2000.0 + (i % 37) * 10.0; };
    // Runs from 10 to 100 and is never zero, since the flow below divides by a power of it.
    auto d = [](std::size_t i) { return 10.0 + i % 91; };
    cases.push_back({"geo_gravity_model_poisson_fit",
                     {{"T", list(5000, [&](std::size_t i) {
                           // For i = 0 this is 1000 x 2000 / 1e4 / 10^1.5 = 6.325 after rounding.
                           // The sine moves a flow by at most 10 %, and even the smallest stays
                           // above zero at three decimals.
                           return std::round(O(i) * D(i) / 1e4 / std::pow(d(i), 1.5) * (1 + 0.1 * std::sin(i)) * 1e3) / 1e3;
                       })},
                      {"O", list(5000, O)}, {"D", list(5000, D)}, {"d", list(5000, d)}}});
    return cases;
}

// [SECTION] The test

class LargestAnswers : public test::WindowContextTest {
protected:
    // Frames with the pointer at each height, in each tab of both layouts.
    void draw_in_every_tab(const std::string& key, const std::vector<float>& heights) {
        // Both tab fields get the same number, so the loop need not know which layout the window's
        // width has picked.
        for (std::uint8_t tab : {0, 1, 2}) {
            OpenCapability* open = open_capability_of(app);
            ASSERT_NE(open, nullptr) << key;
            open->narrow_tab = tab;
            open->wide_tab = tab;
            for (float y : heights) {
                ImGui::GetIO().MousePos = ImVec2(300, y);
                frame();
                // ImGui finds the hovered window from the frame before, so a second frame draws
                // with the pointer settled at the new height.
                frame();
                // What the assertion guards, checked even where the toolkit
                // was built without assertions.
                const ImDrawData* data = ImGui::GetDrawData();
                // The draw data is valid from Render, which ends frame(), until the next NewFrame,
                // so it is read here before the pointer moves on.
                ASSERT_NE(data, nullptr);
                for (int i = 0; i < data->CmdListsCount; ++i) {
                    // The limit holds for each draw list by itself, not for their sum: the
                    // toolkit's assertion wants fewer than 65,536 vertices in a list.
                    ASSERT_LE(data->CmdLists[i]->VtxBuffer.Size, 65535) << key << " tab " << int(tab) << " y " << y;
                }
            }
        }
    }
};

TEST_F(LargestAnswers, EveryCappedCapabilityAtItsLargestIsSolvedAndDrawn) {
    // Only the variable's presence counts; setting it to 0 also turns the sweep on.
    const bool sweep = std::getenv("QARVEN_LARGEST_SWEEP") != nullptr;
    std::vector<float> heights = {60, 300, 650};
    if (sweep) {
        heights.clear();
        // Twenty heights, 0 to 665. With three tabs and two frames each that is 120 frames per
        // case and window size, against 18 without the sweep.
        for (float y = 0; y < 700; y += 35) heights.push_back(y);
    }
    const std::vector<LargestCase> cases = largest_cases();

    // Every capability with a capped input has its case, and no other.
    std::vector<std::string> capped;
    // Only the first model's pack is read. The break lists a procedure once however many of its
    // inputs are capped.
    for (const qv::Procedure& p : models()[0].accessor().pack.procedures) {
        for (const qv::ProcedureInput& in : p.inputs) {
            if (in.max_length) {
                capped.push_back(p.key);
                break;
            }
        }
    }
    std::vector<std::string> covered;
    for (const LargestCase& c : cases) covered.push_back(c.key);
    // Sorting makes the order of the cases irrelevant, while a key listed twice still fails the
    // comparison. A mismatch is reported without stopping, so the cases are solved all the same.
    std::sort(capped.begin(), capped.end());
    std::sort(covered.begin(), covered.end());
    EXPECT_EQ(covered, capped);

    for (const LargestCase& c : cases) {
        SCOPED_TRACE(c.key);
        open_capability(app, kModelId, c.key, false);
        OpenCapability* open = open_capability_of(app);
        ASSERT_NE(open, nullptr);
        std::size_t set = 0;
        for (InputField& input : open->form.inputs) {
            auto it = c.inputs.find(input.symbol);
            if (it == c.inputs.end()) continue;
            input.value = it->second;
            // The unit stood beside the example's value, which the line above has just replaced.
            input.unit.clear();
            ++set;
        }
        // Without this count a misspelt symbol would leave the small example in place, and the
        // case would pass without testing the largest size.
        ASSERT_EQ(set, c.inputs.size()) << "an input of the case is not one of the capability's";

        const auto start = std::chrono::steady_clock::now();
        // The call returns the finished result on this thread, so no frames are needed to wait for
        // it and the clock measures the solve alone. The answer is then put into the open
        // capability by hand.
        ComputeResult result = compute_capability(models()[0], request_of(open->form));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_EQ(result.answer.outcome, "SOLVED") << result.answer.message;
        ASSERT_FALSE(result.answer.values.empty());
        // A slow solve is reported, but its answer is still drawn and copied.
        EXPECT_LT(seconds, 20.0);
        const ShownValue& first = result.answer.values.front();
        // Built before the answer is moved away below, because first refers into it. A raw "12.5"
        // with unit "km" gives "12.5 km"; without a unit no space is added.
        const std::string first_whole = first.raw + (first.unit.empty() ? "" : " " + first.unit);
        open->answer = std::move(result.answer);

        draw_in_every_tab(c.key, heights);
        if (sweep) {
            ImGui::GetIO().DisplaySize = ImVec2(1600, 1000);
            draw_in_every_tab(c.key, heights);
            // The fixture sets the size once per test, not per case, so the next case would
            // otherwise start in the wide window.
            ImGui::GetIO().DisplaySize = ImVec2(1000, 700);
        }
        // A failed ASSERT inside draw_in_every_tab leaves only that function; this check ends the
        // test as well.
        if (HasFatalFailure()) return;
        // Drawn cut, copied whole.
        StepResult copied = apply_action(app, act::CopyAnswer{});
        EXPECT_FALSE(copied.error.has_value());
        // The expected text comes from the raw value, so a copy taken from a shortened drawing
        // would fail. Only the first value and its unit are expected, not the whole list.
        EXPECT_EQ(shell.clipboard, first_whole);
    }
}

}  // namespace
}  // namespace desk
