/*
 * Keeps a world text on the list of texts to draw as its presence changes, and traces changes made
 * through set_text, which is also registered as a method in visit.
 */
#include "platform/render/text3d.hpp"

#include "platform/render/render_listing.hpp"
#include "platform/services/trace.hpp"
#include "platform/scene/scene.hpp"

namespace st {

void TextMesh::visit(FieldVisitor& v) {
    v.field("text", text);
    v.field("characterSize", characterSize);
    v.field("color", color);
    v.method("set_text", this, &TextMesh::set_text);
}

void TextMesh::onPresenceChanged() { update_render_listing(*this, &RenderLists::texts, render_slot_); }

void TextMesh::set_text(const std::string& new_text) {
    // Setting the same text again writes no trace event.
    if (new_text == text) return;
    text = new_text;
    if (Trace* trace = scene().tracing())
        trace->write({{"ev", "text3d"}, {"id", object().id()}, {"name", object().name()}, {"text", text}});
}

}  // namespace st
