// Colliders that do not lie along their object's own axes: round ones along any axis (a cylinder
// stands on its flat ends and rolls on its side, a capsule only rolls; either one lies along X, Y
// or Z as its `direction` says and grows with the object's scale along and across that axis), and
// any collider turned within its object.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/euler.hpp"
#include "platform/scene/scene.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

class RoundColliderTest : public EngineFixture {
protected:
    void ground() {
        SceneObject& g = scene().create("Ground");
        g.set_position({0, -0.5f, 0});
        g.add<Collider>()->size = {40, 1, 40};
    }
    /// A round body of radius 0.2 and length 1 along `direction`, dropped from just above the ground.
    SceneObject& round_body(const std::string& shape, int direction, const glm::vec3& position,
                            const glm::vec3& euler = {0, 0, 0}, const glm::vec3& scale = {1, 1, 1}) {
        SceneObject& o = scene().create(shape);
        o.set_position(position);
        o.set_euler_angles(euler);
        o.set_local_scale(scale);
        auto* c = o.add<Collider>();
        c->shape = shape;
        c->radius = 0.2f;
        c->height = 1.0f;
        c->direction = direction;
        o.add<Rigidbody>()->mass = 2;
        return o;
    }
};

TEST_F(RoundColliderTest, EachShapeRestsAtTheHeightItsAxisAndScaleGive) {
    struct Case {
        const char* shape;
        int direction;
        glm::vec3 scale;
        float rest_height;  // of the object's middle
    };
    const Case cases[] = {
        {"cylinder", 1, {1, 1, 1}, 0.5f},  // standing on an end
        {"cylinder", 0, {1, 1, 1}, 0.2f},  // lying along X
        {"cylinder", 2, {1, 1, 1}, 0.2f},  // lying along Z
        {"cylinder", 1, {1, 2, 1}, 1.0f},  // twice as long
        {"cylinder", 0, {1, 3, 1}, 0.6f},  // lying along X: the radius follows the larger scale across it
        {"capsule", 0, {1, 1, 1}, 0.2f},
        {"capsule", 2, {1, 1, 1}, 0.2f},
        {"cylinder", 7, {1, 1, 1}, 0.5f},  // an unknown axis counts as Y
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " along " + std::to_string(c.direction));
        engine.reset();
        EngineConfig config;
        config.data_dir = data.path();
        engine = std::make_unique<Engine>(config);
        ground();
        SceneObject& o = round_body(c.shape, c.direction, {0, c.rest_height + 0.05f, 0}, {0, 0, 0}, c.scale);
        run_seconds(2.0);
        EXPECT_NEAR(o.position().y, c.rest_height, 0.02f);
        EXPECT_LT(glm::length(o.get<Rigidbody>()->velocity()), 0.05f) << "it lies still";
    }
}

TEST_F(RoundColliderTest, AFlatEndedCylinderStandsWhereACapsuleToppples) {
    // Both stand up along the object's Z axis (pitched up, as a standing bowling pin is), and get
    // the same small sideways nudge.
    ground();
    SceneObject& cylinder = round_body("cylinder", 2, {-2, 0.51f, 0}, {270, 335, 0});
    SceneObject& capsule = round_body("capsule", 2, {2, 0.51f, 0}, {270, 335, 0});
    run_frames(2);
    for (SceneObject* o : {&cylinder, &capsule}) o->get<Rigidbody>()->set_angularVelocity({0, 0, 0.3f});
    run_seconds(3.0);
    const glm::vec3 standing = euler_from_quat(cylinder.rotation());
    EXPECT_NEAR(standing.x, 270.0f, 2.0f) << "the cylinder rocked back onto its flat end";
    EXPECT_NEAR(cylinder.position().y, 0.5f, 0.02f);
    EXPECT_LT(capsule.position().y, 0.25f) << "the capsule fell onto its side";
}

TEST_F(RoundColliderTest, ACylinderOnItsSideRollsAwayAcrossItsAxisButSlidesToAStopAlongIt) {
    ground();
    SceneObject& rolled = round_body("cylinder", 0, {0, 0.21f, -3});
    SceneObject& slid = round_body("cylinder", 0, {0, 0.21f, 3});
    run_seconds(0.5);
    rolled.get<Rigidbody>()->AddForce({0, 0, 3}, ForceMode::VelocityChange);  // across its axis
    slid.get<Rigidbody>()->AddForce({3, 0, 0}, ForceMode::VelocityChange);    // along it
    run_seconds(1.5);
    const float rolled_m = rolled.position().z + 3;
    const float slid_m = slid.position().x;
    EXPECT_GT(rolled_m, 2 * slid_m) << "friction stops a slide; a roll goes on";
    EXPECT_GT(std::abs(rolled.get<Rigidbody>()->angularVelocity().x), 3.0f) << "it rolls about its own axis";
    EXPECT_LT(glm::length(slid.get<Rigidbody>()->velocity()), 0.05f);
    EXPECT_NEAR(slid.position().y, 0.2f, 0.02f);
}

TEST_F(RoundColliderTest, AColliderTurnedWithinItsObjectCollidesWhereItIsTurned) {
    ground();
    // A plank lying along X, turned a quarter about the vertical within its object: along Z.
    SceneObject& plank = scene().create("Plank");
    plank.set_position({0, 1, 0});
    auto* shape = plank.add<Collider>();
    shape->size = {4, 0.1f, 0.4f};
    shape->rotation = {0, 90, 0};
    SceneObject& on_it = scene().create("OnIt");
    SceneObject& past_it = scene().create("PastIt");
    for (auto [ball, at] : {std::pair{&on_it, glm::vec3(0, 1.5f, 1.5f)}, std::pair{&past_it, glm::vec3(1.5f, 1.5f, 0)}}) {
        ball->set_position(at);
        auto* c = ball->add<Collider>();
        c->shape = "sphere";
        c->radius = 0.1f;
        ball->add<Rigidbody>();
    }
    run_seconds(1.5);
    EXPECT_NEAR(on_it.position().y, 1.15f, 0.03f) << "it lies on the turned plank";
    EXPECT_NEAR(past_it.position().y, 0.1f, 0.03f) << "it fell where the plank would lie unturned";
}

TEST_F(RoundColliderTest, ABodyStandsOnATurnedColliderWithItsOwnAxesKeptOffIt) {
    // The object's frame leans 10 degrees off the standing cylinder it carries (as a bowling pin
    // is modelled, so that its Euler angles stay well away from the vertical): the object reads
    // (280, 335, 0) while the cylinder stands upright on its flat end.
    ground();
    SceneObject& pin = scene().create("Pin");
    pin.set_euler_angles({280, 335, 0});
    const float lean = glm::radians(10.0f);
    auto* c = pin.add<Collider>();
    c->shape = "cylinder";
    c->direction = 2;
    c->radius = 0.1f;
    c->height = 0.6f;
    c->rotation = {-10, 0, 0};
    c->center = {0, 0.3f * std::sin(lean), 0.3f * std::cos(lean)};
    pin.set_position({0, 0.015f, 0});
    pin.add<Rigidbody>();
    run_seconds(2.0);
    const glm::vec3 reads = euler_from_quat(pin.rotation());
    EXPECT_NEAR(reads.x, 280.0f, 0.5f);
    EXPECT_NEAR(reads.y, 335.0f, 0.5f);
    EXPECT_NEAR(pin.position().x, 0.0f, 0.01f) << "it stands where it was put";
    EXPECT_NEAR(pin.position().z, 0.0f, 0.01f);
}

}  // namespace
}  // namespace st::test
