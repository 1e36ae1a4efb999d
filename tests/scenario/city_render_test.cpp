// The real city drawn offscreen as a child sees it after the intro: the sky above, the street
// below, the touch controls on the screen, a switched-off zone dimmed; landscape and portrait.
#include <gtest/gtest.h>

#include <cstdlib>

#include "city_game.hpp"
#include "input/player_controller_stick.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/window.hpp"
#include "platform/touch/touch_controls.hpp"

namespace st::test {
namespace {

float brightness(glm::u8vec4 c) { return (c.r + c.g + c.b) / 3.0f; }

/// The average brightness of a rectangle of the image.
float mean_brightness(const Image& image, glm::vec4 rect) {
    double sum = 0;
    int count = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.w); y += 2)
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.z); x += 2) {
            sum += brightness(image.at(x, y));
            ++count;
        }
    return count ? static_cast<float>(sum / count) : 0;
}

class CityPicture : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        const auto [w, h] = GetParam();
        std::string error;
        window = open_offscreen_window(w, h, error);
        if (!window) GTEST_SKIP() << "no GL ES context offscreen: " << error;
        window->attach_screen(&game.engine->services().screen);
        renderer = std::make_unique<GlRenderer>(*window, game.engine->services().screen,
                                                RendererOptions{.asset_dir = ST_ASSET_DIR});
    }
    /// From now on every frame is drawn (the intro runs undrawn: the test is about the city).
    void draw_frames() {
        game.engine->on_render = [this] { renderer->render_scene(game.engine->scene()); };
        game.engine->on_gui_done = [this] {
            renderer->draw_gui(game.engine->gui().draw_list());
            picture = renderer->capture_frame();
            renderer->present();
        };
    }
    void TearDown() override {
        if (game.engine) {
            game.engine->on_render = nullptr;
            game.engine->on_gui_done = nullptr;
        }
        renderer.reset();
        window.reset();
    }
    CityGame game;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    Image picture;
};

TEST_P(CityPicture, SkyAboveStreetBelowAndTheControlsOnScreen) {
    game.run_until(7.5);
    draw_frames();
    game.engine->frame();
    ASSERT_FALSE(picture.empty());
    const int w = picture.width, h = picture.height;
    const glm::u8vec4 sky = picture.at(w / 2, h / 50);
    EXPECT_GT(sky.b, sky.r) << "blue sky at the top";
    EXPECT_GT(sky.b, 150);
    const glm::u8vec4 ground = picture.at(w / 2, h - h / 50);
    EXPECT_LT(ground.b, sky.b) << "no sky at the bottom";

    TouchControls* touch = game.player_object()->get<PlayerControllerStick>()->controls();
    ASSERT_NE(touch, nullptr);
    const glm::vec4 take = touch->zone_rect_pixels(PlayerControllerStick::ZONE_A);
    EXPECT_GE(take.x, 0);
    EXPECT_LE(take.x + take.z, static_cast<float>(w));
    EXPECT_LE(take.y + take.w, static_cast<float>(h));
    // The take button is green and bright; switched off, it is drawn dimmed.
    const glm::u8vec4 centre = picture.at(static_cast<int>(take.x + take.z / 2), static_cast<int>(take.y + take.w * 0.75f));
    EXPECT_GT(centre.g, centre.r);
    const float lit = mean_brightness(picture, take);
    game.player_object()->get<PlayerControllerStick>()->enableTakeButton(false);
    game.engine->frame();
    game.engine->frame();
    const float dimmed = mean_brightness(picture, take);
    EXPECT_LT(dimmed, lit * 0.85f);
}

INSTANTIATE_TEST_SUITE_P(LandscapeAndPortrait, CityPicture,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1080, 1920}),
                         [](const auto& param) { return std::to_string(param.param.first) + "x" + std::to_string(param.param.second); });

}  // namespace
}  // namespace st::test
