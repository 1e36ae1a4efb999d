// The fixed game step of a windowed run: real time is paid in, whole game frames of 1/fps s come
// out, so the game advances at the same speed whatever the display manages. Frame n is due once
// n / fps seconds of real time have been paid in (rounded down to whole microseconds, as the
// engine's fixed frames are), so the first frame is due at once.
//
// A displayed frame runs at most `most_per_display` game frames: after a stall the time beyond
// them is dropped (the game slows down for a moment) rather than owed, or a slow machine would
// spiral into ever longer frames. What is left over after the frames due is the blend: how far
// real time has gone from the last game frame towards the next, for drawing between them.
#pragma once
#include <cstdint>

#include "platform/time/clock.hpp"

namespace st {

class FixedStep {
public:
    // Five: a game frame costs well under a millisecond, and five keep the game at full speed
    // down to 12 displayed frames a second (a software renderer under a virtual display).
    static constexpr int default_most_per_display = 5;

    explicit FixedStep(int fps = 60, int most_per_display = default_most_per_display);

    /// Pays in `real_elapsed_us` (negative counts as none) and returns how many game frames are
    /// due now; the caller runs exactly that many.
    int advance(Microseconds real_elapsed_us);

    /// 0..1: how far real time is from the last game frame due towards the next.
    float blend() const;
    int64_t frames() const { return frames_; }         // game frames handed out so far
    Microseconds dropped_us() const { return dropped_us_; }  // real time let go after stalls

private:
    Microseconds start_of(int64_t frame) const { return frame * 1000000 / fps_; }

    int fps_;
    int most_per_display_;
    int64_t frames_ = 0;
    Microseconds paid_us_ = 0;  // real time paid in, less what was dropped
    Microseconds dropped_us_ = 0;
};

}  // namespace st
