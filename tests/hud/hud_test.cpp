// The mission HUD on the real city, as the trace's "gui" events show it: the new-mission messages
// and their maps, arriving at the shapes' place, the countdown, the bowling score and its one
// avatar, the pause, and the fonts by text scale.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "hud_game.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/preference_store.hpp"
#include "platform/touch/touch_controls.hpp"
#include "shell/saved_keys.hpp"

namespace st::test {
namespace {

constexpr float shapes_place_x = -35, shapes_place_z = 0;  // "missionPlaceShapes3D"

/// The avatars unlocked, as saved (the game shell's own count is one lower while an unlock flashes).
int avatars_unlocked(CityGame& game) {
    // The saved value wins once there is one; until then the shell's count stands in. Tests
    // compare the result with an earlier reading, so the starting count does not matter.
    const PreferenceStore& prefs = game.engine->prefs();
    return prefs.has(key_avatar_reached) ? prefs.get(key_avatar_reached) : game.shell().avatarReached;
}

/// The rectangle of a trace item, [x, y, w, h].
std::vector<double> rect_of(const TraceEvent& item) { return item["rect"].get<std::vector<double>>(); }

struct ScreenCase {
    const char* name;
    const char* lang;
    int width, height;
    const char* map;  // the map drawn on this screen
};

class NewMissionMessage : public ::testing::TestWithParam<ScreenCase> {};

// Follows one mission through three states: message, map, nothing. The first tap must both remove
// the message and open the map; the second must close the map and reset the flag that marks its
// tip as spoken.
TEST_P(NewMissionMessage, ShowsTheMessageThenTheMapWithItsTip) {
    const ScreenCase& c = GetParam();
    HudGame game({.lang = c.lang}, c.width, c.height);
    game.run_past_intro();
    game.move_player_away();
    game.start_mission(ShapeMission::Sphere);
    game.engine->frame();
    PlayerController& pc = game.player();
    // The texts are indexed by locale, 0 for English and 1 for Hebrew; at() throws on an index
    // outside the list.
    const std::string& message = pc.NewMissionText.at(static_cast<size_t>(pc.locale));
    const auto shown = game.item_with_text(message);
    ASSERT_TRUE(shown) << "the new-mission message";
    EXPECT_EQ((*shown)["kind"], "button");
    const double w = c.width, h = c.height;
    // On 1280x720 this is [64, 288, 1152, 144]; the centre tap below, at (640, 360), falls inside
    // it.
    const std::vector<double> expected{0.05 * w, 0.4 * h, 0.9 * w, 0.2 * h};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(rect_of(*shown)[i], expected[i], 0.01);

    game.tap(0.5f, 0.5f);
    EXPECT_FALSE(pc.newMissionMessageButtonAppear);
    EXPECT_FALSE(game.item_with_text(message)) << "the message went with the tap";
    const auto map = game.item_with_image(c.map);
    ASSERT_TRUE(map) << "the map of the shapes' place";
    EXPECT_FALSE(map->contains("text"));
    const std::vector<double> map_rect{0, 0.1 * h, w, 0.8 * h};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(rect_of(*map)[i], map_rect[i], 0.01);
    const std::string tip = std::string("voice/") + (pc.locale ? "he" : "en") + "/tip_snapshot_of_place_audio";
    EXPECT_EQ(game.times_played(tip), 1);
    // A second of further frames with the map open would raise the count if the clip were started
    // at each drawing.
    game.run_for(1);
    EXPECT_EQ(game.times_played(tip), 1) << "once for the map, however many passes draw it";

    game.tap(0.5f, 0.5f);
    EXPECT_FALSE(game.item_with_image(c.map)) << "a tap closes the map";
    EXPECT_FALSE(pc.tip_snapshot_of_place_audio_played) << "the next map speaks its tip again";
}

INSTANTIATE_TEST_SUITE_P(
    LanguagesAndScreens, NewMissionMessage,
    ::testing::Values(ScreenCase{"EnglishLandscape", "en", 1280, 720, "map/shapes_place"},
                      ScreenCase{"HebrewLandscape", "he", 1280, 720, "map/shapes_place"},
                      ScreenCase{"EnglishPortrait", "en", 1080, 1920, "map/shapes_place_portrait"},
                      ScreenCase{"HebrewSmallPortrait", "he", 480, 800, "map/shapes_place_portrait"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

class ArrivingAtTheShapesPlace : public ::testing::TestWithParam<ShapeMission> {};

// Starts far off so that the message shows first, then arrives in a single move. The message, the
// title and the push tip are then checked as time passes, for each shape in its own fresh city.
TEST_P(ArrivingAtTheShapesPlace, HidesTheMessageAndSpeaksTheTitleOnceAndThePushTipForTheTurnedShapes) {
    const ShapeMission m = GetParam();
    HudGame game;
    game.run_past_intro();
    game.move_player_away();
    game.start_mission(m);
    game.engine->frame();
    PlayerController& pc = game.player();
    ASSERT_TRUE(game.item_with_text(pc.NewMissionText[0]));
    const std::string title = "voice/en/new_mission_title_audio_" + std::to_string(index_of(m));

    game.move_player_to(shapes_place_x + 12, shapes_place_z);  // 12 units: arrived, clear of the sides
    EXPECT_FALSE(pc.newMissionMessageButtonAppear);
    EXPECT_FALSE(game.item_with_text(pc.NewMissionText[0]));
    EXPECT_EQ(game.times_played(title), 1);
    // 2.9 s and then 0.3 s more put the checks on either side of the 3 s delay, at about 2.9 s and
    // 3.2 s after arriving.
    game.run_for(2.9);
    EXPECT_EQ(game.times_played("voice/en/tip_push_audio"), 0) << "not before 3 s";
    game.run_for(0.3);
    // Shapes with an index up to the torus's get the tip; for the later ones the count must stay
    // 0, so a tip given to the wrong shape fails too.
    const bool pushed = index_of(m) <= index_of(ShapeMission::Torus);
    EXPECT_EQ(game.times_played("voice/en/tip_push_audio"), pushed ? 1 : 0);
    game.run_for(5);
    EXPECT_EQ(game.times_played(title), 1) << "the title is spoken once per mission";
    EXPECT_EQ(game.times_played("voice/en/tip_push_audio"), pushed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(EveryShape, ArrivingAtTheShapesPlace,
                         ::testing::Values(ShapeMission::Sphere, ShapeMission::Cylinder, ShapeMission::Cone,
                                           ShapeMission::Torus, ShapeMission::Pyramid, ShapeMission::Prism,
                                           ShapeMission::Cube),
                         [](const auto& param_info) { return std::to_string(index_of(param_info.param)); });

TEST(MissionHud, TheActionMissionsMessageComesFirstAndThenTheShapeMissionsFollows) {
    HudGame game;
    game.run_past_intro();
    game.move_player_away();
    game.start_mission(ActionMission::Bowling);
    PlayerController& pc = game.player();
    // Both messages are now due at once, and the next drawing has to choose between them.
    pc.next_mission();  // the cylinder starts while the bowling message is still up
    game.engine->frame();
    ASSERT_TRUE(pc.newMissionMessageButtonAppear);
    EXPECT_TRUE(game.item_with_text(pc.missionActionMessage[0]));
    EXPECT_FALSE(game.item_with_text(pc.NewMissionText[0]));

    game.tap(0.5f, 0.5f);
    EXPECT_FALSE(game.item_with_text(pc.missionActionMessage[0]));
    const TraceEvent items = game.items();
    // items.size() stands for not found, which the ASSERT_LT checks below rely on. Items come in
    // drawing order, so the higher index lies on top.
    size_t message = items.size(), map = items.size();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].value("text", "") == pc.NewMissionText[0]) message = i;
        if (items[i].value("image", "") == "map/action_mission_0") map = i;
    }
    ASSERT_LT(message, items.size()) << "the shape mission's message follows";
    ASSERT_LT(map, items.size()) << "the tap opened the bowling map";
    EXPECT_LT(message, map) << "the map lies over the message";
}

TEST(MissionHud, TheCountdownShowsTheTimeLeftAndIsAButtonOnlyWhenItMayBeTapped) {
    HudGame game;
    game.run_past_intro();
    game.move_player_away();
    PlayerController& pc = game.player();
    // Looks the item up afresh on each call, because its text and kind change between cases. Of
    // several texts over this point the last drawn wins.
    auto countdown = [&] { return *game.item_at(0.5f, 0.92f); };
    struct Case {
        const char* name;
        std::function<void()> set_up;
        const char* shown;
        const char* kind;
    };
    // The cases run in this order on one game and build on each other: the locked case reuses the
    // 100 s set before it, and the mission case first lifts the lock. The time rounds up, so 0.2 s
    // shows as 00:01, and 100 s less a frame or so still shows as 01:40. Step 5 is odd, so it is
    // the lock and not an even step that makes that item a label.
    const std::vector<Case> cases = {
        {"at the start, 200 s to the first mission", [] {}, "03:20", "button"},
        {"0.2 s left", [&] { pc.startTimeNextMission = static_cast<float>(game.now()) + 0.2f; }, "00:01", "button"},
        {"an even step", [&] { pc.levelAll = 4; pc.startTimeNextMission = static_cast<float>(game.now()) + 100; },
         "01:40", "label"},
        {"the controls locked", [&] { pc.levelAll = 5; pc.autopilot = true; }, "01:40", "label"},
        {"a shape mission", [&] { pc.autopilot = false; game.start_mission(ShapeMission::Cone); }, "00:00", "label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set_up();
        game.engine->frame();
        EXPECT_EQ(countdown()["text"], c.shown);
        EXPECT_EQ(countdown()["kind"], c.kind);
    }
}

TEST(MissionHud, TheTouchButtonsStandClearOfTheCountdownUprightAndLying) {
    // The countdown and its caption take the bottom middle; a button over them hides the time and
    // takes the taps meant for the offer.
    const float countdown[4] = {0.45f, 0.85f, 0.55f, 0.95f};
    TouchControls touch;  // its own layout, which the city keeps
    for (bool portrait : {false, true}) {
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        const std::vector<float>& zones = portrait ? touch.zone_rects_portrait : touch.zone_rects;
        // Four numbers make a zone: left, top, right, bottom, in fractions of the screen. The
        // bound z + 3 leaves out an incomplete group at the end.
        for (size_t z = 0; z + 3 < zones.size(); z += 4) {
            // Two ranges overlap when each starts before the other ends, here on both axes. The
            // comparison is strict, so a zone ending exactly at 0.45 only touches and passes.
            const bool overlaps = zones[z] < countdown[2] && countdown[0] < zones[z + 2] && zones[z + 1] < countdown[3] &&
                                  countdown[1] < zones[z + 3];
            EXPECT_FALSE(overlaps) << "zone " << z / 4;
        }
    }
}

TEST(MissionHud, TheCountdownFlashesAndATapOnItOpensTheOffer) {
    HudGame game;
    game.run_past_intro();
    game.move_player_away();
    PlayerController& pc = game.player();
    pc.audioSource[0]->stop();
    std::set<std::vector<double>> colours;
    // The set keeps each colour once. Comparing it whole demands that both turn up and that no
    // third does, so the frames must span at least one change of colour.
    for (int i = 0; i < 150; ++i) {
        game.engine->frame();
        colours.insert(game.item_at(0.5f, 0.92f)->at("color").get<std::vector<double>>());
    }
    EXPECT_EQ(colours, (std::set<std::vector<double>>{{1, 0, 0, 1}, {1, 1, 1, 1}})) << "red and white by the second";
    game.tap(0.5f, 0.92f);
    EXPECT_TRUE(pc.watchMovieMessageButton2Appear);
    game.engine->frame();
    EXPECT_TRUE(game.item_with_text(pc.showMovieMessage[0]));
    EXPECT_TRUE(game.item_with_text(pc.noThanksShowMovieMessage[0]));
    game.tap(0.7f, 0.5f);
    EXPECT_FALSE(pc.watchMovieMessageButton2Appear) << "no, thanks";
    EXPECT_FALSE(game.item_with_text(pc.noThanksShowMovieMessage[0]));
    EXPECT_EQ(pc.current_mission, -1) << "declining changes nothing";
}

struct ScoreCase {
    int score;
    std::vector<std::string> shown;  // after the countdown's two items are left out
};

TEST(MissionHud, TheBowlingScoreAndTheStrikeThatUnlocksOneAvatarInTheLifeOfThePlayer) {
    HudGame game;
    game.run_past_intro();
    game.move_player_away();
    PlayerController& pc = game.player();
    pc.audioSource[0]->stop();
    const int avatars = avatars_unlocked(game);
    pc.bowlingScoreShow = true;
    for (const ScoreCase& c : {ScoreCase{9, {"Score:", "9"}}, {10, {"!!! Strike !!!"}}}) {
        SCOPED_TRACE(c.score);
        pc.bowlingScore = c.score;
        game.engine->frame();
        std::vector<std::string> texts = game.texts();
        ASSERT_GE(texts.size(), 2u);
        // Texts are in drawing order and the countdown comes last, so cutting two from the end
        // leaves the score. The check above keeps the size_t subtraction from wrapping, and the
        // stopped voice leaves no caption in the list.
        texts.resize(texts.size() - 2);  // the countdown's caption and time
        EXPECT_EQ(texts, c.shown);
    }
    EXPECT_TRUE(pc.bowlingStrikeOnce);
    // The checks at 2.9 s and then 3.1 s stand on either side of the 3 s wait: no new avatar at
    // first, one after it.
    game.run_for(2.9);
    EXPECT_EQ(avatars_unlocked(game), avatars);
    game.run_for(0.2);
    EXPECT_EQ(avatars_unlocked(game), avatars + 1) << "3 s after the first strike";
    // Dropping to 3 for a frame makes the next 10 a new strike, and 5 s outlasts the wait, so a
    // second unlock would have shown.
    pc.bowlingScore = 3;
    game.engine->frame();
    pc.bowlingScore = 10;
    game.run_for(5);
    EXPECT_EQ(avatars_unlocked(game), avatars + 1) << "a second strike unlocks nothing";
}

TEST(MissionHud, AStopAllWithinTheThreeSecondsDoesNotLoseTheStrikesAvatar) {
    HudGame game;
    game.run_past_intro();
    PlayerController& pc = game.player();
    const int avatars = avatars_unlocked(game);
    pc.bowlingScoreShow = true;
    pc.bowlingScore = 10;
    // One second in, the unlock still has about two to wait, so the mission start cuts into it.
    // The 5 s afterwards would expose a second unlock from a routine left running.
    game.run_for(1);
    game.start_mission(ShapeMission::Cylinder);  // the level chooser stops every routine
    EXPECT_EQ(avatars_unlocked(game), avatars + 1) << "given at the stop-all";
    game.run_for(5);
    EXPECT_EQ(avatars_unlocked(game), avatars + 1) << "and not again";
}

TEST(MissionHud, WhilePausedOnlyThePauseIsDrawnAndTapsOnHiddenElementsDoNothing) {
    HudGame game({.lang = "he"});
    game.run_past_intro();
    game.move_player_away();
    game.start_mission(ShapeMission::Sphere);
    PlayerController& pc = game.player();
    pc.setPaused(true);
    EXPECT_TRUE(pc.getPaused());
    game.engine->frame();
    // Labels with text are collected; buttons are left out, so the message, which is a button,
    // gets its own check below.
    std::vector<std::string> mine;
    for (const TraceEvent& item : game.items())
        if (item["kind"] == "label" && item.contains("text")) mine.push_back(item["text"]);
    EXPECT_EQ(mine, std::vector<std::string>{pc.PausedText[1]}) << "the pause, and no caption under it";
    EXPECT_FALSE(game.item_with_text(pc.NewMissionText[1]));
    // The first point is where the message was and the second where the countdown was. Each tap
    // runs two frames, and the flags below must come through them unchanged.
    for (auto [fx, fy] : {std::pair{0.5f, 0.5f}, {0.5f, 0.92f}, {0.3f, 0.5f}}) game.tap(fx, fy);
    EXPECT_TRUE(pc.newMissionMessageButtonAppear);
    EXPECT_FALSE(pc.newMissionMapAppear);
    EXPECT_FALSE(pc.watchMovieMessageButton2Appear);
    pc.setPaused(false);
    game.engine->frame();
    EXPECT_TRUE(game.item_with_text(pc.NewMissionText[1])) << "back after the pause";
}

TEST(MissionHud, FontSizesOnAScreen1080PixelsWide) {
    HudGame game({}, 1080, 1920);
    game.run_past_intro();
    game.move_player_away();
    PlayerController& pc = game.player();
    pc.audioSource[0]->stop();
    EXPECT_FLOAT_EQ(pc.textScale(), 1.5f);
    game.engine->frame();
    EXPECT_EQ(game.item_with_text(pc.NextMissionCountdownText[0])->at("font"), 10);
    // Looking the time up by its text needs the countdown to stand at its first value still, 200
    // s.
    EXPECT_EQ(game.item_with_text("03:20")->at("font"), 39);
    pc.setPaused(true);
    game.engine->frame();
    EXPECT_EQ(game.item_with_text(pc.PausedText[0])->at("font"), 75);
}

TEST(MissionHud, WithoutAMainCameraNothingIsDrawnButTheCaption) {
    HudGame game;
    game.run_past_intro();
    game.move_player_away();
    PlayerController& pc = game.player();
    // The countdown is shown to be there first, so its absence later is down to the camera. The
    // voice is left playing, because its caption is what has to remain.
    game.engine->frame();
    ASSERT_TRUE(game.item_with_text(pc.NextMissionCountdownText[0]));
    pc.cameraMain->set_enabled(false);  // as while a shooter or fly-over camera has the view
    ASSERT_EQ(pc.getCameraMain(), nullptr);
    game.engine->frame();
    EXPECT_FALSE(game.item_with_text(pc.NextMissionCountdownText[0]));
    EXPECT_TRUE(game.item_with_text(pc.intro_audio->caption)) << "the words of what is said still show";
}

}  // namespace
}  // namespace st::test
