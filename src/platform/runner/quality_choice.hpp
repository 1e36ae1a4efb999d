// Which quality preset a run draws with, and the measure of the intro that chooses one.
//
// A run asked for a preset (--quality low|medium|high) draws with it and keeps nothing. Otherwise
// the preset kept under quality_preference_key is used; when there is none (the first run) or
// --quality auto asks for it, a window draws the intro at high, its frames are timed, and the
// preset chosen from their median is used from then on and kept. A part of the city can cost more
// than the intro: while a window draws with a chosen or kept preset, its frames go on being
// watched, and a preset the machine does not hold is stepped down (QualityStepDown). An offscreen
// run with nothing asked draws at high and measures nothing, so that a script gives the same
// pictures on every machine.
#pragma once
#include <optional>
#include <vector>

#include "platform/render/quality.hpp"

namespace st {

class PreferenceStore;

struct QualityStart {
    Quality preset = Quality::High;
    bool measure = false;  // time the intro and choose
};

QualityStart start_quality(std::optional<Quality> asked, bool asked_auto, bool offscreen, const PreferenceStore& prefs);

/// The preset kept in the store, if the value there is one.
std::optional<Quality> saved_quality(const PreferenceStore& prefs);

/// Times the frames of the intro and chooses the preset from their median.
class IntroFrameTimer {
public:
    // Frames from here on count (loading and the first textures are done) ...
    static constexpr double from_s = 1.0;
    // ... until here (the intro's fly-over is still on): unscaled seconds since the run began.
    static constexpr double until_s = 6.0;

    /// A frame that began at `at_s` and took `frame_ms` of real time. Returns the preset once: with
    /// the first frame that begins at until_s or later.
    std::optional<Quality> add(double at_s, double frame_ms);
    bool done() const { return done_; }

private:
    std::vector<double> frames_ms_;
    bool done_ = false;
};

/// Watches the frames of a window drawn with a preset that was chosen, not asked for: when the
/// median of a stretch of window_s seconds is longer than the preset keeps (kept_up_to_ms), it
/// steps one preset down. Never up within a run: the machine showed it could not hold the
/// higher one, and going back and forth would show the child a picture that keeps changing.
class QualityStepDown {
public:
    static constexpr double window_s = 4.0;

    explicit QualityStepDown(Quality current);
    /// A frame that began at `at_s` (unscaled seconds) and took `frame_ms`. Returns the preset
    /// to draw with when it steps down.
    std::optional<Quality> add(double at_s, double frame_ms);

private:
    Quality current_;
    double stretch_began_s_ = -1;
    std::vector<double> frames_ms_;  // of the stretch so far
};

}  // namespace st
