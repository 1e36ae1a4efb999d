// The physics service's queries: a ray meets the nearest solid collider and passes through
// triggers; a box names every solid object it reaches into, and none it only touches.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/scene/scene.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

class PhysicsQueryTest : public EngineFixture {
protected:
    SceneObject& box(const std::string& name, const glm::vec3& at, const glm::vec3& size, bool trigger = false) {
        SceneObject& o = scene().create(name);
        o.set_position(at);
        auto* c = o.add<Collider>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }
    PhysicsWorld& physics() { return *scene().services().physics; }
    PhysicsQueryTest() {
        box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        box("Wall", {0, 1, 5}, {4, 2, 0.5f});
        box("Mist", {0, 1, 2}, {4, 2, 0.5f}, true);
        run_seconds(0.1);
    }
};

TEST_F(PhysicsQueryTest, ARayStopsAtTheNearestSolidColliderAndPassesTriggers) {
    // The second argument is the ray's end point, not a direction. At x 3 the ray runs clear of
    // the wall and the trigger.
    const auto down = physics().raycast({3, 2, 0}, {3, -3, 0});
    ASSERT_TRUE(down);
    EXPECT_EQ(down->object->name(), "Ground");
    EXPECT_NEAR(down->distance, 2.0f, 1e-3f);
    EXPECT_NEAR(down->normal.y, 1.0f, 1e-3f);

    const auto ahead = physics().raycast({0, 1, 0}, {0, 1, 10});
    ASSERT_TRUE(ahead) << "the trigger is passed, the wall is met";
    EXPECT_EQ(ahead->object->name(), "Wall");
    // The wall's near face: its centre at 5 less half of its 0.5 depth.
    EXPECT_NEAR(ahead->point.z, 4.75f, 1e-3f);

    EXPECT_FALSE(physics().raycast({0, 3, 0}, {0, 3, 10})) << "over the wall";
    EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 1, 4.7f})) << "short of the wall";
}

TEST_F(PhysicsQueryTest, ABoxNamesWhatItReachesIntoAndNotWhatItOnlyNears) {
    // Sorted, so that the expectations do not depend on the order in which the query returns
    // objects.
    auto names = [&](glm::vec3 at, glm::vec3 half) {
        std::vector<std::string> out;
        for (SceneObject* o : physics().overlap_box(at, half)) out.push_back(o->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names({0, 1, 5}, {0.5f, 0.5f, 0.5f}), std::vector<std::string>{"Wall"});
    // Lowered to y 0.2, the box spans y -0.3 to 0.7 and dips into the ground; at y 1 it began at
    // 0.5.
    EXPECT_EQ(names({0, 0.2f, 5}, {0.5f, 0.5f, 0.5f}), (std::vector<std::string>{"Ground", "Wall"}));
    EXPECT_TRUE(names({0, 1, 3.5f}, {0.5f, 0.5f, 0.5f}).empty()) << "between the trigger and the wall";
    EXPECT_TRUE(names({0, 1, 2}, {0.3f, 0.3f, 0.3f}).empty()) << "a trigger is not solid";
}

}  // namespace
}  // namespace st::test
