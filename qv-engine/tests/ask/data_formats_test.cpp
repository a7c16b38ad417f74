#include "qv-engine/src/ask/notation/data_formats.hpp"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(ReadDataFormats, PointsAreWrittenAsTheReadersTuples) {
    struct Case {
        const char* text;
        const char* read;
    };
    const Case cases[] = {
        // names and values as two arrays
        {"for [x, y] = [-8238310.24, 4970071.58].", "for x = -8238310.24, y = 4970071.58."},
        // a latitude and a longitude are written with their hemispheres
        {"Input [lon, lat] = [5.3698, 43.2965] (Marseille)", "Input 43.2965\u00B0N 5.3698\u00B0E (Marseille)"},
        {"[Latitude, Longitude] = [-33.87, 151.21]", "33.87\u00B0S 151.21\u00B0E"},
        // a named list of points, Python's or JSON's; a code fence is no text
        {"```python\npoints = [(0.0, 0.0), (3.0, 4.0)]\nthreshold = 5.5\n```\nCount?",
         "\npoints: (0.0, 0.0), (3.0, 4.0)\nthreshold = 5.5\n\nCount?"},
        {"coords = [[0, 0], [1, 0.1], [2, -0.1]]", "points: (0, 0), (1, 0.1), (2, -0.1)"},
        {"gps_trace = [(0, 0), (40, 12), (85, 8)]", "points: (0, 0), (40, 12), (85, 8)"},
        {"sample_pts: [[1, 2, 3], [4, 5, 6]]", "points: (1, 2, 3), (4, 5, 6)"},
        // bracketed pairs one after another
        {"in order: [0,0] [42,6] [88,-4].", "in order: (0, 0), (42, 6), (88, -4)."},
        {"[310,305], [452,268], [1,2] and", "(310, 305), (452, 268), (1, 2) and"},
        // WKT: x before y, the geometry's kind said as a word; a polygon's
        // ring closes on its first vertex
        {"at POINT (25 35)?", "at x = 25, y = 35?"},
        {"LINESTRING (0 0, 1 0.5, 2 -1)", "line (x, y): (0, 0), (1, 0.5), (2, -1)"},
        {"MULTIPOINT ((1 2), (3 4))", "points (x, y): (1, 2), (3, 4)"},
        {"Polygon((0 0, 4 0, 4 3, 0 0))", "polygon (x, y): (0, 0), (4, 0), (4, 3)"},
        {"Area of POLYGON((0 0, 4 0, 4 3, 0 0))?", "Area of polygon (x, y): (0, 0), (4, 0), (4, 3)?"},
        {R"({"type": "Point", "coordinates": [4.35, 50.85, -76.2]})",
         "50.85\u00B0N 4.35\u00B0E, ellipsoidal height -76.2 m"},
        // extended WKT: on EPSG:4326 longitude first; another code said before it
        {"SRID=4326;POINT(-0.1276 51.5072)", "51.5072\u00B0N 0.1276\u00B0W"},
        {"SRID=4326;LINESTRING(5 52, 5.1 52.1)", "52\u00B0N 5\u00B0E and 52.1\u00B0N 5.1\u00B0E"},
        {"SRID=3857;POINT(-8238310.24 4970071.58)", "EPSG:3857 x = -8238310.24, y = 4970071.58"},
        // GeoJSON: the east axis first; a feature's name is no value, its numbers are
        {R"({"type": "Point", "coordinates": [-62.2159, -3.4653]})", "3.4653\u00B0S 62.2159\u00B0W"},
        // a line of two positions is the way between two points, each read as a Point is
        {R"({"type": "Feature", "id": 7, "geometry": {"type": "LineString", "coordinates": [[1, 2], [3, 4]]},)"
         R"( "properties": {"name": "A-road", "lanes": 2}})",
         "from 2\u00B0N 1\u00B0E to 4\u00B0N 3\u00B0E, lanes = 2"},
        {R"({"type": "LineString", "coordinates": [[1, 2], [3, 4], [5, 1]]})", "line (x, y): (1, 2), (3, 4), (5, 1)"},
        {R"({"type": "FeatureCollection", "features": [)"
         R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [1, 2]}, "properties": {"v": 5}},)"
         R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [3, 4]}, "properties": {"v": 6}}]})",
         "points (x, y): (1, 2), (3, 4); v: 5, 6"},
        // named numbers; the word every name begins with is written once
        {R"({"ecefX": 4023374.746, "ecefY": 306170.273, "ecefZ": 4923106.335})",
         "ecef X = 4023374.746, Y = 306170.273, Z = 4923106.335"},
        {R"({"pos_x": 1, "pos_y": 2})", "pos x = 1, y = 2"},
        {R"({"lat": 1.5, "lon": 2})", "1.5\u00B0N 2\u00B0E"},
        // a key's unit in brackets is written after its value; degrees as an angle is
        {R"({"map_distance [cm]": 4.2, "scale": 25000})", "map_distance = 4.2 cm, scale = 25000"},
        {R"j({"lat [deg]": 52.2, "lon (deg)": -0.1, "h [m]": 35})j", "52.2\u00B0N 0.1\u00B0W, h = 35 m"},
        // ... or after the name's last "_" where the unit tables know it; lists as written
        {R"({"lat_deg": 52.2, "lon_deg": -0.1, "h_m": 35})", "52.2\u00B0N 0.1\u00B0W, h = 35 m"},
        {R"({"edges": [[0, 1, 4.2], [1, 2, 3.1]], "source": 0, "cutoff_min": 10})",
         "edges = [[0,1,4.2],[1,2,3.1]], source = 0, cutoff = 10 min"},
        {R"({"d [m]": [0, 500], "lat_ts": 10})", "d = [0,500] m, lat_ts = 10"},
        {R"({"coords_m": [[0, 0], [300, 40]], "edges": [[0, 1]]})", "points: (0, 0), (300, 40) m, edges = [[0,1]]"},
        // edges as records: one after another
        {R"(edges: [{"from": 0, "to": 1, "km": 2.5}, {"from": 1, "to": 2, "km": 1.8}])",
         R"(edges: {"from": 0, "to": 1, "km": 2.5}, {"from": 1, "to": 2, "km": 1.8})"},
        {R"([{"u": 0, "v": 1, "weight": 2}, {"u": 1, "v": 2, "weight": 3}])",
         R"({"u": 0, "v": 1, "weight": 2}, {"u": 1, "v": 2, "weight": 3})"},
        // an adjacency list: each link once, with its length where one is given
        {R"({"0": [1, 2], "1": [0, 2], "2": [0, 1, 3], "3": [2]})", "links 0-1, 0-2, 1-2, 2-3"},
        {R"({"A": {"B": 4, "C": 2.5}, "B": {"A": 4}, "C": {"A": 2.5}})", "links A-B 4, A-C 2.5"},
        // records of named numbers: the names say the order
        {R"(pts = [{"id": "a", "lng": 5.0, "lat": 52.0}, {"id": "b", "lng": 5.01, "lat": 52.0}])",
         "points (lng, lat): (5.0, 52.0), (5.01, 52.0)"},
        // an expectation written with brackets is no list
        {"(b) Compute E[I] and Var[I].", "(b) Compute E(I) and Var(I)."},
        // a point and its value per line
        {"A1: (10, 20) 118\nA2: (40, 25) 96\nA3: (25, 50) 152\nat (1, 2)",
         "(10, 20, 118), (40, 25, 96), (25, 50, 152)\nat (1, 2)"},
        {"(0.0, 0.0) -> 12.4\n(1.1, 0.3) -> 9.8\n(2.3, 0.1) -> 15.1", "(0.0, 0.0, 12.4), (1.1, 0.3, 9.8), (2.3, 0.1, 15.1)"},
        // WKT whose bracket after it says its axes
        {"of POINT (151.2 -33.8) (WKT, lon lat)", "of 33.8\u00B0S 151.2\u00B0E (WKT, lon lat)"},
        {"of POINT (51.5 -0.1) (lat, lon order)", "of 51.5\u00B0N 0.1\u00B0W (lat, lon order)"},
        // a line of two points on the Earth: the two ends of a geodesic
        {"LINESTRING (5 52, 5.1 52.1) (lon/lat)", "52\u00B0N 5\u00B0E and 52.1\u00B0N 5.1\u00B0E (lon/lat)"},
        {"LINESTRING (5 52, 5.1 52.1, 5.2 52) (lon/lat)", "line (lon, lat): (5, 52), (5.1, 52.1), (5.2, 52) (lon/lat)"},
        // WKT whose axes the question says elsewhere
        {"(POINT (153.0251 -27.4698), WKT, lon lat) in metres",
         "(27.4698\u00B0S 153.0251\u00B0E, WKT, lon lat) in metres"},
        {"weirs at LINESTRING (0.12 52.2, 0.5 52.3)? Coordinates are lon lat on WGS 84.",
         "weirs at 52.2\u00B0N 0.12\u00B0E and 52.3\u00B0N 0.5\u00B0E? Coordinates are lon lat on WGS 84."},
        {"POINT (-33.9 18.4). The axis order is lat/lon.", "33.9\u00B0S 18.4\u00B0E. The axis order is lat/lon."},
        {"The latitude, longitude of POINT (10 45)?", "The latitude, longitude of x = 10, y = 45?"},  // asked, no order
        {"POINT (10 45) (lon lat), asked as lat lon", "x = 10, y = 45 (lon lat), asked as lat lon"},  // said both ways
        // a bracketed pair whose sentence says its order
        {"a site as [-8238310.24, 4970071.58] in EPSG:3857 (x, y). Latitude?",
         "a site as x = -8238310.24, y = 4970071.58 in EPSG:3857 (x, y). Latitude?"},
        {"The point [51.5072, -0.1276] is [lat, lon] on WGS 84.", "The point 51.5072\u00B0N 0.1276\u00B0W is (lat, lon) on WGS 84."},
        {"Gauge at [-70.65, -33.45] (lon, lat)?", "Gauge at 33.45\u00B0S 70.65\u00B0W (lon, lat)?"},
        {"POINT (200.5 -33.8) (lon lat)", "x = 200.5, y = -33.8 (lon lat)"},
        // a function defined, then called: its parameters name the arguments
        {"def to_3857(lat, lon): ...\nto_3857(-33.8651, 151.2099)?",
         "def to 3857(lat, lon): ...\nto 3857(lat=-33.8651, lon=151.2099)?"},
        {"function toEnu(lon, lat) {} toEnu (2.29, +48.85)", "function to Enu(lon, lat) {} to Enu(lon=2.29, lat=+48.85)"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_data_formats(c.text), c.read) << c.text;
}

// A call whose arguments all name their parameters says by its name's words
// what it computes.
TEST(ReadDataFormats, KeywordCallsAreNamedByTheirWords) {
    struct Case {
        const char* text;
        const char* read;
    };
    const Case cases[] = {
        {"spatial_lag(y=[1, 2], W=[[0, 1], [1, 0]], transform=\"row\")",
         "spatial lag(y=[1, 2], W=[[0, 1], [1, 0]], transform=\"row\")"},
        {"webMercator.forward(lon=-3.7, lat=40.4) -> x, y", "web Mercator forward(lon=-3.7, lat=40.4) -> x, y"},
        {"Run geo.toEcef(lat=52, lon=5, h=(45), ellps='GRS80')", "Run geo to Ecef(lat=52, lon=5, h=(45), ellps='GRS80')"},
        // an axis's usual spellings name it by its symbol; a longer name, a
        // value or a nested call's argument stays as written
        {"tile(Latitude=52.37, lng=4.9, z=12)", "tile(lat=52.37, lon=4.9, z=12)"},
        {"f(lng_m=4.9, long=1, note='lng=2', g=h(lng=3))", "f(lng_m=4.9, lon=1, note='lng=2', g=h(lng=3))"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_data_formats(c.text), c.read) << c.text;
}

// An object literal as JavaScript, Python or JSON writes it; a latitude and
// a longitude under any of their usual keys is a point, in any nesting.
TEST(ReadDataFormats, ObjectLiteralsOfALatitudeAndALongitudeArePoints) {
    struct Case {
        const char* text;
        const char* read;
    };
    const Case cases[] = {
        {R"(from {"lat": 35.65951, "lng": 139.70057} to)", "from 35.65951\u00B0N 139.70057\u00B0E to"},
        {"from {lat: 35.65951, lng: 139.70057} to", "from 35.65951\u00B0N 139.70057\u00B0E to"},
        {"at {'longitude': -0.1276, 'latitude': 51.5072}", "at 51.5072\u00B0N 0.1276\u00B0W"},
        {"{lon: 2.35, lat_deg: 48.85}", "48.85\u00B0N 2.35\u00B0E"},
        {R"({"start": {"lat": 35.6, "long": 139.7}, "heading_deg": 245})", "start: 35.6\u00B0N 139.7\u00B0E; heading = 245\u00B0"},
        {"{x: 3, y: 4, h_m: 2}", "x = 3, y = 4, h = 2 m"},
        {"{lat: 48.8584, lon: 2.2945, alt_m: 35}", "48.8584\u00B0N 2.2945\u00B0E, alt = 35 m"},
        {R"(wh = {"name": "WH-02", "latitude": 38.72, "longitude": -9.14})", "wh = 38.72\u00B0N 9.14\u00B0W"},
        {"{ id: 'C-44', lat: 51.5, lng: -0.12, battery: 82 }", "51.5\u00B0N 0.12\u00B0W, battery = 82"},
        {"{lat: 95.6, lng: 139.7}", "lat = 95.6, lng = 139.7"},  // no latitude: each value by its name
    };
    for (const Case& c : cases) EXPECT_EQ(read_data_formats(c.text), c.read) << c.text;
    // keys that are no axis, or an axis in another unit, or an axis twice: no point
    const char* made_up_keys[] = {"zorp", "lat_m", "lng_ft", "latt", "glonk", "lat"};
    for (const char* key : made_up_keys) {
        const std::string text = std::string("{lat: 35.6, ") + key + ": 139.7}";
        EXPECT_EQ(read_data_formats(text).find("\u00B0N"), std::string::npos) << text;
    }
}

TEST(ReadDataFormats, WhatIsNotSurelyPointsIsLeftAsWritten) {
    const char* unchanged[] = {
        "W = [[0, 1], [1, 0]]",                             // a matrix
        "edges = [(0, 1), (1, 2), (2, 0)]",                 // tuples named otherwise
        "[(0, 1), (1, 2), (2, 0)]",                         // unnamed tuples
        "rows [250, 247, 245], [252, 248, 244], [255, 251, 246]",  // rows of a grid
        "the values [3, 4] and [6, 7]",                     // two short lists
        "x = [1, 2, 3], y = [4, 5, 6]",
        "the nearest point (25 35)",                        // a word, not WKT
        "POINT Z (1 2 3)",                                  // a height
        "POLYGON ((0 0, 4 0, 4 3))",                        // a ring left open
        "POLYGON ((0 0, 4 0, 4 3, 0 0), (1 1, 2 1, 2 2, 1 1))",  // a hole
        R"({"type": "Point", "coordinates": [200, 10]})",  // no longitude
        R"({"type": "Point", "coordinates": [1, 2], "crs": {"type": "name"}})",
        R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [1, 2]}, "properties": {"kind": "oak"}})",
        R"({"type": "MultiPolygon", "coordinates": []})",
        R"({"a": 1, "b": "two"})", R"({"a": 1, "b": [1, "two"]})", R"({"a": [[1, 2], [3, []]]})",
        R"([{"from": 0, "to": 1}, {"x": 1, "y": 2}])",  // records that are not all edges
        R"({"d [m": 1})", R"({"[m]": 1})", R"({"d [a long unit name]": 1})",  // no unit in brackets
        R"([{"x": 1, "y": 2}, {"y": 3, "x": 4}])",          // records that differ
        R"([{"x": 1, "y": 2, "z": 3, "w": 4}, {"x": 1, "y": 2, "z": 3, "w": 4}])",
        R"({"from": 0, "to": 1, "min": 2.5})",            // an edge of a network
        R"({"0": [1], "1": [2], "2": [0]})",               // links one way only
        R"({"A": {"B": 4}, "B": {"A": 5}})",               // a link of two lengths
        R"({"A": ["B"], "B": ["A", "Q"]})",                // a neighbour that is no node
        "[lat, lon] = [45.7, 4.8, 120]",                    // more values than names
        "A1: (10, 20) 118\nA2: (40, 25) 96",                // two lines are no run
        "(3.1, 4.2): 1.75\"\n(8.6, 2.9): 1.25\"\n(11.4, 9.8): 2.00\"",  // values with a unit
        "{\"type\": \"Point\", \"coordinates\": [1, 2]",   // not closed
        "x[0], coords[i], ids [A]",                       // an index, a long name, a blank
        "def f(lat, lon): ... f(1, 2, 3)",                 // more arguments than parameters
        "def f(lat, lon): ... f(1, x)",                    // an argument that is no number
        "def f(a, b): ... def f(b, a): ... f(1, 2)",      // defined twice
        // a pair or a geometry whose order is not settled
        "[51.5, -0.1] and [52.1, 0.2] (lat, lon).",       // two pairs: which the order is of
        "[51.5, -0.1] (x, y) (lat, lon).",                // two orders
        "[51.5, -0.1] in WGS 84. The order is (lat, lon).",  // said in another sentence
        "g(1, 2) with def f(lat, lon)",                   // a call of what is not defined
        // a call's name stays where a value goes by its place, or a name holds a digit
        "webMercator.forward(-3.7, 40.4)", "to_utm(lat=1, 2)", "P_1(x=3, y=4)", "is_near(x==3)",
        // a latitude out of its range; a nested member that is no number or point
        R"({"start": {"lat": 35.6, "lng": 139.7}, "name": "Shibuya"})",
        "{lat: 35.6, lng: 'east'}", "{a b: 1}", "{kind: 'oak', lat: 35.6, lng: 139.7}",  // a string that names no record
    };
    for (const char* text : unchanged) EXPECT_EQ(read_data_formats(text), text);
}

}  // namespace
}  // namespace qv
