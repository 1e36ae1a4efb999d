// The fly-over camera and the finished model's lift: the stop lines by the screen's orientation,
// re-read at every step; a camera already past its lines stays put; the pause stops both; the
// model turns per physics step and rises per second, whatever the frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "../platform/test_support.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/euler.hpp"
#include "platform/scene/scene.hpp"
#include "shapes/camera_zoom_mission.hpp"
#include "shapes/completed_shape_lifter.hpp"

namespace st::test {
namespace {

class FlyOver : public EngineFixture {
protected:
    /// A fly-over camera at `at`, flying towards -X and climbing straight up.
    CameraZoomMission& add_camera(const glm::vec3& at, float forward_speed = 4, float lift_speed = 1) {
        SceneObject& o = scene().create("CameraZoomMission");
        o.set_position(at);
        // A yaw of -90 degrees turns the forward direction from +Z to -X, the direction in which
        // the stop line is measured.
        o.set_rotation(yaw_rotation(-90));
        o.add<Camera>();
        auto* zoom = o.add<CameraZoomMission>();
        zoom->forwardSpeed = forward_speed;
        zoom->liftUpSpeed = lift_speed;
        return *zoom;
    }
    void set_screen(int width, int height) {
        engine->services().screen.width = width;
        engine->services().screen.height = height;
    }
};

TEST_F(FlyOver, TheStopLinesDependOnTheScreensOrientation) {
    struct Case {
        int width, height;
        float x_end, y_end;
    };
    // The square screen belongs with landscape: 1000 x 1000 expects the same lines as 1280 x 720,
    // so portrait needs a height strictly greater than the width.
    for (Case c : {Case{720, 1280, -18, 6}, {1280, 720, -22.5f, 8}, {1000, 1000, -22.5f, 8}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        set_screen(c.width, c.height);
        CameraZoomMission& zoom = add_camera({-10, 2, 0});
        // Long enough for either flight. After 5 s of holding still, landscape needs 12.5 units at
        // 4 a second, about 3.1 s, and a climb of 6 units at 1 a second, so it rests by about 11
        // s.
        run_seconds(20);
        const glm::vec3 p = zoom.object().position();
        // Distance covered in one 0.02 s physics step: 0.08 forward and 0.02 up. In portrait x
        // must therefore end between -18.08 and -18. The extra 1e-4 absorbs float rounding summed
        // over many steps.
        const float forward_step = 4 * 0.02f, climb_step = 1 * 0.02f;
        EXPECT_LE(p.x, c.x_end);
        EXPECT_GT(p.x, c.x_end - forward_step - 1e-4f) << "stopped at the first step past the line";
        EXPECT_GE(p.y, c.y_end);
        EXPECT_LT(p.y, c.y_end + climb_step + 1e-4f);
        scene().destroy(zoom.object());
    }
}

TEST_F(FlyOver, ItHoldsStillFiveSecondsAndIsGoneAfterThirtyFive) {
    CameraZoomMission& zoom = add_camera({-10, 2, 0});
    // Kept as a SceneRef because the camera removes itself in this test. The reference zoom must
    // not be used after that, while the ref can still be asked whether its object lives.
    const SceneRef camera = zoom.object().ref();
    run_seconds(4.9);
    EXPECT_FALSE(zoom.go);
    EXPECT_NEAR(zoom.object().position().x, -10, 1e-5f);
    // The readings bracket both moments: 4.9 and 5.2 s around the start of the flight, then 34.7
    // and 35.2 s around the removal.
    run_seconds(0.3);
    EXPECT_TRUE(zoom.go);
    EXPECT_LT(zoom.object().position().x, -10);
    run_seconds(29.5);
    EXPECT_TRUE(camera.alive());
    run_seconds(0.5);
    EXPECT_FALSE(camera.alive());
}

TEST_F(FlyOver, TurningTheDeviceMidFlightMovesTheLinesAtOnce) {
    set_screen(1280, 720);
    // The climb is slowed to 0.1 a second so that the height stays far below both lines, leaving
    // just the flight along -X to be judged.
    CameraZoomMission& zoom = add_camera({-10, 2, 0}, 4, 0.1f);
    run_seconds(5);
    while (zoom.object().position().x > -20) engine->frame();  // past the portrait line, short of the landscape one
    set_screen(720, 1280);
    // Read after the screen has turned but before another step runs, so even one step taken under
    // the old line would show.
    const float x = zoom.object().position().x;
    const int64_t steps = engine->clock().physics_steps();
    engine->frame();
    // A frame may hold no physics step. Without this check the next comparison could pass just
    // because nothing had run.
    ASSERT_GT(engine->clock().physics_steps(), steps);
    EXPECT_FLOAT_EQ(zoom.object().position().x, x) << "the portrait line holds from the very next step";
    run_seconds(2);
    EXPECT_FLOAT_EQ(zoom.object().position().x, x);
    set_screen(1280, 720);
    run_seconds(1);
    EXPECT_LT(zoom.object().position().x, x) << "turned back, it flies on to the landscape line";
}

TEST_F(FlyOver, ACameraAlreadyPastBothLinesDoesNotMove) {
    struct Case {
        int width, height;
        glm::vec3 at;
    };
    // Cases exactly on both lines, far beyond both, and exactly on the portrait pair. Standing on
    // a line already counts as past it.
    for (Case c : {Case{1280, 720, {-22.5f, 8, 3}}, {1280, 720, {-40, 12, 3}}, {720, 1280, {-18, 6, 3}}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        set_screen(c.width, c.height);
        CameraZoomMission& zoom = add_camera(c.at);
        // Reaches 7 s past the initial hold, when a camera short of its lines would be moving. The
        // comparison is exact, so even a tiny nudge fails.
        run_seconds(12);
        EXPECT_EQ(zoom.object().position(), c.at);
        scene().destroy(zoom.object());
    }
}

TEST_F(FlyOver, EachMoveStopsOnItsOwnAndTheMeasuredCameraCanBeAnother) {
    set_screen(1280, 720);
    // At x = -30 the flight is done, since the line is at -22.5, but y = 2 is still below 8. Eight
    // seconds leave about 3 s of climbing.
    CameraZoomMission& zoom = add_camera({-30, 2, 0});  // past the flight's line only
    SceneObject& other = scene().create("Other");
    other.add<Camera>();
    // Another object now supplies the camera whose screen figures are read, while the fly-over
    // object remains the one that moves. The last two checks show that the figures still match the
    // 1280 x 720 screen.
    zoom.setCameraObject(other.ref());
    run_seconds(8);
    EXPECT_FLOAT_EQ(zoom.object().position().x, -30);
    EXPECT_GT(zoom.object().position().y, 2.5f) << "the climb goes on alone";
    EXPECT_FLOAT_EQ(zoom.screenWidth, 1280);
    EXPECT_FLOAT_EQ(zoom.pointMax.y, 720);
}

TEST_F(FlyOver, ThePauseStopsTheCameraAndTheLift) {
    CameraZoomMission& zoom = add_camera({-10, 2, 0});
    SceneObject& model = scene().create("Completed");
    auto* lifter = model.add<CompletedShapeLifter>();
    lifter->rotateSpeed = 2;
    lifter->liftUpSpeed = 0.5f;
    // Longer than the whole test, so the model cannot expire and leave its reference dangling.
    lifter->timeToLive = 60;
    // Takes the camera a second past its hold, so both objects are moving when time stops. A pause
    // during the hold would prove nothing.
    run_seconds(6);
    engine->clock().set_time_scale(0);
    const glm::vec3 camera_at = zoom.object().position(), model_at = model.position();
    const glm::quat model_turn = model.rotation();
    run_seconds(10);
    EXPECT_EQ(zoom.object().position(), camera_at);
    EXPECT_EQ(model.position(), model_at);
    EXPECT_EQ(model.rotation(), model_turn);
}

// Builds its own engine and data folder for each frame rate instead of using the fixture, because
// the rate is fixed in the config the engine starts with.
TEST(CompletedShapeLift, TurnsPerPhysicsStepAndRisesPerSecondWhateverTheFrameRate) {
    for (int fps : {30, 60, 144}) {
        SCOPED_TRACE(fps);
        TempDir data;
        EngineConfig config;
        config.fps = fps;
        config.data_dir = data.path();
        Engine engine(config);
        SceneObject& model = engine.scene().create("Completed");
        model.set_position({0, 1, 0});
        auto* lifter = model.add<CompletedShapeLifter>();
        lifter->rotateSpeed = 0.5f;   // degrees a step: 25 a second at 50 steps
        lifter->liftUpSpeed = 0.25f;  // units a second
        lifter->timeToLive = 10;
        const SceneRef ref = model.ref();
        engine.run_for(2.0);
        const int64_t steps = engine.clock().physics_steps();
        // Two seconds at 50 steps a second give 100 steps at each rate. The turn is then 100 x 0.5
        // = 50 degrees, and the rise 2 x 0.25 = 0.5 units, from 1 to 1.5.
        EXPECT_EQ(steps, 100);
        EXPECT_NEAR(model.position().y, 1 + 0.25f * 2, 1e-4f);
        EXPECT_NEAR(normalize_degrees(model.euler_angles().y), 0.5f * static_cast<float>(steps), 1e-2f);
        EXPECT_NEAR(glm::length(glm::vec2(model.position().x, model.position().z)), 0, 1e-6f) << "straight up";
        // Total time reaches 9.9 s here and 10.1 s after the next run, on either side of the 10 s
        // to live.
        engine.run_for(7.9);
        EXPECT_TRUE(ref.alive());
        engine.run_for(0.2);
        EXPECT_FALSE(ref.alive()) << "gone after its time to live";
    }
}

}  // namespace
}  // namespace st::test
