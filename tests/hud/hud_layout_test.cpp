// What a child sees at once must not lie on top of each other: in each state of the HUD (the
// plain street, a find mission's bar, each detail view, the cube palette, the race clock, the
// marbles' outcome, the bowling score), on a lying and two upright screens, every item drawn (the
// HUD's, the menu's, the missions' and the touch controls') is measured as it shows (a label by
// its text and plate, the stick by its circle) and no two of them overlap. And no detail text
// gets too small to read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "hud/hud_fonts.hpp"
#include "hud_game.hpp"
#include "missions/marbles/mission_gulot_controller.hpp"
#include "missions/race/mission_run_controller.hpp"
#include "platform/gui/gui.hpp"
#include "platform/scene/scene.hpp"
#include "platform/touch/touch_controls.hpp"

namespace st::test {
namespace {

/// An item as it shows: a rectangle, or the circle inside it.
struct Shown {
    GuiRect box;
    bool round = false;
    std::string what;
};

std::string describe(const GuiItem& item, size_t index) {
    const char* kind = item.kind == GuiItem::Kind::Label ? "label" : item.kind == GuiItem::Kind::Button ? "button" : "box";
    std::string text = item.text.substr(0, 24);
    std::replace(text.begin(), text.end(), '\n', ' ');
    char at[64];
    std::snprintf(at, sizeof at, " at %.0f,%.0f %.0fx%.0f", item.x, item.y, item.w, item.h);
    return std::string(kind) + " #" + std::to_string(index) + " '" + text + "'" + (item.image.valid() ? " (image)" : "") + at;
}

/// A label shows only its text (and the plate fitted round it); buttons and boxes show whole.
std::optional<Shown> shown_part(const GuiItem& item, size_t index, const TouchControls* touch) {
    Shown s{{item.x, item.y, item.w, item.h}, false, describe(item, index)};
    if (touch && item.kind == GuiItem::Kind::Box && item.image.valid()) {
        if (item.image == touch->stick_knob) return std::nullopt;  // inside the stick's base
        if (item.image == touch->stick_base) s.round = true;
    }
    if (item.kind == GuiItem::Kind::Box && !item.image.valid() && item.background.a <= 0) return std::nullopt;
    if (item.kind != GuiItem::Kind::Label || item.text.empty()) {
        if (item.kind == GuiItem::Kind::Label && !item.image.valid()) return std::nullopt;
        return s;
    }
    const TextShape shape = text_shape(item.text);
    const float em = static_cast<float>(item.font_size);
    const bool plate = item.plate.a > 0;
    float w = text_width_px(shape, item.font_size) + (plate ? em : 0.0f);
    float h = static_cast<float>(shape.lines) * 1.2f * em + (plate ? 0.36f * em : 0.0f);
    if (item.clip_text || plate) w = std::min(w, item.w), h = std::min(h, item.h);
    h = std::min(h, item.h);
    const float x = item.align == GuiAlign::MiddleLeft ? item.x : item.x + (item.w - w) * 0.5f;
    s.box = {x, item.y + (item.h - h) * 0.5f, w, h};
    return s;
}

bool overlap(const Shown& a, const Shown& b) {
    const GuiRect& p = a.box;
    const GuiRect& q = b.box;
    const float slack = 1;  // a pixel's touch is no overlap
    if (!(p.x + slack < q.x + q.w && q.x + slack < p.x + p.w && p.y + slack < q.y + q.h && q.y + slack < p.y + p.h))
        return false;
    if (a.round == b.round) {
        if (!a.round) return true;
        const float d = std::hypot(p.x + p.w / 2 - q.x - q.w / 2, p.y + p.h / 2 - q.y - q.h / 2);
        return d + slack < p.w / 2 + q.w / 2;
    }
    const GuiRect& c = a.round ? p : q;
    const GuiRect& r = a.round ? q : p;
    const float cx = c.x + c.w / 2, cy = c.y + c.h / 2;
    const float nx = std::clamp(cx, r.x, r.x + r.w), ny = std::clamp(cy, r.y, r.y + r.h);
    return std::hypot(cx - nx, cy - ny) + slack < c.w / 2;
}

struct ScreenSize {
    int width, height;
};

class HudLayout : public ::testing::TestWithParam<ScreenSize> {
protected:
    HudLayout() : game({}, GetParam().width, GetParam().height) {}
    void SetUp() override {
        game.run_past_intro();
        game.move_player_away();
    }
    PlayerController& pc() { return game.player(); }
    Scene& scene() { return game.engine->scene(); }
    const TouchControls* touch() const { return game.engine->services().touch_controls; }

    /// Runs a frame with no voice line (its caption finds its own room) and checks what it drew.
    void expect_nothing_overlaps(const std::string& state) {
        SCOPED_TRACE(state);
        if (AudioSource* voice = pc().audioSource[0].get()) voice->stop();
        game.engine->frame();
        game.engine->frame();
        std::vector<Shown> shown;
        const std::vector<GuiItem>& items = game.engine->gui().draw_list().items;
        for (size_t i = 0; i < items.size(); ++i)
            if (std::optional<Shown> s = shown_part(items[i], i, touch())) shown.push_back(*s);
        ASSERT_GT(shown.size(), 5u);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(overlap(shown[i], shown[j])) << shown[i].what << " and " << shown[j].what;
    }
    void start(ActionMission m) {
        pc().destroy_any_mission();
        game.run_for(0.1);
        game.start_mission(m);
        game.engine->frame();
        pc().newActionMissionMessageButtonAppear = false;
        game.shell().cancelGUIs();  // an avatar won before opens the chooser: a menu of its own
    }

    HudGame game;
};

TEST_P(HudLayout, NothingDrawnInAnyStateLiesOverAnythingElse) {
    expect_nothing_overlaps("the street");

    pc().bowlingScoreShow = true;
    for (int score : {7, 10}) {
        pc().bowlingScore = score;
        expect_nothing_overlaps("the bowling score " + std::to_string(score));
    }
    pc().bowlingScoreShow = false;

    start(ActionMission::Marbles);
    SceneObject* marbles = scene().find_with_tag("missionGulot");
    ASSERT_NE(marbles, nullptr);
    marbles->get<MissionGulotController>()->show_outcome(MissionGulotController::Outcome::Won);
    expect_nothing_overlaps("the marbles won");
    game.run_for(MissionGulotController::outcome_shown_s);

    start(ActionMission::Race);
    MissionRunController* race = scene().find_with_tag("missionRun")->get<MissionRunController>();
    game.move_player_to(race->startObject->position().x, race->startObject->position().z);
    ASSERT_TRUE(race->countDown);
    expect_nothing_overlaps("the race clock");
    game.move_player_away();

    for (ActionMission m : {ActionMission::FindPyramids, ActionMission::FindPrisms}) {
        const bool pyramids = m == ActionMission::FindPyramids;
        start(m);
        expect_nothing_overlaps(pyramids ? "the pyramids' bar" : "the prisms' bar");
        for (int i = 0; i < 4; ++i) pyramids ? pc().setPyramidFound(i) : pc().setPrismFound(i);
        for (int i = 0; i < 4; ++i) {
            pyramids ? pc().choose_pyramid(i) : pc().choose_prism(i);
            expect_nothing_overlaps(std::string(pyramids ? "pyramid" : "prism") + " detail " + std::to_string(i));
        }
        pc().close_detail_views();
    }

    start(ActionMission::BuildingCubes);
    SceneObject* site = scene().find("MissionCenter");
    ASSERT_NE(site, nullptr);
    game.move_player_to(site->position().x, site->position().z);
    ASSERT_TRUE(pc().buildingCubesBarAppear);
    expect_nothing_overlaps("the cube palette");
}

TEST_P(HudLayout, EveryDetailTextFitsItsRectangleAtAReadableSize) {
    // Never smaller than 14 pixels on a screen 720 wide (and as much more as the screen grows),
    // in both languages: the long lines wrap instead.
    HudGame hebrew({.lang = "he"}, GetParam().width, GetParam().height);
    hebrew.run_past_intro();
    hebrew.move_player_away();
    for (HudGame* g : {&game, &hebrew}) {
        PlayerController& p = g->player();
        const bool in_hebrew = p.locale != 0;
        ASSERT_EQ(in_hebrew, g == &hebrew);
        const int smallest = static_cast<int>(14 * p.textScale());
        for (ActionMission m : {ActionMission::FindPyramids, ActionMission::FindPrisms}) {
            const bool pyramids = m == ActionMission::FindPyramids;
            g->start_mission(m);
            g->engine->frame();
            p.newActionMissionMessageButtonAppear = false;
            for (int i = 0; i < 4; ++i) pyramids ? p.setPyramidFound(i) : p.setPrismFound(i);
            const std::vector<std::string>& details =
                pyramids ? (in_hebrew ? p.pyramid_detail_iw : p.pyramid_detail) : (in_hebrew ? p.prism_detail_iw : p.prism_detail);
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE((pyramids ? "pyramid " : "prism ") + std::to_string(i) + (in_hebrew ? " in Hebrew" : ""));
                pyramids ? p.choose_pyramid(i) : p.choose_prism(i);
                g->engine->frame();
                // The detail label: its words are the detail's, whatever the lines they were broken into.
                std::string words = details[static_cast<size_t>(i)];
                std::replace(words.begin(), words.end(), '\n', ' ');
                const GuiItem* drawn = nullptr;
                for (const GuiItem& item : g->engine->gui().draw_list().items) {
                    std::string shown = item.text;
                    std::replace(shown.begin(), shown.end(), '\n', ' ');
                    if (item.kind == GuiItem::Kind::Label && shown.size() + 16 >= words.size() && shown.size() <= words.size() &&
                        item.y > 0.4f * static_cast<float>(GetParam().height))
                        drawn = &item;
                }
                ASSERT_NE(drawn, nullptr);
                EXPECT_GE(drawn->font_size, smallest);
                const TextShape shape = text_shape(drawn->text);
                EXPECT_LE(text_width_px(shape, drawn->font_size), drawn->w) << drawn->text;
                EXPECT_LE(text_height_px(shape, drawn->font_size), drawn->h) << drawn->text;
            }
            p.close_detail_views();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout, ::testing::Values(ScreenSize{1280, 720}, ScreenSize{720, 1280}, ScreenSize{1080, 1920}),
                         [](const auto& screen) {
                             return std::to_string(screen.param.width) + "x" + std::to_string(screen.param.height);
                         });

}  // namespace
}  // namespace st::test

namespace st::test {
namespace {

TEST(TouchControlsOnScreen, TheyLeaveTheScreenWhileTheFlyOverShowsAndTakeNoFinger) {
    HudGame game;
    game.run_past_intro();
    TouchControls* touch = game.engine->services().touch_controls;
    ASSERT_NE(touch, nullptr);
    auto touch_boxes = [&] {
        int n = 0;
        for (const GuiItem& item : game.engine->gui().draw_list().items)
            n += item.kind == GuiItem::Kind::Box && item.image.valid() && (item.image == touch->stick_base || item.image == touch->stick_knob);
        return n;
    };
    EXPECT_EQ(touch_boxes(), 2) << "the stick's base and knob";
    PlayerController& pc = game.player();
    for (ShapeMission m : {ShapeMission::Sphere, ShapeMission::Pyramid}) {
        SCOPED_TRACE(index_of(m));
        game.start_mission(m);
        game.complete_shape();
        game.run_for(12);
        ASSERT_TRUE(pc.fly_over_showing());
        EXPECT_TRUE(touch->hidden());
        EXPECT_EQ(touch_boxes(), 0);
        game.press(0.9f, 0.8f);  // where the take button was
        EXPECT_FALSE(touch->zone_pressed(0)) << "a finger on a hidden button takes nothing";
        game.release(0.9f, 0.8f);
        game.run_for(25);
        ASSERT_FALSE(pc.fly_over_showing());
        EXPECT_FALSE(touch->hidden()) << "back when the child has the controls again";
        EXPECT_EQ(touch_boxes(), 2);
    }
}

}  // namespace
}  // namespace st::test
