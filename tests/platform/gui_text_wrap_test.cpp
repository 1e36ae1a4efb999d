// Word wrap of the GUI's long texts: lines broken at spaces to a width, the breaks already in a
// text kept, and a Hebrew line (stored in visual order, read from its right end) broken so that
// it still reads in the right order from the top down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/gui.hpp"
#include "platform/gui/gui_text_wrap.hpp"
#include "platform/scene/scene.hpp"
#include "test_support.hpp"
#include "platform/text/utf8.hpp"

namespace st::test {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    size_t begin = 0;
    for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) out.push_back(text.substr(begin, end - begin));
    out.push_back(text.substr(begin));
    return out;
}

/// A line's characters in the other order: reading order to visual order and back.
std::string reversed(const std::string& line) {
    std::vector<std::string> characters;
    for (size_t pos = 0; pos < line.size();) {
        const size_t at = pos;
        next_codepoint(line, pos);
        characters.push_back(line.substr(at, pos - at));
    }
    std::string out;
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) out += *it;
    return out;
}

std::string wrapped(const std::string& text, float width, int font = 20) {
    std::string out;
    gui_wrap_text(text, width, font, out);
    return out;
}

TEST(GuiTextWrap, EnglishBreaksAtSpacesIntoLinesThatFitAndKeepsItsOwnBreaks) {
    const std::string text = "Pentagonal pyramid is a pyramid with a pentagonal base\nupon which are erected five "
                             "triangular faces that meet at a point.";
    for (float width : {200.0f, 320.0f, 500.0f}) {
        SCOPED_TRACE(width);
        const std::vector<std::string> lines = lines_of(wrapped(text, width));
        EXPECT_GT(lines.size(), 2u);
        std::string joined;
        bool broke_before_upon = false;
        for (const std::string& line : lines) {
            EXPECT_LE(gui_text_width_px(line, 20), width) << line;
            EXPECT_FALSE(line.empty());
            EXPECT_NE(line.front(), ' ');
            EXPECT_NE(line.back(), ' ');
            broke_before_upon |= line.rfind("upon", 0) == 0;
            joined += (joined.empty() ? "" : " ") + line;
        }
        std::string one_line = text;
        one_line[one_line.find('\n')] = ' ';
        EXPECT_EQ(joined, one_line) << "the words in their order";
        EXPECT_TRUE(broke_before_upon) << "the text's own break kept";
    }
    EXPECT_EQ(wrapped("Square\nPyramid", 1000), "Square\nPyramid") << "lines that fit stay as they are";
    EXPECT_EQ(wrapped(" Next Mission ", 1000), " Next Mission ") << "with their spaces";
    EXPECT_EQ(wrapped("a tetrahedron b", 40), "a\ntetrahedron\nb") << "a word too wide stands alone";
    EXPECT_EQ(wrapped("", 100), "");
}

TEST(GuiTextWrap, AHebrewLineInVisualOrderBreaksFromItsRightEndAndReadsInOrder) {
    // In reading order: "A hexagonal pyramid is a pyramid with a hexagonal base upon which six
    // triangular faces stand"; stored as the game stores it, each line reversed.
    const std::string reading = "\xd7\xa4\xd7\x99\xd7\xa8\xd7\x9e\xd7\x99\xd7\x93\xd7\x94 "
                                "\xd7\x9e\xd7\xa9\xd7\x95\xd7\xa9\xd7\xaa \xd7\x94\xd7\x99\xd7\x90 "
                                "\xd7\xa4\xd7\x99\xd7\xa8\xd7\x9e\xd7\x99\xd7\x93\xd7\x94 \xd7\xa2\xd7\x9d "
                                "\xd7\x91\xd7\xa1\xd7\x99\xd7\xa1 \xd7\x9e\xd7\xa9\xd7\x95\xd7\xa9\xd7\x94 "
                                "\xd7\xa9\xd7\xa2\xd7\x9c\xd7\x99\xd7\x95 \xd7\xa9\xd7\x99\xd7\xa9\xd7\x94 "
                                "\xd7\x9e\xd7\xa9\xd7\x95\xd7\x9c\xd7\xa9\xd7\x99\xd7\x9d 12.";
    const std::string stored = reversed(reading);
    ASSERT_TRUE(gui_line_reads_right_to_left(stored));
    for (float width : {150.0f, 260.0f, 400.0f}) {
        SCOPED_TRACE(width);
        const std::vector<std::string> lines = lines_of(wrapped(stored, width));
        EXPECT_GT(lines.size(), 1u);
        std::string read;
        for (const std::string& line : lines) {
            EXPECT_LE(gui_text_width_px(line, 20), width);
            EXPECT_NE(stored.find(line), std::string::npos) << "each line a run of the stored line, in its order";
            read += (read.empty() ? "" : " ") + reversed(line);  // each line read from its right end
        }
        EXPECT_EQ(read, reading) << "read from the top down, the words come in their order";
        EXPECT_EQ(stored.substr(stored.size() - lines.front().size()), lines.front())
            << "the first line holds the words at the stored line's right end";
    }
    // A text of both: the English line is broken from its left, the Hebrew one from its right.
    const std::string both = "Hexagonal pyramid is a pyramid\n" + stored;
    const std::vector<std::string> lines = lines_of(wrapped(both, 260));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("Hexagonal", 0), 0u);
    EXPECT_EQ(stored.substr(stored.size() - lines[2].size()), lines[2]);
}

/// Draws one label with word wrap asked for, and one without.
class WrappedLabels final : public Component {
    ST_COMPONENT(WrappedLabels)
public:
    std::string text;
    void onGUI() override {
        Gui& gui = *scene().services().gui;
        gui.skin().font_size = 20;
        gui.skin().word_wrap = true;
        gui.label(GuiRect{0, 0, 208, 100}, {text, {}});
        gui.skin().word_wrap = false;
        gui.label(GuiRect{0, 100, 208, 100}, {text, {}});
    }
};

TEST_F(EngineFixture, ALabelThatAsksForWordWrapIsDrawnBrokenToItsWidth) {
    WrappedLabels* labels = scene().create("Labels").add<WrappedLabels>();
    labels->text = "The pyramids in Egypt are square pyramids.";
    engine->frame();
    const std::vector<GuiItem>& items = engine->gui().draw_list().items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, wrapped(labels->text, 200));
    EXPECT_GT(lines_of(items[0].text).size(), 1u);
    EXPECT_EQ(items[1].text, labels->text) << "a label that does not ask is drawn as given";
}

}  // namespace
}  // namespace st::test
