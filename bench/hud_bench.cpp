// The mission HUD's cost in the real city, in its busiest steady states (the countdown alone, a
// new-mission message, a map, the countdown's offer, a caption over them): heap allocations per
// frame in the GUI passes and in drawing the GUI, and the draw calls the HUD adds to a frame.
//
//   st_hud_bench [benchmark options]
//
// Counters: gui_allocs_per_frame (the GUI passes and the end of the GUI frame),
// draw_gui_allocs_per_frame (turning the draw list into vertices), hud_draw_calls (the frame's
// draw calls minus those of the same frame with the player's HUD switched off).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "game_components.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/window.hpp"
#include "platform/runner/engine.hpp"
#include "platform/scene/scene_file.hpp"
#include "player/player_controller.hpp"

namespace {

std::atomic<long> allocations{0};
std::atomic<bool> counting{false};

}  // namespace

// The counting replacement of the global allocation functions: malloc and free underneath, which
// the compiler takes for a mismatch with new and delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace st;

enum class HudState { Countdown, Message, Map, Offer, CaptionOverMessage };

struct City {
    Engine engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    long gui_allocs = 0, draw_allocs = 0;

    static EngineConfig config() {
        EngineConfig c;
        c.data_dir = std::filesystem::temp_directory_path() / "shapetown-hud-bench";
        c.language.lang_option = "en";
        return c;
    }
    City() : engine(config()) {
        ComponentRegistry registry;
        register_game_components(registry);
        load_scene_file(engine.scene(), registry, std::filesystem::path(ST_ASSET_DIR) / "scenes/city.json");
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.offscreen = true;
        options.width = 1280;
        options.height = 720;
        std::string error;
        window = Window::open(options, error);
        if (!window) return;
        window->attach_screen(&engine.services().screen);
        renderer = std::make_unique<GlRenderer>(*window, engine.services().screen, RendererOptions{.asset_dir = ST_ASSET_DIR});
        engine.on_render = [this] { renderer->render_scene(engine.scene()); };
        engine.before_each_gui = [] { counting = true; };
        engine.on_gui_done = [this] {
            counting = false;
            gui_allocs += allocations.exchange(0);
            counting = true;
            renderer->draw_gui(engine.gui().draw_list());
            counting = false;
            draw_allocs += allocations.exchange(0);
            renderer->present();
        };
        engine.run_for(7.5);  // past the intro: the player and the controls are there
    }
    PlayerController& player() { return *engine.scene().find_with_tag("Player")->get<PlayerController>(); }

    void enter(HudState state) {
        PlayerController& pc = player();
        engine.scene().find_with_tag("Player")->set_position({10, 0, -70});  // far from every place
        switch (state) {
            case HudState::Countdown: pc.audioSource[0]->stop(); break;
            case HudState::Message:
                pc.start_chosen_level(0);
                pc.audioSource[0]->stop();
                break;
            case HudState::Map:
                pc.start_chosen_level(0);
                pc.newMissionMessageButtonAppear = false;
                pc.newMissionMapAppear = true;
                engine.frame();
                pc.audioSource[0]->stop();
                break;
            case HudState::Offer:
                pc.watchMovieMessageButton2Appear = true;
                engine.frame();
                pc.audioSource[0]->stop();
                break;
            case HudState::CaptionOverMessage:
                pc.start_chosen_level(0);
                pc.audioSource[0]->set_loop(true);  // the new-mission line, and its caption, stay on
                break;
        }
        for (int i = 0; i < 120; ++i) engine.frame();  // warm: every list has its size
        gui_allocs = draw_allocs = 0;
    }
};

void BM_Hud(benchmark::State& state) {
    City city;
    if (!city.renderer) {
        state.SkipWithError("no GL ES context offscreen");
        return;
    }
    city.enter(static_cast<HudState>(state.range(0)));
    long frames = 0;
    for (auto _ : state) {
        city.engine.frame();
        ++frames;
    }
    const int with_hud = city.renderer->stats().draw_calls;
    PlayerController& pc = city.player();
    pc.set_enabled(false);
    city.engine.frame();
    const int without_hud = city.renderer->stats().draw_calls;
    pc.set_enabled(true);
    state.counters["gui_allocs_per_frame"] = static_cast<double>(city.gui_allocs) / static_cast<double>(frames);
    state.counters["draw_gui_allocs_per_frame"] = static_cast<double>(city.draw_allocs) / static_cast<double>(frames);
    state.counters["hud_draw_calls"] = with_hud - without_hud;
    state.counters["frame_draw_calls"] = with_hud;
}
BENCHMARK(BM_Hud)
    ->ArgName("state")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

}  // namespace
