/*
 * Builds a skinned mesh part by part, holds the bone matrices that pose it, and repeats the
 * bending on the CPU. Parts are runs in one shared index list, so a part's triangles must be added
 * before the next part begins. A component receives mesh and palette through bind, which turns its
 * part names into a mask.
 */
#include "platform/render/skinned_mesh.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

namespace st {

void SkinnedMeshData::begin_part(std::string name) {
    const auto first = static_cast<uint32_t>(indices.size());
    parts.push_back({std::move(name), first, 0});
}

uint32_t SkinnedMeshData::add(const SkinnedVertex& v) {
    vertices.push_back(v);
    return static_cast<uint32_t>(vertices.size() - 1);
}

void SkinnedMeshData::add_triangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    // Triangles added before any part begins are stored but belong to none.
    if (!parts.empty()) parts.back().index_count += 3;
}

int SkinnedMeshData::find_part(std::string_view name) const {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name) return static_cast<int>(i);
    return -1;
}

uint64_t SkinnedMeshData::mask_of(const std::vector<std::string>& names) const {
    uint64_t mask = 0;
    for (const std::string& name : names) {
        const int i = find_part(name);
        // Bit i stands for part i: showing parts 0 and 2 gives 1 + 4 = 5. The bound keeps the
        // shift within 64 bits.
        if (i >= 0 && i < max_skin_parts) mask |= uint64_t{1} << i;
    }
    return mask;
}

void SkinPalette::resize(int bones) {
    bone_count = bones;
    rows.assign(static_cast<size_t>(bones) * 3, glm::vec4(0.0f));
    for (int b = 0; b < bones; ++b) set(b, glm::mat4(1.0f));
}

// GLM indexes columns first, so row i gathers element i of each column. The fourth row is dropped,
// so m must be affine; bone must be below the count given to resize.
void SkinPalette::set(int bone, const glm::mat4& m) {
    glm::vec4* r = &rows[static_cast<size_t>(bone) * 3];
    for (int i = 0; i < 3; ++i) r[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
}

glm::vec3 SkinPalette::apply(int bone, const glm::vec3& p) const {
    const glm::vec4* r = &rows[static_cast<size_t>(bone) * 3];
    const glm::vec4 v(p, 1.0f);
    return {glm::dot(r[0], v), glm::dot(r[1], v), glm::dot(r[2], v)};
}

bool uses_more_than_two_bones(const SkinnedVertex& v) { return v.weights[2] > 0.0f || v.weights[3] > 0.0f; }

SkinnedVertex with_two_heaviest_bones(const SkinnedVertex& v) {
    int order[4] = {0, 1, 2, 3};
    // Stable, so equal weights keep their slot order and the result is repeatable.
    std::stable_sort(order, order + 4, [&v](int a, int b) { return v.weights[a] > v.weights[b]; });
    SkinnedVertex out = v;
    const float kept = std::max(v.weights[order[0]], 0.0f) + std::max(v.weights[order[1]], 0.0f);
    for (int i = 0; i < 2; ++i) {
        out.bones[i] = v.bones[order[i]];
        const float w = std::max(v.weights[order[i]], 0.0f);
        // Weights 0.5, 0.1, 0.3, 0.1 keep 0.5 and 0.3, which become 0.625 and 0.375. With no
        // positive weight, the first bone takes all.
        out.weights[i] = kept > 0.0f ? w / kept : (i == 0 ? 1.0f : 0.0f);
    }
    out.bones[2] = out.bones[3] = 0;
    out.weights[2] = out.weights[3] = 0.0f;
    return out;
}

glm::vec3 skin_position(const SkinnedVertex& v, const SkinPalette& palette) {
    glm::vec3 out(0.0f);
    for (int i = 0; i < 4; ++i)
        if (v.weights[i] > 0.0f) out += v.weights[i] * palette.apply(v.bones[i], v.position);
    return out;
}

void SkinnedMesh::visit(FieldVisitor& v) { v.field("parts", parts); }

void SkinnedMesh::bind(std::shared_ptr<const SkinnedMeshData> mesh, std::shared_ptr<const SkinPalette> palette) {
    mesh_ = std::move(mesh);
    palette_ = std::move(palette);
    // Worked out only here, so a later change to parts shows after the next bind.
    part_mask_ = mesh_ ? mesh_->mask_of(parts) : 0;
}

}  // namespace st
