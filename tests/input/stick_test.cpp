// The touch-control adapter on the real city: the stick's walking, turning and footsteps, the
// zones' actions, the pause toggle, and the missions' switching of the zones.
#include <gtest/gtest.h>

#include "../scenario/city_game.hpp"
#include "input/player_controller_stick.hpp"
#include "platform/runner/script.hpp"
#include "platform/runner/script_player.hpp"
#include "platform/scene/euler.hpp"
#include "platform/touch/touch_controls.hpp"
#include "player/take_targets.hpp"
#include "../player/test_components.hpp"

namespace st::test {
namespace {


// Loads the whole city, feeds the touch controls scripted sticks and zones or raw pointer events,
// and checks what the following frames do to the player, its footsteps, its cameras and the pause
// state. The scripted calls and pushed pointers merely set up input; an engine frame has to run
// before the controls and the adapter act on it. So a test first places the player, then sets the
// input, then steps the game and reads the result. A scripted stick stays in force until it is
// replaced or released, and a scripted press holds its zone in the same way, while a tap is spent
// after one frame.
class Stick : public ::testing::Test {
protected:
    // Each pointer here is reached through the one before it, so a null ends the set-up at that
    // point; a fatal failure in SetUp also makes gtest skip the test body, which can therefore use
    // the pointers without checks.
    void SetUp() override {
        game.run_until(7.2);  // the controls come with the adapter's first update
        player = game.player_object();
        ASSERT_NE(player, nullptr);
        pc = &game.player();
        adapter = player->get<PlayerControllerStick>();
        ASSERT_NE(adapter, nullptr);
        touch = adapter->controls();
        ASSERT_NE(touch, nullptr);
        stand();
    }
    // Puts the player back on one fixed spot with yaw 0. Tests that measure movement over several
    // cases call it before each, so that steps and turns do not add up.
    void stand() {
        player->set_position({-3.76f, -0.05f, 2.68f});
        player->set_rotation(yaw_rotation(0));
    }
    struct Step {
        float forward;  // moved along the starting forward
        float turned;   // degrees
    };
    // Runs one engine frame and measures it along the forward taken before the frame, so a turn in
    // the same frame does not bend the axis. The dot product makes a step backwards negative and
    // drops sideways or vertical drift. The yaw difference goes through signed_degrees because a
    // left turn from yaw 0 has to compare as -2.25, not as 357.75.
    Step frame() {
        const glm::vec3 before = player->position(), forward = player->forward();
        const float yaw = player->euler_angles().y;
        game.engine->frame();
        return {glm::dot(player->position() - before, forward), signed_degrees(player->euler_angles().y - yaw)};
    }
    bool walking_muted() { return pc->audioSource[1]->mute; }
    bool running_muted() { return pc->audioSource[2]->mute; }

    // Owns the engine and scene that the raw pointers below point into; they own nothing and are
    // valid only as long as their objects live.
    CityGame game;
    SceneObject* player = nullptr;
    PlayerController* pc = nullptr;
    PlayerControllerStick* adapter = nullptr;
    TouchControls* touch = nullptr;
};

TEST_F(Stick, DirectionsAndTiltsMoveAndTurnAsGiven) {
    struct Case {
        float angle, tilt;
        float forward, turned;  // per frame
    };
    // The turn is the angle over 20 whatever the tilt: 90 gives 4.5 degrees, -45 gives -2.25.
    // Forward steps are tilt * 0.75 / 3, so full tilt gives 0.25. Backward steps are tilt / 7, and
    // there the turn counts from straight down: 135 is 45 away from 180, hence 45 / 20 = 2.25. The
    // 0.31 and 0.3 pair pins the walking threshold, since exactly 0.3 turns without a step.
    const Case cases[] = {
        {180, 0.5f, -0.5f / 7, 0},       {135, 1, -1.0f / 7, 45.0f / 20},  {-135, 1, -1.0f / 7, -45.0f / 20},
        {90, 0.31f, 0.31f * 0.75f / 3, 4.5f}, {90, 0.3f, 0, 4.5f},         {0, 1, 0.25f, 0},
        {-45, 0.5f, 0.5f * 0.75f / 3, -2.25f},
    };
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << ", tilt " << c.tilt);
        stand();
        touch->script_stick(c.angle, c.tilt);
        const Step s = frame();
        EXPECT_NEAR(s.forward, c.forward, 1e-4f);
        EXPECT_NEAR(s.turned, c.turned, 1e-3f);
    }
}

TEST_F(Stick, FootstepLoopsFollowTheStick) {
    struct Case {
        float angle, tilt;
        bool walking_muted, running_muted;
    };
    // In order: each case starts from the loops the one before left.
    const Case cases[] = {
        {0, 0.5f, false, true},   // walking
        {0, 0.7f, true, false},   // running
        {0, 0.25f, true, false},  // 0.2..0.3 only turns: the loops keep their state
        {0, 0.1f, true, true},    // below 0.2 in any direction: silence
        {-135, 1, false, true},   // lower left: the walking loop
        {135, 1, false, true},    // lower right: not changed by this branch
    };
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << ", tilt " << c.tilt);
        touch->script_stick(c.angle, c.tilt);
        game.engine->frame();
        EXPECT_EQ(walking_muted(), c.walking_muted);
        EXPECT_EQ(running_muted(), c.running_muted);
    }
    // The last case left the walking loop sounding, so silence here is the work of the release and
    // not a leftover state.
    touch->script_stick_release();
    game.engine->frame();
    EXPECT_TRUE(walking_muted());
    EXPECT_TRUE(running_muted());
}

TEST_F(Stick, TheStickDrivesTheAnimationWhileHeld) {
    touch->script_stick(0, 0.8f);
    game.engine->frame();
    // 0.75 * 0.8 = 0.6, read through both accessors: the keyboard's 0 must not replace the stick's
    // value in either while the stick is held.
    EXPECT_NEAR(player->get<Animator>()->GetFloat("Speed_f"), 0.75f * 0.8f, 1e-6f);
    EXPECT_NEAR(player->get<Animator>()->sampled_float("Speed_f"), 0.75f * 0.8f, 1e-6f);
    touch->script_stick_release();
    game.engine->frame();
    EXPECT_EQ(player->get<Animator>()->GetFloat("Speed_f"), 0) << "the keyboard's 0 once the stick is let go";
}

TEST_F(Stick, WithTheBowlingCameraTheStickTurnsItUpToItsLimit) {
    pc->setCameraBowlingShooter(pc->cameraZoomBowling);
    SceneObject* camera = pc->cameraBowlingShooter.get();
    // Starts 15 degrees short of the limit of 115, which leaves room to see a single one-degree
    // step before the stop is tested.
    camera->set_euler_angles({0, 100, 0});
    touch->script_stick(70, 1);
    const Step s = frame();
    // The stick at 70 degrees and full tilt would otherwise walk and turn the player; with this
    // camera in view it must do neither.
    EXPECT_NEAR(s.forward, 0, 1e-6f);
    EXPECT_NEAR(s.turned, 0, 1e-6f);
    EXPECT_NEAR(camera->euler_angles().y, 101, 1e-3f);
    // The stick is still held, so the camera goes on from 101. The limit is tested before a step
    // is added, which is why the end may lie anywhere from 115 up to, but not including, 116.
    game.run_for(1);
    EXPECT_GE(camera->euler_angles().y, 115);
    EXPECT_LT(camera->euler_angles().y, 116) << "stops one step past the limit at most";
}

TEST_F(Stick, TheTakeZoneHeldTakesEveryFrameAndTheRateLimitLetsOneASecondThrough) {
    SceneObject& side_object = game.engine->scene().create("Side");
    side_object.set_position(player->position() + glm::vec3(0, 0, 1));
    auto* side = side_object.add<CountingSide>();
    // The list and its count are separate fields and have to be set together; here they stand in
    // for the player having come near the side.
    pc->pushSphere = {SceneRef(&side_object)};
    pc->pushSphereNum = 1;
    touch->script_zone(PlayerControllerStick::ZONE_A, true, false);
    game.run_for(3.5);
    // Held for 3.5 s at one lift a second: the first comes at once, the others after about 1, 2
    // and 3 s, which makes 4.
    EXPECT_EQ(side->lifts, 4);
}

TEST_F(Stick, TheCameraZoneSwitchesOncePerTap) {
    // The arguments are the zone, whether it is pressed and whether it was tapped. The half second
    // covers many frames, so a tap that outlived its frame would flip the camera back and forth.
    touch->script_zone(PlayerControllerStick::ZONE_CAMERA, true, true);
    game.run_for(0.5);
    EXPECT_TRUE(pc->camFrontEnabled);
    touch->script_zone(PlayerControllerStick::ZONE_CAMERA, true, false);  // held: no tap yet
    game.run_for(0.5);
    EXPECT_TRUE(pc->camFrontEnabled);
    touch->script_zone(PlayerControllerStick::ZONE_CAMERA, false, true);
    game.engine->frame();
    EXPECT_FALSE(pc->camFrontEnabled);
}

TEST_F(Stick, ThePauseZoneTappedTwiceLeavesTheGameRunningAndTheStickDeadWhilePaused) {
    touch->script_zone(PlayerControllerStick::ZONE_PAUSE, true, true);
    game.engine->frame();
    EXPECT_TRUE(pc->paused);
    EXPECT_EQ(game.engine->clock().time_scale(), 0);
    touch->script_stick(0, 1);
    const Step s = frame();
    EXPECT_EQ(s.forward, 0) << "the stick does nothing while paused";
    // This tap has to work with the time scale at 0, so the adapter must go on reading the zones
    // while game time stands still.
    touch->script_zone(PlayerControllerStick::ZONE_PAUSE, true, true);
    game.engine->frame();
    EXPECT_FALSE(pc->paused);
    // The player and the adapter hold a paused flag each, and both must agree with the clock after
    // the second tap.
    EXPECT_FALSE(adapter->paused);
    EXPECT_EQ(game.engine->clock().time_scale(), 1);
}

TEST_F(Stick, AZoneSwitchedOffTakesNoActionAndBeforeTheControlsExistNothingHappens) {
    adapter->enableTakeButton(false);
    EXPECT_FALSE(adapter->TakeButtonEnabled);
    // Serves as the witness of a take: it stays exactly equal as long as none happens and grows
    // when one does.
    const float take_time = pc->take_time;
    touch->script_zone(PlayerControllerStick::ZONE_A, true, false);
    game.run_for(2);
    EXPECT_EQ(pc->take_time, take_time);
    // The zone is still held from the script call above, so switching it on is enough for a take
    // in the very next frame, without a new press.
    adapter->enableTakeButton(true);
    game.engine->frame();
    EXPECT_GT(pc->take_time, take_time);

    // With the controls gone, a request to switch the button off is dropped and the flag keeps its
    // old value. The adapter's next update notices the loss and spawns them again.
    game.engine->scene().destroy(adapter->ctrl);
    adapter->enableTakeButton(false);  // no controller this moment: no effect
    EXPECT_TRUE(adapter->TakeButtonEnabled);
    game.engine->frame();
    EXPECT_TRUE(adapter->ctrl.alive()) << "found missing, spawned again";
}

TEST_F(Stick, LosingTheFocusPausesUnlessOnAutopilotOrPausedAlready) {
    struct Case {
        bool autopilot, paused_before, paused_after;
    };
    for (Case c : {Case{false, false, true}, {true, false, false}, {false, true, true}}) {
        SCOPED_TRACE(testing::Message() << "autopilot " << c.autopilot << ", paused " << c.paused_before);
        // The cases share one game, so each begins with the pause state the previous one left.
        // toggle_pause flips rather than sets, hence the comparison first.
        if (adapter->paused != c.paused_before) adapter->toggle_pause();
        adapter->autopilot = c.autopilot;
        game.engine->scene().broadcast_focus(false);
        EXPECT_EQ(adapter->paused, c.paused_after);
        EXPECT_EQ(game.engine->clock().time_scale(), c.paused_after ? 0 : 1);
        game.engine->scene().broadcast_focus(true);  // coming back does not unpause
        EXPECT_EQ(adapter->paused, c.paused_after);
        // Cleared so that the next case can bring the pause to its starting state with the
        // autopilot off.
        adapter->autopilot = false;
    }
}

TEST_F(Stick, OnAutopilotTheAdapterDoesNothingAtAll) {
    adapter->autopilot = true;
    touch->script_stick(0, 1);
    touch->script_zone(PlayerControllerStick::ZONE_PAUSE, true, true);
    const Step s = frame();
    EXPECT_EQ(s.forward, 0);
    EXPECT_FALSE(pc->paused);
}

// --- the touch package itself ------------------------------------------------------------------

TEST_F(Stick, FingersPressAndTapZonesAndTheStickReadsAngleAndTilt) {
    Input& input = game.engine->input();
    // The rectangle is x, y, width, height, so half of z and w added to the corner gives the
    // zone's centre.
    const glm::vec4 take = touch->zone_rect_pixels(PlayerControllerStick::ZONE_A);
    const float tx = take.x + take.z / 2, ty = take.y + take.w / 2;
    input.push_pointer({PointerEvent::Type::Down, 1, tx, ty});
    game.engine->frame();
    EXPECT_TRUE(touch->zone_pressed(0));
    EXPECT_FALSE(touch->zone_tapped(0));
    input.push_pointer({PointerEvent::Type::Up, 1, tx, ty});
    game.engine->frame();
    EXPECT_FALSE(touch->zone_pressed(0));
    EXPECT_TRUE(touch->zone_tapped(0));
    game.engine->frame();
    EXPECT_FALSE(touch->zone_tapped(0)) << "a tap lasts one frame";

    // Released outside the zone: no tap.
    input.push_pointer({PointerEvent::Type::Down, 2, tx, ty});
    // Down and up reach the controls within one frame, and the finger lifts near the screen's
    // corner. A tap needs the release inside the zone as well as the press.
    input.push_pointer({PointerEvent::Type::Up, 2, 5, 5});
    game.engine->frame();
    EXPECT_FALSE(touch->zone_tapped(0));

    // x and y are the centre in pixels and z is the radius, the unit in which the cases below give
    // their offsets.
    const glm::vec3 stick = touch->stick_pixels();
    struct Case {
        float dx, dy;  // in radii; screen y grows downwards
        float angle, tilt;
    };
    for (Case c : {Case{0, -1, 0, 1}, {1, 0, 90, 1}, {-0.5f, 0, -90, 0.5f}, {0, 0.25f, 180, 0.25f}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        input.push_pointer({PointerEvent::Type::Down, 3, stick.x, stick.y});
        // The finger first lands on the centre to catch the stick and then moves, both in one
        // frame. Tilt is the distance over the radius: -0.5 radii sideways reads as angle -90,
        // tilt 0.5.
        input.push_pointer({PointerEvent::Type::Move, 3, stick.x + c.dx * stick.z, stick.y + c.dy * stick.z});
        game.engine->frame();
        const TouchStickReading& r = touch->stick();
        EXPECT_TRUE(r.pressed);
        // Compared without sign because straight down may read as 180 or -180, which are the same
        // direction.
        EXPECT_NEAR(std::fabs(r.angle), std::fabs(c.angle), 1e-3f);
        EXPECT_NEAR(r.tilt, c.tilt, 1e-4f);
        // Lifted at the screen's corner, far from the stick: the release goes by the finger's id,
        // not by its place.
        input.push_pointer({PointerEvent::Type::Up, 3, 0, 0});
        game.engine->frame();
        EXPECT_FALSE(touch->stick().pressed);
    }
}

TEST_F(Stick, AFingerPutDownNearTheStickCatchesItOnlyWithinItsCatchRadius) {
    // Put down straight above the centre, outside the drawn stick: a finger just inside 1.2
    // radii catches the stick (and so walks the avatar at full tilt), one at 1.4 radii does not.
    Input& input = game.engine->input();
    const glm::vec3 stick = touch->stick_pixels();
    struct Case {
        float radii;
        bool caught;
    };
    for (Case c : {Case{1.19f, true}, {1.39f, false}}) {
        SCOPED_TRACE(testing::Message() << c.radii << " radii");
        stand();
        input.push_pointer({PointerEvent::Type::Down, 4, stick.x, stick.y - c.radii * stick.z});
        const Step s = frame();
        EXPECT_EQ(touch->stick().pressed, c.caught);
        // At 1.19 radii the tilt is capped at 1, so the step is 0.75 / 3 = 0.25; an uncapped tilt
        // would give about 0.30.
        EXPECT_NEAR(s.forward, c.caught ? 0.75f / 3 : 0.0f, 1e-4f);
        input.push_pointer({PointerEvent::Type::Up, 4, stick.x, stick.y - c.radii * stick.z});
        game.engine->frame();
        EXPECT_FALSE(touch->stick().pressed);
    }
}

TEST_F(Stick, ADisabledZoneReportsNothingAndIsDrawnDimmed) {
    touch->enable_zone(1, false);
    touch->script_zone(1, true, false);
    game.engine->frame();
    EXPECT_FALSE(touch->zone_pressed(1));
    touch->script_zone(1, false, true);
    game.engine->frame();
    EXPECT_FALSE(touch->zone_tapped(1));
    bool found_dimmed = false;
    const glm::vec4 r = touch->zone_rect_pixels(1);
    // Draw items carry no zone index, so the zone is recognised by its top left corner.
    for (const GuiItem& item : game.engine->gui().draw_list().items)
        if (item.x == r.x && item.y == r.y && !item.enabled) found_dimmed = true;
    EXPECT_TRUE(found_dimmed);
    auto zones = game.events_of("zone");
    ASSERT_FALSE(zones.empty());
    EXPECT_EQ(zones.back()["index"], 1);
    EXPECT_EQ(zones.back()["enabled"], false);
}

TEST_F(Stick, SeveralWritersOfAZoneInOneFrame_AnyOnWins) {
    struct Case {
        const char* label;
        std::vector<bool> requests;  // in the order the writers run, all in one frame
        bool before, after;
    };
    const Case cases[] = {
        {"on then off", {true, false}, false, true},  {"off then on", {false, true}, false, true},
        {"off alone", {false}, true, false},          {"off, off", {false, false}, true, false},
        {"no writer keeps the state", {}, true, true}, {"on, off, off", {true, false, false}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Ends the frame of the previous case, whose requests would otherwise still count against
        // the starting state set next.
        game.engine->frame();
        touch->enable_zone(0, c.before);
        // The starting state is itself a request, so it needs a frame of its own. Without this,
        // "off alone" would see on and off in one frame, on would win, and the zone would stay on.
        game.engine->frame();
        for (bool on : c.requests) touch->enable_zone(0, on);
        // The outcome can be read right after the last request; the rule does not wait for the
        // frame's end.
        EXPECT_EQ(touch->zone_enabled(0), c.after);
        game.engine->frame();
        EXPECT_EQ(touch->zone_enabled(0), c.after) << "holds into the next frame until a new request";
    }
}

TEST_F(Stick, TheScriptCommandsReachTheControls) {
    // `stick 90 0.5` and `zone 5 tap` through the runner's path.
    ScriptResult script = parse_script("7.3 stick 90 0.5\n7.4 stick release\n7.5 zone 5 tap\n", "touch.script");
    ASSERT_TRUE(script.error.empty()) << script.error;
    ScriptPlayer player_script(*game.engine, script.commands, "touch.script");
    // The hook refers to the local script player, so frames may run only while that is in scope.
    // The fixture has stopped at 7.2, before the first command is due.
    game.engine->on_input = [&] { player_script.feed(); };
    const float yaw = player->euler_angles().y;
    game.run_until(7.35);
    // A single frame at 90 degrees turns 4.5, so more than 4 shows that the command arrived. The
    // half tilt does not lessen the turn.
    EXPECT_GT(signed_degrees(player->euler_angles().y - yaw), 4);
    game.run_until(7.6);
    EXPECT_TRUE(pc->paused);
    EXPECT_FALSE(player_script.failed());
}

}  // namespace
}  // namespace st::test
