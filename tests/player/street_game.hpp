// One street instead of the whole city, headless: the city's own player, cameras, touch controls
// and game shell on a flat ground with the centre street, the places the retreats back away from
// and the throwing spots (tests/data/street.json, written by tools/make_street_fixture.py). It is
// a CityGame in every other way: options, timeline helpers, the captured trace.
#pragma once
#include "../scenario/city_game.hpp"

namespace st::test {

class StreetGame : public CityGame {
public:
    /// A game on the street with `options` (their scene is replaced by the street's).
    explicit StreetGame(CityOptions options = {});
};

}  // namespace st::test
