// The camera that flies down the bowling alley after a throw: along its own forward until it
// reaches x 39, just short of the pins, and down towards a child's height. The player shows it
// for 7 s (bowling_camera_zoom); it removes itself 20 s after it came.
#pragma once
#include "platform/scene/component.hpp"

namespace st {

class CameraZoomBowling final : public Component {
    ST_COMPONENT(CameraZoomBowling)
public:
    static constexpr float stop_x = 39;    // the flight forward ends here (world x)
    static constexpr float low_y = 2;      // the descent ends here (world y)
    static constexpr double life_s = 20;

    float forwardSpeed = 0;  // scene setting: units per second along its own forward
    float liftUpSpeed = 0;   // scene setting: units per second along its own down

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
};

}  // namespace st
