// A scene object: name, tag, active flag, transform, parent and children, components.
//
// Space: Y is up, +Z forward and +X right at zero rotation; angles are degrees; a positive yaw
// turns right. Euler angles read back as the engine defines them (see euler.hpp).
#pragma once
#include <cassert>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.hpp"
#include "platform/scene/handle.hpp"

namespace st {

enum class Space { World, Self };

class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    // Identity.
    const std::string& name() const { return name_; }
    void set_name(std::string name);
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);
    uint32_t id() const { return trace_id_; }  // stable number for traces and dumps
    SceneRef ref() { return SceneRef(this); }
    Scene& scene() const { return *scene_; }
    SlotId slot_id() const { return id_; }
    uint64_t serial() const { return serial_; }
    bool alive() const { return !destroyed_; }
    bool is_template() const { return is_template_; }

    // Active flags: an object is active in the hierarchy when it and all its parents are.
    bool active_self() const { return active_self_; }
    bool active() const { return active_in_hierarchy_; }
    void set_active(bool active);

    // Transform, world space unless named local. The world position and rotation are kept from
    // the last time they were asked for, and made again only after this object or one above it
    // was moved, turned, scaled or re-parented: asking is cheap, however deep the object lies.
    glm::vec3 position() const { return world_position(); }
    void set_position(const glm::vec3& world_position);
    glm::quat rotation() const { return world_rotation(); }
    void set_rotation(const glm::quat& world_rotation);
    glm::vec3 euler_angles() const;
    void set_euler_angles(const glm::vec3& degrees);
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::vec3 local_position() const { return local_position_; }
    void set_local_position(const glm::vec3& p);
    glm::quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(const glm::quat& q);
    glm::vec3 local_euler_angles() const;
    void set_local_euler_angles(const glm::vec3& degrees);
    glm::vec3 local_scale() const { return local_scale_; }
    void set_local_scale(const glm::vec3& s);
    /// The world matrix: translation, rotation, then this object's own scale (not inherited).
    glm::mat4 world_matrix() const;
    /// Moves by `displacement`, given in world axes or in this object's own axes.
    void translate(const glm::vec3& displacement, Space space = Space::Self);
    /// Turns by Euler angles (degrees), about world axes or this object's own axes.
    void rotate(const glm::vec3& euler_degrees, Space space = Space::Self);
    /// Turns about the world's vertical axis through this object: positive turns right.
    void rotate_yaw(float degrees) { rotate({0.0f, degrees, 0.0f}, Space::World); }
    /// The point `local` of this object's space, in world space.
    glm::vec3 transform_point(const glm::vec3& local) const;
    /// Asks the scene to list this object in its moved list (Scene::take_moved) whenever its world
    /// transform may have changed: a move of its own or of an object above it, a re-parenting.
    /// The physics watches the objects that have bodies, so it pushes only what game code moved.
    void watch_transform(bool watch);
    bool transform_watched() const { return transform_watched_; }

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    int child_count() const { return static_cast<int>(children_.size()); }
    SceneObject* child(int index) const;  // nullptr when out of range
    const std::vector<SceneObject*>& children() const { return children_; }
    /// Moves under `parent` (nullptr: the root), keeping the world position and rotation.
    void set_parent(SceneObject* parent, bool keep_world = true);
    /// The first child (at any depth) with this name, or nullptr.
    SceneObject* find_child(std::string_view name) const;
    std::string path() const;  // names from the root, "/"-separated
    /// The first live object with this tag among this one and its descendants, depth first in
    /// child order, or nullptr: what a spawned copy holds, without reaching other copies.
    SceneObject* find_in_tree_with_tag(std::string_view tag);

    // Components.
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* get_in_children() const;
    template <class T, class... Args>
    T* add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }
    Component* add_component(std::unique_ptr<Component> component) { return attach(std::move(component)); }
    Component* find_component(std::string_view type_name) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    SceneObject(Scene& scene, std::string name, bool is_template);
    Component* attach(std::unique_ptr<Component> component);
    void refresh_active_in_hierarchy(bool parent_active);
    /// This object's world transform and those below it must be made again. Below an object
    /// that is stale everything is stale already, so the walk stops there: a move costs one
    /// visit per object that was up to date.
    void mark_world_stale();
    /// Makes the world transform again from the parent's (made first when it is stale too).
    void refresh_world() const;
    const glm::vec3& world_position() const {
        if (world_stale_) refresh_world();
        return world_position_;
    }
    const glm::quat& world_rotation() const {
        if (world_stale_) refresh_world();
        return world_rotation_;
    }

    Scene* scene_;
    SlotId id_;
    uint64_t serial_ = 0;
    uint32_t trace_id_ = 0;
    std::string name_, tag_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroyed_ = false;
    bool is_template_ = false;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
    // The world transform as last made; stale until asked for.
    mutable glm::vec3 world_position_{0.0f};
    mutable glm::quat world_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool world_stale_ = true;
    bool transform_watched_ = false;
    bool listed_moved_ = false;  // in the scene's moved list, not taken yet
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::get_in_children() const {
    if (T* t = get<T>()) return t;
    for (SceneObject* c : children_)
        if (T* t = c->get_in_children<T>()) return t;
    return nullptr;
}

}  // namespace st
