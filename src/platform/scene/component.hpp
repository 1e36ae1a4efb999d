// The base of every component: the engine's calls are virtual hooks, scene settings are listed
// once in `visit`. A component lives on one scene object and dies with it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/scene/field_visitor.hpp"
#include "platform/scene/handle.hpp"
#include "platform/time/routine.hpp"

namespace st {

class Scene;
class SceneObject;
struct Collision;

/// Which hooks a component type overrides, so each phase only calls those that have one.
enum Hook : uint32_t {
    HookUpdate = 1u << 0,
    HookFixedUpdate = 1u << 1,
    HookLateUpdate = 1u << 2,
    HookGui = 1u << 3,
    HookAnimatorIK = 1u << 4,
    HookAnimatorMove = 1u << 5,
    HookApplicationFocus = 1u << 6,
};

/// Declares the type's name and the engine's knowledge of which hooks it overrides.
/// Put it at the top of every concrete component class.
#define ST_COMPONENT(Type)                                                                  \
public:                                                                                     \
    static constexpr const char* static_type_name = #Type;                                  \
    const char* type_name() const override { return #Type; }                                \
    std::unique_ptr<::st::Component> make_blank() const override { return std::make_unique<Type>(); } \
    uint32_t hook_mask() const override { return ::st::hook_mask_of<Type>(); }             \
                                                                                            \
private:

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual const char* type_name() const = 0;
    virtual std::unique_ptr<Component> make_blank() const = 0;  // a new one with default fields
    virtual uint32_t hook_mask() const = 0;

    /// The public fields and operations, once.
    virtual void visit(FieldVisitor& /*v*/) {}

    // Engine hooks, in the order a frame calls them.
    virtual void start() {}                              // creation: before the first other call
    virtual void fixedUpdate() {}                        // each physics step
    virtual void onCollisionEnter(const Collision&) {}   // after the physics step that made contact
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onTriggerStay(SceneObject& /*other*/) {}
    virtual void onTriggerExit(SceneObject& /*other*/) {}
    virtual void update() {}                             // each frame
    virtual void onAnimatorIK(int /*layer*/) {}          // the animator's IK pass
    virtual void onAnimatorMove() {}                     // the animator's root motion
    virtual void lateUpdate() {}                         // after every update and routine
    virtual void onGUI() {}                              // the GUI pass
    virtual void onDestroy() {}                          // the object is being destroyed (services stop sounds)
    virtual void onActiveChanged(bool /*active_in_hierarchy*/) {}  // services hide or silence themselves
    virtual void onEnabledChanged(bool /*enabled*/) {}  // cameras trace it
    virtual void onApplicationFocus(bool /*focused*/) {}  // the window gained or lost the focus
    /// Called just before start() (started() is already true), after every change of the object's active state in the hierarchy,
    /// after enabling or disabling, and after onDestroy(): a component that keeps itself on a
    /// service's list (the renderer's, the physics world's) updates its place there, from
    /// started(), alive(), enabled() and object().active(), in this one hook.
    virtual void onPresenceChanged() {}

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    /// True until the component's object is destroyed.
    bool alive() const { return !destroyed_; }
    bool started() const { return started_; }
    /// Gets calls: alive, enabled, started and on an active object.
    bool is_live() const;

    SceneObject& object() const { return *object_; }
    Scene& scene() const;
    SlotId slot_id() const { return id_; }
    uint64_t serial() const { return serial_; }

    // Timed routines owned by this component.
    RoutineId start_routine(Routine routine);
    void stop_routine(RoutineId id);
    void stop_all_routines();
    size_t routine_count() const { return routines_.size(); }

    // Time as the game reads it.
    double time() const;        // game time in seconds ("now")
    float delta_time() const;   // the frame time (0 at time scale 0)

private:
    friend class Scene;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    SlotId id_;
    uint64_t serial_ = 0;
    bool enabled_ = true;
    bool started_ = false;
    bool destroyed_ = false;
    bool start_queued_ = false;
    bool in_routine_owners_ = false;
    RoutineSet routines_;
};

template <class T>
constexpr uint32_t hook_mask_of() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) mask |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) mask |= HookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) mask |= HookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGUI), void (Component::*)()>) mask |= HookGui;
    if constexpr (!std::is_same_v<decltype(&T::onAnimatorIK), void (Component::*)(int)>) mask |= HookAnimatorIK;
    if constexpr (!std::is_same_v<decltype(&T::onAnimatorMove), void (Component::*)()>) mask |= HookAnimatorMove;
    if constexpr (!std::is_same_v<decltype(&T::onApplicationFocus), void (Component::*)(bool)>) mask |= HookApplicationFocus;
    return mask;
}

template <class T>
T* ComponentRef<T>::operator->() const {
    T* t = get();
    if (!t) std::abort();  // a programmer's mistake: test alive() first
    return t;
}

/// Whether `component` is a T; instantiated where T is complete (in a component's visit).
template <class T>
bool component_is(const Component* component) {
    return dynamic_cast<const T*>(component) != nullptr;
}

}  // namespace st
