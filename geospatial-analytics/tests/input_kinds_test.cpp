// What each input takes, as the reader reads it from the pack's own words:
// its quantity kind, the thing a count counts, a limit, and a role.
#include <algorithm>
#include <string>
#include <string_view>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/reader/input_kinds.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/pack/pack.hpp"

#include <gtest/gtest.h>

namespace {

// Checks how the pack's inputs are classified, in three steps. A table of expected readings is
// compared with what input_kind derives for single inputs; then input_kinds is run over each
// procedure in the pack to check the shape of its records; last, counts_inputs_thing is tried on
// hand-built records. The first two tests share the model from geo::domain_model(), so a change to
// the pack's wording can change their results, while the third needs no pack.
struct KindRow {
    std::string_view key;
    std::string_view symbol;
    qv::InputQuantity kind;
    // Singular noun, as in "pixel"; empty in each row whose kind is neither Count nor Population.
    std::string_view counts;
    bool limit;
    qv::InputRole role;
};

using K = qv::InputQuantity;
using R = qv::InputRole;

// A row is found by key and symbol together, because a symbol alone settles nothing: lat0 has no
// role in geo_transverse_mercator_forward, is the Origin in geo_geodetic_to_enu and the Centre in
// geo_lambert_azimuthal_equal_area_forward. When a procedure or symbol is renamed in the pack, its
// row must follow.
constexpr KindRow kRows[] = {
    {"geo_ground_sample_distance", "pixels", K::Count, "pixel", false, R::None},
    {"geo_ground_sample_distance", "altitude", K::Length, "", false, R::None},
    {"geo_knn_weights", "k", K::Count, "neighbor", false, R::None},
    {"geo_p_median", "p", K::Count, "facility", false, R::None},
    {"geo_quadrat_test", "nx", K::Count, "column", false, R::None},
    {"geo_geohash_encode", "precision", K::Count, "character", false, R::None},
    {"geo_rank_size_rule", "populations", K::Population, "person", false, R::None},
    {"geo_segregation_evenness", "x", K::Population, "person", false, R::None},
    {"geo_segregation_evenness", "t", K::Population, "person", false, R::None},
    {"geo_density_gradient", "D", K::Plain, "", false, R::None},
    // a population given as an example of a weight makes it no population
    {"geo_weighted_mean_center", "w", K::Plain, "", false, R::None},
    {"geo_gravity_model_poisson_fit", "O", K::Population, "person", false, R::None},
    {"geo_transverse_mercator_forward", "FE", K::Length, "", false, R::None},
    {"geo_transverse_mercator_forward", "k0", K::Plain, "", false, R::None},
    {"geo_transverse_mercator_forward", "lat0", K::Angle, "", false, R::None},
    {"geo_vegetation_indices", "red", K::Ratio, "", false, R::None},
    {"geo_watershed_delineation", "row", K::Index, "", false, R::None},
    {"geo_toa_reflectance", "doy", K::Index, "", false, R::None},
    {"geo_geohash_decode", "geohash", K::Text, "", false, R::None},
    {"geo_service_area", "cutoff", K::Plain, "", true, R::None},
    {"geo_service_area", "source", K::Index, "", false, R::Origin},
    {"geo_maximal_covering_location", "coverage", K::Plain, "", true, R::None},
    {"geo_two_step_floating_catchment", "threshold", K::Plain, "", true, R::None},
    {"geo_douglas_peucker_simplification", "tolerance", K::Plain, "", true, R::None},
    {"geo_geodetic_to_enu", "lat0", K::Angle, "", false, R::Origin},
    {"geo_geodetic_to_enu", "h0", K::Length, "", false, R::Origin},
    {"geo_geodetic_to_enu", "lat", K::Angle, "", false, R::None},
    {"geo_look_angles", "lon0", K::Angle, "", false, R::Observer},
    {"geo_look_angles", "h", K::Length, "", false, R::Target},
    {"geo_rhumb_line_inverse", "lat1", K::Angle, "", false, R::From},
    {"geo_rhumb_line_inverse", "lon2", K::Angle, "", false, R::To},
    {"geo_meridian_arc", "lat1", K::Angle, "", false, R::From},
    {"geo_meridian_arc", "lat2", K::Angle, "", false, R::To},
    {"geo_detour_index", "origin", K::Index, "", false, R::Origin},
    {"geo_detour_index", "destination", K::Index, "", false, R::To},
    {"geo_lambert_azimuthal_equal_area_forward", "lat0", K::Angle, "", false, R::Centre},
    {"geo_line_of_sight_profile", "target_height", K::Length, "", false, R::Target},
    {"geo_lambert_conformal_conic_forward", "lat1", K::Angle, "", false, R::None},
};

TEST(InputKinds, ReadFromThePacksOwnWords) {
    const qv::DomainModel& model = geo::domain_model();
    for (const KindRow& row : kRows) {
        // The rows share the same assertions, so this trace is what tells which row failed.
        SCOPED_TRACE(std::string(row.key) + " " + std::string(row.symbol));
        const qv::Procedure* p = qv::find_procedure_by_key(model.pack.procedures, row.key);
        // Fatal, since p is dereferenced next; a missing key therefore ends the test and leaves
        // the later rows unchecked.
        ASSERT_NE(p, nullptr);
        const auto in = std::find_if(p->inputs.begin(), p->inputs.end(),
                                     [&](const qv::ProcedureInput& i) { return i.symbol == row.symbol; });
        // Also fatal: dereferencing the end iterator below would be undefined.
        ASSERT_NE(in, p->inputs.end());
        const qv::InputKind k = qv::input_kind(model.pack, *in);
        // Compared by name so that a mismatch prints words, not enum values.
        EXPECT_EQ(qv::input_quantity_name(k.kind), qv::input_quantity_name(row.kind));
        EXPECT_EQ(k.counts, row.counts);
        EXPECT_EQ(k.limit, row.limit);
        // Cast to int so that a mismatch prints as two plain numbers.
        EXPECT_EQ(static_cast<int>(k.role), static_cast<int>(row.role));
    }
}

TEST(InputKinds, EveryInputOfThePackHasARecord) {
    const qv::DomainModel& model = geo::domain_model();
    for (const qv::Procedure& p : model.pack.procedures) {
        const std::vector<qv::InputKind> kinds = qv::input_kinds(model.pack, p);
        // Must stop here on a mismatch, because the loop below indexes both lists with the same i.
        ASSERT_EQ(kinds.size(), p.inputs.size()) << p.key;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            // Records keep the order of the procedure's inputs, so position i means the same input
            // in both.
            EXPECT_EQ(kinds[i].symbol, p.inputs[i].symbol);
            // a count says what it counts; nothing else does
            EXPECT_EQ(kinds[i].counts.empty(),
                      kinds[i].kind != qv::InputQuantity::Count && kinds[i].kind != qv::InputQuantity::Population)
                << p.key << " " << p.inputs[i].symbol;
        }
    }
}

TEST(InputKinds, ACountTakesOnlyItsOwnThing) {
    // Built by hand, so the noun matching is tested apart from the reading of the pack.
    const qv::InputKind pixels{"pixels", K::Count, "pixel", false, R::None, false};
    const qv::InputKind people{"populations", K::Population, "person", false, R::None, true};
    // A plural, a capital and an abbreviation all match the singular "pixel".
    for (std::string_view noun : {"pixels", "Pixel", "px"}) EXPECT_TRUE(qv::counts_inputs_thing(pixels, noun)) << noun;
    // "p" and "pixies" share their first letters with "pixel", so a match on a prefix alone would
    // fail here.
    for (std::string_view noun : {"batteries", "flights", "columns", "p", "pixies"}) {
        EXPECT_FALSE(qv::counts_inputs_thing(pixels, noun)) << noun;
    }
    // None of these contains "person", so comparing spellings is not enough.
    for (std::string_view noun : {"people", "residents", "inhabitants"}) {
        EXPECT_TRUE(qv::counts_inputs_thing(people, noun)) << noun;
    }
    // "pixels", accepted for the other record, is refused here: the answer depends on what the
    // input counts.
    for (std::string_view noun : {"cars", "pixels"}) EXPECT_FALSE(qv::counts_inputs_thing(people, noun)) << noun;
}

}  // namespace
