// The swept surface as the renderer draws it, offscreen: faint over what stands behind it, which
// still shows through, and at most two extra draws however far the figure has turned.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "../platform/test_support.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/window.hpp"
#include "platform/scene/scene.hpp"
#include "shapes/swept_surface.hpp"

namespace st::test {
namespace {

// Renders a small scene into a hidden window and compares pixels and draw counts from before and
// after a figure has turned. The window and renderer are static and shared by the suite, while
// each test gets its own scene and hooks the renderer into the engine's render callback. A call to
// draw() then runs one engine frame, which updates the scene and renders it, and reads the picture
// back. Without a usable context the tests are skipped.
constexpr int frame_w = 240, frame_h = 180;

class SweptSurfaceRender : public EngineFixture {
protected:
    static void SetUpTestSuite() {
        window_ = open_offscreen_window(frame_w, frame_h, failure_, true).release();
        // If the window could not be opened the renderer stays null, and SetUp tests that pointer
        // to decide whether to skip.
        if (window_) renderer_ = new GlRenderer(*window_, screen_);
    }
    static void TearDownTestSuite() {
        // The renderer was built on the window, so it goes first.
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        if (!renderer_) GTEST_SKIP() << "no GL ES 3.0 context could be made offscreen: " << failure_;
        engine->services().screen = screen_;
        engine->on_render = [this] { renderer_->render_scene(scene()); };
    }
    void add_mesh(const char* mesh, const glm::vec3& at, const glm::vec3& size, const glm::vec3& color, float alpha = 1) {
        SceneObject& o = scene().create(mesh);
        o.set_position(at);
        auto* r = o.add<MeshRenderer>();
        r->mesh = mesh;
        r->size = size;
        r->color = color;
        r->alpha = alpha;
    }
    Image draw() {
        engine->frame();
        // The frame is read before it is presented, because the back buffer's contents are not
        // defined after a swap.
        Image image = renderer_->capture_frame();
        renderer_->present();
        return image;
    }

    static Window* window_;
    static GlRenderer* renderer_;
    static std::string failure_;
    static Screen screen_;
};
Window* SweptSurfaceRender::window_ = nullptr;
GlRenderer* SweptSurfaceRender::renderer_ = nullptr;
std::string SweptSurfaceRender::failure_;
Screen SweptSurfaceRender::screen_{frame_w, frame_h};

TEST_F(SweptSurfaceRender, AFaintSurfaceThatLetsTheWorldShowThroughInAtMostTwoDraws) {
    SceneObject& camera = scene().create("Camera");
    camera.set_position({0, 2, -8});
    camera.add<Camera>();
    add_mesh("box", {0, -0.1f, 0}, {60, 0.2f, 60}, {0.35f, 0.75f, 0.3f});
    add_mesh("box", {0, 2, 6}, {12, 8, 0.2f}, {0.9f, 0.1f, 0.1f});  // a red wall behind
    add_mesh("sphere", {-6, 6, 20}, {4, 3, 4}, {1, 1, 1}, 0.9f);     // a cloud: another translucent thing
    // The figure has no mesh of its own, so only the surface can change the picture as it turns.
    SceneObject& figure = scene().create("Figure");
    figure.set_position({0, 2, 0});
    SceneObject& sweep_object = scene().create("Sweep");
    sweep_object.set_position({0, 2, 0});
    auto* sweep = sweep_object.add<SweptSurface>();
    sweep->figure = figure.ref();
    sweep->solid = "sphere";
    sweep->wedges = 16;
    sweep->size = {3, 3, 3};
    sweep->color = {0.3f, 0.6f, 1.0f};
    sweep->alpha = 0.3f;

    // Taken before any turn, so the count covers the ground, wall and cloud, and what comes on top
    // later belongs to the surface.
    const Image before = draw();
    const int draws_before = renderer_->stats().draw_calls;
    int most_draws = draws_before;
    for (int frame = 0; frame < 20; ++frame) {  // 200 degrees: the whole sphere
        figure.set_rotation(glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0)) * figure.rotation());
        // The picture is dropped; the call is made so the surface follows each step of 10 degrees
        // and the draw count is refreshed. Keeping the peak catches a frame that draws more while
        // the surface is still growing.
        draw();
        most_draws = std::max(most_draws, renderer_->stats().draw_calls);
    }
    // A wedge is 360 / 16 = 22.5 degrees, so 8 of them make 180, and with the half across the axis
    // the sphere is closed. The remaining 20 degrees add nothing.
    ASSERT_EQ(sweep->shownWedges, 8);
    const Image after = draw();
    EXPECT_LE(most_draws - draws_before, 2) << "one mesh per half, however far it has grown";

    const glm::u8vec4 wall = before.at(frame_w / 2, frame_h / 2), seen = after.at(frame_w / 2, frame_h / 2);
    // The sum is computed as int, so adding 20 to a byte cannot wrap round.
    EXPECT_GT(seen.b, wall.b + 20) << "the surface tints what is behind it";
    EXPECT_GT(seen.r, seen.g) << "and the red wall still shows through";
    // A pixel near the left edge must match exactly, which works because nothing else in the scene
    // moves between the two pictures.
    const glm::u8vec4 aside_before = before.at(5, frame_h / 2), aside_after = after.at(5, frame_h / 2);
    EXPECT_EQ(aside_before, aside_after) << "nothing drawn beyond the sphere";
}

}  // namespace
}  // namespace st::test
