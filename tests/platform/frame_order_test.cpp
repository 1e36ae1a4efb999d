// The frame order, seen by a probe: creation before every phase, physics steps before the
// updates, routines after them, then the animators, late updates and GUI passes.
#include <gtest/gtest.h>

#include "platform/scene/scene.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

// Drives a real engine with run_frames and run_seconds and judges it by what its components
// recorded. All but the last test keep a local vector as the log and hand its address to a
// component before the first frame, because callbacks write through that pointer; the checks then
// read order and counts from it, next to the engine clock's own numbers. The last test has the
// component collect clock readings instead. Where only later frames matter, the log is cleared
// after a lead-in.
class FrameOrderTest : public EngineFixture {};

/// Spawns a probe from inside a routine, then waits.
class Spawner final : public Component {
    ST_COMPONENT(Spawner)
public:
    // Not owned. It is first followed when the routine resumes from its first wait, so a test must
    // set it before that.
    std::vector<std::string>* log = nullptr;
    void start() override { start_routine(spawn_later()); }

private:
    Routine spawn_later() {
        // Moves the spawn out of start() and into a later routine phase, after that frame's
        // updates, which is the case the test needs.
        co_await next_frame();
        log->push_back("spawner.routine");
        SceneObject& o = scene().create("Late");
        auto* p = o.add<Probe>();
        // The prefix of this probe's log lines. It is set right after add(), before the object's
        // start runs, so even that line reads "late.start".
        p->label = "late";
        p->log = log;
        co_await wait_seconds(10);
    }
};

/// Logs its routine's wake-ups.
class RoutineProbe final : public Component {
    ST_COMPONENT(RoutineProbe)
public:
    std::vector<std::string>* log = nullptr;
    void start() override { start_routine(tick()); }
    void update() override { log->push_back("rp.update"); }

private:
    Routine tick() {
        // Endless on purpose: each pass suspends at the wait, which gives one line a frame.
        // Without the wait the loop would never return.
        for (;;) {
            co_await next_frame();
            log->push_back("rp.routine");
        }
    }
};

TEST_F(FrameOrderTest, OneFrameCallsThePhasesInOrder) {
    std::vector<std::string> log;
    SceneObject& o = scene().create("O");
    auto* probe = o.add<Probe>();
    probe->log = &log;
    o.add<RoutineProbe>()->log = &log;
    // Frame 0 has no physics step (no game time yet); frame 1 at 1/60 s has none either, frame 2
    // (0.0333 s) has the first step (at 0.02 s).
    run_frames(2);
    // Drops the start and the first two frames, so that the log holds frame 2 alone.
    log.clear();
    run_frames(1);
    // Both updates come before "rp.routine": routines resume once the updates of all components
    // are done, not after their own component's update.
    const std::vector<std::string> expected = {"probe.fixedUpdate", "probe.update", "rp.update", "rp.routine",
                                               "probe.ik", "probe.animatorMove", "probe.lateUpdate", "probe.gui"};
    EXPECT_EQ(log, expected);
}

TEST_F(FrameOrderTest, CreationComesBeforeAnythingElseAndOnce) {
    std::vector<std::string> log;
    SceneObject& o = scene().create("O");
    auto* probe = o.add<Probe>();
    probe->log = &log;
    run_frames(3);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "probe.start");
    EXPECT_EQ(std::count(log.begin(), log.end(), "probe.start"), 1);
}

TEST_F(FrameOrderTest, SomethingSpawnedByARoutineIsCreatedBeforeItsFirstPhysicsStep) {
    std::vector<std::string> log;
    scene().create("S").add<Spawner>()->log = &log;
    run_frames(6);
    auto at = std::find(log.begin(), log.end(), "spawner.routine");
    // Stops the test if the routine never ran, since at + 1 below would then step past the end.
    ASSERT_NE(at, log.end());
    std::vector<std::string> late(at + 1, log.end());
    ASSERT_FALSE(late.empty());
    // Spawned after the updates: its creation runs before the next phase (the animators'), and
    // it gets no update in the frame it was made in.
    EXPECT_EQ(late.front(), "late.start");
    auto first_fixed = std::find(late.begin(), late.end(), "late.fixedUpdate");
    auto first_update = std::find(late.begin(), late.end(), "late.update");
    ASSERT_NE(first_fixed, late.end());
    ASSERT_NE(first_update, late.end());
    EXPECT_LT(std::distance(late.begin(), std::find(late.begin(), late.end(), "late.start")),
              std::distance(late.begin(), first_fixed));
    // The search ends at the first update and returns that bound if it finds nothing. A difference
    // therefore means that a late update came before any update, as happens in the frame of the
    // spawn.
    EXPECT_EQ(std::find(late.begin(), first_update, "late.lateUpdate") != first_update, true)
        << "it joins the frame's later phases once created";
}

TEST_F(FrameOrderTest, FiftyPhysicsStepsAndSixtyFramesASecondWithoutDrift) {
    std::vector<std::string> log;
    auto* probe = scene().create("O").add<Probe>();
    probe->log = &log;
    run_seconds(100);
    EXPECT_EQ(engine->clock().physics_steps(), 5000);
    EXPECT_EQ(engine->clock().frame_index(), 6000);
    // Exact equality rules out rounding that adds up: frames of 16,667 us each would gain 20 us a
    // second, or 2,000 us over this run.
    EXPECT_EQ(engine->clock().game_us(), 100'000'000);
    EXPECT_EQ(std::count(log.begin(), log.end(), "probe.fixedUpdate"), 5000);
}

TEST_F(FrameOrderTest, TimeScaleZeroStopsGameTimeAndPhysicsButNotUpdatesOrGui) {
    std::vector<std::string> log;
    auto* probe = scene().create("O").add<Probe>();
    probe->log = &log;
    run_seconds(1);
    engine->clock().set_time_scale(0);
    const Microseconds game = engine->clock().game_us();
    const int64_t steps = engine->clock().physics_steps();
    log.clear();
    run_frames(30);
    EXPECT_EQ(engine->clock().game_us(), game);
    EXPECT_EQ(engine->clock().physics_steps(), steps);
    EXPECT_EQ(engine->clock().delta_us(), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "probe.fixedUpdate"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "probe.update"), 30);
    EXPECT_EQ(std::count(log.begin(), log.end(), "probe.lateUpdate"), 30);
    EXPECT_EQ(std::count(log.begin(), log.end(), "probe.gui"), 30);
    engine->clock().set_time_scale(1);
    // One event for the change to 0 and one for the change back to 1, so the restoring call has to
    // come first.
    ASSERT_EQ(events_of("timescale").size(), 2u);
    EXPECT_EQ(events_of("timescale")[0]["value"], 0.0);
}

/// Reads the clock inside its physics step.
class StepClock final : public Component {
    ST_COMPONENT(StepClock)
public:
    std::vector<double> times;
    std::vector<float> deltas;
    void fixedUpdate() override {
        times.push_back(time());
        deltas.push_back(delta_time());
    }
};

TEST_F(FrameOrderTest, InsideAPhysicsStepNowIsThatStepsTime) {
    auto* clock = scene().create("O").add<StepClock>();
    run_seconds(0.1);
    ASSERT_GE(clock->times.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // Step i ends at (i + 1) * 0.02 s. The first one runs in the frame at 0.0333 s but must
        // read 0.02, not the frame's time.
        EXPECT_DOUBLE_EQ(clock->times[i], 0.02 * static_cast<double>(i + 1));
        EXPECT_FLOAT_EQ(clock->deltas[i], 0.02f);
    }
}

}  // namespace
}  // namespace st::test
