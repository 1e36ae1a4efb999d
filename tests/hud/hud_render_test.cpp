// The HUD drawn offscreen over the city: a message is a bright raised button whose face sinks
// when a finger holds it, the caption stands on its dark plate, and the pause reads over the
// city; landscape and portrait.
#include <gtest/gtest.h>

#include <cstdlib>

#include "hud_game.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/window.hpp"

namespace st::test {
namespace {

// The channels are summed as int, so 255 three times gives 765 and not a wrapped byte; alpha is
// left out.
float brightness(glm::u8vec4 c) { return (c.r + c.g + c.b) / 3.0f; }
// The margin over red keeps white out: 255 is not above 255 + 60.
bool bright_blue(glm::u8vec4 c) { return c.b > 180 && c.b > c.r + 60; }

// Each frame run after SetUp leaves its finished image in picture, so a test runs a frame and then
// samples pixels at the rectangles the trace gives.
class HudPicture : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    HudPicture() : game({}, GetParam().first, GetParam().second) {}
    void SetUp() override {
        std::string error;
        window = open_offscreen_window(GetParam().first, GetParam().second, error);
        // A skip returns from here and keeps the test body from running, but TearDown still runs,
        // with renderer empty and the hooks unset.
        if (!window) GTEST_SKIP() << "no GL ES context offscreen: " << error;
        window->attach_screen(&game.engine->services().screen);
        renderer = std::make_unique<GlRenderer>(*window, game.engine->services().screen,
                                                RendererOptions{.asset_dir = ST_ASSET_DIR});
        game.run_past_intro();
        game.move_player_away();
        game.engine->on_render = [this] { renderer->render_scene(game.engine->scene()); };
        game.engine->on_gui_done = [this] {
            renderer->draw_gui(game.engine->gui().draw_list());
            // Read back after the HUD is drawn over the scene and before the frame is presented.
            picture = renderer->capture_frame();
            renderer->present();
        };
    }
    void TearDown() override {
        // The hooks use renderer, so they go first; the renderer was built on the window, so it
        // goes before the window.
        game.engine->on_render = nullptr;
        game.engine->on_gui_done = nullptr;
        renderer.reset();
        window.reset();
    }
    std::vector<double> rect_of(const std::string& text) {
        return game.item_with_text(text).value()["rect"].get<std::vector<double>>();
    }
    HudGame game;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    Image picture;
};

TEST_P(HudPicture, AMessageIsABrightRaisedButtonThatSinksWhileHeld) {
    game.start_mission(ShapeMission::Sphere);
    game.engine->frame();
    ASSERT_FALSE(picture.empty());
    const PlayerController& pc = game.player();
    const auto r = rect_of(pc.NewMissionText[0]);
    // For a message at [64, 288, 1152, 144] this samples x 640 at y 290 and y 430, two pixels
    // inside either edge.
    const int x = static_cast<int>(r[0] + r[2] / 2), top = static_cast<int>(r[1] + 2);  // above and below the words
    const int bottom = static_cast<int>(r[1] + r[3] - 2);
    EXPECT_TRUE(bright_blue(picture.at(static_cast<int>(r[0] + 20), static_cast<int>(r[1] + r[3] / 2))))
        << "a bright blue face";
    EXPECT_TRUE(bright_blue(picture.at(x, top)));
    EXPECT_FALSE(bright_blue(picture.at(x, bottom))) << "its darker edge below the face";
    EXPECT_LT(brightness(picture.at(x, bottom)), brightness(picture.at(x, top)));
    game.press(0.5f, 0.5f);
    // The face moves down over the edge, so the top sample loses its blue while a point near the
    // bottom gains it.
    EXPECT_FALSE(bright_blue(picture.at(x, top))) << "held down, the face has sunk";
    EXPECT_TRUE(bright_blue(picture.at(x, bottom - 2)));
    game.release(0.5f, 0.5f);
    EXPECT_FALSE(game.item_with_text(pc.NewMissionText[0])) << "and the release is the tap";
}

TEST_P(HudPicture, TheCaptionStandsOnADarkPlate) {
    game.engine->frame();
    ASSERT_FALSE(picture.empty());
    const PlayerController& pc = game.player();
    const auto r = rect_of(pc.intro_audio->caption);
    // The plate hugs the words, so it fills most of the strip's place but not all of it.
    int dark = 0, white = 0, all = 0;
    for (int y = static_cast<int>(r[1]); y < static_cast<int>(r[1] + r[3]); ++y)
        for (int x = static_cast<int>(r[0]); x < static_cast<int>(r[0] + r[2]); ++x) {
            // Values from 70 to 200 count as neither, so blended letter edges do not sway the
            // result.
            const float b = brightness(picture.at(x, y));
            dark += b < 70;
            white += b > 200;
            ++all;
        }
    // In a strip of 900 pixels this asks for more than 300 dark and more than 18 white.
    EXPECT_GT(dark, all / 3) << "dark behind the words";
    EXPECT_GT(white, all / 50) << "white words on it";
}

INSTANTIATE_TEST_SUITE_P(LandscapeAndPortrait, HudPicture,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1080, 1920}),
                         [](const auto& param_info) {
                             // Test names may hold only letters, digits and underscores, hence the
                             // x between the numbers.
                             return std::to_string(param_info.param.first) + "x" + std::to_string(param_info.param.second);
                         });

}  // namespace
}  // namespace st::test
