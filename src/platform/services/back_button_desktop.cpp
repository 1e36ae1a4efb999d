// The back button on a desktop: the Escape key.
#include "platform/services/back_button.hpp"

#include <SDL.h>

namespace st {

void prepare_back_button() {}

bool is_back_button(int sdl_keycode) { return sdl_keycode == SDLK_ESCAPE; }

}  // namespace st
