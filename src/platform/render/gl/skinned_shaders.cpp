#include "platform/render/gl/skinned_shaders.hpp"

#include "platform/render/skinned_mesh.hpp"

namespace st::gl {

#define ST_STRINGIFY2(x) #x
#define ST_STRINGIFY(x) ST_STRINGIFY2(x)

// Bends a point (w 1) or a direction (w 0) by the vertex's two bones, by weight (the pass hands
// over the two heaviest of a vertex's four). The bones' rows are blended once into one bend for
// the vertex, which then bends its point and its normal alike: a software renderer reads a
// bone's row by the vertex's own index, a slow gather on every lane, and two bones take half
// the reads of four.
#define ST_SKIN_INPUTS                                                                       \
    "layout(location = 0) in vec3 a_position;\n"                                             \
    "layout(location = 2) in vec2 a_uv;\n"                                                   \
    "layout(location = 4) in vec2 a_bones;\n"                                                \
    "layout(location = 5) in vec2 a_weights;\n"                                              \
    "uniform vec4 u_bones[" ST_STRINGIFY(ST_SKIN_ROWS) "];\n"                                \
    "uniform mat4 u_model;\n"                                                                \
    "vec4 bend_rows[3];\n"                                                                   \
    "void blend_bones() {\n"                                                                 \
    "    ivec2 b = ivec2(a_bones + 0.5) * 3;\n"                                              \
    "    for (int row = 0; row < 3; ++row)\n"                                                \
    "        bend_rows[row] = a_weights.x * u_bones[b.x + row] + a_weights.y * u_bones[b.y + row];\n" \
    "}\n"                                                                                    \
    "vec3 bend(vec4 v) {\n"                                                                  \
    "    return vec3(dot(bend_rows[0], v), dot(bend_rows[1], v), dot(bend_rows[2], v));\n"   \
    "}\n"

#define ST_SKIN_ROWS 96
static_assert(ST_SKIN_ROWS == 3 * max_skin_bones, "three rows a bone");

const char* const skinned_lit_vertex_shader =
    "#version 300 es\n"
    "precision highp float;\n" ST_SKIN_INPUTS
    "layout(location = 1) in vec3 a_normal;\n"
    "layout(location = 3) in vec4 a_color;\n"
    "uniform mat3 u_normal_model;\n"   // the model's turn over its scale, for normals
    "uniform vec4 u_color;\n"          // the material's colour
    "uniform mat4 u_view_projection;\n"
    "uniform mat4 u_shadow_matrix;\n"
    "uniform float u_normal_offset;\n"
    "out vec3 v_world;\n"
    "out vec3 v_normal;\n"
    "out vec2 v_uv;\n"
    "out vec4 v_color;\n"
    "out vec3 v_shadow;\n"
    "void main() {\n"
    "    blend_bones();\n"
    "    vec3 world = (u_model * vec4(bend(vec4(a_position, 1.0)), 1.0)).xyz;\n"
    "    vec3 n = normalize(u_normal_model * bend(vec4(a_normal, 0.0)));\n"
    "    v_world = world;\n"
    "    v_normal = n;\n"
    "    v_uv = a_uv;\n"
    "    v_color = a_color * u_color;\n"
    "    v_shadow = (u_shadow_matrix * vec4(world + n * u_normal_offset, 1.0)).xyz;\n"
    "    gl_Position = u_view_projection * vec4(world, 1.0);\n"
    "}\n";

const char* const skinned_depth_vertex_shader =
    "#version 300 es\n"
    "precision highp float;\n" ST_SKIN_INPUTS
    "uniform mat4 u_view_projection;\n"
    "out vec2 v_uv;\n"
    "void main() {\n"
    "    blend_bones();\n"
    "    v_uv = a_uv;\n"
    "    gl_Position = u_view_projection * u_model * vec4(bend(vec4(a_position, 1.0)), 1.0);\n"
    "}\n";

// What is cut away casts no shadow either.
const char* const skinned_depth_fragment_shader =
    "#version 300 es\n"
    "precision mediump float;\n"
    "in vec2 v_uv;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    if (texture(u_texture, v_uv).a < 0.5) discard;\n"
    "}\n";

#undef ST_SKIN_INPUTS
#undef ST_SKIN_ROWS
#undef ST_STRINGIFY
#undef ST_STRINGIFY2

}  // namespace st::gl
