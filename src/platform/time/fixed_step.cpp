#include "platform/time/fixed_step.hpp"

#include <algorithm>

namespace st {

FixedStep::FixedStep(int fps, int most_per_display)
    : fps_(fps > 0 ? fps : 60), most_per_display_(std::max(most_per_display, 1)) {}

int FixedStep::advance(Microseconds real_elapsed_us) {
    paid_us_ += std::max<Microseconds>(real_elapsed_us, 0);
    int due = 0;
    while (due < most_per_display_ && start_of(frames_ + due) <= paid_us_) ++due;
    frames_ += due;
    // Still behind after the most a displayed frame may run: let the rest go, so the next
    // displayed frame starts from the frame just run instead of catching up for ever.
    if (start_of(frames_) <= paid_us_) {
        const Microseconds keep = start_of(frames_ - 1);
        dropped_us_ += paid_us_ - keep;
        paid_us_ = keep;
    }
    return due;
}

float FixedStep::blend() const {
    if (frames_ == 0) return 0.0f;
    const Microseconds last = start_of(frames_ - 1), next = start_of(frames_);
    return std::clamp(static_cast<float>(paid_us_ - last) / static_cast<float>(next - last), 0.0f, 1.0f);
}

}  // namespace st
