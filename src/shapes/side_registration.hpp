// What both kinds of side do at their creation: find the player and take the next free slot of
// its side registry.
#pragma once

namespace st {

class PlayerController;
class Scene;
class SceneObject;

/// The object tagged "Player" and its PlayerController (either may be absent).
struct FoundPlayer {
    SceneObject* object = nullptr;
    PlayerController* controller = nullptr;
};
FoundPlayer find_player(const Scene& scene);

/// Puts `side` in `pushSphere[pushSphereNum]` and counts it. A mission with more sides than the
/// registry has slots leaves the extra ones out: nothing is written past the registry's end and
/// `pushSphereNum` never exceeds its length.
void register_side(PlayerController& player, SceneObject& side);

}  // namespace st
