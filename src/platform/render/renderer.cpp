/*
 * Turns a mesh's scene settings into a material of its own at start, and keeps the component on
 * the list of meshes to draw as its presence changes. Later changes go to the material.
 */
#include "platform/render/renderer.hpp"

#include "platform/render/render_listing.hpp"
#include "platform/services/trace.hpp"
#include "platform/scene/scene.hpp"

namespace st {

void MeshRenderer::visit(FieldVisitor& v) {
    v.field("mesh", mesh);
    v.field("size", size);
    v.field("color", color);
    v.field("alpha", alpha);
    v.field("texture", texture);
    v.field("castShadows", castShadows);
}

// A valid texture already in the material, as set_texture leaves it, wins over the scene's; the
// colour is taken from the fields regardless.
void MeshRenderer::start() {
    // The material is made from the scene settings once; from then on it is this renderer's own.
    if (!material_.texture.valid()) material_.texture = texture;
    material_.color = glm::vec4(color, alpha);
}

void MeshRenderer::onPresenceChanged() { update_render_listing(*this, &RenderLists::meshes, render_slot_); }

void MeshRenderer::set_texture(const TextureRef& new_texture) {
    material_.texture = new_texture;
    texture = new_texture;
    if (Trace* trace = scene().tracing())
        trace->write({{"ev", "skin"}, {"id", object().id()}, {"name", object().name()}, {"texture", new_texture.name()}});
}

void MeshRenderer::set_color(const glm::vec4& rgba) { material_.color = rgba; }

}  // namespace st
