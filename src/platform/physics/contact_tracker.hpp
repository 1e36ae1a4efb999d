// Which pairs of objects touch, remembered across physics steps, and the calls that follow.
//
// A new touch gives one collision call on the components of both objects. A resting or rocking
// body loses and regains its contact points from step to step, so a pair counts as separated only
// after `separation_steps` steps without a touch; touching again after that is a new enter. A
// trigger overlap gives enter once, stay on each later step and exit once separated. Calls are
// queued and delivered together in a fixed order (collisions, then triggers, each by the pair's
// object serials), to live components only: one destroyed or disabled by an earlier call of the
// same delivery gets none.
#pragma once
#include <compare>
#include <cstdint>
#include <glm/vec3.hpp>
#include <map>
#include <vector>

#include "platform/scene/handle.hpp"

namespace st {

class SceneObject;

class ContactTracker {
public:
    static constexpr int separation_steps = 3;

    /// A physics step's touches and overlaps follow.
    void begin_step();
    /// `a` and `b` touch now (a contact after a step, or a character's move). `normal_towards_a`
    /// points from b towards a; velocities are each body's at the point (m/s).
    void touch(SceneObject& a, SceneObject& b, const glm::vec3& point, const glm::vec3& normal_towards_a,
               const glm::vec3& velocity_a, const glm::vec3& velocity_b);
    /// `other` overlaps the trigger of `trigger_object` in this step.
    void overlap(SceneObject& trigger_object, SceneObject& other);
    /// Ends the step: queues stays and exits, and forgets separated pairs.
    void end_step();
    /// Drops every pair with this object, without calls (it left the world).
    void forget(uint64_t object_serial);

    bool has_pending() const { return !pending_.empty(); }
    /// Calls the components about everything queued since the last delivery.
    void deliver();

    size_t touching_pairs() const { return solids_.size(); }
    size_t overlapping_pairs() const { return triggers_.size(); }

private:
    struct PairKey {
        uint64_t low, high;  // object serials, low < high
        auto operator<=>(const PairKey&) const = default;
    };
    struct SolidPair {
        int64_t last_round;
    };
    struct TriggerPair {
        SceneRef trigger, other;
        uint64_t trigger_serial;
        int64_t first_round, last_round;
    };
    enum class Kind { Collision, TriggerEnter, TriggerStay, TriggerExit };
    struct Event {
        Kind kind;
        PairKey key;
        SceneRef a, b;                   // a has the lower serial
        glm::vec3 point{0.0f};
        glm::vec3 normal_towards_a{0.0f};
        glm::vec3 velocity_a{0.0f}, velocity_b{0.0f};
    };

    void queue_trigger(Kind kind, const PairKey& key, const TriggerPair& pair);
    static void deliver_collision(const Event& e);
    static void deliver_trigger(const Event& e);

    int64_t round_ = 0;  // counts physics steps; a character's moves touch in the current one
    std::map<PairKey, SolidPair> solids_;
    std::map<PairKey, TriggerPair> triggers_;
    std::vector<Event> pending_, delivering_;
};

}  // namespace st
