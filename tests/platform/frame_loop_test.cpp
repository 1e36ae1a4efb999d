// The windowed run's fixed game step: how many game frames each displayed frame runs, that a key
// press or a tap counts in exactly one game frame however many run, and the poses drawn between
// two game frames. Real time is a fake: each displayed frame is told how long the one before took.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/gui/gui.hpp"
#include "platform/gui/gui_taps.hpp"
#include "platform/render/pose_history.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runner/frame_loop.hpp"
#include "platform/time/fixed_step.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

// Frame n of a 60 a second step starts at n * 1000000 / 60 us, rounded down: 0, 16666, 33333,
// 50000, 66666, 83333, 100000, 116666, ...
TEST(FixedStep, RunsTheGameFramesDueForEachDisplayInterval) {
    struct Row {
        const char* display;
        Microseconds elapsed_us;
        int game_frames;
        float blend;  // after the row
    };
    const Row rows[] = {
        {"the first displayed frame runs the first game frame at once", 0, 1, 0.0f},
        {"60 a second", 16667, 1, 0.0f},
        {"60 a second again", 16667, 1, 0.0f},
        {"20 a second: three game frames", 50000, 3, 0.0f},     // paid 83334: frames 3, 4, 5
        {"120 a second: none due yet, half way", 8333, 0, 0.5f},  // paid 91667
        {"120 a second: one due", 8333, 1, 0.0f},                 // paid 100000: frame 6
        {"120 a second: none", 8333, 0, 0.5f},
        {"120 a second: one", 8333, 1, 0.0f},                     // paid 116666: frame 7
        {"a 2 s stall: four game frames, the rest dropped", 2000000, 4, 0.0f},
        {"60 a second after the stall: on from the frame just run", 16667, 1, 0.0f},
        {"a clock that went backwards counts as no time", -5000, 0, 0.0f},
    };
    FixedStep step(60, 4);
    int64_t total = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.display);
        const int due = step.advance(row.elapsed_us);
        total += due;
        EXPECT_EQ(due, row.game_frames);
        EXPECT_NEAR(step.blend(), row.blend, 0.01f);
        EXPECT_EQ(step.frames(), total);
    }
    // The stall paid 2116666 us; frames 8..11 ran and the time after frame 11's start was dropped.
    EXPECT_EQ(step.dropped_us(), 2116666 - 183333);
}

TEST(FixedStep, KeepsTheGameAtRealSpeedWhateverTheDisplayRate) {
    for (int displayed_per_s : {18, 20, 30, 60, 75, 144}) {
        SCOPED_TRACE(displayed_per_s);
        FixedStep step(60);
        int64_t frames = 0;
        const Microseconds interval = 1000000 / displayed_per_s;
        for (int i = 0; i < displayed_per_s * 10; ++i) frames += step.advance(interval);
        EXPECT_NEAR(static_cast<double>(frames), 600.0, 1.0);  // 10 s of game at 60 a second
        EXPECT_EQ(step.dropped_us(), 0);
    }
}

/// Counts what the game sees of the E key, the take button and a GUI button, per game frame.
class InputCounter final : public Component {
    ST_COMPONENT(InputCounter)
public:
    static constexpr GuiRect button_rect{0, 0, 128, 72};  // the top left tenth of the screen
    int game_frames = 0, key_presses = 0, button_presses = 0, taps = 0;

    void update() override {
        ++game_frames;
        const Input& input = *scene().services().input;
        if (input.key_went_down(Key::E)) ++key_presses;
        if (input.button_went_down(Button::Fire3)) ++button_presses;
    }
    void onGUI() override {
        if (scene().services().gui->button(button_rect, {"take"})) ++taps;
    }
};

class FrameLoopInput : public EngineFixture {
protected:
    FrameLoopInput() : loop(*engine) {
        counter = scene().create("Counter").add<InputCounter>();
        loop.gather_events = [this] {
            if (device_events) device_events(engine->input());
            device_events = nullptr;
        };
        loop.displayed_frame(0);
        loop.displayed_frame(16667);  // the button is drawn: taps can find it from now on
    }
    /// A displayed frame after `elapsed_us`, whose device events are `feed`; returns the game frames run.
    int display(Microseconds elapsed_us, std::function<void(Input&)> feed = nullptr) {
        device_events = std::move(feed);
        const int before = counter->game_frames;
        loop.displayed_frame(elapsed_us);
        return counter->game_frames - before;
    }

    FrameLoop loop;
    InputCounter* counter = nullptr;
    std::function<void(Input&)> device_events;
};

void press_e(Input& input) { input.set_key(Key::E, true); }
void release_e(Input& input) { input.set_key(Key::E, false); }
void click_e(Input& input) {  // pressed and released between two displayed frames
    input.set_key(Key::E, true);
    input.set_key(Key::E, false);
}

TEST_F(FrameLoopInput, AKeyPressCountsInExactlyOneGameFrame) {
    ASSERT_EQ(display(50000, press_e), 3) << "a slow displayed frame runs three game frames";
    EXPECT_EQ(counter->key_presses, 1);
    EXPECT_EQ(counter->button_presses, 1) << "E is the take button";
    display(16667, release_e);

    ASSERT_EQ(display(1000, click_e), 0) << "a fast displayed frame runs none";
    EXPECT_EQ(counter->key_presses, 1) << "not seen before a game frame runs";
    ASSERT_EQ(display(50000), 3);
    EXPECT_EQ(counter->key_presses, 2) << "the click is kept for the next game frame, and seen once";
    EXPECT_EQ(counter->button_presses, 2);

    ASSERT_EQ(display(1000, press_e), 0);
    ASSERT_EQ(display(1000), 0);
    ASSERT_EQ(display(16667), 1);
    EXPECT_EQ(counter->key_presses, 3);
    EXPECT_TRUE(engine->input().key_held(Key::E));
    ASSERT_EQ(display(50000), 3);
    EXPECT_EQ(counter->key_presses, 3) << "held is not pressed again";
}

TEST_F(FrameLoopInput, ATapIsHandledOnce) {
    auto tap = [this](Input& input) { push_tap(input, engine->services().screen, 0.05f, 0.05f); };
    ASSERT_EQ(display(50000, tap), 3);
    EXPECT_EQ(counter->taps, 1);
    ASSERT_EQ(display(1000, tap), 0);
    EXPECT_EQ(counter->taps, 1);
    ASSERT_EQ(display(50000), 3);
    EXPECT_EQ(counter->taps, 2);
    ASSERT_EQ(display(2000000, tap), FixedStep::default_most_per_display) << "a stall";
    EXPECT_EQ(counter->taps, 3);
}

TEST_F(FrameLoopInput, DrawsOncePerDisplayedFrameWithTheBlendOfTheStep) {
    std::vector<float> blends;
    loop.draw = [&](const PoseHistory& poses) { blends.push_back(poses.blend()); };
    display(8333);
    display(8333);
    display(50000);
    display(2000000);
    ASSERT_EQ(blends.size(), 4u);
    EXPECT_NEAR(blends[0], 0.5f, 0.01f);
    EXPECT_NEAR(blends[1], 0.0f, 0.01f);
    EXPECT_EQ(loop.stats().displayed_frames, 6);
    EXPECT_EQ(loop.stats().game_frames, counter->game_frames);
    EXPECT_GT(loop.stats().dropped_us, 1900000);
}

/// The poses of a list's entries, drawn between two game frames.
class PoseHistoryTest : public EngineFixture {
protected:
    MeshRenderer& add_mesh(const glm::vec3& at) {
        SceneObject& o = scene().create("Mesh");
        o.set_position(at);
        return *o.add<MeshRenderer>();
    }
    const RenderLists& lists() { return engine->services().render; }
    size_t slot_of(const MeshRenderer& r) {
        for (size_t i = 0; i < lists().meshes.size(); ++i)
            if (lists().meshes[i] == &r) return i;
        ADD_FAILURE() << "not listed";
        return 0;
    }
};

TEST_F(PoseHistoryTest, DrawsBetweenTheFrameBeforeAndNow) {
    MeshRenderer& walker = add_mesh({0, 0, 0});
    MeshRenderer& still = add_mesh({5, 0, 5});
    run_frames(1);
    PoseHistory poses;
    poses.capture(lists());
    walker.object().set_position({1, 0, 0});
    walker.object().rotate_yaw(40);
    walker.object().set_local_scale(glm::vec3(3.0f));
    poses.set_blend(0.25f);

    const DrawnPose p = poses.mesh(slot_of(walker), walker);
    EXPECT_NEAR(p.position.x, 0.25f, 1e-5f);
    EXPECT_NEAR(glm::degrees(glm::angle(p.rotation)), 10.0f, 0.01f);
    EXPECT_NEAR(p.scale.x, 1.5f, 1e-5f);
    EXPECT_NEAR(poses.mesh(slot_of(still), still).position.x, 5.0f, 1e-5f);

    poses.set_blend(1.0f);
    EXPECT_NEAR(poses.mesh(slot_of(walker), walker).position.x, 1.0f, 1e-5f);
    poses.set_blend(0.0f);
    EXPECT_NEAR(poses.mesh(slot_of(walker), walker).position.x, 0.0f, 1e-5f);
}

TEST_F(PoseHistoryTest, DrawsWhatItDoesNotKnowOrWhatJumpedWhereItIsNow) {
    MeshRenderer& a = add_mesh({0, 0, 0});
    MeshRenderer& b = add_mesh({10, 0, 0});
    MeshRenderer& teleported = add_mesh({20, 0, 0});
    MeshRenderer& cut = add_mesh({30, 0, 0});
    MeshRenderer& mover = add_mesh({40, 0, 0});
    run_frames(1);
    PoseHistory poses;
    poses.capture(lists());
    poses.set_blend(0.5f);

    teleported.object().set_position({60, 0, 0});
    cut.object().rotate_yaw(120);
    EXPECT_EQ(poses.mesh(slot_of(teleported), teleported).position.x, 60.0f) << "a teleport is not smeared";
    EXPECT_NEAR(glm::degrees(glm::angle(poses.mesh(slot_of(cut), cut).rotation)), 120.0f, 0.01f) << "a camera cut";

    // `a` goes: the last entry takes its place in the list, and is not blended from a's pose there.
    mover.object().set_position({1, 0, 0});
    scene().destroy(a.object());
    ASSERT_EQ(slot_of(mover), 0u);
    EXPECT_EQ(poses.mesh(slot_of(mover), mover).position.x, 1.0f);
    b.object().set_position({11, 0, 0});
    EXPECT_NEAR(poses.mesh(slot_of(b), b).position.x, 10.5f, 1e-5f) << "an entry that kept its place";
    MeshRenderer& newcomer = add_mesh({41, 0, 0});
    run_frames(1);
    ASSERT_EQ(slot_of(newcomer), 4u);
    EXPECT_EQ(poses.mesh(slot_of(newcomer), newcomer).position.x, 41.0f) << "new since the capture";

    poses.clear();
    EXPECT_EQ(poses.mesh(slot_of(b), b).position.x, 11.0f);
}

}  // namespace
}  // namespace st::test
