// Inside the physics service only (never include it elsewhere: game code sees no Bullet type):
// the Bullet world, the body made from each object's physics components, and the conversions
// between glm and Bullet. Both are plain vectors and Hamilton quaternions, so values copy across
// unchanged; the engine's left-handed reading of the axes does not enter the arithmetic.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <vector>

#include "platform/physics/contact_tracker.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/scene/handle.hpp"

namespace st {

class CharacterController;
class Collider;
class Rigidbody;

inline btVector3 to_bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 to_glm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion to_bt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat to_glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

/// Broadphase groups. Static colliders meet moving things but not each other; triggers meet
/// only what moves on its own or by the game (dynamic and kinematic bodies, the character).
enum CollisionGroup : int {
    GroupDynamic = 1 << 0,
    GroupStatic = 1 << 1,     // also a static collider that game code moves
    GroupKinematic = 1 << 2,  // a kinematic Rigidbody
    GroupTrigger = 1 << 4,
    GroupCharacter = 1 << 5,
};
int collision_mask_of(int group);

/// User index of a Bullet object: what kind of part of a Body it is.
enum BulletPart : int { PartSolid = 0, PartTrigger = 1 };

enum class BodyKind {
    Static,     // a collider without a Rigidbody, never moved
    Kinematic,  // moved by its transform only
    Dynamic,    // moved by the simulation
    Character,  // the character controller's capsule, moved by its moves
};

/// The Rigidbody settings last given to Bullet, to notice when game code changes them.
struct AppliedSettings {
    float mass = 0, drag = 0, angular_drag = 0;
    bool use_gravity = true, is_kinematic = false, freeze_rotation = false;
    bool operator==(const AppliedSettings&) const = default;
};

/// The transforms a kinematic body had at the last few steps. Game code moves it once a frame,
/// and 60 frames fall on 50 steps, so a step sees one or two frames of motion: the velocity over
/// a window of five steps is the steady one that carries what rests on it.
struct MotionWindow {
    static constexpr int steps = 5;
    btTransform samples[steps];
    int count = 0, next = 0;

    void reset(const btTransform& t) {
        count = next = 0;
        push(t);
    }
    void push(const btTransform& t) {
        samples[next] = t;
        next = (next + 1) % steps;
        count = count < steps ? count + 1 : steps;
    }
    const btTransform& oldest() const { return samples[count < steps ? 0 : next]; }
    int span() const { return count - 1; }  // steps from the oldest sample to the newest
};

/// One trigger collider: a ghost object that follows its object.
struct TriggerPart {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btGhostObject> ghost;
    glm::vec3 offset{0.0f};  // the shape's middle in the object's space (scaled)
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the shape's turn in the object's space
};

/// Everything the world holds for one object.
struct Body {
    SceneObject* object = nullptr;  // dropped before the object is freed
    SceneRef ref;
    uint64_t serial = 0;
    BodyKind kind = BodyKind::Static;
    Rigidbody* rigidbody = nullptr;
    CharacterController* character = nullptr;

    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // owned; the body's shape is the last
    std::unique_ptr<btRigidBody> body;                      // none when there are only triggers
    glm::vec3 body_offset{0.0f};  // the body's origin (centre of mass) in the object's space
    std::vector<TriggerPart> triggers;
    AppliedSettings applied;
    MotionWindow recent;         // kinematic bodies: where they were at the last steps
    btVector3 velocity_before{0, 0, 0}, spin_before{0, 0, 0};  // dynamic: before the step's contacts
    bool coasting = false;       // kinematic: still moving by the window's estimate
    bool was_active = true;      // dynamic: awake as the step began, or placed by the service: read back

    // The object's transform as the world last saw or wrote it: a difference is game code's move.
    glm::vec3 synced_position{0.0f};
    glm::quat synced_rotation{1.0f, 0.0f, 0.0f, 0.0f};

    btTransform body_transform_for(const glm::vec3& position, const glm::quat& rotation) const;
};

/// A hinge and the constraint made for it while both its bodies are in the world.
struct JointState {
    HingeJoint* joint = nullptr;
    std::unique_ptr<btHingeConstraint> constraint;
    bool frames_known = false;
    btTransform frame_in_a = btTransform::getIdentity();  // the hinge frame in the object's space
    btTransform frame_in_b = btTransform::getIdentity();  // ... in the connected object's space, or the world
    SceneRef built_for;      // the connected object the frames were made for
};

struct PhysicsWorld::Impl {
    /// Bullet's pools for contact manifolds and collision algorithms, made up front, hold 4096 of
    /// each by default (some 4 MB); the city never has a tenth of that touching at once, and past
    /// the pool Bullet allocates as it goes.
    static btDefaultCollisionConstructionInfo small_pools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }

    Impl();
    ~Impl();

    btDefaultCollisionConfiguration config{small_pools()};
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    std::map<uint64_t, std::unique_ptr<Body>> bodies;  // by object serial: a fixed order
    std::map<uint64_t, SceneRef> dirty;                // objects to rebuild before the next use
    std::vector<JointState> joints;                    // in the order the hinges started
    ContactTracker contacts;
    double last_step_s = 0.02;
    PhysicsWorld::StepCounts counts;

    // A step looks at the bodies that can change by themselves (dynamic, kinematic, the
    // character) and at those whose objects the scene says moved; a static collider nothing
    // touched costs nothing.
    std::map<uint64_t, Body*> stepped;  // by serial: every body but the static ones
    std::vector<Body*> step_bodies;     // this step's, by serial (kept to reuse its memory)
    std::vector<SceneObject*> moved;    // taken from the scene (kept to reuse its memory)
    std::vector<Body*> moved_statics;   // the static bodies among them (kept to reuse its memory)
    std::vector<uint64_t> carried;      // moved in a pull after their turn: looked at next step

    /// The object's body, rebuilt first if it changed; nullptr when it has none.
    Body* body_of(SceneObject& object);
    /// Rebuilds every changed body.
    void flush();
    void build(SceneObject& object, const btVector3& keep_velocity, const btVector3& keep_spin);
    void remove_from_world(Body& body);
    void set_kind(Body& body, BodyKind kind);
    /// Gives Bullet the body's Rigidbody settings when they changed (or `always`).
    void apply_settings(Body& body, bool always = false);
    void clamp_spin(Body& body);
    void place_triggers(Body& body, const glm::vec3& position, const glm::quat& rotation);

    // One physics step, in order.
    void pull_transforms(Scene& scene, double step_s);
    /// Pushes what game code did to the object into its body; true when it moved the object.
    bool pull_transform(Body& body, double step_s);
    /// The bodies moved by the pull of the body `current`: those after it in the step's order are
    /// looked at in this step, the others in the next.
    void take_moves_during_pull(Scene& scene, uint64_t current, size_t at);
    /// Which dynamic bodies the step may move: those awake now.
    void note_awake_bodies();
    void update_joints(double step_s);
    /// Puts a hinged body that overshot its limit back on it, without the push-back velocity
    /// Bullet's own correction would leave (a folded side would creep off its stop).
    void hold_joint_limits();
    void write_back();
    void sample_contacts();

    void drop_joints_on(const btRigidBody* body);
    /// A character's move touched `hit`: a collision of both objects.
    void record_move_contact(Body& character, const btCollisionObject* hit, const btVector3& point,
                             const btVector3& normal_towards_character, const glm::vec3& character_velocity);
    static Body* body_from(const btCollisionObject* object) {
        return static_cast<Body*>(object->getUserPointer());
    }
};

/// One collider's shape, with where its middle lies in the object's space and its volume.
struct ShapePart {
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 offset{0.0f};
    float volume = 0;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the collider's own turn within its object
};
ShapePart make_collider_shape(const Collider& collider, const glm::vec3& scale);

/// Keeps the character clear of what it stands in (lifted onto the ground first); returns the
/// capsule's middle.
glm::vec3 settle_character(PhysicsWorld::Impl& world, Body& body, const glm::vec3& capsule_middle, bool* lifted);
/// One physics step of a character's fall: down by its fall speed when nothing holds it up, onto
/// what it meets; the speed grows by the world's gravity. Returns the capsule's middle; `fell`
/// says whether it moved.
glm::vec3 fall_character(PhysicsWorld::Impl& world, Body& body, const glm::vec3& capsule_middle, float step_s, bool* fell);

}  // namespace st
