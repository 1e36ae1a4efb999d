#include "platform/input/input.hpp"

#include <algorithm>
#include <cmath>

namespace st {

std::optional<Key> key_from_name(std::string_view name) {
    static constexpr std::pair<std::string_view, Key> named[] = {
        {"Up", Key::Up},           {"Down", Key::Down},         {"Left", Key::Left},
        {"Right", Key::Right},     {"LeftShift", Key::LeftShift}, {"LeftCtrl", Key::LeftCtrl},
        {"RightCtrl", Key::RightCtrl}, {"Space", Key::Space},   {"Escape", Key::Escape},
        {"F11", Key::F11},
    };
    for (auto [n, k] : named)
        if (n == name) return k;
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
    return std::nullopt;
}

void Input::set_key(Key key, bool down) {
    State& s = keys_[index(key)];
    if (down && !s.held) s.down_frame = frame_;
    s.held = down;
}

void Input::set_button(Button button, bool down) {
    State& s = buttons_[index(button)];
    if (down && !s.held) s.down_frame = frame_;
    s.held = down;
}

void Input::set_axis(Axis axis, float value) {
    axes_[index(axis)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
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
