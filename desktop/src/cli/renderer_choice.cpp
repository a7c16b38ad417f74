/*
 * Chooses the order in which renderers are tried and runs the window with each until one works.
 * The wish comes from the settings or the environment, and the renderers to avoid come from a note
 * on disk. Each outcome goes to the log, since the caller gets only the last error.
 */
#include "desktop/src/cli/renderer_choice.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "desktop/src/app/data.hpp"
#include "desktop/src/app/file_read.hpp"
#include "desktop/src/app/log.hpp"
#include "desktop/src/backend/renderers.hpp"

namespace desk {

RendererTries renderer_tries(std::optional<RendererCode> requested, std::string_view avoid_text) {
    constexpr RendererCode kDefaults[] = {kVulkan, kGl, kGlow};
    std::vector<RendererCode> avoided = avoided_renderers(avoid_text);
    auto is_avoided = [&](RendererCode c) { return std::find(avoided.begin(), avoided.end(), c) != avoided.end(); };
    RendererTries tries;
    std::vector<RendererCode> order;
    for (RendererCode c : kDefaults) {
        if (!is_avoided(c)) order.push_back(c);
    }
    // With every default avoided, the note rules out nothing useful, so the normal order returns
    // and the caller is told to reset the file.
    if (order.empty()) {
        tries.rewrite_file = true;
        order.assign(std::begin(kDefaults), std::end(kDefaults));
    }
    auto add = [&](RendererCode c) {
        if (std::find(tries.codes.begin(), tries.codes.end(), c) == tries.codes.end()) tries.codes.push_back(c);
    };
    // Adding in three rounds without duplicates sets the order: with glow requested and vulkan
    // avoided the result is glow, gl, vulkan. A requested dx12 comes before the three defaults and
    // makes four tries.
    if (requested) add(*requested);
    for (RendererCode c : order) add(c);
    for (RendererCode c : kDefaults) add(c);
    return tries;
}

std::string renderer_list_text(const std::vector<RendererCode>& codes) {
    std::string text;
    for (RendererCode c : codes) {
        if (!text.empty()) text += ", ";
        text += renderer_name(c);
    }
    return text;
}

std::optional<std::string> start_window(const LaunchSettings& settings) {
    std::optional<RendererCode> requested;
    // A renderer in the settings keeps the environment variable from being looked at.
    if (settings.renderer) {
        requested = parse_renderer_name(*settings.renderer);
    } else if (std::optional<std::string> env = process_env("QARVEN_RENDERER")) {
        requested = parse_renderer_name(*env);
    }
    std::string avoid_text;
    {
        // The program's own small note; anything larger is not one.
        std::string ignored;
        // A failed read may leave part of the text behind, so it is cleared rather than used.
        if (!read_capped_file(renderer_file_path(), 64 << 10, avoid_text, ignored)) avoid_text.clear();
    }
    RendererTries tries = renderer_tries(requested, avoid_text);
    if (tries.rewrite_file) {
        std::ofstream file(renderer_file_path(), std::ios::binary | std::ios::trunc);
        file << "avoid=\n";
    }
    append_log_line("start " + app_title() + " " + std::string(kAppVersion) +
                    "; renderers to try: " + renderer_list_text(tries.codes));
    std::optional<std::string> last_error;
    for (RendererCode code : tries.codes) {
        set_current_renderer(code);
        std::optional<std::string> error = run_renderer(settings, code);
        // No error means the window ran and has closed, so trying another renderer would open it a
        // second time.
        if (!error) {
            append_log_line("closed normally (renderer " + std::string(renderer_name(code)) + ")");
            return std::nullopt;
        }
        append_log_line("renderer " + std::string(renderer_name(code)) + " did not start: " + *error);
        last_error = std::move(error);
    }
    return last_error.value_or("no renderer could start");
}

}  // namespace desk
