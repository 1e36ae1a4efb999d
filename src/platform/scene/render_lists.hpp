// The renderer's lists of what there is to draw. Cameras, renderers, 3D texts and lights put
// themselves on these lists when they start or their object turns active, and take themselves
// off when it turns inactive or is destroyed, so a frame never scans the scene.
#pragma once
#include <cassert>
#include <vector>

namespace st {

class Camera;
class MeshRenderer;
class TextMesh;
class Light;
class Environment;

/// An unordered list with removal in constant time: each member keeps its own place in `slot`
/// (-1 while it is not listed). Order is not kept; the renderer sorts what needs an order.
template <class T>
class RenderList {
public:
    void add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(entries_.size());
        entries_.push_back({item, &slot});
    }
    void remove(int& slot) {
        if (slot < 0) return;
        assert(static_cast<size_t>(slot) < entries_.size() && entries_[static_cast<size_t>(slot)].slot == &slot);
        Entry& gone = entries_[static_cast<size_t>(slot)];
        gone = entries_.back();
        *gone.slot = slot;
        entries_.pop_back();
        slot = -1;
    }
    /// Lists or unlists, as `listed` says.
    void set_listed(T* item, int& slot, bool listed) {
        if (listed) add(item, slot);
        else remove(slot);
    }
    size_t size() const { return entries_.size(); }
    T* operator[](size_t i) const { return entries_[i].item; }

private:
    struct Entry {
        T* item;
        int* slot;
    };
    std::vector<Entry> entries_;
};

struct RenderLists {
    RenderList<Camera> cameras;
    RenderList<MeshRenderer> meshes;
    RenderList<TextMesh> texts;
    RenderList<Light> lights;
    RenderList<Environment> environments;
};

}  // namespace st
