// The start-up benchmark: from the start of main to the first frame drawn offscreen, with the
// city and every asset, taken apart into the steps the program makes in that order.
//
//   st_startup_bench
//
// Prints one line of milliseconds, e.g.
//   startup engine 2.1 scene 24.0 window 31.5 renderer 104.2 first_frame 180.3 total 342.1
// (total is from the start of main to the first frame presented). Run it in a process of its
// own each time: the second start-up within one process finds caches warm.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game_components.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/window.hpp"
#include "platform/runner/engine.hpp"
#include "platform/scene/component_registry.hpp"
#include "platform/scene/scene_file.hpp"

namespace {

using WallClock = std::chrono::steady_clock;

double ms_between(WallClock::time_point from, WallClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

int main() {
    using namespace st;
    const WallClock::time_point started = WallClock::now();
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::filesystem::path assets(ST_ASSET_DIR);

    EngineConfig config;
    config.data_dir = std::filesystem::temp_directory_path() / "shapetown-startup-bench";
    config.language.lang_option = "en";
    Engine engine(config);
    engine.audio().add_clip_folder(ST_GENERATED_ASSET_DIR);
    ComponentRegistry registry;
    register_game_components(registry);
    const WallClock::time_point engine_made = WallClock::now();

    try {
        load_scene_file(engine.scene(), registry, assets / "scenes/city.json");
    } catch (const SceneFileError& e) {
        std::fprintf(stderr, "st_startup_bench: %s\n", e.what());
        return 1;
    }
    const WallClock::time_point scene_loaded = WallClock::now();

    WindowOptions window_options;
    window_options.offscreen = true;
    std::string error;
    std::unique_ptr<Window> window = Window::open(window_options, error);
    if (!window) {
        std::fprintf(stderr, "st_startup_bench: %s\n", error.c_str());
        return 1;
    }
    window->attach_screen(&engine.services().screen);
    const WallClock::time_point window_open = WallClock::now();

    RendererOptions renderer_options;
    renderer_options.asset_dir = assets;
    GlRenderer renderer(*window, engine.services().screen, renderer_options);
    const WallClock::time_point renderer_made = WallClock::now();

    engine.on_render = [&] { renderer.render_scene(engine.scene()); };
    engine.on_gui_done = [&] {
        renderer.draw_gui(engine.gui().draw_list());
        renderer.present();
    };
    engine.frame();
    const WallClock::time_point first_frame = WallClock::now();

    std::printf("startup engine %.1f scene %.1f window %.1f renderer %.1f first_frame %.1f total %.1f\n",
                ms_between(started, engine_made), ms_between(engine_made, scene_loaded),
                ms_between(scene_loaded, window_open), ms_between(window_open, renderer_made),
                ms_between(renderer_made, first_frame), ms_between(started, first_frame));
    return 0;
}
