// Water for the physics: bodies float as deep as their weight asks, right themselves, drift with
// the current, rise and sink with a moved surface, share their weight between two waters side by
// side, and feel nothing outside the water; and bodies put to rest stay put until woken.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/body_sleep.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/water_volume.hpp"
#include "platform/scene/euler.hpp"
#include "platform/scene/scene.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

class Water : public EngineFixture {
protected:
    /// A pool: a floor whose top is at y = 0 and water `depth` deep over it, centred at `centre`.
    WaterVolume& pool(const glm::vec3& centre, const glm::vec3& size, const std::string& name = "Water") {
        SceneObject& floor = scene().create(name + "Floor");
        floor.set_position(centre + glm::vec3(0, -0.5f, 0));
        floor.add<Collider>()->size = {size.x, 1, size.z};
        SceneObject& water = scene().create(name);
        water.set_position(centre + glm::vec3(0, size.y, 0));
        auto* w = water.add<WaterVolume>();
        w->size = size;
        return *w;
    }
    /// A box hull of `extent` whose density is `density` kg/m³.
    Rigidbody& hull(const glm::vec3& position, const glm::vec3& extent, float density) {
        SceneObject& o = scene().create("Hull");
        o.set_position(position);
        o.add<Collider>()->size = extent;
        auto* rb = o.add<Rigidbody>();
        rb->mass = density * extent.x * extent.y * extent.z;
        return *rb;
    }
    float bottom_of(const Rigidbody& rb, float height) const { return rb.object().position().y - height / 2; }
};

TEST_F(Water, ABodyFloatsAsDeepAsItsDensityAsksAndAHeavierOneSinks) {
    // Archimedes: a box of density d in water of 1000 kg/m³ lies d/1000 of its height deep.
    struct Case {
        float density;
        float depth_share;  // of the hull's height under the surface, once settled
    };
    for (Case c : {Case{250, 0.25f}, {500, 0.5f}, {750, 0.75f}}) {
        SCOPED_TRACE(c.density);
        WaterVolume& water = pool({0, 0, 0}, {20, 3, 20});
        Rigidbody& rb = hull({0, 4, 0}, {2, 0.8f, 4}, c.density);
        run_seconds(8);
        const float surface = water.surfaceHeight();
        EXPECT_NEAR(surface - bottom_of(rb, 0.8f), c.depth_share * 0.8f, 0.03f);
        EXPECT_NEAR(water.submergedDepth(rb), c.depth_share * 0.8f, 0.03f);
        EXPECT_NEAR(water.submergedFraction(rb), c.depth_share, 0.04f);
        EXPECT_LT(glm::length(rb.velocity()), 0.05f) << "settled, not bobbing";
        scene().destroy(rb.object());
        scene().destroy(water.object());
    }
    WaterVolume& water = pool({40, 0, 0}, {20, 3, 20}, "Deep");
    Rigidbody& stone = hull({40, 4, 0}, {1, 1, 1}, 1500);
    run_seconds(8);
    EXPECT_NEAR(bottom_of(stone, 1), 0, 0.05f) << "lies on the floor";
    EXPECT_NEAR(water.submergedFraction(stone), 1.0f, 1e-4f);
}

TEST_F(Water, ATiltedHullRightsItself) {
    pool({0, 0, 0}, {20, 3, 20});
    Rigidbody& rb = hull({0, 3, 0}, {2, 0.8f, 4}, 400);
    rb.object().set_rotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    run_seconds(10);
    const glm::vec3 up = rb.object().up();
    EXPECT_GT(up.y, std::cos(glm::radians(3.0f))) << "upright within 3 degrees";
}

TEST_F(Water, TheCurrentCarriesAFloatingBodyAlongAtItsSpeed) {
    struct Case {
        glm::vec3 current;
        float drift_x_after_10s;
    };
    for (Case c : {Case{{0, 0, 0}, 0.0f}, {{1.0f, 0, 0}, 9.0f}}) {
        SCOPED_TRACE(c.current.x);
        WaterVolume& water = pool({0, 0, 0}, {60, 3, 10});
        water.current = c.current;
        water.drag = 2;
        Rigidbody& rb = hull({-20, 3.2f, 0}, {2, 0.8f, 2}, 400);
        run_seconds(2);  // afloat
        const float x0 = rb.object().position().x;
        run_seconds(10);
        EXPECT_NEAR(rb.object().position().x - x0, c.drift_x_after_10s + (c.current.x > 0 ? 1.0f : 0.0f),
                    c.current.x > 0 ? 1.0f : 0.05f);
        EXPECT_NEAR(rb.velocity().x, c.current.x, 0.05f);
        scene().destroy(rb.object());
        scene().destroy(water.object());
    }
}

TEST_F(Water, RaisingTheSurfaceLiftsAFloatingBodyAndLoweringItLetsTheBodySettleBack) {
    WaterVolume& water = pool({0, 0, 0}, {10, 1.5f, 10});
    Rigidbody& rb = hull({0, 2, 0}, {2, 0.8f, 2}, 400);
    run_seconds(5);
    const float afloat_at = rb.object().position().y;
    // The basin fills: the surface rises by 2 units over 8 s; the hull rides up with it.
    SceneObject& surface = water.object();
    for (int frame = 0; frame < 480; ++frame) {
        surface.set_position(surface.position() + glm::vec3(0, 2.0f / 480, 0));
        engine->frame();
    }
    water.size.y += 2;  // the walls of the basin hold the deeper water
    run_seconds(2);
    EXPECT_NEAR(rb.object().position().y, afloat_at + 2, 0.05f);
    // Emptied, quickly: the hull comes down with the water and ends on the floor when it is gone.
    for (int frame = 0; frame < 120; ++frame) {
        surface.set_position(surface.position() - glm::vec3(0, 3.5f / 120, 0));
        engine->frame();
    }
    run_seconds(3);
    EXPECT_NEAR(bottom_of(rb, 0.8f), 0, 0.05f);
    EXPECT_EQ(water.submergedFraction(rb), 0);
}

TEST_F(Water, TwoWatersSideBySideShareABodyAndNothingActsOutsideTheWater) {
    // A hull straddling the line between two waters of the same level floats as deep as in one.
    pool({-5, 0, 0}, {10, 3, 10}, "West");
    WaterVolume& east = pool({5, 0, 0}, {10, 3, 10}, "East");
    Rigidbody& straddling = hull({0, 4, 0}, {4, 0.8f, 2}, 500);
    // Beside the waters, over dry ground, a body just falls.
    SceneObject& dry = scene().create("Dry");
    dry.set_position({0, -0.5f, 20});
    dry.add<Collider>()->size = {10, 1, 10};
    Rigidbody& falling = hull({0, 4, 20}, {2, 0.8f, 2}, 500);
    run_seconds(8);
    EXPECT_NEAR(east.surfaceHeight() - bottom_of(straddling, 0.8f), 0.4f, 0.03f);
    EXPECT_NEAR(bottom_of(falling, 0.8f), 0, 0.02f);
    EXPECT_EQ(east.submergedFraction(falling), 0);
    EXPECT_EQ(east.submergedDepth(falling), 0);
}

TEST_F(Water, ABodyPutToSleepStaysUntilWoken) {
    SceneObject& floor = scene().create("Floor");
    floor.set_position({0, -0.5f, 0});
    floor.add<Collider>()->size = {20, 1, 20};
    Rigidbody& rb = hull({0, 5, 0}, {1, 1, 1}, 500);
    put_to_sleep(rb);  // before its creation call: nothing to put to rest yet
    run_frames(1);
    put_to_sleep(rb);
    run_seconds(2);
    EXPECT_TRUE(rb.isSleeping());
    EXPECT_NEAR(rb.object().position().y, 5, 1e-4f) << "hangs where it was put";
    rb.wake();
    run_seconds(2);
    EXPECT_NEAR(rb.object().position().y, 0.5f, 0.02f) << "fell once woken";

    // A moving body that hits one at rest wakes it.
    Rigidbody& resting = hull({4, 3, 0}, {1, 1, 1}, 500);
    run_frames(1);
    put_to_sleep(resting);
    hull({4, 6, 0}, {1, 1, 1}, 500);
    run_seconds(3);
    EXPECT_LT(resting.object().position().y, 1.6f) << "knocked down from where it rested";
}

}  // namespace
}  // namespace st::test
