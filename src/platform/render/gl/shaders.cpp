#include "platform/render/gl/shaders.hpp"

#include <string_view>

namespace st::gl {

// An instance is placed by position, rotation (a unit quaternion, xyzw) and scale; normals take
// the inverse scale so that stretched boxes still light correctly.
#define ST_INSTANCE_INPUTS                                   \
    "layout(location = 0) in vec3 a_position;\n"             \
    "layout(location = 4) in vec3 i_position;\n"             \
    "layout(location = 5) in vec4 i_rotation;\n"             \
    "layout(location = 6) in vec3 i_scale;\n"                \
    "vec3 turn(vec4 q, vec3 v) {\n"                          \
    "    vec3 t = 2.0 * cross(q.xyz, v);\n"                  \
    "    return v + q.w * t + cross(q.xyz, t);\n"            \
    "}\n"

const char* const lit_vertex_shader =
    "#version 300 es\n"
    "precision highp float;\n" ST_INSTANCE_INPUTS
    "layout(location = 1) in vec3 a_normal;\n"
    "layout(location = 2) in vec2 a_uv;\n"
    "layout(location = 3) in vec4 a_color;\n"
    "layout(location = 7) in vec4 i_color;\n"
    "uniform mat4 u_view_projection;\n"
    "uniform mat4 u_shadow_matrix;\n"  // world to shadow-map coordinates (0..1)
    "uniform float u_normal_offset;\n" // metres along the normal, against shadow acne
    "out vec3 v_world;\n"
    "out vec3 v_normal;\n"
    "out vec2 v_uv;\n"
    "out vec4 v_color;\n"
    "out vec3 v_shadow;\n"
    "void main() {\n"
    "    vec3 world = i_position + turn(i_rotation, a_position * i_scale);\n"
    "    vec3 n = normalize(turn(i_rotation, a_normal / i_scale));\n"
    "    v_world = world;\n"
    "    v_normal = n;\n"
    "    v_uv = a_uv;\n"
    "    v_color = a_color * i_color;\n"
    "    v_shadow = (u_shadow_matrix * vec4(world + n * u_normal_offset, 1.0)).xyz;\n"
    "    gl_Position = u_view_projection * vec4(world, 1.0);\n"
    "}\n";

// What the lit programs share: inputs, lights, shadows and fog.
#define ST_LIT_FRAGMENT_COMMON \
    "#version 300 es\n" \
    "precision highp float;\n" \
    "precision highp sampler2DShadow;\n" \
    "in vec3 v_world;\n" \
    "in vec3 v_normal;\n" \
    "in vec2 v_uv;\n" \
    "in vec4 v_color;\n" \
    "in vec3 v_shadow;\n" \
    "uniform sampler2D u_texture;\n" \
    "uniform sampler2DShadow u_shadow_map;\n" \
    "uniform vec2 u_shadow_texel;\n"  /* one texel of the shadow map, in map coordinates */ \
    "uniform float u_shadow_strength;\n"  /* 0: no shadows */ \
    "uniform vec3 u_to_sun;\n" \
    "uniform vec3 u_sun_color;\n"  /* colour times intensity */ \
    "uniform vec3 u_ambient_sky;\n" \
    "uniform vec3 u_ambient_ground;\n" \
    "uniform vec3 u_fog_color;\n" \
    "uniform float u_fog_density;\n" \
    "uniform vec3 u_eye;\n" \
    "out vec4 o_color;\n" \
    "float sun_visibility() {\n" \
    "    if (u_shadow_strength <= 0.0) return 1.0;\n" \
    "    vec3 p = v_shadow;\n" \
    "    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;\n" \
    /* Each read is compared and blended by the sampler over the 2x2 nearest texels. One read */ \
    /* gives an edge a texel wide; four on the diagonals, a texel from the centre, a soft edge */ \
    /* about four texels wide; nine 1.5 texels apart, a little softer still. */ \
    "#if SHADOW_TAPS == 1\n" \
    "    float lit = textureLod(u_shadow_map, p, 0.0);\n" \
    "#elif SHADOW_TAPS == 4\n" \
    "    vec2 d = u_shadow_texel;\n" \
    "    float lit = 0.25 * (textureLod(u_shadow_map, vec3(p.xy + vec2(-d.x, -d.y), p.z), 0.0) +\n" \
    "                        textureLod(u_shadow_map, vec3(p.xy + vec2(d.x, -d.y), p.z), 0.0) +\n" \
    "                        textureLod(u_shadow_map, vec3(p.xy + vec2(-d.x, d.y), p.z), 0.0) +\n" \
    "                        textureLod(u_shadow_map, vec3(p.xy + vec2(d.x, d.y), p.z), 0.0));\n" \
    "#else\n" \
    "    float lit = 0.0;\n" \
    "    for (int y = -1; y <= 1; ++y)\n" \
    "        for (int x = -1; x <= 1; ++x)\n" \
    "            lit += textureLod(u_shadow_map, vec3(p.xy + vec2(float(x), float(y)) * 1.5 * u_shadow_texel, p.z), 0.0);\n" \
    "    lit /= 9.0;\n" \
    "#endif\n" \
    /* Fade out towards the map's border, so the shadowed region has no hard end. */ \
    "    vec2 edge = min(p.xy, 1.0 - p.xy);\n" \
    "    float fade = clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0);\n" \
    "    return 1.0 - u_shadow_strength * fade * (1.0 - lit);\n" \
    "}\n"

// Built with TEXTURED 0 for meshes of a plain colour (most of the city): a texture read is a
// good part of a pixel's cost on a software renderer.
const char* const lit_fragment_shader =
    ST_LIT_FRAGMENT_COMMON
    "void main() {\n"
    "#if TEXTURED\n"
    "    vec4 albedo = texture(u_texture, v_uv) * v_color;\n"
    "#else\n"
    "    vec4 albedo = v_color;\n"
    "#endif\n"
    "    vec3 n = normalize(v_normal);\n"
    "    float facing = max(dot(n, u_to_sun), 0.0);\n"
    "    vec3 ambient = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);\n"
    "    float sun = facing > 0.0 ? facing * sun_visibility() : 0.0;\n"
    "    vec3 lit = albedo.rgb * (ambient + u_sun_color * sun);\n"
    "    float fog = exp(-u_fog_density * distance(v_world, u_eye));\n"
    "    o_color = vec4(mix(u_fog_color, lit, fog), albedo.a);\n"
    "}\n";

// The same light, for pieces cut out where their texture is transparent (a skin that shows a
// hat and not the glasses of the same piece): what is left is opaque.
const char* const lit_cutout_fragment_shader =
    ST_LIT_FRAGMENT_COMMON
    "void main() {\n"
    "    vec4 albedo = texture(u_texture, v_uv) * v_color;\n"
    "    if (albedo.a < 0.5) discard;\n"
    "    vec3 n = normalize(v_normal);\n"
    "    float facing = max(dot(n, u_to_sun), 0.0);\n"
    "    vec3 ambient = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);\n"
    "    float sun = facing > 0.0 ? facing * sun_visibility() : 0.0;\n"
    "    vec3 lit = albedo.rgb * (ambient + u_sun_color * sun);\n"
    "    float fog = exp(-u_fog_density * distance(v_world, u_eye));\n"
    "    o_color = vec4(mix(u_fog_color, lit, fog), 1.0);\n"
    "}\n";

const char* const depth_vertex_shader =
    "#version 300 es\n"
    "precision highp float;\n" ST_INSTANCE_INPUTS
    "uniform mat4 u_view_projection;\n"
    "void main() {\n"
    "    gl_Position = u_view_projection * vec4(i_position + turn(i_rotation, a_position * i_scale), 1.0);\n"
    "}\n";

const char* const depth_fragment_shader =
    "#version 300 es\n"
    "precision mediump float;\n"
    "void main() {}\n";

// One triangle over the whole view at the far plane: drawn after the opaque meshes, it fills only
// what they left empty.
const char* const sky_vertex_shader =
    "#version 300 es\n"
    "precision highp float;\n"
    "uniform mat4 u_inverse_turn_projection;\n"  // clip to world directions (no translation)
    "out vec4 v_far_point;\n"
    "void main() {\n"
    "    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
    // The point on the far plane behind each pixel is linear across the screen: it is found at
    // the three corners and interpolated, not multiplied out for every pixel.
    "    v_far_point = u_inverse_turn_projection * vec4(corner, 1.0, 1.0);\n"
    "    gl_Position = vec4(corner, 1.0, 1.0);\n"
    "}\n";

// The sun's disc and glow are powers of the cosine to it, 600 and 16, made by squaring (on a
// software renderer each pow is a logarithm and an exponential for every pixel of sky).
const char* const sky_fragment_shader =
    "#version 300 es\n"
    "precision highp float;\n"
    "in vec4 v_far_point;\n"
    "uniform vec3 u_sky;\n"
    "uniform vec3 u_horizon;\n"
    "uniform vec3 u_to_sun;\n"
    "uniform vec3 u_sun_color;\n"
    "out vec4 o_color;\n"
    "void main() {\n"
    "    vec3 dir = normalize(v_far_point.xyz / v_far_point.w);\n"
    "    float height = clamp(dir.y, 0.0, 1.0);\n"
    "    vec3 color = mix(u_horizon, u_sky, pow(height, 0.6));\n"
    "    float t = max(dot(dir, u_to_sun), 0.0);\n"
    "    float t2 = t * t, t4 = t2 * t2, t8 = t4 * t4, t16 = t8 * t8, t64 = (t16 * t16) * (t16 * t16);\n"
    "    float t256 = (t64 * t64) * (t64 * t64), t512 = t256 * t256;\n"
    "    color += u_sun_color * (0.9 * (t512 * t64 * t16 * t8) + 0.12 * t16);\n"
    "    o_color = vec4(color, 1.0);\n"
    "}\n";

// Distance-field glyphs: the outline lies at 0.5 and the edge ramps over one pixel of the
// screen, so text is crisp at any size; small text moves its edge out a little so that strokes
// thinner than a pixel keep their weight.
#define ST_SDF_COVERAGE                                               \
    "float coverage(float distance) {\n"                              \
    "    float width = max(fwidth(distance), 1.0 / 255.0);\n"         \
    "    float edge = 0.5 - min(width * 0.25, 0.1);\n"                \
    "    return smoothstep(edge - 0.5 * width, edge + 0.5 * width, distance);\n" \
    "}\n"

const char* const text3d_vertex_shader =
    "#version 300 es\n"
    "precision highp float;\n"
    "layout(location = 0) in vec3 a_position;\n"  // world
    "layout(location = 2) in vec2 a_uv;\n"
    "layout(location = 3) in vec4 a_color;\n"
    "uniform mat4 u_view_projection;\n"
    "out vec3 v_world;\n"
    "out vec2 v_uv;\n"
    "out vec4 v_color;\n"
    "void main() {\n"
    "    v_world = a_position;\n"
    "    v_uv = a_uv;\n"
    "    v_color = a_color;\n"
    "    gl_Position = u_view_projection * vec4(a_position, 1.0);\n"
    "}\n";

const char* const text3d_fragment_shader =
    "#version 300 es\n"
    "precision highp float;\n"
    "in vec3 v_world;\n"
    "in vec2 v_uv;\n"
    "in vec4 v_color;\n"
    "uniform sampler2D u_atlas;\n"
    "uniform vec3 u_fog_color;\n"
    "uniform float u_fog_density;\n"
    "uniform vec3 u_eye;\n"
    "out vec4 o_color;\n" ST_SDF_COVERAGE
    "void main() {\n"
    "    float alpha = coverage(texture(u_atlas, v_uv).r) * v_color.a;\n"
    "    if (alpha <= 0.002) discard;\n"
    "    float fog = exp(-u_fog_density * distance(v_world, u_eye));\n"
    "    o_color = vec4(mix(u_fog_color, v_color.rgb, fog), alpha);\n"
    "}\n";

// GUI quads in screen pixels (y down). a_shape.x picks what the quad is: 0 a rounded box,
// 1 a glyph, 2 an image. Every quad is clipped to its item's rectangle.
const char* const gui_vertex_shader =
    "#version 300 es\n"
    "precision highp float;\n"
    "layout(location = 0) in vec2 a_pixel;\n"
    "layout(location = 1) in vec2 a_uv;\n"
    "layout(location = 2) in vec4 a_color;\n"
    "layout(location = 3) in vec4 a_shape;\n"  // kind, then a box's half width, half height and corner
                                                 // radius, or where a glyph's rim starts and is solid
    "layout(location = 4) in vec2 a_local;\n"  // pixels from the box's centre
    "layout(location = 5) in vec4 a_clip;\n"   // left, top, right, bottom in pixels
    "layout(location = 6) in vec4 a_rim;\n"    // a glyph's rim colour
    "uniform vec2 u_screen;\n"
    "out vec2 v_pixel;\n"
    "out vec2 v_uv;\n"
    "out vec4 v_color;\n"
    "flat out vec4 v_shape;\n"
    "out vec2 v_local;\n"
    "flat out vec4 v_clip;\n"
    "flat out vec4 v_rim;\n"
    "void main() {\n"
    "    v_pixel = a_pixel;\n"
    "    v_rim = a_rim;\n"
    "    v_uv = a_uv;\n"
    "    v_color = a_color;\n"
    "    v_shape = a_shape;\n"
    "    v_local = a_local;\n"
    "    v_clip = a_clip;\n"
    "    gl_Position = vec4(a_pixel.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pixel.y / u_screen.y * 2.0, 0.0, 1.0);\n"
    "}\n";

const char* const gui_fragment_shader =
    "#version 300 es\n"
    "precision highp float;\n"
    "in vec2 v_pixel;\n"
    "in vec2 v_uv;\n"
    "in vec4 v_color;\n"
    "flat in vec4 v_shape;\n"
    "in vec2 v_local;\n"
    "flat in vec4 v_clip;\n"
    "flat in vec4 v_rim;\n"
    "uniform sampler2D u_texture;\n"
    "out vec4 o_color;\n" ST_SDF_COVERAGE
    "void main() {\n"
    "    if (v_pixel.x < v_clip.x || v_pixel.y < v_clip.y || v_pixel.x > v_clip.z || v_pixel.y > v_clip.w) discard;\n"
    /* One read for text and pictures alike, outside the branches: a software renderer runs every */
    /* side of them, so two reads there would cost every pixel two. */
    "    vec4 texel = texture(u_texture, v_uv);\n"
    "    vec4 color = v_color;\n"
    "    if (v_shape.x < 0.5) {\n"
    "        float r = v_shape.w;\n"
    "        vec2 q = abs(v_local) - (v_shape.yz - r);\n"
    "        float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;\n"
    "        color.a *= clamp(0.5 - outside, 0.0, 1.0);\n"
    "    } else if (v_shape.x < 1.5) {\n"
    /* The glyph over its rim, which lies a little further out in the same field. */
    "        float glyph = color.a * coverage(texel.r);\n"
    "        float rim = v_rim.a * smoothstep(v_shape.y, v_shape.z, texel.r) * (1.0 - glyph);\n"
    "        color.a = glyph + rim;\n"
    "        color.rgb = (color.rgb * glyph + v_rim.rgb * rim) / max(color.a, 1e-4);\n"
    "    } else {\n"
    "        color *= texel;\n"
    "    }\n"
    "    if (color.a <= 0.002) discard;\n"
    "    o_color = color;\n"
    "}\n";

std::string lit_fragment_variant(const char* lit_fragment_source, int shadow_taps, bool textured) {
    const std::string_view source(lit_fragment_source);
    const size_t first_line = source.find('\n') + 1;  // #version must stay first
    std::string out(source.substr(0, first_line));
    out += "#define SHADOW_TAPS " + std::to_string(shadow_taps) + "\n";
    out += textured ? "#define TEXTURED 1\n" : "#define TEXTURED 0\n";
    out += source.substr(first_line);
    return out;
}

// The scene drawn into a texture, put on the screen by one triangle over it: stretched when the
// scene was drawn smaller (screen_copy), or with the stairs along edges softened (screen_smooth).
// They are two programs, not one with a switch: a software renderer runs both sides of a branch
// for every pixel, so the copy would pay for every read of the smoothing.
const char* const screen_vertex_shader =
    "#version 300 es\n"
    "precision highp float;\n"
    "out vec2 v_uv;\n"
    "void main() {\n"
    "    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
    "    v_uv = corner * 0.5 + 0.5;\n"
    "    gl_Position = vec4(corner, 0.0, 1.0);\n"
    "}\n";

const char* const screen_copy_fragment_shader =
    "#version 300 es\n"
    "precision highp float;\n"
    "in vec2 v_uv;\n"
    "uniform sampler2D u_scene;\n"
    "out vec4 o_color;\n"
    "void main() { o_color = textureLod(u_scene, v_uv, 0.0); }\n";

// After Lottes' FXAA in its simplest form, in seven reads a pixel, five of them single pixels
// (on a software renderer every read counts, a filtered one most, and an early way out saves
// nothing: both sides of a branch run): the brightness of the pixel's four diagonal neighbours
// gives the direction of the edge through it; where the neighbourhood's brightness differs, the
// pixel becomes the mean of two filtered reads along that edge (half of it, where that mean
// falls outside the neighbourhood's range). Flat areas keep their pixel.
const char* const screen_smooth_fragment_shader =
    "#version 300 es\n"
    "precision highp float;\n"
    "in vec2 v_uv;\n"
    "uniform sampler2D u_scene;\n"
    "uniform vec2 u_texel;\n"  // one pixel of the scene's texture
    "out vec4 o_color;\n"
    "float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }\n"
    "void main() {\n"
    "    ivec2 last = textureSize(u_scene, 0) - 1;\n"
    "    ivec2 at = clamp(ivec2(v_uv / u_texel), ivec2(0), last);\n"
    "    vec4 middle = texelFetch(u_scene, at, 0);\n"
    "    float nw = luma(texelFetch(u_scene, clamp(at + ivec2(-1, -1), ivec2(0), last), 0).rgb);\n"
    "    float ne = luma(texelFetch(u_scene, clamp(at + ivec2(1, -1), ivec2(0), last), 0).rgb);\n"
    "    float sw = luma(texelFetch(u_scene, clamp(at + ivec2(-1, 1), ivec2(0), last), 0).rgb);\n"
    "    float se = luma(texelFetch(u_scene, clamp(at + ivec2(1, 1), ivec2(0), last), 0).rgb);\n"
    "    float m = luma(middle.rgb);\n"
    "    float low = min(m, min(min(nw, ne), min(sw, se)));\n"
    "    float high = max(m, max(max(nw, ne), max(sw, se)));\n"
    "    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));\n"
    "    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);\n"
    "    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);\n"
    "    dir = clamp(dir * scale, vec2(-4.0), vec2(4.0)) * u_texel;\n"
    "    vec3 along = 0.5 * (textureLod(u_scene, v_uv - dir * 0.3, 0.0).rgb +\n"
    "                        textureLod(u_scene, v_uv + dir * 0.3, 0.0).rgb);\n"
    "    float la = luma(along);\n"
    "    if (la < low || la > high) along = 0.5 * (along + middle.rgb);\n"
    "    bool flat_here = high - low < max(0.05, high * 0.125);\n"
    "    o_color = vec4(flat_here ? middle.rgb : along, middle.a);\n"
    "}\n";

#undef ST_INSTANCE_INPUTS
#undef ST_LIT_FRAGMENT_COMMON
#undef ST_SDF_COVERAGE

}  // namespace st::gl
