// The avatar's moves are per game frame: the windowed run's fixed step keeps them at the same
// speed whatever the display draws (at 20 displayed frames a second a frame per displayed frame
// walked a third of the way).
#include <gtest/gtest.h>

#include "street_game.hpp"
#include "platform/runner/frame_loop.hpp"
#include "platform/scene/euler.hpp"

namespace st::test {
namespace {

/// How far the avatar walks with the up key held for 2 s of real time at `displayed_per_s`.
float walked_in_two_seconds(int displayed_per_s) {
    StreetGame game;
    game.run_past_intro();
    SceneObject* player = game.player_object();
    if (!player) return 0;
    player->set_position({-3.76f, -0.05f, 2.68f});  // a clear spot, facing along the street
    player->set_rotation(yaw_rotation(0));
    const glm::vec3 from = player->position();

    FrameLoop loop(*game.engine);
    bool pressed = false;
    loop.gather_events = [&] {
        if (!pressed) game.engine->input().set_key(Key::Up, true);
        pressed = true;
    };
    const Microseconds interval = 1000000 / displayed_per_s;
    for (int i = 0; i < 2 * displayed_per_s; ++i) loop.displayed_frame(interval);
    return glm::distance(from, player->position());
}

TEST(SteadyWalk, CoversTheSameDistanceAt20And60DisplayedFramesASecond) {
    const float at_20 = walked_in_two_seconds(20);
    const float at_60 = walked_in_two_seconds(60);
    EXPECT_GT(at_60, 2.0f);
    EXPECT_NEAR(at_20, at_60, 0.02f * at_60) << "one game frame of difference at most";
}

}  // namespace
}  // namespace st::test
