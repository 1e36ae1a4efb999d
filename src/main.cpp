// shapetown: the command line, the engine, the scene, and the loop.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/runner/dump.hpp"
#include "platform/runner/engine.hpp"
#include "platform/runner/options.hpp"
#include "platform/runner/script.hpp"
#include "platform/runner/script_player.hpp"
#include "platform/runner/windowed_run.hpp"
#include "platform/scene/component_registry.hpp"
#include "platform/scene/scene_file.hpp"
#include "platform/services/app_lifecycle.hpp"
#include "platform/services/asset_folders.hpp"
#include "platform/services/back_button.hpp"
#include "platform/services/program_entry.hpp"
#include "platform/services/touch_screen.hpp"
#include "autoplay/auto_player.hpp"
#include "game_components.hpp"

namespace {

// The installed asset folder as seen from the program's folder, the build's own folders, and the
// version: all from the build (cmake/install.cmake).
constexpr const char* installed_asset_folder = ST_INSTALLED_ASSET_DIR;
constexpr const char* version = ST_VERSION;

/// --version anywhere on the command line wins over everything else, as is the custom.
bool asks_for_version(int argc, char** argv) {
    // Starts at 1 because argv[0] holds the program's own name.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--version") return true;
    return false;
}

/// The usage text with --version listed after --help.
std::string help_text() {
    std::string text = st::usage_text();
    // The newline in the pattern ties the match to the start of a line, so a "--help" in the
    // middle of another option's text is passed over.
    const size_t help = text.find("\n  --help");
    // The search starts one past the newline just matched and so finds the end of the --help line.
    // In "A\n  --help x\n  --b\n" help is 1 and after is 12, so the new line goes in at 13, ahead
    // of "  --b".
    const size_t after = help == std::string::npos ? std::string::npos : text.find('\n', help + 1);
    const std::string line = "  --version             print the version and exit\n";
    if (after == std::string::npos) return text + line;
    return text.insert(after + 1, line);
}

}  // namespace

// The exit status tells failures apart: 1 for a scene file that does not load, 2 for a bad command
// line or script and for a trace or dump that fails, 3 for a script that failed while running. A
// windowed run can also return a status of its own.
int main(int argc, char** argv) {
    using namespace st;
    // Asked before parse_options, so --version answers even when the rest of the command line
    // would be refused.
    if (asks_for_version(argc, argv)) {
        std::printf("shapetown %s\n", version);
        return 0;
    }
    const OptionsResult parsed = parse_options(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    const Options& options = *parsed.options;
    if (options.help) {
        std::fputs(help_text().c_str(), stdout);
        return 0;
    }

    EngineConfig config;
    config.fps = options.fps;
    config.seed = options.seed;
    config.screen = Screen{options.window_width, options.window_height};
    if (options.data_dir) config.data_dir = *options.data_dir;
    config.language.lang_option = options.lang;
    config.language.default_locale_option = options.default_locale;
    config.headless = options.mode == RunMode::Headless;
    // A touch choice on the command line, on or off, wins over what the device reports.
    config.touch_supported = options.touch.value_or(device_plays_by_touch());
    config.prefs = options.prefs;

    // The script is read before the engine is built, so a bad one ends the program early. Without
    // a script both stay empty, and the player further down is built with no commands.
    std::vector<ScriptCommand> commands;
    std::string script_name;
    if (options.script) {
        ScriptResult script = load_script(*options.script);
        if (!script.error.empty()) {
            std::fprintf(stderr, "shapetown: %s\n", script.error.c_str());
            return 2;
        }
        commands = std::move(script.commands);
        script_name = options.script->string();
    }

    prepare_app_lifecycle();
    prepare_back_button();
    // Installed, everything is in one folder beside the program; else in the build's folders.
    const AssetFolders assets = find_asset_folders(installed_asset_folder, {ST_ASSET_DIR, ST_GENERATED_ASSET_DIR});
    Engine engine(config);
    engine.audio().add_clip_folder(assets.rendered);  // voice lines and sounds rendered at build time
    // The registry has to be filled before load_scene_file, which is handed it to build the
    // scene's components.
    ComponentRegistry registry;
    register_game_components(registry);
    const std::filesystem::path scene_file = options.scene ? *options.scene : assets.authored / "scenes/city.json";
    // The scene's textures and the pages shipped with it (the privacy policy) lie beside its folder.
    const std::filesystem::path asset_dir = scene_file.parent_path().parent_path();
    engine.device().local_pages_folder = asset_dir;
    try {
        load_scene_file(engine.scene(), registry, scene_file);
    } catch (const SceneFileError& e) {
        std::fprintf(stderr, "shapetown: %s\n", e.what());
        return 1;
    }

    if (options.trace) {
        std::string error;
        if (!engine.trace().open(*options.trace, error)) {
            std::fprintf(stderr, "shapetown: %s\n", error.c_str());
            return 2;
        }
    }

    // Declared after the engine, so the script player and the autoplayer are destroyed before the
    // engine they work on.
    ScriptPlayer script(engine, std::move(commands), script_name);
    std::unique_ptr<AutoPlayer> autoplay;
    if (options.autoplay) autoplay = std::make_unique<AutoPlayer>(engine.scene(), options.seed);
    int status = 0;
    if (options.mode == RunMode::Headless) {
        if (options.screenshot) std::fprintf(stderr, "shapetown: a headless run draws nothing; --screenshot needs --offscreen\n");
        // The script feeds its input ahead of the autoplayer's. The lambda holds both by
        // reference, which works because they live in main as long as the loop does.
        engine.on_input = [&] {
            script.feed();
            if (autoplay) autoplay->feed();
        };
        // A negative limit means none: the loop then ends only on a quit request or a failed
        // script. The time is tested before each frame, so with a limit of 2 a clock at 1.99 still
        // gets one more frame.
        const double seconds = options.seconds.value_or(-1);
        while (!engine.quit_requested() && !script.failed()) {
            if (seconds >= 0 && engine.clock().unscaled_s() >= seconds) break;
            engine.frame();
        }
    } else {
        WindowedRunOptions run;
        run.offscreen = options.mode == RunMode::Offscreen;
        run.fullscreen = options.fullscreen;
        run.width = options.window_width;
        run.height = options.window_height;
        run.seconds = options.seconds;
        run.screenshot = options.screenshot;
        run.asset_dir = asset_dir;
        run.stats = options.stats;
        run.quality = options.quality;
        run.quality_auto = options.quality_auto;
        // Only the autoplayer goes through this hook, since run_windowed receives the script
        // player directly.
        if (autoplay) run.more_input = [&] { autoplay->feed(); };
        status = run_windowed(engine, script, run);
        // A run that failed for another reason than the script returns here, without dump or
        // shutdown. A script failure goes on, so the dump can still show the scene it stopped in.
        if (status != 0 && !script.failed()) return status;
    }

    if (script.failed()) {
        std::fprintf(stderr, "shapetown: %s\n", script.error().c_str());
        status = 3;
    }
    // The dump comes before shut_down, while the engine still runs. From here on a failure sets 2
    // only if the status is still 0, so a script's 3 is kept.
    if (options.dump) {
        std::string error;
        if (!write_dump(engine.scene(), *options.dump, error)) {
            std::fprintf(stderr, "shapetown: %s\n", error.c_str());
            status = status ? status : 2;
        }
    }
    std::string trace_error;
    if (!engine.shut_down(trace_error)) {
        std::fprintf(stderr, "shapetown: %s\n", trace_error.c_str());
        status = status ? status : 2;
    }
    return status;
}
