// The sailing boat of the boat lift's finish: it sails out onto the lake along its own forward
// direction, slowing to a stop after `sailSeconds`, and then rocks gently at its mooring. A prop
// of the celebration: it carries no body, so nothing in the water can stop it. It leaves the lake
// after `lifeSeconds`, so a later round of the game does not find two boats there.
#pragma once
#include <glm/vec3.hpp>

#include "platform/scene/component.hpp"

namespace st {

class SailingBoat final : public Component {
    ST_COMPONENT(SailingBoat)
public:
    float speed = 1.2f;         // m/s at full sail
    float sailSeconds = 14.0f;  // then it slows to a stop over its last two seconds
    float rockDegrees = 3.0f;   // the gentle roll on the waves
    float rockSeconds = 3.0f;   // one roll to and fro
    float lifeSeconds = 90.0f;  // then it is gone

    void visit(FieldVisitor& v) override;
    void start() override;
    void update() override;

    /// How far it has sailed from where it appeared (m).
    float sailed() const { return sailed_; }

private:
    double started_at_ = 0;
    float sailed_ = 0;
    float yaw_ = 0;  // degrees, fixed at its start
};

}  // namespace st
