// Keys, buttons and the named axes, as the game reads them once per frame. Every source (SDL's
// keyboard and game controllers, the script) feeds the same calls, so a scripted run is a real run.
//
// - "Went down in this frame" is true in exactly one frame per press, even while paused; "held" is
//   true for every frame the key is down.
// - The axes "Horizontal" and "Vertical" come from WASD (smoothed: they glide towards the keys'
//   value at 3 a second and snap to 0 when the direction reverses, as players expect), from a
//   game controller's left stick (as read, past a small dead zone), and from the script's `axis`
//   command (held until changed). The axis reads the source of greatest magnitude. The arrow keys
//   never feed the axes: they are keys of their own.
// - The buttons: "Fire3" (the take action) is the E key or a controller's south face button (A on
//   an Xbox pad); "Fire2" (the erase action) is the Q key or the east face button (B).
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
enum class Button : uint8_t { Fire2, Fire3, Start, Count };  // Start: a game controller's start (menu) button
/// Where a button press comes from; a button is held while any source holds it.
enum class ButtonSource : uint8_t { Keyboard = 1, Gamepad = 2, Script = 4 };

std::optional<Key> key_from_name(std::string_view name);
std::optional<Axis> axis_from_name(std::string_view name);
std::optional<Button> button_from_name(std::string_view name);

class Input {
public:
    static constexpr float axis_speed_per_s = 3.0f;  // how fast WASD moves an axis
    static constexpr float stick_dead_zone = 0.15f;

    // Feeding: between frames or at the start of one, before the game reads.
    void set_key(Key key, bool down);
    void set_button(Button button, bool down, ButtonSource source = ButtonSource::Script);
    /// The script's axis value: read as it is, held until changed.
    void set_axis(Axis axis, float value);
    /// A game controller's stick on an axis, -1..1 (the dead zone is applied here).
    void set_gamepad_axis(Axis axis, float value);
    /// A pointer went down, moved or went up: the GUI and the touch controls read these.
    void push_pointer(const PointerEvent& event) { pending_pointer_events_.push_back(event); }

    /// Starts frame `frame_index`: what was fed since the last frame began counts as this frame's
    /// (a key pressed and released in between still went down in this frame).
    void begin_frame(int64_t frame_index);
    /// Moves the smoothed axes on by `unscaled_dt_s` of real time (input glides also while paused).
    void advance(float unscaled_dt_s);

    // Reading.
    bool key_held(Key key) const { return keys_[index(key)].held; }
    bool key_went_down(Key key) const { return keys_[index(key)].down_frame == frame_; }
    bool button_held(Button b) const { return buttons_[index(b)].sources != 0; }
    bool button_went_down(Button b) const { return buttons_[index(b)].down_frame == frame_; }
    float axis(Axis a) const;
    float axis(std::string_view name) const;
    bool button_went_down(std::string_view name) const;
    /// This frame's pointer events, in the order they happened.
    const std::vector<PointerEvent>& pointer_events() const { return pointer_events_; }

private:
    struct KeyState {
        bool held = false;
        bool went_down_pending = false;  // pressed since the last frame began
        int64_t down_frame = -1;
    };
    struct ButtonState {
        uint8_t sources = 0;  // ButtonSource bits
        bool went_down_pending = false;
        int64_t down_frame = -1;
    };
    struct AxisState {
        float smoothed = 0;   // from the keys
        float gamepad = 0;
        float script = 0;
    };
    template <class E>
    static size_t index(E e) { return static_cast<size_t>(e); }
    float key_target(Axis a) const;

    std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
    std::array<ButtonState, static_cast<size_t>(Button::Count)> buttons_{};
    std::array<AxisState, static_cast<size_t>(Axis::Count)> axes_{};
    std::vector<PointerEvent> pointer_events_, pending_pointer_events_;
    int64_t frame_ = -1;
};

}  // namespace st
