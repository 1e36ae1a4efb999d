// Bowling on the real city: the pin robot rises, the shooter camera takes over at the spot, a
// straight throw is a strike and an aimed-off one knocks fewer pins down, the score reaches the
// HUD, the alley reloads for ever without piling anything up, the turn survives what may happen
// around it, and the same seed bowls the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "input/player_controller_stick.hpp"
#include "missions/bowling/bowling_ball_controller.hpp"
#include "missions/bowling/mission_bowling_controller.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/euler.hpp"
#include "platform/scene/scene.hpp"
#include "../scenario/city_game.hpp"

namespace st::test {
namespace {

constexpr float straight_yaw = 90;  // down the alley, towards +x
constexpr double rise_s = 3.5;      // the robot's rise (2.8 s) and the pins settling
constexpr double count_s = 6.5;     // from a throw until its score has been counted
constexpr double zoom_s = 7;        // the zoom down the alley
constexpr double reload_s = 17;     // from a throw until the next ball waits

/// The bowling game of the real city, started by the cycle, with the pins risen and a ball ready;
/// and what a test does with it.
struct Alley {
    explicit Alley(CityOptions options = {}) : game(std::move(options)) {
        game.run_past_intro();
        game.start_mission(ActionMission::Bowling);
        game.run_for(rise_s);
    }

    Scene& scene() { return game.engine->scene(); }
    PlayerController& player() { return game.player(); }
    PlayerControllerStick& stick() { return *game.player_object()->get<PlayerControllerStick>(); }
    MissionBowlingController& bowling() {
        SceneObject* o = scene().find_with_tag("missionBowling");
        if (!o || !o->get<MissionBowlingController>()) throw std::runtime_error("no bowling game in the city");
        return *o->get<MissionBowlingController>();
    }
    SceneObject& spot() { return *scene().find("BowlingThrowPlace"); }
    SceneObject* ball() { return scene().find_with_tag(BowlingBallController::ball_tag); }
    SceneObject* shooter() { return player().cameraBowlingShooter.get(); }
    SceneObject* robot() { return bowling().keglesRobotCopy.get(); }

    /// Puts the player `offset` from the spot, facing the pins, and lets the game see it.
    void stand_at_spot(glm::vec3 offset = {0, 0, 0}) {
        SceneObject& me = *game.player_object();
        me.set_position(spot().position() + offset);
        me.set_rotation(yaw_rotation(straight_yaw));
        game.run_for(0.1);
    }
    void aim(float yaw) {
        if (SceneObject* camera = shooter()) camera->set_euler_angles({0, yaw, 0});
    }
    /// The take action, as a press of the take button a second or more after the last one.
    void take() {
        if (game.now() - player().take_time < 1.0) game.run_for(1.0);
        player().takeButton();
    }
    void throw_at(float yaw) {
        stand_at_spot();
        aim(yaw);
        take();
    }
    /// Holds a key down for `seconds` and says how far the avatar went.
    float walk(Key key, double seconds) {
        const glm::vec3 before = game.player_object()->position();
        game.engine->input().set_key(key, true);
        game.run_for(seconds);
        game.engine->input().set_key(key, false);
        return glm::distance(game.player_object()->position(), before);
    }

    struct Pins {
        int down = 0;     // by the game's reading of their Euler angles
        int upright = 0;  // standing within 20 degrees of upright, as a child sees them
    };
    Pins pins() {
        Pins p;
        const float lean = glm::radians(10.0f);  // a pin's long axis, in its own axes
        for (SceneObject* pin : scene().find_all_with_tag(BowlingBallController::pin_tag)) {
            if (kegle_down(pin->euler_angles())) ++p.down;
            const glm::vec3 axis = pin->rotation() * glm::vec3(0, std::sin(lean), std::cos(lean));
            if (axis.y > std::cos(glm::radians(20.0f))) ++p.upright;
        }
        return p;
    }
    /// Whether the HUD has drawn this text so far.
    bool hud_showed(const std::string& text) const {
        for (const TraceEvent& e : game.events_of("gui"))
            for (const auto& item : e["items"])
                if (item.contains("text") && item["text"] == text) return true;
        return false;
    }

    /// The objects of the game and of the copies it spawns: the alley, pin robots, balls and cameras.
    size_t bowling_objects() {
        size_t count = 0;
        for (SceneObject* o : scene().live_objects()) {
            const SceneObject* root = o;
            while (root->parent()) root = root->parent();
            for (const char* name : {"MissionBowling", "KeglesRobot", "BowlingBall", "CameraAtBowling", "CameraZoomBowling"})
                if (root->name() == name) ++count;
        }
        return count;
    }

    CityGame game;
};

class Bowling : public ::testing::Test, public Alley {};

// --- the pin robot and the spot -------------------------------------------------------------

TEST_F(Bowling, TheRobotRisesSilentlyWithStandingPinsAndTheShooterCameraTakesOverAtTheSpot) {
    ASSERT_NE(robot(), nullptr);
    EXPECT_FLOAT_EQ(robot()->position().y, MissionBowlingController::top_height);
    ASSERT_NE(ball(), nullptr) << "a ball waits once the robot is up";
    EXPECT_FALSE(player().bowlingScoreShow);
    EXPECT_TRUE(game.clips_on("MissionBowling#0").empty()) << "the first rise is silent";
    int pin_count = 0;
    for (SceneObject* pin : scene().find_all_with_tag(BowlingBallController::pin_tag)) {
        ++pin_count;
        const glm::vec3 reads = pin->euler_angles();
        EXPECT_NEAR(reads.x, 280, 1) << pin->name();
        EXPECT_NEAR(reads.y, 335, 1) << pin->name();
    }
    EXPECT_EQ(pin_count, 10);
    EXPECT_EQ(pins().upright, 10);
    EXPECT_EQ(pins().down, 0);

    EXPECT_NE(player().getCameraMain(), nullptr);
    stand_at_spot();
    ASSERT_NE(shooter(), nullptr);
    EXPECT_EQ(player().getCameraMain(), nullptr) << "the shooter camera has the view";
    EXPECT_TRUE(stick().TakeButtonEnabled);
    EXPECT_EQ(game.clips_on("MissionBowling#0"), std::vector<std::string>{"voice/en/tip_throw_ball_audio"});
    EXPECT_LT(walk(Key::Up, 0.5), 0.01f) << "no walking while aiming";
}

TEST_F(Bowling, NearTheSpotTheTakeButtonGoesOffAndTheCameraButtonOnAndFarAwayBothAreLeftAlone) {
    stick().enableTakeButton(true);
    stand_at_spot({-3.5f, 0, 0});
    EXPECT_FALSE(stick().TakeButtonEnabled);
    stick().enableTakeButton(true);  // another game's doing, far from the alley
    stand_at_spot({-30, 0, 0});
    game.run_for(1);
    EXPECT_TRUE(stick().TakeButtonEnabled);
}

TEST_F(Bowling, StandingOnTheSpotThroughARiseGivesOneShooterCameraAndOneTip) {
    throw_at(straight_yaw);
    game.run_for(reload_s - 4);  // the robot is down and rising again
    ASSERT_TRUE(bowling().liftUp);
    game.player_object()->set_position(spot().position());
    game.run_for(4);
    EXPECT_FALSE(bowling().liftUp);
    EXPECT_EQ(game.spawns_of("CameraAtBowling").size(), 2u) << "the first visit's, and one for this visit";
    const std::vector<std::string> clips = game.clips_on("MissionBowling#0");
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "voice/en/tip_throw_ball_audio"), 2);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "sound/pins_reload"), 2) << "one descent, one rise";
}

// --- throwing and the score -----------------------------------------------------------------

TEST_F(Bowling, AStraightThrowIsAStrikeAndTwentyDegreesOffKnocksFewerDown) {
    struct Case {
        float yaw;
        bool strike;
    };
    for (Case c : {Case{straight_yaw, true}, Case{straight_yaw - 20, false}, Case{straight_yaw + 20, false}}) {
        SCOPED_TRACE(c.yaw);
        ASSERT_NE(ball(), nullptr);
        ASSERT_EQ(pins().down, 0) << "a fresh robot's pins all stand";
        throw_at(c.yaw);
        EXPECT_TRUE(player().autopilotBowling) << "the child is walked back from the spot";
        game.run_for(count_s);
        const Pins after = pins();
        ASSERT_TRUE(player().bowlingScoreShow);
        EXPECT_EQ(player().bowlingScore, after.down);
        if (c.strike) {
            EXPECT_EQ(after.down, 10);
            EXPECT_EQ(after.upright, 0);
        } else {
            EXPECT_LT(after.down, 10);
            EXPECT_EQ(after.down + after.upright, 10) << "every pin the game counts as standing stands";
        }
        game.run_for(reload_s - count_s);
    }
}

TEST_F(Bowling, TheScoreReachesTheHudAndTheFirstStrikeOnlyUnlocksAnAvatar) {
    const int avatars = game.shell().avatarReached;
    throw_at(straight_yaw - 20);
    game.run_for(zoom_s + 0.5);
    EXPECT_TRUE(hud_showed(std::to_string(player().bowlingScore))) << "an ordinary score shows as its number";
    EXPECT_FALSE(hud_showed("!!! Strike !!!"));
    game.run_for(reload_s - zoom_s - 0.5);

    throw_at(straight_yaw);
    game.run_for(zoom_s + 0.5);
    EXPECT_TRUE(hud_showed("!!! Strike !!!"));
    game.run_for(3 + 2.5);  // the unlock comes 3 s after the strike shows; its flash lasts 2 s
    EXPECT_EQ(game.shell().avatarReached, avatars + 1);
    game.run_for(reload_s - zoom_s - 6);

    throw_at(straight_yaw);
    game.run_for(reload_s);
    EXPECT_EQ(player().bowlingScore, 10);
    EXPECT_EQ(game.shell().avatarReached, avatars + 1) << "a second strike unlocks nothing";
}

TEST_F(Bowling, TheAlleyReloadsForEverAndTwentyThrowsLeaveNothingBehind) {
    // A throw every 21 s: each zoom camera (it lives 20 s) is gone before the next one comes.
    constexpr double turn_s = 21;
    size_t objects_after_first = 0, routines_after_first = 0;
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(ball(), nullptr) << "a ball waits again";
        throw_at(k % 3 == 0 ? straight_yaw : straight_yaw + (k % 2 ? 12.0f : -9.0f));
        ASSERT_TRUE(player().autopilotBowling) << "thrown";
        game.run_for(turn_s);
        EXPECT_FALSE(player().autopilotBowling) << "the reload lets the child walk again";
        if (k == 0) {
            objects_after_first = bowling_objects();
            routines_after_first = player().routine_count();
        }
    }
    EXPECT_EQ(bowling_objects(), objects_after_first);
    EXPECT_EQ(scene().find_all_with_tag(BowlingBallController::pin_tag).size(), 10u);
    EXPECT_EQ(scene().find_all_with_tag(BowlingBallController::ball_tag).size(), 1u);
    EXPECT_EQ(game.spawns_of("CameraZoomBowling").size(), 20u);
    EXPECT_EQ(game.spawns_of("KeglesRobot").size(), 21u);
    EXPECT_LE(player().routine_count(), routines_after_first) << "no routine of the player is left waiting";
}

// --- what may happen around a turn ----------------------------------------------------------

TEST(BowlingTake, ATakeThatCannotThrowThrowsNothing) {
    struct Case {
        const char* when;
        std::function<void(Alley&)> set_up;
    };
    const Case cases[] = {
        {"during the rise, with no ball yet", [](Alley& a) {
             a.throw_at(straight_yaw);
             a.game.run_for(reload_s - 3);
             ASSERT_TRUE(a.bowling().liftUp);
             a.stand_at_spot();
         }},
        {"while the ball rolls, the shooter camera gone", [](Alley& a) {
             a.throw_at(straight_yaw);
             a.game.run_for(1.5);
             a.stand_at_spot();
         }},
        {"before the spot", [](Alley& a) { a.stand_at_spot({-2.1f, 0, 0}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Alley alley;
        c.set_up(alley);
        const size_t zooms = alley.game.spawns_of("CameraZoomBowling").size();
        auto throws_heard = [&] {
            const std::vector<std::string> clips = alley.game.clips_on("BowlingBall#0");
            return std::count(clips.begin(), clips.end(), "sound/bowling_throw");
        };
        const auto throws = throws_heard();
        alley.take();
        alley.game.run_for(0.2);
        EXPECT_EQ(alley.game.spawns_of("CameraZoomBowling").size(), zooms);
        EXPECT_EQ(throws_heard(), throws) << "no throw was heard";
    }
}

TEST_F(Bowling, LeavingTheSpotWhileAimingGivesTheViewBackAndTheChildWalks) {
    stand_at_spot();
    ASSERT_NE(shooter(), nullptr);
    game.player_object()->set_position(spot().position() + glm::vec3(-8, 0, 3));  // carried off, not walked
    game.run_for(0.1);
    EXPECT_EQ(shooter(), nullptr);
    Camera* view = player().getCameraMain();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->drawing());
    EXPECT_GT(walk(Key::Up, 0.5), 0.5f);
}

TEST_F(Bowling, APauseDuringTheZoomHoldsEverythingAndTheThrowFinishesAfter) {
    throw_at(straight_yaw);
    game.run_for(1);
    stick().toggle_pause();
    game.run_for(10);  // standing still: the zoom, the roll and the count wait
    EXPECT_FALSE(player().bowlingScoreShow);
    EXPECT_EQ(player().getCameraMain(), nullptr) << "the zoom still has the view";
    stick().toggle_pause();
    game.run_for(zoom_s);
    EXPECT_NE(player().getCameraMain(), nullptr);
    EXPECT_TRUE(player().bowlingScoreShow);
    EXPECT_EQ(player().bowlingScore, 10);
}

TEST_F(Bowling, AStopAllDuringTheZoomLeavesTheMainCameraOnAndTheZoomGone) {
    // A video offer accepted or a level chosen mid-zoom stops the player's routines, the zoom's
    // end among them; the screen must not stay black once the zoom camera goes.
    throw_at(straight_yaw);
    game.run_for(2);
    ASSERT_EQ(player().getCameraMain(), nullptr);
    player().stop_queued_mission();
    game.run_for(0.1);
    Camera* view = player().getCameraMain();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->drawing());
    game.run_for(25);  // past the zoom camera's own end
    ASSERT_NE(player().getCameraMain(), nullptr);
    EXPECT_TRUE(player().getCameraMain()->drawing());
}

TEST_F(Bowling, TheMissionMovingOnMidTurnLeavesTheAlleyPlayable) {
    stand_at_spot();
    player().next_mission();  // the bowling mission's time is up: the cylinder mission starts
    game.run_for(0.2);
    ASSERT_NE(shooter(), nullptr);
    take();
    game.run_for(count_s);
    EXPECT_TRUE(player().bowlingScoreShow);
    EXPECT_EQ(player().bowlingScore, 10);
}

TEST_F(Bowling, RemovingTheGamesTakesTheRobotAndTheBallAlongAndPuttingThemBackStartsAFreshRise) {
    throw_at(straight_yaw);
    game.run_for(1);
    player().removeGames();  // the level chooser clears the city
    game.run_for(0.1);
    EXPECT_EQ(scene().find_with_tag("missionBowling"), nullptr);
    EXPECT_TRUE(scene().find_all_with_tag(BowlingBallController::pin_tag).empty());
    EXPECT_EQ(ball(), nullptr);
    player().restoreGames();
    game.run_for(rise_s);
    EXPECT_EQ(scene().find_all_with_tag(BowlingBallController::pin_tag).size(), 10u);
    EXPECT_EQ(pins().upright, 10);
    EXPECT_NE(ball(), nullptr);
}

// --- the rule and the seed ------------------------------------------------------------------

TEST(KegleDown, APinIsDownMoreThanSeventyDegreesOffEitherStandingAngle) {
    struct Case {
        glm::vec3 euler;
        bool down;
    };
    const Case cases[] = {
        {{270, 335, 0}, false}, {{280, 335, 123}, false}, {{200, 335, 0}, false}, {{340, 335, 0}, false},
        {{199, 335, 0}, true},  {{341, 335, 0}, true},    {{10, 335, 0}, true},   {{270, 265, 0}, false},
        {{270, 264, 0}, true},  {{270, 45, 0}, true},     {{270, -25, 0}, false}, {{199, 50, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << ", " << c.euler.y);
        EXPECT_EQ(kegle_down(c.euler), c.down);
    }
}

struct Bowled {
    std::vector<glm::vec3> pin_places;
    int score = 0;
};

Bowled bowl_three_throws(uint64_t seed) {
    CityOptions options;
    options.seed = seed;
    CityGame game(options);
    game.run_past_intro();
    game.start_mission(ActionMission::Bowling);
    game.run_for(rise_s);
    Bowled out;
    for (float yaw : {straight_yaw + 7, straight_yaw - 12, straight_yaw + 3}) {
        SceneObject& me = *game.player_object();
        me.set_position(game.engine->scene().find("BowlingThrowPlace")->position());
        game.run_for(0.2);
        if (SceneObject* shooter = game.player().cameraBowlingShooter.get()) shooter->set_euler_angles({0, yaw, 0});
        game.run_for(1);
        game.player().takeButton();
        game.run_for(count_s);
        out.score += game.player().bowlingScore;
        for (SceneObject* pin : game.engine->scene().find_all_with_tag(BowlingBallController::pin_tag))
            out.pin_places.push_back(pin->position());
        game.run_for(reload_s - count_s);
    }
    return out;
}

TEST(BowlingDeterminism, TheSameSeedAndThrowsKnockTheSamePinsTheSameWay) {
    const Bowled first = bowl_three_throws(7), second = bowl_three_throws(7);
    EXPECT_EQ(first.score, second.score);
    ASSERT_EQ(first.pin_places.size(), 30u);
    EXPECT_EQ(first.pin_places, second.pin_places) << "every pin lies exactly where it lay the first time";
}

}  // namespace
}  // namespace st::test
