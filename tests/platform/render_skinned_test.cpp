// Skinned characters drawn offscreen (GL ES 3.0, as render_test.cpp): no GL errors, one draw per
// character whatever it wears (and one more into the shadow map), the body where the rig stands,
// bent by its pose, and a piece cut away where its skin is transparent.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/animator.hpp"
#include "platform/animation/humanoid_rig.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/light.hpp"
#include "platform/render/quality.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/skinned_mesh.hpp"
#include "platform/render/view_math.hpp"
#include "platform/render/window.hpp"
#include "platform/scene/scene.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

constexpr int frame_w = 320, frame_h = 240;

// The test skin: a red shirt, a blue head-wear region, white elsewhere; the eye-wear region
// transparent.
constexpr glm::u8vec4 shirt{220, 30, 30, 255}, hat{30, 60, 220, 255}, plain{235, 235, 235, 255}, clear{0, 0, 0, 0};

Image test_skin(bool hat_shown) {
    constexpr int size = 512;
    Image image(size, size);
    auto paint = [&](SkinRegion r, glm::u8vec4 c) {
        const glm::vec4 f = skin_region(r) * static_cast<float>(size);
        for (int y = static_cast<int>(f.y); y < static_cast<int>(f.w); ++y)
            for (int x = static_cast<int>(f.x); x < static_cast<int>(f.z); ++x) image.set(x, y, c);
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.set(x, y, plain);
    paint(SkinRegion::Torso, shirt);
    paint(SkinRegion::Headwear, hat_shown ? hat : clear);
    paint(SkinRegion::Eyewear, clear);
    return image;
}

bool near_colour(glm::u8vec4 seen, glm::u8vec4 want, float tolerance = 0.45f) {
    // Lit colours are the skin's times the light: compare their hue, not their brightness.
    const glm::vec3 a = glm::normalize(glm::vec3(seen) + 1.0f), b = glm::normalize(glm::vec3(want) + 1.0f);
    return glm::distance(a, b) < tolerance;
}

class SkinnedRender : public EngineFixture {
protected:
    static void SetUpTestSuite() {
        window_ = open_offscreen_window(frame_w, frame_h, failure_, true).release();
        if (window_) renderer_ = new GlRenderer(*window_, screen_);
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        if (!renderer_) GTEST_SKIP() << "no GL ES 3.0 context could be made offscreen: " << failure_;
        engine->services().screen = screen_;
        scene().assets().add_texture(Texture{"skin/test", ""});
        renderer_->set_texture_image("skin/test", test_skin(true));
        sun = scene().create("Sun").add<Light>();
        sun->object().set_rotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.3f, -1, 0.5f)), glm::vec3(0, 1, 0)));
    }

    Camera& add_camera(const glm::vec3& eye, const glm::vec3& target) {
        SceneObject& o = scene().create("Camera");
        o.set_position(eye);
        o.set_rotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
        camera_ = o.add<Camera>();
        return *camera_;
    }
    /// A person at `at` facing the camera's way back (-Z), wearing `parts` on a second piece.
    Animator& add_person(const glm::vec3& at, std::vector<std::string> worn = {}) {
        SceneObject& person = scene().create("Person");
        person.set_position(at);
        person.set_rotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
        Animator* a = person.add<Animator>();
        a->controller = "humanoid";
        a->blendParameter = "Speed_f";
        a->blendClips = {"idle", "walk"};
        a->blendThresholds = {0.0f, 1.0f};
        a->layerParameters = {"Wave_b"};
        a->layerClips = {"wave"};
        auto piece = [&](const char* name, std::vector<std::string> parts) {
            SceneObject& o = scene().create(name);
            o.set_parent(&person, false);
            MeshRenderer* r = o.add<MeshRenderer>();
            r->mesh = "skinned";
            r->texture = scene().assets().texture("skin/test");
            o.add<SkinnedMesh>()->parts = std::move(parts);
        };
        piece("Body", {"body"});
        if (!worn.empty()) piece("Worn", std::move(worn));
        return *a;
    }
    Image draw() {
        engine->on_render = [this] { renderer_->render_scene(scene()); };
        engine->frame();
        Image image = renderer_->capture_frame();
        renderer_->present();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return image;
    }
    glm::ivec2 pixel_of(const glm::vec3& world) const {
        const SceneObject& o = camera_->object();
        const glm::mat4 vp = projection_matrix(camera_->fieldOfView, float(frame_w) / frame_h, camera_->nearClip,
                                               camera_->farClip) * view_matrix(o.position(), o.rotation());
        const glm::vec4 clip = vp * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {int((ndc.x * 0.5f + 0.5f) * frame_w), int((0.5f - ndc.y * 0.5f) * frame_h)};
    }
    glm::u8vec4 seen_at(const Image& image, const glm::vec3& world) const {
        const glm::ivec2 p = pixel_of(world);
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < frame_w && p.y < frame_h) << "off screen: " << p.x << "," << p.y;
        return image.at(std::clamp(p.x, 0, frame_w - 1), std::clamp(p.y, 0, frame_h - 1));
    }

    static Window* window_;
    static GlRenderer* renderer_;
    static std::string failure_;
    static Screen screen_;
    Camera* camera_ = nullptr;
    Light* sun = nullptr;
};
Window* SkinnedRender::window_ = nullptr;
GlRenderer* SkinnedRender::renderer_ = nullptr;
std::string SkinnedRender::failure_;
Screen SkinnedRender::screen_{frame_w, frame_h};

TEST_F(SkinnedRender, EachCharacterIsOneDrawWhateverItWears) {
    // Each wears a body, a helmet and a camera on two pieces: still one draw, and one more into
    // the shadow map.
    add_camera({0, 1.2f, -6}, {0, 1, 0});
    draw();
    const int with_shadows = renderer_->stats().draw_calls;
    sun->shadows = false;
    draw();
    const int without_shadows = renderer_->stats().draw_calls;
    add_person({-1.5f, 0, 0}, {"helmet", "camera"});
    draw();
    EXPECT_EQ(renderer_->stats().draw_calls, without_shadows + 1);
    add_person({0, 0, 0}, {"helmet", "camera"});
    add_person({1.5f, 0, 0}, {"helmet", "camera"});
    draw();
    EXPECT_EQ(renderer_->stats().draw_calls, without_shadows + 3);
    EXPECT_EQ(renderer_->stats().meshes_drawn, 6) << "each piece counts as drawn";
    sun->shadows = true;
    draw();
    EXPECT_EQ(renderer_->stats().draw_calls, with_shadows + 6);
}

TEST_F(SkinnedRender, TheBodyStandsWhereTheRigPutsIt) {
    add_camera({0, 1.2f, -4}, {0, 1.1f, 0});
    add_person({0, 0, 0});
    const Image image = draw();
    EXPECT_TRUE(near_colour(seen_at(image, {0, 1.15f, -0.1f}), shirt)) << "the shirt on the chest";
    EXPECT_TRUE(near_colour(seen_at(image, {0, 0.5f, -0.1f}), plain)) << "white legs";
    const glm::u8vec4 beside = seen_at(image, {0.6f, 1.15f, 0});
    EXPECT_GT(beside.b, beside.r + 30) << "the sky beside it";
}

TEST_F(SkinnedRender, APoseBendsTheMesh) {
    // Seen from the front, the person's right hand is on the camera's left; waving lifts it
    // above the shoulder, where the sky was.
    add_camera({0, 1.3f, -4}, {0, 1.2f, 0});
    Animator& person = add_person({0, 0, 0});
    const glm::vec3 up_beside_head{-0.45f, 1.62f, 0.0f};
    const glm::u8vec4 before = seen_at(draw(), up_beside_head);
    EXPECT_GT(before.b, before.r + 30) << "sky";
    person.SetBool("Wave_b", true);
    for (int i = 0; i < 30; ++i) engine->frame();
    const int hand = person.bone("hand_r");
    const glm::vec3 hand_world = person.object().position() + person.object().rotation() * person.bone_position(hand);
    const Image image = draw();
    EXPECT_GT(hand_world.y, 1.4f);
    EXPECT_TRUE(near_colour(seen_at(image, hand_world + glm::vec3(0, 0.05f, 0)), plain)) << "the hand is drawn where the bone went";
}

TEST_F(SkinnedRender, WhereTheSkinIsTransparentThePieceIsCutAway) {
    add_camera({0, 1.75f, -3}, {0, 1.7f, 0});
    add_person({0, 0, 0}, {"campaign_hat", "glasses"});
    const glm::vec3 crown{0.0f, 1.8f, 0.0f};
    const glm::u8vec4 shown = seen_at(draw(), crown);
    EXPECT_TRUE(near_colour(shown, hat)) << "the hat's crown, above the head";
    renderer_->set_texture_image("skin/test", test_skin(false));
    const glm::u8vec4 cut = seen_at(draw(), crown);
    EXPECT_GT(cut.b, cut.r + 30) << "no hat: the sky";
    EXPECT_GT(cut.b, 150);
}

TEST_F(SkinnedRender, WhatIsSmallOnScreenIsDrawnCoarseAndItsShadowAStepCoarser) {
    // A character and a ball near the camera, then far away, then farther: the same draws, far
    // fewer triangles once they are small on screen; the shadow map takes the form a step coarser
    // than the one drawn (a shadow shows an outline, softened, and never its surface).
    const QualitySettings before = renderer_->quality();
    add_camera({0, 1.2f, -6}, {0, 1, 0});
    Animator& person = add_person({-0.6f, 0, 0});
    SceneObject& ball = scene().create("Ball");
    ball.set_position({0.6f, 0.5f, 0});
    ball.add<MeshRenderer>()->mesh = "sphere";
    auto triangles_at = [&](float z, bool shadows, float coarse_below_px) {
        QualitySettings q = before;
        q.coarse_below_px = coarse_below_px;
        renderer_->set_quality(q);
        sun->shadows = shadows;
        person.object().set_position({-0.6f, 0, z});
        ball.set_position({0.6f, 0.5f, z});
        draw();
        return renderer_->stats().triangles;
    };
    // From 6 m the ball is about 35 pixels across and the character 70; from 31 m, 7 and 14; from
    // 156 m, about 1 and 3.
    const long near_full = triangles_at(0, false, 0), far_full = triangles_at(25, false, 0);
    EXPECT_EQ(near_full, far_full) << "with no threshold everything keeps its full form";
    EXPECT_EQ(triangles_at(0, false, 20), near_full) << "big on screen: full";
    const long far_coarse = triangles_at(25, false, 20);
    EXPECT_LT(far_coarse - 1, (near_full - 1) / 2) << "small on screen: coarse (the sky is one triangle)";
    const long farther_coarser = triangles_at(150, false, 20);
    EXPECT_LT(farther_coarser, far_coarse) << "smaller still: coarser";
    EXPECT_EQ(triangles_at(0, true, 20) - near_full, far_coarse - 1) << "drawn full, its shadow coarse";
    EXPECT_EQ(triangles_at(25, true, 20) - far_coarse, farther_coarser - 1) << "drawn coarse, its shadow coarser";
    renderer_->set_quality(before);
}

TEST_F(SkinnedRender, ACharacterOutOfViewIsNotDrawn) {
    add_camera({0, 1.2f, -6}, {0, 1, 0});
    sun->shadows = false;
    draw();
    const int without = renderer_->stats().draw_calls;
    add_person({0, 0, -20});  // behind the camera
    draw();
    EXPECT_EQ(renderer_->stats().draw_calls, without);
    EXPECT_EQ(renderer_->stats().meshes_culled, 1);
}

}  // namespace
}  // namespace st::test
