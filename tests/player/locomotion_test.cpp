// Walking, turning and the retreats from the keyboard, on the street: per-frame rates, the
// axis edges, the order of the keyboard steps, the shooter cameras' yaw limits.
#include <gtest/gtest.h>

#include "street_game.hpp"
#include "platform/scene/euler.hpp"

namespace st::test {
namespace {

/// A spawned player standing still, facing +Z at a clear spot, with no mission about.
class Locomotion : public ::testing::Test {
protected:
    void SetUp() override {
        game.run_past_intro();
        player = game.player_object();
        // A fatal failure in SetUp skips the test body, so no test goes on with a null player.
        ASSERT_NE(player, nullptr);
        pc = &game.player();
        place({-3.76f, -0.05f, 2.68f}, 0);
    }
    // Sets the yaw along with the position, so a turn made by one case does not carry into the
    // next.
    void place(glm::vec3 at, float yaw) {
        player->set_position(at);
        player->set_rotation(yaw_rotation(yaw));
    }
    /// Runs one frame and answers how far the avatar moved in it, in its starting forward.
    float step() {
        const glm::vec3 before = player->position();
        // Taken before the frame, since the frame may turn the avatar. Only movement along this
        // direction counts: backing away is negative and a sideways slip is not seen.
        const glm::vec3 forward = player->forward();
        game.engine->frame();
        return glm::dot(player->position() - before, forward);
    }
    float speed_parameter() { return player->get<Animator>()->GetFloat("Speed_f"); }
    Input& input() { return game.engine->input(); }

    StreetGame game;
    SceneObject* player = nullptr;
    PlayerController* pc = nullptr;
};

TEST_F(Locomotion, AxesWalkAndTurnAtTheirPerFrameRatesWithTheirEdges) {
    struct Case {
        float vertical, horizontal;
        float moved;       // × speed, per frame
        float speed_f;     // × speed
        float turned;      // × rotateSpeed, degrees per frame
    };
    // An axis of exactly 0.2 is still at rest. At 0.21 the avatar moves 2 × 0.21 = 0.42 times its
    // speed with the parameter at 1; at 0.6 it moves 1.2 times with the parameter at 4. The
    // movement scales with the axis while the parameter jumps between steps, and it stays positive
    // when backing.
    const Case cases[] = {
        {0.2f, 0, 0, 0, 0},      {0.21f, 0, 0.42f, 1, 0}, {0.6f, 0, 1.2f, 4, 0},  {1, 0, 2, 4, 0},
        {-0.2f, 0, 0, 0, 0},     {-0.5f, 0, -1, 1, 0},    {0, 0.2f, 0, 0, 0},     {0, -0.2f, 0, 0, 0},
        {0, 0.5f, 0, 0, 0.5f},   {0, -1, 0, 0, -1},
    };
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << "vertical " << c.vertical << ", horizontal " << c.horizontal);
        place({-3.76f, -0.05f, 2.68f}, 0);
        input().set_axis(Axis::Vertical, c.vertical);
        input().set_axis(Axis::Horizontal, c.horizontal);
        const float yaw_before = player->euler_angles().y;
        const float moved = step();
        EXPECT_NEAR(moved, c.moved * pc->speed, 1e-4f);
        EXPECT_NEAR(speed_parameter(), c.speed_f * pc->speed, 1e-6f);
        // A left turn from yaw 0 can read as an angle just under 360; the signed difference lets
        // it compare with a small negative turn.
        EXPECT_NEAR(signed_degrees(player->euler_angles().y - yaw_before), c.turned * pc->rotateSpeed, 1e-3f);
    }
}

TEST_F(Locomotion, ArrowKeysWalkRunAndTurn) {
    struct Case {
        Key key;
        bool shift;
        float moved, speed_f, turned;
    };
    // An arrow moves at 1 times the speed where a full axis gives 2, and Shift raises both the
    // movement and the parameter to 4.
    const Case cases[] = {{Key::Up, false, 1, 1, 0}, {Key::Up, true, 4, 4, 0}, {Key::Down, false, -1, 1, 0},
                          {Key::Left, false, 0, 0, -1}, {Key::Right, false, 0, 0, 1}};
    for (Case c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        place({-3.76f, -0.05f, 2.68f}, 0);
        input().set_key(c.key, true);
        input().set_key(Key::LeftShift, c.shift);
        const float yaw_before = player->euler_angles().y;
        EXPECT_NEAR(step(), c.moved * pc->speed, 1e-4f);
        EXPECT_NEAR(speed_parameter(), c.speed_f * pc->speed, 1e-6f);
        EXPECT_NEAR(signed_degrees(player->euler_angles().y - yaw_before), c.turned * pc->rotateSpeed, 1e-3f);
        // A key left down would add to the next case: Up still held would cancel the step back.
        input().set_key(c.key, false);
        input().set_key(Key::LeftShift, false);
    }
}

TEST_F(Locomotion, AxisAndUpArrowTogetherMoveTwiceAndTheArrowSetsTheSpeed) {
    input().set_axis(Axis::Vertical, 1);
    input().set_key(Key::Up, true);
    // The full axis gives 2 times the speed and the arrow adds 1, so 3 in one frame. The axis
    // alone would have set the parameter to 4 times the speed; the arrow's 1 overwrites it.
    EXPECT_NEAR(step(), 2 * pc->speed + pc->speed, 1e-4f);
    EXPECT_NEAR(speed_parameter(), pc->speed, 1e-6f) << "the up-arrow step came last";
}

TEST_F(Locomotion, WasdFeedsTheAxesSmoothedAndTheArrowsDoNot) {
    input().set_key(Key::W, true);
    game.run_for(0.05);
    const float early = input().axis(Axis::Vertical);
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 1) << "glides towards 1";
    game.run_for(1);
    EXPECT_FLOAT_EQ(input().axis(Axis::Vertical), 1);
    input().set_key(Key::W, false);
    input().set_key(Key::S, true);
    // One frame after the switch from W to S the axis may no longer be above 0; gliding down from
    // 1 would leave it there.
    game.engine->frame();
    EXPECT_LE(input().axis(Axis::Vertical), 0) << "reversing snaps through zero";
    input().set_key(Key::S, false);
    input().set_key(Key::Up, true);
    // Half a second lets the axis settle after S is let go. Had the Up arrow fed it, it would have
    // risen instead.
    game.run_for(0.5);
    EXPECT_FLOAT_EQ(input().axis(Axis::Vertical), 0);
}

TEST_F(Locomotion, TheKeyboardStillWalksWhilePaused) {
    // The step is per frame and not scaled by game time, so a time scale of 0 leaves it whole.
    game.engine->clock().set_time_scale(0);
    input().set_key(Key::Up, true);
    EXPECT_NEAR(step(), pc->speed, 1e-4f);
}

TEST_F(Locomotion, EscapeQuits) {
    input().set_key(Key::Escape, true);
    game.engine->frame();
    EXPECT_TRUE(game.engine->quit_requested());
    EXPECT_FALSE(game.events_of("quit").empty());
}

TEST_F(Locomotion, EachRetreatBacksAwayToItsDistanceAndStands) {
    struct Case {
        const char* label;
        bool PlayerController::*flag;
        SceneRef PlayerController::*place;
        float distance, speed_factor;
        bool flag_stays;
    };
    // The shapes and bowling flags stay set once the distance is reached and keep holding the
    // avatar there; the marbles flag drops by itself.
    const Case cases[] = {
        {"shapes", &PlayerController::autopilot, &PlayerController::missionPlaceShapes3D, 10, 2, true},
        {"bowling", &PlayerController::autopilotBowling, &PlayerController::missionPlaceBowling, 3.5f, 1, true},
        {"marbles", &PlayerController::autopilotGulot, &PlayerController::missionPlaceGulot, 3.5f, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SceneObject* where = (pc->*c.place).get();
        ASSERT_NE(where, nullptr);
        // Facing the place, a little inside the limit.
        place(where->position() - glm::vec3(0, 0, c.distance - 1), 0);
        pc->*c.flag = true;
        input().set_key(Key::Up, true);  // ignored while retreating
        // If the held Up key counted, the shapes retreat would show -2 + 1 = -1 times the speed.
        EXPECT_NEAR(step(), -c.speed_factor * pc->speed, 1e-4f);
        EXPECT_NEAR(speed_parameter(), c.speed_factor * pc->speed, 1e-6f);
        // The cap of 400 frames makes a stuck retreat fail the next check instead of looping for
        // ever.
        for (int i = 0; i < 400 && glm::distance(player->position(), where->position()) < c.distance; ++i) step();
        EXPECT_GE(glm::distance(player->position(), where->position()), c.distance);
        // Up is still held, so a retreat that let go before this frame would show as a step
        // forward.
        EXPECT_NEAR(step(), 0, 1e-6f) << "stands at the limit";
        EXPECT_EQ(speed_parameter(), 0);
        EXPECT_EQ(pc->*c.flag, c.flag_stays);
        input().set_key(Key::Up, false);
        // Two of the flags stay set by themselves and would go on steering the avatar in the next
        // case.
        pc->*c.flag = false;
    }
}

TEST_F(Locomotion, TheMarblesRetreatGivesTheMainCameraBack) {
    SceneObject* place_object = pc->missionPlaceGulot.get();
    ASSERT_NE(place_object, nullptr);
    pc->setCameraGulotShooter(pc->cameraZoomBowling);  // any camera template serves
    ASSERT_TRUE(pc->cameraGulotShooter.alive());
    // Sets up the state of a throw in progress, with the main camera off and the switch flag on,
    // so that the end of the retreat has something to undo.
    pc->cameraMain->object().set_active(false);
    pc->switchToShooterCamera = true;
    // Starting 3.45 units away, 0.05 inside the limit, lets the retreat end within the 10 frames
    // allowed.
    place(place_object->position() - glm::vec3(0, 0, 3.5f - 0.05f), 0);
    pc->autopilotGulot = true;
    for (int i = 0; i < 10 && pc->autopilotGulot; ++i) game.engine->frame();
    EXPECT_FALSE(pc->autopilotGulot);
    EXPECT_FALSE(pc->cameraGulotShooter.alive());
    EXPECT_TRUE(pc->cameraMain->object().active());
    EXPECT_FALSE(pc->switchToShooterCamera);
}

TEST_F(Locomotion, ShooterCamerasTurnWithinTheirYawLimits) {
    pc->rotateSpeed = 10;  // a step of 2 degrees
    pc->setCameraBowlingShooter(pc->cameraZoomBowling);
    SceneObject* bowling = pc->cameraBowlingShooter.get();
    ASSERT_NE(bowling, nullptr);
    // One step left from 66 gives 64, and from there the limit blocks the next. It is tested
    // before the step and only against turning further out, so a step right brings the camera back
    // to 66.
    bowling->set_euler_angles({0, 66, 0});
    input().set_key(Key::Left, true);
    EXPECT_NEAR(step(), 0, 1e-6f) << "the avatar does not walk or turn";
    EXPECT_NEAR(bowling->euler_angles().y, 64, 1e-3f);
    game.run_for(0.5);
    EXPECT_NEAR(bowling->euler_angles().y, 64, 1e-3f) << "further left does nothing";
    input().set_key(Key::Left, false);
    input().set_key(Key::Right, true);
    game.engine->frame();
    EXPECT_NEAR(bowling->euler_angles().y, 66, 1e-3f);
    input().set_key(Key::Right, false);

    // With both set, the bowling camera is the one turned.
    pc->setCameraGulotShooter(pc->cameraZoomBowling);
    SceneObject* marbles = pc->cameraGulotShooter.get();
    marbles->set_euler_angles({0, 180, 0});
    // The full axis turns by the same 2 degrees as a key, from 66 to 68, while the marbles camera
    // keeps its 180.
    input().set_axis(Axis::Horizontal, 1);
    game.engine->frame();
    EXPECT_NEAR(bowling->euler_angles().y, 68, 1e-3f);
    EXPECT_NEAR(marbles->euler_angles().y, 180, 1e-3f);
    // The marbles camera alone: limits 90..270, tested before the step.
    game.engine->scene().destroy(*bowling);
    // 269 is still inside the limit of 270, so one more step is allowed and overshoots to 271; the
    // next frame finds it outside and stops. The axis has stayed at 1 since the step above.
    marbles->set_euler_angles({0, 269, 0});
    game.engine->frame();
    EXPECT_NEAR(marbles->euler_angles().y, 271, 1e-3f);
    game.engine->frame();
    EXPECT_NEAR(marbles->euler_angles().y, 271, 1e-3f);
}

TEST_F(Locomotion, FootstepLoopsFollowTheSpeedGiven) {
    struct Case {
        float speed;
        bool autopilot;
        bool walking_muted, running_muted;
    };
    // 0.1 is still silent, 0.15 plays the walking loop and 1 the running loop, never both; on
    // autopilot both stay muted at any of these speeds. The first entry names Case so that the
    // plain braces after it can take its type.
    for (Case c : {Case{0.15f, false, false, true}, {1, false, true, false}, {0.1f, false, true, true},
                   {0, false, true, true}, {0.15f, true, true, true}, {1, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.speed << (c.autopilot ? " on autopilot" : ""));
        pc->autopilot = c.autopilot;
        pc->set_walk_run_audio(c.speed);
        EXPECT_EQ(pc->audioSource[1]->mute, c.walking_muted);
        EXPECT_EQ(pc->audioSource[2]->mute, c.running_muted);
    }
    pc->autopilot = false;
    // The keyboard never touches them.
    pc->set_walk_run_audio(0);
    input().set_key(Key::Up, true);
    game.run_for(0.5);
    EXPECT_TRUE(pc->audioSource[1]->mute);
    EXPECT_TRUE(pc->audioSource[2]->mute);
}

TEST_F(Locomotion, FrontAndBackCamerasSwap) {
    // The game starts on the back camera, so the first switch goes to the front and the second
    // returns.
    EXPECT_EQ(pc->getCameraMain(), pc->cameraBack.get());
    pc->switchCameraFrontBack();
    EXPECT_TRUE(pc->camFrontEnabled);
    EXPECT_EQ(pc->cameraMain.get(), pc->cameraFront.get());
    EXPECT_FALSE(pc->cameraBack->object().active());
    EXPECT_EQ(pc->getCameraMain(), pc->cameraFront.get());
    pc->switchCameraFrontBack();
    EXPECT_EQ(pc->cameraMain.get(), pc->cameraBack.get());
    EXPECT_TRUE(pc->cameraBack->object().active());
    // The bowling shooter camera switches the main camera off: none answers.
    pc->setCameraBowlingShooter(pc->cameraZoomBowling);
    // Callers of getCameraMain have to expect null while a shooter camera is in use.
    EXPECT_EQ(pc->getCameraMain(), nullptr);
}

}  // namespace
}  // namespace st::test
