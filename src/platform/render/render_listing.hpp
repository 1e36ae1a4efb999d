// How a drawable component keeps its place on the renderer's lists: listed while it has started,
// is alive and its object is active; the renderer checks `enabled()` itself when it draws.
#pragma once
#include "platform/scene/engine_services.hpp"
#include "platform/scene/render_lists.hpp"
#include "platform/scene/scene.hpp"

namespace st {

template <class T>
void update_render_listing(T& component, RenderList<T> RenderLists::*list, int& slot) {
    if (!component.scene().has_services()) return;  // a bare scene in a test: nothing draws it
    const bool listed = component.alive() && component.started() && component.object().active();
    (component.scene().services().render.*list).set_listed(&component, slot, listed);
}

}  // namespace st
