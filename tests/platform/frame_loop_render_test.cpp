// The windowed run's drawing, offscreen: one swap per displayed frame however many game frames it
// runs (none, one, several), and what moves drawn between its last two game frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/camera.hpp"
#include "platform/render/frame_swap.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/view_math.hpp"
#include "platform/render/window.hpp"
#include "platform/runner/frame_loop.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

constexpr int frame_w = 320, frame_h = 240;

/// Stands in for the window's swap and counts it.
class CountingSwap final : public FrameSwap {
public:
    void swap() override { ++swaps; }
    int swaps = 0;
};

/// Walks 1 m along x every game frame.
class Stepper final : public Component {
    ST_COMPONENT(Stepper)
public:
    void update() override { object().translate({1.0f, 0.0f, 0.0f}); }
};

class FrameLoopDrawing : public EngineFixture {
protected:
    void SetUp() override {
        std::string failure;
        window = open_offscreen_window(frame_w, frame_h, failure, true);
        if (!window) GTEST_SKIP() << "no GL ES 3.0 context could be made offscreen: " << failure;
        engine->services().screen = {frame_w, frame_h};
        renderer = std::make_unique<GlRenderer>(*window, engine->services().screen);
        renderer->set_frame_swap(&swaps);
        loop = std::make_unique<FrameLoop>(*engine);
        loop->draw = [this](const PoseHistory& poses) { draw_displayed_frame(*renderer, *engine, poses); };
    }
    void TearDown() override {
        loop.reset();
        renderer.reset();
        window.reset();
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<FrameLoop> loop;
    CountingSwap swaps;
};

TEST_F(FrameLoopDrawing, SwapsOncePerDisplayedFrame) {
    scene().create("Camera").add<Camera>();
    scene().create("Walker").add<Stepper>();
    // None, one, three and four game frames (a stall) in turn.
    const Microseconds intervals[] = {0, 16667, 1000, 50000, 8333, 2000000, 16667, 1000};
    int displayed = 0;
    for (Microseconds interval : intervals) {
        loop->displayed_frame(interval);
        ++displayed;
        EXPECT_EQ(swaps.swaps, displayed) << "after a displayed frame of " << interval << " us";
    }
    EXPECT_GT(loop->stats().game_frames, displayed);
}

TEST_F(FrameLoopDrawing, ShownLateEveryFrameIsSwappedOnceWhenTheNextOneBegins) {
    renderer = std::make_unique<GlRenderer>(*window, engine->services().screen, RendererOptions{.swap_late = true});
    renderer->set_frame_swap(&swaps);
    scene().create("Camera").add<Camera>();
    scene().create("Walker").add<Stepper>();
    const Microseconds intervals[] = {16667, 0, 50000, 8333, 2000000, 16667};
    int displayed = 0;
    for (Microseconds interval : intervals) {
        loop->displayed_frame(interval);
        ++displayed;
        // The frame just presented is still being drawn; the one before it has been shown.
        EXPECT_EQ(swaps.swaps, displayed - 1) << "after a displayed frame of " << interval << " us";
    }
}

/// The pixel column of the red box's middle, -1 if none is seen.
int red_column(const Image& image) {
    long sum = 0, count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (const glm::u8vec4 c = image.at(x, y); c.r > 150 && c.g < 90 && c.b < 90) sum += x, ++count;
    return count ? static_cast<int>(sum / count) : -1;
}

TEST_F(FrameLoopDrawing, DrawsWhatMovesBetweenItsLastTwoGameFrames) {
    SceneObject& eye = scene().create("Camera");
    eye.set_position({0, 1, -12});
    eye.set_rotation(glm::quatLookAtLH(glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)));
    Camera* camera = eye.add<Camera>();
    SceneObject& box = scene().create("Box");
    box.set_position({-4, 1, 0});
    MeshRenderer* mesh = box.add<MeshRenderer>();
    mesh->size = glm::vec3(0.6f);
    mesh->color = {1, 0, 0};
    box.add<Stepper>();

    Image image;
    float blend = -1;
    loop->draw = [&](const PoseHistory& poses) {
        renderer->render_scene(scene(), &poses);
        image = renderer->capture_frame();
        renderer->present();
        blend = poses.blend();
    };
    auto column_of = [&](float x) {
        const glm::mat4 vp = projection_matrix(camera->fieldOfView, float(frame_w) / frame_h, camera->nearClip,
                                               camera->farClip) * view_matrix(eye.position(), eye.rotation());
        const glm::vec4 clip = vp * glm::vec4(x, 1, 0, 1);
        return (clip.x / clip.w * 0.5f + 0.5f) * frame_w;
    };

    loop->displayed_frame(0);
    loop->displayed_frame(16667);
    loop->displayed_frame(8333);  // no game frame: half way from the frame before to the last
    ASSERT_NEAR(blend, 0.5f, 0.01f);
    const float now = box.position().x;
    EXPECT_NEAR(red_column(image), column_of(now - 0.5f), 2.0f);
    EXPECT_GT(std::abs(column_of(now) - column_of(now - 0.5f)), 8.0f) << "the test tells half a metre apart";

    loop->displayed_frame(8333);  // the next game frame: drawn where the one before was
    ASSERT_NEAR(blend, 0.0f, 0.01f);
    EXPECT_NEAR(red_column(image), column_of(box.position().x - 1.0f), 2.0f);
}

}  // namespace
}  // namespace st::test
