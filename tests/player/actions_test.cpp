// The take and erase actions: the rate limit across every caller, the erase action's flags, the
// cube-building site routing.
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
        // One unit ahead is within reach of the take; a later test puts the side at 2 units, which
        // is not.
        side_object.set_position(player->position() + glm::vec3(0, 0, 1));
        side = side_object.add<CountingSide>();
        pc->pushSphere = {SceneRef(&side_object)};
        // The count is set by hand beside the list and has to match it.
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
    // The direct call lifts at once. The held key and the button are read in the next frame and
    // find the second already taken.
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
    // With the game clock standing still, 5 s of frames never reach the 1 s the limit waits for,
    // though the key is held throughout.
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
    // Waiting 1.1 s lets the rate limit run out, so only the distance can be what stops the lift.
    game.run_for(1.1);
    pc->takeButton();
    EXPECT_EQ(side->lifts, 1);
    // The player still holds the reference and a count of 1, so the next take meets a dead entry.
    // The test's own pointer to the side dangles from here and is not read again.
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
    // The second round follows with no time passed, so an erase that shared the take's one-second
    // limit would leave the flags set.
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

TEST_F(Actions, TheTakeBuildsNothingItselfWhereNoCubeSiteStands) {
    // The building game's site places the cubes; the take and erase actions only route to it.
    pc->current_action_mission = index_of(ActionMission::BuildingCubes);
    // With no sides to lift, the take is left with the mission's own step.
    pc->pushSphereNum = 0;
    for (SceneObject* site : game.engine->scene().find_all_with_tag("missionBuildingCubes"))
        game.engine->scene().destroy(*site);
    // One frame lets the destroyed sites go before the actions look for them.
    game.engine->frame();
    pc->takeButton();
    pc->cancelButton();
    game.engine->frame();
    EXPECT_TRUE(game.engine->scene().find_all_with_tag("BuildingCube").empty());
}

}  // namespace
}  // namespace st::test
