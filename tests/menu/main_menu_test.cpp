// The main menu on the real city, tapped where a child sees it: the toggles and their panels,
// the level chooser's start at a chosen level, the avatar and language choosers, the help map,
// font sizes by screen, and when the menu hides.
#include <gtest/gtest.h>

#include <random>

#include "input/player_controller_stick.hpp"
#include "menu_taps.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/preference_store.hpp"

namespace st::test {
namespace {

// Taps the main menu by finding buttons through their pictures or texts, then checks the shell's
// panel flags, the stored preferences, the spawned missions and the player. The small helpers
// build picture names, in which an open and a locked entry differ, so the name found on screen
// tells the state of a row. Progress is given through the preferences a game starts with, and the
// menu can be tapped only once the intro is over. Panels open and close through the toggles, and a
// choice made in one takes effect on the running game.
std::string level_button(int j) { return "gui/level_button_" + std::to_string(j); }
std::string level_disabled(int j) { return "gui/level_disabled_button_" + std::to_string(j); }
// The avatar pictures are numbered with two digits: 4 becomes "04" and 11 stays "11".
std::string two_digits(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }
std::string avatar_button(int i) { return "gui/avatar_button_" + two_digits(i); }
std::string avatar_disabled(int i) { return "gui/avatar_disabled_button_" + two_digits(i); }

/// The rows of the level chooser now shown, by row: whether it shows the open picture, and
/// whether it takes taps.
struct Row {
    bool shown = false, open_picture = false, enabled = false;
};
// Looks for the open picture first, then for the locked one; a row with neither comes back with
// all fields false. The enabled state is read from the button itself, so a test can tell a wrong
// picture from a row that wrongly takes taps.
Row level_row(const CityGame& game, int j) {
    if (auto b = button_with_image(game, level_button(j))) return {true, true, b->enabled};
    if (auto b = button_with_image(game, level_disabled(j))) return {true, false, b->enabled};
    return {};
}

TEST(MainMenu, AFirstRunShowsEveryLevelLockedUntilTheSphereStarts) {
    CityGame game;
    game.run_past_intro();
    tap(game, level_toggle(game), "level toggle");
    for (int j = 0; j < 7; ++j) {
        SCOPED_TRACE(j);
        const Row row = level_row(game, j);
        EXPECT_TRUE(row.shown);
        EXPECT_FALSE(row.open_picture);
        EXPECT_FALSE(row.enabled);
    }
    // The tap must change nothing: the mission stays at -1, which is none, and the panel stays
    // open, as the checks after the sphere's start rely on.
    tap_image(game, level_disabled(0));
    EXPECT_EQ(game.player().current_mission, -1) << "a locked row takes no tap";
    EXPECT_TRUE(game.spawns_of("MissionSphere").empty());

    game.run_until(207.5);  // the first mission, 200 s after the player came: the sphere, reached_mission 0
    ASSERT_EQ(game.player().reached_mission, 0);
    // The chooser has been open since before the mission came, so this also shows that its rows
    // follow the progress without being reopened.
    EXPECT_TRUE(level_row(game, 0).open_picture);
    EXPECT_TRUE(level_row(game, 0).enabled);
    for (int j = 1; j < 7; ++j) EXPECT_FALSE(level_row(game, j).enabled) << j;

    tap(game, avatar_toggle(game), "avatar toggle");
    EXPECT_FALSE(game.shell().levelChooserAppear);
    // The toggle shows the chosen avatar with the same picture as its row in the chooser, so
    // avatar 0 is on screen twice. The last match is the chooser's own row.
    EXPECT_TRUE(last_button_with_image(game, avatar_button(0))->enabled);
    for (int i = 1; i < 12; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(button_with_image(game, avatar_disabled(i)).has_value());
        EXPECT_FALSE(button_with_image(game, avatar_disabled(i))->enabled);
    }
}

TEST(MainMenu, RowThreeStartsTheTorusAtOnceAndTheMarblesFollowIt) {
    // A saved level of 3 opens rows 0 to 3, so row three is the highest that can be tapped.
    CityGame game({.prefs = {{"SAVED_levelReached", 3}}});
    game.run_past_intro();
    game.run_until(100);  // the countdown to the first mission runs
    tap(game, level_toggle(game), "level toggle");
    tap_image(game, level_button(3));
    PlayerController& pc = game.player();
    EXPECT_EQ(pc.shape_mission(), ShapeMission::Torus);
    EXPECT_EQ(game.spawns_of("MissionTorus").size(), 1u);
    EXPECT_FALSE(game.shell().levelChooserAppear);
    // The sphere would have come about 207 s into the game; 260 is well past that, so its absence
    // means that the start from the menu stopped the countdown.
    game.run_until(260);
    EXPECT_TRUE(game.spawns_of("MissionSphere").empty()) << "the countdown to the sphere was cancelled";
    EXPECT_EQ(pc.shape_mission(), ShapeMission::Torus);
    game.complete_shape();
    // The next mission comes 200 s after a completed one; the extra half second keeps the check
    // clear of the exact moment.
    game.run_for(200.5);
    EXPECT_EQ(pc.action_mission(), ActionMission::Marbles);
}

TEST(MainMenu, RowZeroAfterProgressReplacesTheRunningMissionWithTheSphereThenTheCylinder) {
    CityGame game({.prefs = {{"SAVED_levelReached", 4}}});
    game.run_past_intro();
    tap(game, level_toggle(game), "level toggle");
    tap_image(game, level_button(2));
    ASSERT_EQ(game.player().shape_mission(), ShapeMission::Cone);
    // Noted while the cone is running, because its id is what ties the later destroy event to this
    // very instance.
    const auto cone = game.spawns_of("MissionCone");
    ASSERT_EQ(cone.size(), 1u);
    game.run_for(1);
    tap(game, level_toggle(game), "level toggle");
    tap_image(game, level_button(0));
    bool cone_removed = false;
    for (const auto& e : game.events_of("destroy")) cone_removed |= e["id"] == cone[0]["id"];
    EXPECT_TRUE(cone_removed);
    EXPECT_EQ(game.player().shape_mission(), ShapeMission::Sphere);
    game.complete_shape();
    game.run_for(200.5);
    EXPECT_EQ(game.player().shape_mission(), ShapeMission::Cylinder);
    // On a first run the sphere leads to bowling. With level 4 saved the bowling game already
    // stands in the city, so the sphere leads straight to the cylinder and the count must stay at
    // one.
    EXPECT_EQ(game.spawns_of("MissionBowling").size(), 1u) << "placed at start-up, and not again after the sphere";
}

TEST(MainMenu, ChoosingAnAvatarStoresItAndDressesThePlayer) {
    CityGame game({.prefs = {{"SAVED_avatarReached", 5}}});
    game.run_past_intro();
    tap(game, avatar_toggle(game), "avatar toggle");
    // The toggle still shows avatar 0, so picture 4 is found in the chooser alone. Avatar 4 is
    // open because 5 is saved as reached.
    tap_image(game, avatar_button(4));
    EXPECT_EQ(game.shell().avatar, 4);
    EXPECT_FALSE(game.shell().avatarChooserAppear);
    EXPECT_EQ(game.engine->prefs().get("SAVED_avatar", -1), 4);
    EXPECT_EQ(game.player_object()->child(0)->get<MeshRenderer>()->texture.name(), "skin/avatar_04");
    // Draws the menu anew with the chooser closed, so the picture found next can only be the
    // toggle's.
    game.engine->frame();
    EXPECT_TRUE(button_with_image(game, avatar_button(4)).has_value()) << "the toggle shows the chosen avatar";
}

TEST(MainMenu, HebrewIsStoredAtOnceShownByTheMenuAtOnceAndByTheRestFromTheirNextFrame) {
    CityGame game({.lang = "en"});
    game.run_past_intro();
    GameController& shell = game.shell();
    tap_image(game, language_toggle);
    EXPECT_TRUE(shows_text(game, "English"));
    const SeenItem hebrew = *button_with_text(game, shell.languageText[1]);
    // Done within one frame on purpose: the player copies the language in its own update, and a
    // further frame would hide that the menu changes first.
    tap_in_one_frame(game, hebrew.x + hebrew.w / 2, hebrew.y + hebrew.h / 2);
    EXPECT_EQ(game.engine->prefs().get("SAVED_locale", -1), 1);
    EXPECT_EQ(shell.locale, 1);
    EXPECT_EQ(game.player().locale, 0) << "the player takes it in its next update";
    EXPECT_FALSE(shell.languageChooserAppear);
    game.engine->frame();
    EXPECT_EQ(game.player().locale, 1);
    tap(game, level_toggle(game), "level toggle");
    EXPECT_TRUE(shows_text(game, shell.mission_name_landscape_iw[0]));
    EXPECT_FALSE(shows_text(game, shell.mission_name_landscape[0]));
    game.run_until(207.5);
    EXPECT_EQ(game.clips_on("Player#0").back(), "voice/he/new_mission_audio");
}

TEST(MainMenu, ThePrivacyButtonStoresAvatarUnlockedAvatarsAndLocale) {
    CityGame game({.lang = "he"});
    game.run_past_intro();
    // The Hebrew here comes from the device and is not stored yet, so the 1 found later must have
    // been written by the button.
    ASSERT_FALSE(game.engine->prefs().has("SAVED_locale"));
    tap_image(game, language_toggle);
    tap_text(game, game.shell().privacyPolicyText);
    PreferenceStore& prefs = game.engine->prefs();
    // The fallback of -1 tells a stored 0 from a value that was not written.
    EXPECT_EQ(prefs.get("SAVED_avatar", -1), 0);
    EXPECT_EQ(prefs.get("SAVED_avatarReached", -1), 0);
    EXPECT_EQ(prefs.get("SAVED_locale", -1), 1);
    EXPECT_FALSE(game.shell().languageChooserAppear);
    EXPECT_TRUE(game.events_of("url").empty()) << "the gate comes first";
}

TEST(MainMenu, OnA480PixelPortraitScreenLevelRowsUseSize18AndAvatarRows12) {
    // The highest level and avatar are saved as reached, so every row shows its open picture and
    // can be found by that name.
    CityGame game({.prefs = {{"SAVED_levelReached", 6}, {"SAVED_avatarReached", 11}}});
    // Set before the first frames run, so the menu is laid out for this screen from the start.
    game.engine->services().screen = Screen{480, 800};
    game.run_past_intro();
    tap(game, level_toggle(game), "level toggle");
    ASSERT_TRUE(button_with_image(game, level_button(6)).has_value());
    const SeenItem row = *button_with_image(game, level_button(6));
    EXPECT_EQ(row.font, 18);
    EXPECT_EQ(row.text, game.shell().mission_name[6]) << "the portrait names, on two lines";
    EXPECT_NEAR(row.x, 96, 0.01);   // 0.2 of 480
    EXPECT_NEAR(row.w, 288, 0.01);  // to 0.8
    EXPECT_NEAR(row.y, 800 * 0.75, 0.01);
    // Only the beginning of the name is compared; what follows it is left open, and the word
    // portrait is what matters here.
    EXPECT_TRUE(level_toggle(game)->image.rfind("gui/level_image_portrait_", 0) == 0);
    tap(game, avatar_toggle(game), "avatar toggle");
    // The toggle carries the chosen avatar's picture too, so the last match is taken to measure
    // the row and not the toggle.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(last_button_with_image(game, avatar_button(i))->font, 12) << i;
    // The last avatar starts at 240, half of the 480 pixels.
    EXPECT_NEAR(last_button_with_image(game, avatar_button(11))->x, 240, 0.01);
}

TEST(MainMenu, TheLevelToggleClosesTheHelpMapAndATapOnTheMapClosesIt) {
    CityGame game;
    game.run_past_intro();
    tap_image(game, help_toggle);
    EXPECT_TRUE(game.shell().controlHelpMapAppear);
    EXPECT_TRUE(shows_image(game, "gui/help_controls_map"));
    tap(game, level_toggle(game), "level toggle");
    EXPECT_FALSE(game.shell().controlHelpMapAppear);
    EXPECT_TRUE(game.shell().levelChooserAppear);
    EXPECT_FALSE(shows_image(game, "gui/help_controls_map"));

    tap_image(game, help_toggle);
    const SeenItem map = *button_with_image(game, "gui/help_controls_map");
    tap_at(game, map.x + map.w * 0.3f, map.y + map.h * 0.4f);  // anywhere on it
    EXPECT_FALSE(game.shell().controlHelpMapAppear);
    // Set directly on the shell, without the chooser; the map picks its picture by this value when
    // it is opened.
    game.shell().locale = 1;
    tap_image(game, help_toggle);
    EXPECT_TRUE(shows_image(game, "gui/help_controls_map_iw")) << "the Hebrew map in Hebrew";
}

TEST(MainMenu, NoSequenceOfToggleTapsLeavesMoreThanOnePanelOpen) {
    CityGame game;
    game.run_past_intro();
    // A fixed seed and a plain remainder give the same taps on every run, so a reported sequence
    // and step can be repeated.
    std::mt19937 random(12);
    GameController& shell = game.shell();
    // Counts the four panels that exclude one another. None open is fine too, as tapping an open
    // panel's own toggle may close it.
    auto open_panels = [&] {
        return int(shell.levelChooserAppear) + int(shell.avatarChooserAppear) + int(shell.languageChooserAppear) +
               int(shell.controlHelpMapAppear);
    };
    // Nothing is closed between sequences, so each starts with whatever panel the last one left,
    // and the 120 taps form one long walk.
    for (int sequence = 0; sequence < 12; ++sequence) {
        for (int step = 0; step < 10; ++step) {
            const size_t which = random() % 4;
            // Looked up again at each step, since the tap before may have changed what is drawn.
            const auto toggle = toggles(game)[which];
            ASSERT_TRUE(toggle.has_value()) << "toggle " << which;
            tap(game, toggle, "toggle");
            ASSERT_LE(open_panels(), 1) << "sequence " << sequence << ", step " << step;
        }
    }
}

TEST(MainMenu, HiddenInEachCaseWithItsPanelsKeptForWhenItShowsAgain) {
    struct Case {
        const char* label;
        std::function<void(CityGame&)> enter, leave;
    };
    // Turns a flag of the player into a pair of actions, one setting it and one clearing it. The
    // lambdas keep the member pointer by value, so they outlive this call.
    auto flag = [](bool PlayerController::*f) {
        return std::pair{std::function<void(CityGame&)>([f](CityGame& g) { g.player().*f = true; }),
                         std::function<void(CityGame&)>([f](CityGame& g) { g.player().*f = false; })};
    };
    // Flips the pause, which is why the same function serves for entering and for leaving.
    auto pause = [](CityGame& g) { g.player().playerControllerStick->toggle_pause(); };
    const auto autopilot = flag(&PlayerController::autopilot);
    const auto bowling = flag(&PlayerController::autopilotBowling);
    // The marbles retreat ends by itself once the player is 3.5 units from the throwing place.
    auto gulot_retreat = [](CityGame& g) {
        // Puts the player right on the throwing place, distance 0, so that the retreat does not
        // end by itself before the menu is checked.
        if (SceneObject* place = g.player().missionPlaceGulot.get()) g.player_object()->set_position(place->position());
        g.player().autopilotGulot = true;
    };
    auto gulot_over = [](CityGame& g) { g.player().autopilotGulot = false; };
    const Case cases[] = {
        {"paused", pause, pause},
        {"the shape retreat", autopilot.first, autopilot.second},
        {"the bowling retreat", bowling.first, bowling.second},
        {"the marbles retreat", gulot_retreat, gulot_over},
        {"the bowling shooter camera has the view",
         [](CityGame& g) {
             g.player().setCameraBowlingShooter(g.engine->scene().find_template("CameraZoomBowling"));
         },
         [](CityGame& g) {
             // Undoes the switch by hand: the shooter camera goes first, then the main camera is
             // chosen and enabled, as the menu returns only when the shooter camera no longer has
             // the view.
             g.engine->scene().destroy(g.player().cameraBowlingShooter);
             g.player().enableMainCamera();
             g.player().cameraMain->set_enabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new game for each case, so that a flag, a camera or a moved player does not carry over
        // into the next.
        CityGame game;
        game.run_until(3);
        EXPECT_FALSE(menu_shown(game)) << "no menu during the intro";
        game.run_past_intro();
        tap(game, level_toggle(game), "level toggle");
        // Taken while the panel is still drawn, because its place on screen is needed after the
        // menu has gone.
        const SeenItem row = *button_with_image(game, level_disabled(0));
        c.enter(game);
        game.engine->frame();
        EXPECT_FALSE(menu_shown(game));
        EXPECT_FALSE(shows_image(game, level_disabled(0)));
        tap_at(game, 5, row.y + row.h / 2);  // where the level toggle was
        // If the hidden toggle still took taps, this one would have closed the panel.
        EXPECT_TRUE(game.shell().levelChooserAppear);
        c.leave(game);
        game.run_for(0.1);
        EXPECT_TRUE(menu_shown(game));
        EXPECT_TRUE(shows_image(game, level_disabled(0))) << "the open panel shows again";
    }
}

}  // namespace
}  // namespace st::test
