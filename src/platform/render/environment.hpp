// The world's sky, ambient light and fog. The first one on an active object is used; with
// none, the renderer's defaults (a clear day) are.
#pragma once
#include <glm/vec3.hpp>

#include "platform/scene/component.hpp"

namespace st {

class Environment final : public Component {
    ST_COMPONENT(Environment)
public:
    glm::vec3 skyColor{0.33f, 0.60f, 0.93f};      // straight up
    glm::vec3 horizonColor{0.80f, 0.90f, 0.98f};  // at the horizon (and below it)
    glm::vec3 ambientSky{0.66f, 0.70f, 0.78f};    // light from above on surfaces facing up
    glm::vec3 ambientGround{0.55f, 0.52f, 0.48f}; // light bounced up from the ground
    glm::vec3 fogColor{0.80f, 0.90f, 0.98f};
    float fogDensity = 0.004f;  // per metre: exp(-density * distance) of a surface's colour remains

    void visit(FieldVisitor& v) override;
    void onPresenceChanged() override;

private:
    int render_slot_ = -1;  // place in the renderer's list of environments
};

}  // namespace st
