// The sides of the shape missions: each counts once however it is pushed, registers without ever
// writing past the player's registry, sounds once (liftable) or at every touch of the player
// (pushable), stands still while the game is paused, and really folds or spins on its hinge.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/input/input.hpp"
#include "shape_fixture.hpp"

namespace st::test {
namespace {

// Exercises the two side components against a small physics scene, either by calling pushed()
// directly or by delivering a touch, and reads the outcome from the player's counters, the play
// counts of sounds, and the hinges and bodies. The tests run at least a frame between creating a
// side and pushing it, because a side registers itself with the player during that frame. The
// player holds the state the sides share: the count of sides done, the registry with its next free
// index, and the autopilot flag. Tests that need motion then let simulated time pass and check
// angles and velocities within tolerances.
class Sides : public ShapeScene {};

TEST_F(Sides, ASecondPushAddsNothingWhicheverWayEachPushCame) {
    enum How { Take, WalkIn };
    struct Case {
        const char* name;
        bool liftable;
        How first, second;
    };
    const Case cases[] = {
        {"liftable, take then take", true, Take, Take},       {"liftable, take then walk in", true, Take, WalkIn},
        {"liftable, walk in then take", true, WalkIn, Take},  {"liftable, walk in twice", true, WalkIn, WalkIn},
        {"pushable, walk in twice", false, WalkIn, WalkIn},   {"pushable, pushed then walk in", false, Take, WalkIn},
    };
    add_player();
    run_frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = scene().create(c.name);
        // The two add calls return unrelated pointer types, so one arm is cast to Component* and
        // the other converts to match. The casts back further down are valid only because the same
        // c.liftable flag chose the type here.
        Component* side = c.liftable ? static_cast<Component*>(o.add<SidePusher>()) : o.add<SidePusherHorizontal>();
        run_frames(1);
        // Take calls the side's pushed() directly, while WalkIn goes through the touch handling
        // with the player's object, so both entrances must lead to the same single count.
        auto push = [&](How how) {
            if (how == Take) {
                if (c.liftable) static_cast<SidePusher*>(side)->pushed();
                else static_cast<SidePusherHorizontal*>(side)->pushed();
            } else if (c.liftable) {
                touch(*static_cast<SidePusher*>(side), player_object());
            } else {
                touch(*static_cast<SidePusherHorizontal*>(side), player_object());
            }
        };
        // One player serves all the cases and its count carries over, so the checks are relative:
        // when the last case begins, five sides have already been added.
        const int before = pc().sides_done;
        push(c.first);
        EXPECT_EQ(pc().sides_done, before + 1);
        push(c.second);
        EXPECT_EQ(pc().sides_done, before + 1) << "counted once";
        const bool pushing = c.liftable ? static_cast<SidePusher*>(side)->pushing : static_cast<SidePusherHorizontal*>(side)->pushing;
        EXPECT_TRUE(pushing);
    }
}

TEST_F(Sides, RegistrationTakesTheNextFreeSlotAndNeverWritesPastTheRegistry) {
    struct Case {
        int slots, preset, sides;
        int registered_to;  // pushSphereNum afterwards
    };
    // The third case has five sides for three slots: the first three fill it and the other two
    // leave the index at 3. The last two start at -1 and at 7 in a registry of two, and there
    // nothing is stored and the index stays as it was. Only the first entry spells out Case, which
    // is enough for the list's type to be deduced.
    for (Case c : {Case{3, 0, 2, 2}, {3, 0, 3, 3}, {3, 0, 5, 3}, {0, 0, 2, 0}, {4, 2, 3, 4}, {2, -1, 1, -1}, {2, 7, 1, 7}}) {
        SCOPED_TRACE(testing::Message() << c.slots << " slots from " << c.preset << ", " << c.sides << " sides");
        restart();
        add_player({0, 0, 0}, c.slots);
        run_frames(1);
        // Set after the player's first frame and before the sides exist, so that this is the index
        // they find when they register in the next frame.
        pc().pushSphereNum = c.preset;
        std::vector<SceneObject*> sides;
        for (int k = 0; k < c.sides; ++k) {
            SceneObject& o = scene().create("Side" + std::to_string(k));
            // Both kinds alternate because they share one registry and one index.
            if (k % 2) o.add<SidePusherHorizontal>();
            else o.add<SidePusher>();
            sides.push_back(&o);
        }
        run_frames(1);
        EXPECT_EQ(pc().pushSphereNum, c.registered_to);
        ASSERT_EQ(pc().pushSphere.size(), static_cast<size_t>(c.slots)) << "the registry keeps its length";
        for (int slot = 0; slot < c.slots; ++slot) {
            // Sides are expected in the order of their creation, beginning at the preset. With 4
            // slots, preset 2 and 3 sides, slots 2 and 3 hold sides 0 and 1, slots 0 and 1 stay
            // null, and side 2 finds no room.
            const int side = slot - c.preset;
            const bool filled = c.preset >= 0 && side >= 0 && side < c.sides;
            EXPECT_EQ(pc().pushSphere[static_cast<size_t>(slot)].get(), filled ? sides[static_cast<size_t>(side)] : nullptr)
                << "slot " << slot;
        }
    }
}

TEST_F(Sides, ALiftableSideSoundsOnceOnItsFirstTouchAndAPushableOneAtEveryTouchOfThePlayer) {
    SceneObject& ground = add_ground();
    add_player();
    SidePusher& lift = add_net_face("Lift", 3);
    SidePusherHorizontal& spin = add_figure("Spin", {0, 2, 6});
    run_frames(1);
    const int ground_touches = plays_of("hit_Lift");  // the face may already rest on the ground
    EXPECT_LE(ground_touches, 1);
    // Whether or not the face had already sounded on the ground, the total after this touch must
    // be exactly one.
    touch(lift, ground);
    EXPECT_EQ(plays_of("hit_Lift"), 1) << "the first touch of anything";
    touch(lift, player_object());
    touch(lift, ground);
    EXPECT_EQ(plays_of("hit_Lift"), 1) << "never again, not even for the player";
    EXPECT_TRUE(lift.doneOnce) << "the player's touch still lifts it";

    touch(spin, ground);
    EXPECT_EQ(plays_of("hit_Spin"), 0) << "only the player's touches count";
    EXPECT_FALSE(spin.pushing);
    for (int n = 1; n <= 3; ++n) {
        touch(spin, player_object());
        EXPECT_EQ(plays_of("hit_Spin"), n) << "also after it was counted";
    }
}

TEST_F(Sides, WithoutAPlayerASideIsNeverCountedAndALiftableOneIgnoresTouchesButBothAreDriven) {
    SceneObject& ground = add_ground();
    SidePusher& lift = add_net_face("Lift", 3);
    SidePusherHorizontal& spin = add_figure("Spin", {0, 2, 6});
    run_frames(2);
    touch(lift, ground);
    EXPECT_EQ(plays_of("hit_Lift"), 0);
    EXPECT_FALSE(lift.pushing);
    // With no player to touch them, the sides are started by calling pushed() directly. That
    // drives the bodies, yet doneOnce stays false.
    lift.pushed();
    spin.pushed();
    run_seconds(1.0);
    EXPECT_FALSE(lift.doneOnce);
    EXPECT_FALSE(spin.doneOnce);
    EXPECT_GT(lift.object().get<HingeJoint>()->angle(), 30.0f) << "driven all the same";
    EXPECT_GT(std::abs(spin.object().get<Rigidbody>()->angularVelocity().y), 0.1f);
}

TEST_F(Sides, TheFirstPushOfEachFigureCountsItAndOnlyTheFirstSendsThePlayerBack) {
    add_player();
    SidePusherHorizontal& one = add_figure("One", {0, 2, 6});
    SidePusherHorizontal& two = add_figure("Two", {8, 2, 6});
    // Exists only so that its removal can be seen; the lookup after the push runs no frame in
    // between, so the caption must be gone by the time pushed() returns.
    scene().create("PushText");
    run_frames(1);
    // Unmuted first, so that finding it muted afterwards is the push's doing.
    pc().audioSource[2]->set_mute(false);  // the running loop, audible
    one.pushed();
    EXPECT_EQ(pc().sides_done, 1);
    EXPECT_TRUE(pc().autopilot);
    EXPECT_TRUE(stick().autopilot);
    EXPECT_TRUE(pc().audioSource[1]->mute && pc().audioSource[2]->mute) << "footsteps off";
    EXPECT_EQ(scene().find("PushText"), nullptr) << "the push caption goes at once";
    // Cleared by hand, so the last check sees what the second figure's push does and not what the
    // first one left behind.
    pc().autopilot = false;
    two.pushed();
    EXPECT_EQ(pc().sides_done, 2);
    EXPECT_TRUE(pc().autopilot);
}

TEST_F(Sides, WalkingIntoTheFigureSetsItSpinningAboutItsHinge) {
    add_ground();
    add_player({0, 0, 0});
    SidePusherHorizontal& figure = add_figure("Figure", {0, 1.6f, 2.5f});
    run_frames(2);
    pc().missionPlaceShapes3D = figure.object().ref();  // on autopilot he backs away from it
    engine->input().set_key(Key::Up, true);  // walks along +Z into the figure
    run_seconds(1.5);
    engine->input().set_key(Key::Up, false);
    ASSERT_TRUE(figure.pushing);
    EXPECT_EQ(pc().sides_done, 1);
    EXPECT_GE(plays_of("hit_Figure"), 1);
    // The key is up by now, so this checks that the spin lasts without the player walking on. The
    // figure may turn about Y only and drift at most 2 cm from where it was placed.
    run_seconds(3);
    const glm::vec3 spin = figure.object().get<Rigidbody>()->angularVelocity();
    EXPECT_GT(std::abs(spin.y), 0.5f) << "it turns about its vertical hinge";
    EXPECT_LT(std::abs(spin.x) + std::abs(spin.z), 0.05f);
    EXPECT_NEAR(glm::distance(figure.object().position(), glm::vec3(0, 1.6f, 2.5f)), 0.0f, 0.02f) << "in its place";
}

TEST_F(Sides, ALiftedNetFaceFoldsUpToItsStopAndStaysThere) {
    add_ground();
    add_player({3.5f, 0, -1.7f});
    SidePusher& face = add_net_face("Face", 3);
    run_seconds(1.1);  // the take action's once-a-second limit counts from the start
    pc().current_action_mission = -1;
    pc().takeButton();
    ASSERT_TRUE(face.pushing);
    run_seconds(3);
    HingeJoint& hinge = *face.object().get<HingeJoint>();
    EXPECT_NEAR(hinge.angle(), 90.0f, 3.0f);
    // Ten samples over five seconds, since a single late reading could miss a face that swings off
    // its stop and comes back.
    for (int i = 0; i < 10; ++i) {
        run_seconds(0.5);
        EXPECT_NEAR(hinge.angle(), 90.0f, 3.0f) << "held at its stop";
    }
}

TEST_F(Sides, ThePauseFreezesTheSidesInsteadOfWindingThemUp) {
    add_ground();
    add_player({-6, 0, -6});
    SidePusher& face = add_net_face("Face", 3);
    SidePusherHorizontal& figure = add_figure("Figure", {0, 2, 6});
    run_frames(2);
    face.pushed();
    figure.pushed();
    // Long enough for both bodies to be moving, so the pause has real velocities to preserve.
    run_seconds(0.3);
    engine->clock().set_time_scale(0);
    // One frame with the clock stopped comes before the readings, so they are taken with the pause
    // already in effect.
    run_frames(1);
    Rigidbody& lift_body = *face.object().get<Rigidbody>();
    Rigidbody& spin_body = *figure.object().get<Rigidbody>();
    // These are copies, not references into the bodies, so the later comparisons are against the
    // values at the start of the pause.
    const glm::vec3 lift_v = lift_body.velocity(), lift_w = lift_body.angularVelocity();
    const glm::vec3 spin_v = spin_body.velocity(), spin_w = spin_body.angularVelocity();
    run_seconds(3);
    EXPECT_LT(glm::distance(lift_body.velocity(), lift_v), 1e-5f);
    EXPECT_LT(glm::distance(lift_body.angularVelocity(), lift_w), 1e-5f);
    EXPECT_LT(glm::distance(spin_body.velocity(), spin_v), 1e-5f);
    EXPECT_LT(glm::distance(spin_body.angularVelocity(), spin_w), 1e-5f) << "no pushes piled up while paused";
    engine->clock().set_time_scale(1);
    run_frames(2);
    // Two frames of normal driving may add a little speed, hence the allowance of 0.5; pushes
    // saved up over three paused seconds would come out here as a jump.
    EXPECT_LT(glm::length(spin_body.angularVelocity()), glm::length(spin_w) + 0.5f) << "no burst when the game goes on";
}

}  // namespace
}  // namespace st::test
