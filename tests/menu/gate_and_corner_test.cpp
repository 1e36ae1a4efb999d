// The parental gate before the privacy page and the grown-ups' corner, the page itself in both
// languages, and the corner: its counts from a played run, its settings, and "reset progress",
// after which the game is a first run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "menu_taps.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/preference_store.hpp"
#include "platform/touch/touch_controls.hpp"

namespace st::test {
namespace {

namespace fs = std::filesystem;

/// A game past its intro whose device knows the game's assets folder, as the real runs do.
struct GatedGame {
    explicit GatedGame(CityOptions options = {}) : game(options) {
        game.engine->device().local_pages_folder = ST_ASSET_DIR;
        game.run_past_intro();
    }
    void open_privacy_gate() {
        tap_image(game, language_toggle);
        // Near its top: a new-mission message of the HUD may lie across the middle of the screen.
        const auto privacy = button_with_text(game, game.shell().privacyPolicyText);
        ASSERT_TRUE(privacy.has_value());
        tap_at(game, privacy->x + privacy->w / 2, privacy->y + privacy->h * 0.2f);
        ASSERT_TRUE(game.shell().gateAppear);
    }
    void open_corner_gate() {
        tap_image(game, help_toggle);
        tap_text(game, game.shell().cornerButtonText[static_cast<size_t>(game.shell().locale)]);
        ASSERT_TRUE(game.shell().gateAppear);
    }
    void open_corner() {
        open_corner_gate();
        answer_gate(game);
        ASSERT_TRUE(game.shell().cornerAppear);
    }
    /// The item drawn right after the label with this text: the corner's value of that row.
    std::string value_beside(const std::string& label) {
        const auto items = gui_now(game);
        for (size_t i = 0; i + 1 < items.size(); ++i)
            if (items[i].text == label) return items[i + 1].text;
        ADD_FAILURE() << "no label \"" << label << "\"";
        return {};
    }
    CityGame game;
};

/// Types a two-digit answer that is not the gate's own.
void type_wrong_answer(CityGame& game) {
    const int answer = game.shell().gate.answer();
    for (char d : std::to_string(answer == 10 ? 11 : answer - 1)) tap_text(game, std::string(1, d));
}

/// How many instances of the template have been destroyed.
size_t destroyed_spawns_of(const CityGame& game, const std::string& template_name) {
    size_t destroyed = 0;
    for (const auto& spawn : game.spawns_of(template_name))
        for (const auto& e : game.events_of("destroy")) destroyed += e["id"] == spawn["id"];
    return destroyed;
}

TEST(ParentalGate, TheBrowserOpensOnlyAfterTheRightAnswerInTheChildsLanguage) {
    for (const char* lang : {"en", "he"}) {
        SCOPED_TRACE(lang);
        GatedGame g({.lang = lang});
        g.open_privacy_gate();
        const GameController& shell = g.game.shell();
        const size_t q = static_cast<size_t>(shell.gate.question());
        EXPECT_TRUE(shows_text(g.game, (shell.locale ? shell.gateQuestion_iw : shell.gateQuestion)[q]));
        EXPECT_TRUE(g.game.events_of("url").empty());
        EXPECT_FALSE(menu_shown(g.game)) << "the gate is all there is while it is up";
        answer_gate(g.game);
        const auto opened = g.game.events_of("url");
        ASSERT_EQ(opened.size(), 1u);
        const std::string page = std::string("privacy/privacy_") + lang + ".html";
        const std::string expected = "file://" + (fs::path(ST_ASSET_DIR) / page).lexically_normal().string();
        EXPECT_EQ(opened[0]["url"], expected);
        EXPECT_FALSE(shell.gateAppear);
        g.game.engine->frame();
        EXPECT_TRUE(menu_shown(g.game));
    }
}

TEST(ParentalGate, NoSingleTapOnTheGateOpensAnythingAndAWrongAnswerClosesIt) {
    GatedGame g;
    g.open_privacy_gate();
    // The gate's own buttons: its digits and its close button.
    const auto buttons = [&] {
        std::vector<SeenItem> out;
        for (const SeenItem& i : gui_now(g.game)) {
            const bool digit = i.text.size() == 1 && i.text[0] >= '0' && i.text[0] <= '9';
            if (i.kind == "button" && (digit || i.text == g.game.shell().closeText[0])) out.push_back(i);
        }
        return out;
    }();
    ASSERT_EQ(buttons.size(), 11u) << "ten digits and a close button";
    // Each button alone, on a gate opened afresh.
    auto open_afresh = [&] {
        if (g.game.shell().gateAppear) tap_text(g.game, g.game.shell().closeText[0]);
        ASSERT_FALSE(g.game.shell().gateAppear);
        g.open_privacy_gate();
    };
    for (const SeenItem& button : buttons) {
        SCOPED_TRACE(button.text);
        open_afresh();
        tap_at(g.game, button.x + button.w / 2, button.y + button.h / 2);
        EXPECT_TRUE(g.game.events_of("url").empty());
    }
    // A wrong answer: the gate goes and nothing opens.
    open_afresh();
    type_wrong_answer(g.game);
    EXPECT_FALSE(g.game.shell().gateAppear);
    EXPECT_TRUE(g.game.events_of("url").empty());
    g.game.engine->frame();
    EXPECT_TRUE(menu_shown(g.game));
    // The same gate keeps the corner shut.
    g.open_corner_gate();
    type_wrong_answer(g.game);
    EXPECT_FALSE(g.game.shell().gateAppear);
    EXPECT_FALSE(g.game.shell().cornerAppear);
    EXPECT_TRUE(g.game.shell().controlHelpMapAppear) << "back to the help map";
}

TEST(ParentalGate, NothingElseOnScreenLiesOverItsKeys) {
    GatedGame g;
    g.game.run_until(207.5);  // the sphere's new-mission message is up, across the middle
    ASSERT_TRUE(g.game.player().newMissionMessageButtonAppear);
    g.open_privacy_gate();
    const auto items = gui_now(g.game);
    size_t keys_end = 0;  // the gate's keys come first; anything drawn after them lies on top
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].kind == "button" && items[i].text == g.game.shell().closeText[0]) keys_end = std::min(i + 2, items.size());  // and "0"
    ASSERT_GT(keys_end, 0u);
    for (size_t k = 0; k < keys_end; ++k) {
        if (items[k].kind != "button") continue;
        for (size_t i = keys_end; i < items.size(); ++i) {
            if (items[i].kind != "button") continue;
            const bool apart = items[i].x >= items[k].x + items[k].w || items[k].x >= items[i].x + items[i].w ||
                               items[i].y >= items[k].y + items[k].h || items[k].y >= items[i].y + items[i].h;
            EXPECT_TRUE(apart) << "\"" << items[i].text << "\" lies over the key \"" << items[k].text << "\"";
        }
    }
    // The touch buttons would lie over the panel: they leave the screen while it is up.
    const TouchControls* touch = g.game.engine->services().touch_controls;
    ASSERT_NE(touch, nullptr);
    g.game.engine->frame();
    EXPECT_TRUE(touch->hidden());
    answer_gate(g.game);
    EXPECT_EQ(g.game.events_of("url").size(), 1u);
    g.game.engine->frame();
    EXPECT_FALSE(touch->hidden()) << "back once the gate is gone";
}

TEST(PrivacyPage, ThePageShipsInBothLanguages) {
    CityGame game;
    game.run_until(0.1);
    const GameController& shell = game.shell();
    struct Case {
        std::string address, lang, dir;
    };
    for (const Case& c : {Case{shell.privacyPolicyAddress, "en", "ltr"}, Case{shell.privacyPolicyAddress_iw, "he", "rtl"}}) {
        SCOPED_TRACE(c.address);
        const fs::path page = fs::path(ST_ASSET_DIR) / c.address;
        ASSERT_TRUE(fs::is_regular_file(page));
        std::ifstream in(page);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("lang=\"" + c.lang + "\" dir=\"" + c.dir + "\""), std::string::npos);
        // Each page says the game collects nothing and links to the other language.
        EXPECT_NE(text.str().find(c.lang == "en" ? "collects nothing" : "\xD7\x90\xD7\x99\xD7\xA0\xD7\x95 \xD7\x90\xD7\x95\xD7\xA1\xD7\xA3"),
                  std::string::npos);
        EXPECT_NE(text.str().find(c.lang == "en" ? "privacy_he.html" : "privacy_en.html"), std::string::npos);
    }
}

TEST(PrivacyPage, AnEmptyAddressOpensNothingAndSaysSoOnTheTrace) {
    for (bool folder_known : {true, false}) {
        SCOPED_TRACE(folder_known ? "no address" : "the assets folder is not known");
        GatedGame g;
        if (folder_known) g.game.shell().privacyPolicyAddress.clear();
        else g.game.engine->device().local_pages_folder.clear();
        g.open_privacy_gate();
        answer_gate(g.game);
        EXPECT_TRUE(g.game.events_of("url").empty());
        const auto said = g.game.events_of("privacy");
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0]["opened"], false);
        EXPECT_EQ(said[0]["why"], folder_known ? "no address is set" : "the game's assets folder is not known");
    }
}

TEST(GrownUpsCorner, CountsWhatThePlayedRunDid) {
    GatedGame g;
    CityGame& game = g.game;
    game.run_until(207.5);  // the sphere
    game.complete_shape();
    game.run_for(200.5);    // bowling, won with a strike
    game.shell().enableNextAvatar();
    game.run_for(3);
    tap(game, level_toggle(game), "level toggle");
    tap_image(game, "gui/level_button_0");  // the sphere again
    game.complete_shape();
    game.run_for(200.5);  // the cylinder
    ASSERT_EQ(game.player().shape_mission(), ShapeMission::Cylinder);
    game.complete_shape();
    game.run_for(40);  // past the fly-over: the menu is back
    // The child closes the bowling message with the erase key, as any grown-up would ask.
    game.engine->input().set_button(Button::Fire2, true);
    game.engine->frame();
    game.engine->input().set_button(Button::Fire2, false);
    g.open_corner();
    ASSERT_TRUE(game.shell().cornerAppear);
    const GameController& shell = game.shell();
    EXPECT_EQ(g.value_beside(shell.cornerStatText[0]), "3");
    EXPECT_EQ(g.value_beside(shell.cornerStatText[1]), "2 / 7");
    EXPECT_EQ(g.value_beside(shell.cornerStatText[2]), "0");
    EXPECT_EQ(g.value_beside(shell.cornerStatText[3]), "1");
    EXPECT_EQ(game.engine->prefs().get("STAT_shapes_completed", -1), 3);
}

TEST(GrownUpsCorner, CaptionsAndVoiceVolumeAreSetAndStored) {
    GatedGame g;
    g.open_corner();
    GameController& shell = g.game.shell();
    PreferenceStore& prefs = g.game.engine->prefs();
    EXPECT_TRUE(shell.captionsOn) << "captions are on when nothing is stored";
    tap_text(g.game, shell.onOffText[0]);
    EXPECT_FALSE(shell.captionsOn);
    EXPECT_EQ(prefs.get("SETTING_captions", -1), 0);
    EXPECT_TRUE(shows_text(g.game, shell.onOffText[1]));
    for (int i = 0; i < 3; ++i) tap_text(g.game, "-");
    EXPECT_EQ(prefs.get("SETTING_voice_volume", -1), 70);
    g.game.engine->frame();
    EXPECT_FLOAT_EQ(g.game.player().voice_source()->volume, 0.7f);
    for (int i = 0; i < 5; ++i) tap_text(g.game, "+");
    EXPECT_EQ(shell.voiceVolume, 100) << "no louder than full";
    tap_text(g.game, shell.closeText[0]);
    EXPECT_FALSE(shell.cornerAppear);

    // A new run starts with what was stored.
    TempDir kept;
    {
        CityGame first({.prefs = {{"SETTING_captions", 0}, {"SETTING_voice_volume", 40}}, .data_dir = &kept});
        first.run_past_intro();
        EXPECT_FALSE(first.shell().captionsOn);
        EXPECT_FLOAT_EQ(first.player().voice_source()->volume, 0.4f);
    }
}

TEST(GrownUpsCorner, HebrewMirrorsItsRowsSoEachLabelStandsRightOfItsValue) {
    GatedGame g({.lang = "he"});
    g.open_corner();
    const GameController& shell = g.game.shell();
    const auto items = gui_now(g.game);
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i].text != shell.cornerStatText_iw[0]) continue;
        EXPECT_GT(items[i].x, items[i + 1].x);
        return;
    }
    ADD_FAILURE() << "no Hebrew label in the corner";
}

TEST(GrownUpsCorner, ResetProgressAsksFirstThenStartsAFirstRun) {
    const std::vector<std::pair<std::string, int>> progress = {
        {"SAVED_levelReached", 4}, {"SAVED_avatar", 3},        {"SAVED_avatarReached", 5},
        {"SAVED_locale", 0},       {"STAT_shapes_completed", 9}, {"SETTING_captions", 0}};
    /// Opens the corner and resets, saying no once first.
    auto reset = [](GatedGame& g) {
        g.open_corner();
        GameController& shell = g.game.shell();
        tap_text(g.game, shell.cornerSettingText[2]);
        EXPECT_TRUE(shell.resetQuestionAppear);
        tap_text(g.game, shell.resetYesNoText[1]);  // no: nothing changes
        EXPECT_FALSE(shell.resetQuestionAppear);
        EXPECT_EQ(g.game.engine->prefs().get("SAVED_levelReached"), 4);
        tap_text(g.game, shell.cornerSettingText[2]);
        tap_text(g.game, shell.resetYesNoText[0]);
    };
    {
        // The game goes on as a first run at once.
        GatedGame g({.prefs = progress, .lang = "he"});
        CityGame& game = g.game;
        ASSERT_EQ(game.spawns_of("MissionBowling").size(), 1u);
        reset(g);
        PreferenceStore& prefs = game.engine->prefs();
        EXPECT_EQ(prefs.get("SAVED_levelReached"), -1);
        EXPECT_EQ(prefs.get("SAVED_avatar"), 0);
        EXPECT_EQ(prefs.get("SAVED_avatarReached"), 0);
        EXPECT_EQ(prefs.get("STAT_shapes_completed"), 0);
        EXPECT_EQ(prefs.get("SAVED_locale"), 0) << "the language stays";
        EXPECT_EQ(prefs.get("SETTING_captions"), 0) << "the settings stay";
        EXPECT_EQ(game.player_object(), nullptr) << "the player goes";
        EXPECT_FALSE(game.shell().cornerAppear);
        EXPECT_EQ(destroyed_spawns_of(game, "MissionBowling"), 1u) << "the games leave the city";

        game.run_for(7.1);  // the intro again, then a new player
        PlayerController& pc = game.player();
        GameController& shell = game.shell();
        EXPECT_EQ(pc.reached_mission, -1);
        EXPECT_EQ(shell.avatar, 0);
        EXPECT_EQ(shell.avatarReached, 0);
        EXPECT_EQ(game.player_object()->child(0)->get<MeshRenderer>()->texture.name(), "skin/avatar_00");
        EXPECT_EQ(game.spawns_of("MissionBowling").size(), 1u) << "no games placed for a first run";
        EXPECT_EQ(game.spawns_of("Player").size(), 2u);
        game.run_for(200.5);
        EXPECT_EQ(pc.shape_mission(), ShapeMission::Sphere) << "the first mission 200 s later";
        EXPECT_EQ(pc.reached_mission, 0);
    }
    {
        // And the next start is a first run too.
        TempDir kept;
        {
            GatedGame g({.prefs = progress, .lang = "he", .data_dir = &kept});
            reset(g);
        }
        CityGame next({.lang = "he", .data_dir = &kept});
        next.run_past_intro();
        EXPECT_EQ(next.player().reached_mission, -1);
        EXPECT_EQ(next.shell().avatarReached, 0);
        EXPECT_TRUE(next.spawns_of("MissionBowling").empty());
        EXPECT_EQ(next.shell().locale, 0) << "the stored language still wins over the device";
    }
}

}  // namespace
}  // namespace st::test
