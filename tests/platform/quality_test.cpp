// The quality presets: the choice from the intro's frame times, what a run starts with (asked,
// kept, or measured), and that the presets step down in cost.
#include <gtest/gtest.h>

#include <limits>

#include "platform/render/quality.hpp"
#include "platform/runner/quality_choice.hpp"
#include "platform/services/preference_store.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

// Checks how a run arrives at its quality preset and how it may later lose one. A median frame
// time maps to a preset through choose_quality, and start_quality decides whether a run takes an
// asked or kept preset or measures one. IntroFrameTimer collects the frames for that measurement
// and answers once; QualityStepDown then watches later frames and only lowers the preset. Time is
// simulated throughout: the tests pass in both the clock and the frame length, so results do not
// depend on the machine.
TEST(QualityChoice, TheMedianFrameAtHighPicksThePreset) {
    // The rows bracket the two limits: High still holds at 17.5 ms and is gone at 18.0, Medium
    // holds at 35.0 and is gone at 35.5. NaN fails every ordered comparison, so it needs an answer
    // of its own, and that is Medium.
    const struct {
        double median_ms;
        Quality expected;
    } cases[] = {
        {4.0, Quality::High},    {16.7, Quality::High},   {17.5, Quality::High},  // 60 a second, on the beat
        {18.0, Quality::Medium}, {20.0, Quality::Medium}, {33.3, Quality::Medium}, {35.0, Quality::Medium},
        {35.5, Quality::Low},    {125.0, Quality::Low},   {5000.0, Quality::Low},
        {std::numeric_limits<double>::quiet_NaN(), Quality::Medium},  // nothing measured
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.median_ms);
        EXPECT_EQ(choose_quality(c.median_ms), c.expected);
    }
}

TEST(QualityChoice, NamesReadBackAndNothingElseIsAPreset) {
    for (Quality q : {Quality::Low, Quality::Medium, Quality::High}) EXPECT_EQ(parse_quality(quality_name(q)), q);
    // Matching is exact: case and a trailing space both count. "auto" is refused too, because it
    // asks for a measurement and reaches start_quality as a separate flag.
    for (const char* wrong : {"", "auto", "High", "ultra", "low "}) EXPECT_FALSE(parse_quality(wrong)) << wrong;
}

TEST(QualityChoice, EachPresetDrawsLessThanTheOneAbove) {
    const QualitySettings high = quality_settings(Quality::High), medium = quality_settings(Quality::Medium),
                          low = quality_settings(Quality::Low);
    // A draw distance of zero or less means no limit, so it is turned into a huge number before
    // comparing; taken raw, an unlimited preset would look like the shortest reach.
    auto reach = [](const QualitySettings& q) { return q.draw_distance_m > 0 ? q.draw_distance_m : 1e9f; };
    for (const auto& [finer, coarser] : {std::pair{high, medium}, std::pair{medium, low}}) {
        EXPECT_GE(finer.msaa_samples, coarser.msaa_samples);
        EXPECT_GE(finer.shadow_map_px, coarser.shadow_map_px);
        EXPECT_GE(finer.shadow_taps, coarser.shadow_taps);
        EXPECT_GE(finer.shadow_distance_m, coarser.shadow_distance_m);
        EXPECT_GE(reach(finer), reach(coarser));
        EXPECT_GE(finer.resolution_scale, coarser.resolution_scale);
        // This limit runs the other way: a larger minimum size leaves more objects out, so the
        // coarser preset has the larger value.
        EXPECT_LE(finer.min_object_px, coarser.min_object_px);
    }
    for (const QualitySettings& q : {high, medium, low}) {
        // The accepted tap counts are the squares of 1, 2 and 3.
        EXPECT_TRUE(q.shadow_taps == 1 || q.shadow_taps == 4 || q.shadow_taps == 9);
        EXPECT_GT(q.resolution_scale, 0.25f);
        EXPECT_LE(q.resolution_scale, 1.0f);
    }
}

TEST(QualityChoice, ARunStartsWithWhatWasAskedElseWhatWasKeptElseItMeasures) {
    // Declared before the stores, so it is destroyed after them.
    TempDir dir;
    PreferenceStore empty(dir.path() / "empty.json");
    PreferenceStore kept(dir.path() / "kept.json");
    kept.set(quality_preference_key, static_cast<int>(Quality::Low));
    PreferenceStore damaged(dir.path() / "damaged.json");
    damaged.set(quality_preference_key, 7);  // no preset: measured again

    const struct {
        const char* label;
        std::optional<Quality> asked;
        bool asked_auto, offscreen;
        // Only a reference, so the stores must outlive the table.
        const PreferenceStore& prefs;
        Quality preset;
        bool measure;
    } cases[] = {
        {"first run in a window", std::nullopt, false, false, empty, Quality::High, true},
        {"first run offscreen: the same pictures everywhere", std::nullopt, false, true, empty, Quality::High, false},
        {"the kept preset", std::nullopt, false, false, kept, Quality::Low, false},
        {"the kept preset offscreen", std::nullopt, false, true, kept, Quality::Low, false},
        {"a kept value that is no preset", std::nullopt, false, false, damaged, Quality::High, true},
        {"asked beats kept", Quality::Medium, false, false, kept, Quality::Medium, false},
        {"asked offscreen", Quality::Low, false, true, empty, Quality::Low, false},
        {"auto measures again", std::nullopt, true, false, kept, Quality::High, true},
        {"auto offscreen measures too", std::nullopt, true, true, kept, Quality::High, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QualityStart start = start_quality(c.asked, c.asked_auto, c.offscreen, c.prefs);
        EXPECT_EQ(start.preset, c.preset);
        EXPECT_EQ(start.measure, c.measure);
    }
    // Checked after the loop: the two auto rows measured again, yet the kept preset is still
    // there.
    EXPECT_EQ(saved_quality(kept), Quality::Low);
    EXPECT_FALSE(saved_quality(damaged));
    EXPECT_FALSE(saved_quality(empty));
}

TEST(IntroFrameTimer, ChoosesOnceFromTheMedianOfTheIntrosFrames) {
    IntroFrameTimer timer;
    // Loading: slow frames before the window opens do not count.
    EXPECT_FALSE(timer.add(0.0, 900.0));
    EXPECT_FALSE(timer.add(0.5, 300.0));
    // The intro: mostly 30 ms frames, with a few stalls that the median ignores.
    double t = IntroFrameTimer::from_s;
    // The clock moves 30 ms a frame whatever length is reported. With every tenth frame at 250 ms
    // the mean would be about 52 ms and give Low, while the median stays 30 ms and gives Medium.
    for (int i = 0; t < IntroFrameTimer::until_s; ++i, t += 0.03)
        EXPECT_FALSE(timer.add(t, i % 10 == 0 ? 250.0 : 30.0));
    // The first frame at until_s closes the window and carries the answer; the frames before it
    // return nothing.
    EXPECT_EQ(timer.add(IntroFrameTimer::until_s, 30.0), Quality::Medium);
    EXPECT_TRUE(timer.done());
    EXPECT_FALSE(timer.add(IntroFrameTimer::until_s + 1.0, 5.0)) << "chosen once";
}

TEST(IntroFrameTimer, OneFrameLongerThanTheWholeIntroStillChooses) {
    IntroFrameTimer timer;
    EXPECT_FALSE(timer.add(0.0, 8000.0));
    // No frame fell inside the window, yet the answer is Low, not the Medium given for no
    // measurement, so the long frame itself was counted.
    EXPECT_EQ(timer.add(8.0, 8000.0), Quality::Low);
}


// Frames of a run after the choice: `ms` per frame for `seconds`, from `at_s` on. Returns every
// preset the watch steps down to, in order.
struct Stretch {
    double seconds, ms;
    double spike_ms = 0;  // every tenth frame takes this long instead, if set
};
std::vector<Quality> steps_for(Quality start, const std::vector<Stretch>& stretches) {
    QualityStepDown watch(start);
    std::vector<Quality> steps;
    // The watch takes over at the moment the intro's choice is made.
    double t = IntroFrameTimer::until_s;
    for (const Stretch& s : stretches) {
        // Measured from the current time, so a last frame that overruns its stretch pushes the
        // next one back.
        const double end = t + s.seconds;
        for (int i = 0; t < end; ++i) {
            const double ms = s.spike_ms > 0 && i % 10 == 0 ? s.spike_ms : s.ms;
            if (const std::optional<Quality> q = watch.add(t, ms)) steps.push_back(*q);
            // The clock advances by the frame's own length, so 20 s at 50 ms is 400 frames. The
            // lengths do not shrink after a step down.
            t += ms / 1000.0;
        }
    }
    return steps;
}

TEST(QualityStepDown, StepsDownOnlyWhenAStretchIsTooSlowForThePreset) {
    using Q = Quality;
    const struct {
        const char* what;
        Q start;
        std::vector<Stretch> run;
        std::vector<Q> steps;
    } cases[] = {
        {"high holding 60 a second", Q::High, {{20, 12}}, {}},
        {"high on a frame held to a 60 Hz display", Q::High, {{20, 16.7}}, {}},
        {"high too slow: medium, which then holds", Q::High, {{20, 22}}, {Q::Medium}},
        {"stalls the median ignores", Q::High, {{20, 12, 250}}, {}},
        {"a calm start, then a busy part of the city", Q::High, {{10, 12}, {10, 21}}, {Q::Medium}},
        {"medium too slow for 30 a second: low", Q::Medium, {{20, 45}}, {Q::Low}},
        {"far too slow at high: medium, then low", Q::High, {{30, 50}}, {Q::Medium, Q::Low}},
        {"low is the floor", Q::Low, {{20, 80}}, {}},
        {"never up again once down", Q::High, {{8, 25}, {20, 5}}, {Q::Medium}},
        {"a short busy moment is not a stretch", Q::High, {{10, 12}, {1, 30}, {10, 12}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(steps_for(c.start, c.run), c.steps);
    }
}

}  // namespace
}  // namespace st::test
