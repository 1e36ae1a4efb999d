/*
 * Finds rigs and their clips by exact name, giving nullptr when none matches.
 */
#include "platform/animation/rig.hpp"

#include "platform/animation/humanoid_rig.hpp"

namespace st {

const Clip* Rig::find_clip(std::string_view clip_name) const {
    // Among duplicate names the first wins.
    for (const Clip& c : clips)
        if (c.name == clip_name) return &c;
    return nullptr;
}

const Rig* find_rig(std::string_view name) {
    if (name == "humanoid") return &humanoid_rig();
    return nullptr;
}

}  // namespace st
