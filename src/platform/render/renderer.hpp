// What an object looks like: a mesh and its own material (a colour and an optional texture).
// Each renderer has its own material, so setting one child's skin changes that child only.
#pragma once
#include <glm/vec4.hpp>
#include <string>

#include "platform/scene/component.hpp"

namespace st {

struct Material {
    glm::vec4 color{1.0f};   // multiplied with the texture; alpha below 1 draws transparent
    TextureRef texture;      // the main texture (a skin); none draws the colour alone
};

class MeshRenderer final : public Component {
    ST_COMPONENT(MeshRenderer)
public:
    std::string mesh = "box";        // a generated primitive ("box", "sphere", ...) or a mesh asset
    glm::vec3 size{1.0f};            // the primitive's extent along x, y, z
    glm::vec3 color{1.0f};
    float alpha = 1.0f;
    TextureRef texture;
    bool castShadows = true;

    void visit(FieldVisitor& v) override;
    void start() override;
    void onPresenceChanged() override;

    Material& material() { return material_; }
    /// Sets the main texture of this renderer's material (an avatar's skin).
    void set_texture(const TextureRef& new_texture);
    void set_color(const glm::vec4& rgba);

private:
    Material material_;
    int render_slot_ = -1;  // place in the renderer's list of meshes
};

}  // namespace st
