// Keys, buttons and the named axes, as the game reads them once per frame. Every source (SDL's
// events, a gamepad, the script) feeds the same calls, so a scripted run is a real run.
//
// "Went down in this frame" is true in exactly one frame per press, even while paused; "held" is
// true for every frame the key is down. The axes "Horizontal" and "Vertical" come from WASD and
// a gamepad stick, never from the arrow keys, which are keys of their own.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace st {

/// A mouse button or a finger, in screen pixels with y growing downwards.
struct PointerEvent {
    enum class Type : uint8_t { Down, Move, Up } type = Type::Down;
    int pointer = 0;  // 0 the mouse; fingers count from 1 in the order they touched
    float x = 0, y = 0;
};

enum class Key : uint8_t {
    Up, Down, Left, Right, LeftShift, LeftCtrl, RightCtrl, Space, Escape, F11,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Count
};
enum class Axis : uint8_t { Horizontal, Vertical, Count };
enum class Button : uint8_t { Fire2, Fire3, Count };

std::optional<Key> key_from_name(std::string_view name);
std::optional<Axis> axis_from_name(std::string_view name);
std::optional<Button> button_from_name(std::string_view name);

class Input {
public:
    // Feeding: called between frames or at the start of one, before the game reads.
    void set_key(Key key, bool down);
    void set_button(Button button, bool down);
    /// The value the game reads, held until changed (the script's axis command; a gamepad stick).
    void set_axis(Axis axis, float value);

    /// A pointer went down, moved or went up: the GUI and the touch controls read these.
    void push_pointer(const PointerEvent& event) { pointer_events_.push_back(event); }

    /// Starts frame `frame_index`: presses fed from now on count as this frame's.
    void begin_frame(int64_t frame_index) {
        frame_ = frame_index;
        pointer_events_.clear();  // keeps its capacity
    }

    // Reading.
    bool key_held(Key key) const { return keys_[index(key)].held; }
    bool key_went_down(Key key) const { return keys_[index(key)].down_frame == frame_; }
    bool button_held(Button b) const { return buttons_[index(b)].held; }
    bool button_went_down(Button b) const { return buttons_[index(b)].down_frame == frame_; }
    float axis(Axis a) const { return axes_[index(a)]; }
    float axis(std::string_view name) const;
    bool button_went_down(std::string_view name) const;
    /// This frame's pointer events, in the order they happened.
    const std::vector<PointerEvent>& pointer_events() const { return pointer_events_; }

private:
    struct State {
        bool held = false;
        int64_t down_frame = -1;
    };
    template <class E>
    static size_t index(E e) { return static_cast<size_t>(e); }
    std::array<State, static_cast<size_t>(Key::Count)> keys_{};
    std::array<State, static_cast<size_t>(Button::Count)> buttons_{};
    std::array<float, static_cast<size_t>(Axis::Count)> axes_{};
    std::vector<PointerEvent> pointer_events_;
    int64_t frame_ = 0;
};

}  // namespace st
