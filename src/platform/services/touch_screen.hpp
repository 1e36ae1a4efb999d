// Whether the game is played by touch on this device, when the command line does not say
// (--touch yes|no).
//
// One file per platform implements it: touch_screen_desktop.cpp answers no (the mouse works the
// touch controls as a finger does, and the keyboard is there); on Android the answer is yes: a
// phone or tablet has a touch screen and, as a rule, nothing else (see docs/android.md).
#pragma once

namespace st {

bool device_plays_by_touch();

}  // namespace st
