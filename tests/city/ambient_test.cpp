// The city's small props and idle people: talkers' gestures, sitters, spinning props, objects
// that remove themselves, and the football.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>

#include "city/destroy.hpp"
#include "city/foot_ball_controller.hpp"
#include "city/rotate.hpp"
#include "city/sitting.hpp"
#include "city/talking.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/contact.hpp"
#include "city_life_fixture.hpp"

namespace st::test {
namespace {

using Ambient = CityLifeFixture;

/// The gesture showing now, 1..5, or 0 for none (and -1 for more than one).
int gesture_shown(const Animator& a) {
    int shown = 0;
    // Gestures count from 1 and the table from 0. A second flag turns the result to -1, and a
    // third keeps it there, since -1 is not zero either.
    for (int g = 1; g <= 5; ++g)
        if (a.GetBool(Talking::gestures[g - 1])) shown = shown ? -1 : g;
    return shown;
}

TEST_F(Ambient, ATalkerGesturesOneSecondInEveryFiveSecondsFromOneSecondAfterItsCreation) {
    SceneObject& o = scene().create("Talker");
    Animator* anim = o.add<Animator>();
    o.add<Talking>();
    std::set<int> seen;
    // Sampled in the middle of each second: a gesture in [1, 2), [6, 7), [11, 12) ..., none elsewhere.
    for (int second = 0; second < 60; ++second) {
        // Runs only the time still missing to the middle of this second, so rounding to whole
        // frames does not add up over the minute.
        run_seconds(second + 0.5 - engine->clock().now_s());
        const int shown = gesture_shown(*anim);
        SCOPED_TRACE(second);
        // True for 1, 6, 11 and so on up to 56: twelve gestures, among which all five kinds must
        // turn up.
        if (second % 5 == 1) {
            EXPECT_GE(shown, 1);
            EXPECT_LE(shown, 5);
            seen.insert(shown);
        } else {
            EXPECT_EQ(shown, 0);
        }
    }
    EXPECT_EQ(seen.size(), 5u) << "all five gestures come up, and nothing else";
}

TEST_F(Ambient, ATalkerWithoutAnAnimatorKeepsItsRhythm) {
    SceneObject& o = scene().create("Talker");
    Talking* talking = o.add<Talking>();
    // Long enough for the gestures due at 1, 6 and 11 seconds, so routines left over from earlier
    // rounds would show in the count.
    run_seconds(12);
    EXPECT_FALSE(talking->anim);
    EXPECT_EQ(talking->routine_count(), 1u) << "the next gesture's wait, and nothing piling up";
}

TEST_F(Ambient, ASitterSitsFromItsCreation) {
    SceneObject& o = scene().create("Sitter");
    Animator* anim = o.add<Animator>();
    o.add<Sitting>();
    run_frames(1);
    EXPECT_TRUE(anim->GetBool("Sitting_b"));
}

TEST_F(Ambient, APropSpinsByItsAnglePerFrameAndStandsStillWhilePaused) {
    SceneObject& o = scene().create("Windmill");
    o.add<Rotate>()->rotateSpeed = 3;
    // Ten of the eleven frames turn the prop: 10 * 3 = 30 degrees.
    run_frames(11);  // the first frame has no game time
    EXPECT_NEAR(o.local_euler_angles().z, 30.0f, 1e-3f);
    engine->clock().set_time_scale(0);
    run_frames(10);
    EXPECT_NEAR(o.local_euler_angles().z, 30.0f, 1e-3f);
    // At half speed ten frames still add the full 30 degrees; a turn scaled by time would add 15
    // and end at 45.
    engine->clock().set_time_scale(0.5f);
    run_frames(10);
    EXPECT_NEAR(o.local_euler_angles().z, 60.0f, 1e-3f) << "per frame, not per second";
}

TEST_F(Ambient, AnObjectWithATimeToLiveGoesAfterExactlyThat) {
    SceneObject& o = scene().create("Confetti");
    o.add<Destroy>()->timeToLive = 2.5f;
    // The reference can still be asked whether the object lives after it is gone, which `o`
    // cannot.
    const SceneRef ref(&o);
    // The two checks fall at 2.45 and 2.55 seconds, 0.05 either side of the time to live, which
    // leaves room for the length of a frame.
    run_seconds(2.45);
    EXPECT_TRUE(ref.alive());
    run_seconds(0.1);
    EXPECT_FALSE(ref.alive());
}

// Builds a ball of mass 2 with its kick component, under a play object or alone, for the kick and
// the fall tests. Without gravity the ball keeps the height and velocity a test gives it, so any
// change comes from the code under test.
class FootBall : public CityLifeFixture {
protected:
    /// The play with its ball, resting in the air (no gravity) so only kicks move it.
    SceneObject& ball_in_play(const glm::vec3& at, bool with_play = true) {
        // A null parent leaves the ball at the top of the scene, so its parent() is null too.
        SceneObject* play = with_play ? &scene().create("FootBallPlay") : nullptr;
        SceneObject& ball = scene().create("Ball", play);
        ball.set_position(at);
        Collider* c = ball.add<Collider>();
        c->shape = "sphere";
        c->radius = 0.22f;
        Rigidbody* body = ball.add<Rigidbody>();
        body->mass = 2.0f;
        body->useGravity = false;
        ball.add<FootBallController>()->force = 7;  // the scene's value: replaced at creation
        return ball;
    }
};

TEST_F(FootBall, AKickSendsTheBallAlongThePlayersHeadingAndUpByHalfAsMuch) {
    SceneObject& ball = ball_in_play({0, 1, 0});
    FootBallController* kick = ball.get<FootBallController>();
    run_frames(2);
    EXPECT_EQ(kick->force, 40.0f);
    // Touched on its side by a player walking east, whichever way the contact pushes.
    SceneObject& p = player({-1, 0, 0}, 90);
    // The two contact normals differ while the expected velocity does not, which shows that the
    // kick follows the player's heading of 90 degrees, along +x.
    for (const glm::vec3 normal : {glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0)}) {
        SCOPED_TRACE(normal.x);
        Rigidbody* body = ball.get<Rigidbody>();
        // Each pass starts from rest, so the first kick's speed cannot add to the second's.
        body->set_velocity(glm::vec3(0.0f));
        // The handler is called directly, with no frame run in between, so the velocity read next
        // is the kick's alone.
        kick->onCollisionEnter(Collision{SceneRef(&p), ball.position(), normal, glm::vec3(0.0f)});
        const glm::vec3 v = body->velocity();
        // An impulse of 40 on a mass of 2 gives 20 along x; the upward half, 20, gives 10.
        EXPECT_NEAR(v.x, 40.0f / 2.0f, 1e-3f);
        EXPECT_NEAR(v.y, 20.0f / 2.0f, 1e-3f);
        EXPECT_NEAR(v.z, 0.0f, 1e-3f);
    }
    // Anything else touching it does nothing.
    SceneObject& wall = scene().create("Wall");
    // The last kick left the ball moving, so it is stopped first for the zero below to mean that
    // the wall did nothing.
    ball.get<Rigidbody>()->set_velocity(glm::vec3(0.0f));
    kick->onCollisionEnter(Collision{SceneRef(&wall), ball.position(), {1, 0, 0}, glm::vec3(0.0f)});
    EXPECT_EQ(ball.get<Rigidbody>()->velocity(), glm::vec3(0.0f));
}

TEST_F(FootBall, ABallBelowMinusTenTakesItsPlayWithIt) {
    struct Case {
        float y;
        bool with_play, stays;
    };
    // One height on each side of the limit of -10 with a play, then a ball alone, which has to go
    // by itself.
    for (const Case c : {Case{-9.9f, true, true}, Case{-10.1f, true, false}, Case{-10.1f, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.y << (c.with_play ? " in its play" : " alone"));
        SceneObject& ball = ball_in_play({0, c.y, 0}, c.with_play);
        // Taken before any frame runs, because `ball` may be destroyed by then and must not be
        // touched. For a ball alone `play_ref` refers to nothing, so it is checked only when there
        // is a play.
        const SceneRef ball_ref(&ball), play_ref(ball.parent());
        run_seconds(0.1);
        EXPECT_EQ(ball_ref.alive(), c.stays);
        if (c.with_play) {
            EXPECT_EQ(play_ref.alive(), c.stays) << "the play goes with its ball";
        }
        // Only a ball that stayed may still be used here; it is removed, through its play if it
        // has one, so the next case starts without it.
        if (c.stays) scene().destroy(c.with_play ? *ball.parent() : ball);
        run_frames(1);
    }
}

}  // namespace
}  // namespace st::test
