/*
 * Holds the pyramids' data for the shared hidden-shape behaviour: a table of places by type and
 * the descriptor that points to it.
 */
#include "missions/find/find_shape_and_collect.hpp"

#include "player/player_controller.hpp"

namespace st {
namespace {

// Rows by pyramidType (triangular, square, pentagonal, hexagonal base), columns the four places.
const HidingPlaces pyramid_places = {{
    {{{-20.236f, 2.062f, 30.238f}, {-27.02f, 2.06f, 32.59f}, {-13.54f, 2.06f, 30.2f}, {-18.72f, 2.06f, 40.72f}}},
    {{{43.91f, 1.59f, 18.35f}, {42.67f, 1.59f, 27.54f}, {43.66f, 1.59f, 33.81f}, {55.29f, 1.59f, 31.9f}}},
    {{{41.45f, 1.54f, -27.62f}, {48.28f, 1.54f, -27.7f}, {48.28f, 1.54f, -32.1f}, {41.42f, 1.54f, -34.73f}}},
    {{{-16.82f, 1.53f, -30.18f}, {-1.04f, 1.53f, -31.67f}, {-2.75f, 1.53f, -43.78f}, {-21.67f, 1.53f, -33.35f}}},
}};

}  // namespace

// Counted from 0, row 1 and column 2 of the table is x 43.66, y 1.59, z 33.81; each row keeps its
// own height.
const HiddenShapeKind FindShapeAndCollect::pyramids = {"pyramid", "pyramidType", &PlayerController::setPyramidFound,
                                                       2.5, true, &pyramid_places};

}  // namespace st
