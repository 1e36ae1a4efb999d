// The generated primitives a MeshRenderer names by its `mesh`, each centred on its object and of
// unit size (MeshRenderer.size scales it along x, y, z):
//   "box"              a cube of side 1
//   "sphere"           diameter 1, smooth
//   "cylinder"         diameter 1, height 1 along Y, smooth side, flat caps
//   "cone"             base of diameter 1 at y = -0.5, tip at y = +0.5
//   "torus"            a ring lying in the XZ plane: outer diameter 1, tube diameter 0.3
//   "plane"            1 x 1 in the XZ plane, facing up (+Y)
//   "pyramid"          square base 1 x 1 at y = -0.5, tip at y = +0.5
//   "prism"            triangular, lying like a roof: the triangle (base 1 at y = -0.5, tip at
//                      y = +0.5) in the XY plane, 1 deep along Z
//   "ngon_pyramid:N"   an N-sided base (3..64) in a circle of diameter 1 at y = -0.5, tip at +0.5
//   "ngon_prism:N"     an N-sided prism (3..64) in a circle of diameter 1, height 1 along Y
//   "disc", "rectangle", "triangle"
//                      flat shapes (diameter 1 / 1 x 1 / base 1 and height 1) in the XY plane,
//                      seen from both sides
//   "sphere_sweep:K/N", "cylinder_sweep:K/N", "cone_sweep:K/N", "torus_sweep:K/N"
//                      the first K of N equal wedges (1 <= K <= N <= 360) of the surface of the
//                      sphere, cylinder, cone or torus above, about the Y axis: the surface that
//                      the solid's outline (its half in the YZ plane towards +Z) sweeps when it
//                      turns by K/N of a full turn, the engine's positive way (+Z towards +X).
//                      Open at the cut ends, seen from both sides; smooth.
// Angular shapes are flat shaded (the low-poly look); round ones are smooth. An N-gon puts a
// flat side towards -Z (the viewer of an unturned object). Texture coordinates map the image
// once onto each flat face, upright on the sides; (0, 0) is the image's top left.
#pragma once
#include <optional>
#include <string_view>

#include "platform/render/mesh_data.hpp"

namespace st {

/// The primitive of that name at unit size, or nothing when no primitive has that name.
std::optional<MeshData> make_primitive(std::string_view name);
/// How many coarser forms a round primitive has.
constexpr int coarse_primitive_levels = 2;
/// The same primitive cut more coarsely (fewer segments around a round one): level 1 coarse,
/// 2 coarser; nothing when it has no such form. The renderer draws them where the primitive is
/// small on screen, and the first into the shadow map.
std::optional<MeshData> make_coarse_primitive(std::string_view name, int level = 1);

}  // namespace st
