/*
 * Keeps counters and a set of bits in the preference store; without services or a store, recording
 * silently does nothing.
 */
#include "shell/play_stats.hpp"

#include <bit>
#include <cstddef>

#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/preference_store.hpp"

namespace st {

void record_stat(const Scene& scene, const char* key) {
    if (!scene.has_services() || !scene.services().prefs) return;
    PreferenceStore& prefs = *scene.services().prefs;
    prefs.set(key, prefs.get(key, 0) + 1);
}

void record_shape_completed(const Scene& scene, ShapeMission shape) {
    record_stat(scene, stat_shapes_completed);
    const int index = index_of(shape);
    // An index out of range has been counted above but must not reach the shift below.
    if (index < 0 || index >= shape_mission_count || !scene.has_services() || !scene.services().prefs) return;
    PreferenceStore& prefs = *scene.services().prefs;
    const int bits = prefs.get(stat_solids_built, 0);
    // Index 2 on bits 1 gives 1 | 4 = 5; a repeat leaves 5, and nothing is written.
    const int with_this = bits | (1 << index);
    if (with_this != bits) prefs.set(stat_solids_built, with_this);
}

int solids_built(int bits) {
    // The mask drops stray bits above the last shape.
    return std::popcount(static_cast<unsigned>(bits) & ((1u << shape_mission_count) - 1u));
}

}  // namespace st
