// The model's figure function: the capability key picks the builders, in the
// order of their figures. A key without a builder gives no figure.
#include "geospatial-analytics/src/figures/figure_function.hpp"

#include <string_view>

namespace geo {

namespace {

struct FieldArguments {
    std::string_view key;
    std::string_view x_name;
    std::string_view y_name;
    double x_lo, x_hi, y_lo, y_hi;
    std::string_view output;
    std::string_view unit;
};

// Meridian arcs over both latitudes in degrees; map scales over half to one
// and a half times the user's two values.
constexpr FieldArguments kFields[] = {
    {"geo_meridian_arc", "lat2", "lat1", 0, 90, 0, 90, "distance", "m"},
    {"geo_map_scale_from_distances", "map_distance", "ground_distance", 0.5, 1.5, 0.5, 1.5, "scale", ""},
    {"geo_map_scale_ground_distance", "map_distance", "scale", 0.5, 1.5, 0.5, 1.5, "ground_distance", "m"},
};

}  // namespace

std::vector<qv::Figure> build_figures(qv::FigureRequest& request) {
    std::vector<qv::Figure> figures;
    for (const FieldArguments& f : kFields) {
        if (request.key != f.key) continue;
        if (std::optional<qv::Figure> figure = fig_two_input_field(request, f.x_name, f.y_name, f.x_lo, f.x_hi, f.y_lo,
                                                                   f.y_hi, f.output, f.unit))
            figures.push_back(std::move(*figure));
    }
    return figures;
}

}  // namespace geo
