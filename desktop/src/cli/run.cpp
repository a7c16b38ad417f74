// The command line's forms of run: version, usage, self-test, course,
// scripted window, window.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "desktop/src/action/action_args.hpp"
#include "desktop/src/action/action.hpp"
#include "desktop/src/automation/script.hpp"
#include "desktop/src/intent/read_intent.hpp"
#include "desktop/src/app/data.hpp"
#include "desktop/src/app/fatal_signals.hpp"
#include "desktop/src/app/file_read.hpp"
#include "desktop/src/app/log.hpp"
#include "desktop/src/cli/options.hpp"
#include "desktop/src/cli/plan_driver.hpp"
#include "desktop/src/cli/renderer_choice.hpp"
#include "desktop/src/cli/selftest.hpp"
#include "desktop/src/record/course.hpp"
#include "geospatial-analytics/src/model_id.hpp"
#include "qv-engine/src/platform/process.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace {

// Writing by length keeps percent signs and zero bytes as they are, and the flush lets a program
// reading through a pipe see the text at once.
void print_out(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// True when `text` is well-formed UTF-8.
bool valid_utf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t start = pos;
        // The replacement character can be a real one in the text, encoded as EF BF BD, or the
        // sign of bytes that do not decode; only the second makes the text malformed.
        if (qv::utf8_next(text, pos) == U'\uFFFD' && text.substr(start, 3) != "\xEF\xBF\xBD") return false;
    }
    return true;
}

// Returns only when a display is there; otherwise runs the program again
// under a virtual display and exits with the child's status.
void rerun_headless(const Args& args) {
    // A DISPLAY that is not text counts as unset, as a program taking the
    // environment as text sees it.
    if (const char* display = std::getenv("DISPLAY"); display && valid_utf8(display)) return;
    if (std::getenv("WAYLAND_DISPLAY")) return;
    std::string program = qv::current_executable_path();
    // Without a known path the bare name is left for xvfb-run to find on the search path.
    if (program.empty()) program = "qarven";
    Args xvfb_args = {"-a", "-s", "-screen 0 3840x2160x24 -nolisten tcp", program};
    // The child gets the same arguments without "--headless", so it cannot come back here and
    // start another virtual display.
    for (std::string& a : child_arguments(args)) xvfb_args.push_back(std::move(a));
    auto ran = qv::run_child("xvfb-run", xvfb_args);
    if (auto* error = std::get_if<qv::SpawnError>(&ran)) {
        std::fprintf(stderr, "--headless needs xvfb-run (package xvfb) when there is no display: %s\n",
                     error->message.c_str());
        std::exit(2);
    }
    const qv::ChildExit& child = std::get<qv::ChildExit>(ran);
    // A child ended by a signal has no exit code of its own, so it is reported as 1.
    std::exit(child.signalled ? 1 : child.code);
}

// The command line's record settings merged into the script's own.
void merge_record(Script& script, const std::optional<RecordSetting>& command_line, const Args& args) {
    if (!command_line) return;
    if (!script.record) {
        // With no record settings in the script, the command line's are taken whole, including the
        // hold time and pointer that record_options fills in.
        script.record = command_line;
        script.record->file_from_command_line = true;
        return;
    }
    // The file from the command line replaces the script's, and the mark beside it makes
    // session_of_plan trust the recording step.
    script.record->file = command_line->file;
    script.record->file_from_command_line = true;
    // The rate is copied only when --fps was written, because record_options puts 30 there
    // otherwise: a script asking for 60 keeps it under a plain "--record a.mp4".
    if (option_value(args, "--fps")) script.record->fps = command_line->fps;
    if (has_flag(args, "--frames")) script.record->frames = true;
}

// A plan step on the home page needs no window: the sentence is read against
// it and the step's reply and the run's end are written as a scripted run
// writes them.
int print_sentence_plan(const std::string& sentence) {
    std::string action = "plan " + sentence;
    qv::JsonValue step = qv::json_object();
    qv::json_set(step, "step", qv::json_from_i64(1));
    qv::json_set(step, "action", qv::json_string(action));
    // The result holds either a plan or an error text, and that alone decides "ok", the fields
    // written below and the exit status.
    IntentResult result = read_intent(sentence, home_window_state());
    bool ok = std::holds_alternative<IntentPlan>(result);
    qv::json_set(step, "ok", qv::json_bool(ok));
    if (const auto* error = std::get_if<std::string>(&result)) {
        qv::json_set(step, "error", qv::json_string(*error));
    } else {
        const IntentPlan& plan = std::get<IntentPlan>(result);
        qv::JsonValue texts = qv::json_array();
        for (const Action& a : plan.actions) qv::json_push(texts, qv::json_string(action_text(a)));
        qv::json_set(step, "plan", std::move(texts));
        qv::json_set(step, "runs", qv::json_bool(false));
        if (plan.note) qv::json_set(step, "say", qv::json_string(*plan.note));
    }
    print_out(qv::json_write(step) + "\n");
    // The closing line can be fixed text, since this run has exactly one step.
    print_out(std::string("{\"done\":true,\"step\":1,\"ok\":") + (ok ? "true" : "false") + "}\n");
    return ok ? 0 : 1;
}

}  // namespace


std::string version_line() {
    return app_title() + " " + std::string(kAppVersion) + " (model " + std::string(geo::kModelId) + ")\n";
}

std::string usage_text() {
    std::string id = app_id();
    // Seven spaces match the width of "usage: ", so the program's name lines up on all six lines.
    std::string pad = "       " + id;
    return "usage: " + id +
           " [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] [--size WxH] [--renderer "
           "dx12|vulkan|gl|glow] [--screenshot file.png [--enlarge N]]\n" +
           pad +
           " --script tour.json [--out <folder>] [--headless] [--record video.mp4 [--fps N] [--frames]] "
           "[--allow-commands]\n" +
           pad + " --do \"open the geodesic destination and set the distance to 250 km\" [--plan] " +
           "[--open <model>/<capability>] [--headless]\n" +
           pad + " --control [--out <folder>] [--headless]\n" + pad +
           " --course course.json --out <folder> [--headless] [--only <lesson id>] [--allow-commands]\n" + pad + " --selftest | --version\n";
}

// Only the version and usage texts return to the caller; the other ways through end the process
// here. The order of the tests is the order of precedence, so "--version --selftest" just prints
// the version.
int run_main(const Args& args) {
    if (has_flag(args, "--version") || has_flag(args, "-V")) {
        print_out(version_line());
        return 0;
    }
    if (has_flag(args, "--help") || has_flag(args, "-h")) {
        print_out(usage_text());
        return 0;
    }
    if (has_flag(args, "--selftest")) std::exit(run_selftest());
    if (std::optional<std::string> course = option_value(args, "--course")) {
        // An --only without its id would otherwise run every lesson.
        if (!args.empty() && args.back() == "--only") {
            // Only the last argument needs this test, since an earlier "--only" takes whatever
            // follows it as the id. The message goes to stderr with status 2, as for a script that
            // cannot be read.
            std::string message = "--only needs a lesson id: --only <lesson id>\n" + usage_text();
            std::fwrite(message.data(), 1, message.size(), stderr);
            std::exit(2);
        }
        // The headless wish is passed on to the course instead of going through rerun_headless,
        // and the output folder defaults to "course" rather than the current one.
        std::exit(run_course(*course, option_value(args, "--out").value_or("course"), only_values(args),
                             has_flag(args, "--headless"), has_flag(args, "--allow-commands")));
    }

    std::optional<std::string> script_file = option_value(args, "--script");
    bool control = has_flag(args, "--control");
    std::optional<std::string> screenshot = option_value(args, "--screenshot");
    std::optional<std::string> sentence = option_value(args, "--do");
    bool plan_only = has_flag(args, "--plan");
    std::optional<RecordSetting> record;
    // Without --record and a file name, --fps and --frames have no effect.
    if (std::optional<std::string> file = option_value(args, "--record")) record = record_options(args, *file);

    // A plan is read against what the window would show: only the home page
    // with nothing opened, asked or themed is known without opening one.
    const bool window_changed = option_value(args, "--open") || option_value(args, "--ask") || option_value(args, "--theme");
    // A plan that cannot be answered here, for instance one with --open, goes on to the window as
    // a step that carries the opposite of plan_only.
    if (sentence && plan_only && !script_file && !control && !window_changed) std::exit(print_sentence_plan(*sentence));
    // This comes before the handlers and the settings, since a process that hands over to a child
    // needs neither. A window opened without any of these four options ignores --headless.
    if ((script_file || control || screenshot || sentence) && has_flag(args, "--headless")) rerun_headless(args);
    install_panic_hook();
    install_fatal_handlers(force_data_folder());

    LaunchSettings settings;
    // A size that does not read leaves the setting empty, so a script's own size can still fill it
    // below.
    if (std::optional<std::string> size = option_value(args, "--size")) settings.size = parse_size_option(*size);
    settings.theme = option_value(args, "--theme");
    if (std::optional<std::string> scale = option_value(args, "--scale")) {
        std::optional<float> s = parse_scale_option(*scale);
        // Comparing this way also drops nan and inf, which the number reader accepts: nan fails
        // both tests and inf the upper one.
        if (s && *s >= 0.5f && *s <= 4.0f) settings.scale = s;
    }
    settings.renderer = option_value(args, "--renderer");
    std::string out = option_value(args, "--out").value_or(".");
    LaunchPlan plan;

    // The first match wins in the order script, control, sentence, screenshot, so "--script
    // tour.json --do ..." runs only the script.
    if (script_file) {
        std::string text, error;
        // A script is a page of steps: a device such as /dev/zero never ends.
        if (!read_capped_file(*script_file, kMaxTextFileBytes, text, error)) {
            std::fprintf(stderr, "could not read the script %s: %s\n", script_file->c_str(), error.c_str());
            std::exit(2);
        }
        auto parsed = parse_script(text);
        if (auto* message = std::get_if<std::string>(&parsed)) {
            std::fprintf(stderr, "%s: %s\n", script_file->c_str(), message->c_str());
            std::exit(2);
        }
        Script script = std::move(std::get<Script>(parsed));
        // The narration settings are read with the script's own folder as their base, not the
        // folder the program was started in.
        std::filesystem::path base = std::filesystem::path(*script_file).parent_path();
        auto narration = read_narration_settings(script.narration ? &*script.narration : nullptr, base);
        if (auto* message = std::get_if<std::string>(&narration)) {
            std::fprintf(stderr, "%s: narration: %s\n", script_file->c_str(), message->c_str());
            std::exit(2);
        }
        script.narration_settings = std::move(std::get<NarrationSettings>(narration));
        // Confinement runs before the default cache folder is filled in, so it sees only what the
        // script itself asked for.
        confine_narration(script.narration_settings, has_flag(args, "--allow-commands"), out, "script");
        if (!script.narration_settings.cache) script.narration_settings.cache = std::filesystem::path(out) / "tts-cache";
        merge_record(script, record, args);
        // From here the script fills only what the command line left open. A renderer taken from
        // it goes into the settings and so also outranks the environment variable.
        if (!settings.size && script.size) settings.size = std::pair{script.size->width, script.size->height};
        if (!settings.theme && script.theme) settings.theme = std::string(trim_space(*script.theme));
        if (!settings.renderer) settings.renderer = script.renderer;
        if (!settings.scale) settings.scale = script.scale;
        // The script is moved away here, so everything read from it must come earlier. The trust
        // mark stays false: these steps come from a file, not from the command line.
        plan = {LaunchPlan::Kind::Script, std::make_shared<const Script>(std::move(script)), out};
    } else if (control) {
        plan = {LaunchPlan::Kind::Control, nullptr, out};
    } else if (sentence) {
        Script script;
        script.steps.push_back({act::Intent{*sentence, !plan_only}, std::nullopt, true});
        // With --plan nothing is carried out, so there would be no result to take a picture of.
        if (screenshot && !plan_only) script.steps.push_back({act::Screenshot{*screenshot, std::nullopt}, std::nullopt, true});
        script.record = record;
        plan = {LaunchPlan::Kind::Script, std::make_shared<const Script>(std::move(script)), out};
        // The sentence's picture and recording paths were typed by the user, so the whole plan is
        // trusted, as in screenshot_plan.
        plan.trusted_files = true;
    } else if (screenshot) {
        plan = screenshot_plan(*screenshot);
    }
    // The factory takes the plan over, and for a plain window, where the plan's kind is still
    // None, it is empty.
    settings.driver = driver_of_plan(std::move(plan));
    settings.open = option_value(args, "--open");
    settings.ask = option_value(args, "--ask");
    if (std::optional<std::string> enlarge = option_value(args, "--enlarge")) {
        settings.enlarge = parse_enlarge_option(*enlarge);
    }

    // This call lasts as long as the window is open; an error comes back only when none of the
    // renderers worked.
    if (std::optional<std::string> error = start_window(settings)) {
        append_log_line("the window could not open: " + *error);
        std::fprintf(stderr, "QARVEN could not open its window: %s\n", error->c_str());
        std::exit(1);
    }
    // Detached workers may still be computing: ending without destroying
    // the engine's statics keeps them from running into freed data.
    std::fflush(nullptr);
    // _Exit does not write out buffered output, hence the flush before it. The status is still 1
    // when a script's run did not reach its end, because driver_of_plan set it so at the start.
    std::_Exit(exit_status());
}

}  // namespace desk

