// Frame composition: the window picture through the zoom view with the
// overlays the script asked for (highlight ring, click ring, pointer, title
// card fade, caption strip), and the routines that record frames with them.
// Overlay sizes are designed for a frame 1080 pixels high and scale with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/src/record/recorder.hpp"

namespace desk {

// Composes frame `frame_count` and feeds it.
std::optional<std::string> compose_frame(Recorder& recorder);
// The window picture through the zoom view, frame-sized, no overlays.
RgbaImage base_frame(const Recorder& recorder);
void set_recorder_frame(Recorder& recorder, RgbaImage picture);
std::optional<std::string> record_hold(Recorder& recorder, float seconds);
// Records until the narration in progress has ended, then marks a chapter.
std::optional<std::string> record_chapter(Recorder& recorder, std::string_view title);
void add_chapter_mark(Recorder& recorder, std::string_view title);
// No region zooms back out to the whole window.
std::optional<std::string> record_zoom(Recorder& recorder, std::optional<FracRect> region, float seconds);
std::optional<std::string> record_highlight(Recorder& recorder, FracRect rect, float seconds);

// The caption at (x, y, w, h) in frame pixels lies under the pointer's box.
bool caption_under_pointer(const Recorder& recorder, float x, float y, float w, float h);

// `src` drawn over `dst` at (x, y) with `opacity`, source-over, no scaling.
void draw_over(RgbaImage& dst, const RgbaImage& src, std::int64_t x, std::int64_t y, float opacity);

// The arrow's outline points in frame pixels for scale s, tip at (px, py).
std::vector<std::pair<double, double>> pointer_arrow_path(double s, double px, double py, double dx, double dy);

}  // namespace desk
