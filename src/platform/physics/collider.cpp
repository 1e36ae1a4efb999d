/*
 * Exposes the collider's settings by name to a field visitor and turns changes of presence or
 * shape into notifications to the physics, without touching a body itself.
 */
#include "platform/physics/collider.hpp"

#include "platform/physics/physics_world.hpp"

namespace st {

void Collider::visit(FieldVisitor& v) {
    v.field("shape", shape);
    v.field("size", size);
    v.field("center", center);
    v.field("rotation", rotation);
    v.field("radius", radius);
    v.field("height", height);
    v.field("direction", direction);
    v.field("mesh", mesh);
    v.field("isTrigger", isTrigger);
    v.field("friction", friction);
    v.field("bounciness", bounciness);
    v.method("refresh", this, &Collider::refresh);
}

void Collider::onPresenceChanged() { notify_physics_presence(*this); }
void Collider::refresh() { notify_physics_changed(*this); }

}  // namespace st
