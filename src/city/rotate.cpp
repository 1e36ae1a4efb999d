#include "city/rotate.hpp"

#include "platform/scene/scene_object.hpp"

namespace st {

void Rotate::visit(FieldVisitor& v) { v.field("rotateSpeed", rotateSpeed); }

void Rotate::update() {
    if (delta_time() == 0) return;  // paused: a frame with no game time turns nothing
    object().rotate({0.0f, 0.0f, rotateSpeed}, Space::Self);
}

}  // namespace st
