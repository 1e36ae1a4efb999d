// A long headless run of the real city: every walker keeps walking. Half an hour of game time,
// run as fast as the CPU allows without a trace, so it takes seconds.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/navigation/nav_mesh_agent.hpp"
#include "../scenario/city_game.hpp"

namespace st::test {
namespace {

TEST(WalkerSoak, NoWalkerStandsStuckForMoreThanTenSecondsInHalfAnHour) {
    constexpr double run_s = 30 * 60;
    constexpr double stuck_after_s = 10;
    constexpr float progress_m = 1.0f;  // a walker that has not got this far from where it stood is stuck
    CityGame game;
    game.engine->trace().capture_to(nullptr);  // nothing to read back: keep the run lean
    game.run_past_intro();
    struct Watch {
        NavMeshAgent* agent;
        glm::vec3 anchor;
        double since_s;
        double longest_s = 0;
    };
    std::vector<Watch> walkers;
    for (SceneObject* o : game.engine->scene().live_objects())
        if (NavMeshAgent* a = o->get<NavMeshAgent>()) walkers.push_back({a, o->position(), game.now()});
    ASSERT_GE(walkers.size(), 25u) << "the city's pedestrians";
    while (game.now() < run_s) {
        game.engine->frame();
        const double now = game.now();
        for (Watch& w : walkers) {
            const glm::vec3 at = w.agent->object().position();
            if (glm::distance(at, w.anchor) > progress_m) {
                w.anchor = at;
                w.since_s = now;
            }
            w.longest_s = std::max(w.longest_s, now - w.since_s);
        }
    }
    for (const Watch& w : walkers)
        EXPECT_LT(w.longest_s, stuck_after_s) << w.agent->object().name() << " stood still that long near (" << w.anchor.x
                                              << ", " << w.anchor.z << ")";
}

}  // namespace
}  // namespace st::test
