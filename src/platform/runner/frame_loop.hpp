// The windowed run's loop, one displayed frame at a time. The game runs fixed frames of 1/fps s
// whatever the display manages, so it walks and counts at the same speed at 20 displayed frames a
// second as at 60; the display draws once per displayed frame, between the last two game frames.
//
// One displayed frame:
//   1. the device's events are gathered, once: a key pressed or a tap made now is taken by the
//      next game frame that begins (this displayed frame's first, or a later displayed frame's
//      if none is due yet), so it goes down in exactly one game frame however many run
//   2. the game frames due by now run (none, one or several; at most a few, see FixedStep), each
//      a whole engine frame: input, physics, updates, routines, animation, late updates, GUI pass
//   3. the frame is drawn once and shown with one swap; what moves is drawn part of the way from
//      its pose in the game frame before the last towards the last (PoseHistory)
//
// An offscreen run shows one game frame per displayed frame at the fixed frame time, drawn as it
// is, so a script gives the same run and the same pictures every time.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/render/pose_history.hpp"
#include "platform/time/fixed_step.hpp"

namespace st {

class Engine;
class GlRenderer;

struct FrameLoopStats {
    int64_t displayed_frames = 0;
    int64_t game_frames = 0;
    Microseconds dropped_us = 0;  // real time let go after stalls
};

class FrameLoop {
public:
    explicit FrameLoop(Engine& engine, int most_game_frames_per_display = FixedStep::default_most_per_display);

    /// Takes the device's events into the engine's input: once per displayed frame.
    std::function<void()> gather_events;
    /// Draws the frame and shows it with one swap: once per displayed frame, after the game frames.
    std::function<void(const PoseHistory& poses)> draw;

    /// A displayed frame `real_elapsed_us` of real time after the one before.
    void displayed_frame(Microseconds real_elapsed_us);
    /// A displayed frame of exactly one game frame of the fixed frame time, drawn without blending.
    void fixed_displayed_frame();

    const FrameLoopStats& stats() const { return stats_; }

private:
    void run_game_frame(bool last_before_drawing);
    void finish(float blend);

    Engine& engine_;
    FixedStep step_;
    PoseHistory poses_;
    FrameLoopStats stats_;
};

/// The windowed run's drawing: the scene between its last two game frames, the last GUI pass's
/// drawing over it, then present() (the one swap).
void draw_displayed_frame(GlRenderer& renderer, Engine& engine, const PoseHistory& poses);

}  // namespace st
