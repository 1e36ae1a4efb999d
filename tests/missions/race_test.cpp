// The running race on the real city, the runner put at each place of the course in turn: won by
// passing every checkpoint and reaching the finish (the obstacles sink by 2, the signs rise by
// 20, one avatar is unlocked, the arrows go); lost by standing still (the clock stops at 00:00
// and the race cannot be run again); not won when one checkpoint is skipped. The clock's text,
// size and place, with or without a main camera when the race is created.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "../scenario/city_game.hpp"
#include "missions/race/mission_run_controller.hpp"
#include "platform/audio/audio.hpp"
#include "platform/gui/gui.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene.hpp"

namespace st::test {
namespace {

class Race : public ::testing::Test {
protected:
    void SetUp() override {
        game.run_past_intro();
        start_race_mission();
    }
    /// A fresh race: any race still in the city is taken away first.
    void start_race_mission() {
        if (game.engine->scene().find_with_tag("missionRun")) {
            game.player().destroy_any_mission();
            game.run_for(0.1);
        }
        game.start_mission(ActionMission::Race);
        game.run_for(0.1);
        SceneObject* root = game.engine->scene().find_with_tag("missionRun");
        ASSERT_NE(root, nullptr);
        race = root->get<MissionRunController>();
        ASSERT_NE(race, nullptr);
        ASSERT_GE(root->child_count(), MissionRunController::checkpoint_count);
    }
    SceneObject& root() { return race->object(); }
    void go_to(const glm::vec3& at) {
        game.player_object()->set_position({at.x, -0.05f, at.z});
        game.run_for(0.1);
    }
    void go_to_checkpoint(int k) { go_to(root().child(k)->position()); }
    void run_the_course(int skipping = -1) {
        go_to(race->startObject->position());
        for (int k = 0; k < MissionRunController::checkpoint_count; ++k)
            if (k != skipping) go_to_checkpoint(k);
        go_to(race->finishObject->position());
    }
    std::map<int, float> heights_of(const char* tag) {
        std::map<int, float> heights;
        for (SceneObject* o : game.engine->scene().find_all_with_tag(tag)) heights[static_cast<int>(o->id())] = o->position().y;
        return heights;
    }
    bool arrows_in_city() { return game.engine->scene().find("RunArrows") != nullptr || race->helpArrowsObject.alive(); }

    CityGame game;
    MissionRunController* race = nullptr;
};

TEST_F(Race, WonByRunningThroughEveryCheckpoint) {
    const int avatars = game.shell().avatarReached;
    const std::map<int, float> obstacles = heights_of("RunObstacle"), signs = heights_of("RunSign");
    ASSERT_GE(obstacles.size(), 5u);
    ASSERT_GE(signs.size(), MissionRunController::checkpoint_count + 0u);

    go_to(race->startObject->position());
    EXPECT_TRUE(race->running);
    EXPECT_TRUE(race->countDown);
    EXPECT_EQ(race->clock_text(), "02:00");
    EXPECT_FALSE(race->audioSource->mute) << "the race's sound is on";
    EXPECT_EQ(game.spawns_of("RunArrows").size(), 1u);
    EXPECT_TRUE(race->helpArrowsObject.alive());

    run_the_course();
    EXPECT_FALSE(race->running) << "won";
    EXPECT_FALSE(race->countDown) << "the clock stops";
    EXPECT_EQ(game.clips_on("MissionRun#0").back(), race->applause.name());
    EXPECT_FALSE(arrows_in_city()) << "the race arrows go when the race is won";

    game.run_for(40);  // the avatar's flash, the obstacles one after another, then the signs
    EXPECT_EQ(game.shell().avatarReached, avatars + 1);
    for (const auto& [id, y] : heights_of("RunObstacle")) EXPECT_NEAR(y, obstacles.at(id) - 2, 1e-3f);
    for (const auto& [id, y] : heights_of("RunSign")) EXPECT_NEAR(y, signs.at(id) + 20, 1e-3f);
    EXPECT_EQ(game.player().action_mission(), ActionMission::Race) << "winning does not end the mission early";
}

TEST_F(Race, LostByStandingStill_TheClockStopsAtZeroAndTheRaceCannotBeRunAgain) {
    const AudioClipRef music = race->audioSource->clip;
    go_to(race->startObject->position());
    game.run_for(119.5);
    EXPECT_EQ(race->clock_text(), "00:01");
    game.run_for(0.7);
    EXPECT_EQ(race->clock_text(), "00:00") << "shown for a whole second";
    EXPECT_TRUE(race->countDown);
    game.run_for(1.0);
    EXPECT_FALSE(race->countDown) << "the time is up";
    EXPECT_FALSE(race->running);
    EXPECT_FALSE(arrows_in_city()) << "the race arrows go when the race is lost";

    // Back at the start, and round the whole course: nothing happens any more.
    go_to(race->finishObject->position());
    run_the_course();
    EXPECT_FALSE(race->running);
    EXPECT_FALSE(race->countDown);
    EXPECT_EQ(game.spawns_of("RunArrows").size(), 1u);
    EXPECT_TRUE(race->audioSource->clip == music) << "no applause";
    EXPECT_FALSE(race->audioSource->isPlaying()) << "the race's sound stopped at the time-out";
}

TEST_F(Race, ReachingTheFinishWithACheckpointSkippedWinsNothingUntilItIsPassed) {
    for (int skipped : {0, 6, 10}) {
        SCOPED_TRACE(skipped);
        start_race_mission();  // a fresh race each time
        run_the_course(skipped);
        EXPECT_TRUE(race->running) << "not won";
        EXPECT_FALSE(race->checkPoint[static_cast<size_t>(skipped)]);
        go_to_checkpoint(skipped);
        EXPECT_TRUE(race->running);
        go_to(race->finishObject->position());
        EXPECT_FALSE(race->running) << "won once it is passed";
    }
}

TEST_F(Race, TheClockSitsAtTheTopInTheMiddleClearOfTheCountdownSizedByTheScreenItWasCreatedOn) {
    struct Case {
        int width, height;
        int font;  // 45 (landscape) or 50 (portrait) times the width's text scale
    };
    for (Case c : {Case{1280, 720, 90}, {1080, 1920, 75}, {800, 480, 67}, {480, 800, 37}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        game.engine->services().screen = Screen{c.width, c.height};
        game.run_for(0.1);
        start_race_mission();
        go_to(race->startObject->position());
        game.run_for(1.2);
        bool drawn = false;
        for (const GuiItem& item : game.engine->gui().draw_list().items) {
            if (item.text != race->clock_text()) continue;
            drawn = true;
            EXPECT_EQ(race->clock_text(), "01:59");
            EXPECT_EQ(item.font_size, c.font);
            const auto place = MissionRunController::clock_place(c.height > c.width);
            EXPECT_NEAR(item.x, place.left * c.width, 1);
            EXPECT_NEAR(item.y, place.top * c.height, 1);
            EXPECT_NEAR(item.w, (place.right - place.left) * c.width, 1);
            EXPECT_NEAR(item.h, (place.bottom - place.top) * c.height, 1);
            EXPECT_LT(item.y + item.h, 0.2f * c.height + 1) << "clear of the bottom's countdown and buttons";
        }
        EXPECT_TRUE(drawn);
    }
}

TEST_F(Race, CreatedWithNoMainCameraTheRaceRunsAndItsClockComesBackWithTheCamera) {
    // The race is created while the player's cameras are off, as during a fly-over.
    PlayerController& pc = game.player();
    for (ComponentRef<Camera>* camera : {&pc.cameraBack, &pc.cameraFront})
        if (Camera* c = camera->get()) c->set_enabled(false);
    ASSERT_EQ(pc.getCameraMain(), nullptr);
    game.engine->services().screen = Screen{1080, 1920};
    start_race_mission();
    EXPECT_EQ(race->screenWidth, 1080);
    EXPECT_EQ(race->screenHeight, 1920);
    go_to(race->startObject->position());
    game.run_for(3);
    EXPECT_EQ(race->clock_text(), "01:57") << "the time runs";
    for (const GuiItem& item : game.engine->gui().draw_list().items) EXPECT_NE(item.text, "01:57") << "not drawn";
    if (Camera* back = pc.cameraBack.get()) back->set_enabled(true);
    game.run_for(0.1);
    bool drawn = false;
    for (const GuiItem& item : game.engine->gui().draw_list().items) drawn = drawn || item.text == "01:57";
    EXPECT_TRUE(drawn);
}

TEST_F(Race, CheckpointsPassedBeforeTheStartCountAndRemovingTheRaceTakesItsArrowsAway) {
    for (int k = 0; k < MissionRunController::checkpoint_count; ++k) go_to_checkpoint(k);
    EXPECT_FALSE(race->running);
    go_to(race->startObject->position());
    ASSERT_TRUE(race->running);
    go_to(race->finishObject->position());
    EXPECT_FALSE(race->running) << "won at once: every checkpoint was passed before";

    start_race_mission();
    go_to(race->startObject->position());
    ASSERT_TRUE(race->helpArrowsObject.alive());
    game.player().next_mission();  // the torus: the race is taken out of the city
    game.run_for(0.1);
    EXPECT_EQ(game.engine->scene().find_with_tag("missionRun"), nullptr);
    EXPECT_EQ(game.engine->scene().find("RunArrows"), nullptr) << "its arrows with it";
}

}  // namespace
}  // namespace st::test
