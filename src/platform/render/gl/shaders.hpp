// The renderer's GLSL ES 3.00 programs, as source text. Attribute locations are fixed here and
// shared with the code that binds the buffers (see mesh_cache.hpp and gui_pass.cpp).
#pragma once
#include <string>

namespace st::gl {

// Mesh vertices (0..3) and the per-instance transform and colour (4..7).
enum MeshAttribute : unsigned {
    AttrPosition = 0,
    AttrNormal = 1,
    AttrUv = 2,
    AttrColor = 3,
    AttrInstancePosition = 4,
    AttrInstanceRotation = 5,
    AttrInstanceScale = 6,
    AttrInstanceColor = 7,
};

extern const char* const lit_vertex_shader;
// The lit fragment programs read the shadow map SHADOW_TAPS times (1, 4 or 9), and the main one
// its texture only when TEXTURED: build them through lit_fragment_variant.
extern const char* const lit_fragment_shader;
extern const char* const lit_cutout_fragment_shader;  // discards where the texture is transparent
std::string lit_fragment_variant(const char* lit_fragment_source, int shadow_taps, bool textured = true);
extern const char* const depth_vertex_shader;
extern const char* const depth_fragment_shader;
extern const char* const sky_vertex_shader;
extern const char* const sky_fragment_shader;
extern const char* const text3d_vertex_shader;
extern const char* const text3d_fragment_shader;
extern const char* const gui_vertex_shader;
extern const char* const gui_fragment_shader;
extern const char* const screen_vertex_shader;           // the scene's texture onto the screen
extern const char* const screen_copy_fragment_shader;    // as it is (stretched)
extern const char* const screen_smooth_fragment_shader;  // its edges softened

}  // namespace st::gl
