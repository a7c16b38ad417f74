// Points as data formats and programs write them, pasted into a question:
// code fences, a Python list of tuples "[(0.0, 0.0), (3.0, 4.0)]", a named
// JSON array of points "coords = [[0, 0], [1, 0.1], ...]", bracketed pairs
// one after another "[0,0] [42,6] [88,-4]", names and values written as two
// arrays "[x, y] = [-8238310.24, 4970071.58]", a JSON object of numbers
// {"ecefX": 4023374.746, ...} and an array of such records [{"x": 1, "y":
// 2}, ...], WKT ("POINT (x y)", "LINESTRING (...)", "POLYGON ((...))",
// "MULTIPOINT (...)"), GeoJSON geometries, Features and FeatureCollections,
// lines of a point and its value "A1: (10, 20) 118", a statistic's
// expectation "E[I]", and calls of a function the question defines
// (function_calls.hpp). The question is written once in the notation every
// other reader reads: points as a run of tuples with the order of their
// coordinates said before them where the format says it ("(lon, lat): (5.3,
// 43.2), (5.4, 43.3)"), a latitude and longitude with their hemispheres
// ("43.2965°N 5.3698°E"), named values as "name = value".
// Nothing is guessed: a format this does not read soundly (a polygon with
// holes, a point with a height, a property that is neither a number nor a
// name) is left as written, for the reader to refuse.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// `names`, when given, receives the names of the values of the JSON objects
// written as "name = value": each names an input, or the reading doubts it.
// `point_keys`, when given, receives the keys of the points an object holds
// ("start" of {"start": {"lat": .., "lng": ..}, ...}): each names the role
// of a point the capability takes, or labels it, or the reading doubts it.
std::string read_data_formats(std::string_view question, std::vector<std::string>* names = nullptr,
                              std::vector<std::string>* point_keys = nullptr);

}  // namespace qv
