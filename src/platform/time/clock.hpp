// The engine's clock. All time is kept in integer microseconds so that 60 frames and 50 physics
// steps a second never drift apart; seconds as floats exist only at the edges the game reads.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>

namespace st {

using Microseconds = int64_t;

constexpr Microseconds seconds_to_us(double seconds) { return static_cast<Microseconds>(std::llround(seconds * 1e6)); }
constexpr double us_to_seconds(Microseconds us) { return static_cast<double>(us) / 1e6; }

class Clock {
public:
    static constexpr Microseconds fixed_step_us = 20000;  // the physics step: 0.02 s, 50 Hz

    /// "Now" in game time: a physics step's own time inside the step, the frame's elsewhere.
    Microseconds now_us() const { return in_physics_step_ ? physics_us_ : game_us_; }
    double now_s() const { return us_to_seconds(now_us()); }
    /// The frame time: the step's length inside a physics step, 0 at time scale 0.
    Microseconds delta_us() const { return in_physics_step_ ? fixed_step_us : game_delta_us_; }
    float delta_s() const { return static_cast<float>(us_to_seconds(delta_us())); }

    Microseconds game_us() const { return game_us_; }
    Microseconds unscaled_us() const { return unscaled_us_; }
    Microseconds unscaled_delta_us() const { return unscaled_delta_us_; }
    double unscaled_s() const { return us_to_seconds(unscaled_us_); }
    int64_t frame_index() const { return frame_index_; }
    int64_t physics_steps() const { return physics_steps_; }
    bool in_physics_step() const { return in_physics_step_; }

    float time_scale() const { return time_scale_; }
    /// Negative scales are refused (clamped to 0): time never runs backwards.
    void set_time_scale(float scale) {
        const float clamped = scale > 0 && std::isfinite(scale) ? scale : 0.0f;
        if (clamped == time_scale_) return;
        time_scale_ = clamped;
        if (on_time_scale_changed) on_time_scale_changed(time_scale_);
    }
    std::function<void(float)> on_time_scale_changed;  // the trace's hook

    /// Starts a new frame that lasts `unscaled_delta` of real (or fixed) time.
    void begin_frame(Microseconds unscaled_delta) {
        if (started_) ++frame_index_;
        started_ = true;
        unscaled_delta_us_ = unscaled_delta;
        unscaled_us_ += unscaled_delta;
        game_delta_us_ = static_cast<Microseconds>(std::llround(static_cast<double>(unscaled_delta) * time_scale_));
        game_us_ += game_delta_us_;
    }

    /// True while a physics step is due; each call that answers true enters that step.
    bool enter_next_physics_step() {
        if (physics_us_ + fixed_step_us > game_us_) return false;
        physics_us_ += fixed_step_us;
        ++physics_steps_;
        in_physics_step_ = true;
        return true;
    }
    void leave_physics_step() { in_physics_step_ = false; }

private:
    Microseconds unscaled_us_ = 0, unscaled_delta_us_ = 0;
    Microseconds game_us_ = 0, game_delta_us_ = 0;
    Microseconds physics_us_ = 0;
    int64_t frame_index_ = 0, physics_steps_ = 0;
    float time_scale_ = 1.0f;
    bool in_physics_step_ = false;
    bool started_ = false;
};

}  // namespace st
