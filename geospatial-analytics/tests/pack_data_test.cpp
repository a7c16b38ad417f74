// The model pack the program carries: it loads, names the model, and every
// quantity kind's SI unit parses to the kind's declared dimension.
#include "geospatial-analytics/src/pack_data.hpp"
#include "qv-engine/src/pack/pack.hpp"
#include "qv-engine/src/units/units.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(PackData, TheEmbeddedPackLoads) {
    qv::PackLoad load = qv::load_pack(geo::model_pack_text());
    // Stops the test on a failed load, because the next line dereferences the pack that the load
    // result holds.
    ASSERT_TRUE(load) << load.error;
    const qv::ModelPack& pack = *load.pack;
    EXPECT_EQ(pack.distribution, "geospatial-analytics-qarven");
    EXPECT_EQ(pack.model, "geospatial_analytics");
    EXPECT_EQ(pack.version, "1.5.0");
    EXPECT_TRUE(pack.relations.empty());
    // One line with sorted keys: the document starts with its first key.
    std::string_view text = geo::model_pack_text();
    EXPECT_EQ(text.find('\n'), std::string_view::npos);
    // The 17 characters are the brace, the 14 of the quoted key, the colon and one space, so a
    // change in the writer's spacing fails here too.
    EXPECT_EQ(text.substr(0, 17), "{\"distribution\": ");
}

TEST(PackData, KindsHaveTheirSiUnitsAndDimensions) {
    qv::PackLoad load = qv::load_pack(geo::model_pack_text());
    ASSERT_TRUE(load);
    const char* names[] = {
        "acceleration", "amount", "angle", "angular_acceleration", "angular_frequency", "angular_momentum", "area",
        "capacitance", "charge", "coulomb_constant", "current", "density", "efficiency", "electric_field", "energy",
        "expansion_coefficient", "flow_rate", "force", "frequency", "friction_coefficient", "gas_constant",
        "gravitational_constant", "impulse", "inductance", "intensity", "latent_heat", "length", "magnetic_field",
        "magnetic_flux", "magnification", "mass", "moment_of_inertia", "momentum", "permeability", "permittivity",
        "planck_constant", "power", "pressure", "refractive_index", "resistance", "resistivity", "specific_heat",
        "speed", "spring_constant", "temperature", "temperature_difference", "time", "torque", "turn_density",
        "voltage", "volume"};
    // With the lookups below, the equal count makes the list exhaustive: a kind added to the pack
    // fails here until its name is added.
    EXPECT_EQ(load.pack->kinds.size(), std::size(names));
    for (const char* name : names) {
        const qv::QuantityKind* kind = qv::find_kind(*load.pack, name);
        ASSERT_TRUE(kind) << name;
        qv::UnitParse unit = qv::parse_unit(kind->unit);
        ASSERT_TRUE(unit) << name << ": " << unit.error;
        EXPECT_EQ(unit.unit->dim, kind->dim) << name;
        // The comparison is exact: a kind declared in a scaled unit, such as km with a factor of
        // 1000, has the right dimension but fails here.
        EXPECT_EQ(unit.unit->factor, 1.0) << name;
        EXPECT_EQ(kind->difference, std::string(name) == "temperature_difference") << name;
        // Exponents must be whole and lie between -4 and 4; permittivity reaches the limit, with
        // time to the fourth power in SI base units.
        for (const qv::Exponent& e : kind->dim.exps) {
            EXPECT_EQ(e.den, 1) << name;
            EXPECT_LE(std::abs(e.num), 4) << name;
        }
        EXPECT_EQ(kind->dim[qv::BaseDimension::luminous_intensity].num, 0) << name;
    }
    // These lookups are dereferenced unchecked because the loop has already stopped the test if
    // one of the three names is missing.
    EXPECT_EQ(qv::find_kind(*load.pack, "length")->unit, "m");
    EXPECT_EQ(qv::find_kind(*load.pack, "speed")->dim, qv::whole_dimension({0, 1, -1, 0, 0, 0, 0, 0}));
    // Speed puts length second and time third; the 1 in the last slot here shows that angle counts
    // as a dimension of its own.
    EXPECT_EQ(qv::find_kind(*load.pack, "angular_frequency")->dim, qv::whole_dimension({0, 0, -1, 0, 0, 0, 0, 1}));
}

}  // namespace
