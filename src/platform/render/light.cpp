/*
 * Hands the sun's settings to a field visitor, keeps its slot in the renderer's list of lights
 * current, and derives its direction from its object.
 */
#include "platform/render/light.hpp"

#include <glm/geometric.hpp>

#include "platform/render/render_listing.hpp"

namespace st {

void Light::visit(FieldVisitor& v) {
    v.field("color", color);
    v.field("intensity", intensity);
    v.field("shadows", shadows);
    v.field("shadowStrength", shadowStrength);
}

void Light::onPresenceChanged() { update_render_listing(*this, &RenderLists::lights, render_slot_); }

glm::vec3 Light::direction() const { return glm::normalize(object().forward()); }

}  // namespace st
