// The HUD's pure rules: the countdown's text and when it is a button, the font sizes by text
// scale, and the estimate of a text's size, which must never fall short of what the real font
// draws (a caption cut off at its edges, or a plate narrower than its words).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "hud/countdown_text.hpp"
#include "hud/hud_fonts.hpp"
#include "platform/gui/gui_label.hpp"
#include "platform/render/font_atlas.hpp"
#include "platform/text/utf8.hpp"

namespace st::test {
namespace {

// Runs the HUD's helper functions on tables of inputs and expected results, with no game running.
// For sizes, text_shape reduces a text to its number of lines and its widest line, and the width,
// height and fitting functions turn that shape into pixels for a font size. One test leaves the
// tables: it reads the texts from the scene file, measures them with a font atlas built from the
// default font, and compares that with the estimate.
TEST(CountdownText, RoundsUpAndPadsToTwoDigits) {
    struct Case {
        float left;
        const char* shown;
    };
    // 199.99998 and 200.00002 lie one float step either side of 200. A bare ceil would make the
    // upper one 201 s, "03:21", so a tiny excess must not count as another second, while 0.2 still
    // does. Minutes never carry into hours: 6000 s is "100:00". Negative time reads as zero.
    for (Case c : {Case{200, "03:20"}, {199.99998f, "03:20"}, {200.00002f, "03:20"}, {0.2f, "00:01"}, {59.5f, "01:00"},
                   {61, "01:01"}, {1400, "23:20"}, {6000, "100:00"}, {0, "00:00"}, {-3, "00:00"}}) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(countdown_text(c.left), c.shown);
    }
}

TEST(CountdownText, IsAButtonOnlyWithTimeLeftFreeControlsAndAnOddStep) {
    struct Case {
        float left;
        bool autopilot;
        int levelAll;
        bool button;
    };
    // -1 has to count as odd although -1 % 2 is -1 in C++, so a test for a remainder of 1 would
    // miss it. The last four cases each break one condition: an even step (0 and 10), the
    // autopilot, and no time left.
    for (Case c : {Case{200, false, -1, true}, {200, false, 1, true}, {200, false, 11, true}, {0.2f, false, 3, true},
                   {200, false, 0, false}, {200, false, 10, false}, {200, true, 1, false}, {0, false, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.left << " s, autopilot " << c.autopilot << ", levelAll " << c.levelAll);
        EXPECT_EQ(countdown_is_button(c.left, c.autopilot, c.levelAll), c.button);
    }
}

TEST(CountdownText, FlashesRedInOddWholeSeconds) {
    // The fraction is dropped before the parity is taken: 207.5 counts as 207 and is red, 208.01
    // as 208 and is not.
    EXPECT_FALSE(countdown_flashes_red(0.0));
    EXPECT_FALSE(countdown_flashes_red(0.99));
    EXPECT_TRUE(countdown_flashes_red(1.0));
    EXPECT_TRUE(countdown_flashes_red(207.5));
    EXPECT_FALSE(countdown_flashes_red(208.01));
}

TEST(HudFonts, TheTextScaleTimesTheBaseTruncated) {
    struct Case {
        float width;
        int base, size;
    };
    // 480 and below 0.75; up to 720 1; up to 1080 1.5; beyond 2.
    for (Case c : {Case{480, 50, 37}, {481, 50, 50}, {720, 26, 26}, {721, 7, 10}, {1080, 50, 75}, {1080, 7, 10},
                   {1080, 26, 39}, {1081, 15, 30}, {2560, 25, 50}}) {
        SCOPED_TRACE(testing::Message() << c.width << " px, base " << c.base);
        EXPECT_EQ(hud_font_size(gui_text_scale(c.width), c.base), c.size);
    }
}

TEST(HudFonts, ATextIsMadeSmallerOnlyWhereItWouldBeCutOff) {
    // Spaces at the ends of a line count as well: the last line is 21 characters with its leading
    // space.
    const TextShape three_lines = text_shape("Watch video ad \nto go now\n to the next mission!");
    EXPECT_EQ(three_lines.lines, 3);
    EXPECT_EQ(three_lines.widest_line, 21);
    // Wide and tall enough: the size asked for.
    EXPECT_EQ(fitted_font_size(50, three_lines, 1200, 400), 50);
    // 1280 x 720 has the text scale of a wide screen but only 144 px of height for the offer.
    const int fitted = fitted_font_size(50, three_lines, 768, 144);
    // Together these checks pin the largest size that fits: the fitted size stays within 144 px
    // and one size more does not.
    EXPECT_LT(fitted, 50);
    EXPECT_LE(text_height_px(three_lines, fitted), 144);
    EXPECT_GT(text_height_px(three_lines, fitted + 1), 144);
    // Hebrew counts letters, not bytes.
    const TextShape hebrew = text_shape("\xd7\x94\xd7\x93\xd7\x95\xd7\xaa ,\xd7\x90\xd7\x9c");
    // Four letters, a space, a comma and two letters make 8, from 14 bytes of UTF-8.
    EXPECT_EQ(hebrew.lines, 1);
    EXPECT_EQ(hebrew.widest_line, 8);
    // An empty text has no lines, rather than one empty line.
    EXPECT_EQ(text_shape("").lines, 0);
}

/// Every caption and HUD text of the city, as the scene holds them.
std::vector<std::string> city_texts(bool captions) {
    std::ifstream in(std::filesystem::path(ST_ASSET_DIR) / "scenes/city.json", std::ios::binary);
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::vector<std::string> out;
    if (captions) {
        // The scene is const, so [] cannot add a missing key and the key has to exist. Clips
        // without a caption are therefore filtered with contains first.
        for (const auto& clip : scene["assets"]["clips"])
            if (clip.contains("caption")) out.push_back(clip["caption"]);
        return out;
    }
    for (const auto& c : scene["templates"]["Player"]["components"]) {
        if (c["type"] != "PlayerController") continue;
        for (const char* table : {"NextMissionCountdownText", "NewMissionText", "BowlingScoreText", "PausedText",
                                  "showMovieMessage", "noThanksShowMovieMessage", "missionActionMessage",
                                  "missionActionMessage_iw"})
            for (const auto& text : c[table]) out.push_back(text);
    }
    return out;
}

TEST(HudFonts, TheEstimateHoldsEveryTextOfTheCityInTheRealFont) {
    std::string error;
    const std::unique_ptr<FontAtlas> font = FontAtlas::build(default_font_file(), error);
    // Without a usable font there is nothing to compare the estimate with, so the test is skipped
    // rather than failed.
    if (!font) GTEST_SKIP() << error;
    std::vector<std::string> texts = city_texts(true);
    // Guards the loops below, which would pass without checking anything if the scene yielded no
    // texts.
    ASSERT_GT(texts.size(), 70u) << "the voice lines have their captions";
    for (const std::string& t : city_texts(false)) texts.push_back(t);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // next_codepoint moves pos past the character it reads, so the loop has no step of its
        // own. Line breaks are skipped because they need no glyph.
        for (size_t pos = 0; pos < text.size();) {
            const char32_t c = next_codepoint(text, pos);
            if (c == U'\n') continue;
            EXPECT_NE(font->find(c), nullptr) << "no glyph for U+" << std::hex << static_cast<uint32_t>(c);
        }
        for (int size : {12, 24, 50}) {
            float w = 0, h = 0;
            font->measure(text, static_cast<float>(size), w, h);
            const TextShape shape = text_shape(text);
            // The estimate may be too large but never too small. The height allows 1.2 font sizes
            // a line, so three lines at size 50 get 180 px.
            EXPECT_GE(text_width_px(shape, size), w);
            EXPECT_GE(static_cast<float>(shape.lines) * 1.2f * static_cast<float>(size), h);
        }
    }
}

TEST(HudFonts, ACaptionStripGrowsWithTheScreenAndItsLines) {
    const CaptionBlock small = caption_block("Well done!", 0.75f);
    const CaptionBlock large = caption_block("Well done!", 2.0f);
    EXPECT_EQ(small.font_size, 12);
    EXPECT_EQ(large.font_size, 32);
    EXPECT_GT(large.width, small.width * 2);
    const CaptionBlock two = caption_block("Well done!\nOn to the next one.", 2.0f);
    // The factor is 1.6 and not 2, which leaves room for a part of the height that does not double
    // with the lines.
    EXPECT_GT(two.height, large.height * 1.6f);
    EXPECT_GT(two.width, large.width);
}

}  // namespace
}  // namespace st::test
