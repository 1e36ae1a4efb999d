// The GLSL ES 3.00 programs of skinned meshes: each vertex is bent by up to four bones of the
// character's palette (three rows of a 3x4 matrix per bone), then placed in the world by the
// character's transform. The lit program's fragment half is the renderer's cut-out lit shader.
#pragma once

namespace st::gl {

// Skinned vertices: the mesh attributes (0..3) and the bones and weights (4, 5).
enum SkinnedAttribute : unsigned {
    AttrSkinPosition = 0,
    AttrSkinNormal = 1,
    AttrSkinUv = 2,
    AttrSkinColor = 3,
    AttrSkinBones = 4,
    AttrSkinWeights = 5,
};

extern const char* const skinned_lit_vertex_shader;
extern const char* const skinned_depth_vertex_shader;
extern const char* const skinned_depth_fragment_shader;

}  // namespace st::gl
