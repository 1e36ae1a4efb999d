// The plainer walker's face-to-face remark, the head's look-at, and the agent-driven locomotion.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "city/locomotion_simple_agent.hpp"
#include "city/look_at.hpp"
#include "city/walker_rules.hpp"
#include "city_life_fixture.hpp"

namespace st::test {
namespace {

// Tests set up walkers by hand from separate components, step the game by frames or seconds, and
// then read fields and recorded events.
class WalkerParts : public CityLifeFixture {
protected:
    // The agent and the audio source are added before the Patrol, so both are on the object when
    // it starts. The reference dies with the scene object: don't use it after destroying that
    // object.
    Patrol& patrol_at(const glm::vec3& at, float yaw) {
        SceneObject& o = scene().create("Patrol");
        place(o, at, yaw);
        o.add<NavMeshAgent>();
        o.add<AudioSource>();
        return *o.add<Patrol>();
    }
};

TEST_F(WalkerParts, ThePlainWalkerRemarksOnlyFaceToFaceWithinFiveUnits) {
    // distance is the player's z with the walker at the origin looking along +z, so a negative
    // value puts the player behind it. A player_yaw of 180 looks back along -z, at the walker's
    // face.
    struct Case {
        const char* what;
        float distance, player_yaw;
        int remarks;
    };
    // The pair 4.9 and 5.0 pins the limit as strict: at exactly 5 the walker is silent.
    for (const Case c : {Case{"face to face at 4.9", 4.9f, 180, 1}, Case{"face to face at 5", 5.0f, 180, 0},
                         Case{"side by side", 2, 90, 0}, Case{"behind it, facing its back", -2, 0, 0},
                         Case{"bumping into it from behind", -0.8f, 0, 0}}) {
        SCOPED_TRACE(c.what);
        events.clear();
        Patrol& walker = patrol_at({0, 0, 0}, 0);
        walker.collision_audio = clips("remark_", 2);
        SceneObject& p = player({0, 0, c.distance}, c.player_yaw);
        // One second is shorter than the rest between remarks, so a player who stays face to face
        // counts one remark and not two.
        run_seconds(1);
        EXPECT_EQ(played("remark_"), c.remarks);
        // Both bodies go before the next case, or the old pair would still stand there and add
        // remarks to its count.
        scene().destroy(walker.object());
        scene().destroy(p);
        run_frames(1);
    }
}

TEST_F(WalkerParts, ThePlainWalkersRemarkRestsTwoSeconds) {
    Patrol& walker = patrol_at({0, 0, 0}, 0);
    walker.collision_audio = clips("remark_", 2);
    player({0, 0, 3}, 180);
    // The player stands still throughout, so the second remark comes from the rest running out,
    // not from a new meeting: 1.9 s is just short of two seconds, 2.1 s just past.
    run_seconds(1.9);
    EXPECT_EQ(played("remark_"), 1);
    run_seconds(0.2);
    EXPECT_EQ(played("remark_"), 2);
}

TEST_F(WalkerParts, ThePlainWalkerPatrolsItsWaypoints) {
    Patrol& walker = patrol_at({0, 0, 0}, 0);
    // At 1.5 m/s the walker covers the 2.5 m to the switching distance in 2.5 / 1.5 = 1.67 s, and
    // the next leg is far too long to finish by 2.0 s.
    walker.object().get<NavMeshAgent>()->speed = 1.5f;
    walker.points = waypoints({{0, 0, 3}, {3, 0, 3}});
    run_seconds(2.0);  // within 0.5 m of the first after 1.7 s, then on to the second
    // destPoint has already moved past the waypoint being walked to, and with two points it wraps
    // from 1 to 0.
    EXPECT_EQ(walker.destPoint, 0) << "heading for the second waypoint, the first next";
    EXPECT_EQ(walker.agent->destination(), glm::vec3(3, 0, 3));
    EXPECT_FALSE(walker.agent->autoBraking);
}

TEST(FacingTest, AZeroLengthDirectionCountsAsFacing) {
    // A zero vector has no direction to normalize, so the angle is defined as exactly 0 here.
    EXPECT_EQ(angle_between_degrees({0, 0, 0}, {1, 0, 0}), 0.0f);
    EXPECT_NEAR(angle_between_degrees({0, 0, 1}, {1, 0, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(angle_between_degrees({0, 0, 1}, {0, 0, -3}), 180.0f, 1e-4f);
}

TEST(LookAtMath, TheHeadTurnsAtMostItsRateAndTakesTheTargetsLength) {
    // The target is a quarter turn away, 1.571 rad, so the turn stops at 0.5 rad while the length
    // goes from 1 to 4 at once.
    const glm::vec3 turned = rotate_towards({0, 0, 1}, {4, 0, 0}, 0.5f);
    EXPECT_NEAR(glm::length(turned), 4.0f, 1e-4f);
    EXPECT_NEAR(std::acos(glm::dot(glm::normalize(turned), glm::vec3(0, 0, 1))), 0.5f, 1e-4f);
    EXPECT_EQ(rotate_towards({0, 0, 1}, {0, 0, 2}, 0.5f), glm::vec3(0, 0, 2));
    // Opposite ways still turn, by the rate, about some axis.
    const glm::vec3 back = rotate_towards({0, 0, 1}, {0, 0, -1}, 0.5f);
    EXPECT_NEAR(std::acos(glm::dot(back, glm::vec3(0, 0, 1))), 0.5f, 1e-4f);
    EXPECT_EQ(move_towards(0.0f, 1.0f, 0.3f), 0.3f);
    // 0.9 + 0.3 would overshoot to 1.2, so the step ends on the target.
    EXPECT_EQ(move_towards(0.9f, 1.0f, 0.3f), 1.0f);
}

TEST_F(WalkerParts, ALookAtWithoutAHeadSaysSoAndTurnsItselfOff) {
    SceneObject& o = scene().create("Person");
    LookAt* look = o.add<LookAt>();
    run_frames(1);
    EXPECT_FALSE(look->enabled());
    const auto logs = events_of("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["text"], "No head transform - LookAt disabled");
}

TEST_F(WalkerParts, TheHeadFollowsItsTargetSmoothlyAndTheWeightFadesIn) {
    SceneObject& o = scene().create("Person");
    o.add<Animator>();
    LookAt* look = o.add<LookAt>();
    SceneObject& head = scene().create("Head", &o);
    head.set_local_position({0, 1.6f, 0});
    // The head must be set before the first frame, since a LookAt that runs without one disables
    // itself.
    look->head = &head;
    run_frames(1);
    EXPECT_EQ(look->lookAtPosition, glm::vec3(0, 1.6f, 1)) << "at first, one unit ahead of the head";
    look->lookAtTargetPosition = {5, 0, 0};  // to the right, on the ground: looked at at eye height
    run_frames(6);  // 0.1 s: the weight is half way up, the head turned by 0.628 rad at most
    EXPECT_NEAR(look->lookAtWeight, 0.5f, 0.02f);
    const glm::vec3 seen = look->lookAtPosition - head.position();
    EXPECT_NEAR(seen.y, 0.0f, 1e-4f);
    EXPECT_NEAR(std::atan2(seen.x, seen.z), 0.628f, 0.01f);
    // The whole quarter turn needs 1.571 / 6.28 = 0.25 s and the weight 0.2 s, so both are done
    // well before these 0.5 s are over.
    run_frames(30);
    EXPECT_EQ(look->lookAtWeight, 1.0f);
    EXPECT_NEAR(look->lookAtPosition.x, 5.0f, 1e-3f);
    look->looking = false;
    // Twelve frames make 0.2 s; the thirteenth leaves room for rounding.
    run_frames(13);
    EXPECT_EQ(look->lookAtWeight, 0.0f) << "faded out over 0.2 s";
}

TEST_F(WalkerParts, TheBodyFollowsAPlanOnlyAgentAndTheAnimatorIsToldItsSpeed) {
    SceneObject& o = scene().create("Person");
    // Away from the origin, a body pulled to some default agent position would be noticed.
    o.set_position({4, 0, 0});
    NavMeshAgent* agent = o.add<NavMeshAgent>();
    agent->speed = 1.5f;
    Animator* anim = o.add<Animator>();
    LocomotionSimpleAgent* legs = o.add<LocomotionSimpleAgent>();
    run_frames(1);
    EXPECT_FALSE(agent->updatePosition) << "the agent only plans";
    EXPECT_EQ(o.position(), glm::vec3(4, 0, 0)) << "before the agent's first move, the body stays where it stands";
    // In 4 s at 1.5 m/s the agent covers 6 m at most, so it is still walking when the speeds are
    // read.
    agent->SetDestination({4, 0, 20});
    run_seconds(4);
    EXPECT_GT(anim->GetFloat("Speed_f"), 1.0f);
    EXPECT_GT(o.position().z, 3.0f) << "the body walked";
    EXPECT_LT(glm::length(agent->nextPosition() - o.position()), agent->radius + 0.2f) << "and kept up with the agent";
    EXPECT_GT(glm::length(legs->velocity), 1.0f);
}

}  // namespace
}  // namespace st::test
