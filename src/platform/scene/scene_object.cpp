#include "platform/scene/scene_object.hpp"

#include <cstring>

#include "platform/scene/euler.hpp"
#include "platform/scene/scene.hpp"

namespace st {

SceneObject::SceneObject(Scene& scene, std::string name, bool is_template)
    : scene_(&scene), name_(std::move(name)), is_template_(is_template) {
    active_in_hierarchy_ = !is_template;
}

SceneObject::~SceneObject() = default;

void SceneObject::set_name(std::string name) {
    if (name == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(name);
    scene_->on_name_changed(*this, old);
}

void SceneObject::set_tag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    scene_->on_tag_changed(*this, old);
}

void SceneObject::set_active(bool active) {
    if (destroyed_ || active == active_self_) return;
    active_self_ = active;
    refresh_active_in_hierarchy(parent_ ? parent_->active_in_hierarchy_ : !is_template_);
    scene_->on_active_changed(*this);
}

void SceneObject::refresh_active_in_hierarchy(bool parent_active) {
    const bool now = parent_active && active_self_ && !is_template_;
    if (now == active_in_hierarchy_) return;
    active_in_hierarchy_ = now;
    for (auto& c : components_)
        if (!c->destroyed_) {
            c->onActiveChanged(now);
            c->onPresenceChanged();
        }
    for (SceneObject* child : children_) child->refresh_active_in_hierarchy(now);
}

SceneObject* SceneObject::find_in_tree_with_tag(std::string_view tag) {
    if (destroyed_) return nullptr;
    if (tag_ == tag) return this;
    for (SceneObject* child : children_)
        if (SceneObject* found = child->find_in_tree_with_tag(tag)) return found;
    return nullptr;
}

glm::vec3 SceneObject::position() const {
    return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

glm::vec3 SceneObject::transform_point(const glm::vec3& local) const {
    return position() + rotation() * (local * local_scale_);  // scale is this object's own, not inherited
}

void SceneObject::set_position(const glm::vec3& world_position) {
    if (!parent_) {
        local_position_ = world_position;
        return;
    }
    const glm::vec3 rel = glm::inverse(parent_->rotation()) * (world_position - parent_->position());
    const glm::vec3 s = parent_->local_scale_;
    local_position_ = glm::vec3(s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0);
}

glm::quat SceneObject::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * local_rotation_) : local_rotation_;
}

void SceneObject::set_rotation(const glm::quat& world_rotation) {
    const glm::quat q = glm::normalize(world_rotation);
    local_rotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
}

glm::vec3 SceneObject::euler_angles() const { return euler_from_quat(rotation()); }
void SceneObject::set_euler_angles(const glm::vec3& degrees) { set_rotation(quat_from_euler(degrees)); }
glm::vec3 SceneObject::local_euler_angles() const { return euler_from_quat(local_rotation_); }
void SceneObject::set_local_euler_angles(const glm::vec3& degrees) { local_rotation_ = quat_from_euler(degrees); }
glm::vec3 SceneObject::forward() const { return forward_of(rotation()); }
glm::vec3 SceneObject::right() const { return right_of(rotation()); }
glm::vec3 SceneObject::up() const { return up_of(rotation()); }

void SceneObject::translate(const glm::vec3& displacement, Space space) {
    set_position(position() + (space == Space::Self ? rotation() * displacement : displacement));
}

void SceneObject::rotate(const glm::vec3& euler_degrees, Space space) {
    const glm::quat turn = quat_from_euler(euler_degrees);
    if (space == Space::Self) local_rotation_ = glm::normalize(local_rotation_ * turn);
    else set_rotation(turn * rotation());
}

SceneObject* SceneObject::child(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)];
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world) {
    if (parent == parent_ || parent == this || destroyed_) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    assert((!parent || parent->is_template_ == is_template_) && "templates and the world do not mix");
    const glm::vec3 world_pos = position();
    const glm::quat world_rot = rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
    }
    refresh_active_in_hierarchy(parent_ ? parent_->active_in_hierarchy_ : !is_template_);
    scene_->on_active_changed(*this);
}

SceneObject* SceneObject::find_child(std::string_view name) const {
    for (SceneObject* c : children_) {
        if (c->name_ == name) return c;
        if (SceneObject* deeper = c->find_child(name)) return deeper;
    }
    return nullptr;
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component* SceneObject::find_component(std::string_view type_name) const {
    for (auto& c : components_)
        if (!c->destroyed_ && type_name == c->type_name()) return c.get();
    return nullptr;
}

Component* SceneObject::attach(std::unique_ptr<Component> component) {
    assert(!destroyed_ && "attaching a component to a destroyed object");
    Component* raw = component.get();
    raw->object_ = this;
    raw->routines_.attach(scene_->clock());
    components_.push_back(std::move(component));
    scene_->on_component_attached(*raw);
    return raw;
}

}  // namespace st
