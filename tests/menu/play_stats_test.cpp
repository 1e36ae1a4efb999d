// The grown-ups' counts and settings in the preference store: counted one by one, solids as one
// bit each, and keys the game does not know (a later version's) kept through every write.
#include "shell/play_stats.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "../platform/test_support.hpp"
#include "platform/services/preference_store.hpp"

namespace st::test {
namespace {

class PlayStats : public ::testing::Test {
protected:
    PlayStats() {
        EngineConfig config;
        config.data_dir = dir.path();
        engine = std::make_unique<Engine>(config);
    }
    PreferenceStore& prefs() { return engine->prefs(); }
    TempDir dir;
    std::unique_ptr<Engine> engine;
};

TEST_F(PlayStats, CountsAddUpAndSolidsCountOnceEach) {
    const Scene& scene = engine->scene();
    record_stat(scene, stat_shapes_found);
    record_stat(scene, stat_shapes_found);
    for (ShapeMission s : {ShapeMission::Sphere, ShapeMission::Cube, ShapeMission::Sphere, ShapeMission::Torus})
        record_shape_completed(scene, s);
    EXPECT_EQ(prefs().get(stat_shapes_found), 2);
    EXPECT_EQ(prefs().get(stat_shapes_completed), 4);
    EXPECT_EQ(solids_built(prefs().get(stat_solids_built)), 3);
    record_shape_completed(scene, ShapeMission::None);  // nothing was running: counted, no solid
    EXPECT_EQ(prefs().get(stat_shapes_completed), 5);
    EXPECT_EQ(solids_built(prefs().get(stat_solids_built)), 3);
    EXPECT_EQ(solids_built(-1), shape_mission_count) << "bits beyond the seven solids do not count";
}

TEST(PreferenceKeys, KeysTheGameDoesNotKnowAreKeptThroughItsWrites) {
    TempDir dir;
    std::ofstream(dir.path() / "prefs.json") << R"({"SAVED_avatar": 2, "SETTING_from_a_later_version": 9, "x": -3})";
    {
        PreferenceStore store(dir.path() / "prefs.json");
        store.set(setting_captions, 0);
        store.set(stat_shapes_completed, 1);
        store.set(key_avatar, 4);
    }
    std::ifstream in(dir.path() / "prefs.json");
    const nlohmann::json stored = nlohmann::json::parse(in);
    EXPECT_EQ(stored, nlohmann::json::parse(R"({"SAVED_avatar": 4, "SETTING_captions": 0,
        "SETTING_from_a_later_version": 9, "STAT_shapes_completed": 1, "x": -3})"));
}

}  // namespace
}  // namespace st::test
