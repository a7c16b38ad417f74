// Inputs at scale: each capability that takes long lists, at its input limit
// and at a tenth of it, two ways on the same seeded data:
//   BM_<Name>/ours/<n>   run_native from the typed inputs: both runs of the
//                        body and the comparison of their results;
//   BM_<Name>/plain/<n>  the same formula once on std::vector<double>, with
//                        the same exact summation (exact_sum) and no runtime.
// /ours within 4x /plain is within 2x a run. Beside them, the engine driver's
// whole request line for Moran's I (n = 400) and the mean centre (n = 5,000,
// written compactly and with a space after each comma): /request the whole
// request, /line_read reading the line as the driver does, /json_read
// reading it with the JSON reader alone.
//
// Growth exponents come from the two sizes: log10(t(n) / t(n / 10)).
#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/src/procedures/framework/native_dispatch.hpp"
#include "geospatial-analytics/src/procedures/support/double_maths.hpp"
#include "geospatial-analytics/src/procedures/support/probability_tails.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/platform/heap.hpp"
#include "qv-engine/src/text/json.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

using qv::NativeInputs;
using qv::TypedInput;
using Matrix = std::vector<std::vector<double>>;

constexpr double kPi = 3.141592653589793;

// [SECTION] Seeded data

struct Points {
    std::vector<double> x, y, v;  // coordinates and one value per point
};

// All three lists come from one generator, drawn in turn for each point, so changing the order of
// the draws changes the data set.
Points random_points(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, 1000);
    std::normal_distribution<double> noise(50, 10);
    Points p;
    for (std::size_t i = 0; i < n; ++i) {
        p.x.push_back(u(rng));
        p.y.push_back(u(rng));
        // The value has mean 50 and spread 10, plus a trend of 0 to 10 from west to east (x = 500
        // adds 5). Nearby points are therefore somewhat alike, which gives the autocorrelation
        // statistics something to find. The same list serves as weights and as heights for the
        // point capabilities.
        p.v.push_back(noise(rng) + p.x.back() / 100);
    }
    return p;
}

// Binary distance-band weights about 4 neighbours a point, chained so that
// no point is an island.
Matrix band_weights(const Points& p) {
    const std::size_t n = p.x.size();
    // The radius is chosen so that a circle of it holds 4 points on average. For n = 400 it is
    // about 56.4: the circle covers 10,000 of the 1,000,000 square units, one hundredth, and 400 /
    // 100 = 4. Points near an edge have fewer.
    const double band = 1000 * std::sqrt(4.0 / (kPi * static_cast<double>(n)));
    Matrix W(n, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (i != j && std::hypot(p.x[i] - p.x[j], p.y[i] - p.y[j]) <= band) W[i][j] = 1.0;
        }
        // Linking each point to the one before it gives every row a nonzero sum, which
        // row_standardised divides by. Both directions are set to keep W symmetric. Later passes
        // write ones but no zeros, so a link made here is not undone.
        if (i > 0) W[i][i - 1] = W[i - 1][i] = 1.0;
    }
    return W;
}

struct Units {
    std::vector<double> x, t;  // group count and total of each areal unit
};

Units random_units(std::size_t n, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> total(200, 5000);
    std::uniform_real_distribution<double> share(0, 1);
    Units u;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = total(rng);
        u.t.push_back(t);
        // The product of two shares averages a quarter, so most groups are small minorities.
        // Rounding down keeps the count whole and no larger than the total, and it can give 0, a
        // case the entropy below has to handle.
        u.x.push_back(std::floor(t * share(rng) * share(rng)));
    }
    return u;
}

// [SECTION] The plain formulas

double sum(const std::vector<double>& v) { return geo::exact_sum(v); }

// Two passes are needed, because the mean must be known before the first deviation is taken.
std::vector<double> deviations(const std::vector<double>& y) {
    const double mean = sum(y) / static_cast<double>(y.size());
    std::vector<double> z(y.size());
    for (std::size_t i = 0; i < y.size(); ++i) z[i] = y[i] - mean;
    return z;
}

std::vector<double> row_sums(const Matrix& W) {
    std::vector<double> r(W.size());
    for (std::size_t i = 0; i < W.size(); ++i) r[i] = sum(W[i]);
    return r;
}

// Divides each row by its own sum, so a point with four neighbours gives each of them 0.25. A row
// of zeros would turn into NaN. The result is in general not symmetric even when W is, since
// neighbours can have different row sums.
Matrix row_standardised(const Matrix& W) {
    Matrix V = W;
    const std::vector<double> r = row_sums(W);
    for (std::size_t i = 0; i < V.size(); ++i) {
        for (double& w : V[i]) w /= r[i];
    }
    return V;
}

struct Sums {
    double S0, S1, S2;
};

// Gives the three weight totals that the variances below are built from: S0 adds all weights, S1
// is half the sum of (w_ij + w_ji) squared, and S2 adds the squares of row sum plus column sum.
// For two points linked both ways with weight 1, S0 = 2, S1 = (4 + 4) / 2 = 4 and S2 = 4 + 4 = 8.
Sums cliff_ord(const Matrix& W) {
    const std::size_t n = W.size();
    std::vector<double> r = row_sums(W), c(n), col(n), pairs, margins(n);
    pairs.reserve(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        // The matrix is stored by rows, so a column is first gathered into one vector that sum can
        // take.
        for (std::size_t k = 0; k < n; ++k) col[k] = W[k][i];
        c[i] = sum(col);
        // Each pair is met twice, as (i, j) and as (j, i), which the factor 0.5 in the result
        // takes back.
        for (std::size_t j = 0; j < n; ++j) pairs.push_back((W[i][j] + W[j][i]) * (W[i][j] + W[j][i]));
    }
    for (std::size_t i = 0; i < n; ++i) margins[i] = (r[i] + c[i]) * (r[i] + c[i]);
    return {sum(r), 0.5 * sum(pairs), sum(margins)};
}

// m2 is the plain sum of squared deviations, not their mean; the division by n is done here. For z
// = {-1, 1}, m2 is 2 and the result is (2 / 2) / (1 * 1) = 1. The deviations must not all be zero.
double kurtosis(const std::vector<double>& z, double m2) {
    std::vector<double> fourth(z.size());
    for (std::size_t i = 0; i < z.size(); ++i) fourth[i] = (z[i] * z[i]) * (z[i] * z[i]);
    const double n = static_cast<double>(z.size());
    return (sum(fourth) / n) / ((m2 / n) * (m2 / n));
}

// Finds I, then its variance, z score and two-sided p value under two assumptions, normality first
// and randomisation second, returned in that order after I. The divisor (n - 1)(n - 2)(n - 3)
// requires more than three points.
std::vector<double> plain_morans_i(const std::vector<double>& y, const Matrix& W) {
    const Matrix V = row_standardised(W);
    const double n = static_cast<double>(y.size());
    const std::vector<double> z = deviations(y);
    std::vector<double> sq(z.size()), cross;
    for (std::size_t i = 0; i < z.size(); ++i) sq[i] = z[i] * z[i];
    const double m2 = sum(sq);
    // The totals are taken from the row-standardised V, not from W. Its rows each add to 1, so S0
    // equals n up to rounding and the factor n / S0 is about 1.
    const Sums s = cliff_ord(V);
    cross.reserve(z.size() * z.size());
    for (std::size_t i = 0; i < z.size(); ++i) {
        for (std::size_t j = 0; j < z.size(); ++j) cross.push_back((V[i][j] * z[i]) * z[j]);
    }
    const double I = ((n / s.S0) * sum(cross)) / m2;
    // The value expected without autocorrelation. n is a double, so this is no integer division:
    // for n = 400 it is about -0.0025.
    const double EI = -1 / (n - 1);
    const double VI_norm = ((n * n * s.S1 - n * s.S2) + 3 * s.S0 * s.S0) / ((n * n - 1) * s.S0 * s.S0) - EI * EI;
    const double b2 = kurtosis(z, m2);
    const double A = n * (((n * n - 3 * n + 3) * s.S1 - n * s.S2) + 3 * s.S0 * s.S0);
    const double B = b2 * ((n * (n - 1) * s.S1 - 2 * n * s.S2) + 6 * s.S0 * s.S0);
    const double VI_rand = (A - B) / ((n - 1) * (n - 2) * (n - 3) * s.S0 * s.S0) - EI * EI;
    const double z_norm = (I - EI) / std::sqrt(VI_norm), z_rand = (I - EI) / std::sqrt(VI_rand);
    return {I, VI_norm, z_norm, geo::normal_two_sided_p(z_norm), VI_rand, z_rand, geo::normal_two_sided_p(z_rand)};
}

// Works on squared differences of the raw values; the deviations z serve just for m2 and the
// kurtosis. Without autocorrelation C is expected to be 1, so both z scores measure C - 1, and a
// value below 1 means that neighbours are alike.
std::vector<double> plain_gearys_c(const std::vector<double>& y, const Matrix& W) {
    const Matrix V = row_standardised(W);
    const double n = static_cast<double>(y.size());
    const std::vector<double> z = deviations(y);
    std::vector<double> sq(z.size()), terms;
    for (std::size_t i = 0; i < z.size(); ++i) sq[i] = z[i] * z[i];
    const double m2 = sum(sq);
    const Sums s = cliff_ord(V);
    terms.reserve(y.size() * y.size());
    for (std::size_t i = 0; i < y.size(); ++i) {
        for (std::size_t j = 0; j < y.size(); ++j) terms.push_back(V[i][j] * ((y[i] - y[j]) * (y[i] - y[j])));
    }
    const double C = ((n - 1) * sum(terms)) / ((2 * s.S0) * m2);
    const double VC_norm = ((2 * s.S1 + s.S2) * (n - 1) - 4 * s.S0 * s.S0) / (2 * (n + 1) * s.S0 * s.S0);
    const double b2 = kurtosis(z, m2);
    // A, B and D are the S1, S2 and S0 parts of the variance under randomisation. B is subtracted
    // and the other two are added.
    const double A = ((n - 1) * s.S1) * ((n * n - 3 * n + 3) - (n - 1) * b2);
    const double B = (0.25 * (n - 1) * s.S2) * ((n * n + 3 * n - 6) - (n * n - n + 2) * b2);
    const double D = (s.S0 * s.S0) * ((n * n - 3) - (n - 1) * (n - 1) * b2);
    const double VC_rand = ((A - B) + D) / (n * (n - 2) * (n - 3) * s.S0 * s.S0);
    return {C, VC_norm, (C - 1) / std::sqrt(VC_norm), VC_rand, (C - 1) / std::sqrt(VC_rand)};
}

// Uses W as given, with no row standardising, unlike the two statistics above. The variance is the
// expected square of G, put together from the power sums m[1] to m[4] and the coefficients B0 to
// B4, less the square of the expected G.
std::vector<double> plain_general_g(const std::vector<double>& y, const Matrix& W) {
    const double n = static_cast<double>(y.size());
    const Sums s = cliff_ord(W);
    std::vector<double> products;
    products.reserve(y.size() * y.size());
    for (std::size_t i = 0; i < y.size(); ++i) {
        for (std::size_t j = 0; j < y.size(); ++j) products.push_back((W[i][j] * y[i]) * y[j]);
    }
    // Entry k holds the sum of the k-th powers, so the subscripts read as in the formula and entry
    // 0 stays unused.
    double m[5] = {0, 0, 0, 0, 0};
    std::vector<double> powers(y.size());
    for (int k = 1; k <= 4; ++k) {
        for (std::size_t i = 0; i < y.size(); ++i) powers[i] = std::pow(y[i], k);
        m[k] = sum(powers);
    }
    // The square of the sum less the sum of squares is the sum of y_i y_j over all ordered pairs
    // of different points. For {1, 2, 3} it is 36 - 14 = 22, which is 2 * (2 + 3 + 6).
    const double G = sum(products) / (m[1] * m[1] - m[2]);
    const double EG = s.S0 / (n * (n - 1));
    const double B0 = ((n * n - 3 * n + 3) * s.S1 - n * s.S2) + 3 * s.S0 * s.S0;
    const double B1 = -(((n * n - n) * s.S1 - 2 * n * s.S2) + 6 * s.S0 * s.S0);
    const double B2 = -((2 * n * s.S1 - (n + 3) * s.S2) + 6 * s.S0 * s.S0);
    const double B3 = (4 * (n - 1) * s.S1 - 2 * (n + 1) * s.S2) + 8 * s.S0 * s.S0;
    const double B4 = (s.S1 - s.S2) + s.S0 * s.S0;
    const double spread = (m[1] * m[1] - m[2]) * (m[1] * m[1] - m[2]);
    const double numer = B0 * m[2] * m[2] + B1 * m[4] + B2 * m[1] * m[1] * m[2] + B3 * m[1] * m[3] + B4 * std::pow(m[1], 4);
    const double VG = numer / (spread * n * (n - 1) * (n - 2) * (n - 3)) - EG * EG;
    return {G, EG, VG, (G - EG) / std::sqrt(VG)};
}

// Takes one exact sum a row for the spatial lag, the weighted mean deviation of the neighbours.
// The output alternates: the statistic of point i is at 2i and its quadrant at 2i + 1.
std::vector<double> plain_local_morans_i(const std::vector<double>& y, const Matrix& W) {
    const Matrix V = row_standardised(W);
    const std::vector<double> z = deviations(y);
    std::vector<double> sq(z.size()), terms(z.size()), out(2 * z.size());
    for (std::size_t i = 0; i < z.size(); ++i) sq[i] = z[i] * z[i];
    const double m2 = sum(sq);
    for (std::size_t i = 0; i < z.size(); ++i) {
        for (std::size_t j = 0; j < z.size(); ++j) terms[j] = V[i][j] * z[j];
        const double lag = sum(terms);
        out[2 * i] = ((static_cast<double>(z.size() - 1) * z[i]) * lag) / m2;
        // Quadrants: 1 is high among high, 2 low among high, 3 low among low, 4 high among low. A
        // deviation or lag of exactly zero counts as low.
        out[2 * i + 1] = z[i] > 0 ? (lag > 0 ? 1 : 4) : (lag > 0 ? 2 : 3);
    }
    return out;
}

// For each point, compares the share of the total found in its neighbourhood with the share
// expected from the weights alone. The output alternates the statistic and its z score.
std::vector<double> plain_local_gi_star(const std::vector<double>& y, const Matrix& W) {
    const std::size_t n = y.size();
    const double Nf = static_cast<double>(n);
    std::vector<double> sq(n), terms(n), wrow(n), out(2 * n);
    for (std::size_t i = 0; i < n; ++i) sq[i] = y[i] * y[i];
    const double T = sum(y), Q = sum(sq);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // The star form counts the point as its own neighbour, so the diagonal is taken as 1
            // whatever W holds. The row is copied to wrow so that W stays as it is and Wi includes
            // the point itself.
            wrow[j] = i == j ? 1.0 : W[i][j];
            terms[j] = wrow[j] * y[j];
        }
        const double Gi = sum(terms) / T, ybar = T / Nf, s2 = Q / Nf - ybar * ybar, Wi = sum(wrow);
        const double Vi = (((Wi * (Nf - Wi)) / (Nf - 1)) / (Nf * Nf)) * s2 / (ybar * ybar);
        out[2 * i] = Gi;
        // Wi / Nf is the expected share: a point with four neighbours has Wi = 5, so among 400
        // points it is 0.0125. The variance falls to zero when Wi reaches Nf, so a point linked to
        // all others would have no z score.
        out[2 * i + 1] = (Gi - Wi / Nf) / std::sqrt(Vi);
    }
    return out;
}

// The standard distance is the root of the mean squared distance to the centre, divided by n and
// not n - 1. Points (0, 0) and (2, 0) give the centre (1, 0) and a distance of 1.
std::vector<double> plain_mean_centre(const Points& p) {
    const double n = static_cast<double>(p.x.size());
    const double mx = sum(p.x) / n, my = sum(p.y) / n;
    std::vector<double> d2(p.x.size());
    for (std::size_t i = 0; i < p.x.size(); ++i) d2[i] = (p.x[i] - mx) * (p.x[i] - mx) + (p.y[i] - my) * (p.y[i] - my);
    return {mx, my, std::sqrt(sum(d2) / n)};
}

// The weights enter twice, in the centre and again in the squared distances, and both are divided
// by their sum W, which must not be zero. The centre has to be complete before the second loop.
std::vector<double> plain_weighted_mean_centre(const Points& p) {
    const std::size_t n = p.x.size();
    const double W = sum(p.v);
    std::vector<double> wx(n), wy(n), d2(n);
    for (std::size_t i = 0; i < n; ++i) {
        wx[i] = p.v[i] * p.x[i];
        wy[i] = p.v[i] * p.y[i];
    }
    const double mx = sum(wx) / W, my = sum(wy) / W;
    for (std::size_t i = 0; i < n; ++i) d2[i] = p.v[i] * ((p.x[i] - mx) * (p.x[i] - mx) + (p.y[i] - my) * (p.y[i] - my));
    return {mx, my, std::sqrt(sum(d2) / W)};
}

std::vector<double> plain_kernel_density(const Points& p) {
    // Query point and bandwidth repeat the px, py and bandwidth given to the engine in
    // kPointCapabilities. Change them in both places, or the two timings no longer describe the
    // same problem.
    const double qx = 500, qy = 500, bw = 100;
    std::vector<double> terms(p.x.size());
    for (std::size_t i = 0; i < p.x.size(); ++i) {
        const double u2 = ((p.x[i] - qx) * (p.x[i] - qx) + (p.y[i] - qy) * (p.y[i] - qy)) / (bw * bw);
        // Each term is already divided by 2 pi bw squared, so the total is an intensity, points
        // per unit of area. Dividing it by the number of points gives the density, which is
        // returned first.
        terms[i] = std::exp(-u2 / 2) / (((2 * kPi) * bw) * bw);
    }
    const double total = sum(terms);
    return {total / static_cast<double>(p.x.size()), total};
}

std::vector<double> plain_idw(const Points& p) {
    const double qx = 503.7, qy = 498.2;
    std::vector<double> w(p.x.size()), wz(p.x.size());
    for (std::size_t i = 0; i < p.x.size(); ++i) {
        // A point at distance 2 weighs 0.25 and one at distance 10 weighs 0.01. At distance 0 the
        // weight would be infinite, so the query point must not fall on a data point. The query
        // and the power match the px, py and power inputs in kPointCapabilities.
        w[i] = std::pow(geo::hypot2(p.x[i] - qx, p.y[i] - qy), -2.0);
        wz[i] = w[i] * p.v[i];
    }
    return {sum(wz) / sum(w)};
}

// Takes the axes from the covariance matrix of the coordinates: its two eigenvalues give the
// squared lengths along and across the main direction. Returns the major axis, the minor axis and
// the direction in radians.
std::vector<double> plain_ellipse(const Points& p) {
    const std::size_t n = p.x.size();
    const double count = static_cast<double>(n);
    const double mx = sum(p.x) / count, my = sum(p.y) / count;
    std::vector<double> xx(n), yy(n), xy(n);
    for (std::size_t i = 0; i < n; ++i) {
        xx[i] = (p.x[i] - mx) * (p.x[i] - mx);
        yy[i] = (p.y[i] - my) * (p.y[i] - my);
        xy[i] = (p.x[i] - mx) * (p.y[i] - my);
    }
    const double sxx = sum(xx) / count, syy = sum(yy) / count, sxy = sum(xy) / count;
    const double root = std::sqrt((sxx - syy) * (sxx - syy) / 4 + sxy * sxy);
    // l1 is the larger eigenvalue, since root is not negative. The factor k widens both axes and
    // needs more than two points; for n = 500 it is 1000 / 498, about 2.008.
    const double l1 = (sxx + syy) / 2 + root, l2 = (sxx + syy) / 2 - root, k = 2 * count / (count - 2);
    const double theta = std::atan2(l1 - sxx, sxy);
    // Turns the angle from the x axis into one measured clockwise from the y axis and folds it
    // into 0 to pi. Adding 4 pi keeps the argument of fmod positive. With sxx = 1, syy = 4 and sxy
    // = 0, theta is pi / 2 and the result is 0: the long axis lies along y.
    return {std::sqrt(l1 * k), std::sqrt(l2 * k), std::fmod((kPi / 2 - theta) + 4 * kPi, kPi)};
}

// Nearest neighbours by a uniform grid of about one point a cell.
std::vector<double> plain_nearest_neighbour_index(const Points& p) {
    const std::size_t n = p.x.size();
    const double x0 = *std::min_element(p.x.begin(), p.x.end()), y0 = *std::min_element(p.y.begin(), p.y.end());
    // The larger of the two extents sets the size, so the cells are square and one cell width
    // bounds distances in both directions. The points must not all coincide, as the cell size
    // would then be zero.
    const double span = std::max(*std::max_element(p.x.begin(), p.x.end()) - x0, *std::max_element(p.y.begin(), p.y.end()) - y0);
    const std::size_t side = std::max<std::size_t>(1, static_cast<std::size_t>(std::sqrt(static_cast<double>(n))));
    // For n = 2000 there are 44 cells a side, 1,936 in all. The slight stretch puts the largest
    // coordinate just inside the last cell, and the min in cell_of guards the same edge against
    // rounding.
    const double cell = span / static_cast<double>(side) * (1 + 1e-12);
    std::vector<std::vector<std::size_t>> cells(side * side);
    auto cell_of = [&](double v, double o) { return std::min(side - 1, static_cast<std::size_t>((v - o) / cell)); };
    for (std::size_t i = 0; i < n; ++i) cells[cell_of(p.y[i], y0) * side + cell_of(p.x[i], x0)].push_back(i);
    std::vector<double> nearest(n);
    for (std::size_t i = 0; i < n; ++i) {
        const long cx = static_cast<long>(cell_of(p.x[i], x0)), cy = static_cast<long>(cell_of(p.y[i], y0));
        double best = INFINITY;
        // Searches outwards in square rings of cells. A point in ring r is at least (r - 1) cells
        // away, so the search can end once the best distance is below that. With cells of 10 and a
        // best of 12, ring 2 is still searched (12 is not below 10) and ring 3 is not (12 is below
        // 20).
        for (long r = 0; r < static_cast<long>(side) && !(best < (static_cast<double>(r) - 1) * cell); ++r) {
            for (long gy = cy - r; gy <= cy + r; ++gy) {
                for (long gx = cx - r; gx <= cx + r; ++gx) {
                    // Keeps just the border of the square, since the cells inside it were searched
                    // in earlier rings.
                    if (std::max(std::labs(gx - cx), std::labs(gy - cy)) != r) continue;
                    if (gx < 0 || gy < 0 || gx >= static_cast<long>(side) || gy >= static_cast<long>(side)) continue;
                    for (std::size_t j : cells[static_cast<std::size_t>(gy) * side + static_cast<std::size_t>(gx)]) {
                        // The point lies in one of its own cells and would be its own neighbour at
                        // distance 0. Another point at the same place does count.
                        if (j != i) best = std::min(best, geo::hypot2(p.x[i] - p.x[j], p.y[i] - p.y[j]));
                    }
                }
            }
        }
        nearest[i] = best;
    }
    // The area must equal the "area" input given to the engine. For n = 2000 the density is 0.002,
    // so the expected mean distance is 0.5 / sqrt(0.002), about 11.18.
    const double count = static_cast<double>(n), area = 1e6;
    const double d_obs = sum(nearest) / count, d_exp = 0.5 / std::sqrt(count / area);
    const double z = (d_obs - d_exp) / (0.26136 / std::sqrt(count * count / area));
    return {d_obs, d_exp, d_obs / d_exp, z, geo::normal_two_sided_p(z)};
}

// The pair term by sorting the shares: sum over i < j of t_i t_j |p_i - p_j|
// is, in ascending order of p, sum_j t_j (p_j sum_{i<j} t_i - sum_{i<j} t_i p_i).
std::vector<double> plain_segregation_evenness(const Units& u) {
    // Computes three measures from the shares p: D from their distance to the overall share P, G
    // from the differences between all pairs, and an entropy index. P must lie strictly between 0
    // and 1, since all three divide by a term that is zero at either end.
    const std::size_t n = u.x.size();
    const double X = sum(u.x), T = sum(u.t), P = X / T;
    std::vector<double> p(n), terms(n);
    for (std::size_t i = 0; i < n; ++i) p[i] = u.x[i] / u.t[i];
    for (std::size_t i = 0; i < n; ++i) terms[i] = u.t[i] * std::fabs(p[i] - P);
    const double D = sum(terms) / (2 * T * P * (1 - P));
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indices and not the shares, so p stays in step with u.t. Equal shares may come in any
    // order, because their difference adds nothing.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return p[a] < p[b]; });
    double below_t = 0, below_tp = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t j = order[k];
        // The running sums cover the units before this one, so they are updated after the term is
        // taken. With shares 0.2 and 0.5 and totals 100 and 300, the second term is 300 * (0.5 *
        // 100 - 20) = 9000, the same as 100 * 300 * 0.3. One pass thus replaces a loop over all
        // pairs.
        terms[k] = u.t[j] * (p[j] * below_t - below_tp);
        below_t += u.t[j];
        below_tp += u.t[j] * p[j];
    }
    const double G = (2 * sum(terms)) / (2 * T * T * P * (1 - P));
    // At shares of 0 and 1 the formula would multiply zero by the log of zero and give NaN; the
    // limit there is 0.
    auto entropy = [](double s) { return s == 0 || s == 1 ? 0.0 : -(s * std::log(s) + (1 - s) * std::log(1 - s)); };
    for (std::size_t i = 0; i < n; ++i) terms[i] = u.t[i] * (entropy(P) - entropy(p[i]));
    // The index cannot be negative in exact arithmetic, but rounding can put it just below zero
    // when the shares are nearly equal.
    return {D, G, std::max(0.0, sum(terms) / (entropy(P) * T))};
}

// [SECTION] Benchmarks

void time_ours(benchmark::State& state, const char* key, const NativeInputs& inputs) {
    // As the lookup precedes the loop, it is not timed. An outcome that is not solved ends the
    // benchmark with an error instead of a misleading time.
    const geo::NativeProcedure* row = geo::find_native_procedure(key);
    for (auto _ : state) {
        qv::NativeOutcome outcome = geo::run_native_procedure(*row, inputs);
        if (!std::holds_alternative<qv::NativeSolved>(outcome)) {
            state.SkipWithError("the run did not solve");
            break;
        }
        benchmark::DoNotOptimize(outcome);
    }
}

// The formula is a template parameter, so the compiler can inline the call. The vectors it
// allocates are part of the time.
template <class F>
void time_plain(benchmark::State& state, F formula) {
    for (auto _ : state) {
        std::vector<double> out = formula();
        benchmark::DoNotOptimize(out);
    }
}

// Takes pointers, because a braced list of vectors would hold one more copy of each.
NativeInputs vectors(std::initializer_list<std::pair<const char*, const std::vector<double>*>> lists) {
    NativeInputs in;
    for (const auto& [name, v] : lists) in.emplace(name, TypedInput::vector(*v));
    return in;
}

struct Statistic {
    const char* name;
    const char* key;
    const char* extra_name;  // a text input, or null
    const char* extra_text;
    std::vector<double> (*plain)(const std::vector<double>&, const Matrix&);
};

// The text inputs have to ask the engine for what the plain function computes: "row" goes with
// row_standardised, and "gi_star" with the diagonal of 1 in plain_local_gi_star. The rows without
// a text input leave the choice to the engine.
constexpr Statistic kStatistics[] = {
    {"BM_MoransI", "geo_morans_i", "transform", "row", plain_morans_i},
    {"BM_GearysC", "geo_gearys_c", "transform", "row", plain_gearys_c},
    {"BM_GeneralG", "geo_getis_ord_general_g", nullptr, nullptr, plain_general_g},
    {"BM_LocalMoransI", "geo_local_morans_i", nullptr, nullptr, plain_local_morans_i},
    {"BM_LocalGiStar", "geo_local_getis_ord_gi", "statistic", "gi_star", plain_local_gi_star},
};

// Pairs a plain formula with a function that builds the engine's inputs from the same points. The
// lambdas in the table capture nothing, so they convert to plain function pointers.
struct PointCapability {
    const char* name;
    const char* key;
    std::vector<double> (*plain)(const Points&);
    NativeInputs (*inputs)(const Points&);
};

const PointCapability kPointCapabilities[] = {
    {"BM_MeanCentre", "geo_mean_center_standard_distance", plain_mean_centre,
     [](const Points& p) { return vectors({{"x", &p.x}, {"y", &p.y}}); }},
    {"BM_WeightedMeanCentre", "geo_weighted_mean_center", plain_weighted_mean_centre,
     [](const Points& p) { return vectors({{"x", &p.x}, {"y", &p.y}, {"w", &p.v}}); }},
    {"BM_KernelDensity", "geo_kernel_density", plain_kernel_density,
     [](const Points& p) {
         NativeInputs in = vectors({{"x", &p.x}, {"y", &p.y}});
         in.emplace("px", TypedInput::number(500));
         in.emplace("py", TypedInput::number(500));
         in.emplace("bandwidth", TypedInput::number(100));
         in.emplace("kernel", TypedInput::text("gaussian"));
         return in;
     }},
    {"BM_IDW", "geo_idw_interpolation", plain_idw,
     [](const Points& p) {
         NativeInputs in = vectors({{"x", &p.x}, {"y", &p.y}, {"z", &p.v}});
         in.emplace("px", TypedInput::number(503.7));
         in.emplace("py", TypedInput::number(498.2));
         in.emplace("power", TypedInput::number(2));
         return in;
     }},
    {"BM_StandardDeviationalEllipse", "geo_standard_deviational_ellipse", plain_ellipse,
     [](const Points& p) { return vectors({{"x", &p.x}, {"y", &p.y}}); }},
    {"BM_NearestNeighbourIndex", "geo_nearest_neighbour_index", plain_nearest_neighbour_index,
     [](const Points& p) {
         NativeInputs in = vectors({{"x", &p.x}, {"y", &p.y}});
         in.emplace("area", TypedInput::number(1e6));
         return in;
     }},
};

// Input limits of the pack.
constexpr std::size_t kWeightsLimit = 400;
constexpr std::size_t kPointsLimit = 5000;
constexpr std::size_t kNearestLimit = 2000;
// 10,000 units make 49,995,000 pairs, which is why the plain formula sorts instead of looping over
// them.
constexpr std::size_t kUnitsLimit = 10000;

// [SECTION] Whole driver requests

// A compute request line as the engine driver reads it.
std::string request_line(const char* key, const std::vector<std::pair<std::string, qv::JsonValue>>& inputs) {
    // Built from the inside out, giving {"compute": {"key": ..., "inputs": {...}}}, the member
    // that driver_reply looks up.
    qv::JsonValue in = qv::json_object();
    for (const auto& [name, value] : inputs) qv::json_set(in, name, value);
    qv::JsonValue request = qv::json_object();
    qv::json_set(request, "key", qv::json_string(key));
    qv::json_set(request, "inputs", std::move(in));
    qv::JsonValue line = qv::json_object();
    qv::json_set(line, "compute", std::move(request));
    return qv::json_write(line);
}

qv::JsonValue json_numbers(const std::vector<double>& v) {
    qv::JsonValue a = qv::json_array();
    for (double x : v) {
        // Whole weights as a user writes them: 0 and 1.
        qv::json_push(a, x == std::trunc(x) && std::fabs(x) < 1e15 ? qv::json_from_i64(static_cast<std::int64_t>(x))
                                                                   : qv::json_from_f64(x));
    }
    return a;
}

// The matrix makes this a long line: 400 x 400 = 160,000 weights beside 400 values, nearly all of
// them 0.
std::string morans_i_line() {
    const Points p = random_points(kWeightsLimit, 36);
    qv::JsonValue W = qv::json_array();
    for (const auto& row : band_weights(p)) qv::json_push(W, json_numbers(row));
    return request_line("geo_morans_i", {{"y", json_numbers(p.v)}, {"W", W}, {"transform", qv::json_string("row")}});
}

std::string mean_centre_line() {
    const Points p = random_points(kPointsLimit, 37);
    return request_line("geo_mean_center_standard_distance", {{"x", json_numbers(p.x)}, {"y", json_numbers(p.y)}});
}

// The same line with a space after every comma, as many JSON writers put
// it (Python's json.dumps among them).
std::string mean_centre_line_spaced() {
    // A comma inside a string would get a space too, but neither the key nor the input names
    // contain one, so the request keeps its meaning.
    std::string spaced;
    for (char c : mean_centre_line()) {
        spaced.push_back(c);
        if (c == ',') spaced.push_back(' ');
    }
    return spaced;
}

// What the driver does with one compute line: read it under the request
// entry limit (the line handed over, as the driver hands over each line it
// reads), solve, write the answer.
std::string driver_reply(const qv::DomainModel& model, const std::shared_ptr<const std::string>& line) {
    qv::JsonParseResult parsed = qv::read_request_line(line, qv::request_entry_limit(model.pack));
    // The pointer leads into parsed, which therefore has to live until the answer is made. A line
    // without "compute" gives an empty reply, which the SOLVED check in register_driver turns into
    // an error.
    const qv::JsonValue* request = qv::json_get(parsed.value, "compute");
    return request ? qv::answer_compute_request(model, *request, 64) : std::string();
}

// Registers three benchmarks that share one line maker. The line is made when a benchmark runs,
// not when it is registered, and before its timed loop.
void register_driver(const char* name, std::string (*make_line)()) {
    benchmark::RegisterBenchmark((std::string(name) + "/request").c_str(), [make_line](benchmark::State& state) {
        const qv::DomainModel& model = geo::domain_model();
        const auto line = std::make_shared<const std::string>(make_line());
        // Tested once ahead of the loop, so the search through the reply is not timed. The quotes
        // belong to the search text, so a longer word that ends in SOLVED does not match.
        if (driver_reply(model, line).find("\"SOLVED\"") == std::string::npos) {
            state.SkipWithError("the request did not solve");
            return;
        }
        for (auto _ : state) benchmark::DoNotOptimize(driver_reply(model, line));
        // Set after the loop, when the iteration count is final. It adds a rate in bytes per
        // second, which lets lines of different lengths be compared.
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line->size()));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(name) + "/line_read").c_str(), [make_line](benchmark::State& state) {
        const qv::DomainModel& model = geo::domain_model();
        const auto line = std::make_shared<const std::string>(make_line());
        for (auto _ : state) benchmark::DoNotOptimize(qv::read_request_line(line, qv::request_entry_limit(model.pack)));
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line->size()));
    })->Unit(benchmark::kMillisecond);
    // Parses a plain string without the entry limit, so the gap to /line_read shows what the
    // driver's own way of reading costs or saves.
    benchmark::RegisterBenchmark((std::string(name) + "/json_read").c_str(), [make_line](benchmark::State& state) {
        const std::string line = make_line();
        for (auto _ : state) benchmark::DoNotOptimize(qv::json_parse(line));
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
    })->Unit(benchmark::kMillisecond);
}

// [SECTION] Registration

void register_all() {
    for (const Statistic& s : kStatistics) {
        for (std::size_t n : {kWeightsLimit / 10, kWeightsLimit}) {
            // The seed depends on n, so the two sizes have different points, but /ours and /plain
            // of one size share p and W.
            const Points p = random_points(n, 30 + n);
            const Matrix W = band_weights(p);
            NativeInputs in = {{"y", TypedInput::vector(p.v)}, {"W", TypedInput::matrix(W)}};
            if (s.extra_name) in.emplace(s.extra_name, TypedInput::text(s.extra_text));
            const std::string suffix = "/" + std::to_string(n);
            // The lambda runs long after this pass of the loop has ended, so it holds copies of
            // its data. The key can stay a pointer, because it refers to a string literal.
            benchmark::RegisterBenchmark((std::string(s.name) + "/ours" + suffix).c_str(),
                                         [key = s.key, in](benchmark::State& st) { time_ours(st, key, in); })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((std::string(s.name) + "/plain" + suffix).c_str(),
                                         [plain = s.plain, y = p.v, W](benchmark::State& st) {
                                             // Capturing by reference is enough here: time_plain
                                             // returns before y and W, which belong to the outer
                                             // lambda, go away.
                                             time_plain(st, [&] { return plain(y, W); });
                                         })
                ->Unit(benchmark::kMicrosecond);
        }
    }
    for (const PointCapability& c : kPointCapabilities) {
        // Made a std::string so that the text is compared; two char pointers would be compared by
        // address.
        const std::size_t limit = c.key == std::string("geo_nearest_neighbour_index") ? kNearestLimit : kPointsLimit;
        for (std::size_t n : {limit / 10, limit}) {
            const Points p = random_points(n, 40 + n);
            const std::string suffix = "/" + std::to_string(n);
            benchmark::RegisterBenchmark((std::string(c.name) + "/ours" + suffix).c_str(),
                                         [key = c.key, in = c.inputs(p)](benchmark::State& st) { time_ours(st, key, in); })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((std::string(c.name) + "/plain" + suffix).c_str(),
                                         [plain = c.plain, p](benchmark::State& st) {
                                             time_plain(st, [&] { return plain(p); });
                                         })
                ->Unit(benchmark::kMicrosecond);
        }
    }
    for (std::size_t n : {kUnitsLimit / 10, kUnitsLimit}) {
        const Units u = random_units(n, 50 + n);
        const std::string suffix = "/" + std::to_string(n);
        benchmark::RegisterBenchmark(("BM_SegregationEvenness/ours" + suffix).c_str(),
                                     [in = vectors({{"x", &u.x}, {"t", &u.t}})](benchmark::State& st) {
                                         time_ours(st, "geo_segregation_evenness", in);
                                     })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_SegregationEvenness/plain" + suffix).c_str(), [u](benchmark::State& st) {
            time_plain(st, [&] { return plain_segregation_evenness(u); });
        })->Unit(benchmark::kMicrosecond);
    }
    register_driver("BM_DriverMoransI400", morans_i_line);
    register_driver("BM_DriverMeanCentre5000", mean_centre_line);
    register_driver("BM_DriverMeanCentre5000Spaced", mean_centre_line_spaced);
}

}  // namespace

// Has its own main because the benchmarks are registered at run time, which must be done before
// RunSpecifiedBenchmarks. The heap setting comes first, ahead of the data that register_all
// allocates. An unknown option ends the program with code 1 before anything is timed.
int main(int argc, char** argv) {
    qv::keep_heap_between_requests();
    register_all();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
