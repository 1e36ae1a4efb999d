// A prop that spins about its own z axis by a fixed angle every rendered frame (not scaled by the
// frame time), and stands still while the game is paused.
#pragma once
#include "platform/scene/component.hpp"

namespace st {

class Rotate final : public Component {
    ST_COMPONENT(Rotate)
public:
    float rotateSpeed = 0.0f;  // degrees per frame

    void visit(FieldVisitor& v) override;
    void update() override;
};

}  // namespace st
