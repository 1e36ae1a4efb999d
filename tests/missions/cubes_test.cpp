// Building with cubes on the real city, the player placed and turned by the test: thirty
// placements and removals give the grid they should; a tower falls when its ground cube is
// erased; the palette's choice is the kind placed; a full column and a full site say no; nothing
// is built away from the site or once the cycle has moved on; nothing is left behind when the
// game is removed; and the take and erase buttons stay usable at the site whatever else writes
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "../scenario/city_game.hpp"
#include "input/player_controller_stick.hpp"
#include "missions/cubes/mission_building_cubes_controller.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/scene.hpp"
#include "platform/touch/touch_controls.hpp"

namespace st::test {
namespace {

/// Another game that wants the take button off everywhere, in its update and its physics step.
class TakeButtonOff final : public Component {
    ST_COMPONENT(TakeButtonOff)
public:
    void update() override { switch_off(); }
    void fixedUpdate() override { switch_off(); }

private:
    void switch_off() {
        if (SceneObject* player = scene().find_with_tag("Player"))
            if (PlayerControllerStick* stick = player->get<PlayerControllerStick>()) stick->enableTakeButton(false);
    }
};

/// A cube's place on the grid: its cell and its level (0 on the ground).
using Place = std::tuple<int, int, int>;

class Cubes : public ::testing::Test {
protected:
    void SetUp() override {
        off_before = game.engine->scene().create("OtherGameBefore").add<TakeButtonOff>();
        off_before->set_enabled(false);
        game.run_past_intro();
        game.start_mission(ActionMission::BuildingCubes);
        game.run_for(0.1);
        SceneObject* root = game.engine->scene().find_with_tag("missionBuildingCubes");
        ASSERT_NE(root, nullptr);
        site = root->get<MissionBuildingCubesController>();
        ASSERT_NE(site, nullptr);
        centre = site->MissionCenter->position();
    }
    PlayerController& pc() { return game.player(); }
    SceneObject& player() { return *game.player_object(); }
    TouchControls& touch() { return *player().get<PlayerControllerStick>()->controls(); }
    /// Stands the player so that its target is cell (x, z), facing +z.
    void aim_at(int x, int z) {
        player().set_position({x + 0.3f, -0.05f, z - 2.7f});
        player().set_euler_angles({0, 0, 0});
        game.run_for(0.05);
        const glm::vec3 cell = MissionBuildingCubesController::target_cell(player());
        ASSERT_EQ(cell.x, x);
        ASSERT_EQ(cell.z, z);
    }
    /// The take action, once, then long enough for the next one and for what falls to land.
    void take() {
        pc().takeButton();
        game.run_for(1.05);
    }
    void erase() {
        pc().cancelButton();
        game.run_for(1.05);
    }
    std::vector<SceneObject*> cubes() { return game.engine->scene().find_all_with_tag("BuildingCube"); }
    /// Where every cube stands, on the grid; fails for a cube off the grid.
    std::multiset<Place> grid() {
        std::multiset<Place> places;
        for (SceneObject* cube : cubes()) {
            const glm::vec3 p = cube->position();
            const float level = (p.y - 0.95f) / 2;
            EXPECT_NEAR(p.x, std::round(p.x / 2) * 2, 0.05f) << cube->name();
            EXPECT_NEAR(p.z, std::round(p.z / 2) * 2, 0.05f) << cube->name();
            EXPECT_NEAR(level, std::round(level), 0.03f) << cube->name() << " at height " << p.y;
            places.insert({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z)),
                           static_cast<int>(std::lround(level))});
        }
        return places;
    }
    static std::multiset<Place> columns(std::initializer_list<std::tuple<int, int, int>> heights) {
        std::multiset<Place> places;
        for (const auto& [x, z, count] : heights)
            for (int level = 0; level < count; ++level) places.insert({x, z, level});
        return places;
    }

    CityGame game;
    TakeButtonOff* off_before = nullptr;
    MissionBuildingCubesController* site = nullptr;
    glm::vec3 centre{0.0f};
};

TEST_F(Cubes, ThirtyPlacementsAndRemovalsGiveTheGridTheyShould) {
    struct Step {
        int x, z;
        int takes, erases;
    };
    const Step steps[] = {
        {40, 30, 4, 0}, {42, 30, 3, 0}, {44, 30, 2, 0}, {40, 30, 0, 1}, {46, 30, 5, 0}, {46, 30, 0, 2},
        {48, 32, 1, 0}, {42, 30, 0, 3}, {44, 30, 3, 0}, {50, 34, 2, 0}, {48, 32, 0, 1}, {52, 36, 3, 0},
    };
    int done = 0;
    for (const Step& s : steps) {
        aim_at(s.x, s.z);
        for (int k = 0; k < s.takes; ++k) take();
        for (int k = 0; k < s.erases; ++k) erase();
        done += s.takes + s.erases;
    }
    ASSERT_EQ(done, 30);
    game.run_for(2);
    EXPECT_EQ(grid(), columns({{40, 30, 3}, {44, 30, 5}, {46, 30, 3}, {50, 34, 2}, {52, 36, 3}}));
}

TEST_F(Cubes, ATowerOfFiveFallsWhenItsGroundCubeIsErased) {
    aim_at(44, 36);
    for (int k = 0; k < 5; ++k) take();
    game.run_for(2);
    EXPECT_EQ(grid(), columns({{44, 36, 5}}));
    for (SceneObject* cube : cubes()) EXPECT_TRUE(cube->get<Rigidbody>()->isSleeping()) << "put down at rest";
    erase();
    game.run_for(1);
    EXPECT_EQ(grid(), columns({{44, 36, 4}})) << "the four above came down a level";
    // A higher cube is never erased: only the one on the ground.
    EXPECT_EQ(cubes().size(), 4u);
}

TEST_F(Cubes, ThePalettesChoiceIsTheKindPlaced) {
    aim_at(38, 40);
    for (int kind = 0; kind < 8; ++kind) {
        SCOPED_TRACE(kind);
        pc().buildCubeSelected = kind;
        const size_t before = game.spawns_of("BuildingCube_" + std::to_string(kind)).size();
        take();
        EXPECT_EQ(game.spawns_of("BuildingCube_" + std::to_string(kind)).size(), before + 1);
    }
    EXPECT_EQ(grid(), columns({{38, 40, 8}}));
}

TEST_F(Cubes, AFullColumnAndAFullSiteSayNo) {
    aim_at(50, 40);
    for (int k = 0; k < 11; ++k) take();
    EXPECT_EQ(grid(), columns({{50, 40, 11}})) << "eleven levels, up to 20.95";
    EXPECT_TRUE(site->column_full({50, 0, 40}));
    const size_t spawned = game.spawns_of("BuildingCube_0").size();
    take();
    EXPECT_EQ(game.spawns_of("BuildingCube_0").size(), spawned) << "nothing inside the top cube";
    EXPECT_EQ(game.clips_on("MissionBuildingCubes#0").back(), site->refusedAudio.name());
    EXPECT_EQ(cubes().size(), 11u);

    // Fill the site to 300 cubes, in rows on the square: one more is refused.
    const TemplateRef kind = pc().BuildingCube[1];
    for (int k = static_cast<int>(cubes().size()); k < MissionBuildingCubesController::max_cubes; ++k)
        game.engine->scene().spawn(kind, {34.0f + 2 * (k % 12), 0.95f + 2 * (k / 144), 24.0f + 2 * ((k / 12) % 12)},
                                   glm::quat(1, 0, 0, 0));
    game.run_for(1.1);
    ASSERT_EQ(site->cube_count(), MissionBuildingCubesController::max_cubes);
    aim_at(56, 46);
    take();
    EXPECT_EQ(site->cube_count(), MissionBuildingCubesController::max_cubes);
    EXPECT_EQ(game.clips_on("MissionBuildingCubes#0").back(), site->refusedAudio.name());
}

TEST_F(Cubes, NothingIsBuiltAwayFromTheSiteOrOnceTheCycleHasMovedOn) {
    // Twenty units or more from the centre, the keyboard's take and erase do nothing.
    aim_at(44, 34);
    take();
    ASSERT_EQ(cubes().size(), 1u);
    player().set_position(centre + glm::vec3(0, -0.05f, -21));
    game.run_for(0.1);
    pc().takeButton();
    game.run_for(1.1);
    EXPECT_EQ(cubes().size(), 1u);
    EXPECT_FALSE(pc().buildingCubesBarAppear);
    EXPECT_EQ(game.engine->scene().find_with_tag("BuildingCubeTransparent"), nullptr) << "no ghost away from the site";

    // The cycle moves on (a video offer taken): the site stays, quiet, and gives the buttons back.
    aim_at(44, 34);
    EXPECT_TRUE(pc().buildingCubesBarAppear);
    EXPECT_NE(game.engine->scene().find_with_tag("BuildingCubeTransparent"), nullptr);
    player().set_position(centre + glm::vec3(0, -0.05f, -30));
    game.run_for(0.2);
    EXPECT_FALSE(touch().zone_enabled(PlayerControllerStick::ZONE_B)) << "away from the centre: off";
    pc().next_mission();
    game.run_for(0.2);
    ASSERT_NE(pc().action_mission(), ActionMission::BuildingCubes);
    EXPECT_TRUE(touch().zone_enabled(PlayerControllerStick::ZONE_A));
    EXPECT_TRUE(touch().zone_enabled(PlayerControllerStick::ZONE_B)) << "the erase button is back for the HUD";
    aim_at(44, 36);
    take();
    erase();
    EXPECT_EQ(cubes().size(), 1u);
    EXPECT_FALSE(pc().buildingCubesBarAppear);
    EXPECT_EQ(game.engine->scene().find_with_tag("BuildingCubeTransparent"), nullptr);
}

TEST_F(Cubes, TheGhostMarksTheNextCubesPlaceAndFollowsThePlayer) {
    aim_at(40, 42);
    take();
    take();
    game.run_for(0.1);
    SceneObject* ghost = game.engine->scene().find_with_tag("BuildingCubeTransparent");
    ASSERT_NE(ghost, nullptr);
    EXPECT_NEAR(glm::distance(ghost->position(), glm::vec3(40, 4.95f, 42)), 0, 1e-3f) << "on top of the column";
    const size_t ghosts = game.spawns_of("BuildingCubeTransparent").size();
    aim_at(46, 42);
    game.run_for(0.1);
    EXPECT_NEAR(glm::distance(ghost->position(), glm::vec3(46, 0.95f, 42)), 0, 1e-3f);
    EXPECT_EQ(game.spawns_of("BuildingCubeTransparent").size(), ghosts) << "moved, not made anew";
}

TEST_F(Cubes, NothingIsLeftBehindWhenTheGameIsRemoved) {
    aim_at(42, 38);
    take();
    take();
    aim_at(44, 38);
    take();
    ASSERT_EQ(cubes().size(), 3u);
    player().set_position(centre + glm::vec3(0, -0.05f, -30));
    game.run_for(0.2);
    aim_at(46, 38);
    ASSERT_NE(game.engine->scene().find_with_tag("BuildingCubeTransparent"), nullptr);
    pc().start_chosen_level(index_of(ShapeMission::Sphere));  // the level chooser removes every mission
    game.run_for(0.2);
    EXPECT_EQ(game.engine->scene().find_with_tag("missionBuildingCubes"), nullptr);
    EXPECT_TRUE(cubes().empty());
    EXPECT_EQ(game.engine->scene().find_with_tag("BuildingCubeTransparent"), nullptr);
    EXPECT_FALSE(pc().buildingCubesBarAppear);
    EXPECT_TRUE(touch().zone_enabled(PlayerControllerStick::ZONE_A));
    EXPECT_TRUE(touch().zone_enabled(PlayerControllerStick::ZONE_B));
}

TEST_F(Cubes, AtTheSiteTheTakeAndEraseButtonsStayUsableWhateverElseWritesThem) {
    // The cube net's side is gone but still registered (the registry is not cleared for this
    // mission): the player's own step writes the take button off in every physics step; two
    // other games want it off too.
    SceneObject& side = game.engine->scene().create("GoneSide");
    if (pc().pushSphere.empty()) pc().pushSphere.emplace_back();
    pc().pushSphere[0] = SceneRef(&side);
    pc().pushSphereNum = 1;
    game.engine->scene().destroy(side);
    off_before->set_enabled(true);
    game.engine->scene().create("OtherGameAfter").add<TakeButtonOff>();
    aim_at(44, 40);
    touch().script_zone(PlayerControllerStick::ZONE_A, true, false);
    int frames_off = 0;
    const double end = game.engine->clock().unscaled_s() + 3.5;
    while (game.engine->clock().unscaled_s() < end) {
        game.engine->frame();
        if (!touch().zone_enabled(PlayerControllerStick::ZONE_A) || !touch().zone_enabled(PlayerControllerStick::ZONE_B))
            ++frames_off;
    }
    touch().script_zone(PlayerControllerStick::ZONE_A, false, true);
    game.run_for(0.1);
    EXPECT_EQ(frames_off, 0);
    EXPECT_GE(cubes().size(), 3u) << "a cube a second while held";
    // Held, the erase button clears the column's ground cubes one after another as they land.
    touch().script_zone(PlayerControllerStick::ZONE_B, true, false);
    game.run_for(5);
    touch().script_zone(PlayerControllerStick::ZONE_B, false, true);
    EXPECT_TRUE(cubes().empty());
}

}  // namespace
}  // namespace st::test
