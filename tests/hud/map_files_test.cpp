// The mission maps the scene names are there, drawn from the city: landscape and portrait
// pictures of the right shape, each with its mission's place pinned in a bright colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/render/image.hpp"

namespace st::test {
namespace {

/// The pixels that are the red of a pin.
int pin_red_pixels(const Image& image) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const glm::u8vec4 p = image.at(x, y);
            n += p.r > 200 && p.g < 70 && p.b < 70;
        }
    return n;
}

TEST(MissionMaps, EveryMapOfTheSceneIsAPictureOfTheCityWithItsPlacePinned) {
    const std::filesystem::path assets(ST_ASSET_DIR);
    std::ifstream in(assets / "scenes/city.json", std::ios::binary);
    const nlohmann::json scene = nlohmann::json::parse(in);
    int maps = 0;
    std::vector<uint8_t> first;
    bool all_same = true;
    for (const auto& texture : scene["assets"]["textures"]) {
        if (!texture.is_object() || texture["name"].get<std::string>().rfind("map/", 0) != 0) continue;
        const std::string name = texture["name"];
        SCOPED_TRACE(name);
        ASSERT_TRUE(texture.contains("file")) << "a map is a picture, not a pattern";
        std::string error;
        const Image image = load_image(assets / texture["file"].get<std::string>(), error);
        ASSERT_FALSE(image.empty()) << error << " (cmake --build BUILD --target st_maps draws the maps)";
        const bool portrait = name.ends_with("_portrait");
        EXPECT_EQ(image.height > image.width, portrait);
        const bool red_pins = name.rfind("map/shapes_place", 0) == 0 || name.rfind("map/action_mission_", 0) == 0;
        if (red_pins) {
            EXPECT_GT(pin_red_pixels(image), 200) << "a red pin marks the place";
        }
        if (first.empty()) first = image.rgba;
        else all_same &= image.rgba == first;
        ++maps;
    }
    EXPECT_GE(maps, 16) << "the shapes' place and the seven action missions, landscape and portrait";
    EXPECT_FALSE(all_same);
}

}  // namespace
}  // namespace st::test
