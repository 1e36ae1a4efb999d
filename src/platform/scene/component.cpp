/*
 * Implements what components share (enabling, routines, clock access) and the references to
 * components and objects. Components reach the scene through the object they sit on. A reference
 * keeps a scene pointer and a slot id and looks its target up at each use, so the scene itself
 * must outlive it.
 */
#include "platform/scene/component.hpp"

#include "platform/scene/scene.hpp"
#include "platform/scene/scene_object.hpp"

namespace st {

Scene& Component::scene() const { return object_->scene(); }

bool Component::is_live() const {
    return !destroyed_ && started_ && enabled_ && object_->active();
}

void Component::set_enabled(bool enabled) {
    // Setting the same value again calls no hooks.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A destroyed component still records the flag, but neither the scene nor its hooks hear of
    // it.
    if (destroyed_) return;
    if (enabled) scene().on_component_enabled(*this);
    onEnabledChanged(enabled);
    onPresenceChanged();
}

RoutineId Component::start_routine(Routine routine) {
    // A routine cannot start on a destroyed or inactive object: it would never be resumed.
    if (destroyed_ || object_->is_template() || !object_->active()) return {};
    scene().on_routine_started(*this);
    return routines_.start(std::move(routine));
}

void Component::stop_routine(RoutineId id) { routines_.stop(id); }

void Component::stop_all_routines() { routines_.stop_all(); }

double Component::time() const { return scene().clock().now_s(); }

float Component::delta_time() const { return scene().clock().delta_s(); }

void start_routine_of(Component& owner, Routine routine) { owner.start_routine(std::move(routine)); }

// Component references resolve through the scene's slot table, so they never dangle.
bool ComponentRefBase::alive() const { return get_component() != nullptr; }

Component* ComponentRefBase::get_component() const { return scene_ ? scene_->resolve_component(id_) : nullptr; }

void ComponentRefBase::set(Component* component) {
    // A destroyed component is treated like null: the reference ends up empty.
    if (!component || !component->alive()) {
        reset();
        return;
    }
    scene_ = &component->scene();
    id_ = component->slot_id();
}

bool ComponentRefField::assign(Component* component) const {
    // Null passes this check, so assigning it clears the reference and returns true. A component
    // of the wrong type also clears it but returns false; the earlier target is kept in neither
    // case.
    if (component && !accepts(component)) {
        ref->reset();
        return false;
    }
    ref->set(component);
    return true;
}

SceneRef::SceneRef(SceneObject* object) {
    // A null or destroyed object leaves the reference empty, so get() returns null.
    if (object && object->alive()) {
        scene_ = &object->scene();
        id_ = object->slot_id();
    }
}

bool SceneRef::alive() const { return get() != nullptr; }

SceneObject* SceneRef::get() const { return scene_ ? scene_->resolve_object(id_) : nullptr; }

SceneObject* SceneRef::operator->() const {
    SceneObject* o = get();
    if (!o) std::abort();  // a programmer's mistake: test alive() first
    return o;
}

SceneObject& SceneRef::operator*() const { return *operator->(); }

}  // namespace st
