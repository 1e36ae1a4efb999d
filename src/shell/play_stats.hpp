// What the child has done, for the grown-ups' corner: counts under "STAT_..." keys of the
// preference store, each written at once (the store rewrites its file atomically).
//
// Each is counted where it happens, with one call:
// - a shape mission completed: record_shape_completed(scene(), shape_mission()), where the
//   player sees the shape complete;
// - a hidden pyramid or prism found: record_stat(scene(), stat_shapes_found), where the find
//   flag is set;
// - an avatar unlocked: in GameController::enableNextAvatar.
#pragma once
#include "player/missions.hpp"
#include "shell/saved_keys.hpp"

namespace st {

class Scene;

/// Adds one to the count under `key`.
void record_stat(const Scene& scene, const char* key);
/// Counts one more shape mission completed and marks its solid as built.
void record_shape_completed(const Scene& scene, ShapeMission shape);
/// How many different solids the bits of "STAT_solids_built" mark.
int solids_built(int bits);

}  // namespace st
