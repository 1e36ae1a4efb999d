/*
 * Two coroutines keep the rhythm: new_action waits, switches one gesture on, then starts relax to
 * end it and a fresh new_action for the next, so one call from start keeps the chain going.
 */
#include "city/talking.hpp"

#include <iterator>

#include "platform/animation/animator.hpp"
#include "platform/random/random.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"

namespace st {

void Talking::visit(FieldVisitor& v) {
    v.field("anim", anim);
    v.method("new_action", this, &Talking::new_action);
    v.method("relax", this, &Talking::relax);
}

void Talking::start() {
    anim = object().get<Animator>();
    start_routine(new_action(first_gesture_s));
}

Routine Talking::new_action(float duration) {
    co_await wait_seconds(duration);
    constexpr int count = static_cast<int>(std::size(gestures));
    // The upper bound is exclusive, hence count + 1; g - 1 then indexes 0..4.
    const int g = scene().services().random->range(1, count + 1);  // 1..5
    if (Animator* a = anim.get()) a->SetBool(gestures[g - 1], true);
    start_routine(relax(gesture_lasts_s));
    start_routine(new_action(gesture_every_s));
}

Routine Talking::relax(float duration) {
    co_await wait_seconds(duration);
    // Clears all five, as it isn't told which was set. So gestures must end before the next
    // begins: lasting 6 s, one would cut its successor after 1 s.
    if (Animator* a = anim.get())
        for (const char* gesture : gestures) a->SetBool(gesture, false);
}

}  // namespace st
