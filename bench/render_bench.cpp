// Render time per frame offscreen at 1280x720 for a city-like scene: a ground, roads, 200
// buildings (half with roofs) and 50 props (trees, lamps), seen from the street as the player
// sees it, with the sun's shadows, fog and a small HUD. Reports the frame time and the draw
// calls of a frame as a counter.
//
//   st_render_bench [--screenshot FILE.png] [benchmark options]
// With --screenshot it saves one frame of the scene and runs no benchmark.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/gui/gui_draw_list.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/text3d.hpp"
#include "platform/render/window.hpp"
#include "platform/runner/engine.hpp"

namespace {

using namespace st;

constexpr int frame_w = 1280, frame_h = 720;

/// A small seeded generator, so every run draws the same city.
struct Lcg {
    uint32_t state = 12345;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float between(float lo, float hi) { return lo + (hi - lo) * next(); }
};

MeshRenderer& add_mesh(Scene& scene, const char* mesh, const glm::vec3& at, const glm::vec3& size,
                       const glm::vec3& color, float yaw = 0) {
    SceneObject& o = scene.create(mesh);
    o.set_position(at);
    o.set_euler_angles({0, yaw, 0});
    MeshRenderer* r = o.add<MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    r->color = color;
    return *r;
}

void build_city(Scene& scene) {
    const glm::vec3 walls[] = {{0.96f, 0.62f, 0.52f}, {0.56f, 0.76f, 0.96f}, {0.98f, 0.86f, 0.47f},
                               {0.66f, 0.86f, 0.60f}, {0.84f, 0.68f, 0.92f}, {0.97f, 0.95f, 0.90f}};
    const glm::vec3 roofs[] = {{0.86f, 0.30f, 0.26f}, {0.95f, 0.55f, 0.20f}, {0.35f, 0.45f, 0.75f}};
    Lcg rng;

    add_mesh(scene, "box", {0, -0.1f, 0}, {400, 0.2f, 400}, {0.46f, 0.76f, 0.36f});
    add_mesh(scene, "box", {0, 0.01f, 0}, {8, 0.02f, 400}, {0.42f, 0.43f, 0.48f});    // the avenue
    add_mesh(scene, "box", {0, 0.02f, 0}, {400, 0.02f, 8}, {0.42f, 0.43f, 0.48f});    // the cross street
    add_mesh(scene, "box", {0, 0.025f, 0}, {0.3f, 0.02f, 400}, {0.97f, 0.97f, 0.95f}); // the middle line

    // 200 buildings on both sides of the avenue, in rows going away from the player.
    for (int i = 0; i < 200; ++i) {
        const int side = i % 2 == 0 ? -1 : 1;
        const int row = i / 2 % 25, column = i / 50;
        const float width = rng.between(5, 8), depth = rng.between(5, 8), height = rng.between(4, 14);
        const glm::vec3 at(side * (9.0f + column * 11.0f), height / 2, -60.0f + row * 10.0f);
        if (std::abs(at.z) < 6) continue;  // leave the cross street free
        add_mesh(scene, "box", at, {width, height, depth}, walls[i % 6]);
        if (i % 2 == 0) {
            const char* roof = i % 4 == 0 ? "prism" : "pyramid";
            add_mesh(scene, roof, {at.x, height + 1.25f, at.z}, {width + 0.4f, 2.5f, depth + 0.4f}, roofs[i % 3], 90.0f * (i % 8 == 0));
        }
    }
    // 50 props along the pavements: trees and street lamps.
    for (int i = 0; i < 50; ++i) {
        const float side = i % 2 == 0 ? -5.2f : 5.2f;
        const float z = -55.0f + static_cast<float>(i / 2) * 4.6f;
        if (i % 3 == 0) {
            add_mesh(scene, "cylinder", {side, 2.0f, z}, {0.15f, 4.0f, 0.15f}, {0.35f, 0.36f, 0.40f});
            add_mesh(scene, "sphere", {side, 4.1f, z}, {0.5f, 0.5f, 0.5f}, {1.0f, 0.92f, 0.55f});
        } else {
            add_mesh(scene, "cylinder", {side, 0.9f, z}, {0.3f, 1.8f, 0.3f}, {0.55f, 0.38f, 0.24f});
            add_mesh(scene, i % 4 == 1 ? "cone" : "sphere", {side, 2.6f, z}, glm::vec3(rng.between(1.8f, 2.4f)),
                     {0.30f, 0.68f, 0.30f});
        }
    }
    SceneObject& title = scene.create("Title");
    title.set_position({0, 9, 25});
    TextMesh* text = title.add<TextMesh>();
    text->text = "Shape Town";
    text->characterSize = 2.5f;
    text->color = {1.0f, 0.55f, 0.2f};

    SceneObject& eye = scene.create("PlayerCamera");
    eye.set_position({1.5f, 4.0f, -30.0f});
    eye.set_rotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.0f, -2.0f, 30.0f)), glm::vec3(0, 1, 0)));
    eye.add<Camera>();
}

GuiDrawList make_hud() {
    GuiDrawList hud;
    GuiItem score;
    score.text = "Shapes found: 3";
    score.x = 20, score.y = 20, score.w = 300, score.h = 50;
    score.font_size = 30;
    score.align = GuiAlign::MiddleLeft;
    hud.items.push_back(score);
    GuiItem play;
    play.kind = GuiItem::Kind::Button;
    play.text = "Play";
    play.font_size = 36;
    play.background = {0.30f, 0.62f, 1.0f, 0.95f};
    play.x = 1080, play.y = 600, play.w = 170, play.h = 90;
    hud.items.push_back(play);
    return hud;
}

/// The offscreen window, engine and renderer, made once for every benchmark.
struct Stage {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GlRenderer> renderer;
    GuiDrawList hud;
    std::string error;

    Stage() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.width = frame_w;
        options.height = frame_h;
        options.offscreen = true;
        window = Window::open(options, error);
        if (!window) return;
        EngineConfig config;
        config.screen = {frame_w, frame_h};
        config.data_dir = std::filesystem::temp_directory_path() / "shapetown-render-bench";
        engine = std::make_unique<Engine>(config);
        renderer = std::make_unique<GlRenderer>(*window, engine->services().screen);
        build_city(engine->scene());
        hud = make_hud();
        engine->on_render = [this] { renderer->render_scene(engine->scene()); };
        engine->on_gui_done = [this] {
            renderer->draw_gui(hud);
            renderer->present();
        };
        engine->frame();  // starts every component, uploads every mesh
    }
    static Stage& get() {
        static Stage stage;
        return stage;
    }
};

void BM_RenderCityFrame(benchmark::State& state) {
    Stage& stage = Stage::get();
    if (!stage.renderer) {
        state.SkipWithError(("no GL ES 3.0 context offscreen: " + stage.error).c_str());
        return;
    }
    stage.renderer->set_msaa_samples(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        stage.renderer->render_scene(stage.engine->scene());
        stage.renderer->draw_gui(stage.hud);
        stage.renderer->present();
        stage.renderer->finish();
    }
    const RenderStats& stats = stage.renderer->stats();
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["meshes_drawn"] = stats.meshes_drawn;
    state.counters["meshes_culled"] = stats.meshes_culled;
    state.counters["shadow_casters"] = stats.shadow_casters;
}
// The argument: samples a pixel (0: hard edges, 4: the smooth edges screenshots use).
BENCHMARK(BM_RenderCityFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) {
            Stage& stage = Stage::get();
            if (!stage.renderer) {
                std::fprintf(stderr, "%s\n", stage.error.c_str());
                return 1;
            }
            stage.renderer->render_scene(stage.engine->scene());
            stage.renderer->draw_gui(stage.hud);
            std::string error;
            if (!stage.renderer->save_screenshot(argv[i + 1], error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            stage.renderer->present();
            return 0;
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
