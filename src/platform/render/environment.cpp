/*
 * Gives a visitor each sky, light and fog value under a fixed name, and brings the renderer's list
 * of environments up to date when presence changes.
 */
#include "platform/render/environment.hpp"

#include "platform/render/render_listing.hpp"

namespace st {

void Environment::visit(FieldVisitor& v) {
    v.field("skyColor", skyColor);
    v.field("horizonColor", horizonColor);
    v.field("ambientSky", ambientSky);
    v.field("ambientGround", ambientGround);
    v.field("fogColor", fogColor);
    v.field("fogDensity", fogDensity);
}

void Environment::onPresenceChanged() { update_render_listing(*this, &RenderLists::environments, render_slot_); }

}  // namespace st
