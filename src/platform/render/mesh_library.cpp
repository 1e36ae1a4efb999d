/*
 * Stores meshes by name in a map, so pointers from find() survive the adding of other names.
 */
#include "platform/render/mesh_library.hpp"

namespace st {

void MeshLibrary::add(std::string name, MeshData mesh) {
    meshes_[std::move(name)] = std::move(mesh);
    ++revision_;
}

const MeshData* MeshLibrary::find(std::string_view name) const {
    auto it = meshes_.find(name);
    return it == meshes_.end() ? nullptr : &it->second;
}

}  // namespace st
