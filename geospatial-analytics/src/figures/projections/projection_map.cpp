// The projected graticule round the answer's point, in kilometres: every
// graticule node is a native run of the model's own forward projection, so
// the picture shows what the model computes, gaps where it refuses a point
// included. A per-key setup fixes what to run and where to sample; the run
// allowance fixes how finely.
#include <cmath>
#include <map>

#include "geospatial-analytics/src/figures/builders.hpp"
#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "qv-engine/src/figures/figure_runs.hpp"

namespace geo {

namespace {

// Draws a map projection's parallels and meridians with the answer's point marked on them.
// fig_projection_map gets a ProjectionMapSetup from setup_for, coarsens its spacings until the
// planned runs fit, and projects each node through project_graticule_point. The nodes fix the plot
// range and the jump threshold, so they must all be projected before a line is drawn;
// break_path_at_gaps then cuts rows and columns of nodes into paths. An empty setup, too few nodes
// or lines, or a missing answer value ends in no figure. Angles are in degrees throughout and
// plotted lengths in kilometres.
constexpr double kDeg = 0.017453292519943295;

// Limits which nodes count. Cap drops a point by its angular distance from a centre before it is
// run; Zone can only drop it after the run, by comparing the zone and hemisphere that come back.
struct MapClip {
    enum class Kind { None, Cap, Zone } kind = Kind::None;
    double radius = 0, lat_c = 0, lon_c = 0;  // cap
    std::string hemisphere;                   // zone
    double zone = 0;
};

struct ProjectionMapSetup {
    // Latitudes of the standard parallels. They are projected apart from the grid, so they need
    // not fall on a sampled latitude or inside the window.
    std::vector<double> dashed;
    std::string title;
    MapClip clip;
    // Model run for each node. For an inverse key this is the matching forward key, since nodes
    // start from latitude and longitude.
    std::string forward_key;
    // Names of the outputs read from each run; UTM replaces them with easting and northing.
    std::string x_name = "x", y_name = "y";
    // Inputs of the request passed on unchanged to each node's run, so the grid shares the
    // answer's parameters. The caption lists the ones that were given.
    std::vector<std::string> copied;
    std::string x_label = "x [km]", y_label = "y [km]";
    double lat_min = 0, lat_max = 0, lon_min = 0, lon_max = 0;
    // Spacing of drawn parallels and meridians. These are starting values: the sampling loop may
    // double them, and the legend and caption read them afterwards.
    double par_sp = 0, mer_sp = 0;
    bool globe = false;  // a hemisphere seen from space: smooth lines inside the limb circle
};

// One projected sample in kilometres. The default, with present false, is a gap in whatever line
// passes through it.
struct Node {
    bool present = false;
    double x = 0, y = 0;
};

// Rounds outwards to a multiple of s. The 1e-9 pushes a value already on a multiple one whole step
// further, so snap_down(10, 5) is 5 and snap_up(10, 5) is 15. Limits applied before snapping move
// as well: -84 with a step of 0.5 becomes -84.5.
double snap_down(double v, double s) { return std::floor(v / s - 1e-9) * s; }
double snap_up(double v, double s) { return std::ceil(v / s + 1e-9) * s; }

// Small window of half-width c degrees round the returned point, with lines every half degree. For
// latitude 40.2 and c = 1.5 the edges 38.7 and 41.7 snap to 38.5 and 42.
ProjectionMapSetup inverse_window_setup(std::string forward, std::vector<std::string> copied, std::string title,
                                        double lat, double lon, double c) {
    ProjectionMapSetup s;
    s.forward_key = std::move(forward);
    s.copied = std::move(copied);
    s.title = std::move(title);
    s.lat_min = snap_down(std::max(lat - c, -84.0), 0.5);
    s.lat_max = snap_up(std::min(lat + c, 84.0), 0.5);
    s.lon_min = snap_down(lon - c, 0.5);
    s.lon_max = snap_up(lon + c, 0.5);
    s.par_sp = s.mer_sp = 0.5;
    return s;
}

// Window for the conics, wide enough for the standard parallels, the point and 40 degrees either
// side of lon0. With lat1 = 33, lat2 = 45, lat0 = 23 and lat = 40, latitudes run from 18 snapped
// to 15, up to 55 snapped to 60. lat0 lowers the bottom edge but does not raise the top one.
std::optional<ProjectionMapSetup> conic_setup(const FigureRequest& r, std::string forward, std::string title,
                                              double lat, double lon) {
    const auto lat1 = si_number(r, "lat1"), lat2 = si_number(r, "lat2"), lat0 = si_number(r, "lat0"),
               lon0 = si_number(r, "lon0");
    if (!lat1 || !lat2 || !lat0 || !lon0) return std::nullopt;
    ProjectionMapSetup s;
    s.forward_key = std::move(forward);
    s.title = std::move(title);
    s.lat_min = snap_down(std::max(std::min({*lat1, *lat2, *lat0, lat}) - 5, -85.0), 5);
    s.lat_max = snap_up(std::min(std::max({*lat1, *lat2, lat}) + 10, 85.0), 5);
    s.lon_min = snap_down(std::min(lon - 10, *lon0 - 40), 10);
    s.lon_max = snap_up(std::max(*lon0 + 40, lon + 10), 10);
    s.par_sp = 5;
    s.mer_sp = 10;
    s.dashed = {*lat1, *lat2};
    s.copied = {"lat1", "lat2", "lat0", "lon0", "ellipsoid", "FE", "FN"};
    return s;
}

// Whole-world window centred on lon0. The edges stop 0.001 degrees short of 180 on each side,
// because at exactly 180 both would be the same meridian. The resulting width of 359.998 is what
// makes fig_projection_map treat the map as wide.
ProjectionMapSetup world(std::string forward, std::vector<std::string> copied, std::string title, double lat_lo,
                         double lat_hi, double lon0, double par, double mer) {
    ProjectionMapSetup s;
    s.forward_key = std::move(forward);
    s.copied = std::move(copied);
    s.title = std::move(title);
    s.lat_min = lat_lo;
    s.lat_max = lat_hi;
    s.lon_min = lon0 - 179.999;
    s.lon_max = lon0 + 179.999;
    s.par_sp = par;
    s.mer_sp = mer;
    return s;
}

// Keeps the points within radius degrees of arc of the given centre.
MapClip cap(double radius, double lat, double lon) {
    MapClip c;
    c.kind = MapClip::Kind::Cap;
    c.radius = radius;
    c.lat_c = lat;
    c.lon_c = lon;
    return c;
}

std::string lower_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string trim_blank(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    // A blank string has no last non-blank character to cut at, so it is answered here before
    // substr is reached.
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Chooses window, spacing, clip and copied inputs by key. lat and lon are the request's own
// inputs, used by forward keys; alat and alon come from the answer, used by inverse keys. An
// unlisted key or a missing value gives nullopt, and so no figure.
std::optional<ProjectionMapSetup> setup_for(const FigureRequest& r, std::optional<double> lat,
                                            std::optional<double> lon, std::optional<double> alat,
                                            std::optional<double> alon) {
    const std::string_view key = r.key;
    const std::vector<std::string> azimuthal = {"lat0", "lon0", "ellipsoid", "FE", "FN"};
    if (key == "geo_mercator_forward") {
        const auto lon0 = si_number(r, "lon0");
        if (!lon0) return std::nullopt;
        return world("geo_mercator_forward", {"lon0", "lat_ts", "ellipsoid"}, "Mercator graticule", -80, 80, *lon0,
                     20, 30);
    }
    if (key == "geo_mercator_inverse") {
        if (!alat || !alon) return std::nullopt;
        return inverse_window_setup("geo_mercator_forward", {"lon0", "lat_ts", "ellipsoid"},
                                    "Mercator inverse: the point on its graticule", *alat, *alon, 1.5);
    }
    if (key == "geo_web_mercator_forward")
        return world("geo_web_mercator_forward", {}, "Web Mercator graticule", -80, 80, 0, 20, 30);
    if (key == "geo_web_mercator_inverse") {
        if (!alat || !alon) return std::nullopt;
        return inverse_window_setup("geo_web_mercator_forward", {}, "Web Mercator inverse: the point on its graticule",
                                    *alat, *alon, 1.5);
    }
    if (key == "geo_gnomonic_forward" || key == "geo_orthographic_forward") {
        const auto lat0 = si_number(r, "lat0"), lon0 = si_number(r, "lon0");
        if (!lat0 || !lon0) return std::nullopt;
        ProjectionMapSetup s;
        if (key == "geo_gnomonic_forward") {
            // Gnomonic distance from the centre grows as the tangent of the angle and has no limit
            // at 90 degrees. Cutting at 62, where the tangent is about 1.9, keeps the middle of
            // the map readable.
            s = world(std::string(key), {"lat0", "lon0", "R"}, "Gnomonic graticule",
                      snap_down(std::max(*lat0 - 62, -85.0), 10), snap_up(std::min(*lat0 + 62, 85.0), 10), *lon0, 10,
                      15);
            // Replaces the window set by world. At 180 degrees across it no longer counts as wide,
            // so meridians fall on multiples of 15 from Greenwich rather than from lon0.
            s.lon_min = *lon0 - 90;
            s.lon_max = *lon0 + 90;
            s.clip = cap(62, *lat0, *lon0);
        } else {
            s = world(std::string(key), {"lat0", "lon0", "R"}, "Orthographic view of the hemisphere", -90, 90, *lon0,
                      20, 30);
            // Beyond 90 degrees from the centre lies the far hemisphere, which would project onto
            // the same disc as the near one.
            s.clip = cap(90, *lat0, *lon0);
            s.globe = true;
        }
        return s;
    }
    if (key == "geo_mollweide_forward" || key == "geo_sinusoidal_forward" || key == "geo_equirectangular_forward") {
        const auto lon0 = si_number(r, "lon0");
        if (!lon0) return std::nullopt;
        if (key == "geo_mollweide_forward")
            return world(std::string(key), {"lon0", "R"}, "World graticule in the Mollweide equal-area projection",
                         -90, 90, *lon0, 15, 30);
        if (key == "geo_sinusoidal_forward")
            return world(std::string(key), {"lon0", "ellipsoid"}, "Sinusoidal graticule", -90, 90, *lon0, 20, 30);
        return world(std::string(key), {"lat_ts", "lat0", "lon0", "R"}, "Equirectangular graticule", -90, 90, *lon0,
                     20, 30);
    }
    if (key == "geo_cylindrical_equal_area_forward") {
        const auto lat_ts = si_number(r, "lat_ts"), lon0 = si_number(r, "lon0");
        if (!lat_ts || !lon0) return std::nullopt;
        ProjectionMapSetup s = world(std::string(key), {"lat_ts", "lon0", "R"}, "Cylindrical equal-area graticule",
                                     -90, 90, *lon0, 20, 30);
        // The standard parallels are a pair, north and south. When lat_ts is 0 they coincide, so
        // one entry avoids projecting the line twice and gives the legend its singular wording.
        s.dashed = std::fabs(*lat_ts) <= 1e-9 ? std::vector<double>{0.0} : std::vector<double>{*lat_ts, -*lat_ts};
        return s;
    }
    if (key == "geo_azimuthal_equidistant_forward") {
        const auto lat0 = si_number(r, "lat0"), lon0 = si_number(r, "lon0");
        if (!lat0 || !lon0) return std::nullopt;
        ProjectionMapSetup s =
            world(std::string(key), azimuthal, "Azimuthal equidistant graticule", -80, 80, *lon0, 20, 30);
        // The point opposite the centre projects to a whole circle, not to one place, so the last
        // 2 degrees round it are dropped. At 178 the cap is also above the 170 below which the
        // caption mentions it.
        s.clip = cap(178, *lat0, *lon0);
        return s;
    }
    if (key == "geo_lambert_azimuthal_equal_area_forward") {
        const auto lat0 = si_number(r, "lat0"), lon0 = si_number(r, "lon0");
        if (!lat0 || !lon0 || !lat || !lon) return std::nullopt;
        ProjectionMapSetup s;
        s.forward_key = std::string(key);
        s.copied = azimuthal;
        s.title = "Lambert azimuthal equal-area graticule";
        // Reaches 20 degrees of latitude beyond both the point and the centre, so that the two
        // appear together; the longitude edges do the same with 10 and 30 degrees.
        s.lat_min = snap_down(std::max(std::min(*lat, *lat0) - 20, -90.0), 10);
        s.lat_max = snap_up(std::min(std::max(*lat, *lat0) + 20, 90.0), 10);
        s.lon_min = snap_down(std::min(*lon0 - 30, *lon - 10), 10);
        s.lon_max = snap_up(std::max(*lon0 + 30, *lon + 10), 10);
        s.par_sp = s.mer_sp = 10;
        s.clip = cap(150, *lat0, *lon0);
        return s;
    }
    if (key == "geo_transverse_mercator_forward") {
        const auto lon0 = si_number(r, "lon0");
        if (!lon0 || !lat || !lon) return std::nullopt;
        ProjectionMapSetup s;
        s.forward_key = std::string(key);
        s.copied = {"lat0", "lon0", "k0", "ellipsoid", "FE", "FN"};
        s.title = "Transverse Mercator about the " + format_degrees(*lon0) + " meridian";
        // Only the point's hemisphere is drawn; a point on the equator counts as northern.
        s.lat_min = *lat < 0 ? -80 : 0;
        s.lat_max = *lat < 0 ? 0 : 80;
        // At least 18 degrees either side of lon0, widened to hold the point. With lon0 = 9 and
        // lon = 11 the edges -9 and 27 snap to -12 and 30.
        s.lon_min = snap_down(std::min(*lon0 - 18, *lon - 6), 6);
        s.lon_max = snap_up(std::max(*lon0 + 18, *lon + 6), 6);
        s.par_sp = 10;
        s.mer_sp = 6;
        return s;
    }
    if (key == "geo_polar_stereographic_forward") {
        const std::optional<qv::TypedInput> pole = qv::coerce_request_input(r, "pole");
        const auto lat_ts = si_number(r, "lat_ts");
        if (!pole || pole->kind() != qv::TypedInput::Kind::Text || !lat_ts || !lat) return std::nullopt;
        const std::string p = lower_ascii(pole->as_text());
        // Only the first letter decides, in either case: text starting with n is north and the
        // rest is south.
        const bool north = !p.empty() && p[0] == 'n';
        ProjectionMapSetup s;
        s.forward_key = std::string(key);
        s.copied = {"pole", "lat_ts", "lon0", "ellipsoid", "FE", "FN"};
        s.title = std::string(north ? "North" : "South") + " polar stereographic graticule";
        if (north) {
            // The clamp makes the map reach at least from the pole to 60 degrees and at most to
            // the equator, before snapping. For lat = 80 and lat_ts = 71, 66 is clamped to 60 and
            // snaps to 55.
            s.lat_min = snap_down(std::clamp(std::min(*lat, *lat_ts) - 5, 0.0, 60.0), 5);
            s.lat_max = 95;
        } else {
            s.lat_min = -95;
            s.lat_max = snap_up(std::clamp(std::max(*lat, *lat_ts) + 5, -60.0, 0.0), 5);
        }
        s.lon_min = -180;
        s.lon_max = 180;
        s.par_sp = 5;
        s.mer_sp = 30;
        s.dashed = {*lat_ts};
        return s;
    }
    if (key == "geo_utm_forward" || key == "geo_utm_inverse") {
        ProjectionMapSetup s;
        double zone;
        std::string hemisphere;
        if (key == "geo_utm_forward") {
            const auto z = answer_number(r, "zone");
            const auto h = qv::input_display_text(r.answer->values, "hemisphere");
            if (!z || !h || !lat) return std::nullopt;
            zone = *z;
            hemisphere = *h;
            s.forward_key = "geo_utm_forward";
            s.copied = {"ellipsoid"};
            s.title = "UTM zone " + fmt6(zone) + " graticule";
            // Whole degrees round the point, held to the UTM latitude limits of -80 and 84.
            // Latitude 48.3 gives 46 to 51.
            s.lat_min = std::max(std::floor(*lat) - 2, -80.0);
            s.lat_max = std::min(std::floor(*lat) + 3, 84.0);
            s.lon_min = 6 * zone - 186;
            // A zone includes its west edge but its east edge belongs to the next one, so the
            // window stops just short of it. Zone 33 runs from 12 to 18 less 1e-7 degrees.
            s.lon_max = 6 * zone - 180 - 1e-7;
            s.par_sp = s.mer_sp = 1;
        } else {
            const auto z = number_output_or_input(r, "zone");
            const auto h = qv::input_as_text(r, "hemisphere");
            if (!z || !h || !alat || !alon) return std::nullopt;
            zone = *z;
            hemisphere = *h;
            s = inverse_window_setup("geo_utm_forward", {"ellipsoid"},
                                     "UTM inverse: the point on the zone " + fmt6(zone) + " graticule", *alat, *alon,
                                     1);
        }
        s.x_name = "easting";
        s.y_name = "northing";
        s.x_label = "easting [km]";
        s.y_label = "northing [km]";
        // Only the ellipsoid is passed to the forward run, not the zone, so each run reports its
        // own zone. Nodes whose zone or hemisphere differs from the answer's are dropped, since
        // their eastings and northings belong to another grid.
        s.clip.kind = MapClip::Kind::Zone;
        s.clip.zone = zone;
        s.clip.hemisphere = hemisphere;
        return s;
    }
    const bool lcc = key == "geo_lambert_conformal_conic_forward" || key == "geo_lambert_conformal_conic_inverse";
    const bool albers = key == "geo_albers_equal_area_forward" || key == "geo_albers_equal_area_inverse";
    if (lcc || albers) {
        const bool inverse = key.ends_with("_inverse");
        const auto plat = inverse ? alat : lat;
        const auto plon = inverse ? alon : lon;
        if (!plat || !plon) return std::nullopt;
        const std::string forward = lcc ? "geo_lambert_conformal_conic_forward" : "geo_albers_equal_area_forward";
        const std::string title = lcc ? (inverse ? "Lambert conformal conic inverse: the point on its graticule"
                                                 : "Lambert conformal conic graticule")
                                      : (inverse ? "Albers inverse: the point on its graticule"
                                                 : "Albers equal-area conic graticule");
        std::optional<ProjectionMapSetup> s = conic_setup(r, forward, title, *plat, *plon);
        // The inverse keeps the conic's copied inputs and dashed parallels but narrows the window
        // to about 10 degrees round the returned point.
        if (s && inverse) {
            s->lat_min = snap_down(std::max(*plat - 10, -84.0), 5);
            s->lat_max = snap_up(std::min(*plat + 10, 84.0), 5);
            s->lon_min = snap_down(*plon - 10, 5);
            s->lon_max = snap_up(*plon + 10, 5);
            s->par_sp = s->mer_sp = 5;
        }
        return s;
    }
    return std::nullopt;
}

// Lists lo, the multiples of step counted from origin that lie strictly between, then hi, so lines
// reach the window's edges even when those are not multiples. From -179.999 to 179.999 with step
// 15 and origin 0 it gives -165 to 165, 23 values, plus the two ends: 25.
std::vector<double> graticule_samples(double lo, double hi, double step, double origin) {
    std::vector<double> out{lo};
    const double k0 = std::ceil((lo - origin) / step - 1e-9);
    // The size limit bounds the loop when the step is tiny against the window.
    for (double k = k0; out.size() < 400; k += 1) {
        const double v = k * step + origin;
        // Written as a negation so that a NaN also ends the loop.
        if (!(v <= hi + 1e-9)) break;
        // Multiples that coincide with an edge are skipped, because lo and hi are added separately
        // and would otherwise appear twice.
        if (std::fabs(v - lo) > 1e-9 * step && std::fabs(v - hi) > 1e-9 * step) out.push_back(v);
    }
    out.push_back(hi);
    return out;
}

// Great-circle angle on a sphere, whatever ellipsoid the projection uses. A point exactly at the
// radius is kept.
bool outside_cap(const MapClip& clip, double lat, double lon) {
    if (clip.kind != MapClip::Kind::Cap) return false;
    const double c = std::sin(lat * kDeg) * std::sin(clip.lat_c * kDeg) +
                     std::cos(lat * kDeg) * std::cos(clip.lat_c * kDeg) * std::cos((lon - clip.lon_c) * kDeg);
    // Rounding can carry the cosine just past 1 or -1, where acos gives NaN. NaN compares false
    // with the radius, so without the clamp a point opposite the centre could pass as inside.
    return std::acos(std::clamp(c, -1.0, 1.0)) / kDeg > clip.radius;
}

// Runs the forward projection for one node. The cap is tested first so that a dropped point uses
// no run. A failed run, a different zone or a coordinate that is not finite all give an absent
// node, which becomes a gap.
Node project_graticule_point(FigureRequest& r, const ProjectionMapSetup& s, double lat, double lon) {
    if (outside_cap(s.clip, lat, lon)) return {};
    const std::vector<NamedInputRef> inputs =
        collect_named_inputs(r, s.copied, {{"lat", qv::InputValue::real(lat)}, {"lon", qv::InputValue::real(lon)}});
    const std::optional<qv::EngineAnswer> a = qv::run_for_figure(r, s.forward_key, inputs);
    if (!a) return {};
    if (s.clip.kind == MapClip::Kind::Zone) {
        const auto zone = qv::answer_has_finite(*a, "zone");
        const auto hemi = answer_value_text(a->values, "hemisphere");
        if (!zone || *zone != s.clip.zone || !hemi ||
            lower_ascii(trim_blank(*hemi)) != lower_ascii(trim_blank(s.clip.hemisphere)))
            return {};
    }
    const auto x = qv::answer_has_finite(*a, s.x_name), y = qv::answer_has_finite(*a, s.y_name);
    if (!x || !y) return {};
    // Outputs are in metres and the plot is in kilometres; the marked point is divided by 1000 in
    // the same way.
    return {true, *x / 1000, *y / 1000};
}

// Turns samples into a path in which a NaN point marks a break. A break goes in for each absent
// sample and between two present neighbours further apart than threshold, which is how a line that
// jumps across the map is kept from being drawn through it.
std::vector<Point> break_path_at_gaps(const std::vector<Node>& samples, double threshold) {
    std::vector<Point> out;
    const Node* prev = nullptr;
    for (const Node& n : samples) {
        if (!n.present) {
            out.push_back({NAN, NAN});
        } else {
            if (prev && prev->present && std::hypot(n.x - prev->x, n.y - prev->y) > threshold)
                out.push_back({NAN, NAN});
            out.push_back({n.x, n.y});
        }
        // Set for absent samples as well, so the first point after a gap is not measured against
        // the one before the gap.
        prev = &n;
    }
    return out;
}

std::string value_text(const qv::InputValue& v) {
    switch (v.kind()) {
        case qv::InputValue::Kind::Float: return fmt6(v.as_float());
        case qv::InputValue::Kind::Integer: return std::to_string(v.as_integer());
        case qv::InputValue::Kind::Text: return v.as_text();
        case qv::InputValue::Kind::Json:
            // A JSON string is shown without its quotes; other JSON values are written out in
            // full.
            return v.as_json().kind == qv::JsonKind::String ? v.as_json().text : qv::json_write(v.as_json());
    }
    return "";
}

// Follows the order of names, not of the request. Names the request did not give are left out, and
// only the first input with a given name is used.
std::vector<std::string> input_value_texts(const FigureRequest& r, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    if (!r.inputs) return out;
    for (const std::string& name : names)
        for (const qv::NamedInput& in : *r.inputs)
            if (in.name == name) {
                out.push_back(name + " = " + value_text(in.value));
                break;
            }
    return out;
}

}  // namespace

// Builds the figure in a fixed order: setup, sampling, projection, frame, lines, mark, caption.
// Node runs are made on the request itself, so those already used reduce how finely this map is
// sampled.
OptFigure fig_projection_map(FigureRequest& request) {
    const auto lat = si_number(request, "lat"), lon = si_number(request, "lon");
    const auto alat = answer_number(request, "lat"), alon = answer_number(request, "lon");
    std::optional<ProjectionMapSetup> setup = setup_for(request, lat, lon, alat, alon);
    if (!setup) return std::nullopt;
    ProjectionMapSetup& s = *setup;
    const bool inverse = request.key.ends_with("_inverse");

    // Sampling: refine until the planned runs fit the allowance.
    const std::uint64_t left = request.run_budget > request.runs_used ? request.run_budget - request.runs_used : 0;
    // Holds back 40 of the remaining runs and plans at most 330. With 200 left the allowance is
    // 160; with 40 or fewer it is 0.
    const double allowance = std::min(std::max(static_cast<double>(left) - 40, 0.0), 330.0);
    // Starts with one extra sample midway between crossings, so curved lines bend between them.
    double par_step = s.par_sp / 2, mer_step = s.mer_sp / 2;
    std::vector<double> lats, lons;
    double origin = 0;
    // True for the world windows and the polar maps, which span practically the full circle.
    const bool wide = s.lon_max - s.lon_min > 359;
    // Both tests capture by reference, so they follow the spacing and origin as the loop below
    // changes them, and after it they select exactly the lines that were planned.
    auto on_parallel = [&](double phi) {
        return std::fabs(phi / s.par_sp - std::round(phi / s.par_sp)) < 1e-6;
    };
    auto on_meridian = [&](double lam) {
        const double q = (lam - origin) / s.mer_sp;
        // On a wide map the two edge meridians are drawn too, though they lie 0.001 degrees off a
        // multiple; they close the map's outline.
        return std::fabs(q - std::round(q)) < 1e-6 ||
               (wide && (std::fabs(lam - s.lon_min) < 1e-9 || std::fabs(lam - s.lon_max) < 1e-9));
    };
    for (;;) {
        // Wide maps count meridians from their centre, so the central meridian is one of the
        // lines; others use round longitudes.
        origin = wide ? (s.lon_min + s.lon_max) / 2 : 0;
        lats = graticule_samples(s.lat_min, s.lat_max, par_step, 0);
        lons = graticule_samples(s.lon_min, s.lon_max, mer_step, origin);
        double p = 0, m = 0;
        for (double phi : lats) p += on_parallel(phi);
        for (double lam : lons) m += on_meridian(lam);
        // Full rows for the parallels and dashed lines, plus the meridian nodes on the remaining
        // latitudes. The Mercator map has 17 latitudes, 9 of them parallels, and 25 longitudes, 13
        // of them meridians: 9 x 25 + 8 x 13 = 329, just inside 330.
        double planned = (p + static_cast<double>(s.dashed.size())) * static_cast<double>(lons.size()) +
                         (static_cast<double>(lats.size()) - p) * m;
        if (s.globe) {
            // Only the near side is run: the far side's nodes cost nothing.
            planned = 0;
            for (double phi : lats)
                for (double lam : lons)
                    planned += (on_parallel(phi) || on_meridian(lam)) && !outside_cap(s.clip, phi, lam);
        }
        if (planned <= allowance) break;
        // Coarsens in turn. The first pass over the allowance drops the midpoints, the next
        // doubles the line spacing and brings midpoints back. From 20 by 30 degrees it goes to
        // steps of 20 and 30, then to lines every 40 and 60 with steps of 20 and 30.
        if (s.par_sp <= par_step || s.mer_sp <= mer_step) {
            s.par_sp *= 2;
            s.mer_sp *= 2;
            par_step = s.par_sp / 2;
            mer_step = s.mer_sp / 2;
        } else {
            par_step *= 2;
            mer_step *= 2;
        }
        // Past 90 degrees too few parallels would remain to make a graticule.
        if (s.par_sp > 90) return std::nullopt;
    }

    // Nodes on a drawn line, each projected once.
    std::map<std::pair<std::size_t, std::size_t>, Node> nodes;
    std::size_t projected = 0;
    for (std::size_t i = 0; i < lats.size(); ++i)
        for (std::size_t j = 0; j < lons.size(); ++j) {
            // Samples on neither kind of line are never projected. A crossing is stored once and
            // shared by its parallel and its meridian.
            if (!on_parallel(lats[i]) && !on_meridian(lons[j])) continue;
            const Node n = project_graticule_point(request, s, lats[i], lons[j]);
            projected += n.present;
            nodes[{i, j}] = n;
        }
    std::vector<double> xs, ys;
    for (const auto& [ij, n] : nodes)
        if (n.present) {
            xs.push_back(n.x);
            ys.push_back(n.y);
        }
    if (xs.size() < 8) return std::nullopt;

    std::optional<double> mx, my;
    std::string mark_label;
    // The mark pairs given and returned values. An inverse takes x and y from the request and the
    // angles from the answer; a forward key takes them the other way round.
    if (inverse) {
        const bool utm = request.key == "geo_utm_inverse";
        mx = si_number(request, utm ? "easting" : "x");
        my = si_number(request, utm ? "northing" : "y");
        if (!alat || !alon) return std::nullopt;
        mark_label = format_degrees(*alat) + ", " + format_degrees(*alon);
    } else {
        mx = answer_number(request, s.x_name);
        my = answer_number(request, s.y_name);
        if (!lat || !lon) return std::nullopt;
        mark_label = format_degrees(*lat) + ", " + format_degrees(*lon);
    }
    if (!mx || !my) return std::nullopt;
    const double px = *mx / 1000, py = *my / 1000;
    // Added before the frame is built, so the plotted range always takes in the marked point.
    xs.push_back(px);
    ys.push_back(py);
    const auto xr = finite_range(xs), yr = finite_range(ys);
    // A step longer than 30% of the map's larger span counts as a jump. On a world Mercator map
    // some 40000 km wide that is about 12000 km, while samples 15 degrees apart lie only about
    // 1670 km from each other.
    const double threshold = 0.3 * (yr ? std::max(xr->second - xr->first, yr->second - yr->first)
                                       : xr->second - xr->first);
    std::optional<PlotFrame> frame = plot_new_equal_aspect(xs, ys);
    if (!frame) return std::nullopt;

    std::size_t parallels = 0, meridians = 0, dashed_drawn = 0;
    auto draw_line = [&](const std::vector<Point>& points, unsigned slot) {
        if (s.globe) plot_smooth_path(*frame, points, slot, "");
        else plot_path(*frame, points, slot, "");
    };
    // In the orthographic view the edge of the visible hemisphere is a circle of radius R about
    // the origin.
    if (s.globe)
        if (const auto radius = si_number(request, "R")) plot_limb(*frame, 0, 0, *radius / 1000);
    auto node_at = [&](std::size_t i, std::size_t j) {
        const auto it = nodes.find({i, j});
        return it == nodes.end() ? Node{} : it->second;
    };
    for (std::size_t i = 0; i < lats.size(); ++i) {
        if (!on_parallel(lats[i])) continue;
        std::vector<Node> row;
        for (std::size_t j = 0; j < lons.size(); ++j) row.push_back(node_at(i, j));
        // The equator takes slot 2 and other lines slot 3, matching the slots of the legend
        // entries added below.
        draw_line(break_path_at_gaps(row, threshold), std::fabs(lats[i]) < 1e-9 ? 2 : 3);
        ++parallels;
    }
    for (std::size_t j = 0; j < lons.size(); ++j) {
        if (!on_meridian(lons[j])) continue;
        std::vector<Node> column;
        for (std::size_t i = 0; i < lats.size(); ++i) column.push_back(node_at(i, j));
        draw_line(break_path_at_gaps(column, threshold), 3);
        ++meridians;
    }
    // Standard parallels are run afresh at each sampled longitude, as planned in the loop above.
    // Their points join the caption's count but not the range that set the frame, and a line with
    // fewer than two present points is not drawn.
    for (double phi : s.dashed) {
        std::vector<Node> line;
        std::size_t present = 0;
        for (double lam : lons) {
            line.push_back(project_graticule_point(request, s, phi, lam));
            present += line.back().present;
        }
        projected += present;
        if (present < 2) continue;
        plot_dashed_path(*frame, break_path_at_gaps(line, threshold), 1,
                         s.dashed.size() == 1 ? "standard parallel" : "standard parallels");
        ++dashed_drawn;
    }
    if (parallels + meridians < 3) return std::nullopt;

    plot_legend_add(*frame, "graticule, " + fmt6(s.par_sp) + "\u00b0 \u00d7 " + fmt6(s.mer_sp) + "\u00b0", 3);
    bool equator_sampled = false;
    for (double phi : lats) equator_sampled |= std::fabs(phi) < 1e-9;
    if (equator_sampled && s.lat_min < 0 && 0 < s.lat_max) plot_legend_add(*frame, "equator", 2);
    plot_marker(*frame, mark_label, px, py);
    // The frame is moved away here, so lines, legend entries and the mark must all be added before
    // this.
    const std::string body = plot_finish(std::move(*frame), s.x_label, s.y_label, "");

    std::string caption = s.title + ": parallels every " + fmt6(s.par_sp) + "\u00b0 and meridians every " +
                          fmt6(s.mer_sp) + "\u00b0";
    if (dashed_drawn > 0) caption += ", with the standard parallels dashed";
    caption += ", each point projected by the model's forward projection";
    const std::vector<std::string> given = input_value_texts(request, s.copied);
    if (!given.empty()) caption += " with " + join_texts(given, ", ");
    caption += " (" + std::to_string(projected) + " points)";
    // Caps of 62, 90 and 150 degrees are mentioned; the 178 degree one leaves out too little to be
    // worth a note.
    if (s.clip.kind == MapClip::Kind::Cap && s.clip.radius < 170)
        caption += " (points more than " + fmt6(s.clip.radius) + "\u00b0 from the centre left out)";
    if (s.clip.kind == MapClip::Kind::Zone) caption += " (points outside the zone left out)";
    caption += ". ";
    if (inverse) {
        caption += "Marked: the stated point x = " + as_answered(*mx) + " m, y = " + as_answered(*my) +
                   " m, at the returned latitude " + format_degrees(*alat) + " and longitude " +
                   format_degrees(*alon) + ", where it falls among the lines.";
    } else {
        std::string note;
        const std::string_view key = request.key;
        const auto k = answer_number(request, "k");
        // Here a missing k only drops the note, while the conformal and Albers branches below give
        // up the whole figure when one of their scale values is missing.
        if (key == "geo_mercator_forward" || key == "geo_polar_stereographic_forward") {
            if (k) note = " Scale factor at the point k = " + as_answered(*k) + ".";
        } else if (key == "geo_utm_forward" || key == "geo_transverse_mercator_forward" ||
                   key == "geo_lambert_conformal_conic_forward") {
            const auto gamma = answer_number(request, "gamma");
            if (!k || !gamma) return std::nullopt;
            note = " Scale factor k = " + as_answered(*k) + ", convergence \u03b3 = " + as_answered(*gamma) + "\u00b0.";
        } else if (key == "geo_albers_equal_area_forward") {
            const auto h = answer_number(request, "h");
            if (!k || !h) return std::nullopt;
            note = " Scale factors at the point: k = " + as_answered(*k) + " along the parallel, h = " + as_answered(*h) +
                   " along the meridian.";
        }
        caption += "Marked: latitude " + format_degrees(*lat) + ", longitude " + format_degrees(*lon) + " \u2192 " +
                   s.x_name + " = " + as_answered(*mx) + " m, " + s.y_name + " = " + as_answered(*my) + " m." + note;
    }
    return qv::finish_figure(request, request.key == "geo_mollweide_forward" ? "projection" : "graticule", s.title,
                             340, caption, body);
}

}  // namespace geo
