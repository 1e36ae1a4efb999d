// What a physics step passes between the scene and the bodies: only the transforms game code
// changed are pushed into the world, only awake bodies are read back, and the world's own
// write-back is not taken for a move by game code.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/body_sleep.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/scene.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

class StepTraffic : public EngineFixture {
protected:
    const PhysicsWorld::StepCounts& counts() { return engine->physics().step_counts(); }
    SceneObject& block(const std::string& name, const glm::vec3& at, SceneObject* parent = nullptr) {
        SceneObject& o = scene().create(name, parent);
        o.set_position(at);
        o.add<Collider>()->size = {1, 1, 1};
        return o;
    }
    Rigidbody& crate(const std::string& name, const glm::vec3& at, SceneObject* parent = nullptr) {
        Rigidbody* rb = block(name, at, parent).add<Rigidbody>();
        return *rb;
    }
    void floor() { block("Floor", {0, -0.5f, 0}).get<Collider>()->size = {60, 1, 60}; }
};

TEST_F(StepTraffic, OnlyTheBodiesGameCodeMovedArePushed) {
    floor();
    for (int i = 0; i < 30; ++i) block("Wall" + std::to_string(i), {static_cast<float>(i) * 1.5f - 20, 0.5f, 10});
    SceneObject& lift = block("Lift", {0, 0.5f, -10});
    lift.add<Rigidbody>()->isKinematic = true;
    SceneObject& crane = scene().create("Crane");  // no body of its own; its hook has one
    SceneObject& hook = block("Hook", {5, 4, -10}, &crane);
    run_seconds(1);
    const size_t settled = counts().pushes;
    run_seconds(1);
    EXPECT_EQ(counts().pushes, settled) << "nothing moved, nothing pushed";

    lift.translate({3, 0, 0});  // further than a step's move: placed, so it does not coast on
    run_seconds(0.5);
    EXPECT_EQ(counts().pushes, settled + 1) << "the lift, once";

    crane.translate({0, 0, 4});  // moves the hook, which has a body, from above
    run_seconds(0.5);
    EXPECT_EQ(counts().pushes, settled + 2) << "the hook, once";
    EXPECT_TRUE(engine->physics().has_body(hook));

    lift.set_position(lift.position());  // set, but to where it is: no move
    run_seconds(0.5);
    EXPECT_EQ(counts().pushes, settled + 2);
}

TEST_F(StepTraffic, AFallingBodysOwnWriteBackIsNotPushedAgain) {
    floor();
    Rigidbody& falling = crate("Falling", {0, 8, 0});
    run_frames(1);
    const PhysicsWorld::StepCounts before = counts();
    run_seconds(0.5);
    EXPECT_EQ(counts().pushes, before.pushes) << "the world's own write-back is not a move by game code";
    EXPECT_GE(counts().read_backs - before.read_backs, 24u) << "read back every step while it falls";
    EXPECT_LT(falling.object().position().y, 7.0f);
}

TEST_F(StepTraffic, BodiesAtRestAreNotReadBackAndStayAtRest) {
    floor();
    // Some under a turned, scaled parent, where reading a pose back and comparing it could
    // differ in the last bit and look like a move.
    SceneObject& shelf = scene().create("Shelf");
    shelf.set_position({3, 2, 1});
    shelf.set_euler_angles({10, 35, 5});
    shelf.set_local_scale({1.5f, 0.7f, 1.2f});
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < 4; ++i) crates.push_back(&crate("Loose" + std::to_string(i), {static_cast<float>(i) * 2, 3, -3}));
    for (int i = 0; i < 4; ++i) crates.push_back(&crate("Shelved" + std::to_string(i), {static_cast<float>(i) * 2, 3, 3}, &shelf));
    run_frames(1);
    std::vector<glm::vec3> where;
    for (Rigidbody* rb : crates) {
        put_to_sleep(*rb);
        where.push_back(rb->object().position());
    }
    run_frames(2);
    const PhysicsWorld::StepCounts before = counts();
    run_seconds(3);
    EXPECT_EQ(counts().read_backs, before.read_backs);
    EXPECT_EQ(counts().pushes, before.pushes);
    for (size_t i = 0; i < crates.size(); ++i) {
        EXPECT_TRUE(crates[i]->isSleeping()) << crates[i]->object().name();
        EXPECT_EQ(crates[i]->object().position(), where[i]) << crates[i]->object().name();
    }

    crates[5]->wake();
    run_seconds(2);
    EXPECT_GT(counts().read_backs, before.read_backs);
    EXPECT_LT(crates[5]->object().position().y, 1.0f) << "woken, it fell";
    EXPECT_TRUE(crates[4]->isSleeping());
}

TEST_F(StepTraffic, ABodyThatFallsAsleepIsReadBackFromItsLastStep) {
    floor();
    Rigidbody& settling = crate("Settling", {0, 0.6f, 0});
    settling.object().set_euler_angles({0, 20, 4});  // lands on an edge and rocks before it rests
    run_frames(1);
    for (int frame = 0; frame < 60 * 10 && !settling.isSleeping(); ++frame) run_frames(1);
    ASSERT_TRUE(settling.isSleeping());
    EXPECT_EQ(settling.object().position(), settling.worldCenterOfMass()) << "the object is where the body came to rest";
}

}  // namespace
}  // namespace st::test
