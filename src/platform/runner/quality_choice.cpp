/*
 * Picks the starting preset from the request, the store or a default, and judges frame times by
 * their median, which a few slow frames hardly move. IntroFrameTimer answers once and then stays
 * silent, while QualityStepDown goes on from stretch to stretch. Both expect one add per frame,
 * with times that move forward.
 */
#include "platform/runner/quality_choice.hpp"

#include <algorithm>

#include "platform/services/preference_store.hpp"

namespace st {

namespace {

// Needs at least one value and reorders the vector. An even count gives the upper middle: 10, 20,
// 30, 40 yields 30.
double median_of(std::vector<double>& values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace

std::optional<Quality> saved_quality(const PreferenceStore& prefs) {
    if (!prefs.has(quality_preference_key)) return std::nullopt;
    const int value = prefs.get(quality_preference_key);
    // A number outside Low to High counts as nothing saved and is never cast.
    if (value < static_cast<int>(Quality::Low) || value > static_cast<int>(Quality::High)) return std::nullopt;
    return static_cast<Quality>(value);
}

QualityStart start_quality(std::optional<Quality> asked, bool asked_auto, bool offscreen, const PreferenceStore& prefs) {
    if (asked) return {*asked, false};
    if (asked_auto) return {Quality::High, true};
    if (const std::optional<Quality> saved = saved_quality(prefs)) return {*saved, false};
    return {Quality::High, !offscreen};
}

std::optional<Quality> IntroFrameTimer::add(double at_s, double frame_ms) {
    if (done_) return std::nullopt;
    if (at_s < from_s) return std::nullopt;
    if (at_s < until_s) {
        frames_ms_.push_back(frame_ms);
        return std::nullopt;
    }
    done_ = true;
    if (frames_ms_.empty()) frames_ms_.push_back(frame_ms);  // one frame spanned the whole window
    const double median = median_of(frames_ms_);
    frames_ms_ = {};
    return choose_quality(median);
}

QualityStepDown::QualityStepDown(Quality current) : current_(current) {
    frames_ms_.reserve(1024);  // a stretch of frames at up to 250 a second, allocated once
}

std::optional<Quality> QualityStepDown::add(double at_s, double frame_ms) {
    if (current_ == Quality::Low) return std::nullopt;
    // The initial -1 opens the first stretch; a time that jumps back drops the frames so far and
    // starts anew.
    if (stretch_began_s_ < 0 || at_s < stretch_began_s_) {
        stretch_began_s_ = at_s;
        frames_ms_.clear();
    }
    if (at_s - stretch_began_s_ < window_s) {
        // Frames beyond the reserved capacity are not recorded, so the vector never reallocates.
        if (frames_ms_.size() < frames_ms_.capacity()) frames_ms_.push_back(frame_ms);
        return std::nullopt;
    }
    if (frames_ms_.empty()) frames_ms_.push_back(frame_ms);  // one frame spanned the whole stretch
    const double median = median_of(frames_ms_);
    // The frame that closes a stretch is also the first of the next.
    stretch_began_s_ = at_s;
    frames_ms_.clear();
    frames_ms_.push_back(frame_ms);
    if (median <= kept_up_to_ms(current_)) return std::nullopt;
    current_ = lower_quality(current_);
    return current_;
}

}  // namespace st
