// Meshes by name that the game's content builds (avatars, buildings, props): a MeshRenderer
// whose `mesh` is not a primitive's name draws the library's mesh of that name.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/render/mesh_data.hpp"

namespace st {

class MeshLibrary {
public:
    /// Adds or replaces the mesh of that name (the renderer uploads it again on its next frame).
    void add(std::string name, MeshData mesh);
    const MeshData* find(std::string_view name) const;
    /// Grows with every add: the renderer keeps what it uploaded while this stays the same.
    uint64_t revision() const { return revision_; }
    size_t size() const { return meshes_.size(); }

private:
    std::map<std::string, MeshData, std::less<>> meshes_;
    uint64_t revision_ = 0;
};

}  // namespace st
