// Touch on a desktop: off unless asked for, as the keyboard and mouse are there.
#include "platform/services/touch_screen.hpp"

namespace st {

bool device_plays_by_touch() { return false; }

}  // namespace st
