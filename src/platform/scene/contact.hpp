// What a collision call tells a component about the other side.
#pragma once
#include <glm/vec3.hpp>

#include "platform/scene/handle.hpp"

namespace st {

struct Collision {
    SceneRef other;                // the object touched
    glm::vec3 point{0.0f};         // a contact point, world space
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // pointing from the other object towards this one
    glm::vec3 relative_velocity{0.0f};
};

}  // namespace st
