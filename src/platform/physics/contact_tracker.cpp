/*
 * Turns the touches and overlaps reported during a physics step into enter, stay and exit calls on
 * both objects. Between begin_step and end_step, touch and overlap stamp each pair with the
 * current round; end_step compares those stamps with the round to tell which pairs have parted.
 * Events only gather in a queue until deliver sorts them and calls the components, so game code
 * never runs while pairs are being recorded.
 */
#include "platform/physics/contact_tracker.hpp"

#include <algorithm>
#include <cassert>

#include "platform/scene/contact.hpp"
#include "platform/scene/scene_object.hpp"

namespace st {
namespace {

/// Calls `fn` on each live component of `object`. Components added by a call wait for the next
/// delivery; one destroyed or disabled by an earlier call is skipped.
template <class Fn>
void call_live_components(SceneObject& object, Fn&& fn) {
    // The list may grow or shrink during a call, so it is walked by index: the first bound leaves
    // out components added meanwhile, the second guards against a shorter list.
    const auto& components = object.components();
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->is_live()) fn(*c);
    }
}

}  // namespace

void ContactTracker::begin_step() { ++round_; }

void ContactTracker::touch(SceneObject& a, SceneObject& b, const glm::vec3& point, const glm::vec3& normal_towards_a,
                           const glm::vec3& velocity_a, const glm::vec3& velocity_b) {
    if (&a == &b) return;
    const bool a_first = a.serial() < b.serial();
    const PairKey key = a_first ? PairKey{a.serial(), b.serial()} : PairKey{b.serial(), a.serial()};
    // Only a new pair queues an event, with the point and normal of its first contact. Later
    // contacts just renew the stamp, so a lasting touch is reported once.
    auto [it, inserted] = solids_.try_emplace(key, SolidPair{round_});
    if (!inserted) {
        it->second.last_round = round_;
        return;
    }
    Event e{Kind::Collision, key, a.ref(), b.ref(), point, normal_towards_a, velocity_a, velocity_b};
    // Side a is always the lower serial. With a = 9 and b = 4 the key is {4, 9}, so the objects
    // and velocities swap and the normal turns round to point towards 4.
    if (!a_first) {
        std::swap(e.a, e.b);
        std::swap(e.velocity_a, e.velocity_b);
        e.normal_towards_a = -normal_towards_a;
    }
    pending_.push_back(e);
}

void ContactTracker::overlap(SceneObject& trigger_object, SceneObject& other) {
    if (&trigger_object == &other) return;
    const uint64_t t = trigger_object.serial(), o = other.serial();
    const PairKey key = t < o ? PairKey{t, o} : PairKey{o, t};
    auto [it, inserted] = triggers_.try_emplace(key, TriggerPair{trigger_object.ref(), other.ref(), t, round_, round_});
    if (inserted) queue_trigger(Kind::TriggerEnter, key, it->second);
    else it->second.last_round = round_;
}

void ContactTracker::end_step() {
    // A pair renewed in this round has age 0. A gap shorter than separation_steps keeps it, so a
    // brief bounce raises no second enter; solid pairs end without an event.
    std::erase_if(solids_, [this](const auto& entry) { return round_ - entry.second.last_round >= separation_steps; });
    for (auto it = triggers_.begin(); it != triggers_.end();) {
        const TriggerPair& pair = it->second;
        if (pair.first_round == round_) {
            ++it;  // entered in this step
        } else if (round_ - pair.last_round >= separation_steps) {
            // Queued before the erase, because the event copies its references out of the pair.
            queue_trigger(Kind::TriggerExit, it->first, pair);
            it = triggers_.erase(it);
        } else {
            queue_trigger(Kind::TriggerStay, it->first, pair);
            ++it;
        }
    }
}

// Drops the object's pairs without an exit event; if it meets the same partner again, that counts
// as a new enter.
void ContactTracker::forget(uint64_t serial) {
    auto involves = [serial](const auto& entry) { return entry.first.low == serial || entry.first.high == serial; };
    std::erase_if(solids_, involves);
    std::erase_if(triggers_, involves);
}

void ContactTracker::queue_trigger(Kind kind, const PairKey& key, const TriggerPair& pair) {
    const bool trigger_first = pair.trigger_serial == key.low;
    Event e{kind, key, trigger_first ? pair.trigger : pair.other, trigger_first ? pair.other : pair.trigger};
    pending_.push_back(e);
}

void ContactTracker::deliver() {
    if (pending_.empty()) return;
    assert(delivering_.empty() && "contacts are delivered by the engine, never from inside a contact call");
    delivering_.swap(pending_);  // calls may queue more (a character moved by one): those wait
    // Collisions go first, then pairs by serial, whatever order they were reported in. The sort
    // must be stable: an enter and a later stay of one pair compare equal and have to keep their
    // order.
    std::stable_sort(delivering_.begin(), delivering_.end(), [](const Event& x, const Event& y) {
        const bool x_collision = x.kind == Kind::Collision, y_collision = y.kind == Kind::Collision;
        if (x_collision != y_collision) return x_collision;
        return x.key < y.key;
    });
    for (const Event& e : delivering_) {
        if (e.kind == Kind::Collision) deliver_collision(e);
        else deliver_trigger(e);
    }
    delivering_.clear();
}

void ContactTracker::deliver_collision(const Event& e) {
    // The relative velocity is the other body's velocity seen from this one.
    if (SceneObject* a = e.a.get()) {
        // If a moves at 3 m/s along X and b rests, a is given -3 and b is given +3.
        const Collision c{e.b, e.point, e.normal_towards_a, e.velocity_b - e.velocity_a};
        call_live_components(*a, [&](Component& component) { component.onCollisionEnter(c); });
    }
    if (SceneObject* b = e.b.get()) {
        const Collision c{e.a, e.point, -e.normal_towards_a, e.velocity_a - e.velocity_b};
        call_live_components(*b, [&](Component& component) { component.onCollisionEnter(c); });
    }
}

void ContactTracker::deliver_trigger(const Event& e) {
    auto call_side = [&e](SceneObject& self, const SceneRef& other_ref) {
        call_live_components(self, [&](Component& component) {
            SceneObject* other = other_ref.get();
            if (!other) return;  // destroyed by an earlier call
            switch (e.kind) {
                case Kind::TriggerEnter: component.onTriggerEnter(*other); break;
                case Kind::TriggerStay: component.onTriggerStay(*other); break;
                case Kind::TriggerExit: component.onTriggerExit(*other); break;
                case Kind::Collision: break;
            }
        });
    };
    if (SceneObject* a = e.a.get()) call_side(*a, e.b);
    if (SceneObject* b = e.b.get()) call_side(*b, e.a);
}

}  // namespace st
