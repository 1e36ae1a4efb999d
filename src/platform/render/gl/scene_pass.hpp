// Drawing the scene from a camera: the sun's shadow map, the opaque meshes (instanced by mesh
// and texture), the sky where nothing was drawn, the 3D texts, then the transparent meshes from
// back to front. What to draw comes from the render lists the components keep.
#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/render/font_atlas.hpp"
#include "platform/render/gl/framebuffer.hpp"
#include "platform/render/gl/mesh_cache.hpp"
#include "platform/render/gl/program.hpp"
#include "platform/render/gl/skinned_pass.hpp"
#include "platform/render/gl/texture_cache.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/pose_history.hpp"
#include "platform/render/view_math.hpp"

namespace st {
class Scene;
class Camera;
struct RenderLists;
}  // namespace st

namespace st::gl {

/// The light and air of the world for one frame: the sun, the ambient light, the fog, the sky.
struct WorldLook {
    glm::vec3 to_sun{0.0f, 1.0f, 0.0f};  // unit, towards the sun
    glm::vec3 sun_color{1.0f};           // colour times intensity
    bool shadows = true;
    float shadow_strength = 0.75f;
    glm::vec3 sky{0.3f, 0.6f, 0.9f}, horizon{0.8f, 0.9f, 1.0f};
    glm::vec3 ambient_sky{0.5f}, ambient_ground{0.4f};
    glm::vec3 fog_color{0.8f, 0.9f, 1.0f};
    float fog_density = 0.0f;
};
/// The first enabled Light and Environment (by creation order), or the defaults.
WorldLook resolve_world_look(const RenderLists& lists);

enum class Background {
    Sky,          // clear, then fill what nothing covers with the sky
    Transparent,  // clear to transparent black, no sky (icons)
    Keep,         // draw over what is there, its depth cleared (a camera above another)
};

class ScenePass {
public:
    ScenePass(MeshCache& meshes, TextureCache& textures, const FontAtlas* font, unsigned atlas_texture,
              int shadow_map_px, float shadow_distance_m, RenderStats& stats);
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    /// The shadow map's size, its reads a pixel (1, 4 or 9) and reach, how far meshes are drawn
    /// (0: as far as the camera sees), below what size on screen they are left out or drawn
    /// coarse, from the next camera drawn on. (MSAA, smooth edges and the resolution scale are
    /// the renderer's.)
    void set_detail(const QualitySettings& quality);
    /// Builds now the lit programs that detail draws with (else each is made on first use).
    void build_programs();
    /// Whether the opaque meshes are handed to the driver in pieces as they are prepared (a first
    /// third, the rest), and before the characters are. A software renderer draws what it has
    /// been handed on its other threads while this one prepares the rest, where otherwise it
    /// draws the whole view only once it is all prepared; a tiling GPU would instead store and
    /// reload its tiles, so that is the only place for it.
    void set_hand_over_early(bool early) { hand_over_early_ = early; }

    /// The scene's drawing cameras in depth order; returns how many drew. With `poses`, what is
    /// on the render lists is drawn between its pose in the game frame before and now.
    int draw_cameras(Scene& scene, const FrameTarget& target, const PoseHistory* poses = nullptr);
    void draw_camera(Scene& scene, Camera& camera, const FrameTarget& target, Background background);

private:
    struct DrawItem {
        int mesh;
        unsigned texture;
        // The square of its distance from the eye, for sorting: to the far side of its bounds for
        // the opaque, drawn near to far (so a big flat thing under the rest, the ground or a street,
        // comes after what stands on it), to its centre for the transparent, drawn far to near.
        float depth_sq;
        Instance instance;
    };
    struct Group {
        int mesh;
        unsigned texture;
        size_t first, count;
        float nearest_sq;  // the least depth_sq of its items
    };
    struct TextVertex {
        float position[3];
        float uv[2];
        float color[4];
    };

    struct LitProgram {
        LitProgram(int shadow_taps, bool textured);
        Program program;
        LitUniforms u;
    };
    /// The lit program for this many shadow reads, with or without a texture, built the first
    /// time it is asked for.
    LitProgram& lit(int shadow_taps, bool textured);
    /// Uses that lit program with this frame's light.
    void use_lit(bool textured, const LitFrame& frame);
    void make_shadow_map();

    void collect(const RenderLists& lists, const glm::vec3& eye, const Frustum& view, const ShadowView* shadow,
                 const TinyCull& tiny);
    /// The mesh's form this many levels coarser, or its coarsest.
    int coarser_form(int mesh, int levels) const;
    /// Draws with the lit programs in `lit_frame`'s light, or (none) with whatever is in use.
    /// Draws the items in runs of one mesh and texture, one draw a run; nearest_first puts the
    /// runs in the order of their nearest items, else they are drawn as the items come. With
    /// hand_over_first_third the driver is given the runs of the first third of the triangles
    /// as soon as they are drawn.
    void draw_items(const std::vector<DrawItem>& items, InstanceBuffer& buffer, const LitFrame* lit_frame,
                    bool nearest_first = false, bool hand_over_first_third = false);
    void draw_shadow_map(const ShadowView& shadow);
    void draw_texts(const RenderLists& lists, const Frustum& view, const glm::mat4& view_projection,
                    const glm::vec3& eye, const WorldLook& look);

    MeshCache& meshes_;
    TextureCache& textures_;
    const FontAtlas* font_;
    unsigned atlas_texture_;
    int shadow_map_px_;
    int shadow_taps_ = 4;
    float shadow_distance_m_;
    float draw_distance_m_ = 0.0f;
    float min_object_px_ = 0.0f;
    float coarse_below_px_ = 0.0f;
    bool hand_over_early_ = false;
    RenderStats& stats_;

    std::unique_ptr<LitProgram> lit_programs_[3][2];  // 1, 4 and 9 shadow reads; plain, textured
    Program depth_, sky_, text_;
    int depth_view_projection_ = -1;
    struct SkyUniforms {
        int inverse_turn_projection, sky, horizon, to_sun, sun_color;
    } sky_u_{};
    struct TextUniforms {
        int view_projection, atlas, fog_color, fog_density, eye;
    } text_u_{};

    unsigned shadow_framebuffer_ = 0, shadow_texture_ = 0;
    unsigned empty_vertex_array_ = 0;  // the sky's triangle needs no vertices
    unsigned text_vertex_array_ = 0, text_buffer_ = 0;
    size_t text_capacity_ = 0;
    InstanceBuffer shadow_instances_, opaque_instances_, transparent_instances_;
    SkinnedPass skinned_;  // the characters, bent by their bones
    const PoseHistory* poses_ = nullptr;  // while draw_cameras draws between two game frames

    // Kept between frames so that drawing allocates nothing once warm.
    std::vector<Camera*> cameras_;
    std::vector<DrawItem> opaque_, transparent_, casters_;
    std::vector<Instance> upload_;
    std::vector<Group> groups_;
    std::vector<TextVertex> text_vertices_;
    TextLayout layout_;
};

}  // namespace st::gl
