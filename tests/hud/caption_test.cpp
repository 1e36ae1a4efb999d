// Captions of the voice lines on the real city: every line has its words in both languages, the
// words show at the bottom while the line plays and go when it ends, a new line replaces the
// old, the preference turns them off, and a caption never covers anything a child may tap.
#include <gtest/gtest.h>

#include <regex>

#include "hud/hud_fonts.hpp"
#include "hud_game.hpp"
#include "platform/scene/scene.hpp"

namespace st::test {
namespace {

bool has_hebrew_letter(const std::string& utf8) {
    // Hebrew letters are U+05D0..U+05EA: 0xD7 0x90..0xAA in UTF-8.
    for (size_t i = 0; i + 1 < utf8.size(); ++i)
        if (static_cast<unsigned char>(utf8[i]) == 0xD7 && static_cast<unsigned char>(utf8[i + 1]) >= 0x90 &&
            static_cast<unsigned char>(utf8[i + 1]) <= 0xAA)
            return true;
    return false;
}

/// The caption drawn now: the label whose text is `caption`.
std::optional<TraceEvent> caption_shown(const HudGame& game, const std::string& caption) {
    for (const TraceEvent& item : game.items())
        if (item["kind"] == "label" && item.value("text", "") == caption) return item;
    return std::nullopt;
}

bool overlaps(const std::vector<double>& a, const std::vector<double>& b) {
    return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
}

/// The caption overlaps nothing else drawn now but other labels it was placed after.
void expect_covers_nothing_tappable(const HudGame& game, const TraceEvent& caption) {
    const auto rect = caption["rect"].get<std::vector<double>>();
    for (const TraceEvent& item : game.items()) {
        if (item == caption || item["kind"] == "label") continue;
        EXPECT_FALSE(overlaps(rect, item["rect"].get<std::vector<double>>()))
            << "the caption covers " << item.dump();
    }
}

/// Every clip field of a component, by field name.
class ClipFields final : public FieldVisitor {
public:
    std::vector<std::pair<std::string, AudioClipRef>> clips;

protected:
    void on_field(std::string_view name, FieldPtr field) override {
        if (auto* one = std::get_if<AudioClipRef*>(&field)) clips.emplace_back(std::string(name), **one);
        if (auto* list = std::get_if<std::vector<AudioClipRef>*>(&field))
            for (const AudioClipRef& c : **list) clips.emplace_back(std::string(name), c);
    }
};

TEST(Captions, EveryVoiceLineHasItsWords) {
    CityGame game;
    int lines = 0;
    for (const auto& [name, clip] : game.engine->scene().assets().clips()) {
        if (name.rfind("voice/", 0) != 0) continue;
        SCOPED_TRACE(name);
        ++lines;
        ASSERT_FALSE(clip->caption.empty());
        EXPECT_EQ(has_hebrew_letter(clip->caption), name.rfind("voice/he/", 0) == 0);
        EXPECT_LE(text_shape(clip->caption).widest_line, 42) << "broken into lines that fit the strip";
    }
    EXPECT_GE(lines, 78);
}

TEST(Captions, EveryLineThePlayerSpeaksHasItsWordsInBothLanguages) {
    CityGame game;
    game.run_past_intro();
    ClipFields fields;
    game.player().visit(fields);
    ASSERT_GE(fields.clips.size(), 78u);
    for (const auto& [field, clip] : fields.clips) {
        SCOPED_TRACE(field);
        ASSERT_TRUE(clip);
        ASSERT_FALSE(clip->caption.empty()) << clip.name();
        EXPECT_EQ(has_hebrew_letter(clip->caption), field.ends_with("_iw")) << clip.name();
    }
}

TEST(Captions, HebrewCaptionsReadFromTheTopLineDown) {
    // The welcome, "ברוכים הבאים ... משימות כיפיות!", is broken into lines before each line is
    // reversed: its first word ends the first stored line (drawn at the right, where it is read
    // first) and its last word starts the last one.
    CityGame game;
    const AudioClipRef intro = game.engine->scene().assets().clip("voice/he/intro_audio");
    ASSERT_TRUE(intro);
    const std::string& words = intro->caption;
    ASSERT_NE(words.find('\n'), std::string::npos) << "a long line is broken";
    const std::string first_line = words.substr(0, words.find('\n'));
    const std::string last_line = words.substr(words.rfind('\n') + 1);
    EXPECT_TRUE(first_line.ends_with("םיכורב")) << first_line;
    EXPECT_TRUE(last_line.starts_with("!תויפיכ")) << last_line;
}

class CaptionWhilePlaying : public ::testing::TestWithParam<std::tuple<const char*, int, int>> {};

TEST_P(CaptionWhilePlaying, ShowsWhileItsClipPlaysAndGoesWhenItEnds) {
    const auto [lang, width, height] = GetParam();
    HudGame game({.lang = lang}, width, height);
    game.run_past_intro();
    game.move_player_away();
    PlayerController& pc = game.player();
    const AudioClipRef intro = pc.locale ? pc.intro_audio_iw : pc.intro_audio;
    auto shown = caption_shown(game, intro->caption);
    ASSERT_TRUE(shown) << "the welcome plays at the spawn";
    const auto rect = (*shown)["rect"].get<std::vector<double>>();
    EXPECT_NEAR(rect[0] + rect[2] / 2, width / 2.0, 1.0) << "centred";
    EXPECT_GT(rect[1] + rect[3], height * 0.5) << "at the bottom, above the controls";
    expect_covers_nothing_tappable(game, *shown);

    // A new line replaces it.
    game.start_mission(ShapeMission::Sphere);
    game.engine->frame();
    const AudioClipRef news = pc.locale ? pc.new_mission_audio_iw : pc.new_mission_audio;
    EXPECT_FALSE(caption_shown(game, intro->caption));
    shown = caption_shown(game, news->caption);
    ASSERT_TRUE(shown);
    expect_covers_nothing_tappable(game, *shown);
    game.run_for(news->length_s + 0.1);
    EXPECT_FALSE(caption_shown(game, news->caption)) << "gone when the line ends";
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScreens, CaptionWhilePlaying,
                         ::testing::Values(std::tuple{"en", 1280, 720}, std::tuple{"he", 1280, 720},
                                           std::tuple{"en", 1080, 1920}, std::tuple{"he", 480, 800},
                                           std::tuple{"en", 2560, 1440}),
                         [](const auto& param_info) {
                             return std::string(std::get<0>(param_info.param)) + std::to_string(std::get<1>(param_info.param)) +
                                    "x" + std::to_string(std::get<2>(param_info.param));
                         });

TEST(Captions, TheMapsTipCaptionFindsRoomBesideTheMap) {
    HudGame game;
    game.run_past_intro();
    game.move_player_away();
    game.start_mission(ShapeMission::Sphere);
    game.engine->frame();
    game.tap(0.5f, 0.5f);  // the message: the map opens and its tip is spoken
    game.engine->frame();
    PlayerController& pc = game.player();
    ASSERT_TRUE(pc.newMissionMapAppear);
    const auto shown = caption_shown(game, pc.tip_snapshot_of_place_audio->caption);
    ASSERT_TRUE(shown);
    expect_covers_nothing_tappable(game, *shown);
}

TEST(Captions, ThePreferenceTurnsThemOff) {
    HudGame game({.prefs = {{"SETTING_captions", 0}}});
    game.run_past_intro();
    PlayerController& pc = game.player();
    ASSERT_TRUE(pc.audioSource[0]->isPlaying());
    EXPECT_FALSE(pc.captions_shown());
    EXPECT_FALSE(caption_shown(game, pc.intro_audio->caption));
    game.engine->prefs().set("SETTING_captions", 1);
    game.engine->frame();
    EXPECT_TRUE(caption_shown(game, pc.intro_audio->caption)) << "back on at once";
}

}  // namespace
}  // namespace st::test
