// A mesh bent by bones: each vertex follows up to four bones of a rig, by weight, and the GPU does
// the bending (one bone palette per character, uploaded once per draw).
//
// A skinned piece of a character is an object with a MeshRenderer whose `mesh` is "skinned" (its
// material gives the skin texture and colour, as any renderer's does) and a SkinnedMesh that
// names the parts of the rig's mesh it shows. The character's animator hands every SkinnedMesh in
// its object tree the rig's mesh and the palette it poses each frame. Pieces of one character with
// the same texture and colour are drawn together, in one draw.
//
// A skinned piece stands at its character's origin (no offset or turn of its own): the palette is
// in the character's space.
#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/mesh_data.hpp"
#include "platform/scene/component.hpp"

namespace st {

/// The most bones a palette holds (the shader's uniform array has this many).
constexpr int max_skin_bones = 32;
/// The most parts a skinned mesh has (a part set is a 64-bit mask).
constexpr int max_skin_parts = 64;

struct SkinnedVertex {
    glm::vec3 position{0.0f};  // in the rig's rest pose
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    uint8_t bones[4] = {0, 0, 0, 0};
    float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};  // add up to 1
};

/// The renderer bends each vertex by two bones. Whether a vertex leans on more than two.
bool uses_more_than_two_bones(const SkinnedVertex& v);
/// The vertex bent by its two heaviest bones only, their weights scaled to add up to 1 again.
SkinnedVertex with_two_heaviest_bones(const SkinnedVertex& v);

/// A named run of triangles that is shown or hidden as a whole (the body, a hat).
struct SkinPart {
    std::string name;
    uint32_t first_index = 0, index_count = 0;
};

struct SkinnedMeshData {
    std::vector<SkinnedVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle, wound as MeshData's
    std::vector<SkinPart> parts;
    int bone_count = 0;
    /// The same parts and bones in fewer triangles, or none: drawn where the character is small
    /// on screen, and into the sun's shadow map. It may have a coarser form of its own.
    std::shared_ptr<const SkinnedMeshData> coarse;

    /// Starts a part: the triangles added from now on belong to it.
    void begin_part(std::string name);
    uint32_t add(const SkinnedVertex& v);
    void add_triangle(uint32_t a, uint32_t b, uint32_t c);
    /// The part of that name, or -1.
    int find_part(std::string_view name) const;
    /// The parts of `names` as a mask; unknown names are left out.
    uint64_t mask_of(const std::vector<std::string>& names) const;
};

/// The pose a character's bones take this frame: a 3x4 matrix (three rows) per bone, from the
/// rest pose to the posed character's space, written by the character's animator.
struct SkinPalette {
    std::vector<glm::vec4> rows;  // 3 per bone
    int bone_count = 0;
    glm::vec3 root_scale{1.0f};   // the character's own scale, applied to every skinned piece
    BoundingSphere bounds;        // around the posed character, in its space

    void resize(int bones);
    void set(int bone, const glm::mat4& m);
    /// Where `rest_position` of a vertex bound to `bone` alone goes.
    glm::vec3 apply(int bone, const glm::vec3& rest_position) const;
};

/// The rig's mesh bends a vertex as the shader does: for checks on the CPU (tests, picking).
glm::vec3 skin_position(const SkinnedVertex& v, const SkinPalette& palette);

class SkinnedMesh final : public Component {
    ST_COMPONENT(SkinnedMesh)
public:
    /// What a MeshRenderer's `mesh` says for a skinned piece.
    static constexpr std::string_view mesh_kind = "skinned";

    std::vector<std::string> parts{"body"};  // the parts of the rig's mesh this piece shows

    void visit(FieldVisitor& v) override;

    /// Called by the animator that poses this piece.
    void bind(std::shared_ptr<const SkinnedMeshData> mesh, std::shared_ptr<const SkinPalette> palette);
    const std::shared_ptr<const SkinnedMeshData>& mesh() const { return mesh_; }
    const SkinPalette* palette() const { return palette_.get(); }
    /// The parts shown, as a mask over the mesh's parts (0 before the animator binds it).
    uint64_t part_mask() const { return part_mask_; }

private:
    std::shared_ptr<const SkinnedMeshData> mesh_;
    std::shared_ptr<const SkinPalette> palette_;
    uint64_t part_mask_ = 0;
};

}  // namespace st
