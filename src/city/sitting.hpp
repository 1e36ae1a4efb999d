// A person who sits: the sitting pose is set once, at creation.
#pragma once
#include "platform/scene/component.hpp"

namespace st {

class Animator;

class Sitting final : public Component {
    ST_COMPONENT(Sitting)
public:
    ComponentRef<Animator> anim;  // found at creation

    void visit(FieldVisitor& v) override;
    void start() override;
};

}  // namespace st
