// A finished model that turns about its own vertical axis, rises steadily, and goes after a set
// time. The turn is per physics step; the rise is per second.
#pragma once
#include "platform/scene/component.hpp"

namespace st {

class CompletedShapeLifter final : public Component {
    ST_COMPONENT(CompletedShapeLifter)
public:
    float rotateSpeed = 0;  // scene setting: degrees per physics step about its own up axis
    float liftUpSpeed = 0;  // scene setting: units per second, upward in world space
    float timeToLive = 0;   // scene setting: seconds from creation until it is destroyed
    SceneRef sphere;        // its own object

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
};

}  // namespace st
