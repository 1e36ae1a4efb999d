// The crowd benchmark: the per-frame cost of logic, physics and navigation as walkers and cubes
// grow, on a workload another engine can run the same way.
//
//   st_crowd_bench WALKERS CUBES
//
// A ground of 320 x 320 with 12 static blocks; CUBES dynamic 2-unit boxes stacked in columns of
// 10 (the columns 3 units apart from x 20, z 20); WALKERS capsules (radius 0.3, height 1) walking
// at 3 units/s along navigation-mesh paths between 8 waypoints round the ground's middle, each with
// one timed routine of 1.5 s (run again and again) and one tag lookup every physics step. Physics
// at 50 Hz, frames at a fixed 1/60 s, headless, as fast as the CPU allows. The navigation mesh is
// built in the frame before the timed ones; 1800 frames are timed.
//
// Prints one line, e.g.
//   crowd walkers 20 cubes 100 frames 1800 ms_per_frame 0.083 peak_rss_mb 41
// Run each workload in a process of its own, so the memory figure is its own.
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/navigation/nav_mesh_surface.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runner/engine.hpp"

namespace {

using namespace st;

constexpr int timed_frames = 1800;
constexpr int waypoint_count = 8;
constexpr float waypoint_ring_m = 120.0f;
constexpr float walker_speed = 3.0f;
constexpr int cubes_per_column = 10;
constexpr float column_spacing_m = 3.0f;

/// One walker: round its waypoints, a tag lookup each physics step, a routine every 1.5 s.
class BenchWalker final : public Component {
    ST_COMPONENT(BenchWalker)
public:
    std::vector<SceneRef> points;
    int next = 0;
    int beats = 0;
    int seen = 0;

    void start() override {
        agent_ = object().get<NavMeshAgent>();
        start_routine(beat(1.5f));
        go_on();
    }
    void fixedUpdate() override { seen += scene().find_with_tag("Waypoint") != nullptr; }
    void update() override {
        if (agent_->remainingDistance() < 0.5f) go_on();
    }

private:
    Routine beat(float seconds) {
        for (;;) {
            co_await wait_seconds(seconds);
            ++beats;
        }
    }
    void go_on() {
        agent_->SetDestination(points[static_cast<size_t>(next)]->position());
        next = (next + 1) % static_cast<int>(points.size());
    }
    NavMeshAgent* agent_ = nullptr;
};

SceneObject& solid_box(Scene& scene, const std::string& name, const glm::vec3& at, const glm::vec3& size) {
    SceneObject& o = scene.create(name);
    o.set_position(at);
    o.add<Collider>()->size = size;
    return o;
}

glm::vec3 on_ring(float radius, float turn_degrees) {
    const float a = turn_degrees * 3.14159265f / 180.0f;
    return {radius * std::sin(a), 0.0f, radius * std::cos(a)};
}

void build_workload(Scene& scene, int walkers, int cubes) {
    solid_box(scene, "Ground", {0, -0.5f, 0}, {320, 1, 320});
    // Twelve blocks: eight across the straight ways from waypoint to waypoint, so the paths bend
    // round them, and four further in.
    for (int i = 0; i < 12; ++i) {
        const glm::vec3 at = i < 8 ? on_ring(111.0f + (i % 2 ? 4.0f : -4.0f), 22.5f + 45.0f * static_cast<float>(i))
                                   : on_ring(60.0f, 90.0f * static_cast<float>(i - 8));
        solid_box(scene, "Block" + std::to_string(i), at + glm::vec3(0, 3, 0), {10, 6, 10});
    }
    std::vector<SceneRef> points;
    for (int i = 0; i < waypoint_count; ++i) {
        SceneObject& p = scene.create("Waypoint" + std::to_string(i));
        p.set_tag("Waypoint");
        p.set_position(on_ring(waypoint_ring_m, 45.0f * static_cast<float>(i)));
        points.emplace_back(&p);
    }
    const int columns = (cubes + cubes_per_column - 1) / cubes_per_column;
    const int per_row = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(columns)))));
    for (int c = 0; c < cubes; ++c) {
        const int column = c / cubes_per_column, level = c % cubes_per_column;
        const glm::vec3 at(20.0f + column_spacing_m * static_cast<float>(column % per_row), 1.0f + 2.0f * static_cast<float>(level),
                           20.0f + column_spacing_m * static_cast<float>(column / per_row));
        SceneObject& cube = solid_box(scene, "Cube" + std::to_string(c), at, {2, 2, 2});
        cube.add<Rigidbody>()->mass = 1.0f;
    }
    for (int w = 0; w < walkers; ++w) {
        SceneObject& o = scene.create("Walker" + std::to_string(w));
        // Spread along the ring, a little off the waypoints, in groups heading the same way.
        o.set_position(on_ring(waypoint_ring_m - 2.0f + 0.7f * static_cast<float>(w % 6), 45.0f * static_cast<float>(w % waypoint_count) +
                                                                                    2.0f * static_cast<float>(w / waypoint_count % 10)));
        Collider* body = o.add<Collider>();
        body->shape = "capsule";
        body->radius = 0.3f;
        body->height = 1.0f;
        body->center = {0, 0.5f, 0};
        NavMeshAgent* agent = o.add<NavMeshAgent>();
        agent->speed = walker_speed;
        agent->radius = 0.3f;
        agent->height = 1.0f;
        agent->autoBraking = false;
        BenchWalker* walker = o.add<BenchWalker>();
        walker->points = points;
        walker->next = (w + 1) % waypoint_count;
    }
    scene.create("NavMesh").add<NavMeshSurface>();
}

long peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return std::lround(static_cast<double>(usage.ru_maxrss) / 1024.0);  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: st_crowd_bench WALKERS CUBES\n");
        return 2;
    }
    const int walkers = std::atoi(argv[1]), cubes = std::atoi(argv[2]);
    if (walkers < 0 || cubes < 0) {
        std::fprintf(stderr, "st_crowd_bench: WALKERS and CUBES are whole numbers, 0 or more\n");
        return 2;
    }
    EngineConfig config;
    config.data_dir = std::filesystem::temp_directory_path() / "shapetown-crowd-bench";
    Engine engine(config);
    build_workload(engine.scene(), walkers, cubes);
    engine.frame();  // creation: the mesh is built, the agents join the crowd

    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < timed_frames; ++i) engine.frame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::printf("crowd walkers %d cubes %d frames %d ms_per_frame %.3f peak_rss_mb %ld\n", walkers, cubes, timed_frames,
                ms / timed_frames, peak_rss_mb());
    return 0;
}
