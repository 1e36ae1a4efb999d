// The city as the player sees it, drawn offscreen through the game's own frame loop (the intro
// skipped), for every quality preset, at 1280x720 and 1080x1920, with llvmpipe's threads set to
// 2, 4 and left unset (each count in a child process of its own: llvmpipe reads LP_NUM_THREADS
// when the GL context is made). Two views: the first city (the player at a seeded spawn point,
// the touch controls on screen) and downtown, the busiest one (a camera high over the centre with
// the shapes place, the football, the building cubes, the boat lift and the race in view).
// One line a configuration:
//
//   city 1280x720 preset high threads 4: median 14.2 ms, min 13.9 ms, cpu 52 ms, draws 22, triangles 180000; paced median 12.0 ms, min 11.5 ms
//
// cpu is the process's CPU time a frame (getrusage: every thread, llvmpipe's too). median and
// min are of frames each finished before the next begins; paced, of frames as the game runs
// them, each begun while the one before is still being drawn (at most one in flight), which is
// how often a player sees a new one.
//
//   st_city_render_bench                  the whole table
//   st_city_render_bench --child T        one thread count's lines (T: its label), as set now
//   st_city_render_bench --benchmark_...  the Google Benchmark cases below (the spinning figures)
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game_components.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/quality.hpp"
#include "platform/render/window.hpp"
#include "platform/runner/engine.hpp"
#include "platform/scene/euler.hpp"
#include "platform/scene/scene_file.hpp"
#include "player/player_controller.hpp"
#include "shapes/side_pusher_horizontal.hpp"

namespace {

using namespace st;

constexpr int warm_frames = 15;
constexpr int measured_frames = 60;

/// The game loaded, drawn offscreen, run past the intro.
struct Stage {
    EngineConfig config;
    std::unique_ptr<Engine> engine;
    ComponentRegistry registry;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::string error;

    Stage() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        config.data_dir = std::filesystem::temp_directory_path() / "shapetown-city-bench";
        config.language.lang_option = "en";
        engine = std::make_unique<Engine>(config);
        register_game_components(registry);
        load_scene_file(engine->scene(), registry, std::filesystem::path(ST_ASSET_DIR) / "scenes/city.json");
        WindowOptions options;
        options.offscreen = true;
        options.width = 1280;
        options.height = 720;
        window = Window::open(options, error);
        if (!window) return;
        window->attach_screen(&engine->services().screen);
        renderer = std::make_unique<GlRenderer>(*window, engine->services().screen, RendererOptions{.asset_dir = ST_ASSET_DIR});
        engine->on_render = [this] { renderer->render_scene(engine->scene()); };
        engine->on_gui_done = [this] {
            renderer->draw_gui(engine->gui().draw_list());
            renderer->present();
        };
        engine->run_for(7.5);  // past the intro: the player and the controls are there
    }
    bool ok() const { return window != nullptr; }
};

/// The downtown view: the scene's own cameras off, one of ours high over the centre looking north.
class DowntownView {
public:
    explicit DowntownView(Scene& scene) : scene_(scene) {}
    void enter() {
        own_.clear();
        const RenderList<Camera>& cameras = scene_.services().render.cameras;
        for (size_t i = 0; i < cameras.size(); ++i)
            if (cameras[i]->drawing()) own_.push_back(cameras[i]);
        for (Camera* c : own_) c->set_enabled(false);
        if (!camera_) {
            SceneObject& o = scene_.create("BenchDowntownCamera");
            o.set_position({10.0f, 38.0f, -50.0f});
            o.set_rotation(quat_from_euler({32.0f, 0.0f, 0.0f}));
            camera_ = o.add<Camera>();
        }
        camera_->set_enabled(true);
    }
    void leave() {
        if (camera_) camera_->set_enabled(false);
        for (Camera* c : own_) c->set_enabled(true);
    }

private:
    Scene& scene_;
    Camera* camera_ = nullptr;  // lives as long as the scene, which outlives the table
    std::vector<Camera*> own_;
};

double cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

/// Milliseconds a frame, sorted: each frame finished before the next begins (`alone`), or as the
/// game paces them, the next one begun while the last is still being drawn (present() lets one
/// frame be in flight).
std::vector<double> frame_times(Stage& stage, bool alone) {
    std::vector<double> frames;
    frames.reserve(measured_frames);
    stage.renderer->finish();
    auto last = std::chrono::steady_clock::now();
    for (int i = 0; i < measured_frames; ++i) {
        stage.engine->frame();
        if (alone) stage.renderer->finish();
        const auto now = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    stage.renderer->finish();
    std::sort(frames.begin(), frames.end());
    return frames;
}

void measure_line(Stage& stage, const char* view, int width, int height, Quality preset, const char* threads) {
    std::fprintf(stderr, "LINE %s %d %s\n", view, width, quality_name(preset));
    for (int i = 0; i < warm_frames; ++i) {
        stage.engine->frame();
        stage.renderer->finish();
    }
    const double cpu_before = cpu_ms();
    const std::vector<double> alone = frame_times(stage, true);
    const double cpu = (cpu_ms() - cpu_before) / measured_frames;
    const std::vector<double> paced = frame_times(stage, false);
    const RenderStats& stats = stage.renderer->stats();
    std::printf("%s %dx%d preset %s threads %s: median %.1f ms, min %.1f ms, cpu %.0f ms, draws %d, triangles %ld; "
                "paced median %.1f ms, min %.1f ms\n",
                view, width, height, quality_name(preset), threads, alone[alone.size() / 2], alone.front(), cpu,
                stats.draw_calls, stats.triangles, paced[paced.size() / 2], paced.front());
    std::fflush(stdout);
}

int run_table(const char* threads) {
    Stage stage;
    if (!stage.ok()) {
        std::fprintf(stderr, "st_city_render_bench: %s\n", stage.error.c_str());
        return 1;
    }
    DowntownView downtown(stage.engine->scene());
    const struct {
        int width, height;
    } sizes[] = {{1280, 720}, {1080, 1920}};
    for (const auto& size : sizes) {
        stage.window->resize(size.width, size.height);
        for (const char* view : {"city", "downtown"}) {
            const bool is_downtown = std::string_view(view) == "downtown";
            if (is_downtown) downtown.enter();
            for (Quality preset : {Quality::High, Quality::Medium, Quality::Low}) {
                stage.renderer->set_quality(quality_settings(preset));
                measure_line(stage, view, size.width, size.height, preset, threads);
            }
            if (is_downtown) downtown.leave();
        }
    }
    return 0;
}

/// Runs this program again once for each thread count, LP_NUM_THREADS set or unset before start.
int run_every_thread_count(const char* self) {
    for (const char* threads : {"2", "4", ""}) {
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("st_city_render_bench: fork");
            return 1;
        }
        if (pid == 0) {
            if (*threads) ::setenv("LP_NUM_THREADS", threads, 1);
            else ::unsetenv("LP_NUM_THREADS");
            // Unset, the game's own cap sets the threads: the label says how many.
            const std::string unset = "unset (" + std::to_string(capped_software_renderer_threads()) + ")";
            const char* label = *threads ? threads : unset.c_str();
            execl("/proc/self/exe", self, "--child", label, static_cast<char*>(nullptr));
            std::perror("st_city_render_bench: exec");
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    }
    return 0;
}

// A figure of the solids of revolution spinning in front of the player, its swept surface
// growing round it, against the same view of the empty shapes place: the figure and its surface
// may cost only a handful of draw calls. Argument: 0 the empty place; 1 to 4 the sphere,
// cylinder, cone and torus missions, their figure set turning 4 s before the measure.
void BM_RenderSpinningFigure(benchmark::State& state) {
    Stage stage;
    if (!stage.ok()) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    Engine& engine = *stage.engine;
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
        stage.renderer->finish();
    }
    state.counters["draw_calls"] = stage.renderer->stats().draw_calls;
    state.counters["meshes_drawn"] = stage.renderer->stats().meshes_drawn;
}
BENCHMARK(BM_RenderSpinningFigure)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]).starts_with("--benchmark")) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    if (argc > 2 && std::string_view(argv[1]) == "--child") return run_table(argv[2]);
    return run_every_thread_count(argv[0]);
}
