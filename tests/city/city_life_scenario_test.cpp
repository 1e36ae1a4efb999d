// The city's people and the football on the real city, headless: circuits walked and started
// again, greetings and remarks as the player meets the walkers, the language chosen in the menu
// reaching them, and the football that comes back after it left the city.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "city/foot_ball_controller.hpp"
#include "city/patrol.hpp"
#include "city/patrol_walker.hpp"
#include "platform/animation/animator.hpp"
#include "platform/input/input.hpp"
#include "platform/navigation/nav_mesh_agent.hpp"
#include "platform/physics/rigidbody.hpp"
#include "../scenario/city_game.hpp"

namespace st::test {
namespace {

class CityLife : public ::testing::Test {
protected:
    CityLife() { game.run_past_intro(); }

    SceneObject& pedestrian(int k) {
        SceneObject* o = game.engine->scene().find("Pedestrian_" + std::to_string(k));
        if (!o) throw std::runtime_error("the city has no Pedestrian_" + std::to_string(k));
        return *o;
    }
    /// The first pedestrian with a component of type T.
    template <class T>
    T& first_with() {
        for (int k = 0;; ++k)
            if (T* t = pedestrian(k).get<T>()) return *t;
    }
    /// Puts the player `ahead` metres in front of `walker` and `aside` to its right, facing the way
    /// the walker faces turned by `turn` degrees (180: face to face).
    void keep_player_by(const SceneObject& walker, float ahead, float aside, float turn) {
        SceneObject& p = *game.player_object();
        const glm::vec3 forward = walker.forward();
        const glm::vec3 right(forward.z, 0, -forward.x);
        p.set_position(walker.position() + forward * ahead + right * aside);
        const float heading = glm::degrees(std::atan2(forward.x, forward.z)) + turn;
        p.set_rotation(glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
    }
    /// Frames for `seconds`, the player kept by the walker before each.
    void walk_along(const SceneObject& walker, double seconds, float ahead, float aside, float turn) {
        const double end = game.engine->clock().unscaled_s() + seconds;
        while (game.engine->clock().unscaled_s() < end) {
            keep_player_by(walker, ahead, aside, turn);
            game.engine->frame();
        }
    }
    /// The clips a walker's voice started since the test began, whose names start with `prefix`.
    std::vector<double> times_of(const SceneObject& walker, const std::string& prefix) const {
        std::vector<double> out;
        for (const auto& e : game.events)
            if (e["ev"] == "play" && e["source"] == walker.name() + "#0" &&
                e["clip"].get<std::string>().rfind(prefix, 0) == 0)
                out.push_back(e["t"].get<double>());
        return out;
    }

    CityGame game;
};

TEST_F(CityLife, AWalkerWalksItsWholeCircuitAndStartsAgain) {
    PatrolWalker& walker = first_with<PatrolWalker>();
    const int n = static_cast<int>(walker.points.size());
    ASSERT_GE(n, 4);
    // Each time it is sent on, it stands within half a unit of the waypoint it was heading for.
    std::vector<int> reached;
    int heading_for = (walker.destPoint + n - 1) % n;
    const double end = game.now() + 400;
    while (game.now() < end && static_cast<int>(reached.size()) <= n) {
        game.engine->frame();
        const int now_for = (walker.destPoint + n - 1) % n;
        if (now_for != heading_for) {
            const glm::vec3 point = walker.points[static_cast<size_t>(heading_for)]->position();
            const glm::vec3 at = walker.object().position();
            EXPECT_LT(std::hypot(at.x - point.x, at.z - point.z), 0.6f) << "waypoint " << heading_for;
            reached.push_back(heading_for);
            heading_for = now_for;
        }
    }
    ASSERT_EQ(static_cast<int>(reached.size()), n + 1) << "round the circuit within 400 s";
    for (int i = 1; i <= n; ++i) EXPECT_EQ(reached[static_cast<size_t>(i)], (reached[0] + i) % n) << "in order, then again";
}

TEST_F(CityLife, AWalkerGreetsAPlayerComingTowardsItOnceAMinuteAndWaves) {
    PatrolWalker& walker = first_with<PatrolWalker>();
    SceneObject& w = walker.object();
    // Face to face, 6 m ahead and 2 m aside: never near enough to bump.
    walk_along(w, 0.5, 6, 2, 180);
    EXPECT_TRUE(walker.anim->GetBool("Wave_b"));
    ASSERT_EQ(times_of(w, "voice/en/walker_hello_").size(), 1u);
    walk_along(w, 1.5, 6, 2, 180);
    EXPECT_TRUE(walker.waved_hand);
    EXPECT_FALSE(walker.anim->GetBool("Wave_b")) << "the wave ends when the greeting is marked";
    walk_along(w, 128, 6, 2, 180);
    const std::vector<double> greetings = times_of(w, "voice/en/walker_hello_");
    ASSERT_EQ(greetings.size(), 3u) << "one a minute (and the 1.5 s of the wave), however long they face";
    EXPECT_NEAR(greetings[1] - greetings[0], 61.5, 0.1);
    EXPECT_NEAR(greetings[2] - greetings[1], 61.5, 0.1);
    EXPECT_TRUE(times_of(w, "voice/en/walker_bump_").empty());
}

TEST_F(CityLife, AWalkerBumpedIntoSaysOneRemarkAndNoneForTwoSeconds) {
    PatrolWalker& walker = first_with<PatrolWalker>();
    SceneObject& w = walker.object();
    walk_along(w, 3, 0, 0.8f, 0);  // beside it, both looking the same way: no greeting
    const std::vector<double> bumps = times_of(w, "voice/en/walker_bump_");
    ASSERT_EQ(bumps.size(), 2u);
    EXPECT_GE(bumps[1] - bumps[0], 2.0);
    EXPECT_LT(bumps[1] - bumps[0], 2.1);
    EXPECT_TRUE(times_of(w, "voice/en/walker_hello_").empty());
}

TEST_F(CityLife, ThePlainWalkerRemarksWhenThePlayerMeetsItFaceToFace) {
    Patrol& walker = first_with<Patrol>();
    SceneObject& w = walker.object();
    walk_along(w, 1, 4, 1, 90);  // beside its way, looking across it: nothing
    EXPECT_TRUE(times_of(w, "voice/en/patrol_remark_").empty());
    walk_along(w, 1, 4, 1, 180);
    EXPECT_EQ(times_of(w, "voice/en/patrol_remark_").size(), 1u);
}

TEST_F(CityLife, TheLanguageChosenInTheMenuReachesTheWalkersInTheirNextFrame) {
    PatrolWalker& walker = first_with<PatrolWalker>();
    game.shell().locale = 1;
    game.engine->frame();
    EXPECT_EQ(walker.locale, 1);
    walk_along(walker.object(), 0.5, 0, 0.8f, 0);
    EXPECT_EQ(times_of(walker.object(), "voice/he/walker_bump_").size(), 1u);
    EXPECT_TRUE(times_of(walker.object(), "voice/en/").empty());
}

TEST_F(CityLife, TheFootballIsKickedAndComesBackAfterLeavingTheCity) {
    const SceneRef play = game.shell().footBallPlay;
    ASSERT_TRUE(play.alive());
    SceneObject* ball = play->find_child("Ball");
    ASSERT_NE(ball, nullptr);
    const glm::vec3 ball_at = ball->position();
    // The player runs east into the ball: it flies east and up.
    SceneObject& p = *game.player_object();
    p.set_position(ball_at + glm::vec3(-3, -ball_at.y, 0));
    p.set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    game.engine->input().set_key(Key::Up, true);
    for (int frame = 0; frame < 120 && ball->get<Rigidbody>()->velocity().x < 5; ++frame) game.engine->frame();
    game.engine->input().set_key(Key::Up, false);
    const glm::vec3 v = ball->get<Rigidbody>()->velocity();
    EXPECT_GT(v.x, 5.0f) << "kicked along the player's heading";
    EXPECT_GT(v.y, 1.0f) << "and up";
    // Sent high over the houses and far past the edge of the city, it falls; its play goes, and a
    // new one stands in its place.
    p.set_position(ball_at + glm::vec3(0, -ball_at.y, -12));  // out of the way of the new ball
    ball->get<Rigidbody>()->set_velocity({0, 30, 80});
    game.run_for(8);
    EXPECT_EQ(game.spawns_of("FootBallPlay").size(), 2u);
    EXPECT_FALSE(play.alive());
    SceneObject* again = game.shell().footBallPlay.get();
    ASSERT_NE(again, nullptr);
    EXPECT_LT(glm::distance(again->find_child("Ball")->position(), ball_at), 0.1f);
}

}  // namespace
}  // namespace st::test
