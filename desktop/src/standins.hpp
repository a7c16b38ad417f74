// Stand-ins for neighbours of the application core that have not landed:
// the window, the script reader and narration settings, courses, the answer
// figures and the formula layout. Each keeps the interface its caller uses,
// so that the command line and the self-test are complete around them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "desktop/src/data.hpp"
#include "qv-engine/src/json.hpp"

namespace desk {

// [SECTION] Automation: scripts

struct RecordSettings {
    std::string video;
    std::uint32_t fps = 30;
    float hold = 1.2f;
    bool pointer = true;
    bool frames = false;
};

struct NarrationSettings {
    std::optional<std::filesystem::path> cache_folder;
};

// One step of a script as its one-line action text.
struct ScriptStep {
    std::string action;
};

struct Script {
    std::vector<ScriptStep> steps;
    std::optional<std::pair<float, float>> size;
    std::optional<std::string> theme;
    std::optional<std::string> renderer;
    std::optional<float> scale;
    std::optional<RecordSettings> record;
    std::optional<qv::JsonValue> narration;
    NarrationSettings narration_settings;
};

// A JSON list of actions, or an object with "steps" and settings.
std::variant<Script, std::string> parse_script(std::string_view text);

std::variant<NarrationSettings, std::string> read_narration_settings(const qv::JsonValue* narration,
                                                                     const std::filesystem::path& base);

// [SECTION] Courses

int run_course(const std::string& course_file, const std::string& out, const std::vector<std::string>& only,
               bool headless);

// [SECTION] Answer figures

struct RasterImage {
    std::vector<std::uint8_t> rgba;
    float svg_width = 0, svg_height = 0;
    std::uint32_t width = 0, height = 0;
};

struct ShownFigure {
    std::string slug;
    std::string title;
    std::string caption;
    std::string svg;
    std::optional<RasterImage> raster;
};

// The engine's figures of a solved request (the compute request's JSON),
// each rasterised at `scale` pixels per SVG unit; a figure that does not
// render keeps no raster. Defined in figure_raster.cpp.
std::vector<ShownFigure> make_answer_figures(const ModelEntry& model, std::string_view request_json, bool dark,
                                             float scale);

// [SECTION] Formula layout

// Lays out a catalog math tree at a font size; a failure message, or nothing.
std::optional<std::string> layout_formula(const qv::JsonValue& math, float size);

}  // namespace desk
