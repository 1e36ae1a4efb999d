// Scene costs the game pays every frame: tag lookups, and spawning and destroying many objects.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/audio/audio.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runner/engine.hpp"

namespace {

st::EngineConfig bench_config() {
    st::EngineConfig config;
    config.data_dir = std::filesystem::temp_directory_path() / "shapetown-bench";
    return config;
}

// A city-sized scene: `objects` objects under 40 tags, the looked-up tag among them.
void fill(st::Scene& scene, int objects) {
    for (int i = 0; i < objects; ++i) {
        st::SceneObject& o = scene.create("Object" + std::to_string(i));
        o.set_tag("tag" + std::to_string(i % 40));
    }
    scene.create("ThePlayer").set_tag("Player");
}

void BM_FindWithTag(benchmark::State& state) {
    st::Engine engine(bench_config());
    fill(engine.scene(), static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine.scene().find_with_tag("Player"));
}
BENCHMARK(BM_FindWithTag)->Arg(1000)->Arg(10000);

void BM_FindAllWithTag(benchmark::State& state) {
    st::Engine engine(bench_config());
    fill(engine.scene(), static_cast<int>(state.range(0)));
    std::vector<st::SceneObject*> found;
    for (auto _ : state) {
        engine.scene().find_all_with_tag("tag7", found);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_FindAllWithTag)->Arg(1000)->Arg(10000);

// A pin-sized template: root with a renderer and a sound, two children.
void BM_SpawnAndDestroy1000(benchmark::State& state) {
    st::Engine engine(bench_config());
    st::Scene& scene = engine.scene();
    st::SceneObject& root = scene.create_template("Pin");
    root.set_tag("pin");
    root.add<st::MeshRenderer>();
    root.add<st::AudioSource>();
    scene.create_in_template("Head", root).add<st::MeshRenderer>();
    scene.create_in_template("Base", root);
    const st::TemplateRef tpl = scene.find_template("Pin");
    std::vector<st::SceneObject*> spawned(1000);
    for (auto _ : state) {
        for (auto& s : spawned) s = scene.spawn(tpl, {1, 0, 2}, glm::quat(1, 0, 0, 0));
        for (auto* s : spawned) scene.destroy(*s);
        engine.frame();  // frees them at the end of the frame
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SpawnAndDestroy1000)->Unit(benchmark::kMillisecond);

}  // namespace
