// The collection bars of the find missions on the real city, as the trace's "gui" events show
// them: the icons and the time at the start, a shape's find map (with the pin where the shape
// lies now) and its detail view (with its turning model, which never outlives the view), the
// layout by screen shape and text scale, the pause, the erase action, a stop-all and the next
// mission; and the cube palette, whose choice is the cube the take action places.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "hud/find_map_frame.hpp"
#include "hud_game.hpp"
#include "missions/cubes/mission_building_cubes_controller.hpp"
#include "platform/render/gl/gui_pass.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"

namespace st::test {
namespace {

// The rectangle is x, y, width, height in pixels, with y growing downwards from the top of the
// screen.
std::vector<double> rect_of(const TraceEvent& item) { return item["rect"].get<std::vector<double>>(); }
std::string index_name(const char* stem, int i) { return stem + std::to_string(i); }

/// The middle of pyramid i's icon or name on a landscape screen, in fractions of the screen.
constexpr float icon_x(int i) { return 0.275f + 0.15f * static_cast<float>(i); }
// In landscape the icons span 0.75 to 0.9 of the height and the names start at 0.9, so these are
// the middles of the two rows.
constexpr float landscape_icon_y = 0.825f, landscape_name_y = 0.95f;

// The find mission for pyramids is running with its bar on screen and its opening message closed
// when a test body begins. Tests read the items drawn in the latest frame, so a change made
// straight to the player's fields needs a frame before it can be seen.
class FindPyramidsBar : public ::testing::Test {
protected:
    explicit FindPyramidsBar(int width = 1280, int height = 720) : game({}, width, height) {}
    void SetUp() override {
        game.run_past_intro();
        game.move_player_away();
        // The delay is set before the mission starts because the countdown is worked out from it;
        // the expected 16:40 is 5 x 200 = 1000 s.
        pc().mission_delay = 200;
        game.start_mission(ActionMission::FindPyramids);
        game.engine->frame();
        pc().newActionMissionMessageButtonAppear = false;  // the message is the HUD's own business
        game.engine->frame();
    }
    PlayerController& pc() { return game.player(); }
    Scene& scene() { return game.engine->scene(); }
    /// Marks pyramids found as the hidden shapes would.
    void found(std::initializer_list<int> kinds) {
        // The extra frame redraws the bar, so the found icons are there to be looked up or tapped
        // on return.
        for (int i : kinds) pc().pyramid_found[static_cast<size_t>(i)] = true;
        game.engine->frame();
    }
    // Models are looked up by name, so this counts the kinds that have a live model.
    int live_models() {
        int n = 0;
        for (int i = 0; i < 4; ++i)
            n += scene().find(index_name("PyramidRotor_", i)) != nullptr;
        return n;
    }
    // Shape 0 stands for the whole bar: its icon is either the missing or the found one, so
    // looking for both works whatever has been found.
    bool bar_drawn() { return game.item_with_image("icon/pyramid_missing_0") || game.item_with_image("icon/pyramid_found_0"); }
    HudGame game;
};

TEST_F(FindPyramidsBar, StartsWithFourShapesToFindAndTheMissionsWholeTime) {
    ASSERT_TRUE(pc().collectedPyramidsBarAppear);
    for (int i = 0; i < 4; ++i) {
        const auto icon = game.item_with_image(index_name("icon/pyramid_missing_", i));
        ASSERT_TRUE(icon) << "icon " << i;
        EXPECT_EQ((*icon)["kind"], "button");
        EXPECT_FALSE(icon->contains("text")) << "an icon has no words";
        EXPECT_TRUE(game.item_with_text(pc().pyramid_name.at(static_cast<size_t>(i))));
    }
    EXPECT_EQ(pc().pyramid_name.at(0), "Triangular\nPyramid");
    EXPECT_TRUE(game.item_with_text("16:40")) << "5 x 200 s";
    // 1000 - 61 = 939 s, which is 15 minutes and 39 seconds: the minutes and the seconds both have
    // to move.
    game.run_for(61);
    EXPECT_TRUE(game.item_with_text("15:39"));
}

TEST_F(FindPyramidsBar, TheTimeNeverShowsLessThanNothing) {
    // Moving the start back by the whole countdown and 30 s more leaves -30 s, which must be shown
    // as zero and not as a negative time.
    pc().startTimeMission = static_cast<float>(game.now()) - pc().countDownSeconds - 30;
    game.engine->frame();
    EXPECT_TRUE(game.item_with_text("00:00"));
}

TEST_F(FindPyramidsBar, AShapeNotFoundOpensItsMapFromItsIconAndFromItsNameWithThePinWhereItLies) {
    struct Case {
        int shape;
        float y;
    };
    // Icon and name are both ways in: shape 2 is tapped on its name at (0.575, 0.95), the other
    // two on their icons. Each round closes its map again, so the next one finds the bar in place.
    for (const Case c : {Case{0, landscape_icon_y}, Case{2, landscape_name_y}, Case{3, landscape_icon_y}}) {
        SCOPED_TRACE(c.shape);
        game.tap(icon_x(c.shape), c.y);
        EXPECT_FALSE(pc().collectedPyramidsBarAppear);
        EXPECT_FALSE(bar_drawn());
        EXPECT_TRUE(pc().newMissionActionPyramidMapAppear);
        EXPECT_EQ(pc().map_number_pyramid, c.shape);
        const auto map = game.item_with_image(index_name("map/pyramid_", c.shape));
        ASSERT_TRUE(map);
        EXPECT_FALSE(map->contains("text"));

        // The pin's point is on the hidden shape, wherever the shape chose to hide.
        const auto pin = game.item_with_image("icon/find_map_pin");
        ASSERT_TRUE(pin) << "the pin";
        // The hidden shapes are children of the mission's instance in the order of their icons, so
        // the child index is the shape index. The position is read from the live scene because the
        // hiding place is not fixed.
        const SceneObject* shape = pc().action_instance(ActionMission::FindPyramids)->child(c.shape);
        ASSERT_NE(shape, nullptr);
        const SceneObject* ground = scene().find("Ground");
        const MeshRenderer* ground_mesh = ground->get<MeshRenderer>();
        ASSERT_NE(ground_mesh, nullptr);
        // The longer side of the ground decides the half side, so a ground that is not square
        // still fits the frame.
        const float half_side = 0.5f * std::max(ground_mesh->size.x, ground_mesh->size.z);
        const auto frame = find_map::frame({ground->position().x, ground->position().z}, half_side, false);
        // The map button on this 1280 x 720 screen runs from 72 to 648 in y, a tenth of the height
        // free above and below. The picture inside it can be smaller than the button, so the pin
        // is measured from the picture.
        const GuiRect picture = find_map::picture_in_button(GuiRect{0, 72, 1280, 576}, false);
        const glm::vec2 at = find_map::place_on_picture(frame, {shape->position().x, shape->position().z});
        const auto r = rect_of(*pin);
        // The pin points with the middle of its bottom edge, so x is compared at half its width
        // and y at its full height.
        EXPECT_NEAR(r[0] + r[2] / 2, picture.x + at.x * picture.w, 1.0);
        EXPECT_NEAR(r[1] + r[3], picture.y + at.y * picture.h, 1.0);

        game.tap(0.5f, 0.5f);
        EXPECT_FALSE(pc().newMissionActionPyramidMapAppear);
        EXPECT_TRUE(pc().collectedPyramidsBarAppear) << "the bar comes back";
        EXPECT_FALSE(game.item_with_image("icon/find_map_pin"));
    }
}

// The pin is placed with find_map's own sums while the renderer lays out the picture with its own.
// If the two drift apart the pin slides off its spot, so both are run on the same rectangles, some
// wider and some taller than the picture.
TEST(FindMapFrame, ThePictureLiesWhereTheRendererDrawsAnImageButtonsImage) {
    for (const bool portrait : {false, true})
        for (const GuiRect rect : {GuiRect{0, 72, 1280, 576}, GuiRect{0, 100, 600, 800}, GuiRect{0, 60, 1000, 480},
                                   GuiRect{0, 192, 1080, 1536}, GuiRect{0, 10, 30, 20}}) {
            GuiItem item;
            item.kind = GuiItem::Kind::Button;
            item.x = rect.x, item.y = rect.y, item.w = rect.w, item.h = rect.h;
            // The casts make this a division of floats; whole numbers would drop the fraction of
            // the aspect.
            const float aspect = portrait ? float(find_map::portrait_w) / find_map::portrait_h
                                          : float(find_map::landscape_w) / find_map::landscape_h;
            const gl::GuiItemLayout drawn = gl::layout_gui_item(item, 0, 0, aspect);
            const GuiRect ours = find_map::picture_in_button(rect, portrait);
            EXPECT_NEAR(ours.x, drawn.image_x, 0.01);
            EXPECT_NEAR(ours.y, drawn.image_y, 0.01);
            EXPECT_NEAR(ours.w, drawn.image_w, 0.01);
            EXPECT_NEAR(ours.h, drawn.image_h, 0.01);
        }
}

TEST(FindMapFrame, NorthIsUpEastIsRightAndTheGroundFillsTheShorterSide) {
    const auto landscape = find_map::frame({10, 20}, 110, false);
    EXPECT_NEAR(find_map::place_on_picture(landscape, {10, 20}).x, 0.5, 1e-6);
    // In landscape the height is the shorter side, so a point half a side times the margin to the
    // north, +z, lands on the top edge, y = 0.
    EXPECT_NEAR(find_map::place_on_picture(landscape, {10, 20 + 110 * find_map::framed_margin}).y, 0.0, 1e-6);
    EXPECT_GT(find_map::place_on_picture(landscape, {50, 20}).x, 0.5f);
    const auto portrait = find_map::frame({10, 20}, 110, true);
    // In portrait the width is the shorter side, so the same distance to the east lands on the
    // right edge, x = 1.
    EXPECT_NEAR(find_map::place_on_picture(portrait, {10 + 110 * find_map::framed_margin, 20}).x, 1.0, 1e-6);
}

TEST_F(FindPyramidsBar, TheEraseActionClosesAMapAndLeavesTheBarHidden) {
    game.tap(icon_x(1), landscape_icon_y);
    ASSERT_TRUE(pc().newMissionActionPyramidMapAppear);
    pc().cancelButton();
    // Five seconds give a delayed return of the bar time to show up. Unlike a tap on the map, the
    // erase action must not bring it back.
    game.run_for(5);
    EXPECT_FALSE(pc().newMissionActionPyramidMapAppear);
    EXPECT_FALSE(pc().collectedPyramidsBarAppear);
    EXPECT_FALSE(bar_drawn());
    game.tap(icon_x(1), landscape_icon_y);
    EXPECT_FALSE(pc().newMissionActionPyramidMapAppear) << "nothing there to tap";
}

TEST_F(FindPyramidsBar, AMapClosedAfterTheMissionEndedBringsNoBarBack) {
    game.tap(icon_x(1), landscape_icon_y);
    // The mission ends while its map is still open, so closing the map has to check that the
    // mission is alive before it shows the bar again.
    scene().destroy(*pc().action_instance(ActionMission::FindPyramids));
    game.engine->frame();
    game.tap(0.5f, 0.5f);
    EXPECT_FALSE(pc().newMissionActionPyramidMapAppear);
    EXPECT_FALSE(pc().collectedPyramidsBarAppear);
}

TEST_F(FindPyramidsBar, AFoundShapeShowsItsDetailItsTurningModelAndItsVoiceForFifteenSeconds) {
    found({1});
    ASSERT_TRUE(game.item_with_image("icon/pyramid_found_1"));
    EXPECT_TRUE(game.item_with_image("icon/pyramid_missing_0"));
    game.tap(icon_x(1), landscape_name_y);
    EXPECT_TRUE(pc().collectedPyramidsDetailsAppear);
    EXPECT_FALSE(pc().collectedPyramidsBarAppear);
    EXPECT_EQ(pc().selected_pyramid, 1);
    const auto detail = game.item_with_words(pc().pyramid_detail.at(1));
    ASSERT_TRUE(detail);
    EXPECT_EQ((*detail)["kind"], "label");
    EXPECT_EQ(game.times_played("voice/en/pyramidDetailAudio_1"), 1);
    const SceneObject* model = scene().find("PyramidRotor_1");
    ASSERT_NE(model, nullptr) << "the turning model";
    // As a child of the camera the model moves with the view, so it stays in front of the player
    // who walks or turns.
    EXPECT_EQ(model->parent(), &pc().getCameraMain()->object()) << "in front of the camera";
    EXPECT_EQ(live_models(), 1);

    // 14.5 s is just inside the fifteen seconds of the view and 15.5 s just past them.
    game.run_for(14.5);
    EXPECT_TRUE(game.item_with_words(pc().pyramid_detail.at(1)));
    EXPECT_FALSE(bar_drawn());
    game.run_for(1);
    EXPECT_FALSE(pc().collectedPyramidsDetailsAppear);
    EXPECT_FALSE(game.item_with_words(pc().pyramid_detail.at(1)));
    EXPECT_TRUE(pc().collectedPyramidsBarAppear) << "the mission is still on";
    EXPECT_EQ(live_models(), 0) << "the model went with the view";

    // Opened again, and again: one model at a time, never a pile.
    game.tap(icon_x(1), landscape_icon_y);
    found({3});
    // The bar is hidden while a detail view is open, so shape 3 can't be tapped here and is chosen
    // by a direct call. The first model has to go when the second one comes.
    pc().choose_pyramid(3);
    game.engine->frame();
    EXPECT_EQ(pc().selected_pyramid, 3);
    EXPECT_EQ(live_models(), 1);
    EXPECT_NE(scene().find("PyramidRotor_3"), nullptr);
    game.run_for(15.5);
    EXPECT_EQ(live_models(), 0);
    EXPECT_TRUE(pc().collectedPyramidsBarAppear);
}

TEST_F(FindPyramidsBar, AMissionThatEndsDuringADetailViewGetsNoBarBack) {
    found({0});
    game.tap(icon_x(0), landscape_icon_y);
    ASSERT_TRUE(pc().collectedPyramidsDetailsAppear);
    game.run_for(5);
    // The view has run for 5 s of its 15 when the mission goes; the 11 s that follow take it to
    // 16, past its own end, where the bar would come back if the mission were still on.
    scene().destroy(*pc().action_instance(ActionMission::FindPyramids));  // as the mission's end does
    game.run_for(11);
    EXPECT_FALSE(pc().collectedPyramidsDetailsAppear);
    EXPECT_FALSE(pc().collectedPyramidsBarAppear);
    EXPECT_EQ(live_models(), 0);
}

// The fixture is a plain one, so the parameter comes in through WithParamInterface and the set-up
// of FindPyramidsBar is used as it is.
class DetailViewCutShort : public FindPyramidsBar, public ::testing::WithParamInterface<const char*> {};

TEST_P(DetailViewCutShort, ClosesTheViewAndTakesTheModel) {
    found({2});
    game.tap(icon_x(2), landscape_icon_y);
    ASSERT_TRUE(pc().collectedPyramidsDetailsAppear);
    // The parameter is a C string: turned into a std::string, it is compared by its letters and
    // not by its address.
    if (std::string(GetParam()) == "stop_all") pc().stop_queued_mission();
    else pc().next_mission();
    game.run_for(0.2);
    EXPECT_FALSE(pc().collectedPyramidsDetailsAppear);
    EXPECT_FALSE(game.item_with_words(pc().pyramid_detail.at(2))) << "no text left on screen for good";
    EXPECT_EQ(live_models(), 0);
    // Twenty seconds outlast the view's fifteen, so whatever was still waiting from the closed
    // view has had its chance to put the text back.
    game.run_for(20);
    EXPECT_FALSE(game.item_with_words(pc().pyramid_detail.at(2)));
}

INSTANTIATE_TEST_SUITE_P(StopAllAndNextMission, DetailViewCutShort, ::testing::Values("stop_all", "next_mission"));

TEST_F(FindPyramidsBar, NothingOfTheBarIsDrawnOrTappedWhilePaused) {
    pc().setPaused(true);
    game.engine->frame();
    EXPECT_FALSE(bar_drawn());
    EXPECT_FALSE(game.item_with_text("16:40"));
    // The tap lands where the icon was before the pause. It must open nothing, and the bar must
    // come back by itself once the pause is over.
    game.tap(icon_x(0), landscape_icon_y);
    EXPECT_FALSE(pc().newMissionActionPyramidMapAppear);
    pc().setPaused(false);
    game.engine->frame();
    EXPECT_TRUE(bar_drawn());
}

// name_font is the size a name gets when it fits its rectangle; longer names may be drawn smaller.
struct LayoutCase {
    const char* name;
    int width, height;
    double icon_top, icon_bottom;  // fractions of the height
    int name_font;
};

class FindBarLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FindBarLayout, IconsAndNamesFollowTheScreensShapeAndTextScale) {
    const LayoutCase& c = GetParam();
    HudGame game({}, c.width, c.height);
    game.run_past_intro();
    game.move_player_away();
    // The prisms' mission has its own icons, names and length, so the layout is checked on a
    // second bar, here with the mission delay left as the game sets it.
    game.start_mission(ActionMission::FindPrisms);
    game.engine->frame();
    const PlayerController& pc = game.player();
    for (int i = 0; i < 4; ++i) {
        const auto icon = game.item_with_image(index_name("icon/prism_missing_", i));
        ASSERT_TRUE(icon);
        const auto r = rect_of(*icon);
        // Icons start at a fifth of the width and follow every 0.15 of it: icon 2 begins at 0.5,
        // which is 300 px on the 600 px screen and 500 px on the 1000 px one.
        EXPECT_NEAR(r[0], (0.2 + 0.15 * i) * c.width, 0.01);
        EXPECT_NEAR(r[1], c.icon_top * c.height, 0.01);
        EXPECT_NEAR(r[1] + r[3], c.icon_bottom * c.height, 0.01);
        const auto name = game.item_with_text(pc.prism_name.at(static_cast<size_t>(i)));
        ASSERT_TRUE(name);
        EXPECT_NEAR(rect_of(*name)[1], c.icon_bottom * c.height, 0.01) << "the name under its icon";
        EXPECT_LE((*name)["font"].get<int>(), c.name_font) << "made smaller only to fit";
    }
    // "Square\nPrism" fits its rectangle at the rule's size.
    EXPECT_EQ((*game.item_with_text(pc.prism_name.at(1)))["font"], c.name_font);
    // 7 x 200 = 1400 s, which is 23 minutes and 20 seconds.
    EXPECT_TRUE(game.item_with_text("23:20")) << "7 x 200 s";
}

// Portrait puts the row of icons higher, from 0.6 of the height instead of 0.75, and gives the
// names a smaller font.
INSTANTIATE_TEST_SUITE_P(PortraitAndLandscape, FindBarLayout,
                         ::testing::Values(LayoutCase{"Portrait600x1000", 600, 1000, 0.6, 0.75, 17},
                                           LayoutCase{"Landscape1000x600", 1000, 600, 0.75, 0.9, 22}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The palette depends on where the player stands, so this test walks through arriving at the site,
// choosing, placing, leaving and coming back. The steps build on one another and can't be
// reordered.
TEST(CubePalette, HighlightsTheChosenCubeAndTheTakePlacesIt) {
    HudGame game({}, 1280, 720);
    game.run_past_intro();
    game.start_mission(ActionMission::BuildingCubes);
    game.run_for(0.1);
    PlayerController& pc = game.player();
    SceneObject* root = game.engine->scene().find_with_tag("missionBuildingCubes");
    ASSERT_NE(root, nullptr);
    const glm::vec3 centre = root->get<MissionBuildingCubesController>()->MissionCenter->position();
    // The player stands 2.7 units short of the centre in z with yaw 0, looking along +z towards
    // it. The run that follows gives the mission time to notice the player before the bar is
    // expected.
    game.player_object()->set_position({centre.x + 0.3f, -0.05f, centre.z - 2.7f});
    game.player_object()->set_euler_angles({0, 0, 0});
    game.run_for(0.1);
    ASSERT_TRUE(pc.buildingCubesBarAppear) << "the player is at the site";
    pc.newActionMissionMessageButtonAppear = false;
    game.engine->frame();
    EXPECT_TRUE(game.item_with_image("icon/build_cube_selected_0")) << "cube 0 until another is chosen";
    for (int i = 1; i < 8; ++i) EXPECT_TRUE(game.item_with_image(index_name("icon/build_cube_", i)));

    // Eight icons, each 0.075 of the width, start at 0.2, so the middle of the first is 0.2375 and
    // that of cube 5 is 0.6125, or 784 px here.
    game.tap(0.2375f + 0.075f * 5, 0.825f);
    EXPECT_EQ(pc.buildCubeSelected, 5);
    EXPECT_TRUE(game.item_with_image("icon/build_cube_selected_5"));
    // Cube 0 is back to its plain icon, so the highlight has moved and not merely been added.
    EXPECT_TRUE(game.item_with_image("icon/build_cube_0"));
    const auto icon = game.item_with_image("icon/build_cube_selected_5");
    // The left edge of cube 5 is at 0.2 + 0.375 = 0.575 of the width, 736 px.
    EXPECT_NEAR(rect_of(*icon)[0], (0.2 + 0.075 * 5) * 1280, 0.01);
    EXPECT_NEAR(rect_of(*icon)[1], 0.7 * 720, 0.01) << "lying, a little above the bars' icons, clear of the countdown";

    // The count is taken just before the take and compared as a difference, so cubes placed
    // earlier in the mission would not upset it.
    const size_t before = game.spawns_of("BuildingCube_5").size();
    game.run_for(1.1);
    pc.takeButton();
    game.run_for(0.1);
    EXPECT_EQ(game.spawns_of("BuildingCube_5").size(), before + 1) << "the take places the chosen cube";

    // Away from the site and back: the choice stays.
    game.move_player_away();
    game.run_for(0.5);
    // Leaving the site hides the palette without touching buildCubeSelected, so on the way back
    // cube 5 is highlighted and not cube 0.
    EXPECT_FALSE(game.item_with_image("icon/build_cube_selected_5"));
    game.player_object()->set_position({centre.x + 0.3f, -0.05f, centre.z - 2.7f});
    game.run_for(0.5);
    EXPECT_TRUE(game.item_with_image("icon/build_cube_selected_5"));
}

}  // namespace
}  // namespace st::test
