// What the renderer draws between two game frames. A windowed run draws once per displayed frame
// while the game runs fixed frames of its own, so a displayed frame usually falls between two
// game frames: drawing every mesh, 3D text and camera where it was in the later one would stutter
// (two game frames in one displayed frame, none in the next). Instead each is drawn part of the
// way from its pose in the game frame before towards its pose now, by the blend of the fixed step.
//
// The history is one pose per entry of the renderer's lists, kept in the lists' own order and
// known again by the component's serial: an entry that moved in its list, or is new since the
// capture, is drawn where it is now. A pose that jumps further than anything walks or turns in one
// game frame (a teleport, a camera cut) is drawn where it is now too, never smeared across the
// cut. The arrays grow to the lists' largest size and are reused, so capturing allocates nothing
// once warm.
#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/scene/component.hpp"
#include "platform/scene/render_lists.hpp"
#include "platform/scene/scene_object.hpp"

namespace st {

/// Where and how big something is drawn: world position and rotation, the object's own scale.
struct DrawnPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

inline DrawnPose pose_now(const SceneObject& o) { return {o.position(), o.rotation(), o.local_scale()}; }

class PoseHistory {
public:
    /// Further than this in one game frame (120 m/s) is a cut, not a move.
    static constexpr float cut_distance_m = 2.0f;
    /// A turn beyond this in one game frame is a cut (cos of half the angle: 60 degrees).
    static constexpr float cut_half_angle_cos = 0.866f;

    /// Remembers the poses of everything on the lists: call it just before the last game frame
    /// of a displayed frame, so the history holds the game frame before the one drawn.
    void capture(const RenderLists& lists);
    /// Forgets everything: the next drawing shows each pose as it is.
    void clear();
    /// 0 draws the captured poses, 1 the poses now.
    void set_blend(float blend) { blend_ = blend; }
    float blend() const { return blend_; }

    /// The pose to draw for entry `slot` of the renderer's list it is on.
    DrawnPose mesh(size_t slot, const Component& c) const { return drawn(meshes_, slot, c); }
    DrawnPose text(size_t slot, const Component& c) const { return drawn(texts_, slot, c); }
    DrawnPose camera(size_t slot, const Component& c) const { return drawn(cameras_, slot, c); }

private:
    struct Entry {
        uint64_t serial = 0;  // 0: nothing captured here
        DrawnPose pose;
    };
    template <class T>
    static void capture_list(const RenderList<T>& list, std::vector<Entry>& into) {
        if (into.size() < list.size()) into.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i) into[i] = {list[i]->serial(), pose_now(list[i]->object())};
        // Entries past the list's end are forgotten (they always form one run), so an entry listed
        // there later is not blended from a pose of long ago.
        for (size_t i = list.size(); i < into.size() && into[i].serial != 0; ++i) into[i].serial = 0;
    }
    DrawnPose drawn(const std::vector<Entry>& entries, size_t slot, const Component& c) const;

    std::vector<Entry> meshes_, texts_, cameras_;
    float blend_ = 1.0f;
};

/// The pose to draw for list entry `slot`: blended when there is a history, as it is otherwise.
inline DrawnPose drawn_mesh_pose(const PoseHistory* h, size_t slot, const Component& c) {
    return h ? h->mesh(slot, c) : pose_now(c.object());
}
inline DrawnPose drawn_text_pose(const PoseHistory* h, size_t slot, const Component& c) {
    return h ? h->text(slot, c) : pose_now(c.object());
}
inline DrawnPose drawn_camera_pose(const PoseHistory* h, size_t slot, const Component& c) {
    return h ? h->camera(slot, c) : pose_now(c.object());
}

}  // namespace st
