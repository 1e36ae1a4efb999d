// The first city as the player sees it, drawn offscreen at 1280x720 through the game's own
// frame loop: the player spawned at a seeded spawn point, the touch controls on screen. Reports
// the frame time (median of the repetitions) and the draw calls of a frame as a counter.
//
//   st_city_render_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "game_components.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/window.hpp"
#include "platform/runner/engine.hpp"
#include "platform/scene/euler.hpp"
#include "platform/scene/scene_file.hpp"
#include "player/player_controller.hpp"
#include "shapes/side_pusher_horizontal.hpp"

namespace {

using namespace st;

void BM_RenderFirstCity(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EngineConfig config;
    config.data_dir = std::filesystem::temp_directory_path() / "shapetown-city-bench";
    config.language.lang_option = "en";
    Engine engine(config);
    ComponentRegistry registry;
    register_game_components(registry);
    load_scene_file(engine.scene(), registry, std::filesystem::path(ST_ASSET_DIR) / "scenes/city.json");

    WindowOptions options;
    options.offscreen = true;
    options.width = 1280;
    options.height = 720;
    std::string error;
    std::unique_ptr<Window> window = Window::open(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    window->attach_screen(&engine.services().screen);
    GlRenderer renderer(*window, engine.services().screen, {.asset_dir = ST_ASSET_DIR});
    engine.on_render = [&] { renderer.render_scene(engine.scene()); };
    engine.on_gui_done = [&] {
        renderer.draw_gui(engine.gui().draw_list());
        renderer.present();
    };
    engine.run_for(7.5);  // past the intro: the player and the controls are there
    for (auto _ : state) {
        engine.frame();
        renderer.finish();
    }
    state.counters["draw_calls"] = renderer.stats().draw_calls;
    state.counters["meshes_drawn"] = renderer.stats().meshes_drawn;
    state.counters["meshes_culled"] = renderer.stats().meshes_culled;
}
BENCHMARK(BM_RenderFirstCity)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);

// A figure of the solids of revolution spinning in front of the player, its swept surface
// growing round it, against the same view of the empty shapes place: the figure and its surface
// may cost only a handful of draw calls. Argument: 0 the empty place; 1 to 4 the sphere,
// cylinder, cone and torus missions, their figure set turning 4 s before the measure.
void BM_RenderSpinningFigure(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EngineConfig config;
    config.data_dir = std::filesystem::temp_directory_path() / "shapetown-city-bench";
    config.language.lang_option = "en";
    Engine engine(config);
    ComponentRegistry registry;
    register_game_components(registry);
    load_scene_file(engine.scene(), registry, std::filesystem::path(ST_ASSET_DIR) / "scenes/city.json");

    WindowOptions options;
    options.offscreen = true;
    options.width = 1280;
    options.height = 720;
    std::string error;
    std::unique_ptr<Window> window = Window::open(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    window->attach_screen(&engine.services().screen);
    GlRenderer renderer(*window, engine.services().screen, {.asset_dir = ST_ASSET_DIR});
    engine.on_render = [&] { renderer.render_scene(engine.scene()); };
    engine.on_gui_done = [&] {
        renderer.draw_gui(engine.gui().draw_list());
        renderer.present();
    };
    engine.run_for(7.5);
    Scene& scene = engine.scene();
    SceneObject* player = scene.find_with_tag("Player");
    PlayerController* pc = player ? player->get<PlayerController>() : nullptr;
    SceneObject* place = scene.find("missionPlaceShapes3D");
    if (!pc || !place) {
        state.SkipWithError("no player or no shapes place");
        return;
    }
    // The player 10 units in front of the place, looking at it (where the autopilot holds him).
    player->set_position(place->position() + glm::vec3(0, 0, -10));
    player->set_rotation(yaw_rotation(0));
    const int figure = static_cast<int>(state.range(0));
    if (figure > 0) {
        pc->start_chosen_level(figure - 1);
        engine.frame();
        SceneObject* mission = pc->current_m.get();
        SidePusherHorizontal* side = mission ? mission->get_in_children<SidePusherHorizontal>() : nullptr;
        if (!side) {
            state.SkipWithError("the mission has no figure");
            return;
        }
        side->pushed();
        pc->sides_done = 0;  // no completion: the figure stays and spins
    }
    engine.run_for(4);
    player->set_position(place->position() + glm::vec3(0, 0, -10));
    for (auto _ : state) {
        engine.frame();
        renderer.finish();
    }
    state.counters["draw_calls"] = renderer.stats().draw_calls;
    state.counters["meshes_drawn"] = renderer.stats().meshes_drawn;
}
BENCHMARK(BM_RenderSpinningFigure)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
