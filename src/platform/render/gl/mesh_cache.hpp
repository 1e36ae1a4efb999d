// Meshes on the GPU, made once per mesh name: the generated primitives and the mesh library's
// meshes. Every primitive is a unit mesh scaled linearly by MeshRenderer.size, so one mesh per
// name serves every size, the size travels in the instance's scale, and all boxes of a city can
// share one instanced draw.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/mesh_data.hpp"

namespace st {
class MeshLibrary;
}

namespace st::gl {

/// What places one instance: position, rotation (unit quaternion xyzw), scale, and its colour.
struct Instance {
    float position[3];
    float rotation[4];
    float scale[3];
    float color[4];
};

struct GpuMesh {
    std::string name;
    unsigned vertex_array = 0, vertex_buffer = 0, index_buffer = 0;
    int index_count = 0;
    BoundingSphere bounds;      // at unit size
    bool from_library = false;  // uploaded again when the library changes
    int coarse = -1;            // the same in fewer triangles (a round primitive's), or -1; it may
                                // have a coarser form of its own
};

/// A stream of instances, filled anew every pass.
class InstanceBuffer {
public:
    InstanceBuffer();
    ~InstanceBuffer();
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;
    void upload(const std::vector<Instance>& instances);
    unsigned id() const { return id_; }

private:
    unsigned id_ = 0;
    size_t capacity_ = 0;  // in instances
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    void set_library(const MeshLibrary* library);
    /// The mesh of that name, made on first use (with its coarse form, where it has one). A name
    /// that is neither a primitive nor in the library is said once on stderr and draws a box.
    int find(std::string_view name);
    const GpuMesh& mesh(int index) const { return meshes_[static_cast<size_t>(index)]; }
    /// Points the mesh's instance attributes at `buffer`, starting at instance `first`.
    void bind_instances(int index, const InstanceBuffer& buffer, size_t first) const;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void upload(GpuMesh& gpu, const MeshData& data);
    int add(GpuMesh gpu, const MeshData& data);
    void refresh_library_meshes();

    std::vector<GpuMesh> meshes_;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> by_name_;
    const MeshLibrary* library_ = nullptr;
    uint64_t library_revision_ = 0;
};

}  // namespace st::gl
