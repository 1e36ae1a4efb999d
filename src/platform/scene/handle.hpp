// Weak references to scene objects and components. A reference never dangles: once its target
// is destroyed, alive() answers false and get() answers nullptr, even while the memory of the
// target is still held until the end of the frame.
#pragma once
#include <cstdint>

namespace st {

class Scene;
class SceneObject;
class Component;

/// Where a reference points: a slot of the scene's table and the generation the slot had.
struct SlotId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 is never a live generation
    bool operator==(const SlotId&) const = default;
};

/// A reference to a scene object ("none" when default-constructed).
class SceneRef {
public:
    SceneRef() = default;
    SceneRef(SceneObject* object);  // NOLINT: implicit, a live object converts to its reference

    bool alive() const;
    SceneObject* get() const;         // nullptr when not alive
    SceneObject* operator->() const;  // asserts alive
    SceneObject& operator*() const;
    explicit operator bool() const { return alive(); }
    bool operator==(const SceneRef& other) const { return scene_ == other.scene_ && id_ == other.id_; }

    Scene* scene() const { return scene_; }
    SlotId id() const { return id_; }

private:
    Scene* scene_ = nullptr;
    SlotId id_;
};

/// The untyped part of a component reference. Nothing here needs the referenced type to be
/// complete, so two components may hold references to each other.
class ComponentRefBase {
public:
    bool alive() const;
    Component* get_component() const;  // nullptr when not alive
    void reset() { scene_ = nullptr; id_ = {}; }
    /// Points at `component` (unchecked: callers test its type first).
    void set(Component* component);
    bool operator==(const ComponentRefBase& other) const { return scene_ == other.scene_ && id_ == other.id_; }

private:
    Scene* scene_ = nullptr;
    SlotId id_;
};

/// A reference to a component of type T ("none" when default-constructed).
template <class T>
class ComponentRef final : public ComponentRefBase {
public:
    ComponentRef() = default;
    ComponentRef(T* component) { set(component); }  // NOLINT: implicit on purpose
    T* get() const { return static_cast<T*>(get_component()); }
    T* operator->() const;
    explicit operator bool() const { return alive(); }
};

}  // namespace st
