/*
 * Sets the water's height, depth and drawn body from the boat lift's height, at the start and
 * again in every physics step. The lift is looked up anew each time through the boat game, so a
 * replacement lift is followed from the next step on.
 */
#include "missions/boat/lock_water_level.hpp"

#include <algorithm>

#include "missions/boat/mission_boat_controller.hpp"
#include "platform/physics/water_volume.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"

namespace st {

void LockWaterLevel::visit(FieldVisitor& v) {
    v.field("boatGame", boatGame);
    v.field("surfaceBelowLift", surfaceBelowLift);
    v.field("lowestSurface", lowestSurface);
    v.field("floorHeight", floorHeight);
    v.field("waterBody", waterBody);
}

void LockWaterLevel::start() { follow_lift(); }

void LockWaterLevel::fixedUpdate() { follow_lift(); }

void LockWaterLevel::follow_lift() {
    const MissionBoatController* game = boatGame.get();
    const SceneObject* lift = game ? game->Construction.get() : nullptr;
    // With the default settings a lift at 4.5 puts the surface at 3.5. The floor plus 0.05 is the
    // lower bound, so the depth stays above zero.
    const float surface = std::max(lift ? lift->position().y - surfaceBelowLift : lowestSurface, floorHeight + 0.05f);
    glm::vec3 at = object().position();
    at.y = surface;
    object().set_position(at);
    const float depth = surface - floorHeight;
    if (WaterVolume* water = object().get<WaterVolume>()) water->size.y = depth;
    if (SceneObject* body = waterBody.get()) {
        if (MeshRenderer* drawn = body->get<MeshRenderer>()) drawn->size.y = depth;
        body->set_local_position({body->local_position().x, -depth / 2, body->local_position().z});
    }
}

}  // namespace st
