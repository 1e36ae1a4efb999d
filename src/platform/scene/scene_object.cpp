/*
 * Keeps one node of the scene tree: its name, tag, active state, transform and components. Local
 * transform values are the stored truth. World position and rotation are a cache that setters mark
 * stale down the tree and that refresh_world rebuilds from the parent. Active state runs the other
 * way round: it is pushed down at once, and components hear of each change. Changes to name, tag,
 * activity or components are reported to the scene after the object's own fields are updated.
 */
#include "platform/scene/scene_object.hpp"

#include <cstring>

#include "platform/scene/euler.hpp"
#include "platform/scene/scene.hpp"

namespace st {

SceneObject::SceneObject(Scene& scene, std::string name, bool is_template)
    : scene_(&scene), name_(std::move(name)), is_template_(is_template) {
    // A template is never active in the hierarchy, while a world object starts active without its
    // components being notified.
    active_in_hierarchy_ = !is_template;
}

SceneObject::~SceneObject() = default;

void SceneObject::set_name(std::string name) {
    if (name == name_) return;
    // The old name is kept because the scene receives it along with the object, which by then
    // already carries the new one.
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
    // An object without a parent counts as having an active one, unless it is a template. Under an
    // inactive parent this call changes nothing, yet the scene is still told that the object's own
    // flag changed.
    refresh_active_in_hierarchy(parent_ ? parent_->active_in_hierarchy_ : !is_template_);
    scene_->on_active_changed(*this);
}

void SceneObject::refresh_active_in_hierarchy(bool parent_active) {
    const bool now = parent_active && active_self_ && !is_template_;
    // Children depend on this object only through this value, so if it is unchanged the whole
    // subtree can be skipped.
    if (now == active_in_hierarchy_) return;
    active_in_hierarchy_ = now;
    for (auto& c : components_)
        if (!c->destroyed_) {
            c->onActiveChanged(now);
            c->onPresenceChanged();
        }
    for (SceneObject* child : children_) child->refresh_active_in_hierarchy(now);
}

// Searches depth first, starting with this object itself. A destroyed object hides its whole
// subtree, but inactive objects are still found.
SceneObject* SceneObject::find_in_tree_with_tag(std::string_view tag) {
    if (destroyed_) return nullptr;
    if (tag_ == tag) return this;
    for (SceneObject* child : children_)
        if (SceneObject* found = child->find_in_tree_with_tag(tag)) return found;
    return nullptr;
}

void SceneObject::mark_world_stale() {
    // Refreshing a child refreshes its parents first, so below a stale object everything is stale
    // already and the walk can stop here. Any new way of clearing the flag must keep that rule, or
    // descendants would hold old positions.
    if (world_stale_) return;
    world_stale_ = true;
    // The second flag keeps an object from being reported again while it is still listed as moved.
    if (transform_watched_ && !listed_moved_) {
        listed_moved_ = true;
        scene_->on_watched_moved(*this);
    }
    for (SceneObject* child : children_) child->mark_world_stale();
}

void SceneObject::refresh_world() const {
    if (parent_) {
        const glm::vec3& parent_position = parent_->world_position();
        const glm::quat& parent_rotation = parent_->world_rotation();
        // The parent's scale stretches where its children sit, but is not passed on to them.
        world_position_ = parent_position + parent_rotation * (local_position_ * parent_->local_scale_);
        world_rotation_ = glm::normalize(parent_rotation * local_rotation_);
    } else {
        world_position_ = local_position_;
        world_rotation_ = local_rotation_;
    }
    world_stale_ = false;
}

void SceneObject::watch_transform(bool watch) {
    if (watch == transform_watched_) return;
    transform_watched_ = watch;
    if (watch) world_position();  // up to date now, so the next move is heard
}

glm::vec3 SceneObject::transform_point(const glm::vec3& local) const {
    return world_position() + world_rotation() * (local * local_scale_);  // scale is this object's own, not inherited
}

// Scaling the three rotation columns applies the object's own scale before its rotation, so the
// matrix agrees with transform_point.
glm::mat4 SceneObject::world_matrix() const {
    glm::mat4 m = glm::mat4_cast(world_rotation());
    for (int axis = 0; axis < 3; ++axis) m[axis] *= local_scale_[axis];
    m[3] = glm::vec4(world_position(), 1.0f);
    return m;
}

void SceneObject::set_local_position(const glm::vec3& p) {
    local_position_ = p;
    mark_world_stale();
}

void SceneObject::set_local_rotation(const glm::quat& q) {
    local_rotation_ = glm::normalize(q);
    mark_world_stale();
}

void SceneObject::set_local_scale(const glm::vec3& s) {
    local_scale_ = s;
    // The own world transform stays, but the children's positions stretch with it.
    for (SceneObject* child : children_) child->mark_world_stale();
}

// Inverts refresh_world: undo the parent's position, then its rotation, then its scale. With an
// unrotated parent at x = 10 and scale 2, a target of x = 16 gives rel 6 and local 3, and 10 + 3 *
// 2 is 16 again. On an axis where the parent's scale is 0 the local value becomes 0, which avoids
// a division by zero.
void SceneObject::set_position(const glm::vec3& world_position) {
    if (!parent_) {
        set_local_position(world_position);
        return;
    }
    const glm::vec3 rel = glm::inverse(parent_->world_rotation()) * (world_position - parent_->world_position());
    const glm::vec3 s = parent_->local_scale_;
    set_local_position(glm::vec3(s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0));
}

void SceneObject::set_rotation(const glm::quat& world_rotation) {
    const glm::quat q = glm::normalize(world_rotation);
    local_rotation_ = parent_ ? glm::normalize(glm::inverse(parent_->world_rotation()) * q) : q;
    mark_world_stale();
}

glm::vec3 SceneObject::euler_angles() const { return euler_from_quat(world_rotation()); }
void SceneObject::set_euler_angles(const glm::vec3& degrees) { set_rotation(quat_from_euler(degrees)); }
glm::vec3 SceneObject::local_euler_angles() const { return euler_from_quat(local_rotation_); }
void SceneObject::set_local_euler_angles(const glm::vec3& degrees) {
    local_rotation_ = quat_from_euler(degrees);
    mark_world_stale();
}
glm::vec3 SceneObject::forward() const { return forward_of(world_rotation()); }
glm::vec3 SceneObject::right() const { return right_of(world_rotation()); }
glm::vec3 SceneObject::up() const { return up_of(world_rotation()); }

void SceneObject::translate(const glm::vec3& displacement, Space space) {
    set_position(world_position() + (space == Space::Self ? world_rotation() * displacement : displacement));
}

void SceneObject::rotate(const glm::vec3& euler_degrees, Space space) {
    const glm::quat turn = quat_from_euler(euler_degrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left to turn about the world's axes.
        local_rotation_ = glm::normalize(local_rotation_ * turn);
        mark_world_stale();
    } else {
        set_rotation(turn * world_rotation());
    }
}

SceneObject* SceneObject::child(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)];
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world) {
    if (parent == parent_ || parent == this || destroyed_) return;
    // Walks up from the new parent; meeting this object there means it would become its own
    // ancestor, and the recursive walks would never end.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    assert((!parent || parent->is_template_ == is_template_) && "templates and the world do not mix");
    // The world pose must be copied before relinking, since afterwards it would be computed from
    // the new parent. Only position and rotation are restored by keep_world; the local scale stays
    // as it was.
    const glm::vec3 world_pos = position();
    const glm::quat world_rot = rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    mark_world_stale();
    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
    }
    refresh_active_in_hierarchy(parent_ ? parent_->active_in_hierarchy_ : !is_template_);
    scene_->on_active_changed(*this);
}

// Searches below this object, not the object itself. Each child's subtree is finished before the
// next child, so a match deep under the first child wins over a direct second child.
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
    // The raw pointer stays valid after the move because the list takes over ownership without
    // moving the component itself. Its object and clock are set before the scene hears of it, so
    // the scene sees a connected component.
    Component* raw = component.get();
    raw->object_ = this;
    raw->routines_.attach(scene_->clock());
    components_.push_back(std::move(component));
    scene_->on_component_attached(*raw);
    return raw;
}

}  // namespace st
