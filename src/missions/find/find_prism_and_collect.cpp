/*
 * Holds the data that turns the shared hidden-shape behaviour into a prism: four places for each
 * of four types, and a descriptor tying them to a tag, a type field and a player setter.
 */
#include "missions/find/find_prism_and_collect.hpp"

#include "player/player_controller.hpp"

namespace st {
namespace {

// Rows by prismType (triangular, square, pentagonal, hexagonal), columns the four places.
const HidingPlaces prism_places = {{
    {{{-94.84373f, 1.00526f, 141.5448f}, {-129.61f, 1.00526f, 157.85f}, {-186.81f, 1.00526f, 148.46f},
      {-173.36f, 1.00526f, 127.0f}}},
    {{{-148.6837f, 1.01526f, -51.82521f}, {-114.44f, 1.01526f, -72.07f}, {-146.13f, 1.01526f, -72.07f},
      {-98.96f, 1.01526f, -51.56f}}},
    {{{-138.1837f, 1.05526f, 50.30479f}, {-110.38f, 1.05526f, 44.68f}, {-108.24f, 1.05526f, 55.31f},
      {-103.46f, 1.05526f, 49.83f}}},
    {{{-171.9937f, 1.12526f, -48.38521f}, {-179.06f, 1.12526f, -24.31f}, {-180.02f, 1.12526f, 5.66f},
      {-119.25f, 1.12526f, 5.44f}}},
}};

}  // namespace

// Keeps a pointer to the table, which lives as long as the program. Reordering the rows would send
// a type to another's places.
const HiddenShapeKind FindPrismAndCollect::prisms = {"prism", "prismType", &PlayerController::setPrismFound,
                                                     3.0, false, &prism_places};

}  // namespace st
