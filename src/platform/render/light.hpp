// The sun: a directional light shining along its object's forward direction, with the shadows it
// casts. The first light on an active object lights the world; with none, a default sun does.
#pragma once
#include <glm/vec3.hpp>

#include "platform/scene/component.hpp"

namespace st {

class Light final : public Component {
    ST_COMPONENT(Light)
public:
    glm::vec3 color{1.0f, 0.95f, 0.85f};
    float intensity = 0.5f;        // a sunny day: lit tops come out bright, not burnt white
    bool shadows = true;
    float shadowStrength = 0.75f;  // 0: no darkening, 1: shadowed parts get ambient light only

    void visit(FieldVisitor& v) override;
    void onPresenceChanged() override;

    /// The direction the light travels (its object's forward), unit length.
    glm::vec3 direction() const;

private:
    int render_slot_ = -1;  // place in the renderer's list of lights
};

}  // namespace st
