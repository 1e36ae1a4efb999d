// The boat lift on the real city: the boat really floats up with the lock's water and the canal's
// current really carries it to its end point; lowering the lift all the way removes it and a new
// one stands at the bottom, so the game stays winnable; the take button is offered only near the
// buttons, and stays usable there whatever other games write in the same frames. And the rules
// of the two buttons on a small scene: limits, sounds, several routines at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "../scenario/city_game.hpp"
#include "input/player_controller_stick.hpp"
#include "missions/boat/mission_boat_controller.hpp"
#include "platform/audio/audio.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/scene.hpp"
#include "platform/touch/touch_controls.hpp"

namespace st::test {
namespace {

/// Another game that wants the take button off everywhere (as the marbles game does away from
/// its spot), in its per-frame update and in its physics step.
class TakeButtonOff final : public Component {
    ST_COMPONENT(TakeButtonOff)
public:
    void update() override { switch_off(); }
    void fixedUpdate() override { switch_off(); }

private:
    void switch_off() {
        if (SceneObject* player = scene().find_with_tag("Player"))
            if (PlayerControllerStick* stick = player->get<PlayerControllerStick>()) stick->enableTakeButton(false);
    }
};

class BoatLift : public ::testing::Test {
protected:
    void SetUp() override {
        // One of the other games is in the city before the player comes, one after.
        off_before = game.engine->scene().create("OtherGameBefore").add<TakeButtonOff>();
        off_before->set_enabled(false);
        game.run_past_intro();
        off_after = game.engine->scene().create("OtherGameAfter").add<TakeButtonOff>();
        off_after->set_enabled(false);
        game.start_mission(ActionMission::BoatLift);
        game.run_for(0.1);
        SceneObject* root = game.engine->scene().find_with_tag("missionBoat");
        ASSERT_NE(root, nullptr);
        boat_game = root->get<MissionBoatController>();
        ASSERT_NE(boat_game, nullptr);
        ASSERT_TRUE(boat_game->Boat.alive());
        first_lift = boat_game->Construction;
        lock_level = boat_game->Boat->position().y;
    }
    SceneObject& player() { return *game.player_object(); }
    TouchControls& touch() { return *player().get<PlayerControllerStick>()->controls(); }
    /// Puts the player `distance` in front of a button (on the street side), facing it.
    void stand_at(const SceneRef& button, float distance = 1.5f) {
        const glm::vec3 at = button->position() + glm::vec3(0, 0, -distance);
        player().set_position({at.x, -0.05f, at.z});
        player().set_euler_angles({0, 0, 0});
        game.run_for(0.1);
    }
    void stand_far_away() {
        player().set_position({-40, -0.05f, 60});
        game.run_for(0.1);
    }
    /// Holds the take zone for `seconds`: one accepted take a second.
    void hold_take(double seconds) {
        touch().script_zone(PlayerControllerStick::ZONE_A, true, false);
        game.run_for(seconds);
        touch().script_zone(PlayerControllerStick::ZONE_A, false, true);
        game.run_for(0.05);
    }
    float lift_height() const { return boat_game->Construction.alive() ? boat_game->Construction->position().y : -1; }
    /// Runs until the boat has arrived (or `seconds` have passed); true when it did.
    bool run_until_arrived(double seconds) {
        const double end = game.engine->clock().unscaled_s() + seconds;
        while (boat_game->running && game.engine->clock().unscaled_s() < end) game.engine->frame();
        return !boat_game->running;
    }

    /// Holds the take zone for `seconds`; counts the frames that end with the zone off and the
    /// takes accepted.
    std::pair<int, int> hold_take_counting(double seconds) {
        touch().script_zone(PlayerControllerStick::ZONE_A, true, false);
        int off = 0, takes = 0;
        float last_take = game.player().take_time;
        const double end = game.engine->clock().unscaled_s() + seconds;
        while (game.engine->clock().unscaled_s() < end) {
            game.engine->frame();
            if (!touch().zone_enabled(PlayerControllerStick::ZONE_A)) ++off;
            if (game.player().take_time != last_take) ++takes;
            last_take = game.player().take_time;
        }
        touch().script_zone(PlayerControllerStick::ZONE_A, false, true);
        game.run_for(0.05);
        return {off, takes};
    }

    CityGame game;
    TakeButtonOff* off_before = nullptr;
    TakeButtonOff* off_after = nullptr;
    MissionBoatController* boat_game = nullptr;
    SceneRef first_lift;
    float lock_level = 0;  // the boat's height afloat in the lock at the start
};

TEST_F(BoatLift, RaisingTheLiftFloatsTheBoatUpAndTheCanalCarriesItToItsEndWhereTheGameIsWon) {
    const int avatars = game.shell().avatarReached;
    stand_at(boat_game->ButtonUp);
    hold_take(6);
    EXPECT_GE(lift_height(), boat_game->y_endUp) << "raised to the top";
    SceneObject* boat = boat_game->Boat.get();
    ASSERT_NE(boat, nullptr) << "it has a way to go yet";
    EXPECT_NEAR(boat->position().y, lock_level + (lift_height() - 2.5f), 0.15f) << "afloat, risen with the water";
    ASSERT_NE(boat->get<Rigidbody>(), nullptr) << "moved by the water, not along a path";

    ASSERT_TRUE(run_until_arrived(60));
    const double won_at = game.now();
    EXPECT_FALSE(boat_game->Boat.alive()) << "the boat gives way to the sailing boat";
    EXPECT_EQ(game.spawns_of("BoatSailing").size(), 1u);
    const std::vector<std::string> clips = game.clips_on("MissionBoat#0");
    ASSERT_FALSE(clips.empty());
    EXPECT_EQ(clips.back(), boat_game->applause.name());
    EXPECT_EQ(game.shell().avatarReached, avatars) << "not before two seconds";
    EXPECT_EQ(game.player().shape_mission(), ShapeMission::Cylinder);

    game.run_for(1.8);
    EXPECT_EQ(game.player().shape_mission(), ShapeMission::Cylinder) << "not before two seconds";
    game.run_for(0.4);
    EXPECT_GT(game.now() - won_at, 2.0);
    EXPECT_EQ(game.player().shape_mission(), ShapeMission::Cone) << "the next mission started";
    EXPECT_EQ(game.engine->scene().find_with_tag("missionBoat"), nullptr) << "the boat game is taken away with it";
    game.run_for(10);  // past the new avatar's flash in the chooser
    EXPECT_EQ(game.shell().avatarReached, avatars + 1) << "one avatar unlocked, and only one";
    EXPECT_EQ(game.spawns_of("BoatSailing").size(), 1u);
}

TEST_F(BoatLift, WithTheLiftNeverRaisedTheBoatStaysInTheLock) {
    stand_at(boat_game->ButtonDown, 6);  // near, but out of reach of both buttons
    hold_take(5);
    game.run_for(60);
    ASSERT_TRUE(boat_game->Boat.alive());
    EXPECT_TRUE(boat_game->running);
    EXPECT_NEAR(boat_game->Boat->position().y, lock_level, 0.05f);
    EXPECT_GT(boat_game->Boat->position().x, boat_game->ButtonUp->position().x - 1) << "held by the lock's head wall";
    EXPECT_TRUE(game.spawns_of("BoatSailing").empty());
}

TEST_F(BoatLift, LoweredTooEarlyTheBoatSettlesBackAndLoweredAllTheWayANewLiftStandsAtTheBottom) {
    // Up for two seconds: not yet high enough for the boat to cross into the canal.
    stand_at(boat_game->ButtonUp);
    hold_take(2);
    game.run_for(1);
    const float part_way = lift_height();
    ASSERT_GT(part_way, 2.6f);
    ASSERT_LT(part_way, 3.7f);
    // Down, all the way: the lift sinks four times as fast, and at the bottom it is removed.
    stand_at(boat_game->ButtonDown);
    hold_take(1);
    game.run_for(8);
    EXPECT_FALSE(first_lift.alive()) << "lowered all the way, the lift is removed";
    const std::vector<TraceEvent> destroyed = game.events_of("destroy");
    EXPECT_TRUE(std::any_of(destroyed.begin(), destroyed.end(), [](const TraceEvent& e) { return e["name"] == "Lift"; }));
    EXPECT_EQ(game.spawns_of("BoatLiftAtBottom").size(), 1u);
    ASSERT_TRUE(boat_game->Construction.alive()) << "a new lift stands in its place";
    EXPECT_NEAR(lift_height(), boat_game->y_endDown, 1e-4f) << "at the bottom";
    ASSERT_TRUE(boat_game->Boat.alive());
    EXPECT_NEAR(boat_game->Boat->position().y, lock_level - 0.5f, 0.06f) << "settled back with the water, lowest level";
    EXPECT_TRUE(boat_game->running);

    // Lowering further does nothing and plays nothing; raising works as before, and wins.
    const size_t clips_before = game.clips_on("MissionBoat#0").size();
    hold_take(3);
    EXPECT_EQ(game.clips_on("MissionBoat#0").size(), clips_before);
    EXPECT_NEAR(lift_height(), boat_game->y_endDown, 1e-4f);
    stand_at(boat_game->ButtonUp);
    hold_take(7);
    EXPECT_TRUE(run_until_arrived(60)) << "the game stays winnable";
}

TEST_F(BoatLift, TheTaskIsSpokenOnceTheFirstTimeThePlayerComesNear) {
    stand_far_away();
    const std::string task = boat_game->missionDescriptionAudio.name();
    auto spoken = [&] {
        const auto clips = game.clips_on("MissionBoat#0");
        return std::count(clips.begin(), clips.end(), task);
    };
    game.run_for(2);
    EXPECT_EQ(spoken(), 0);
    stand_at(boat_game->ButtonUp, 19);
    EXPECT_EQ(spoken(), 1);
    stand_far_away();
    stand_at(boat_game->ButtonDown, 5);
    EXPECT_EQ(spoken(), 1);
}

TEST_F(BoatLift, FarFromItsButtonsTheGameLeavesTheTakeButtonToTheOthers) {
    // Another game near its own object offers the button, or one far from it takes it away:
    // either way the boat game, far from its buttons, writes nothing over it.
    for (bool others_want : {true, false}) {
        SCOPED_TRACE(others_want ? "offered by another game" : "taken away by another game");
        stand_far_away();
        game.engine->frame();
        touch().enable_zone(PlayerControllerStick::ZONE_A, others_want);
        game.run_for(2);
        EXPECT_EQ(touch().zone_enabled(PlayerControllerStick::ZONE_A), others_want);
    }
    // Near a button it is offered; walking away switches it off, once.
    stand_at(boat_game->ButtonUp);
    EXPECT_TRUE(touch().zone_enabled(PlayerControllerStick::ZONE_A));
    stand_far_away();
    EXPECT_FALSE(touch().zone_enabled(PlayerControllerStick::ZONE_A));
    touch().enable_zone(PlayerControllerStick::ZONE_A, true);
    game.run_for(1);
    EXPECT_TRUE(touch().zone_enabled(PlayerControllerStick::ZONE_A));
}

TEST_F(BoatLift, AtEitherButtonTheTakeButtonStaysUsableWhateverOtherGamesWrite) {
    // Two other games that want the button off everywhere, one updated before the player's
    // controls and one after, in their per-frame updates and their physics steps.
    off_before->set_enabled(true);
    off_after->set_enabled(true);
    for (const SceneRef* button : {&boat_game->ButtonUp, &boat_game->ButtonDown}) {
        SCOPED_TRACE(button == &boat_game->ButtonUp ? "up button" : "down button");
        stand_at(*button);
        const auto [frames_off, takes] = hold_take_counting(3.0);
        EXPECT_EQ(frames_off, 0) << "not a frame without the button";
        EXPECT_GE(takes, 3) << "one take a second";
    }
    stand_far_away();
    EXPECT_FALSE(touch().zone_enabled(PlayerControllerStick::ZONE_A)) << "away, the others have their way";
}

// --- the buttons' rules, on a small scene -----------------------------------------------------

class BoatButtons : public EngineFixture {
protected:
    void SetUp() override {
        SceneObject& root = scene().create("Boat game");
        up = &scene().create("Up", &root);
        up->set_position({0, 0, 0});
        down = &scene().create("Down", &root);
        down->set_position({6, 0, 0});  // a place stands within reach of both
        lift = &scene().create("Lift", &root);
        lift->set_position({4, 3, 10});
        player = &scene().create("Player");
        player->set_tag("Player");
        source = root.add<AudioSource>();
        game = root.add<MissionBoatController>();
        game->ButtonUp = SceneRef(up);
        game->ButtonDown = SceneRef(down);
        game->Construction = SceneRef(lift);
        lift_at_start = SceneRef(lift);
        game->missionDescriptionPlayed = true;  // not the matter here
        run_frames(2);
    }
    void take_at(const glm::vec3& at) {
        player->set_position(at);
        game->checkUp();
        game->checkDown();
    }
    float height() const { return game->Construction.alive() ? game->Construction->position().y : -1; }
    int plays() const { return static_cast<int>(events_of("play").size()); }

    SceneObject *up = nullptr, *down = nullptr, *lift = nullptr, *player = nullptr;
    SceneRef lift_at_start;  // a raw pointer to the lift dangles once it is removed
    AudioSource* source = nullptr;
    MissionBoatController* game = nullptr;
};

TEST_F(BoatButtons, EachTakeNearAButtonStartsItsOwnMoveWithASoundAndNoneAtTheLimit) {
    struct Case {
        const char* name;
        float start_height;
        glm::vec3 player_at;
        int sounds;
        float height_after_1s_min, height_after_1s_max;
    };
    const Case cases[] = {
        {"near up: rises a quarter as fast as it sinks", 3, {0, 0, 1}, 1, 3.1f, 3.15f},
        {"near down: sinks", 3, {6, 0, 1}, 1, 2.45f, 2.55f},
        {"near both: the descent wins", 3, {3, 0, 0}, 2, 2.55f, 2.7f},
        {"near neither", 3, {3, 0, 5}, 0, 3, 3},
        {"up at the top: nothing, not even the sound", 4.5f, {0, 0, 1}, 0, 4.5f, 4.5f},
        {"down at the bottom: nothing", 2, {6, 0, 1}, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lift->set_position({4, c.start_height, 10});
        game->stop_all_routines();
        const int before = plays();
        take_at(c.player_at);
        run_seconds(1);
        EXPECT_EQ(plays() - before, c.sounds);
        EXPECT_GE(height(), c.height_after_1s_min);
        EXPECT_LE(height(), c.height_after_1s_max);
    }
}

TEST_F(BoatButtons, TwoTakesRaiseTheLiftTwiceAsFastAndEveryMoveStopsAtTheTop) {
    take_at({0, 0, 1});
    run_seconds(1);
    const float one = height() - 3;
    take_at({0, 0, 1});
    const float from = height();
    run_seconds(1);
    EXPECT_NEAR(height() - from, 2 * one, 0.01f);
    run_seconds(20);
    EXPECT_GE(height(), 4.5f);
    EXPECT_LT(height(), 4.52f);
    EXPECT_EQ(game->routine_count(), 0u);
}

TEST_F(BoatButtons, AtTheBottomTheLiftIsRemovedAndNoSpareMeansItIsGoneForGood) {
    take_at({6, 0, 1});
    run_seconds(3);
    EXPECT_FALSE(lift_at_start.alive()) << "the lift is gone";
    EXPECT_FALSE(game->Construction.alive());
    const int before = plays();
    take_at({0, 0, 1});
    take_at({6, 0, 1});
    run_seconds(1);
    EXPECT_EQ(plays(), before) << "no lift: no move, no sound";
}

}  // namespace
}  // namespace st::test
