// Keeps an object on a bone of its parent's rig: a hand-held thing, a head to look from. The
// object is a direct child of the object with the Animator; where it stands when the animator
// starts, against the rig at rest, is its place on the bone from then on.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "platform/scene/component.hpp"

namespace st {

class BoneAttachment final : public Component {
    ST_COMPONENT(BoneAttachment)
public:
    std::string bone = "head";  // a bone of the parent's rig, by name

    void visit(FieldVisitor& v) override;

    // Called by the animator that poses the rig.
    /// Takes the object's place against the rig at rest, where `bone` stands at `rest_position`.
    void attach(int bone_index, const glm::vec3& rest_position);
    int bone_index() const { return bone_index_; }
    /// Moves the object with its bone, posed at `position` turned by `rotation` (rig space).
    void follow(const glm::vec3& position, const glm::quat& rotation);

private:
    int bone_index_ = -1;
    glm::vec3 offset_{0.0f};
    glm::quat turn_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace st
