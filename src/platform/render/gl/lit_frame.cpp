/*
 * Looks up where a lit program keeps the frame's light, once per program since linking numbers
 * each program's uniforms on its own, and copies a LitFrame there before drawing.
 */
#include "platform/render/gl/lit_frame.hpp"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

namespace st::gl {

namespace {

void set_vec3(int location, const glm::vec3& v) { glUniform3f(location, v.x, v.y, v.z); }

}  // namespace

// The list fills the struct by position. All fields are ints, so a name out of the struct's order
// would compile and send a value to the wrong uniform.
LitUniforms LitUniforms::of(const Program& p) {
    return {p.uniform("u_view_projection"), p.uniform("u_shadow_matrix"), p.uniform("u_normal_offset"),
            p.uniform("u_texture"),         p.uniform("u_shadow_map"),    p.uniform("u_shadow_texel"),
            p.uniform("u_shadow_strength"), p.uniform("u_to_sun"),        p.uniform("u_sun_color"),
            p.uniform("u_ambient_sky"),     p.uniform("u_ambient_ground"), p.uniform("u_fog_color"),
            p.uniform("u_fog_density"),     p.uniform("u_eye")};
}

// Writes go to the program in use, which must be the one these locations came from. The frame's
// shadow_taps is not sent: it picks the program instead.
void LitUniforms::set(const LitFrame& f) const {
    glUniformMatrix4fv(view_projection, 1, GL_FALSE, glm::value_ptr(f.view_projection));
    glUniformMatrix4fv(shadow_matrix, 1, GL_FALSE, glm::value_ptr(f.shadow_matrix));
    glUniform1f(normal_offset, f.normal_offset);
    glUniform1i(texture, 0);
    glUniform1i(shadow_map, 1);
    glUniform2f(shadow_texel, f.shadow_texel, f.shadow_texel);
    glUniform1f(shadow_strength, f.shadow_strength);
    set_vec3(to_sun, f.to_sun);
    set_vec3(sun_color, f.sun_color);
    set_vec3(ambient_sky, f.ambient_sky);
    set_vec3(ambient_ground, f.ambient_ground);
    set_vec3(fog_color, f.fog_color);
    glUniform1f(fog_density, f.fog_density);
    set_vec3(eye, f.eye);
}

}  // namespace st::gl
