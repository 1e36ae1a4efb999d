// Drawing skinned characters: the pieces a camera sees (MeshRenderers whose mesh is "skinned",
// with their SkinnedMesh beside them), each character's pieces of one look joined into one draw,
// bent on the GPU by the character's bone palette; and the same into the sun's shadow map.
//
// A mesh is uploaded once and kept while it lives; for each set of parts shown together (a body
// and a hat) an index list is made once, so a character is one draw whatever it wears.
#pragma once
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/lit_frame.hpp"
#include "platform/render/gl/program.hpp"
#include "platform/render/gl/texture_cache.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/pose_history.hpp"
#include "platform/render/skinned_mesh.hpp"
#include "platform/render/view_math.hpp"

namespace st {
class MeshRenderer;
}

namespace st::gl {

class SkinnedPass {
public:
    SkinnedPass(TextureCache& textures, RenderStats& stats);
    ~SkinnedPass();
    SkinnedPass(const SkinnedPass&) = delete;
    SkinnedPass& operator=(const SkinnedPass&) = delete;

    /// Forgets the last camera's pieces.
    void clear();
    /// Lets go of the lit programs for other numbers of shadow reads than this.
    void keep_only_shadow_taps(int shadow_taps);
    /// Builds now the lit program for this many shadow reads (else it is made on first use).
    void build_programs(int shadow_taps) { lit(shadow_taps); }
    /// Lists a skinned piece for this camera's view and the sun's shadow map.
    void collect(MeshRenderer& renderer, const DrawnPose& pose, const Frustum& view, const ShadowView* shadow,
                 const TinyCull& tiny = {});
    bool has_casters() const { return !casters_.empty(); }
    /// Draws the pieces seen, lit; the shadow map is bound on texture unit 1.
    void draw(const LitFrame& frame);
    /// Draws the pieces that cast into the shadow map (its framebuffer and state are set).
    void draw_shadows(const glm::mat4& light_view_projection);

private:
    struct Item {
        const SkinPalette* palette;
        const SkinnedMeshData* mesh;
        unsigned texture;
        glm::vec4 color;
        uint64_t parts;
        glm::mat4 model;
    };
    struct Indices {
        unsigned buffer = 0;
        int count = 0;
    };
    struct GpuSkin {
        std::shared_ptr<const SkinnedMeshData> data;  // kept alive while it is drawn from
        unsigned vertex_array = 0, vertex_buffer = 0;
        std::unordered_map<uint64_t, Indices> by_parts;
    };

    void join(std::vector<Item>& items);
    GpuSkin& upload(const std::shared_ptr<const SkinnedMeshData>& mesh);
    const Indices& indices(GpuSkin& gpu, uint64_t parts);
    void draw_items(const std::vector<Item>& items, int bones_uniform, int model_uniform, int normal_uniform,
                    int color_uniform);

    struct LitProgram {
        explicit LitProgram(int shadow_taps);
        Program program;
        LitUniforms light;
        int bones, model, normal_model, color;
    };
    /// The lit program for this many shadow reads, built the first time it is asked for.
    LitProgram& lit(int shadow_taps);

    TextureCache& textures_;
    RenderStats& stats_;
    std::unique_ptr<LitProgram> lit_programs_[3];  // 1, 4 and 9 shadow reads
    Program depth_;
    struct DepthUniforms {
        int view_projection, bones, model, texture;
    } depth_u_{};

    std::unordered_map<const SkinnedMeshData*, GpuSkin> meshes_;
    std::vector<Item> seen_, casters_;  // kept between frames: drawing allocates nothing once warm
};

}  // namespace st::gl
