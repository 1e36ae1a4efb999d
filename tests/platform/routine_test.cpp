// Timed routines as game code sees them: when they start and wake, how nested routines hand back,
// what stopping, destroying, deactivating and pausing do to them, and the order they resume in.
#include "platform/time/routine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/scene/scene.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

/// The start of frame `n` of the fixture's 60 fps run: n / 60 s, rounded down to whole microseconds.
Microseconds frame_start_us(int64_t n) { return n * 1000000 / 60; }

/// What routines left behind. It outlives the components, so it can be read after they are gone.
struct Record {
    std::vector<std::string> log;  // "<label>.<what>@<frame>"
    int live_guards = 0;           // locals of routine frames not yet destroyed
};

/// A local of a routine's frame: a frame ended before it runs to its end must still destroy it.
class Guard {
public:
    explicit Guard(Record& record) : record_(record) { ++record_.live_guards; }
    ~Guard() { --record_.live_guards; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    Record& record_;
};

/// A component whose hooks run what a test hands it, with routines that note what they do.
class Actor final : public Component {
    ST_COMPONENT(Actor)
public:
    Record* record = nullptr;
    std::string label = "actor";
    std::function<void(Actor&)> on_start, on_update, on_fixed_update;
    int updates = 0;
    RoutineId acting_id;                                  // set by a test that stops `act` by its id
    Microseconds head_now_us = -1;                        // "now" as `sleep` began
    std::vector<std::pair<int64_t, Microseconds>> wakes;  // (frame, game time) of each `repeat_wait` wake

    void start() override {
        if (on_start) on_start(*this);
    }
    void update() override {
        ++updates;
        if (on_update) on_update(*this);
    }
    void fixedUpdate() override {
        if (on_fixed_update) on_fixed_update(*this);
    }

    void note(const std::string& what) {
        record->log.push_back(label + "." + what + "@" + std::to_string(scene().clock().frame_index()));
    }

    /// Notes "head", waits once (`seconds`, or one frame when none), then notes "woke".
    Routine sleep(std::optional<double> seconds) {
        Guard guard(*record);
        head_now_us = scene().clock().now_us();
        note("head");
        if (seconds) co_await wait_seconds(*seconds);
        else co_await next_frame();
        note("woke");
    }

    /// Notes `what` every frame, for ever.
    Routine every_frame(std::string what) {
        Guard guard(*record);
        for (;;) {
            co_await next_frame();
            note(what);
        }
    }

    /// `depth` routines, each awaiting the next; the innermost waits `seconds` (not at all when none).
    Routine nest(int depth, std::optional<double> seconds) {
        Guard guard(*record);
        note("enter" + std::to_string(depth));
        if (depth > 0) co_await nest(depth - 1, seconds);
        else if (seconds) co_await wait_seconds(*seconds);
        note("leave" + std::to_string(depth));
    }

    /// A plain wait between two nested ones: the caller waits for itself again once one has ended.
    Routine one_after_another() {
        co_await sleep(0.5);
        co_await next_frame();
        co_await sleep(std::nullopt);
        note("done");
    }

    Routine repeat_wait(double seconds, int times) {
        for (int i = 0; i < times; ++i) {
            co_await wait_seconds(seconds);
            wakes.emplace_back(scene().clock().frame_index(), scene().clock().now_us());
        }
    }

    /// Waits `frames` frames, runs `action`, notes "acted", then waits a frame and notes "after".
    Routine act(int frames, std::function<void(Actor&)> action) {
        Guard guard(*record);
        for (int i = 0; i < frames; ++i) co_await next_frame();
        action(*this);
        note("acted");
        co_await next_frame();
        note("after");
    }

    /// `act`, one level down.
    Routine act_nested(int frames, std::function<void(Actor&)> action) {
        Guard guard(*record);
        co_await act(frames, std::move(action));
        note("outer after");
    }
};

class RoutineTest : public EngineFixture {
protected:
    // Routine frames still waiting reach `record` as the scene destroys them: the engine goes first.
    ~RoutineTest() override { engine.reset(); }

    Actor& add_actor(SceneObject& object, const std::string& label) {
        Actor* actor = object.add<Actor>();
        actor->record = &record;
        actor->label = label;
        return *actor;
    }
    Actor& make_actor(const std::string& label, SceneObject* parent = nullptr) {
        return add_actor(scene().create(label, parent), label);
    }
    int64_t frame_index() const { return engine->clock().frame_index(); }

    /// The entries of `label`, from frame `from_frame` on.
    std::vector<std::string> log_of(const std::string& label, int64_t from_frame = 0) const {
        std::vector<std::string> out;
        for (const std::string& entry : record.log)
            if (entry.rfind(label + ".", 0) == 0 && std::stoll(entry.substr(entry.find('@') + 1)) >= from_frame)
                out.push_back(entry);
        return out;
    }
    bool logged(const std::string& entry) const {
        return std::find(record.log.begin(), record.log.end(), entry) != record.log.end();
    }

    Record record;
};

using Log = std::vector<std::string>;

// --- starting -----------------------------------------------------------------------------------

TEST_F(RoutineTest, StartRunsAtOnceInTheCallersStepUpToItsFirstWait) {
    Actor& a = make_actor("a");
    a.on_update = [](Actor& self) {
        if (self.updates != 3) return;
        self.note("before");
        self.start_routine(self.sleep(1.0));
        self.note("after");
    };
    run_frames(4);
    EXPECT_EQ(log_of("a"), (Log{"a.before@2", "a.head@2", "a.after@2"}));
    EXPECT_EQ(a.routine_count(), 1u);

    // One that never waits has ended, nested routines and all, when start_routine returns.
    record.log.clear();
    a.start_routine(a.nest(2, std::nullopt));
    EXPECT_EQ(log_of("a"), (Log{"a.enter2@3", "a.enter1@3", "a.enter0@3", "a.leave0@3", "a.leave1@3", "a.leave2@3"}));
    EXPECT_EQ(a.routine_count(), 1u);
    EXPECT_EQ(record.live_guards, 1);  // only the first routine's
}

TEST_F(RoutineTest, CannotStartOnAnInactiveOrDestroyedObject) {
    struct Case {
        const char* label;
        std::function<void(Scene&, SceneObject& holder, SceneObject& owner)> make_unfit;
        bool can_come_back;
    };
    const Case cases[] = {
        {"inactive", [](Scene&, SceneObject&, SceneObject& owner) { owner.set_active(false); }, true},
        {"under_inactive", [](Scene&, SceneObject& holder, SceneObject&) { holder.set_active(false); }, true},
        {"destroyed", [](Scene& s, SceneObject&, SceneObject& owner) { s.destroy(owner); }, false},
        {"under_destroyed", [](Scene& s, SceneObject& holder, SceneObject&) { s.destroy(holder); }, false},
    };
    run_frames(1);
    std::vector<SceneObject*> holders;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SceneObject& holder = scene().create("Holder");
        Actor& a = make_actor(c.label, &holder);
        c.make_unfit(scene(), holder, a.object());
        EXPECT_EQ(a.start_routine(a.sleep(std::nullopt)).value, RoutineId{}.value);
        EXPECT_EQ(a.routine_count(), 0u);
        EXPECT_TRUE(log_of(c.label).empty()) << "its head ran";
        holders.push_back(c.can_come_back ? &holder : nullptr);
    }
    for (SceneObject* holder : holders)
        if (holder) {
            holder->set_active(true);
            holder->child(0)->set_active(true);
        }
    run_frames(3);
    EXPECT_TRUE(record.log.empty()) << "a refused routine ran later: " << record.log.front();
    EXPECT_EQ(record.live_guards, 0);
}

// --- waiting ------------------------------------------------------------------------------------

TEST_F(RoutineTest, WaitLastsAtLeastUntilTheNextFrame) {
    struct Wait {
        const char* name;
        std::optional<double> seconds;  // none: next_frame()
    };
    const Wait waits[] = {{"zero", 0.0}, {"negative", -1.0}, {"under_a_frame", 0.001}, {"next_frame", std::nullopt}};
    enum class From { Start, Update, BetweenFrames };
    struct Place {
        const char* name;
        From from;
        int64_t frame;  // the frame the routine starts in
    };
    const Place places[] = {{"start", From::Start, 0}, {"update", From::Update, 5}, {"between_frames", From::BetweenFrames, 5}};
    struct Case {
        std::string label;
        Actor* actor;
        std::optional<double> seconds;
        const Place* place;
    };

    std::vector<Case> cases;
    for (const Wait& w : waits)
        for (const Place& p : places) {
            const std::string label = std::string(w.name) + "_" + p.name;
            Actor& a = make_actor(label);
            const std::optional<double> seconds = w.seconds;
            if (p.from == From::Start) a.on_start = [seconds](Actor& self) { self.start_routine(self.sleep(seconds)); };
            if (p.from == From::Update)
                a.on_update = [seconds](Actor& self) {
                    if (self.updates == 6) self.start_routine(self.sleep(seconds));
                };
            cases.push_back({label, &a, seconds, &p});
        }
    run_frames(6);  // frames 0..5
    for (const Case& c : cases)
        if (c.place->from == From::BetweenFrames) c.actor->start_routine(c.actor->sleep(c.seconds));
    run_frames(4);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int64_t head = c.place->frame;
        EXPECT_EQ(log_of(c.label), (Log{c.label + ".head@" + std::to_string(head), c.label + ".woke@" + std::to_string(head + 1)}));
    }
}

TEST_F(RoutineTest, WaitWakesOnTheFirstFrameWhoseGameTimeReachedItsEnd) {
    struct Case {
        const char* label;
        double seconds;
        int times;
        int64_t last_frame;  // worked out by hand
    };
    const Case cases[] = {
        {"second_600_times", 1.0, 600, 36000},  // each wake lands on a whole second: no drift
        {"seven_seconds", 7.0, 1, 420},
        {"three_frames", 0.05, 60, 180},
        {"one_and_a_half_frames", 0.025, 40, 80},
        // 16667 us: frame starts are rounded down, so it sometimes takes two frames.
        {"a_sixtieth", 1.0 / 60.0, 60, 90},
        {"not_a_frame_multiple", 0.3, 30, 540},
    };
    std::vector<Actor*> actors;
    for (const Case& c : cases) {
        Actor& a = make_actor(c.label);
        a.on_start = [c](Actor& self) { self.start_routine(self.repeat_wait(c.seconds, c.times)); };
        actors.push_back(&a);
    }
    run_frames(36000 + 2);

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        // Each wait ends on the first frame whose start has reached the previous wake + the wait.
        std::vector<std::pair<int64_t, Microseconds>> expected;
        int64_t frame = 0;
        for (int k = 0; k < c.times; ++k) {
            const Microseconds end_us = frame_start_us(frame) + seconds_to_us(c.seconds);
            ++frame;
            while (frame_start_us(frame) < end_us) ++frame;
            expected.emplace_back(frame, frame_start_us(frame));
        }
        EXPECT_EQ(actors[i]->wakes, expected);
        ASSERT_FALSE(actors[i]->wakes.empty());
        EXPECT_EQ(actors[i]->wakes.back().first, c.last_frame);
    }
    EXPECT_EQ(actors[0]->wakes.back().second, seconds_to_us(600.0));
    EXPECT_EQ(actors[1]->wakes.back().second, seconds_to_us(7.0));
}

TEST_F(RoutineTest, RoutineStartedInAPhysicsStepCountsFromTheStepsTime) {
    // Frame 2 (33333 us) holds the first physics step (20000 us). Counted from the frame's time,
    // the 0.03 s and 0.04 s waits would end a frame later.
    struct Case {
        const char* label;
        std::optional<double> seconds;  // none: next_frame()
        int64_t wake_frame;
    };
    const Case cases[] = {{"wait_0_03", 0.03, 3}, {"wait_0_04", 0.04, 4}, {"wait_0", 0.0, 3}, {"next_frame", std::nullopt, 3}};
    std::vector<Actor*> actors;
    for (const Case& c : cases) {
        Actor& a = make_actor(c.label);
        a.on_fixed_update = [c](Actor& self) {
            if (self.head_now_us < 0) self.start_routine(self.sleep(c.seconds));
        };
        actors.push_back(&a);
    }
    run_frames(6);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        EXPECT_EQ(actors[i]->head_now_us, Clock::fixed_step_us);
        EXPECT_EQ(log_of(c.label), (Log{std::string(c.label) + ".head@2", std::string(c.label) + ".woke@" + std::to_string(c.wake_frame)}));
    }
}

// --- pausing ------------------------------------------------------------------------------------

TEST_F(RoutineTest, PausedWaitsStandStillWhileUpdatesAndFrameWaitsGoOn) {
    Actor& a = make_actor("a");
    a.on_start = [](Actor& self) {
        self.start_routine(self.sleep(1.0));
        self.start_routine(self.every_frame("tick"));
    };
    run_frames(31);  // frames 0..30: half of the second has passed
    engine->clock().set_time_scale(0);
    const int updates_before = a.updates;
    run_frames(600);
    EXPECT_EQ(log_of("a", 31).size(), 600u) << "next_frame() stood still while paused";
    EXPECT_EQ(a.updates - updates_before, 600);

    engine->clock().set_time_scale(1);
    run_frames(30);
    const Log woke = [&] {
        Log out;
        for (const std::string& e : log_of("a"))
            if (e.rfind("a.woke", 0) == 0) out.push_back(e);
        return out;
    }();
    EXPECT_EQ(woke, Log{"a.woke@660"});  // the other half second, after the pause
    EXPECT_EQ(engine->clock().game_us(), seconds_to_us(1.0));
}

TEST_F(RoutineTest, WaitStartedWhilePausedCountsFromTheUnpause) {
    struct Case {
        const char* label;
        double seconds;
        int64_t wake_frame;
    };
    // Paused for frames 10..20; the waits start after frame 10. Even a wait of no time needs game
    // time to pass: frame 21 is the first with some again, and half a second of it has passed by
    // frame 50.
    const Case cases[] = {{"zero", 0.0, 21}, {"half_second", 0.5, 50}};
    std::vector<Actor*> actors;
    for (const Case& c : cases) actors.push_back(&make_actor(c.label));
    run_frames(10);
    engine->clock().set_time_scale(0);
    run_frames(1);
    for (size_t i = 0; i < std::size(cases); ++i) actors[i]->start_routine(actors[i]->sleep(cases[i].seconds));
    run_frames(10);
    engine->clock().set_time_scale(1);
    run_frames(40);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        EXPECT_EQ(log_of(c.label), (Log{std::string(c.label) + ".head@10", std::string(c.label) + ".woke@" + std::to_string(c.wake_frame)}));
    }
}

// --- nesting ------------------------------------------------------------------------------------

TEST_F(RoutineTest, NestedRoutineHandsBackToItsCallerInTheSameStep) {
    struct Case {
        const char* label;
        int depth;
        std::optional<double> seconds;  // none: the innermost does not wait
        int64_t wake_frame;
    };
    const Case cases[] = {{"one_deep", 1, 1.0, 60}, {"three_deep", 3, 0.0, 1}, {"no_wait", 2, std::nullopt, 0}};
    std::vector<Actor*> actors;
    for (const Case& c : cases) actors.push_back(&make_actor(c.label));
    run_frames(1);
    for (size_t i = 0; i < std::size(cases); ++i) actors[i]->start_routine(actors[i]->nest(cases[i].depth, cases[i].seconds));
    run_frames(61);

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        const std::string prefix = std::string(c.label) + ".";
        Log expected;
        for (int d = c.depth; d >= 0; --d) expected.push_back(prefix + "enter" + std::to_string(d) + "@0");
        for (int d = 0; d <= c.depth; ++d) expected.push_back(prefix + "leave" + std::to_string(d) + "@" + std::to_string(c.wake_frame));
        EXPECT_EQ(log_of(c.label), expected);
        EXPECT_EQ(actors[i]->routine_count(), 0u);
    }
    EXPECT_EQ(record.live_guards, 0);
}

TEST_F(RoutineTest, NestedRoutinesOneAfterAnother) {
    Actor& a = make_actor("a");
    run_frames(1);
    a.start_routine(a.one_after_another());
    run_frames(40);
    EXPECT_EQ(log_of("a"), (Log{"a.head@0", "a.woke@30", "a.head@31", "a.woke@32", "a.done@32"}));
}

// --- stopping -----------------------------------------------------------------------------------

TEST_F(RoutineTest, StopRoutineEndsOnlyThatRoutine) {
    Actor& a = make_actor("a");
    run_frames(1);
    a.start_routine(a.every_frame("x"));
    const RoutineId y = a.start_routine(a.every_frame("y"));
    a.start_routine(a.every_frame("z"));
    const RoutineId nested = a.start_routine(a.nest(2, 100.0));
    ASSERT_NE(y.value, nested.value);
    EXPECT_EQ(record.live_guards, 6);
    run_frames(1);

    a.stop_routine(y);
    a.stop_routine(nested);
    EXPECT_EQ(record.live_guards, 2) << "a stopped routine's frame, or a nested one, is still alive";
    EXPECT_EQ(a.routine_count(), 2u);
    // Ids of ended routines, and the empty id, name nothing.
    a.stop_routine(y);
    a.stop_routine(nested);
    a.stop_routine(RoutineId{});
    run_frames(2);
    EXPECT_EQ(log_of("a", 2), (Log{"a.x@2", "a.z@2", "a.x@3", "a.z@3"}));
    EXPECT_FALSE(logged("a.leave0@2") || logged("a.leave0@3"));
}

TEST_F(RoutineTest, ShuttingDownTheEngineEndsWaitingRoutines) {
    Actor& a = make_actor("a");
    run_frames(1);
    a.start_routine(a.sleep(100.0));
    a.start_routine(a.nest(3, 100.0));
    a.start_routine(a.every_frame("tick"));
    run_frames(2);
    ASSERT_EQ(record.live_guards, 6);
    engine.reset();
    EXPECT_EQ(record.live_guards, 0);
}

// Routines waiting in every way, on an object under a holder: on game time, every frame, and
// three routines deep.
constexpr int victim_guards = 5;
void start_victim_routines(Actor& victim) {
    victim.start_routine(victim.sleep(100.0));
    victim.start_routine(victim.every_frame("tick"));
    victim.start_routine(victim.nest(2, 100.0));
}

struct OutsideEnd {
    const char* name;
    std::function<void(Actor& victim)> end;
    bool object_stays;
};

class RoutineEndedFromOutside : public RoutineTest, public ::testing::WithParamInterface<std::tuple<OutsideEnd, bool>> {};

TEST_P(RoutineEndedFromOutside, EndsEveryRoutineWhereverItWaits) {
    const OutsideEnd& how = std::get<0>(GetParam());
    const bool from_a_routine = std::get<1>(GetParam());
    Record killer_record;
    Actor& killer = make_actor("killer");  // created first: its routines resume before the victim's
    killer.record = &killer_record;
    SceneObject& holder = scene().create("Holder");
    Actor& victim = make_actor("victim", &holder);
    run_frames(1);
    start_victim_routines(victim);
    ASSERT_EQ(record.live_guards, victim_guards);
    run_frames(3);  // frames 1..3

    // Frame 4: by the test between frames, or by a routine that runs before the victim's are due.
    if (from_a_routine) {
        killer.start_routine(killer.act(1, [&](Actor&) {
            how.end(victim);
            EXPECT_EQ(record.live_guards, 0) << "a routine outlived its end";
        }));
        run_frames(1);
        ASSERT_EQ(killer_record.log, Log{"killer.acted@4"});
    } else {
        how.end(victim);
        EXPECT_EQ(record.live_guards, 0) << "a routine outlived its end";
        run_frames(1);
    }
    run_frames(3);
    EXPECT_EQ(log_of("victim", 4), Log{});
    EXPECT_EQ(record.live_guards, 0);
    if (!how.object_stays) return;

    // Coming back does not bring them back, and new ones run.
    EXPECT_EQ(victim.routine_count(), 0u);
    holder.set_active(true);
    victim.object().set_active(true);
    run_frames(2);
    EXPECT_EQ(log_of("victim", 4), Log{});
    victim.start_routine(victim.sleep(std::nullopt));
    run_frames(1);
    EXPECT_EQ(log_of("victim", 4), (Log{"victim.head@9", "victim.woke@10"}));
}

const OutsideEnd outside_ends[] = {
    {"StopAll", [](Actor& v) { v.stop_all_routines(); }, true},
    {"DestroyItsObject", [](Actor& v) { v.scene().destroy(v.object()); }, false},
    {"DestroyItsParent", [](Actor& v) { v.scene().destroy(*v.object().parent()); }, false},
    {"DeactivateItsObject", [](Actor& v) { v.object().set_active(false); }, true},
    {"DeactivateItsParent", [](Actor& v) { v.object().parent()->set_active(false); }, true},
};

INSTANTIATE_TEST_SUITE_P(Routines, RoutineEndedFromOutside,
                         ::testing::Combine(::testing::ValuesIn(outside_ends), ::testing::Bool()),
                         [](const auto& instance) {
                             return std::string(std::get<0>(instance.param).name) +
                                    (std::get<1>(instance.param) ? "_FromARoutine" : "_BetweenFrames");
                         });

struct InsideEnd {
    const char* name;
    std::function<void(Actor& self)> end;
    bool ends_others;
    bool can_restart;
};

class RoutineEndedFromInside : public RoutineTest, public ::testing::WithParamInterface<std::tuple<InsideEnd, bool>> {};

TEST_P(RoutineEndedFromInside, RunsOnToItsNextWaitThenEnds) {
    const InsideEnd& how = std::get<0>(GetParam());
    const bool nested = std::get<1>(GetParam());
    SceneObject& holder = scene().create("Holder");
    Actor& victim = make_actor("victim", &holder);
    run_frames(1);

    int guards_after_end = -1;
    RoutineId restarted{99};
    auto action = [&](Actor& self) {
        how.end(self);
        guards_after_end = record.live_guards;
        restarted = self.start_routine(self.every_frame("survivor"));  // right after, in the same step
    };
    // Started first, so the others are still due when it acts in frame 1.
    victim.acting_id = victim.start_routine(nested ? victim.act_nested(1, action) : victim.act(1, action));
    start_victim_routines(victim);
    const int acting_guards = nested ? 2 : 1;
    ASSERT_EQ(record.live_guards, victim_guards + acting_guards);
    run_frames(1);

    EXPECT_TRUE(logged("victim.acted@1"));
    EXPECT_EQ(guards_after_end, acting_guards + (how.ends_others ? 0 : victim_guards));
    const int survivors = how.can_restart ? 1 : 0;
    EXPECT_EQ(record.live_guards, (how.ends_others ? 0 : victim_guards) + survivors);
    EXPECT_EQ(restarted.value != 0, how.can_restart);

    run_frames(2);  // frames 2, 3: no "after", ever
    Log expected{"victim.acted@1"};
    for (int frame = 1; frame <= 3; ++frame) {
        const std::string at = "@" + std::to_string(frame);
        if (!how.ends_others) expected.push_back("victim.tick" + at);
        if (how.can_restart && frame > 1) expected.push_back("victim.survivor" + at);
    }
    EXPECT_EQ(log_of("victim", 1), expected);
    EXPECT_EQ(record.live_guards, (how.ends_others ? 0 : victim_guards) + survivors);
}

const InsideEnd inside_ends[] = {
    {"StopAll", [](Actor& self) { self.stop_all_routines(); }, true, true},
    {"StopItself", [](Actor& self) { self.stop_routine(self.acting_id); }, false, true},
    {"DestroyItsObject", [](Actor& self) { self.scene().destroy(self.object()); }, true, false},
    {"DestroyItsParent", [](Actor& self) { self.scene().destroy(*self.object().parent()); }, true, false},
    {"DeactivateItsObject", [](Actor& self) { self.object().set_active(false); }, true, false},
    {"DeactivateItsParent", [](Actor& self) { self.object().parent()->set_active(false); }, true, false},
};

INSTANTIATE_TEST_SUITE_P(Routines, RoutineEndedFromInside,
                         ::testing::Combine(::testing::ValuesIn(inside_ends), ::testing::Bool()),
                         [](const auto& instance) {
                             return std::string(std::get<0>(instance.param).name) + (std::get<1>(instance.param) ? "_Nested" : "");
                         });

TEST_F(RoutineTest, StopAllEndsOnlyTheCallersRoutinesNotThoseOfAnotherComponentOnItsObject) {
    // `b` shares `a`'s object. In one step it starts a routine, `a` stops all of its own, and `b`
    // starts another: all of `b`'s live on, wherever that step runs.
    enum class Place { BetweenFrames, InTheCallersUpdate, InTheCallersRoutine, InTheOthersRoutine };
    struct Case {
        const char* name;
        Place place;
    };
    const Case cases[] = {
        {"between_frames", Place::BetweenFrames},
        {"callers_update", Place::InTheCallersUpdate},
        {"callers_routine", Place::InTheCallersRoutine},
        {"others_routine", Place::InTheOthersRoutine},
    };
    run_frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& a = make_actor(std::string(c.name) + "_a");
        Actor& b = add_actor(a.object(), std::string(c.name) + "_b");
        a.start_routine(a.every_frame("own"));
        b.start_routine(b.every_frame("older"));
        const auto step = [&a, &b](Actor&) {
            b.start_routine(b.every_frame("started_before"));
            a.stop_all_routines();
            b.start_routine(b.every_frame("started_after"));
        };
        switch (c.place) {
            case Place::BetweenFrames: step(a); break;
            case Place::InTheCallersUpdate:
                a.on_update = [step, done = false](Actor& self) mutable {
                    if (!std::exchange(done, true)) step(self);
                };
                break;
            case Place::InTheCallersRoutine: a.start_routine(a.act(1, step)); break;
            case Place::InTheOthersRoutine: b.start_routine(b.act(1, step)); break;
        }
        run_frames(1);  // the step
        const int64_t after = frame_index() + 1;
        run_frames(1);
        EXPECT_EQ(log_of(a.label, after), Log{});
        EXPECT_EQ(a.routine_count(), 0u);
        const std::string at = "@" + std::to_string(after);
        Log expected{b.label + ".older" + at};
        if (c.place == Place::InTheOthersRoutine) expected.push_back(b.label + ".after" + at);  // the routine that stopped `a`
        expected.push_back(b.label + ".started_before" + at);
        expected.push_back(b.label + ".started_after" + at);
        EXPECT_EQ(log_of(b.label, after), expected);
        EXPECT_EQ(b.routine_count(), 3u);
        scene().destroy(a.object());
    }
    run_frames(1);
    EXPECT_EQ(record.live_guards, 0);
}

// --- order --------------------------------------------------------------------------------------

TEST_F(RoutineTest, RoutinesResumeInComponentCreationOrderThenStartOrder) {
    Actor& a = make_actor("a");
    Actor& b = make_actor("b");
    Actor& c = make_actor("c");
    run_frames(1);
    c.start_routine(c.every_frame("r1"));
    a.start_routine(a.every_frame("r1"));
    b.start_routine(b.every_frame("r1"));
    a.start_routine(a.every_frame("r2"));
    run_frames(1);
    EXPECT_EQ(record.log, (Log{"a.r1@1", "a.r2@1", "b.r1@1", "c.r1@1"}));

    // A component whose routines all ended takes its place again when it starts a new one.
    a.stop_all_routines();
    run_frames(1);
    a.start_routine(a.every_frame("r3"));
    record.log.clear();
    run_frames(1);
    EXPECT_EQ(record.log, (Log{"a.r3@3", "b.r1@3", "c.r1@3"}));
}

TEST_F(RoutineTest, StartingARoutineOnAnEarlierIdleComponentSkipsNoOne) {
    Actor& idle = make_actor("idle");
    Actor& b = make_actor("b");
    Actor& c = make_actor("c");
    run_frames(1);
    b.start_routine(b.act(2, [&idle](Actor&) { idle.start_routine(idle.sleep(std::nullopt)); }));
    c.start_routine(c.every_frame("tick"));
    run_frames(4);
    // In frame 2 b's routine starts one on `idle`, which had none: `idle` joins the components
    // with routines while that list is being walked, and must not push c out of this frame's walk.
    EXPECT_EQ(log_of("c"), (Log{"c.tick@1", "c.tick@2", "c.tick@3", "c.tick@4"}));
    EXPECT_EQ(log_of("idle"), (Log{"idle.head@2", "idle.woke@3"}));
}

}  // namespace
}  // namespace st::test
