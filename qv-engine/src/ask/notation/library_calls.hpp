// Calls of the libraries people paste, read in each library's own order of
// coordinates: shapely's `Point(x, y)` and PostGIS's `ST_MakePoint(x, y)`
// longitude first; pyproj's `Transformer.from_crs(...).transform(a, b)`
// longitude first with `always_xy=True` and in the source system's own
// order without it (latitude first on EPSG:4326); `Proj(...)(lon, lat)`;
// a name that spells its order, Leaflet's `L.latLng(lat, lng)`, Mapbox's
// `LngLat(lng, lat)`, OpenLayers' `fromLonLat([lon, lat])`; turf's
// `point([lng, lat])` as GeoJSON writes it. Each such call is written as
// its latitude and longitude with their hemispheres ("48.8566°N
// 2.3522°E"), which every reader takes as the two axes.
//
// A call whose order is not known is left as written, for
// `read_unordered_call` to refuse.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "qv-engine/src/ask/notation/notation_text.hpp"
#include "qv-engine/src/ask/notation/typed_things.hpp"

namespace qv {

std::string read_library_calls(std::string_view question);

// A latitude and a longitude as written ("-33.87", "151.21") in the notation
// every reader takes as the two axes ("33.87°S 151.21°E"); nothing when
// either is out of its range.
std::optional<std::string> written_latitude_longitude(std::string lat, std::string lon);

// "p = ", "x, y = " ending `out`, the names a pasted value is given to, left out.
void drop_assigned_names(std::string& out);

// A call written as code ("project(2.35, 48.85)", "geo.toXY(2.35, 48.85)",
// "Point(2.35, 48.85)" where the question names no library) with two or
// three plain numbers, the first two of which may be a latitude and a
// longitude in either order: refused, naming the order. A name written as a
// word with a capital ("Paris(48.85, 2.35)", "A(10, 10)") labels a point.
std::optional<TypedThing> read_unordered_call(const NotationText& t, std::size_t i);

}  // namespace qv
