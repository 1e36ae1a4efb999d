/*
 * start() records where each shard begins, which way it points from the centre and its scale.
 * update() works out the whole look from those values and the time elapsed, not from the previous
 * frame, so the frame rate does not alter the flight.
 */
#include "missions/marbles/explosion_burst.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"

namespace st {

void ExplosionBurst::visit(FieldVisitor& v) {
    v.field("speed", speed);
    v.field("seconds", seconds);
}

void ExplosionBurst::start() {
    started_s_ = time();
    flash_ = SceneRef(object().find_child("Flash"));
    SceneObject* shards = object().find_child("Shards");
    if (!shards) return;
    for (SceneObject* shard : shards->children()) {
        const glm::vec3 at = shard->local_position();
        const float length = glm::length(at);
        // A shard lying exactly at the centre has no direction of its own; it flies straight up,
        // which avoids a division by zero.
        shards_.push_back({shard->ref(), length > 0 ? at / length : glm::vec3(0, 1, 0), at, shard->local_scale()});
    }
}

void ExplosionBurst::update() {
    if (finished_) return;
    const float t = static_cast<float>(time() - started_s_);
    // With speed 3 and seconds 1, half time gives done 0.5 and a flight of 1.125 units; the end
    // gives 1.5. A duration of zero or less ends the burst at once.
    const float done = seconds > 0 ? std::clamp(t / seconds, 0.0f, 1.0f) : 1.0f;
    // Fast at first, slowing down, as a burst does.
    const float flown = speed * seconds * (1 - (1 - done) * (1 - done)) / 2;
    for (Shard& s : shards_) {
        SceneObject* shard = s.object.get();
        if (!shard) continue;
        shard->set_local_position(s.start + s.direction * flown);
        shard->set_local_scale(s.scale * (1 - done));
        if (done >= 1 && shard->active_self()) shard->set_active(false);
    }
    if (SceneObject* flash = flash_.get()) {
        flash->set_local_scale(glm::vec3(1 + 2.5f * done));
        if (MeshRenderer* look = flash->get<MeshRenderer>()) {
            const glm::vec3 c = look->color;
            look->set_color({c.x, c.y, c.z, 0.8f * (1 - done)});
        }
        if (done >= 1 && flash->active_self()) flash->set_active(false);
    }
    finished_ = done >= 1;
}

}  // namespace st
