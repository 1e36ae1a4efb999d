/*
 * Turns mesh names into vertex arrays on the GPU and feeds them per-instance data. find() resolves
 * a name to an index, generating a primitive or copying a library mesh on first use, and add() and
 * upload() move the data to GL. Callers keep the index, not a pointer, and pass it to
 * bind_instances() just before an instanced draw. The library's revision, compared on each find(),
 * tells when its meshes must be uploaded again.
 */
#include "platform/render/gl/mesh_cache.hpp"

#include <epoxy/gl.h>

#include <cstdio>
#include <string>

#include "platform/render/gl/shaders.hpp"
#include "platform/render/mesh_library.hpp"
#include "platform/render/primitives.hpp"

namespace st::gl {

InstanceBuffer::InstanceBuffer() { glGenBuffers(1, &id_); }

InstanceBuffer::~InstanceBuffer() { glDeleteBuffers(1, &id_); }

void InstanceBuffer::upload(const std::vector<Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    if (instances.size() > capacity_) {
        // Half as much again and 64 more, so a slowly growing count does not allocate every pass:
        // 100 instances make room for 214. The old contents are dropped, which is fine as the
        // whole list is written below.
        capacity_ = instances.size() + instances.size() / 2 + 64;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    }
    if (!instances.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data());
}

MeshCache::~MeshCache() {
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vertex_array);
        glDeleteBuffers(1, &m.vertex_buffer);
        glDeleteBuffers(1, &m.index_buffer);
    }
}

void MeshCache::set_library(const MeshLibrary* library) {
    library_ = library;
    library_revision_ = library ? library->revision() : 0;
    refresh_library_meshes();
}

// Reuses each mesh's GL objects and its place in meshes_, so indices handed out earlier stay good.
// A mesh the library no longer has keeps its last data.
void MeshCache::refresh_library_meshes() {
    for (GpuMesh& m : meshes_)
        if (m.from_library && library_)
            if (const MeshData* data = library_->find(m.name)) upload(m, *data);
}

// The revision is checked before the name lookup, so a changed library also reaches names that are
// already cached.
int MeshCache::find(std::string_view name) {
    if (library_ && library_->revision() != library_revision_) {
        library_revision_ = library_->revision();
        refresh_library_meshes();
    }
    if (auto it = by_name_.find(name); it != by_name_.end()) return it->second;

    GpuMesh gpu;
    gpu.name = std::string(name);
    // Primitives come first: a library mesh of the same name is not reached.
    std::optional<MeshData> data = make_primitive(name);
    if (!data && library_) {
        if (const MeshData* found = library_->find(name)) {
            data = *found;
            gpu.from_library = true;
        }
    }
    if (!data) {
        std::fprintf(stderr, "render: no mesh named \"%.*s\" (neither a primitive nor in the mesh library); drawing a box\n",
                     static_cast<int>(name.size()), name.data());
        // This relies on "box" being a primitive, or the call would not end. Storing the box under
        // the missing name keeps the message from repeating.
        const int box = find("box");
        by_name_.emplace(std::string(name), box);
        return box;
    }
    // The coarsest first, each form pointing at the next coarser one.
    if (!gpu.from_library)
        for (int level = coarse_primitive_levels; level >= 1; --level)
            if (std::optional<MeshData> coarse = make_coarse_primitive(name, level)) {
                GpuMesh coarse_gpu;
                coarse_gpu.name = gpu.name + " (coarse " + std::to_string(level) + ")";
                // With levels 2 and 1 both made, level 2 is added with -1, level 1 points at level
                // 2, and the full mesh ends up pointing at level 1.
                coarse_gpu.coarse = gpu.coarse;
                gpu.coarse = add(std::move(coarse_gpu), *coarse);
            }
    const int index = add(std::move(gpu), *data);
    by_name_.emplace(std::string(name), index);
    return index;
}

// Growing meshes_ may move its elements, so a reference from mesh() must not be held across a call
// that can add one.
int MeshCache::add(GpuMesh gpu, const MeshData& data) {
    glGenVertexArrays(1, &gpu.vertex_array);
    glGenBuffers(1, &gpu.vertex_buffer);
    glGenBuffers(1, &gpu.index_buffer);
    upload(gpu, data);
    meshes_.push_back(std::move(gpu));
    return static_cast<int>(meshes_.size() - 1);
}

void MeshCache::upload(GpuMesh& gpu, const MeshData& data) {
    gpu.bounds = bounding_sphere(data);
    gpu.index_count = static_cast<int>(data.indices.size());
    // The vertex array is bound first because it records the index buffer binding and the
    // attribute pointers set below.
    glBindVertexArray(gpu.vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    auto attribute = [&](unsigned location, int components, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(AttrPosition, 3, offsetof(MeshVertex, position));
    attribute(AttrNormal, 3, offsetof(MeshVertex, normal));
    attribute(AttrUv, 2, offsetof(MeshVertex, uv));
    attribute(AttrColor, 4, offsetof(MeshVertex, color));
    // A divisor of 1 advances these once per instance. They have no pointers yet: bind_instances()
    // must set them before the mesh is drawn.
    for (unsigned location : {AttrInstancePosition, AttrInstanceRotation, AttrInstanceScale, AttrInstanceColor}) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
}

void MeshCache::bind_instances(int index, const InstanceBuffer& buffer, size_t first) const {
    glBindVertexArray(mesh(index).vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // The start is built into the pointers: an Instance is 14 floats, 56 bytes, so first = 10
    // starts at byte 560. The vertex array stays bound for the draw that follows.
    const size_t base = first * sizeof(Instance);
    auto attribute = [&](unsigned location, int components, size_t offset) {
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offset));
    };
    attribute(AttrInstancePosition, 3, offsetof(Instance, position));
    attribute(AttrInstanceRotation, 4, offsetof(Instance, rotation));
    attribute(AttrInstanceScale, 3, offsetof(Instance, scale));
    attribute(AttrInstanceColor, 4, offsetof(Instance, color));
}

}  // namespace st::gl
