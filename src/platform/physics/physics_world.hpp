// The physics service: rigid bodies, colliders, triggers, hinges and the character's sweeps, on
// Bullet, behind an interface that names no Bullet type. The engine owns one; the physics
// components reach it through scene().services().physics and tell it when they come and go.
//
// One physics step (0.02 s):
//   1. bodies whose components changed are rebuilt; an inactive or destroyed object has none;
//   2. transforms set by game code are pulled into the bodies: a collider without a Rigidbody
//      that is moved by its transform becomes kinematic (its velocity is the move over the step,
//      so what rests on it rides along), a dynamic body moved by its transform is teleported.
//      Only the objects the scene lists as moved are compared (the service watches every object
//      with a body), with the dynamic, kinematic and character bodies;
//   3. joints and their motors are brought up to date, then Bullet steps;
//   4. dynamic bodies that were awake are written back into their objects (world transform;
//      children follow); that write is the world's own, not a move by game code;
//   5. the touching pairs are compared with the steps before (see contact_tracker.hpp).
// The calls are delivered by deliver_contacts(): after each step, and after the update and late
// update phases for the character's moves made in them.
#pragma once
#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace st {

class Component;
class HingeJoint;
class Scene;
class SceneObject;

class PhysicsWorld final {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void simulate(Scene& scene, double step_s);
    /// Calls the components about what touched since the last delivery; a no-op when nothing did.
    void deliver_contacts(Scene& scene);

    glm::vec3 gravity() const;  // m/s², default (0, -9.81, 0)
    void set_gravity(const glm::vec3& acceleration);

    /// Whether `object` has a body or a trigger in the world now.
    bool has_body(const SceneObject& object);
    /// How many objects have a body or trigger in the world.
    size_t body_count();

    // Queries on the solid colliders as they stand now (triggers are not met).
    struct RayHit {
        SceneObject* object = nullptr;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        float distance = 0;  // from the ray's start, in metres
    };
    /// The nearest solid collider on the segment from `from` to `to`; none when it is clear.
    std::optional<RayHit> raycast(const glm::vec3& from, const glm::vec3& to);
    /// The objects whose solid colliders reach into the unturned box of half size `half_extents`
    /// at `centre`, in no set order (each once).
    std::vector<SceneObject*> overlap_box(const glm::vec3& centre, const glm::vec3& half_extents);

    // Called by the physics components.
    /// A physics component of `object` started, was enabled or disabled, or its object was
    /// activated or deactivated: its body is rebuilt before the world is next used.
    void notify_changed(SceneObject& object);
    /// `object` is being destroyed: its body leaves the world now.
    void notify_destroyed(SceneObject& object);
    void add_joint(HingeJoint& joint);
    void remove_joint(HingeJoint& joint);

    /// What the steps did since the world was made, for tests and benchmarks.
    struct StepCounts {
        size_t pushes = 0;      // bodies given their object's transform because something moved it
        size_t read_backs = 0;  // dynamic bodies written back into their objects
    };
    const StepCounts& step_counts() const;

    /// Bullet's side, known only inside the physics service.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

/// The physics world of the engine that runs `scene`, or nullptr (a scene without an engine).
PhysicsWorld* physics_of(const Scene& scene);
/// Tells the physics world that a component's object changed (see notify_changed).
void notify_physics_changed(Component& component);
/// Tells the physics world that a component's object is being destroyed.
void notify_physics_destroyed(Component& component);
/// The physics components' one presence hook: a destroyed component's body leaves the world now,
/// any other change (started, enabled, disabled, activated, deactivated) rebuilds it.
void notify_physics_presence(Component& component);

}  // namespace st
