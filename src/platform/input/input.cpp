/*
 * Collects key, button, axis and pointer input and hands it out frame by frame. Setters mark a
 * press as pending and begin_frame stamps it with the frame's number, so a key pressed and
 * released between two frames still leaves its mark. Each axis holds separate values from keys,
 * gamepad and script; advance moves the key value over time and axis picks the strongest.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <cmath>

namespace st {

std::optional<Key> key_from_name(std::string_view name) {
    static constexpr std::pair<std::string_view, Key> named[] = {
        {"Up", Key::Up},           {"Down", Key::Down},           {"Left", Key::Left},
        {"Right", Key::Right},     {"LeftShift", Key::LeftShift}, {"LeftCtrl", Key::LeftCtrl},
        {"RightCtrl", Key::RightCtrl}, {"Space", Key::Space},     {"Escape", Key::Escape},
        {"F11", Key::F11},
    };
    for (auto [n, k] : named)
        if (n == name) return k;
    // Letters count from A, so "D" is Key::A + 3; this needs Key to list A to Z in order without
    // gaps. Lower case is not matched.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'A'));
    return std::nullopt;
}

std::optional<Axis> axis_from_name(std::string_view name) {
    if (name == "Horizontal") return Axis::Horizontal;
    if (name == "Vertical") return Axis::Vertical;
    return std::nullopt;
}

std::optional<Button> button_from_name(std::string_view name) {
    if (name == "Fire2") return Button::Fire2;
    if (name == "Fire3") return Button::Fire3;
    if (name == "Start") return Button::Start;
    return std::nullopt;
}

void Input::begin_frame(int64_t frame_index) {
    frame_ = frame_index;
    for (KeyState& k : keys_)
        if (k.went_down_pending) k.down_frame = frame_, k.went_down_pending = false;
    for (ButtonState& b : buttons_)
        if (b.went_down_pending) b.down_frame = frame_, b.went_down_pending = false;
    // The pending events become this frame's, and the swap leaves the previous frame's in the
    // pending list, where the clear drops them.
    pointer_events_.swap(pending_pointer_events_);
    pending_pointer_events_.clear();  // both keep their capacity
}

void Input::set_key(Key key, bool down) {
    KeyState& s = keys_[index(key)];
    // A repeated down while the key is held is no new press.
    if (down && !s.held) s.went_down_pending = true;
    s.held = down;
    // The keys behind the two buttons.
    if (key == Key::E) set_button(Button::Fire3, down, ButtonSource::Keyboard);
    if (key == Key::Q) set_button(Button::Fire2, down, ButtonSource::Keyboard);
}

void Input::set_button(Button button, bool down, ButtonSource source) {
    ButtonState& s = buttons_[index(button)];
    const uint8_t bit = static_cast<uint8_t>(source);
    // Each source has its own bit, so when E and another source both hold Fire3, letting go of one
    // leaves it down, and the second to arrive is no new press.
    if (down && s.sources == 0) s.went_down_pending = true;
    s.sources = down ? (s.sources | bit) : (s.sources & ~bit);
}

void Input::set_axis(Axis axis, float value) {
    // NaN would pass through std::clamp unchanged, so non-finite values become 0 first.
    axes_[index(axis)].script = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void Input::set_gamepad_axis(Axis axis, float value) {
    if (!std::isfinite(value) || std::fabs(value) < stick_dead_zone) value = 0;
    axes_[index(axis)].gamepad = std::clamp(value, -1.0f, 1.0f);
}

float Input::key_target(Axis a) const {
    const bool positive = a == Axis::Horizontal ? key_held(Key::D) : key_held(Key::W);
    const bool negative = a == Axis::Horizontal ? key_held(Key::A) : key_held(Key::S);
    // Opposite keys held together cancel to 0.
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

void Input::advance(float unscaled_dt_s) {
    const float step = axis_speed_per_s * std::max(0.0f, unscaled_dt_s);
    for (size_t i = 0; i < axes_.size(); ++i) {
        AxisState& a = axes_[i];
        const float target = key_target(static_cast<Axis>(i));
        // Reversing snaps through zero, so a turn the other way answers at once.
        if (target != 0 && a.smoothed != 0 && (target > 0) != (a.smoothed > 0)) a.smoothed = 0;
        // min and max stop at the target: at 0.9 with a step of 0.2, a held D gives 1, not 1.1.
        // With no key held the target is 0 and the value eases back.
        if (a.smoothed < target) a.smoothed = std::min(target, a.smoothed + step);
        else if (a.smoothed > target) a.smoothed = std::max(target, a.smoothed - step);
    }
}

// Compared by size without sign: keys at 0.5 and gamepad at -0.8 give -0.8. On a tie keys win over
// gamepad, and gamepad over script.
float Input::axis(Axis a) const {
    const AxisState& s = axes_[index(a)];
    float best = s.smoothed;
    for (float v : {s.gamepad, s.script})
        if (std::fabs(v) > std::fabs(best)) best = v;
    return best;
}

float Input::axis(std::string_view name) const {
    auto a = axis_from_name(name);
    return a ? axis(*a) : 0.0f;
}

bool Input::button_went_down(std::string_view name) const {
    auto b = button_from_name(name);
    return b && button_went_down(*b);
}

}  // namespace st
