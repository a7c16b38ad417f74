// The procedure table: exact key lookup and the arguments both runs receive.
#include "geospatial-analytics/src/procedures/framework/procedure_table.hpp"

#include <gtest/gtest.h>

#include <string>

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/text.hpp"

namespace geo {
namespace {

using qv::NativeInputs;
using qv::PyTag;
using qv::TypedInput;

// A semicolon after each value makes the argument count visible, and the reprs keep the types
// apart: an integer 12 prints as 12, a float as 12.0, and text is quoted.
std::string repr_all(const NativeArguments& args) {
    std::string out;
    for (const PyValue& v : args.values) out += qv::value_repr(v) + ";";
    return out;
}

// Arguments of `key` built from `inputs`, as their reprs; "missing" when a
// required input is absent.
std::string arguments_of(std::string_view key, const NativeInputs& inputs) {
    const NativeProcedure* row = find_native_procedure(key);
    // A mistyped key gives its own text, so it cannot pass for a required input that is absent.
    if (!row) return "no row";
    auto args = build_native_arguments(*row, inputs);
    return args ? repr_all(*args) : "missing";
}

TEST(ProcedureTable, LookupIsExact) {
    const NativeProcedure* row = find_native_procedure("geo_utm_zone");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->key, "geo_utm_zone");
    // The two ends of the table are where a search with a bound off by one would miss.
    ASSERT_NE(find_native_procedure("geo_weighted_mean_center"), nullptr);     // last row
    ASSERT_NE(find_native_procedure("geo_albers_equal_area_forward"), nullptr);  // first row
    // The explicit length 13 keeps the zero byte after the 12 characters of the key; built without
    // it, the string would end at that byte and equal the real key.
    const std::string misses[] = {
        "GEO_UTM_ZONE",
        "geo_utm_zone ",
        " geo_utm_zone",
        "geo_utm_zon",
        "",
        "geo_lambert_conformal_conic_forward_extra",  // 41 bytes
        std::string("geo_utm_zone\0", 13),
        "geo_transverse_mercator",  // a prefix of a key
    };
    for (const std::string& key : misses) EXPECT_EQ(find_native_procedure(key), nullptr) << '"' << key << '"';
}

TEST(ProcedureTable, EveryRowFindsItself) {
    std::size_t rows = 0;
    for (const NativeProcedure& row : native_procedures()) {
        // Comparing addresses rather than keys also catches duplicates: if two rows shared a key,
        // the lookup could return only one of them and the other would fail here.
        EXPECT_EQ(find_native_procedure(row.key), &row) << row.key;
        ++rows;
    }
    // Adding or removing a row means changing this count.
    EXPECT_EQ(rows, 99u);
}

TEST(ProcedureTable, RequiredInputMissing) {
    NativeInputs inputs{{"lat", TypedInput::number(51.5)}, {"lon", TypedInput::number(-0.1)}};
    // One absent required input voids the whole list; no partial arguments come back.
    EXPECT_EQ(arguments_of("geo_web_map_tile", inputs), "missing");
    inputs.emplace("zoom", TypedInput::integer(12));
    EXPECT_EQ(arguments_of("geo_web_map_tile", inputs), "51.5;-0.1;12;");
}

TEST(ProcedureTable, FalseOriginDefaultsToFloatZero) {
    NativeInputs inputs{{"lat", TypedInput::number(50)},         {"lon", TypedInput::number(2)},
                        {"lat0", TypedInput::number(49)},        {"lon0", TypedInput::number(-2)},
                        {"k0", TypedInput::number(0.9996012717)}, {"ellipsoid", TypedInput::text("WGS84")}};
    const std::string head = "50.0;2.0;49.0;-2.0;0.9996012717;'WGS84';";
    // Neither FE nor FN is given, yet the build succeeds and both places are filled. The default
    // has to print as 0.0, since an integer 0 would be a different type to the procedure.
    EXPECT_EQ(arguments_of("geo_transverse_mercator_forward", inputs), head + "0.0;0.0;");
    inputs.emplace("FE", TypedInput::number(400000));
    // The two defaults are independent: giving FE alone leaves FN at 0.0.
    EXPECT_EQ(arguments_of("geo_transverse_mercator_forward", inputs), head + "400000.0;0.0;");
    inputs.emplace("FN", TypedInput::number(-100000));
    EXPECT_EQ(arguments_of("geo_transverse_mercator_forward", inputs), head + "400000.0;-100000.0;");
}

TEST(ProcedureTable, EntriesNoParameterNamesAreIgnored) {
    NativeInputs inputs{{"lat", TypedInput::number(50)}, {"lon", TypedInput::number(10)}};
    std::string plain = arguments_of("geo_utm_zone", inputs);
    inputs.emplace("zone", TypedInput::integer(31));
    EXPECT_EQ(arguments_of("geo_utm_zone", inputs), plain);
    // Pins the actual text, because the comparison above would also hold if both calls had
    // returned "missing" or "no row".
    EXPECT_EQ(plain, "50.0;10.0;");
}

TEST(ProcedureTable, MgrsAlwaysGetsWgs84) {
    NativeInputs inputs{{"lat", TypedInput::number(50)},
                        {"lon", TypedInput::number(10)},
                        {"ellipsoid", TypedInput::text("GRS80")}};
    // The requested GRS80 is overridden, and once the entry is erased the result is the same: for
    // this key the ellipsoid is neither read from the request nor required.
    EXPECT_EQ(arguments_of("geo_mgrs_encode", inputs), "50.0;10.0;'WGS84';");
    inputs.erase("ellipsoid");
    EXPECT_EQ(arguments_of("geo_mgrs_encode", inputs), "50.0;10.0;'WGS84';");
}

TEST(ProcedureTable, ValuesFollowTheDeclaredTypes) {
    // The second edge has no weight and must become a pair, not a triple with an empty third
    // place. Whole numbers in vectors turn into floats, so candidates 0 and 2 arrive as 0.0 and
    // 2.0, while p stays an integer.
    NativeInputs inputs{
        {"edges", TypedInput::edges({{"a", "b", 2.5}, {"b", "c", std::nullopt}})},
        {"demand", TypedInput::vector({1, 2, 3})},
        {"candidates", TypedInput::vector({0, 2})},
        {"p", TypedInput::integer(1)},
    };
    const NativeProcedure* row = find_native_procedure("geo_p_median");
    ASSERT_NE(row, nullptr);
    auto args = build_native_arguments(*row, inputs);
    ASSERT_TRUE(args);
    ASSERT_EQ(args->values.size(), 4u);
    EXPECT_EQ(repr_all(*args), "[('a', 'b', 2.5), ('b', 'c')];[1.0, 2.0, 3.0];[0.0, 2.0];1;");
    EXPECT_TRUE(args->values[3].is(PyTag::Int));

    NativeInputs grid{{"dem", TypedInput::matrix({{1, 2}, {3, 4}})}, {"cell_size", TypedInput::number(30)}};
    EXPECT_EQ(arguments_of("geo_d8_flow_direction", grid), "[[1.0, 2.0], [3.0, 4.0]];30.0;");
}

// Each build makes new values: what one run does to its lists cannot reach
// the other.
TEST(ProcedureTable, EachBuildMakesNewValues) {
    NativeInputs inputs{{"x", TypedInput::vector({1, 2})}, {"y", TypedInput::vector({3, 4})}, {"order", TypedInput::integer(1)},
                        {"z", TypedInput::vector({1, 1})}};
    const NativeProcedure* row = find_native_procedure("geo_trend_surface");
    ASSERT_NE(row, nullptr);
    auto first = build_native_arguments(*row, inputs);
    auto second = build_native_arguments(*row, inputs);
    ASSERT_TRUE(first && second);
    // Both argument sets are alive here, so different addresses mean different lists. The append
    // below then confirms it by content: the first x grows and the second still reads [1.0, 2.0].
    EXPECT_NE(first->values[0].box(), second->values[0].box());
    qv::list_append(first->values[0], PyValue::from_float(9));
    EXPECT_EQ(qv::value_repr(second->values[0]), "[1.0, 2.0]");
}

// A body that reads its lists as doubles gets the request's own doubles and
// no runtime value for them; an input of another type is not handled.
TEST(ProcedureTable, DoubleListsAreTheRequestsOwn) {
    NativeInputs inputs{{"y", TypedInput::vector({2, 3, 4, 5})},
                        {"W", TypedInput::matrix({{0, 1}, {1, 0}})},
                        {"statistic", TypedInput::text("gi")}};
    const NativeProcedure* row = find_native_procedure("geo_local_getis_ord_gi");
    ASSERT_NE(row, nullptr);
    // Positions 0 and 1 are y and W, which this body takes as doubles; position 2, the statistic,
    // remains an ordinary runtime value.
    EXPECT_TRUE(row->body.reads_doubles(0) && row->body.reads_doubles(1) && !row->body.reads_doubles(2));
    auto args = build_native_arguments(*row, inputs);
    ASSERT_TRUE(args);
    // None holds the place of each double list, so later arguments keep their positions.
    EXPECT_EQ(repr_all(*args), "None;None;'gi';");
    // These are pointers to the entries of the inputs map, not copies, so the map has to outlive
    // the arguments, and erasing an entry would leave its pointer dangling.
    EXPECT_EQ(args->inputs[0], &inputs.at("y"));
    EXPECT_EQ(args->inputs[1], &inputs.at("W"));

    // A vector where the row expects a matrix yields no arguments at all, the same result as when
    // W is absent altogether.
    inputs.insert_or_assign("W", TypedInput::vector({0, 1}));
    EXPECT_FALSE(build_native_arguments(*row, inputs));
    inputs.erase("W");
    EXPECT_FALSE(build_native_arguments(*row, inputs));
}

}  // namespace
}  // namespace geo
