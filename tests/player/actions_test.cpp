// The take and erase actions: the rate limit across every caller, the erase action's flags, the
// cube-building cells.
#include <gtest/gtest.h>

#include "street_game.hpp"
#include "platform/scene/euler.hpp"
#include "player/take_targets.hpp"
#include "test_components.hpp"

namespace st::test {
namespace {


class Actions : public ::testing::Test {
protected:
    void SetUp() override {
        game.run_past_intro();
        pc = &game.player();
        player = game.player_object();
        player->set_position({-3.76f, -0.05f, 2.68f});
        player->set_rotation(yaw_rotation(0));
        SceneObject& side_object = game.engine->scene().create("Side");
        side_object.set_position(player->position() + glm::vec3(0, 0, 1));
        side = side_object.add<CountingSide>();
        pc->pushSphere = {SceneRef(&side_object)};
        pc->pushSphereNum = 1;
    }
    StreetGame game;
    PlayerController* pc = nullptr;
    SceneObject* player = nullptr;
    CountingSide* side = nullptr;
};

TEST_F(Actions, OneTakeASecondAcrossEveryCaller) {
    Input& input = game.engine->input();
    input.set_key(Key::LeftCtrl, true);   // every frame while held
    input.set_button(Button::Fire3, true);  // once
    pc->takeButton();                     // a direct caller in the same frame
    EXPECT_EQ(side->lifts, 1);
    game.engine->frame();
    game.engine->frame();
    EXPECT_EQ(side->lifts, 1) << "a second take within 1 s does nothing, also for the sides";
    game.run_for(1.0);
    EXPECT_EQ(side->lifts, 2);
    game.run_for(3.0);
    EXPECT_EQ(side->lifts, 5) << "held Ctrl: one accepted take per second";
}

TEST_F(Actions, TheRateLimitCountsGameTimeAndSoHoldsWhilePaused) {
    pc->takeButton();
    game.engine->clock().set_time_scale(0);
    game.engine->input().set_key(Key::RightCtrl, true);
    game.run_for(5);
    EXPECT_EQ(side->lifts, 1);
}

TEST_F(Actions, OnlyTheSidesStepRunsBeforeAnyActionMissionAndFarSidesAreNotLifted) {
    pc->current_action_mission = -1;
    pc->takeButton();
    EXPECT_EQ(side->lifts, 1);
    side->object().set_position(player->position() + glm::vec3(0, 0, 2));  // 2 units: not within
    game.run_for(1.1);
    pc->takeButton();
    EXPECT_EQ(side->lifts, 1);
    game.engine->scene().destroy(side->object());
    game.run_for(1.1);
    pc->takeButton();  // a destroyed side is passed over
}

TEST_F(Actions, EraseClosesEveryMessageMapAndChooserWithoutRateLimit) {
    bool PlayerController::*flags[] = {
        &PlayerController::newMissionMessageButtonAppear, &PlayerController::newActionMissionMessageButtonAppear,
        &PlayerController::watchMovieMessageButtonAppear, &PlayerController::newMissionMapAppear,
        &PlayerController::newMissionActionMapAppear,     &PlayerController::newMissionActionPyramidMapAppear,
        &PlayerController::newMissionActionPrismMapAppear};
    for (int round = 0; round < 2; ++round) {
        for (auto f : flags) pc->*f = true;
        game.shell().levelChooserAppear = true;
        game.shell().avatarChooserAppear = true;
        game.shell().languageChooserAppear = true;
        pc->cancelButton();
        for (auto f : flags) EXPECT_FALSE(pc->*f);
        EXPECT_FALSE(game.shell().levelChooserAppear);
        EXPECT_FALSE(game.shell().avatarChooserAppear);
        EXPECT_TRUE(game.shell().languageChooserAppear) << "not the erase action's";
    }
}

TEST_F(Actions, CubesArePlacedAheadInEvenCellsStackedAndRemovedOnlyAtGroundLevel) {
    pc->current_action_mission = 6;
    pc->pushSphereNum = 0;
    player->set_position({3.9f, -0.05f, -3.9f});  // facing +Z: 3 ahead is z = -0.9
    pc->takeButton();
    std::vector<SceneObject*> cubes = game.engine->scene().find_all_with_tag("BuildingCube");
    ASSERT_EQ(cubes.size(), 1u);
    EXPECT_NEAR(cubes[0]->position().x, 2, 1e-4f);
    EXPECT_NEAR(cubes[0]->position().z, 0, 1e-4f) << "snapped toward zero";
    EXPECT_NEAR(cubes[0]->position().y, 0.95f, 1e-4f);
    game.run_for(1.1);
    pc->takeButton();
    cubes = game.engine->scene().find_all_with_tag("BuildingCube");
    ASSERT_EQ(cubes.size(), 2u);
    EXPECT_NEAR(cubes[1]->position().y, 2.95f, 1e-4f) << "one level above the column's top";

    pc->cancelButton();
    game.engine->frame();
    cubes = game.engine->scene().find_all_with_tag("BuildingCube");
    ASSERT_EQ(cubes.size(), 1u);
    EXPECT_NEAR(cubes[0]->position().y, 2.95f, 1e-4f);
    pc->cancelButton();
    EXPECT_EQ(game.engine->scene().find_all_with_tag("BuildingCube").size(), 1u) << "higher cubes are never erased";

    pc->current_action_mission = 5;
    game.run_for(1.1);
    pc->takeButton();
    EXPECT_EQ(game.engine->scene().find_all_with_tag("BuildingCube").size(), 1u) << "cubes only while building";
}

}  // namespace
}  // namespace st::test
