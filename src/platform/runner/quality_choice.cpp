#include "platform/runner/quality_choice.hpp"

#include <algorithm>

#include "platform/services/preference_store.hpp"

namespace st {

std::optional<Quality> saved_quality(const PreferenceStore& prefs) {
    if (!prefs.has(quality_preference_key)) return std::nullopt;
    const int value = prefs.get(quality_preference_key);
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
    const auto middle = frames_ms_.begin() + static_cast<std::ptrdiff_t>(frames_ms_.size() / 2);
    std::nth_element(frames_ms_.begin(), middle, frames_ms_.end());
    const double median = *middle;
    frames_ms_ = {};
    return choose_quality(median);
}

}  // namespace st
