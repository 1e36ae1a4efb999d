// The football: every touch of the player kicks it along the player's heading and up by half as
// much. When it falls out of the city (below height -10) it removes its football play, or itself
// when it stands alone; the game shell puts a new play in its place in the next frame.
#pragma once
#include "platform/scene/component.hpp"

namespace st {

class FootBallController final : public Component {
    ST_COMPONENT(FootBallController)
public:
    static constexpr float start_force = 40.0f;
    static constexpr float out_of_city_below_y = -10.0f;

    float force = start_force;  // the kick's impulse, N·s; set at creation whatever the scene holds

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace st
