// The self-playing player on the real city, headless, from a first run: it plays the first round
// of the cycle through in the cycle's order, every shape mission and every action mission
// completed by its input alone; and a seed gives the same game twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scenario/city_game.hpp"
#include "autoplay/auto_player.hpp"

namespace st::test {
namespace {

/// The city and the bot feeding its input at the start of every frame.
struct AutoGame {
    explicit AutoGame(uint64_t seed) : game({.seed = seed}), bot(game.engine->scene(), seed) {
        game.engine->trace().capture_to(nullptr);  // an hour of trace is not needed here
        game.engine->on_input = [this] { bot.feed(); };
        bot.on_mission_event = [this] {
            PlayerController& pc = game.player();
            started.push_back(bot.phase() == AutoPlayer::Phase::Shape ? "shape " + std::to_string(pc.current_mission)
                                                                       : "action " + std::to_string(pc.current_action_mission));
        };
        bot.on_round_end = [this](const AutoPlayRound& round) { rounds.push_back(round); };
    }
    CityGame game;
    AutoPlayer bot;
    std::vector<std::string> started;
    std::vector<AutoPlayRound> rounds;
};

TEST(AutoPlayer, PlaysTheFirstRoundOfTheCycleThroughFromAFirstRun) {
    AutoGame g(3);
    const double limit_s = 3 * 3600;
    while (g.rounds.empty() && g.game.engine->clock().unscaled_s() < limit_s) g.game.run_for(10);
    ASSERT_EQ(g.rounds.size(), 1u) << "a round in " << limit_s << " s; missions started: " << testing::PrintToString(g.started);
    const AutoPlayRound& round = g.rounds[0];
    const char* shapes[] = {"sphere", "cylinder", "cone", "torus", "pyramid", "prism", "cube"};
    for (int m = 0; m < 7; ++m) EXPECT_TRUE(round.shape_done[static_cast<size_t>(m)]) << shapes[m];
    const char* actions[] = {"bowling", "marbles", "pyramids", "prisms", "race", "boat lift", "cubes"};
    for (int m = 0; m < 7; ++m) EXPECT_TRUE(round.action_done[static_cast<size_t>(m)]) << actions[m];
    const std::vector<std::string> cycle = {"shape 0", "action 0", "shape 1", "action 5", "shape 2", "action 4", "shape 3",
                                            "action 1", "shape 4", "action 2", "shape 5", "action 3", "shape 6", "action 6",
                                            "shape 0"};
    EXPECT_EQ(g.started, cycle) << "in the cycle's order, each mission once";
    EXPECT_GE(g.bot.actions_made(), 10) << "throws, takes and cubes";
}

TEST(AutoPlayer, TheSameSeedPlaysTheSameGame) {
    AutoGame a(11), b(11);
    a.game.run_for(600);
    b.game.run_for(600);
    ASSERT_NE(a.game.player_object(), nullptr);
    EXPECT_EQ(a.game.player_object()->position(), b.game.player_object()->position());
    EXPECT_EQ(a.started, b.started);
    EXPECT_EQ(a.bot.actions_made(), b.bot.actions_made());
    EXPECT_GT(a.started.size(), 0u) << "the sphere began after 200 s";
}

}  // namespace
}  // namespace st::test
