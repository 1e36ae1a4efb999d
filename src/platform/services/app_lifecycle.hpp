// How the system sends the game to the background and brings it back.
//
// One file per platform implements it: app_lifecycle_desktop.cpp, where nothing needs setting up:
// minimising the window is the background, the window reports it, and the windowed run then runs
// no frames and suspends the sound until the window comes back. On Android the same run loop
// serves once SDL is told not to block its event loop while paused, and the sound is paused at
// SDL_APP_WILLENTERBACKGROUND itself, from an event watch: the system may stop a paused app before
// the loop sees the event (see docs/android.md).
#pragma once

namespace st {

// Called once, before SDL starts.
void prepare_app_lifecycle();

}  // namespace st
