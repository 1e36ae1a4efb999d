// A collider: the shape an object has for physics. Without a Rigidbody it is static, until game
// code moves its object by the transform: then it is kinematic, and what rests on it rides along.
// A trigger collider does not block; bodies and the character passing through it give trigger
// enter, stay and exit calls to both objects. The colliders of an inactive or destroyed object
// leave the world; reactivated, they come back.
//
// Shapes, in the object's space, scaled by the object's own scale:
//   "box"      size (full extents) around center
//   "sphere"   radius around center
//   "capsule"  radius and height (total, ends included), along `direction`, around center
//   "cylinder" radius and height (flat ends), along `direction`, around center
//   "mesh"     the primitive `mesh` names ("box", "plane", "sphere", "capsule", "cylinder"),
//              or this object's MeshRenderer primitive when `mesh` is empty, at its size
// A collider may also be turned within its object (`rotation`, Euler degrees about its centre),
// so one body can hold shapes that do not lie along its own axes.
// The shape settings and the object's scale are read when the body is built (start, activation,
// refresh()); the position and rotation are followed at every physics step.
#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "platform/scene/component.hpp"

namespace st {

class Collider final : public Component {
    ST_COMPONENT(Collider)
public:
    std::string shape = "box";
    glm::vec3 size{1.0f};       // box: full extents, m
    glm::vec3 center{0.0f};     // the shape's middle in the object's space, m
    glm::vec3 rotation{0.0f};   // the shape's turn about its middle, in the object's space (Euler degrees)
    float radius = 0.5f;        // sphere, capsule and cylinder, m
    float height = 2.0f;        // capsule (ends included) and cylinder, m
    int direction = 1;          // capsule and cylinder: the object's axis they lie along, 0 X, 1 Y, 2 Z
    std::string mesh;           // "mesh": the primitive; empty: the MeshRenderer's
    bool isTrigger = false;
    float friction = 0.6f;      // 0 slides like ice
    float bounciness = 0.0f;    // 0..1: the share of the speed kept in a bounce

    void visit(FieldVisitor& v) override;
    void onPresenceChanged() override;

    /// Rebuilds the body after the shape settings were changed.
    void refresh();
};

}  // namespace st
