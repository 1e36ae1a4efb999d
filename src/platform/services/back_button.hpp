// The device's back button: the key that leaves the game, as Escape does on a keyboard.
//
// One file per platform implements it: back_button_desktop.cpp, where Escape is the back button
// and nothing needs setting up; on Android SDL must be asked to hand the back button to the app
// (SDL_HINT_ANDROID_TRAP_BACK_BUTTON, else the system closes the activity on its own), and it
// then arrives as SDLK_AC_BACK (see docs/android.md).
#pragma once

namespace st {

// Called once, before SDL starts.
void prepare_back_button();

// Whether an SDL key code (SDL_Keycode) is the device's back button. The keyboard reader maps it
// to the Escape key, so the game needs no key of its own for it.
bool is_back_button(int sdl_keycode);

}  // namespace st
