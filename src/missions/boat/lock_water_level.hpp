// The water of the boat lift's lock: it stands at the lift's height (a fixed distance below the
// lift's top), so raising the lift fills the lock and the boat floats up with it, and lowering it
// lets the water, and the boat, down again. With no lift (between its removal and the new one)
// the water stands at its lowest level. The water's depth and its drawn body follow the surface
// down to the lock's floor.
#pragma once
#include "platform/scene/component.hpp"

namespace st {

class MissionBoatController;

class LockWaterLevel final : public Component {
    ST_COMPONENT(LockWaterLevel)
public:
    // Scene settings.
    ComponentRef<MissionBoatController> boatGame;  // whose lift the water follows
    float surfaceBelowLift = 1.0f;  // m: the surface lies this far below the lift's height
    float lowestSurface = 1.0f;     // m, world height: the level with the lift at its bottom or gone
    float floorHeight = 0.0f;       // m, world height: the lock's floor, where the water's depth ends
    SceneRef waterBody;             // the water drawn from the floor up to the surface

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;

private:
    void follow_lift();
};

}  // namespace st
