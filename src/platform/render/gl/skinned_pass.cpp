/*
 * Culls skinned mesh pieces for one camera, uploads their vertices and index lists on demand, and
 * draws them lit or into a shadow map. A frame runs clear(), then collect() for the pieces, which
 * fills two lists: seen_ for the view and casters_ for the sun. draw() and draw_shadows() each
 * join their own list and hand it to the shared draw_items(). The lists hold raw palette and mesh
 * pointers; meshes_ keeps the meshes alive, but the palettes must outlive the draws. Uploads
 * happen inside collect(), so that too needs a current GL context.
 */
#include "platform/render/gl/skinned_pass.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/render/gl/shaders.hpp"
#include "platform/render/gl/skinned_shaders.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene_object.hpp"

namespace st::gl {

namespace {

/// A scale that is never zero, so the normals' matrix stays finite.
glm::vec3 safe_scale(glm::vec3 s) {
    // The sign survives, so a mirrored axis stays mirrored: -0.000001 becomes -0.00001, while
    // plain zero becomes +0.00001.
    for (int i = 0; i < 3; ++i)
        if (std::abs(s[i]) < 1e-5f) s[i] = s[i] < 0.0f ? -1e-5f : 1e-5f;
    return s;
}

/// The mesh's form this many levels coarser, or its coarsest.
const std::shared_ptr<const SkinnedMeshData>& coarser_form(const std::shared_ptr<const SkinnedMeshData>& mesh, int levels) {
    // Walks by pointer, so no shared_ptr is copied; the returned reference points at the argument
    // or into its chain and is good only as long as they are. Asking for 3 levels of a mesh with 2
    // coarser forms stops at the second.
    const std::shared_ptr<const SkinnedMeshData>* form = &mesh;
    for (; levels > 0 && (*form)->coarse; --levels) form = &(*form)->coarse;
    return *form;
}

}  // namespace

// Pairs the skinned vertex stage with the cutout fragment stage, and looks the uniform locations
// up once so that drawing needs no lookups by name.
SkinnedPass::LitProgram::LitProgram(int shadow_taps)
    : program("skinned lit", skinned_lit_vertex_shader, lit_fragment_variant(lit_cutout_fragment_shader, shadow_taps).c_str()) {
    light = LitUniforms::of(program);
    bones = program.uniform("u_bones");
    model = program.uniform("u_model");
    normal_model = program.uniform("u_normal_model");
    color = program.uniform("u_color");
}

SkinnedPass::LitProgram& SkinnedPass::lit(int shadow_taps) {
    const int slot = shadow_taps_slot(shadow_taps);
    // Built with the slot's own count, not the one asked for, so requests that share a slot share
    // one program. The reference returned lasts until keep_only_shadow_taps() empties the slot.
    if (!lit_programs_[slot]) lit_programs_[slot] = std::make_unique<LitProgram>(shadow_taps_of_slot(slot));
    return *lit_programs_[slot];
}

SkinnedPass::SkinnedPass(TextureCache& textures, RenderStats& stats)
    : textures_(textures), stats_(stats),
      depth_("skinned depth", skinned_depth_vertex_shader, skinned_depth_fragment_shader) {
    // The order must match the fields of DepthUniforms, which are filled by position.
    depth_u_ = {depth_.uniform("u_view_projection"), depth_.uniform("u_bones"), depth_.uniform("u_model"),
                depth_.uniform("u_texture")};
}

// Needs the GL context still current, since it deletes GL objects by name.
SkinnedPass::~SkinnedPass() {
    for (auto& [data, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vertex_array);
        glDeleteBuffers(1, &gpu.vertex_buffer);
        for (auto& [parts, list] : gpu.by_parts) glDeleteBuffers(1, &list.buffer);
    }
}

// A program dropped here is built again by lit() if its count comes back.
void SkinnedPass::keep_only_shadow_taps(int shadow_taps) {
    for (int slot = 0; slot < 3; ++slot)
        if (slot != shadow_taps_slot(shadow_taps)) lit_programs_[slot].reset();
}

// Without this before the next camera, its pieces would be added to the previous one's. The
// uploaded meshes stay.
void SkinnedPass::clear() {
    seen_.clear();
    casters_.clear();
}

void SkinnedPass::collect(MeshRenderer& r, const DrawnPose& pose, const Frustum& view, const ShadowView* shadow,
                          const TinyCull& tiny) {
    const SceneObject& o = r.object();
    const SkinnedMesh* skin = o.get<SkinnedMesh>();
    if (!skin || !skin->enabled() || !skin->mesh() || !skin->palette() || skin->part_mask() == 0) return;
    const SkinPalette& palette = *skin->palette();
    const glm::vec3 position = pose.position;
    const glm::quat rotation = pose.rotation;
    const glm::vec3 scale = safe_scale(palette.root_scale * pose.scale * r.size);
    // The bounds take the same scale, turn and move as the model matrix below, so the sphere
    // tested is where the piece is drawn.
    const glm::vec3 center = position + rotation * (palette.bounds.center * scale);
    // The largest axis decides, without its sign: radius 1 under scale (1, -2, 0.5) gives 2, which
    // covers the stretched shape.
    const float radius = palette.bounds.radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    glm::mat4 model = glm::mat4_cast(rotation);
    model[3] = glm::vec4(position, 1.0f);
    model = glm::scale(model, scale);
    // Tested before the shadow, so a piece this small casts none either.
    if (tiny.too_small(center, radius)) {
        ++stats_.meshes_culled;
        return;
    }
    const Material& material = r.material();
    const int coarseness = tiny.coarseness(center, radius);
    Item item{&palette, nullptr, textures_.get(material.texture).id, material.color, skin->part_mask(), model};
    // Comes before the view test because a character outside the view can still throw its shadow
    // into it. The shadow uses a form one level coarser than the drawn one, where there is one.
    if (shadow && r.castShadows && shadow->may_cast(center, radius)) {
        const std::shared_ptr<const SkinnedMeshData>& cast = coarser_form(skin->mesh(), coarseness + 1);
        upload(cast);
        item.mesh = cast.get();
        casters_.push_back(item);
    }
    if (!view.intersects(center, radius)) {
        ++stats_.meshes_culled;
        return;
    }
    const std::shared_ptr<const SkinnedMeshData>& drawn = coarser_form(skin->mesh(), coarseness);
    upload(drawn);
    item.mesh = drawn.get();
    seen_.push_back(item);
    ++stats_.meshes_drawn;
}

// Sorting by address has no meaning beyond bringing equal palettes and textures side by side,
// since only neighbours are merged. Parts 0b001 and 0b100 of one character become a single item
// with 0b101. The list is compacted in place: out never passes i, so no unread item is
// overwritten.
void SkinnedPass::join(std::vector<Item>& items) {
    // The pieces of one character (one palette) in the same texture and colour become one item
    // showing all their parts.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.palette != b.palette) return a.palette < b.palette;
        if (a.texture != b.texture) return a.texture < b.texture;
        return std::lexicographical_compare(&a.color.x, &a.color.x + 4, &b.color.x, &b.color.x + 4);
    });
    size_t out = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (out > 0) {
            Item& last = items[out - 1];
            if (last.palette == items[i].palette && last.mesh == items[i].mesh && last.texture == items[i].texture &&
                last.color == items[i].color) {
                last.parts |= items[i].parts;
                continue;
            }
        }
        items[out++] = items[i];
    }
    items.resize(out);
}

// Uploads on first sight and afterwards returns the stored entry. References to map entries
// survive later insertions.
SkinnedPass::GpuSkin& SkinnedPass::upload(const std::shared_ptr<const SkinnedMeshData>& mesh) {
    auto [it, made] = meshes_.try_emplace(mesh.get());
    GpuSkin& gpu = it->second;
    if (!made) return gpu;
    // Holding the data also keeps its address from being reused by another mesh, which would then
    // be mistaken for this one.
    gpu.data = mesh;
    glGenVertexArrays(1, &gpu.vertex_array);
    glGenBuffers(1, &gpu.vertex_buffer);
    glBindVertexArray(gpu.vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
    const std::vector<SkinnedVertex>* vertices = &mesh->vertices;
    std::vector<SkinnedVertex> folded;  // only for a mesh whose vertices lean on more than two bones
    // The attributes below read just the first two bones and weights of a vertex, so heavier
    // sharing has to be folded down first. The copy need only last until glBufferData has taken
    // it.
    if (std::any_of(vertices->begin(), vertices->end(), uses_more_than_two_bones)) {
        std::fprintf(stderr, "render: a character's vertices lean on more than two bones; each keeps its two heaviest\n");
        folded.reserve(vertices->size());
        for (const SkinnedVertex& v : *vertices) folded.push_back(with_two_heaviest_bones(v));
        vertices = &folded;
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices->size() * sizeof(SkinnedVertex)), vertices->data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(SkinnedVertex));
    auto attribute = [&](unsigned location, int components, GLenum type, size_t offset) {
        glEnableVertexAttribArray(location);
        // The pointer argument is a byte offset into the buffer bound to GL_ARRAY_BUFFER, which
        // the vertex array remembers for this attribute.
        glVertexAttribPointer(location, components, type, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(AttrSkinPosition, 3, GL_FLOAT, offsetof(SkinnedVertex, position));
    attribute(AttrSkinNormal, 3, GL_FLOAT, offsetof(SkinnedVertex, normal));
    attribute(AttrSkinUv, 2, GL_FLOAT, offsetof(SkinnedVertex, uv));
    attribute(AttrSkinColor, 4, GL_FLOAT, offsetof(SkinnedVertex, color));
    attribute(AttrSkinBones, 2, GL_UNSIGNED_BYTE, offsetof(SkinnedVertex, bones));  // 0..255 as floats
    attribute(AttrSkinWeights, 2, GL_FLOAT, offsetof(SkinnedVertex, weights));
    glBindVertexArray(0);
    return gpu;
}

// The caller must have bound this mesh's vertex array, because the index buffer binding is
// recorded in it. Mask 0b101 joins the triangles of parts 0 and 2; bits with no matching part add
// nothing, and an empty result is kept with count 0.
const SkinnedPass::Indices& SkinnedPass::indices(GpuSkin& gpu, uint64_t parts) {
    auto [it, made] = gpu.by_parts.try_emplace(parts);
    Indices& list = it->second;
    if (!made) return list;
    std::vector<uint32_t> joined;  // once per set of parts: the first time a look is drawn
    const SkinnedMeshData& data = *gpu.data;
    for (size_t p = 0; p < data.parts.size() && p < static_cast<size_t>(max_skin_parts); ++p)
        if (parts & (uint64_t{1} << p))
            joined.insert(joined.end(), data.indices.begin() + data.parts[p].first_index,
                          data.indices.begin() + data.parts[p].first_index + data.parts[p].index_count);
    glGenBuffers(1, &list.buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, list.buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(joined.size() * sizeof(uint32_t)), joined.data(),
                 GL_STATIC_DRAW);
    list.count = static_cast<int>(joined.size());
    return list;
}

// Expects the program to be in use and texture unit 0 active. A uniform given as -1 is skipped,
// which spares the depth pass the normal matrix.
void SkinnedPass::draw_items(const std::vector<Item>& items, int bones_uniform, int model_uniform, int normal_uniform,
                             int color_uniform) {
    for (const Item& item : items) {
        auto found = meshes_.find(item.mesh);
        if (found == meshes_.end()) continue;
        GpuSkin& gpu = found->second;
        glBindVertexArray(gpu.vertex_array);
        const Indices& list = indices(gpu, item.parts);  // binds its buffer to the vertex array
        if (list.count == 0) continue;
        // A list made earlier is not bound by indices(), and the vertex array still holds
        // whichever list was used last, perhaps for other parts.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, list.buffer);
        const int bones = std::min(item.palette->bone_count, max_skin_bones);
        // Three rows a bone, capped to the shader's array: 32 bones fill its 96 rows.
        glUniform4fv(bones_uniform, bones * 3, glm::value_ptr(item.palette->rows[0]));
        glUniformMatrix4fv(model_uniform, 1, GL_FALSE, glm::value_ptr(item.model));
        if (normal_uniform >= 0) {
            // The inverse transpose keeps normals square to the surface under uneven scale: at
            // scale (2, 1, 1) a normal's x is halved, and the shader restores its length.
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix3fv(normal_uniform, 1, GL_FALSE, glm::value_ptr(normal));
        }
        if (color_uniform >= 0) glUniform4f(color_uniform, item.color.r, item.color.g, item.color.b, item.color.a);
        glBindTexture(GL_TEXTURE_2D, item.texture);
        glDrawElements(GL_TRIANGLES, list.count, GL_UNSIGNED_INT, nullptr);
        ++stats_.draw_calls;
        stats_.triangles += list.count / 3;
    }
}

void SkinnedPass::draw(const LitFrame& f) {
    if (seen_.empty()) return;
    join(seen_);
    LitProgram& lit_program = lit(f.shadow_taps);
    lit_program.program.use();
    lit_program.light.set(f);
    // draw_items() binds to the active unit, so unit 0 must be chosen or the shadow map on unit 1
    // could be replaced.
    glActiveTexture(GL_TEXTURE0);
    draw_items(seen_, lit_program.bones, lit_program.model, lit_program.normal_model, lit_program.color);
}

void SkinnedPass::draw_shadows(const glm::mat4& light_view_projection) {
    if (casters_.empty()) return;
    join(casters_);
    depth_.use();
    glUniformMatrix4fv(depth_u_.view_projection, 1, GL_FALSE, glm::value_ptr(light_view_projection));
    // The piece's texture is needed here too, as the depth shader discards its transparent texels.
    glUniform1i(depth_u_.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    draw_items(casters_, depth_u_.bones, depth_u_.model, -1, -1);
}

}  // namespace st::gl
