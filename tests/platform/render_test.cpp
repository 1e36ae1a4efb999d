// The GL renderer, drawn offscreen (SDL's offscreen driver on EGL, GL ES 3.0 as Mesa reports it
// under MESA_GLES_VERSION_OVERRIDE=3.0): the pixels that matter in small scenes — sky and ground,
// sun and shade, shadows, fog, transparency, camera order, 3D text, GUI labels and buttons,
// render textures and screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/gui/gui_draw_list.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/primitives.hpp"
#include "platform/render/environment.hpp"
#include "platform/render/gl/compiler_code.hpp"
#include "platform/render/gl/program.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_library.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/text3d.hpp"
#include "platform/render/view_math.hpp"
#include "platform/render/window.hpp"
#include "platform/scene/euler.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

// Several tests below read literal pixel positions, so changing this size means working those
// positions out again.
constexpr int frame_w = 320, frame_h = 240;

// Plain mean of the three channels, 0 to 255, ignoring alpha. The bytes are promoted to int before
// they are added, so the sum cannot wrap.
float brightness(glm::u8vec4 c) { return (c.r + c.g + c.b) / 3.0f; }
// Takes a pixel in bytes and a colour in 0..1, and scales the colour up to 255 first. The result
// runs from 0 for equal colours to about 442 between black and white.
float distance_rgb(glm::u8vec4 c, glm::vec3 rgb01) { return glm::distance(glm::vec3(c.r, c.g, c.b), rgb01 * 255.0f); }

/// One offscreen window and renderer for the whole suite; a fresh engine and scene per test.
class RenderTest : public EngineFixture {
protected:
    // Runs once before the first test of the suite. If the window cannot be opened, both pointers
    // stay null and SetUp skips each test with the text in failure_.
    static void SetUpTestSuite() {
        // release() hands the window over to the raw static pointer, so from here
        // TearDownTestSuite is what deletes it.
        window_ = open_offscreen_window(frame_w, frame_h, failure_, true).release();  // inside what phones offer
        if (window_) renderer_ = new GlRenderer(*window_, screen_);
    }
    static void TearDownTestSuite() {
        // The renderer goes first because it was built on the window and must not outlive it.
        // Deleting null is harmless, so this also works when opening failed.
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    // GTEST_SKIP returns from SetUp and the test body does not run, so the tests can use the
    // renderer without checking it for null.
    void SetUp() override {
        if (!renderer_) GTEST_SKIP() << "no GL ES 3.0 context could be made offscreen: " << failure_;
        // Each test has a new engine, so it has to be told the screen size again. It is the same
        // Screen the renderer was built with, which keeps the two in agreement.
        engine->services().screen = screen_;
    }

    // Valid only once SetUp has got past its null check.
    GlRenderer& renderer() { return *renderer_; }

    /// A camera at `eye` looking at `target`.
    Camera& add_camera(const glm::vec3& eye, const glm::vec3& target, float depth = 0) {
        // The rotation is left-handed: an unrotated camera looks along +Z. The eye and the target
        // must differ, and the view must not be straight up or down, since the up vector is fixed
        // at +Y.
        SceneObject& o = scene().create("Camera");
        o.set_position(eye);
        o.set_rotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
        Camera* c = o.add<Camera>();
        c->depth = depth;
        // Remembered for pixel_of and seen_at. With two cameras in a scene, those helpers follow
        // the one added last, whatever its depth.
        camera_ = c;
        return *c;
    }
    // The mesh name doubles as the object's name. Size is set on the renderer and not as the
    // object's scale, so a test can still scale the object on top of it, as the fog test does.
    MeshRenderer& add_mesh(const char* mesh, const glm::vec3& at, const glm::vec3& size, const glm::vec3& color,
                           float alpha = 1.0f) {
        SceneObject& o = scene().create(mesh);
        o.set_position(at);
        MeshRenderer* r = o.add<MeshRenderer>();
        r->mesh = mesh;
        r->size = size;
        r->color = color;
        r->alpha = alpha;
        return *r;
    }
    // The box is 0.2 thick and centred at -0.1, which puts its top face exactly at y = 0. Tests
    // rely on that when they sample ground points with y = 0.
    void add_ground() { add_mesh("box", {0, -0.1f, 0}, {400, 0.2f, 400}, {0.35f, 0.75f, 0.3f}); }
    // The direction is the way the light travels, not the way to the sun, and need not be
    // normalised.
    Light& add_sun(const glm::vec3& direction) {
        SceneObject& o = scene().create("Sun");
        // A look rotation is undefined when the direction is parallel to the up vector, so steep
        // directions use +Z as up. The check reads y before normalising: {1, -1, 0} also takes +Z,
        // which is just as valid there, while {1, -0.4, 0} keeps +Y.
        o.set_rotation(glm::quatLookAtLH(glm::normalize(direction), std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0)));
        return *o.add<Light>();
    }

    /// Runs one frame (starting what was added), draws the GUI list over it, reads it back.
    Image draw(const GuiDrawList* gui = nullptr) {
        // The scene is rendered from inside engine->frame() through this hook, so it must be set
        // before the frame runs. Each call sets it again, replacing whatever a test put there.
        engine->on_render = [this] { renderer().render_scene(scene()); };
        engine->frame();
        if (gui) renderer().draw_gui(*gui);
        // The frame is read back after the GUI has gone over it and before present() ends it.
        Image image = renderer().capture_frame();
        renderer().present();
        return image;
    }

    /// The pixel (x from the left, y from the top) where the last camera added sees `world`.
    glm::ivec2 pixel_of(const glm::vec3& world) const {
        // Repeats the camera's own projection on the CPU, so it needs a camera added earlier and
        // one that has not moved since the frame was drawn. The point must lie in front of the
        // camera, because the division by w would mirror one behind it.
        const SceneObject& o = camera_->object();
        const glm::mat4 vp = projection_matrix(camera_->fieldOfView, float(frame_w) / frame_h, camera_->nearClip,
                                               camera_->farClip) * view_matrix(o.position(), o.rotation());
        const glm::vec4 clip = vp * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Maps -1..1 to pixels and flips y, since images count rows from the top. The view's
        // centre (0, 0) becomes (160, 120), and its upper left corner (-1, 1) becomes (0, 0).
        return {int((ndc.x * 0.5f + 0.5f) * frame_w), int((0.5f - ndc.y * 0.5f) * frame_h)};
    }
    glm::u8vec4 seen_at(const Image& image, const glm::vec3& world) const {
        // A point outside the frame is reported by an EXPECT, which does not stop the test. The
        // clamp below then keeps the read inside the image, so the test can go on to its other
        // checks.
        const glm::ivec2 p = pixel_of(world);
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < frame_w && p.y < frame_h) << "off screen: " << p.x << "," << p.y;
        return image.at(std::clamp(p.x, 0, frame_w - 1), std::clamp(p.y, 0, frame_h - 1));
    }

    // Static because googletest's suite-wide set-up and tear-down are static functions, while a
    // new fixture object is made for each test. What a test changes on the renderer therefore
    // carries over into the next one unless it is put back.
    static Window* window_;
    static GlRenderer* renderer_;
    static std::string failure_;
    static Screen screen_;
    // Belongs to one test: null until add_camera is called.
    Camera* camera_ = nullptr;
};
Window* RenderTest::window_ = nullptr;
GlRenderer* RenderTest::renderer_ = nullptr;
std::string RenderTest::failure_;
Screen RenderTest::screen_{frame_w, frame_h};

// rfind with position 0 can only match at the very start, so a result of 0 means the version
// string begins with this text.
TEST_F(RenderTest, RunsOnGlEs30) { EXPECT_EQ(renderer().gl_version().rfind("OpenGL ES 3.0", 0), 0u) << renderer().gl_version(); }

TEST_F(RenderTest, SkyAboveTheHorizonAndGroundBelow) {
    add_ground();
    // Eye and target are at the same height, so the view is level and the horizon falls on the
    // middle row, 120. Row 5 is then well up in the sky and row 235 is ground close to the camera.
    add_camera({0, 2, -10}, {0, 2, 10});
    const Image image = draw();
    const glm::u8vec4 sky = image.at(frame_w / 2, 5), ground = image.at(frame_w / 2, frame_h - 5);
    EXPECT_GT(sky.b, sky.r + 40) << "the sky is blue";
    EXPECT_GT(sky.b, 180);
    EXPECT_GT(ground.g, ground.r + 30) << "the ground is green";
    EXPECT_GT(ground.g, ground.b + 30);
    // The sky grows deeper blue towards the top.
    EXPECT_LT(image.at(frame_w / 2, 5).r, image.at(frame_w / 2, frame_h / 2 - 10).r);
}

TEST_F(RenderTest, SunlitSidesAreBrighterThanShadedOnes) {
    add_ground();
    add_sun({1, -0.4f, 0});  // shines towards +X: the box's -X side faces it
    MeshRenderer& box = add_mesh("box", {0, 1, 0}, {2, 2, 2}, {0.9f, 0.9f, 0.9f});
    box.object().set_euler_angles({0, 45, 0});  // both sides turn towards a camera in front
    add_camera({0, 1.5f, -7}, {0, 1, 0});
    const Image image = draw();
    // The two points lie inside the turned box, not on it: |x| + |z| is 1, while its sides are at
    // about 1.41. The line of sight therefore meets the near side first, the sunward one for
    // negative x and the shaded one for positive x.
    const glm::u8vec4 sun_side = seen_at(image, {-0.5f, 1.2f, -0.5f});
    const glm::u8vec4 shade_side = seen_at(image, {0.5f, 1.2f, -0.5f});
    EXPECT_GT(brightness(sun_side), brightness(shade_side) + 40);
    EXPECT_GT(brightness(shade_side), 50) << "shade still gets the sky's light";
}

TEST_F(RenderTest, ABoxOnTheGroundCastsASoftShadow) {
    add_ground();
    add_sun({1, -1, 0});  // 45 degrees: a 2 m box throws a 2 m shadow towards +X
    add_mesh("box", {0, 1, 0}, {2, 2, 2}, {0.9f, 0.5f, 0.3f});
    add_camera({0, 8, -12}, {0, 0, 0});
    const Image image = draw();
    // The box's right top edge at x = 1, y = 2 throws its shadow to x = 3, so the shadow covers x
    // from 1 to 3 and this point is in its middle. The two lit points lie clear of it on either
    // side.
    const glm::u8vec4 shadow = seen_at(image, {2.0f, 0.0f, 0});
    const glm::u8vec4 lit = seen_at(image, {-2.5f, 0.0f, 0});
    const glm::u8vec4 far_lit = seen_at(image, {5.5f, 0.0f, 0});
    EXPECT_LT(brightness(shadow), brightness(lit) * 0.85f);
    EXPECT_LT(brightness(shadow), brightness(far_lit) * 0.85f);
    EXPECT_GT(brightness(shadow), 40) << "shadows stay soft, never black";
}

/// Draws with a quality preset for the length of a test, then with the suite's own look again.
class PresetScope {
public:
    // The settings in force are copied in the initialiser list, before the body replaces them.
    // before_ has to be a copy, as a reference could end up showing the new settings.
    PresetScope(GlRenderer& renderer, const QualitySettings& quality) : renderer_(renderer), before_(renderer.quality()) {
        renderer_.set_quality(quality);
    }
    // Runs on every way out of the scope, including the early return of a failed ASSERT. Without
    // it the preset would leak into later tests, because they share the renderer.
    ~PresetScope() { renderer_.set_quality(before_); }

private:
    GlRenderer& renderer_;
    QualitySettings before_;
};

TEST_F(RenderTest, EveryPresetKeepsTheSkyTheGroundTheShadowAndASharpGui) {
    add_ground();
    add_sun({1, -1, 0});
    add_mesh("box", {0, 1, 0}, {2, 2, 2}, {0.9f, 0.5f, 0.3f});
    add_camera({0, 8, -12}, {0, 0, 0});
    GuiDrawList gui;
    GuiItem box;
    box.kind = GuiItem::Kind::Box;
    box.background = {1.0f, 0.0f, 1.0f, 1.0f};
    // Covers columns 11 to 41 and rows 13 to 29, since 11 + 31 = 42 and 13 + 17 = 30 are the first
    // ones outside. The odd start is telling: at half resolution column 11 would fall at 5.5,
    // between two pixels, and the edge would blur.
    box.x = 11, box.y = 13, box.w = 31, box.h = 17;
    // Square corners, so that the corner pixels sampled below are filled.
    box.corner_radius = 0;
    gui.items.push_back(box);
    QualitySettings stretched = quality_settings(Quality::Low);
    stretched.resolution_scale = 0.5f;  // drawn at half size and stretched
    const std::pair<const char*, QualitySettings> looks[] = {{"high", quality_settings(Quality::High)},
                                                             {"medium", quality_settings(Quality::Medium)},
                                                             {"low", quality_settings(Quality::Low)},
                                                             {"half size", stretched}};
    for (const auto& [name, look] : looks) {
        SCOPED_TRACE(name);
        PresetScope preset(renderer(), look);
        // Read after the preset is in place and before drawing, so the comparison below counts
        // only programs built by the frame itself.
        const int programs_built = gl::Program::built_count();
        const Image image = draw(&gui);
        // Setting the preset built what it draws with, so the shader compiler could be let go
        // before the first frame.
        EXPECT_EQ(gl::Program::built_count(), programs_built) << "the first frame built a program";
        // The captured image must have the screen's size even when the scene was drawn at half of
        // it. These are ASSERTs because the pixel reads that follow depend on the size.
        ASSERT_EQ(image.width, frame_w);
        ASSERT_EQ(image.height, frame_h);
        const glm::u8vec4 shadow = seen_at(image, {2.0f, 0.0f, 0});
        const glm::u8vec4 lit = seen_at(image, {-2.5f, 0.0f, 0});
        EXPECT_LT(brightness(shadow), brightness(lit) * 0.85f) << "the box's shadow";
        EXPECT_GT(brightness(shadow), 40) << "shadows stay soft, never black";
        // A patch on the sun's side of the box, where neither the box nor its shadow reaches.
        const glm::u8vec4 ground = seen_at(image, {-4.0f, 0.0f, 3.0f});
        EXPECT_GT(ground.g, ground.r + 30) << "the ground is green";
        // The GUI is drawn at the screen's own resolution, after the scene is stretched and smoothed:
        // its edges fall on whole pixels.
        EXPECT_EQ(image.at(11, 13), glm::u8vec4(255, 0, 255, 255));
        // The last pixel inside the box, diagonally opposite the first. The two checks after it
        // look one column outside, at 10 and 42.
        EXPECT_EQ(image.at(41, 29), glm::u8vec4(255, 0, 255, 255));
        EXPECT_NE(image.at(10, 20), glm::u8vec4(255, 0, 255, 255));
        EXPECT_NE(image.at(42, 20), glm::u8vec4(255, 0, 255, 255));
    }
}

TEST_F(RenderTest, LettingTheCompilerGoHandsBackASoftwareDriversCompilerCode) {
    add_mesh("box", {0, 0, 6}, {1, 1, 1}, {0.9f, 0.1f, 0.1f});
    add_camera({0, 0, 0}, {0, 0, 6});
    draw(nullptr);  // the driver compiles what the frame draws with
    // Taken after a full frame, so the compiler has already been at work. Zero means there is
    // nothing to measure with this driver, and the test is skipped instead of comparing 0 with 0.
    const long before = gl::compiler_code_resident_kb();
    if (before == 0) GTEST_SKIP() << "this driver does not compile with a library of its own";
    {
        // A preset builds its programs and then lets the compiler go.
        PresetScope preset(renderer(), quality_settings(Quality::Low));
        // Compared with this run's own figure, not a fixed size: from 8000 kB, for example, less
        // than 2000 may remain.
        EXPECT_LT(gl::compiler_code_resident_kb(), before / 4) << "of " << before << " kB";
        // A frame that needs the compiler again takes its code back and draws as before.
        const Image image = draw(nullptr);
        EXPECT_GT(image.at(frame_w / 2, frame_h / 2).r, 120) << "the red box in the middle";
    }
}

TEST_F(RenderTest, WithoutSamplesTheEdgePassSoftensTheStairsOfAnEdge) {
    // A dark slanted box against the bright sky: one sample a pixel leaves only the two colours
    // along its edge; the edge pass blends some pixels between them.
    MeshRenderer& box = add_mesh("box", {0, 0, 6}, {3, 3, 0.2f}, {0.05f, 0.05f, 0.05f});
    // The tilt makes each edge cross rows and columns at an angle. An upright box could have edges
    // lying along pixel borders, with no stairs to soften.
    box.object().set_euler_angles({0, 0, 17});
    add_camera({0, 0, 0}, {0, 0, 6});
    auto blended_pixels = [&](bool smooth) {
        // Both runs start from the same preset and differ only in smooth_edges. With msaa_samples
        // at 0, multisampling cannot supply the in-between colours itself.
        QualitySettings q = quality_settings(Quality::High);
        q.msaa_samples = 0;
        q.smooth_edges = smooth;
        // Lives for one call of the lambda, so each run starts from the suite's own settings.
        PresetScope preset(renderer(), q);
        const Image image = draw();
        int count = 0;
        for (int y = 0; y < frame_h; ++y)
            for (int x = 1; x < frame_w; ++x) {
                const float b = brightness(image.at(x, y));
                if (b > 40 && b < 170) ++count;  // neither the box (about 10) nor the sky (above 200)
            }
        return count;
    };
    const int hard = blended_pixels(false), soft = blended_pixels(true);
    // The unsmoothed count serves as the baseline, so in-between pixels that have nothing to do
    // with the edge pass do not count in its favour.
    EXPECT_GT(soft, hard + 100) << "hard " << hard << ", soft " << soft;
}

TEST_F(RenderTest, FogDrawsFarThingsCloserToTheFogColour) {
    const glm::vec3 fog(0.75f, 0.8f, 0.85f);
    Environment* env = scene().create("Air").add<Environment>();
    env->fogColor = fog;
    env->fogDensity = 0.01f;
    add_camera({0, 0, 0}, {0, 0, 1});
    // The same red box near and far, scaled to cover the same part of the view.
    MeshRenderer& near_box = add_mesh("box", {0, 0, 8}, {2, 2, 2}, {0.9f, 0.1f, 0.1f});
    const glm::u8vec4 near_pixel = draw().at(frame_w / 2, frame_h / 2);
    near_box.object().set_position({0, 0, 160});
    // The scale multiplies the size of 2 to 40. At 20 times the distance, 40 / 160 is the same
    // ratio as 2 / 8, so the box fills the same part of the view and only the depth of air in
    // between changes.
    near_box.object().set_local_scale(glm::vec3(20));
    const glm::u8vec4 far_pixel = draw().at(frame_w / 2, frame_h / 2);
    EXPECT_GT(near_pixel.r, near_pixel.g + 60) << "the near box is still clearly red";
    // Distances to the fog colour are compared, not channels, so the far pixel must move towards
    // the fog itself and not merely grow darker or lighter.
    EXPECT_LT(distance_rgb(far_pixel, fog), distance_rgb(near_pixel, fog) - 60);
}

TEST_F(RenderTest, TransparentMaterialsBlendWithWhatIsBehind) {
    add_camera({0, 0, 0}, {0, 0, 1});
    // Had creation order decided, the box would be blended before the wall behind it existed in
    // the frame, and the red could not show through.
    add_mesh("box", {0, 0, 5}, {1.5f, 1.5f, 0.2f}, {0.1f, 0.2f, 1.0f}, 0.5f);  // made first, drawn last
    add_mesh("box", {0, 0, 10}, {20, 20, 0.2f}, {1.0f, 0.1f, 0.1f});
    const Image image = draw();
    const glm::u8vec4 mixed = image.at(frame_w / 2, frame_h / 2);
    const glm::u8vec4 wall = image.at(10, 10);
    EXPECT_GT(mixed.b, wall.b + 50) << "the blue box shows";
    EXPECT_GT(mixed.r, 60) << "the red wall shows through";
    // The bounds on red work as a pair: an opaque box would leave too little of it, and a box that
    // was not drawn would leave as much as the bare wall has.
    EXPECT_LT(mixed.r, wall.r - 40);
}

TEST_F(RenderTest, ACameraOfHigherDepthDrawsOverTheOneBelow) {
    add_mesh("box", {0, 0, 5}, {1, 1, 1}, {0.1f, 0.9f, 0.1f});
    add_mesh("box", {100, 0, 5}, {1, 1, 1}, {0.9f, 0.1f, 0.1f});
    // The two cameras stand 100 apart sideways, so each has only its own box in front of it.
    // Adding the upper one first means that drawing in creation order would put the green box on
    // top and fail the test.
    add_camera({100, 0, 0}, {100, 0, 5}, 1);  // added first, drawn second
    add_camera({0, 0, 0}, {0, 0, 5}, 0);
    const Image image = draw();
    const glm::u8vec4 middle = image.at(frame_w / 2, frame_h / 2);
    EXPECT_GT(middle.r, middle.g + 60) << "the red box of the upper camera";
    const glm::u8vec4 corner = image.at(5, 5);
    EXPECT_GT(corner.b, corner.r + 30) << "the lower camera's sky stays";
}

TEST_F(RenderTest, ACameraThatClearsToTheSkyHidesTheCamerasBelowIt) {
    add_mesh("box", {0, 0, 1.5f}, {4, 4, 1}, {0.1f, 0.9f, 0.1f});  // fills the lower camera's view
    add_mesh("box", {100, 0, 5}, {1, 1, 1}, {0.9f, 0.1f, 0.1f});
    add_camera({0, 0, 0}, {0, 0, 5}, 0);
    // The flag is set through the returned reference before the first frame, so no frame is drawn
    // without it.
    add_camera({100, 0, 0}, {100, 0, 5}, 1).clearToSky = true;
    const Image image = draw();
    const glm::u8vec4 middle = image.at(frame_w / 2, frame_h / 2);
    EXPECT_GT(middle.r, middle.g + 60) << "the red box of the upper camera";
    const glm::u8vec4 corner = image.at(5, 5);
    // Blue against green tells the two outcomes apart: the lower camera's box would leave green as
    // the stronger channel here.
    EXPECT_GT(corner.b, corner.g) << "sky, not the lower camera's green box";
}

// Only the first camera clears a frame; a frame that no camera draws into is cleared to the
// empty colour all the same, with or without a GUI over it, and keeps nothing of the frame before.
TEST_F(RenderTest, AFrameNoCameraDrawsIntoIsEmptyNotTheFrameBefore) {
    add_mesh("box", {0, 0, 2}, {4, 4, 1}, {0.9f, 0.1f, 0.1f});  // fills the view
    Camera& camera = add_camera({0, 0, 0}, {0, 0, 2});
    // A strongly red frame goes first, so anything left over from it would stand out against the
    // dark empty colour.
    const glm::u8vec4 drawn = draw().at(frame_w / 2, frame_h / 2);
    ASSERT_GT(drawn.r, drawn.g + 60) << "the red box";
    camera.set_enabled(false);
    GuiDrawList gui;
    GuiItem label;
    label.text = "Hi";
    label.x = 10, label.y = 10, label.w = 60, label.h = 30;
    gui.items.push_back(label);
    const GuiDrawList* const overlays[] = {nullptr, &gui};
    for (const GuiDrawList* over : overlays) {
        SCOPED_TRACE(over ? "with a GUI" : "without a GUI");
        const Image image = draw(over);
        // Both points lie outside the label, which covers columns 10 to 69 and rows 10 to 39, so
        // its text cannot affect them.
        for (const glm::ivec2 p : {glm::ivec2(frame_w / 2, frame_h / 2), glm::ivec2(frame_w - 3, frame_h - 3)}) {
            const glm::u8vec4 c = image.at(p.x, p.y);
            EXPECT_NEAR(c.r, 20, 2);  // the calm dark blue of an empty frame
            EXPECT_NEAR(c.g, 26, 2);
            EXPECT_NEAR(c.b, 36, 2);
        }
    }
}

TEST_F(RenderTest, OnlyActiveObjectsAndEnabledRenderersAreDrawn) {
    add_camera({0, 0, 0}, {0, 0, 1});
    MeshRenderer& box = add_mesh("box", {0, 0, 5}, {2, 2, 2}, {0.9f, 0.1f, 0.1f});
    const glm::u8vec4 shown = draw().at(frame_w / 2, frame_h / 2);
    box.object().set_active(false);
    const glm::u8vec4 inactive = draw().at(frame_w / 2, frame_h / 2);
    // Made active again before the renderer is disabled, so the third frame depends on the enabled
    // flag alone.
    box.object().set_active(true);
    box.set_enabled(false);
    const glm::u8vec4 disabled = draw().at(frame_w / 2, frame_h / 2);
    EXPECT_GT(shown.r, shown.b + 60);
    EXPECT_GT(inactive.b, inactive.r) << "sky";
    EXPECT_GT(disabled.b, disabled.r) << "sky";
}

TEST_F(RenderTest, EveryPrimitiveDraws) {
    add_camera({0, 1.2f, -2.5f}, {0, 0, 0});
    MeshRenderer& shape = add_mesh("box", {0, 0, 0}, {1, 1, 1}, {0.9f, 0.3f, 0.2f});
    for (const char* name : {"box", "sphere", "cylinder", "cone", "torus", "plane", "pyramid", "prism", "ngon_pyramid:5",
                             "ngon_prism:6", "disc", "rectangle", "triangle"}) {
        SCOPED_TRACE(name);
        // One renderer is reused and only its mesh name changes between frames, so this also
        // checks that a new name takes effect on an object already being drawn.
        shape.mesh = name;
        const glm::u8vec4 centre = draw().at(frame_w / 2, frame_h / 2 + 8);
        EXPECT_GT(centre.r, centre.b + 40);
    }
}

TEST_F(RenderTest, ATextMeshReadsLeftToRightFromTheFront) {
    add_camera({0, 0, -6}, {0, 0, 0});
    TextMesh* text = scene().create("Title").add<TextMesh>();
    text->text = "W      ";  // ink only at the start of the line
    text->characterSize = 1.0f;
    text->color = {0.9f, 0.1f, 0.1f};
    const Image image = draw();
    // Counts only clearly red pixels, which the blue sky is not. Mirrored text would put the W in
    // the right half, so a single red pixel there fails the test.
    int left = 0, right = 0;
    for (int y = 0; y < frame_h; ++y)
        for (int x = 0; x < frame_w; ++x)
            if (const glm::u8vec4 c = image.at(x, y); c.r > c.b + 60) (x < frame_w / 2 ? left : right)++;
    EXPECT_GT(left, 200);
    EXPECT_EQ(right, 0);
}

/// The pixels of a GUI-only frame that differ from the empty frame, counted inside and outside a rectangle.
struct InkCount {
    int inside = 0, outside = 0;
};
// Both images must have the same size, as they are read at the same positions. Any difference in a
// pixel counts as ink, however small. The rectangle leaves out its right and bottom edges: x = 60
// with w = 140 takes in columns 60 to 199.
InkCount count_ink(const Image& image, const Image& empty, const GuiItem& rect) {
    InkCount n;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y) == empty.at(x, y)) continue;
            const bool in = x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
            (in ? n.inside : n.outside)++;
        }
    return n;
}

TEST_F(RenderTest, LabelTextStaysInsideItsRectangle) {
    // No camera is added, so this is the plain cleared frame and any pixel that differs later
    // comes from the GUI.
    const Image empty = draw();
    struct Case {
        const char* text;
        GuiAlign align;
        int font_size;
    };
    // Besides two labels that fit, one is too long for the width of 140, and one has a font size
    // of 150 in a box only 60 high. The inside count makes sure that staying within the rectangle
    // is not achieved by drawing nothing.
    for (const Case c : {Case{"Hello", GuiAlign::MiddleCenter, 24}, {"Left\nand two lines", GuiAlign::MiddleLeft, 14},
                         {"Far too long for this little box", GuiAlign::UpperLeft, 30},
                         {"Big", GuiAlign::UpperCenter, 150}}) {
        SCOPED_TRACE(c.text);
        GuiDrawList gui;
        GuiItem label;
        label.text = c.text;
        label.x = 60, label.y = 70, label.w = 140, label.h = 60;
        label.align = c.align;
        label.font_size = c.font_size;
        gui.items.push_back(label);
        const InkCount ink = count_ink(draw(&gui), empty, label);
        EXPECT_GT(ink.inside, 40);
        EXPECT_EQ(ink.outside, 0);
    }
}

TEST_F(RenderTest, HebrewLabelsDraw) {
    // ASSERT, not EXPECT: the pointers are dereferenced straight afterwards, so a missing font or
    // glyph has to end the test here.
    ASSERT_NE(renderer().font(), nullptr);
    const Glyph* alef = renderer().font()->find(0x5D0);
    ASSERT_NE(alef, nullptr);
    EXPECT_TRUE(alef->visible);
    const Image empty = draw();
    GuiDrawList gui;
    GuiItem label;
    label.text = "\xD7\x9D\xD7\x95\xD7\x9C\xD7\xA9";  // "shalom", stored in visual order
    label.x = 40, label.y = 40, label.w = 200, label.h = 60;
    label.font_size = 32;
    gui.items.push_back(label);
    const InkCount ink = count_ink(draw(&gui), empty, label);
    EXPECT_GT(ink.inside, 150);
    EXPECT_EQ(ink.outside, 0);
}

TEST_F(RenderTest, ADisabledButtonIsDimmerThanAnEnabledOne) {
    GuiDrawList gui;
    GuiItem button;
    button.kind = GuiItem::Kind::Button;
    button.text = "Play";
    button.font_size = 28;
    button.background = {0.3f, 0.6f, 1.0f, 1.0f};
    button.x = 20, button.y = 80, button.w = 120, button.h = 60;
    gui.items.push_back(button);
    // The list holds a copy of the first button, so the same item can be changed and added again.
    // The two differ only in x and enabled.
    button.x = 180;
    button.enabled = false;
    gui.items.push_back(button);
    const Image image = draw(&gui);
    // Averages the button's inside, 5 pixels in from each side: 110 columns by 50 rows of its 120
    // by 60. This keeps the rounded corners and the background out of the mean.
    auto mean_brightness = [&](int x0) {
        float sum = 0;
        for (int y = 85; y < 135; ++y)
            for (int x = x0 + 5; x < x0 + 115; ++x) sum += brightness(image.at(x, y));
        return sum / (50 * 110);
    };
    EXPECT_GT(mean_brightness(20), mean_brightness(180) + 25);
    // A rounded rectangle: the very corner stays the frame's colour, the middle of an edge is filled.
    EXPECT_EQ(image.at(20, 80), image.at(5, 5));
    // Column 80 is the middle of the first button, 20 + 60, and row 81 is the second row from its
    // top. The pixel at (5, 5) stands for the untouched frame.
    EXPECT_NE(image.at(80, 81), image.at(5, 5));
}

TEST_F(RenderTest, ARenderTextureHoldsWhatItsCameraSeesTopRowFirst) {
    add_ground();
    add_mesh("box", {0, 1, 6}, {2, 2, 2}, {0.9f, 0.1f, 0.1f});
    Camera& camera = add_camera({0, 1, 0}, {0, 1, 6});
    camera.set_enabled(false);  // an icon camera: it never draws on the screen
    // Run for its effect on the scene, since what was just added is started by a frame. No render
    // hook is set, and the camera is drawn explicitly below although it is disabled.
    engine->frame();
    RenderTexture& target = renderer().render_texture("map/test", 64, 48);
    renderer().render_camera(camera, target);
    const Image pixels = renderer().read_pixels(target);
    ASSERT_EQ(pixels.width, 64);
    ASSERT_EQ(pixels.height, 48);
    // Rows count from the top, 0 to 47, so a picture stored bottom row first would swap the sky
    // and the ground here.
    const glm::u8vec4 top = pixels.at(32, 1), middle = pixels.at(32, 24), bottom = pixels.at(32, 46);
    EXPECT_GT(top.b, top.r + 30) << "sky at the top";
    EXPECT_GT(middle.r, middle.g + 60) << "the red box in the middle";
    EXPECT_GT(bottom.g, bottom.r + 20) << "ground at the bottom";
    // Draws again into the same texture, this time without the sky. The pixel checked held sky a
    // moment ago, so an alpha of 0 also shows that the earlier picture was cleared.
    renderer().render_camera(camera, target, false);
    EXPECT_EQ(renderer().read_pixels(target).at(32, 1).a, 0) << "no sky: transparent for an icon";
}

TEST_F(RenderTest, AScreenshotIsUpright) {
    TempDir dir;
    add_ground();
    add_camera({0, 2, -10}, {0, 2, 10});
    // The steps are written out instead of calling draw(), because the first screenshot has to be
    // saved between the frame and present().
    engine->on_render = [this] { renderer().render_scene(scene()); };
    engine->frame();
    std::string error;
    ASSERT_TRUE(renderer().save_screenshot(dir.path() / "shot.png", error)) << error;
    renderer().present();
    // Offscreen, the frame just shown can still be saved (a screenshot when the run ends).
    ASSERT_TRUE(renderer().save_screenshot(dir.path() / "after.png", error)) << error;
    const Image after = load_image(dir.path() / "after.png", error);
    const Image shot = load_image(dir.path() / "shot.png", error);
    EXPECT_EQ(after.rgba, shot.rgba);
    // Two images that both failed to load could compare equal above, so this check is what gives
    // that comparison its meaning.
    ASSERT_FALSE(shot.empty()) << error;
    ASSERT_EQ(shot.width, frame_w);
    EXPECT_GT(shot.at(frame_w / 2, 2).b, shot.at(frame_w / 2, 2).r + 40) << "sky on top";
    EXPECT_GT(shot.at(frame_w / 2, frame_h - 3).g, shot.at(frame_w / 2, frame_h - 3).b + 30) << "ground below";
}

TEST_F(RenderTest, InstancingDrawsManyEqualMeshesInFewCalls) {
    add_camera({0, 20, -40}, {0, 0, 0});
    // A grid of 10 by 10, 3 apart, running from -15 to 12 in x and z, with heights of 1, 2 and 3
    // in turn. The boxes share a mesh but not a size, so size must not split the batch. All of
    // them have to be in view for the count of 100 to hold.
    for (int i = 0; i < 100; ++i)
        add_mesh("box", {float(i % 10) * 3 - 15, 0.5f, float(i / 10) * 3 - 15}, {1, 1 + float(i % 3), 1}, {0.8f, 0.6f, 0.4f});
    draw();
    EXPECT_EQ(renderer().stats().meshes_drawn, 100);
    // One for the shadow map, one for the boxes, one for the sky.
    EXPECT_EQ(renderer().stats().draw_calls, 3);
}

TEST_F(RenderTest, TexturesComeFromFilesGivenPicturesOrPatternsTintedByTheColour) {
    TempDir dir;
    Image stripes(4, 4, {255, 255, 255, 255});
    // Columns 0 and 1 turn blue and columns 2 and 3 stay white, so a picture drawn mirrored would
    // be noticed.
    for (int y = 0; y < 4; ++y) stripes.set(0, y, {0, 0, 255, 255}), stripes.set(1, y, {0, 0, 255, 255});
    std::string error;
    ASSERT_TRUE(save_png(dir.path() / "stripes.png", stripes, error)) << error;
    RendererOptions options;
    options.asset_dir = dir.path();
    // A second renderer on the suite's window, because the folder is given when a renderer is
    // built. dir is declared before it and so outlives it, which keeps the files there while they
    // may be read.
    GlRenderer own(*window_, screen_, options);  // reads textures from the temporary folder
    scene().assets().add_texture({"skin/stripes", "stripes.png"});
    scene().assets().add_texture({"skin/missing", "nowhere.png"});
    scene().assets().add_texture({"icon/given", ""});
    add_camera({0, 0, -3}, {0, 0, 0});
    // The colour multiplies the texture: white times (1, 1, 0.5) loses half its blue and turns
    // yellow, while blue keeps only a weaker blue.
    MeshRenderer& face = add_mesh("rectangle", {0, 0, 0}, {4, 4, 1}, {1, 1, 0.5f});
    face.texture = scene().assets().texture("skin/stripes");
    engine->on_render = [&] { own.render_scene(scene()); };
    // Samples 30 pixels to each side of the centre, one in each half of the picture, and presents
    // the frame so that the next call starts a new one.
    auto centre_row = [&] {
        engine->frame();
        Image image = own.capture_frame();
        own.present();
        return std::pair{image.at(frame_w / 2 - 30, frame_h / 2), image.at(frame_w / 2 + 30, frame_h / 2)};
    };
    // The pair is taken by value, so left and right are variables that std::tie can assign again
    // for the later frames.
    auto [left, right] = centre_row();
    EXPECT_GT(left.b, left.r + 60) << "the blue left half of the image";
    EXPECT_GT(right.r, right.b + 40) << "the white right half, tinted yellow";

    face.set_texture(scene().assets().texture("skin/missing"));  // said once on stderr, drawn plain
    std::tie(left, right) = centre_row();
    // Equal halves show that the stripes are gone: the face no longer uses the previous texture.
    EXPECT_EQ(left, right);

    face.set_texture(scene().assets().texture("icon/given"));
    // The picture arrives after the texture was put on the face but before the next frame, and
    // that frame must already show it. The tint does not touch pure red.
    own.set_texture_image("icon/given", Image(2, 2, {255, 0, 0, 255}));
    std::tie(left, right) = centre_row();
    EXPECT_GT(left.r, left.g + 60);
    EXPECT_EQ(left, right);
}

TEST_F(RenderTest, MeshesFromTheLibraryDrawByName) {
    MeshLibrary library;
    MeshData flag = *make_primitive("triangle");
    for (MeshVertex& v : flag.vertices) v.color = {0.1f, 0.9f, 0.1f, 1.0f};  // vertex colours tint it green
    library.add("flag", flag);
    renderer().set_mesh_library(&library);
    add_camera({0, 0, -3}, {0, 0, 0});
    // The mesh renderer's own colour is white, so the green seen in the frame can only come from
    // the vertices.
    add_mesh("flag", {0, 0, 0}, {2, 2, 2}, {1, 1, 1});
    const glm::u8vec4 centre = draw().at(frame_w / 2, frame_h / 2 + 10);
    // The library is a local variable and the renderer outlives this test, so the pointer must be
    // taken back before returning. For the same reason, no ASSERT may stand between setting and
    // clearing it, since a failure would return early.
    renderer().set_mesh_library(nullptr);
    EXPECT_GT(centre.g, centre.r + 60);
    EXPECT_GT(centre.g, centre.b + 40);
}

TEST_F(RenderTest, AGuiImageSitsLeftOfItsTextTintedByTheContentColour) {
    scene().assets().add_texture({"icon/square", ""});
    renderer().set_texture_image("icon/square", Image(8, 8, {255, 255, 255, 255}));
    GuiDrawList gui;
    GuiItem label;
    label.text = "Score";
    label.image = scene().assets().texture("icon/square");
    label.color = {1.0f, 0.2f, 0.2f, 1.0f};
    label.font_size = 24;
    label.align = GuiAlign::MiddleLeft;
    label.x = 40, label.y = 40, label.w = 240, label.h = 60;
    gui.items.push_back(label);
    const Image image = draw(&gui);
    // The square's side is the label's height less the padding, 60 - 2 * 4 = 52, and row 70 is the
    // label's middle, 40 + 30. The white picture times the content colour gives a green of about
    // 51, below the limit of 80.
    const glm::u8vec4 icon = image.at(40 + 4 + 26, 70);  // the middle of a 52 px square after 4 px padding
    EXPECT_GT(icon.r, 200);
    EXPECT_LT(icon.g, 80);
    int text_ink = 0;
    // The image ends at column 40 + 4 + 52 = 96, so starting at 100 counts text only. The label
    // itself ends at 280.
    for (int x = 40 + 60; x < 280; ++x)
        for (int y = 40; y < 100; ++y) text_ink += image.at(x, y).r > 200 && image.at(x, y).g < 120;
    EXPECT_GT(text_ink, 60) << "red text right of the image";
}

// Uses no fixture, as it needs neither the engine nor the shared window.
TEST(Window, WithoutADisplayOpeningFailsWithOneClearLine) {
    struct Saved {
        const char* name;
        std::string value;
        // Tells a variable that was set but empty from one that was not set, so that each can be
        // put back as it was.
        bool had;
    };
    std::vector<Saved> saved;
    // The driver choice is cleared along with the displays, since an offscreen driver named there
    // could let the window open. Each value is copied into a string before unsetenv, which may
    // invalidate the pointer getenv returned.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? v : "", v != nullptr});
        unsetenv(name);
    }
    std::string error;
    const std::unique_ptr<Window> window = Window::open(WindowOptions{}, error);
    // The environment is restored before any check runs, so later tests in the same process find
    // it unchanged whatever the outcome here. Variables that were not set stay unset.
    for (const Saved& s : saved)
        if (s.had) setenv(s.name, s.value.c_str(), 1);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(error, "shapetown: no display: set DISPLAY, or run with --headless or --offscreen");
}

}  // namespace
}  // namespace st::test
