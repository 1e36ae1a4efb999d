#include "platform/animation/bone_attachment.hpp"

#include "platform/scene/scene_object.hpp"

namespace st {

void BoneAttachment::visit(FieldVisitor& v) { v.field("bone", bone); }

void BoneAttachment::attach(int index, const glm::vec3& rest_position) {
    bone_index_ = index;
    // Rest bones are not turned, so the place against the bone is a plain offset.
    offset_ = object().local_position() - rest_position;
    turn_ = object().local_rotation();
}

void BoneAttachment::follow(const glm::vec3& position, const glm::quat& rotation) {
    SceneObject& o = object();
    o.set_local_position(position + rotation * offset_);
    o.set_local_rotation(rotation * turn_);
}

}  // namespace st
