// The collection bars of the find missions, their detail views and find maps, and the cube
// palette of the building game: drawn in the HUD's pass between the movie-place offer and the
// countdown. Not drawn yet: this is their place.
#include "player/player_controller.hpp"

namespace st {

void PlayerController::draw_collection_bars(Gui& /*gui*/) {}

}  // namespace st
