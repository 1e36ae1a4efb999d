// SDL's events onto the engine's input: the keyboard, the mouse and touch fingers as pointers, and
// game controllers (left stick on the axes, south face button "Fire3", east "Fire2", start "Start"). Windowed
// runs call it for every event; the same Input calls serve the script, so both paths agree.
#pragma once
#include <map>

union SDL_Event;

namespace st {

class Input;
struct Screen;

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Feeds one event. `drawable_scale` turns window coordinates into pixels (high-DPI screens).
    /// Returns true when it was an input event.
    bool feed(const SDL_Event& event, Input& input, const Screen& screen, float drawable_scale);

private:
    std::map<long long, int> finger_pointers_;  // SDL finger id -> our pointer number
    int next_finger_pointer_ = 1;
};

}  // namespace st
