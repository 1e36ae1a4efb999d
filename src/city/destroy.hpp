// An object that removes itself a fixed time after its creation.
#pragma once
#include "platform/scene/component.hpp"

namespace st {

class Destroy final : public Component {
    ST_COMPONENT(Destroy)
public:
    float timeToLive = 0.0f;  // seconds of game time

    void visit(FieldVisitor& v) override;
    void start() override;
};

}  // namespace st
