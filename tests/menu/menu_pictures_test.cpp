// The menu's pictures as the build makes them (tools/menu_pictures): one file for every picture
// the game shell names, square, drawn from the game's own models and controls.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../scenario/city_game.hpp"
#include "platform/render/image.hpp"

namespace st::test {
namespace {

namespace fs = std::filesystem;

fs::path picture_file(const TextureRef& texture) {
    const std::string& name = texture.name();
    return fs::path(ST_ASSET_DIR) / "textures/menu" / (name.substr(name.rfind('/') + 1) + ".png");
}

Image load(const TextureRef& texture) {
    std::string error;
    Image image = load_image(picture_file(texture), error);
    EXPECT_FALSE(image.empty()) << error;
    return image;
}

TEST(MenuPictures, EveryPictureTheMenuShowsIsMadeSquareAndWhereItsTextureSays) {
    CityGame game;
    const GameController& shell = game.shell();
    std::vector<TextureRef> pictures;
    for (const auto* list : {&shell.levelButton, &shell.levelDisabledButton, &shell.levelImage, &shell.levelImageP,
                             &shell.avatarButton, &shell.avatarDisabledButton})
        pictures.insert(pictures.end(), list->begin(), list->end());
    for (const TextureRef* one : {&shell.languageChooserButton, &shell.helpControlsMapButtonIcon,
                                  &shell.helpControlsMapButton, &shell.helpControlsMapButton_iw})
        pictures.push_back(*one);
    ASSERT_EQ(pictures.size(), 7u * 4 + 12u * 2 + 4);
    for (const TextureRef& texture : pictures) {
        SCOPED_TRACE(texture.name());
        ASSERT_TRUE(texture.valid());
        const Image image = load(texture);
        if (image.empty()) continue;
        EXPECT_EQ(image.width, image.height);
        EXPECT_GE(image.width, 160);
        // Once the scene names the picture's file, it is this one.
        if (!texture->file.empty()) {
            EXPECT_EQ(fs::path(ST_ASSET_DIR) / texture->file, picture_file(texture));
        }
    }
}

TEST(MenuPictures, TheLevelsShowTheirSolidsInColourAndGreyWhenLocked) {
    CityGame game;
    const GameController& shell = game.shell();
    for (size_t j = 0; j < shell.levelButton.size(); ++j) {
        SCOPED_TRACE(j);
        const Image open = load(shell.levelButton[j]), locked = load(shell.levelDisabledButton[j]);
        if (open.empty() || locked.empty()) continue;
        // Around the middle of the picture: the solid itself (a torus has its hole at the very
        // middle), in colour when open, grey when locked.
        auto saturation = [](glm::u8vec4 p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}); };
        int open_colour = 0, locked_colour = 0;
        const int reach = open.width / 5;
        for (int dy = -reach; dy <= reach; dy += 4)
            for (int dx = -reach; dx <= reach; dx += 4) {
                open_colour = std::max(open_colour, saturation(open.at(open.width / 2 + dx, open.height / 2 + dy)));
                locked_colour =
                    std::max(locked_colour, saturation(locked.at(locked.width / 2 + dx, locked.height / 2 + dy)));
            }
        EXPECT_GT(open_colour, 60);
        EXPECT_LT(locked_colour, 20) << "grey (the plate is a cool grey)";
        EXPECT_EQ(open.at(1, 1).a, 0) << "a rounded plate: the corner stays clear";
    }
}

TEST(MenuPictures, TheHelpMapsDifferByLanguageAndShowTheTouchIcons) {
    CityGame game;
    const GameController& shell = game.shell();
    const Image english = load(shell.helpControlsMapButton), hebrew = load(shell.helpControlsMapButton_iw);
    ASSERT_FALSE(english.empty());
    ASSERT_FALSE(hebrew.empty());
    EXPECT_NE(english.rgba, hebrew.rgba);
    // The take button's green, as the touch controls draw it, is on both.
    auto has_green = [](const Image& image) {
        for (int y = 0; y < image.height; y += 2)
            for (int x = 0; x < image.width; x += 2) {
                const glm::u8vec4 p = image.at(x, y);
                if (p.g > 160 && p.r < 110 && p.b < 130) return true;
            }
        return false;
    };
    EXPECT_TRUE(has_green(english));
    EXPECT_TRUE(has_green(hebrew));
}

}  // namespace
}  // namespace st::test
