// The collection bar, a detail view, a find map and the cube palette drawn offscreen over the
// city, in both languages, landscape and portrait: a found shape's icon is in its colour and one
// still hidden is grey, the turning model shows above the detail text, the find map's pin is red
// on its spot, the chosen cube's card is yellow. With ST_SHOTS_DIR set, each picture is saved there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "hud_game.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/window.hpp"

namespace st::test {
namespace {

bool yellow(glm::u8vec4 c) { return c.r > 170 && c.g > 140 && c.b < 110; }
/// The warm colour of a yellow solid, lit or in shade.
bool yellowish(glm::u8vec4 c) { return c.r > c.b + 70 && c.g > c.b + 50; }
bool red(glm::u8vec4 c) { return c.r > 180 && c.g < 80 && c.b < 80; }

struct Shot {
    const char* lang;
    int width, height;
};

class CollectionBarPicture : public ::testing::TestWithParam<Shot> {
protected:
    CollectionBarPicture() : game({.lang = GetParam().lang}, GetParam().width, GetParam().height) {}
    void SetUp() override {
        std::string error;
        window = open_offscreen_window(GetParam().width, GetParam().height, error);
        if (!window) GTEST_SKIP() << "no GL ES context offscreen: " << error;
        window->attach_screen(&game.engine->services().screen);
        renderer = std::make_unique<GlRenderer>(*window, game.engine->services().screen,
                                                RendererOptions{.asset_dir = ST_ASSET_DIR});
        game.run_past_intro();
        game.move_player_away();
        game.start_mission(ActionMission::FindPyramids);
        game.player().newActionMissionMessageButtonAppear = false;
        game.run_for(0.5);
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }
    /// Draws one frame and keeps its picture; saved as `name` where ST_SHOTS_DIR says.
    void shoot(const std::string& name) {
        game.engine->on_render = [this] { renderer->render_scene(game.engine->scene()); };
        game.engine->on_gui_done = [this] {
            renderer->draw_gui(game.engine->gui().draw_list());
            picture = renderer->capture_frame();
            renderer->present();
        };
        game.engine->frame();
        game.engine->on_render = nullptr;
        game.engine->on_gui_done = nullptr;
        if (const char* dir = std::getenv("ST_SHOTS_DIR")) {
            const Shot& s = GetParam();
            std::string error;
            save_png(std::filesystem::path(dir) / (std::string(s.lang) + "_" + std::to_string(s.width) + "x" +
                                                   std::to_string(s.height) + "_" + name + ".png"),
                     picture, error);
        }
    }
    /// How many pixels inside the item's rectangle pass `test`.
    template <class Test>
    int count_in(const TraceEvent& item, Test test) {
        const auto r = item["rect"].get<std::vector<double>>();
        int n = 0;
        for (int y = static_cast<int>(r[1]); y < static_cast<int>(r[1] + r[3]); ++y)
            for (int x = static_cast<int>(r[0]); x < static_cast<int>(r[0] + r[2]); ++x) n += test(picture.at(x, y));
        return n;
    }
    HudGame game;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    Image picture;
};

TEST_P(CollectionBarPicture, BarDetailMapAndPalette) {
    PlayerController& pc = game.player();
    pc.pyramid_found[0] = pc.pyramid_found[2] = true;
    shoot("bar_half_full");
    ASSERT_FALSE(picture.empty());
    const auto found_icon = game.item_with_image("icon/pyramid_found_2");
    const auto missing_icon = game.item_with_image("icon/pyramid_missing_1");
    ASSERT_TRUE(found_icon && missing_icon);
    const int found_warm = count_in(*found_icon, yellowish), missing_warm = count_in(*missing_icon, yellowish);
    EXPECT_GT(found_warm, 300) << "a found pyramid in its yellow";
    EXPECT_GT(found_warm, 10 * missing_warm) << "one still hidden, grey";

    pc.choose_pyramid(2);
    game.run_for(1);
    shoot("detail_view");
    const auto detail = game.item_with_words(pc.locale ? pc.pyramid_detail_iw.at(2) : pc.pyramid_detail.at(2));
    ASSERT_TRUE(detail);
    // The turning model stands in the middle of the view, above the text.
    int model = 0;
    const auto r = (*detail)["rect"].get<std::vector<double>>();
    for (int y = static_cast<int>(0.25 * picture.height); y < static_cast<int>(r[1]); ++y)
        for (int x = static_cast<int>(0.3 * picture.width); x < static_cast<int>(0.7 * picture.width); ++x)
            model += yellow(picture.at(x, y));
    EXPECT_GT(model, 400) << "the turning pentagonal pyramid in view";

    pc.close_detail_views();
    pc.choose_pyramid(1);
    game.engine->frame();
    shoot("find_map");
    const auto pin = game.item_with_image("icon/find_map_pin");
    ASSERT_TRUE(pin);
    EXPECT_GT(count_in(*pin, red), 50) << "the red pin on the map";
    game.tap(0.5f, 0.5f);

    pc.collectedPyramidsBarAppear = false;
    pc.buildingCubesBarAppear = true;
    pc.buildCubeSelected = 3;
    game.engine->frame();
    shoot("cube_palette");
    const auto chosen = game.item_with_image("icon/build_cube_selected_3");
    ASSERT_TRUE(chosen);
    EXPECT_GT(count_in(*chosen, yellow), 50) << "the chosen cube's yellow card";
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScreens, CollectionBarPicture,
                         ::testing::Values(Shot{"en", 1280, 720}, Shot{"he", 1280, 720}, Shot{"en", 720, 1280},
                                           Shot{"he", 720, 1280}),
                         [](const auto& param_info) {
                             const Shot& s = param_info.param;
                             return std::string(s.lang) + "_" + std::to_string(s.width) + "x" + std::to_string(s.height);
                         });

}  // namespace
}  // namespace st::test
