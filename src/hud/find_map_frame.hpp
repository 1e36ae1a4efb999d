// How a find map frames the city, shared by the tool that draws the maps (tools/maps) and the HUD
// that marks on them where a hidden shape lies now: each shape picks its hiding place when it is
// spawned, so the place cannot be drawn into the picture beforehand.
#pragma once
#include <glm/vec2.hpp>

#include "platform/gui/gui_rect.hpp"

namespace st::find_map {

/// The pictures' sizes in pixels.
inline constexpr int landscape_w = 1280, landscape_h = 640;
inline constexpr int portrait_w = 720, portrait_h = 1080;
/// The city's ground fills the picture's shorter side, with this much room round it.
inline constexpr float framed_margin = 1.06f;

/// The part of the ground (y = 0) a map shows, in metres: north (+Z) up, east (+X) right.
struct Frame {
    glm::vec2 centre{0.0f};
    float half_w = 1, half_h = 1;
};
Frame frame(glm::vec2 ground_centre, float ground_half_side, bool portrait);

/// Where the point (x, z) of the ground lies on the picture, as fractions from its top left.
glm::vec2 place_on_picture(const Frame& frame, glm::vec2 ground_xz);

/// Where an image button of `rect` (flat, with no text) draws a picture of the map's shape: as
/// large as fits inside its padding, centred, its shape kept.
GuiRect picture_in_button(const GuiRect& rect, bool portrait);

}  // namespace st::find_map
