// The game shell on the real city: the locale rule, the saved keys, the intro and the spawn, the
// avatars and their unlocking, and the football play that always comes back.
#include <gtest/gtest.h>

#include "../menu/menu_taps.hpp"
#include "city_game.hpp"
#include "input/player_controller_stick.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/preference_store.hpp"

namespace st::test {
namespace {

TEST(LocaleRule, PicksTheLocaleFromTheStoreTheDeviceAndItsDefaultLocale) {
    struct Case {
        const char* label;
        std::optional<std::string> lang, default_locale;
        std::optional<int> stored;
        int expected;
    };
    const Case cases[] = {
        {"Hebrew device", "he", std::nullopt, std::nullopt, 1},
        {"English device", "en", std::nullopt, std::nullopt, 0},
        {"another language never asks the default locale", "fr", std::string("iw"), std::nullopt, 0},
        {"unnamed language, default iw", "unknown", std::string("iw"), std::nullopt, 1},
        {"unnamed language, default he", "unknown", std::string("he"), std::nullopt, 1},
        {"unnamed language, default en", "unknown", std::string("en"), std::nullopt, 0},
        {"unnamed language, query fails", "unknown", std::string("error"), std::nullopt, 0},
        {"stored English on a Hebrew device", "he", std::nullopt, 0, 0},
        {"stored Hebrew on an English device", "en", std::nullopt, 1, 1},
        {"a damaged stored value counts as absent", "he", std::nullopt, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CityOptions options{.lang = c.lang, .default_locale = c.default_locale};
        if (c.stored) options.prefs = {{"SAVED_locale", *c.stored}};
        CityGame game(options);
        game.run_until(0.1);
        EXPECT_EQ(game.shell().locale, c.expected);
        game.run_until(7.2);
        EXPECT_EQ(game.player().locale, c.expected);
        const auto voice = game.clips_on("Player#0");
        ASSERT_FALSE(voice.empty());
        EXPECT_EQ(voice.front(), c.expected ? "voice/he/intro_audio" : "voice/en/intro_audio");
    }
}

/// Sets an environment variable for the life of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(LocaleRule, TheDeviceLanguageComesFromTheEnvironment) {
    ScopedEnv all("LC_ALL", "");
    ScopedEnv messages("LC_MESSAGES", "");
    ScopedEnv lang("LANG", "he_IL.UTF-8");
    CityGame game({.lang = std::nullopt});
    game.run_until(7.2);
    EXPECT_EQ(game.shell().locale, 1);
    EXPECT_EQ(game.clips_on("Player#0").front(), "voice/he/intro_audio");
}

TEST(LocaleRule, HebrewDevicePlaysTheHebrewTwins) {
    CityGame game({.lang = "he"});
    game.run_until(207.1);
    EXPECT_EQ(game.clips_on("Player#0").back(), "voice/he/new_mission_audio");
    game.complete_shape();
    EXPECT_EQ(game.clips_on("Player#0").back().rfind("voice/he/good_job_audio_", 0), 0u);
}

TEST(LocaleRule, ComponentsFollowTheShellFromTheirNextUpdate) {
    CityGame game({.lang = "en"});
    game.run_until(7.2);
    game.shell().locale = 1;  // the language chooser
    game.engine->frame();
    EXPECT_EQ(game.player().locale, 1);
    game.run_until(207.1);
    EXPECT_EQ(game.clips_on("Player#0").back(), "voice/he/new_mission_audio");
}

TEST(LocaleRule, UnlockingAnAvatarStoresTheLocaleWhichThenWinsOverTheDevice) {
    TempDir kept;
    {
        CityGame game({.lang = "he", .data_dir = &kept});
        game.run_until(7.2);
        game.shell().enableNextAvatar();
        PreferenceStore& prefs = *game.engine->scene().services().prefs;
        EXPECT_EQ(prefs.get("SAVED_avatar", -1), 0);
        EXPECT_EQ(prefs.get("SAVED_avatarReached", -1), 1);
        EXPECT_EQ(prefs.get("SAVED_locale", -1), 1);
    }
    // The device changes to English; the stored Hebrew wins, from the shell's creation on.
    CityGame game({.lang = "en", .data_dir = &kept});
    game.run_until(0.1);
    EXPECT_EQ(game.shell().locale, 1);
    game.run_until(7.2);
    EXPECT_EQ(game.shell().avatarReached, 1);
    EXPECT_EQ(game.player().locale, 1);
}

TEST(GameShell, FirstRunSpawnsEthanAtOneOfTheNinePointsWithOnlyHimUnlocked) {
    std::set<int> used;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        CityGame game({.seed = seed});
        game.run_until(7.05);
        SceneObject* player = game.player_object();
        ASSERT_NE(player, nullptr);
        // The points the city gives the game shell (tools/city/places.py states them).
        const GameController& shell = game.shell();
        ASSERT_EQ(shell.player_initial_x.size(), 9u);
        ASSERT_EQ(shell.player_initial_y.size(), 9u);
        ASSERT_EQ(shell.player_initial_z.size(), 9u);
        int found = -1;
        for (size_t i = 0; i < 9; ++i) {
            const glm::vec3 point{shell.player_initial_x[i], shell.player_initial_y[i], shell.player_initial_z[i]};
            if (glm::length(player->position() - point) < 1e-3f) found = static_cast<int>(i);
        }
        ASSERT_GE(found, 0) << "spawned off the nine points";
        used.insert(found);
        if (seed == 1) {
            EXPECT_EQ(game.shell().avatar, 0);
            EXPECT_EQ(game.shell().avatarReached, 0);
            EXPECT_EQ(game.player().reached_mission, -1);
            EXPECT_EQ(player->child(0)->get<MeshRenderer>()->texture.name(), "skin/avatar_00");
        }
    }
    EXPECT_EQ(used.size(), 9u) << "every spawn point comes up";
}

TEST(GameShell, SavedAvatarDressesTheBodyAndShowsOnlyItsExtraPiece) {
    CityGame game({.prefs = {{"SAVED_avatar", 5}, {"SAVED_avatarReached", 6}}});
    game.run_past_intro();
    SceneObject* player = game.player_object();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->child(0)->get<MeshRenderer>()->texture.name(), "skin/avatar_05");
    EXPECT_TRUE(player->child(11)->active_self());
    EXPECT_EQ(player->child(11)->get<MeshRenderer>()->texture.name(), "skin/avatar_05");
    for (int hidden : {1, 2, 6, 9, 10, 14, 15}) {
        SCOPED_TRACE(hidden);
        EXPECT_FALSE(player->child(hidden)->active_self());
    }
    EXPECT_EQ(game.shell().avatarReached, 6);
}

TEST(GameShell, DamagedStoredValuesCountAsAbsent) {
    CityGame game({.prefs = {{"SAVED_avatar", 57}, {"SAVED_avatarReached", -4}, {"SAVED_locale", 3},
                             {"SAVED_levelReached", 99}},
                   .lang = "he"});
    game.run_past_intro();
    EXPECT_EQ(game.shell().avatar, 0);
    EXPECT_EQ(game.shell().avatarReached, 0);
    EXPECT_EQ(game.shell().locale, 1) << "the device decides";
    EXPECT_EQ(game.player().reached_mission, -1);
    EXPECT_TRUE(game.spawns_of("MissionBowling").empty());
}

TEST(GameShell, UnlockingShowsTheNewAvatarLockedForTwoSecondsThenUnlocked) {
    CityGame game({.prefs = {{"SAVED_avatarReached", 3}}});
    game.run_past_intro();
    GameController& shell = game.shell();
    shell.levelChooserAppear = true;
    const size_t unlock_sounds = game.clips_on("GameController#0").size();
    shell.enableNextAvatar();  // the race is won
    PreferenceStore& prefs = *game.engine->scene().services().prefs;
    EXPECT_EQ(prefs.get("SAVED_avatarReached", -1), 4) << "stored at once";
    EXPECT_TRUE(shell.avatarChooserAppear);
    EXPECT_FALSE(shell.levelChooserAppear);
    EXPECT_EQ(shell.avatarReached, 3) << "shown locked during the flash";
    EXPECT_EQ(game.clips_on("GameController#0").size(), unlock_sounds + 1);

    // A save during the flash (an avatar chosen) still stores the unlocked count.
    shell.avatar = 2;
    shell.saveGameState();
    EXPECT_EQ(prefs.get("SAVED_avatarReached", -1), 4);
    // The player's stop-all (an ad, the level chooser) does not end the shell's flash.
    game.player().stop_queued_mission();
    game.run_for(1.9);
    EXPECT_EQ(shell.avatarReached, 3);
    game.run_for(0.2);
    EXPECT_EQ(shell.avatarReached, 4);
}

TEST(GameShell, WithEveryAvatarUnlockedAFurtherWinChangesNothing) {
    CityGame game({.prefs = {{"SAVED_avatarReached", 12}}});
    game.run_past_intro();
    const size_t prefs_written = game.events_of("pref").size();
    const size_t sounds = game.clips_on("GameController#0").size();
    game.shell().enableNextAvatar();
    EXPECT_EQ(game.shell().avatarReached, 12);
    EXPECT_FALSE(game.shell().avatarChooserAppear);
    EXPECT_EQ(game.events_of("pref").size(), prefs_written);
    EXPECT_EQ(game.clips_on("GameController#0").size(), sounds);
}

TEST(GameShell, TwoUnlocksDuringOneFlashCountBoth) {
    CityGame game({.prefs = {{"SAVED_avatarReached", 10}}});
    game.run_past_intro();
    game.shell().enableNextAvatar();
    game.run_for(0.5);
    game.shell().enableNextAvatar();
    game.shell().enableNextAvatar();  // all twelve are open: refused
    game.run_for(3);
    EXPECT_EQ(game.shell().avatarReached, 12);
    EXPECT_EQ(game.engine->scene().services().prefs->get("SAVED_avatarReached", -1), 12);
}

TEST(GameShell, ALostFootballComesBackInTheNextFrame) {
    CityGame game;
    game.run_until(1);
    ASSERT_EQ(game.spawns_of("FootBallPlay").size(), 1u) << "spawned from the first frame, during the intro";
    game.engine->scene().destroy(game.shell().footBallPlay);
    game.engine->frame();
    EXPECT_EQ(game.spawns_of("FootBallPlay").size(), 2u);
    EXPECT_TRUE(game.shell().footBallPlay.alive());
}

TEST(GameShell, TextScaleFollowsTheScreenWidth) {
    struct Case {
        float width, scale;
    };
    for (Case c : {Case{320, 0.75f}, {480, 0.75f}, {481, 1}, {720, 1}, {721, 1.5f}, {1080, 1.5f}, {1081, 2}, {2560, 2}}) {
        SCOPED_TRACE(c.width);
        EXPECT_FLOAT_EQ(text_scale_for_width(c.width), c.scale);
    }
}

// A level chosen while a routine of the player holds something back (the view during the
// fly-over or the bowling zoom, the controls during the autopilot) gets it back: the chooser's
// stop-all runs the cleanup. The menu hides in those states (and the bowling spot turns the
// camera switch off, so the menu cannot come back over the zoom), so the chooser's operation is
// called there directly; where the menu does show over a pending routine (the wait before a
// pyramid's fly-over, which no retreat covers), the row is tapped.

/// Every instance of the template has been destroyed.
bool all_gone(const CityGame& game, const std::string& template_name) {
    for (const auto& spawn : game.spawns_of(template_name)) {
        bool destroyed = false;
        for (const auto& e : game.events_of("destroy")) destroyed |= e["id"] == spawn["id"];
        if (!destroyed) return false;
    }
    return true;
}

/// The child can walk, sees through a camera of the player, and has the menu back.
void expect_playable(CityGame& game) {
    PlayerController& pc = game.player();
    EXPECT_FALSE(pc.autopilot);
    EXPECT_FALSE(pc.playerControllerStick->autopilot);
    EXPECT_NE(pc.getCameraMain(), nullptr);
    EXPECT_FALSE(pc.fly_over_showing());
    EXPECT_TRUE(all_gone(game, "CameraZoomMission"));
    EXPECT_TRUE(all_gone(game, "CameraZoomBowling"));
    const glm::vec3 before = game.player_object()->position();
    game.engine->input().set_key(Key::Up, true);
    game.run_for(0.5);
    game.engine->input().set_key(Key::Up, false);
    EXPECT_GT(glm::distance(before, game.player_object()->position()), 0.5f) << "the avatar walks";
    EXPECT_TRUE(menu_shown(game));
    // Both cameras still work: a switch and back leaves a view.
    pc.switchCameraFrontBack();
    EXPECT_NE(pc.getCameraMain(), nullptr);
    pc.switchCameraFrontBack();
    EXPECT_NE(pc.getCameraMain(), nullptr);
}

/// Puts the player on its 30-second autopilot, as a pushed side does.
void push_side(CityGame& game) {
    game.player().autopilot = true;
    game.player().playerControllerStick->autopilot = true;
}

TEST(LevelChooser, ChosenDuringTheFlyOverTheBowlingZoomOrTheAutopilotLeavesTheGamePlayable) {
    struct Case {
        const char* label;
        std::function<void(CityGame&)> reach;
    };
    const Case cases[] = {
        {"the fly-over",
         [](CityGame& g) {
             g.start_mission(ShapeMission::Sphere);
             push_side(g);
             g.complete_shape();
             g.run_for(15);
             ASSERT_TRUE(g.player().fly_over_showing());
         }},
        {"the 30 s autopilot after the fly-over",
         [](CityGame& g) {
             g.start_mission(ShapeMission::Cone);
             push_side(g);
             g.complete_shape();
             g.run_for(5);
         }},
        {"the bowling zoom",
         [](CityGame& g) {
             PlayerController& pc = g.player();
             pc.setCameraBowlingShooter(g.engine->scene().find_template("CameraZoomBowling"));
             pc.start_routine(pc.bowling_camera_zoom(7));
             g.run_for(2);
             ASSERT_EQ(pc.getCameraMain(), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CityGame game({.prefs = {{"SAVED_levelReached", 6}}});
        game.run_past_intro();
        c.reach(game);
        game.engine->frame();
        EXPECT_FALSE(menu_shown(game)) << "no level can be tapped now";
        game.player().start_chosen_level(index_of(ShapeMission::Prism));
        EXPECT_EQ(game.player().shape_mission(), ShapeMission::Prism);
        game.engine->frame();
        expect_playable(game);
        game.run_for(40);  // nothing cut off comes back later to take the view or the controls
        expect_playable(game);
    }
}

TEST(LevelChooser, ATapWhereTheMenuShowsOverAPendingRoutineLeavesTheGamePlayable) {
    struct Case {
        const char* label;
        std::function<void(CityGame&)> reach;
    };
    const Case cases[] = {
        {"the wait before a finished pyramid's fly-over",
         [](CityGame& g) {
             g.start_mission(ShapeMission::Pyramid);
             g.complete_shape();  // lifted faces: no retreat
             g.run_for(4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CityGame game({.prefs = {{"SAVED_levelReached", 6}}});
        game.run_past_intro();
        c.reach(game);
        game.engine->frame();
        tap(game, level_toggle(game), "level toggle");
        tap_image(game, "gui/level_button_1");
        EXPECT_EQ(game.player().shape_mission(), ShapeMission::Cylinder);
        expect_playable(game);
        game.run_for(40);
        EXPECT_TRUE(game.spawns_of("CameraZoomMission").empty() || all_gone(game, "CameraZoomMission"));
        expect_playable(game);
    }
}

}  // namespace
}  // namespace st::test
