/*
 * Points the given options at the street's scene file, keeping the rest, before the base game is
 * built.
 */
#include "street_game.hpp"

namespace st::test {
namespace {

CityOptions on_the_street(CityOptions options) {
    options.scene = std::filesystem::path(ST_TEST_DATA_DIR) / "street.json";
    return options;
}

}  // namespace

StreetGame::StreetGame(CityOptions options) : CityGame(on_the_street(std::move(options))) {}

}  // namespace st::test
