/*
 * Turns SDL events into calls on Input, one event at a time. The constructor starts SDL's
 * controller subsystem if needed and opens the pads already connected, as SDL reports sticks and
 * buttons of opened controllers only; feed then sorts each event by type. Mouse and fingers end up
 * as the same pointer events in pixels, and the finger map carries a touch's number from its down
 * to its up.
 */
#include "platform/input/sdl_input.hpp"

#include <SDL.h>

#include "platform/scene/engine_services.hpp"
#include "platform/input/input.hpp"

namespace st {
namespace {

// Writes `out` only when it returns true, so a caller must not read it after false.
bool key_of(SDL_Keycode code, Key& out) {
    switch (code) {
        case SDLK_UP: out = Key::Up; return true;
        case SDLK_DOWN: out = Key::Down; return true;
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_LSHIFT: out = Key::LeftShift; return true;
        case SDLK_LCTRL: out = Key::LeftCtrl; return true;
        case SDLK_RCTRL: out = Key::RightCtrl; return true;
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_ESCAPE: out = Key::Escape; return true;
        case SDLK_F11: out = Key::F11; return true;
        default:
            if (code >= SDLK_a && code <= SDLK_z) {
                // Needs Key::A to Key::Z to stay consecutive and in alphabetical order: SDLK_d
                // lies 3 past SDLK_a, which gives Key::D.
                out = static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
                return true;
            }
            return false;
    }
}

}  // namespace

SdlInput::SdlInput() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) SDL_GameControllerOpen(i);
}

SdlInput::~SdlInput() = default;

bool SdlInput::feed(const SDL_Event& e, Input& input, const Screen& screen, float scale) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            // Auto-repeat counts as input but is not passed on, so holding a key makes one press.
            // A first press of an unmapped key returns false.
            if (e.key.repeat || !key_of(e.key.keysym.sym, key)) return e.key.repeat != 0;
            input.set_key(key, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as a mouse with this id; without the test one touch would
            // arrive both as pointer 0 and as a finger.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;  // fingers come below
            input.push_pointer({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up, 0,
                                static_cast<float>(e.button.x) * scale, static_cast<float>(e.button.y) * scale});
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            input.push_pointer({PointerEvent::Type::Move, 0, static_cast<float>(e.motion.x) * scale,
                                static_cast<float>(e.motion.y) * scale});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Fingers come in fractions of the window.
            const long long id = static_cast<long long>(e.tfinger.fingerId);
            // Numbers are not reused: after fingers 1 and 2 lift, the next touch is 3.
            if (e.type == SDL_FINGERDOWN) finger_pointers_[id] = next_finger_pointer_++;
            auto it = finger_pointers_.find(id);
            // A move or lift without a known down has no pointer number and is dropped.
            if (it == finger_pointers_.end()) return true;
            const PointerEvent::Type type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                                            : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                                     : PointerEvent::Type::Move;
            // Already in pixels, so `scale` is not applied: x 0.5 on a width of 1920 gives 960.
            input.push_pointer({type, it->second, e.tfinger.x * static_cast<float>(screen.width),
                                e.tfinger.y * static_cast<float>(screen.height)});
            // Erased only after the push, which still reads the number through `it`.
            if (type == PointerEvent::Type::Up) finger_pointers_.erase(it);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index, as SDL_GameControllerOpen expects, not an
            // instance id.
            SDL_GameControllerOpen(e.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const float v = static_cast<float>(e.caxis.value) / 32767.0f;
            // SDL's stick y grows downwards; "Vertical" is positive forwards.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) input.set_gamepad_axis(Axis::Horizontal, v);
            // Stick fully forward reads -32767, so v is -1 and Vertical gets 1.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) input.set_gamepad_axis(Axis::Vertical, -v);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: input.set_button(Button::Fire3, down, ButtonSource::Gamepad); break;
                case SDL_CONTROLLER_BUTTON_B: input.set_button(Button::Fire2, down, ButtonSource::Gamepad); break;
                case SDL_CONTROLLER_BUTTON_START: input.set_button(Button::Start, down, ButtonSource::Gamepad); break;
                default: break;
            }
            return true;
        }
        default: return false;
    }
}

}  // namespace st
