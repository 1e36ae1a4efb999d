// The player's part in the shape missions: the take button offered near a side of a net (and
// left alone when no side is registered), the lift tip spoken once, the pushing animation of the
// push zones, and the push tip's delay and language.
#include <gtest/gtest.h>

#include "platform/scene/euler.hpp"
#include "shape_fixture.hpp"
#include "shell/locale_rule.hpp"

namespace st::test {
namespace {

class PlayerShapes : public ShapeScene {
protected:
    void SetUp() override {
        add_player();
        run_frames(2);  // the touch controls come with the adapter's first update
    }
    /// A registered side `distance` ahead of the player (nothing on it but its place).
    SceneObject& side_at(float distance) {
        SceneObject& o = scene().create("Side");
        o.set_position(player_object().position() + glm::vec3(0, 0, distance));
        // pushSphereNum is both the count and the index of the next free slot. The list is not
        // grown here, so it must already have room for each side a test adds.
        pc().pushSphere[static_cast<size_t>(pc().pushSphereNum)] = SceneRef(&o);
        pc().pushSphereNum += 1;
        return o;
    }
    /// Sets the take zone to `before` with nothing else writing it, then runs up to and through
    /// the next physics step with the mission `mission`.
    bool button_after_a_step(bool before, int mission) {
        TouchControls* touch = stick().controls();
        EXPECT_NE(touch, nullptr);
        if (!touch) return false;
        // With no mission running the player's step leaves the take zone alone, so the starting
        // value set below is not overwritten before the measured step.
        pc().current_mission = -1;
        engine->frame();  // a frame's "on" holds to its end: ask in a frame of our own
        stick().enableTakeButton(before);
        engine->frame();
        // Confirms the starting state took hold. Otherwise a case that expects no change could
        // pass by accident.
        EXPECT_EQ(touch->zone_enabled(PlayerControllerStick::ZONE_A), before);
        pc().current_mission = mission;
        // Frames and physics steps do not line up one to one, so frames are run until the step
        // count moves. The button is judged in that step.
        const int64_t steps = engine->clock().physics_steps();
        while (engine->clock().physics_steps() == steps) engine->frame();
        return touch->zone_enabled(PlayerControllerStick::ZONE_A);
    }
    bool pushing_b() { return player_object().get<Animator>()->GetBool("Pushing_b"); }
};

TEST_F(PlayerShapes, TheTakeButtonFollowsTheNearestSideInTheNetMissionsOnly) {
    struct Case {
        const char* name;
        int mission;
        float side_distance;  // < 0: no side registered
        bool before, after;
    };
    // Missions 4, 5 and 6 are the nets. Reach is strictly less than 2 units: 1.99 shows the button
    // and 2.0 hides it. With no side registered, or outside the net missions, the button keeps its
    // earlier value, so those rows try both on and off.
    const Case cases[] = {
        {"pyramid, a side within reach", 4, 1.0f, false, true},
        {"prism, just inside reach", 5, 1.99f, false, true},
        {"cube, just out of reach", 6, 2.0f, true, false},
        {"cube, far", 6, 5.0f, true, false},
        {"find pyramids: nothing registered, shown", 4, -1, true, true},
        {"find prisms: nothing registered, hidden", 5, -1, false, false},
        {"torus: not a net", 3, 1.0f, false, false},
        {"torus: not a net, shown elsewhere", 3, 5.0f, true, true},
        {"before any mission", -1, 1.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the previous case's side, so the next one goes into slot 0 again and the rows
        // stay independent.
        pc().pushSphereNum = 0;
        SceneObject* side = c.side_distance >= 0 ? &side_at(c.side_distance) : nullptr;
        EXPECT_EQ(button_after_a_step(c.before, c.mission), c.after);
        if (side) scene().destroy(*side);
    }
}

TEST_F(PlayerShapes, OneSideInReachAmongManyIsEnoughAndAGoneSideIsPassedOver) {
    side_at(6);
    // Registered between two far sides, so a search that looked at just the first or last slot
    // would miss it.
    SceneObject& near = side_at(1);
    side_at(9);
    EXPECT_TRUE(button_after_a_step(false, 6));
    // The count stays at 3 and the middle slot now refers to a destroyed object. The search has to
    // step over it and go on, and finding just the far sides it turns the button off.
    scene().destroy(near);
    EXPECT_FALSE(button_after_a_step(true, 6));
}

TEST_F(PlayerShapes, TheLiftTipIsSpokenOnceTheFirstTimeASideIsNear) {
    pc().current_mission = 5;
    SceneObject& side = side_at(5);
    run_seconds(0.5);
    EXPECT_EQ(plays_of("tip_lift"), 0);
    side.set_position(player_object().position() + glm::vec3(0, 0, 1));
    run_seconds(0.5);
    EXPECT_EQ(plays_of("tip_lift"), 1);
    side.set_position(player_object().position() + glm::vec3(0, 0, 5));
    run_seconds(0.5);
    side.set_position(player_object().position() + glm::vec3(0, 0, 1));
    // The player comes near a second time and under another mission, so the tip stays silent even
    // when the mission changes.
    pc().current_mission = 6;  // a later net mission
    run_seconds(0.5);
    EXPECT_EQ(plays_of("tip_lift"), 1) << "once in the player's lifetime";
}

TEST_F(PlayerShapes, WithoutAVoiceSourceTheLiftTipIsSkippedButCountsAsSpoken) {
    pc().current_mission = 4;
    // With no source there is nothing to play on, yet the flag is still set, so the tip is not
    // tried again on each later step.
    pc().audioSource.clear();
    side_at(1);
    run_seconds(0.2);
    EXPECT_TRUE(pc().tip_lift_side_audio_played);
    EXPECT_EQ(plays_of("tip_lift"), 0);
}

TEST_F(PlayerShapes, PushZonesStartThePushingAnimationAndLeavingAnyTriggerEndsItAFifthOfASecondLater) {
    struct Case {
        const char* tag;
        bool pushes;
    };
    // Three tags start the pushing and the last two do not. The exit does not look at the tag, so
    // those two also show that an unrelated trigger leaves the animation off.
    for (Case c : {Case{"PushCircleSphere", true}, {"PushCircleTorus", true}, {"PushTriangleCone", true},
                   {"missionBowlingBall", false}, {"", false}}) {
        SCOPED_TRACE(c.tag);
        SceneObject& zone = scene().create("Zone");
        zone.set_tag(c.tag);
        pc().onTriggerEnter(zone);
        EXPECT_EQ(pushing_b(), c.pushes);
        pc().onTriggerStay(zone);
        pc().onTriggerExit(zone);
        EXPECT_EQ(pushing_b(), c.pushes) << "not at once";
        // Reads at 0.15 and 0.25 s after the exit, on either side of the 0.2 s delay.
        run_seconds(0.15);
        EXPECT_EQ(pushing_b(), c.pushes);
        run_seconds(0.1);
        EXPECT_FALSE(pushing_b());
        scene().destroy(zone);
    }
}

TEST_F(PlayerShapes, EnteringAnotherZoneJustAfterLeavingOneDoesNotKeepThePushingOn) {
    SceneObject& first = scene().create("First");
    first.set_tag("PushCircleSphere");
    SceneObject& second = scene().create("Second");
    second.set_tag("PushTriangleCone");
    pc().onTriggerEnter(first);
    pc().onTriggerExit(first);
    run_seconds(0.1);
    // The first exit has already scheduled the switch-off for 0.2 s, and this entry at 0.1 s does
    // not cancel it. By the last reading, at 0.25 s, it has ended the pushing.
    pc().onTriggerEnter(second);
    EXPECT_TRUE(pushing_b());
    run_seconds(0.15);
    EXPECT_FALSE(pushing_b()) << "0.2 s after the exit, inside the second zone all the same";
}

TEST_F(PlayerShapes, WalkingThroughAPushZoneTurnsThePushingOnAndOff) {
    add_ground();
    SceneObject& zone = scene().create("PushZone");
    zone.set_tag("PushCircleTorus");
    zone.set_position({0, 1, 3});
    auto* trigger = zone.add<Collider>();
    // One unit deep around z = 3, so it spans z from 2.5 to 3.5 on the player's way. As a trigger
    // it reports the player without blocking the walk.
    trigger->size = {4, 2, 1};
    trigger->isTrigger = true;
    run_frames(2);
    engine->input().set_key(Key::Up, true);
    bool seen_pushing = false;
    // The flag is gathered frame by frame, because the player may have left the zone and stopped
    // pushing by the time the loop ends.
    for (int frame = 0; frame < 90; ++frame) {
        engine->frame();
        seen_pushing |= pushing_b();
    }
    engine->input().set_key(Key::Up, false);
    EXPECT_TRUE(seen_pushing);
    // Covers the 0.2 s delay after leaving, so the animation has had time to switch off.
    run_seconds(0.5);
    EXPECT_GT(player_object().position().z, 5.0f) << "through and out";
    EXPECT_FALSE(pushing_b());
}

TEST_F(PlayerShapes, ThePushTipComesAfterItsDelayInTheGamesLanguage) {
    struct Case {
        int locale;
        const char* clip;
    };
    for (Case c : {Case{locale_english, "tip_push"}, {locale_hebrew, "tip_push_iw"}}) {
        SCOPED_TRACE(c.clip);
        // A fresh scene for each language keeps the first case's player and its plays out of the
        // second case's counts.
        restart();
        add_player();
        run_frames(1);
        pc().locale = c.locale;
        pc().gameController.reset();  // nothing copies another locale over it
        // The delay is 3 s, so the clip must be absent at 2.9 s and played once by 3.1 s.
        pc().start_routine(pc().start_delayed_tip_push_audio(3));
        run_seconds(2.9);
        EXPECT_EQ(plays_of(c.clip), 0);
        run_seconds(0.2);
        EXPECT_EQ(plays_of(c.clip), 1);
        // Adding the plays of both clips shows that the other language's tip stayed silent.
        EXPECT_EQ(plays_of("tip_push") + plays_of("tip_push_iw"), 1);
    }
}

}  // namespace
}  // namespace st::test
