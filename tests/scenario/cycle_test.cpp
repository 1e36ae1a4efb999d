// The mission cycle on the real city, headless: a first run through every shape and action
// mission, saved progress restored, the hand-over rows and the level chooser's starts.
#include <gtest/gtest.h>

#include "city_game.hpp"

namespace st::test {
namespace {

// Indexed by the shape mission's number, so the order has to match: 0 is the sphere, 6 the cube.
constexpr const char* shape_templates[] = {"MissionSphere", "MissionCylinder", "MissionCone", "MissionTorus",
                                           "MissionPyramid", "MissionPrism", "MissionCube"};

/// Runs until `template_name` has been spawned `count` times; returns the game time it happened.
double run_until_spawned(CityGame& game, const std::string& template_name, size_t count, double limit_s) {
    // Only the events since the last look are read: the city's people trace a lot.
    size_t seen = 0, read = 0;
    // Stays -1 when the limit passes first, so callers check the sign to tell a missing spawn from
    // a time.
    double at = -1;
    // `read` lives outside the lambda, so each call resumes where the last one stopped. `seen`
    // goes up only for a matching spawn, and the time is taken at exactly the count-th one.
    auto look = [&] {
        for (; read < game.events.size(); ++read) {
            const TraceEvent& e = game.events[read];
            if (e["ev"] == "spawn" && e["name"] == template_name && ++seen == count) at = e["t"].get<double>();
        }
    };
    // Events from before the call count too: a spawn that has already happened is found without
    // running a frame, and its own time is returned.
    look();
    while (seen < count && game.engine->clock().unscaled_s() < limit_s) {
        game.engine->frame();
        look();
    }
    return at;
}

// Each moment is bracketed by 0.1 s on both sides: 6.9 and 7.1 around the player's spawn at 7,
// then 206.9 and 207.1 around the sphere at 7 + 200 = 207. The exact times come from the trace,
// not from the clock after the run.
TEST(MissionCycle, FirstRunSpawnsThePlayerAt7sAndTheSphere200sLater) {
    CityGame game;
    game.run_until(6.9);
    EXPECT_EQ(game.player_object(), nullptr) << "no player during the intro";
    EXPECT_EQ(game.spawns_of("Intro").size(), 1u);
    game.run_past_intro();
    ASSERT_EQ(game.spawns_of("Player").size(), 1u);
    EXPECT_DOUBLE_EQ(game.spawns_of("Player")[0]["t"].get<double>(), 7.0);
    EXPECT_EQ(game.player().reached_mission, -1);
    EXPECT_TRUE(game.spawns_of("MissionBowling").empty()) << "nothing reached: no game placed at start-up";

    game.run_until(206.9);
    EXPECT_TRUE(game.spawns_of("MissionSphere").empty());
    game.run_until(207.1);
    ASSERT_EQ(game.spawns_of("MissionSphere").size(), 1u);
    EXPECT_DOUBLE_EQ(game.spawns_of("MissionSphere")[0]["t"].get<double>(), 207.0);
    const auto voice = game.clips_on("Player#0");
    ASSERT_GE(voice.size(), 2u);
    EXPECT_EQ(voice.front(), "voice/en/intro_audio");
    EXPECT_EQ(voice.back(), "voice/en/new_mission_audio");
    auto prefs = game.events_of("pref");
    ASSERT_FALSE(prefs.empty());
    // Starting the sphere stores its index, 0, as the level reached, and that is the last
    // preference written so far.
    EXPECT_EQ(prefs.back()["key"], "SAVED_levelReached");
    EXPECT_EQ(prefs.back()["value"], 0);
    EXPECT_EQ(game.player().current_mission, 0);
    EXPECT_EQ(game.player().reached_mission, 0);
}

TEST(MissionCycle, AFirstRunGoesThroughEveryMissionInItsOrderAndTime) {
    CityGame game;
    struct Step {
        const char* spawned;   // the template the step starts
        bool shape;            // a shape mission: completed at once, then the timer runs
        double lasts_s;        // from its start to the next step's start
        int current_mission, current_action_mission;
    };
    // From the moment each mission starts. A shape is completed as soon as it appears, so the
    // next mission follows 200 s later.
    const Step steps[] = {
        {"MissionSphere", true, 200, 0, -1},        {"MissionBowling", false, 300, 0, 0},
        {"MissionCylinder", true, 200, 1, 0},       {"MissionBoat", false, 400, 1, 5},
        {"MissionCone", true, 200, 2, 5},           {"MissionRun", false, 600, 2, 4},
        {"MissionTorus", true, 200, 3, 4},          {"MissionGulot", false, 600, 3, 1},
        {"MissionPyramid", true, 200, 4, 1},        {"MissionFindPyramids", false, 1000, 4, 2},
        {"MissionPrism", true, 200, 5, 2},          {"MissionFindPrisms", false, 1400, 5, 3},
        {"MissionCube", true, 200, 6, 3},           {"MissionBuildingCubes", false, -1, 6, 6},
    };
    // The player's spawn at 7 s plus the 200 s wait before the first shape.
    double expected_start = 207.0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.spawned);
        // The extra 5 s only bounds how long a failing step runs; the exact start is checked just
        // below.
        const double started = run_until_spawned(game, s.spawned, 1, expected_start + 5);
        ASSERT_GE(started, 0) << "never started";
        EXPECT_NEAR(started, expected_start, 1e-6);
        EXPECT_EQ(game.player().current_mission, s.current_mission);
        EXPECT_EQ(game.player().current_action_mission, s.current_action_mission);
        // The completion test sees the sides in the next frame; the timer starts there.
        if (s.shape) {
            // This runs one frame, so now() is the time of the frame that saw the completion. The
            // next start is counted from there, not from the shape's own spawn, which came
            // slightly earlier.
            game.complete_shape();
            expected_start = game.now() + s.lasts_s;
        } else {
            // An action mission is left to run out, so its full length is added to its planned
            // start: bowling is followed by the cylinder 300 s later. The -1 of the last row is
            // never waited for, as the loop ends there.
            expected_start += s.lasts_s;
        }
    }
    // Building with cubes has no timer: nothing happens until something calls next_mission.
    const size_t spheres = game.spawns_of("MissionSphere").size();
    // Longer than the longest timer in the table, 1400 s, so a timer wrongly left running would
    // show.
    game.run_for(3000);
    EXPECT_EQ(game.spawns_of("MissionSphere").size(), spheres);
    EXPECT_EQ(game.player().current_action_mission, 6);

    // Mission 6 wraps to 0 and a new sphere is spawned at once, without a wait.
    game.player().next_mission();
    EXPECT_EQ(game.player().current_mission, 0);
    EXPECT_EQ(game.player().current_action_mission, 0);
    EXPECT_EQ(game.spawns_of("MissionSphere").size(), spheres + 1);
    // The second sphere hands over to the cylinder: bowling is not started again.
    game.run_for(1);
    // The sphere's completion starts the usual 200 s wait; the 201 s run below ends just past it.
    game.complete_shape();
    const size_t bowlings = game.spawns_of("MissionBowling").size();
    game.run_for(201);
    EXPECT_EQ(game.player().current_mission, 1);
    EXPECT_EQ(game.spawns_of("MissionBowling").size(), bowlings);
    // The level reached is a high-water mark: it stays at 6 although the cycle is back at mission
    // 1.
    EXPECT_EQ(game.player().reached_mission, 6);
}

// A saved level of 2 puts only bowling back into the city, while 3 adds the marbles. The current
// action mission at the start is then the later of the two placed: 0 for bowling, 1 for marbles.
TEST(MissionCycle, SavedProgressPlacesTheGamesThatStayInTheCity) {
    struct Case {
        int saved;
        bool bowling, marbles;
        int action_at_start;
        const char* after_cylinder;  // what the cylinder hands over to
    };
    for (Case c : {Case{2, true, false, 0, "MissionBoat"}, Case{3, true, true, 1, "MissionBoat"}}) {
        SCOPED_TRACE(c.saved);
        CityGame game({.prefs = {{"SAVED_levelReached", c.saved}}});
        game.run_past_intro();
        EXPECT_EQ(game.player().reached_mission, c.saved);
        EXPECT_EQ(game.spawns_of("MissionBowling").size(), c.bowling ? 1u : 0u);
        EXPECT_EQ(game.spawns_of("MissionGulot").size(), c.marbles ? 1u : 0u);
        EXPECT_EQ(game.player().current_action_mission, c.action_at_start);

        // After the sphere, the cylinder starts directly: bowling is already in the city.
        ASSERT_NEAR(run_until_spawned(game, "MissionSphere", 1, 210), 207.0, 1e-6);
        game.complete_shape();
        // The cylinder is due about 407 s into the game, 200 s after the sphere was completed, so
        // the limit of 420 leaves some slack.
        const double cylinder = run_until_spawned(game, "MissionCylinder", 1, 420);
        EXPECT_GT(cylinder, 0);
        EXPECT_EQ(game.spawns_of("MissionBowling").size(), c.bowling ? 1u : 0u) << "no second bowling";
        game.complete_shape();
        EXPECT_GT(run_until_spawned(game, c.after_cylinder, 1, cylinder + 205), 0);
        // 5 is the boat lift, so the index has moved on from the game placed at the start.
        EXPECT_EQ(game.player().current_action_mission, 5);
    }
}

// The counter starts at -1, so the first call gives 0 and the twelfth gives 11. Two more calls
// show the wrap to 0 and that counting goes on from there.
TEST(MissionCycle, LevelAllStepsThroughTwelveValuesAndWraps) {
    CityGame game;
    game.run_past_intro();
    PlayerController& pc = game.player();
    EXPECT_EQ(pc.levelAll, -1);
    std::vector<int> seen;
    for (int i = 0; i < 14; ++i) {
        pc.next_mission();
        seen.push_back(pc.levelAll);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1}));
}

// No frame runs between setting the fields and asking, so the completion rule is judged alone and
// the player cannot react to it. The pairs around a limit matter most: a sphere is complete with
// one side but not with two, a pyramid with three but not with two. With no mission (-1) even nine
// sides complete nothing.
TEST(MissionCycle, CompletionTestPerShape) {
    struct Case {
        int mission, sides;
        bool complete;
    };
    const Case cases[] = {{0, 1, true}, {0, 2, false}, {1, 1, true}, {1, 2, false}, {2, 2, true}, {3, 1, true},
                          {4, 2, false}, {4, 3, true}, {5, 3, false}, {5, 4, true}, {6, 5, true}, {-1, 9, false}};
    CityGame game;
    game.run_past_intro();
    PlayerController& pc = game.player();
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << "mission " << c.mission << ", sides " << c.sides);
        pc.current_mission = c.mission;
        pc.sides_done = c.sides;
        EXPECT_EQ(pc.shape_complete(), c.complete);
    }
}

TEST(MissionCycle, OneCompletionStartsOneRoutineAndOneTimer) {
    CityGame game;
    game.run_until(207.1);
    PlayerController& pc = game.player();
    // Taken before the completion, because other routines may already be running; only the
    // difference is checked.
    const size_t routines = pc.routine_count();
    game.complete_shape();
    // The count is cleared in the same frame that sees the completion, so the next frame does not
    // see it again.
    EXPECT_EQ(pc.sides_done, 0);
    EXPECT_EQ(pc.routine_count(), routines + 2) << "the completion routine and the next-mission timer";
    game.run_for(5);
    EXPECT_EQ(pc.routine_count(), routines + 2) << "detected once";
    const auto voice = game.clips_on("Player#0");
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves open
    // which line was drawn.
    EXPECT_EQ(voice.back().rfind("voice/en/good_job_audio_", 0), 0u);

    // 10 s after completion the finished model replaces the mission; 30 s after it the autopilot ends.
    pc.autopilot = true;
    // complete_shape ended 5 s ago, so this recovers the completion time and the checks below can
    // be written as offsets from it.
    const double done_at = game.now() - 5;
    game.run_until(done_at + 10.1);
    EXPECT_FALSE(pc.current_m.alive());
    EXPECT_EQ(game.spawns_of("Completed_0").size(), 1u);
    EXPECT_EQ(game.spawns_of("Description_0").size(), 1u);
    EXPECT_EQ(game.spawns_of("CameraZoomMission").size(), 1u);
    EXPECT_TRUE(pc.autopilot);
    game.run_until(done_at + 17.2);
    // By 17.2 s after completion the description voice has become the latest clip on the player.
    EXPECT_EQ(game.clips_on("Player#0").back(), "voice/en/shape_description_audio_0");
    game.run_until(done_at + 30.1);
    EXPECT_FALSE(pc.autopilot);
}

// Each seed gets a fresh game that contributes one drawn line. The loop ends once four different
// lines have been heard, and 24 seeds bound the search.
TEST(MissionCycle, GoodJobLinesAreDrawnFromTheWholeList) {
    std::set<std::string> heard;
    for (uint64_t seed = 1; seed <= 24 && heard.size() < 4; ++seed) {
        CityGame game({.seed = seed});
        game.run_until(207.1);
        game.complete_shape();
        heard.insert(game.clips_on("Player#0").back());
    }
    EXPECT_EQ(heard.size(), 4u) << "every entry of good_job_audio comes up";
}

TEST(MissionCycle, BuildingCubesHasNoTimerAndWrapsToTheSphere) {
    CityGame game;
    game.run_past_intro();
    PlayerController& pc = game.player();
    game.start_mission(ActionMission::BuildingCubes);
    EXPECT_EQ(pc.current_action_mission, 6);
    // With no timer to count down to, the next start is set to the current time, so nothing
    // remains to be shown.
    EXPECT_FLOAT_EQ(pc.startTimeNextMission, static_cast<float>(game.now())) << "the countdown stands at 00:00";
    pc.next_mission();
    EXPECT_EQ(pc.current_mission, 0);
    EXPECT_EQ(pc.current_action_mission, 0);
    EXPECT_EQ(game.spawns_of("MissionSphere").size(), 1u);
}

// Saved level 3 places bowling (slot 0) and marbles (slot 1) at the start. Building cubes (slot 6)
// is then started on top, so one call has both kinds of mission to tell apart.
TEST(MissionCycle, DestroyAnyMissionKeepsBowlingAndMarbles) {
    CityGame game({.prefs = {{"SAVED_levelReached", 3}}});
    game.run_past_intro();
    PlayerController& pc = game.player();
    game.start_mission(ActionMission::BuildingCubes);
    ASSERT_TRUE(pc.missionActionObject[6].alive());
    pc.destroy_any_mission();
    EXPECT_TRUE(pc.missionActionObject[0].alive());
    EXPECT_TRUE(pc.missionActionObject[1].alive());
    EXPECT_FALSE(pc.missionActionObject[6].alive());
}

TEST(MissionCycle, TheGamesThatStayInTheCityCanBeTakenAwayAndPutBack) {
    CityGame game({.prefs = {{"SAVED_levelReached", 3}}});
    game.run_past_intro();
    PlayerController& pc = game.player();
    pc.removeGames();
    EXPECT_FALSE(pc.missionActionObject[0].alive());
    EXPECT_FALSE(pc.missionActionObject[1].alive());
    pc.restoreGames();
    EXPECT_TRUE(pc.missionActionObject[0].alive());
    EXPECT_TRUE(pc.missionActionObject[1].alive());
    // One spawn from the start-up and one from restoreGames: the game is put back as a new copy.
    EXPECT_EQ(game.spawns_of("MissionBowling").size(), 2u);
}

// Whether a period shows an effect is drawn, so the two tallies get loose lower bounds over 40
// periods instead of exact values.
TEST(MissionCycle, AmbientEffectsComeAndGoEveryPeriod) {
    CityGame game;
    game.run_past_intro();
    PlayerController& pc = game.player();
    int shown = 0, none = 0;
    for (int period = 0; period < 40; ++period) {
        game.run_for(pc.effects_delay);
        (pc.current_env.alive() ? shown : none) += 1;
    }
    EXPECT_GT(shown, 10);
    EXPECT_GT(none, 5);
    size_t spawned = 0;
    // The sum covers all six effect templates. If one effect lived on through a second period it
    // would be counted as shown twice but spawned once, and the totals would differ.
    for (int i = 0; i < 6; ++i) spawned += game.spawns_of("Enviromental_" + std::to_string(i)).size();
    EXPECT_EQ(spawned, static_cast<size_t>(shown)) << "each drawn effect replaces the one before";
}

TEST(MissionCycle, TheLevelChooserStartsEveryShapeMission) {
    for (int j = 0; j < PlayerController::mission_count; ++j) {
        SCOPED_TRACE(j);
        CityGame game;
        // The player is there by 20 s, but the first sphere is not due until 207 s, so its timer
        // is still pending when the level is chosen.
        game.run_until(20);
        game.start_mission(static_cast<ShapeMission>(j));
        EXPECT_EQ(game.player().current_mission, j);
        EXPECT_EQ(game.spawns_of(shape_templates[j]).size(), 1u);
        EXPECT_TRUE(game.player().current_m.alive());
        EXPECT_EQ(game.player().reached_mission, j);
        // The first-mission timer was cancelled with everything else.
        game.run_until(210);
        // 210 s is past the moment when that timer would have fired and replaced the chosen
        // mission.
        EXPECT_EQ(game.player().current_mission, j);
    }
}

TEST(MissionCycle, AChosenLevelHandsOverToTheActionMissionThatFollowsItInTheCycle) {
    // The sphere is followed by the cylinder: bowling, reached with the first sphere, stays.
    const char* follows[] = {"MissionCylinder", "MissionBoat", "MissionRun", "MissionGulot",
                             "MissionFindPyramids", "MissionFindPrisms", "MissionBuildingCubes"};
    for (int j = 0; j < shape_mission_count; ++j) {
        SCOPED_TRACE(shape_templates[j]);
        CityGame game;
        game.run_past_intro();
        game.start_mission(static_cast<ShapeMission>(j));
        game.complete_shape();
        // The hand-over comes 200 s after the completion, so a limit of 201 s is enough.
        EXPECT_GT(run_until_spawned(game, follows[j], 1, game.now() + 201), 0) << "expected " << follows[j];
    }
}

// The cases sit at the edges of the valid range: 0 and 6 are kept, while -2, 7 and 1000 read as
// -1, the value for nothing reached.
TEST(MissionCycle, AStoredLevelBeyondTheShapeMissionsCountsAsAbsent) {
    struct Case {
        int stored, reached;
    };
    for (Case c : {Case{-1, -1}, Case{0, 0}, Case{6, 6}, Case{7, -1}, Case{-2, -1}, Case{1000, -1}}) {
        SCOPED_TRACE(c.stored);
        CityGame game({.prefs = {{"SAVED_levelReached", c.stored}}});
        game.run_past_intro();
        EXPECT_EQ(game.player().reached_mission, c.reached);
    }
}

TEST(MissionCycle, AMissionEndedEarlyLeavesNoStaleTimer) {
    // The boat lift is won at once: the cone starts; the boat's 400 s timer must not cut it short.
    CityGame game;
    game.run_past_intro();
    PlayerController& pc = game.player();
    game.start_mission(ActionMission::BoatLift);
    ASSERT_EQ(pc.current_action_mission, 5);
    // The mission ends well inside its 400 s, leaving about 390 s on its timer.
    game.run_for(10);
    pc.next_mission();  // what the boat game calls on success
    ASSERT_EQ(pc.current_mission, 2);
    // Twice the boat's full time, so its timer would have fired during this run had it survived.
    // The cone is never completed, so nothing else should end it.
    game.run_for(800);
    EXPECT_EQ(pc.current_mission, 2);
    EXPECT_EQ(pc.current_action_mission, 5) << "still the cone, unfinished: no race started by a stale timer";
    EXPECT_TRUE(game.spawns_of("MissionRun").empty());
}

TEST(MissionCycle, AnAbandonedShapesSidesDoNotCompleteTheNextOne) {
    CityGame game;
    game.run_until(207.1);
    PlayerController& pc = game.player();
    pc.sides_done = 2;  // two sides of... a sphere takes exactly one, so it is not complete
    // Lets the player look at the count of two while the sphere is still current, before the
    // mission changes.
    game.engine->frame();
    game.start_mission(ShapeMission::Cone);  // it would complete with any count of one or more
    game.engine->frame();
    EXPECT_EQ(pc.current_mission, 2);
    EXPECT_TRUE(pc.current_m.alive());
    EXPECT_EQ(game.spawns_of("Completed_2").size(), 0u);
    // A finished model replaces its mission 10 s after completion, so a wrongly completed cone
    // would be gone by now.
    game.run_for(15);
    EXPECT_TRUE(pc.current_m.alive()) << "the cone was not completed by the sphere's count";
}

// Two games run one after the other in the same process, and their traces are compared as text,
// event by event. State carried over from the first, or a random draw that ignores the seed, would
// show as soon as it reached a traced value. The run takes in the intro, the sphere at 207 s, its
// completion at 220 s and the bowling about 200 s later.
TEST(MissionCycle, SameSeedSameTrace) {
    auto run = [] {
        CityGame game({.seed = 7});
        game.run_until(220);
        game.complete_shape();
        game.run_until(700);
        std::string all;
        for (const auto& e : game.events) all += e.dump() + "\n";
        return all;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace st::test
