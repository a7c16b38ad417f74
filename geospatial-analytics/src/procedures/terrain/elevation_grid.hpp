// The elevation inputs of the terrain procedures: the small raster of the
// flow procedures with its D8 directions, and the 3 x 3 window of the
// slope, hillshade, curvature and ruggedness procedures with Horn's
// gradients.
//
// Rasters and windows arrive as a list of row lists of numbers, row 0 to the
// north and column 0 to the west; elevations keep the user's numbers (no unit
// conversion), the cell size is in metres. Cells are square.
//
// D8 (O'Callaghan and Mark 1984) gives each cell the code of its steepest
// downhill neighbour, ESRI's codes 1 E, 2 SE, 4 S, 8 SW, 16 W, 32 NW, 64 N,
// 128 NE, and 0 where no neighbour inside the raster is lower. Horn (1981),
// "Hill shading and the reflectance map", Proc. IEEE 69(1), eq. (B): the
// third-order differences of the eight neighbours, weights 1-2-1.
//
// Notation of the window (Horn's letters, z1..z9 in row-major order):
//     a b c      north
//     d e f
//     g h i      south
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_floats.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace geo {

// [SECTION] Elevation raster and D8 directions

// A checked raster: rows x cols elevations in row-major order.
struct Raster {
    std::size_t rows = 0;
    std::size_t cols = 0;
    std::vector<double> z;

    double at(std::size_t r, std::size_t c) const { return z[r * cols + c]; }
};

struct D8Step {
    int dr;
    int dc;
    int code;
};

// The eight neighbours in the order that breaks ties: E, SE, S, SW, W, NW, N, NE.
inline constexpr std::array<D8Step, 8> kD8Steps = {{
    {0, 1, 1}, {1, 1, 2}, {1, 0, 4}, {1, -1, 8}, {0, -1, 16}, {-1, -1, 32}, {-1, 0, 64}, {-1, 1, 128},
}};

// The same table as the thread's runtime constant: a list of (row step,
// column step, code) tuples of Ints. Readers must not change it.
PyValue d8_table();

// At least 2 x 2, rectangular ("the elevation raster must be a rectangular
// matrix of at least 2 x 2"), at most 900 cells ("the raster may have at
// most 900 cells"), every entry finite ("each elevation must be a finite
// number"), in this order.
PyResultOf<Raster> check_raster(const PyValue& dem);

// The code of every cell in row-major order (0 for none). Checks the raster,
// then the cell size ("the cell size must be a positive number").
struct D8Grid {
    Raster raster;
    std::vector<int> code;
};
PyResultOf<D8Grid> d8_directions(const PyValue& dem, const PyValue& cell_size);

// The cell (row-major index) each cell drains to, or -1 for code 0.
std::vector<std::ptrdiff_t> d8_receivers(const D8Grid& grid);

// rows lists of cols Floats, row by row.
PyValue float_rows(const std::vector<double>& cells, std::size_t rows, std::size_t cols);

// [SECTION] Elevation window and Horn gradients

// The nine elevations z1..z9 of a checked window.
using ElevationWindow = std::array<double, 9>;

// Exactly 3 rows of 3 ("the elevation window must be 3 x 3 (row 0 to the
// north)"), then every entry finite ("each elevation must be a finite number").
PyResultOf<ElevationWindow> check_elevation_window(const PyValue& window);

struct Gradient {
    double dzdx;  // rise per metre to the east
    double dzdy;  // rise per metre to the north
};

// Horn's gradients; the centre e does not enter. The caller has checked a
// cell size above 0.
Gradient horn_gradients(const ElevationWindow& w, double cell_size);

// Elevations near the largest double make differences overflow; such a
// window has no finite answer and is refused ("the elevation differences
// of the window are too large to compute") rather than answered with an
// infinite slope or curvature.
PyStatus require_finite_terrain(std::initializer_list<double> values);

// The cell size checked ("the cell size must be a positive number") and read.
PyResultOf<double> checked_cell_size(const PyValue& cell_size);

}  // namespace geo
