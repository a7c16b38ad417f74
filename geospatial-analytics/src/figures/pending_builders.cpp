// Builders still to be drawn: each gives no figure for now.
#include "geospatial-analytics/src/figures/builders.hpp"

namespace geo {

// Returns nullopt from twelve builders without reading the request; the void casts only silence
// the unused-parameter warning. A caller gets the same empty result that the drawing builders give
// for missing input, so it cannot tell the two apart. A drawing version defined in another source
// must replace its stub here, or the linker finds the function twice.
OptFigure fig_d8_directions(FigureRequest& request) { (void)request; return std::nullopt; }
OptFigure fig_flow_accumulation_streams(FigureRequest& request) { (void)request; return std::nullopt; }
OptFigure fig_accumulation_heatmap(FigureRequest& request) { (void)request; return std::nullopt; }
OptFigure fig_watersheds(FigureRequest& request) { (void)request; return std::nullopt; }
OptFigure fig_slope_aspect_window(FigureRequest& request) { (void)request; return std::nullopt; }
OptFigure fig_terrain_window_matrix(FigureRequest& request) { (void)request; return std::nullopt; }
OptFigure fig_hillshade_compass(FigureRequest& request) { (void)request; return std::nullopt; }
OptFigure fig_line_of_sight_profile(FigureRequest& request) { (void)request; return std::nullopt; }
OptFigure fig_class_accuracy_bars(FigureRequest& request) { (void)request; return std::nullopt; }
OptFigure fig_error_matrix(FigureRequest& request) { (void)request; return std::nullopt; }
OptFigure fig_spectral_index_bars(FigureRequest& request) { (void)request; return std::nullopt; }
OptFigure fig_ndvi_field(FigureRequest& request) { (void)request; return std::nullopt; }

}  // namespace geo
