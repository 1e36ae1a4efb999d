#include "platform/scene/component_registry.hpp"

#include "platform/animation/animator.hpp"
#include "platform/audio/audio.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/text3d.hpp"

namespace st {

std::unique_ptr<Component> ComponentRegistry::create(std::string_view type_name) const {
    auto it = factories_.find(type_name);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, factory] : factories_) out.push_back(name);
    return out;
}

void register_platform_components(ComponentRegistry& registry) {
    registry.add<AudioSource>();
    registry.add<Camera>();
    registry.add<MeshRenderer>();
    registry.add<TextMesh>();
    registry.add<Animator>();
}

}  // namespace st
