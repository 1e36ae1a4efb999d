/*
 * At start it looks up the Animator on its own object and switches on Sitting_b; without one
 * nothing happens.
 */
#include "city/sitting.hpp"

#include "platform/animation/animator.hpp"
#include "platform/scene/scene_object.hpp"

namespace st {

void Sitting::visit(FieldVisitor& v) { v.field("anim", anim); }

void Sitting::start() {
    anim = object().get<Animator>();
    if (Animator* a = anim.get()) a->SetBool("Sitting_b", true);
}

}  // namespace st
