// The countdown to the next mission as the HUD shows it, and when it may be tapped.
#pragma once
#include <string>

namespace st {

/// "mm:ss" for the time left, rounded up to whole seconds, each part at least two digits:
/// 03:20 for 200 s, 00:01 for 0.2 s, 00:00 for nothing left (or less). Short enough never to
/// leave the string's own storage.
std::string countdown_text(float seconds_left);

/// The countdown is a button (a tap opens the video offer) while time is left, the controls are
/// not locked and the step counter is odd (-1, before the first mission, counts as odd).
constexpr bool countdown_is_button(float seconds_left, bool autopilot, int levelAll) {
    return seconds_left > 0 && !autopilot && levelAll % 2 != 0;
}

/// The button's text is red in odd whole seconds of game time and white in even ones.
bool countdown_flashes_red(double game_time_s);

}  // namespace st
