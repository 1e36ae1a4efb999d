// The look of a marble's explosion: its shards (the children of its child "Shards") fly outwards
// and shrink, and its "Flash" swells and fades, over `seconds` of game time; then they are gone
// from view. The object itself is removed by whoever spawned it.
#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/scene/component.hpp"

namespace st {

class ExplosionBurst final : public Component {
    ST_COMPONENT(ExplosionBurst)
public:
    float speed = 3;      // scene setting: how fast the shards fly out, units per second
    float seconds = 1;    // scene setting: how long the burst lasts

    void visit(FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    struct Shard {
        SceneRef object;
        glm::vec3 direction{0.0f};
        glm::vec3 start{0.0f};
        glm::vec3 scale{1.0f};
    };
    std::vector<Shard> shards_;
    SceneRef flash_;
    double started_s_ = 0;
    bool finished_ = false;
};

}  // namespace st
