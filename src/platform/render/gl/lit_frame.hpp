// The light of one camera's frame as the lit programs take it (the city's meshes and the
// characters alike), and where each program keeps it.
#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/gl/program.hpp"

namespace st::gl {

struct LitFrame {
    glm::mat4 view_projection{1.0f}, shadow_matrix{1.0f};
    float normal_offset = 0.0f, shadow_texel = 0.0f, shadow_strength = 0.0f;
    glm::vec3 to_sun{0, 1, 0}, sun_color{1.0f}, ambient_sky{0.5f}, ambient_ground{0.4f}, fog_color{1.0f};
    float fog_density = 0.0f;
    glm::vec3 eye{0.0f};
    int shadow_taps = 4;  // the shadow map's reads a pixel: 1, 4 or 9
};

/// A lit program's uniforms for the frame's light (-1 where it has none).
struct LitUniforms {
    int view_projection, shadow_matrix, normal_offset, texture, shadow_map, shadow_texel, shadow_strength, to_sun,
        sun_color, ambient_sky, ambient_ground, fog_color, fog_density, eye;

    static LitUniforms of(const Program& program);
    /// Sets them for the program in use: its texture on unit 0, the shadow map on unit 1.
    void set(const LitFrame& frame) const;
};

/// Which of the lit programs (1, 4 or 9 reads of the shadow map) serves a preset's taps.
inline int shadow_taps_slot(int shadow_taps) { return shadow_taps <= 1 ? 0 : shadow_taps <= 4 ? 1 : 2; }
inline int shadow_taps_of_slot(int slot) { return slot == 0 ? 1 : slot == 1 ? 4 : 9; }

}  // namespace st::gl
