// The pictures of the player's collection bars, find maps and cube palette, put together from
// photos of the studio and drawn shapes: a hidden shape not yet found is a grey silhouette with a
// question mark, one found is in its colour with a green tick; a cube kind on the palette is on a
// light card, the chosen one on a bright yellow card with a ring and a tick; the find map's pin.
#pragma once
#include "canvas.hpp"
#include "platform/render/font_atlas.hpp"
#include "platform/render/image.hpp"

namespace st::pictures {

/// A shape's icon on the collection bar: found in colour with a tick, else a grey "?" silhouette.
Image find_icon_picture(const FontAtlas& font, const Image& photo, Colour solid_colour, bool found, int size);
/// A cube kind on the palette: on a light card, or chosen on a yellow card with a ring and a tick.
Image cube_icon_picture(const Image& photo, bool chosen, int size);
/// The pin a find map shows where the shape lies: its point at the middle of the bottom edge.
Image map_pin_picture(Colour colour, int size);

}  // namespace st::pictures
