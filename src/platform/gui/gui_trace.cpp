/*
 * Builds the trace event for a draw list and tells whether two lists differ in what that event
 * shows. The item comparison and the event builder must cover the same fields: one that is written
 * but not compared could change without being noticed.
 */
#include "platform/gui/gui_trace.hpp"

#include <cmath>

namespace st {
namespace {

const char* kind_name(GuiItem::Kind kind) {
    switch (kind) {
        case GuiItem::Kind::Label: return "label";
        case GuiItem::Kind::Button: return "button";
        case GuiItem::Kind::Box: return "box";
    }
    return "label";
}

// Floats are written rounded, so 0.8f reads 0.8 rather than 0.800000011920929 and a rectangle
// at a fraction of the screen reads 38.4.
double rounded(float value, double steps_per_unit) {
    // 0.8f times 1000 is about 800.00001, which rounds to 800 and divides back to 0.8.
    return std::round(static_cast<double>(value) * steps_per_unit) / steps_per_unit;
}

// Pressed state, background, plate and the other look fields are left out because the event does
// not carry them, so holding a button down is no change here.
bool same_in_trace(const GuiItem& a, const GuiItem& b) {
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
           a.font_size == b.font_size && a.align == b.align && a.color == b.color &&
           a.enabled == b.enabled && a.image == b.image && a.text == b.text;
}

}  // namespace

bool same_in_trace(const GuiDrawList& a, const GuiDrawList& b) {
    // Checked first, because the loop indexes both lists by a's count.
    if (a.items.size() != b.items.size()) return false;
    for (size_t i = 0; i < a.items.size(); ++i)
        if (!same_in_trace(a.items[i], b.items[i])) return false;
    return true;
}

TraceEvent gui_trace_event(const GuiDrawList& list) {
    // Made an array from the start, so a list without items still gives an empty array.
    TraceEvent items = TraceEvent::array();
    for (const GuiItem& item : list.items) {
        TraceEvent out = {{"kind", kind_name(item.kind)}};
        if (!item.text.empty()) out["text"] = item.text;
        if (item.image) out["image"] = item.image.name();
        constexpr double pixel_steps = 100.0, colour_steps = 1000.0;
        out["rect"] = {rounded(item.x, pixel_steps), rounded(item.y, pixel_steps), rounded(item.w, pixel_steps),
                       rounded(item.h, pixel_steps)};
        out["font"] = item.font_size;
        out["align"] = to_string(item.align);
        out["color"] = {rounded(item.color.r, colour_steps), rounded(item.color.g, colour_steps),
                        rounded(item.color.b, colour_steps), rounded(item.color.a, colour_steps)};
        out["enabled"] = item.enabled;
        items.push_back(std::move(out));
    }
    return {{"ev", "gui"}, {"items", std::move(items)}};
}

}  // namespace st
