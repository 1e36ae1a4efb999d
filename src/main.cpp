// shapetown: the command line, the engine, the scene, and the loop.
#include <cstdio>
#include <filesystem>

#include "platform/runner/dump.hpp"
#include "platform/runner/engine.hpp"
#include "platform/runner/options.hpp"
#include "platform/runner/script.hpp"
#include "platform/runner/script_player.hpp"
#include "platform/runner/windowed_run.hpp"
#include "platform/scene/component_registry.hpp"
#include "platform/scene/scene_file.hpp"
#include "game_components.hpp"

namespace {

/// The city scene: beside the executable when installed, else in the source tree it was built from.
std::filesystem::path default_scene_file(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe_dir = fs::weakly_canonical(fs::path(argv0), ec).parent_path();
    for (const fs::path& candidate : {exe_dir / "assets/scenes/city.json", exe_dir / "../assets/scenes/city.json",
                                      fs::path(ST_ASSET_DIR) / "scenes/city.json"})
        if (fs::exists(candidate, ec)) return candidate;
    return fs::path(ST_ASSET_DIR) / "scenes/city.json";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace st;
    const OptionsResult parsed = parse_options(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    const Options& options = *parsed.options;
    if (options.help) {
        std::fputs(usage_text().c_str(), stdout);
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
    config.touch_supported = options.touch.value_or(false);
    config.prefs = options.prefs;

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

    Engine engine(config);
    engine.audio().add_clip_folder(ST_GENERATED_ASSET_DIR);  // voice lines and sounds rendered at build time
    ComponentRegistry registry;
    register_game_components(registry);
    const std::filesystem::path scene_file = options.scene ? *options.scene : default_scene_file(argv[0]);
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

    ScriptPlayer script(engine, std::move(commands), script_name);
    int status = 0;
    if (options.mode == RunMode::Headless) {
        if (options.screenshot) std::fprintf(stderr, "shapetown: a headless run draws nothing; --screenshot needs --offscreen\n");
        engine.on_input = [&] { script.feed(); };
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
        run.asset_dir = scene_file.parent_path().parent_path();
        status = run_windowed(engine, script, run);
        if (status != 0 && !script.failed()) return status;
    }

    if (script.failed()) {
        std::fprintf(stderr, "shapetown: %s\n", script.error().c_str());
        status = 3;
    }
    if (options.dump) {
        std::string error;
        if (!write_dump(engine.scene(), *options.dump, error)) {
            std::fprintf(stderr, "shapetown: %s\n", error.c_str());
            status = status ? status : 2;
        }
    }
    return status;
}
