/*
 * Merges finger and script touches into one set of stick and zone readings, and draws the controls
 * from that same state. The pressed, tapped and stick readings and the drawing all go through
 * take_input first, which works once per frame index, so whoever asks first in a frame does the
 * work for the rest. Layout fractions are turned into pixels on each use, so hit tests and drawing
 * follow a change of screen size or orientation. Enabling and hiding bypass take_input: they
 * change flags at once, and the readings check those flags when asked.
 */
#include "platform/touch/touch_controls.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/engine_services.hpp"
#include "platform/gui/gui.hpp"
#include "platform/input/input.hpp"
#include "platform/services/trace.hpp"
#include "platform/scene/scene.hpp"

namespace st {

void TouchControls::visit(FieldVisitor& v) {
    v.field("zone_rects", zone_rects);
    v.field("zone_rects_portrait", zone_rects_portrait);
    v.field("stick_centre", stick_centre);
    v.field("stick_centre_portrait", stick_centre_portrait);
    v.field("stick_radius", stick_radius);
    v.field("stick_radius_portrait", stick_radius_portrait);
    v.field("zone_icons", zone_icons);
    v.field("zone_labels", zone_labels);
    v.field("stick_base", stick_base);
    v.field("stick_knob", stick_knob);
    v.method("enable_zone", this, &TouchControls::enable_zone);
    v.method("set_hidden", this, &TouchControls::set_hidden);
}

void TouchControls::start() { scene().services().touch_controls = this; }

void TouchControls::onDestroy() {
    // Another instance may have registered itself since, and its pointer must survive this one's
    // end.
    if (scene().has_services() && scene().services().touch_controls == this) scene().services().touch_controls = nullptr;
}

// Turns edges into origin and size: on a 1000 by 500 screen, 0.80, 0.62, 0.97, 0.92 gives x 800, y
// 310, width 170, height 150.
glm::vec4 TouchControls::zone_rect_pixels(int index) const {
    const Screen& screen = scene().services().screen;
    const std::vector<float>& rects = screen.portrait() ? zone_rects_portrait : zone_rects;
    const size_t at = static_cast<size_t>(index) * 4;
    // A list too short for the index gives an empty rectangle, which hit testing and drawing both
    // skip.
    if (index < 0 || at + 4 > rects.size()) return {0, 0, 0, 0};
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    return {rects[at] * w, rects[at + 1] * h, (rects[at + 2] - rects[at]) * w, (rects[at + 3] - rects[at + 1]) * h};
}

glm::vec3 TouchControls::stick_pixels() const {
    const Screen& screen = scene().services().screen;
    const glm::vec3 c = screen.portrait() ? stick_centre_portrait : stick_centre;
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // Scaling by the shorter side keeps the stick a circle: 0.14 on a 1000 by 500 screen is 70
    // pixels.
    return {c.x * w, c.y * h, (screen.portrait() ? stick_radius_portrait : stick_radius) * std::min(w, h)};
}

int TouchControls::zone_at(float x, float y) const {
    // The last zone listed is on top; inert zones of zero size take nothing.
    for (int i = zone_count - 1; i >= 0; --i) {
        const glm::vec4 r = zone_rect_pixels(i);
        // The right and bottom edges are excluded, so zones that touch never share a point.
        // Disabled zones are still hit.
        if (r.z > 0 && r.w > 0 && x >= r.x && x < r.x + r.z && y >= r.y && y < r.y + r.w) return i;
    }
    return -1;
}

void TouchControls::update_stick_from(float x, float y) {
    const glm::vec3 s = stick_pixels();
    const float dx = x - s.x, dy = y - s.y;  // screen y grows downwards: up is -dy
    const float distance = std::hypot(dx, dy);
    stick_.pressed = true;
    stick_.tilt = s.z > 0 ? std::min(1.0f, distance / s.z) : 0;
    // With dx first, the angle runs clockwise from up: 35 pixels straight right of the centre
    // gives 90. At the exact centre -dy is negative zero, for which atan2 would give 180, hence
    // the test.
    stick_.angle = distance > 0 ? static_cast<float>(std::atan2(dx, -dy) * 180.0 / M_PI) : 0;
}

void TouchControls::take_input() {
    const int64_t frame = scene().clock().frame_index();
    if (read_frame_ == frame) return;
    read_frame_ = frame;
    for (size_t i = 0; i < zones_.size(); ++i) {
        // Assigning also clears the previous frame's tap. A script tap on a disabled zone is used
        // up without effect.
        zones_[i].tapped = script_taps_[i] && zones_[i].enabled;
        script_taps_[i] = false;
    }
    const glm::vec3 s = stick_pixels();
    for (const PointerEvent& e : scene().services().input->pointer_events()) {
        switch (e.type) {
            case PointerEvent::Type::Down: {
                // Only new touches are refused while hidden; moves and releases are still
                // followed, so a finger put down earlier does not stay held.
                if (hidden_) break;  // nothing to put a finger on
                // The stick catches touches a little outside its rim (91 pixels for a radius of
                // 70) and goes before the zones. While one finger holds it, another landing there
                // is tried against the zones.
                if (std::hypot(e.x - s.x, e.y - s.y) <= s.z * 1.3f && stick_pointer_ < 0) {
                    stick_pointer_ = e.pointer;
                    update_stick_from(e.x, e.y);
                    break;
                }
                const int z = zone_at(e.x, e.y);
                if (z >= 0 && zones_[static_cast<size_t>(z)].held_by < 0)
                    zones_[static_cast<size_t>(z)].held_by = e.pointer;
                break;
            }
            case PointerEvent::Type::Move:
                // A finger that slides off its zone keeps holding it until it lifts.
                if (e.pointer == stick_pointer_) update_stick_from(e.x, e.y);
                break;
            case PointerEvent::Type::Up:
                if (e.pointer == stick_pointer_) {
                    stick_pointer_ = -1;
                    // A stick held by the script outlasts the finger's release.
                    if (!script_stick_) stick_ = {};
                }
                for (size_t i = 0; i < zones_.size(); ++i) {
                    Zone& z = zones_[i];
                    if (z.held_by != e.pointer) continue;
                    z.held_by = -1;
                    // Lifting outside the zone, or over one listed later that covers it, releases
                    // without a tap.
                    if (z.enabled && zone_at(e.x, e.y) == static_cast<int>(i)) z.tapped = true;
                }
                break;
        }
    }
}

const TouchStickReading& TouchControls::stick(int) {
    take_input();
    static const TouchStickReading at_rest;
    return hidden_ ? at_rest : stick_;
}

bool TouchControls::zone_pressed(int index) {
    take_input();
    if (index < 0 || index >= zone_count) return false;
    const Zone& z = zones_[static_cast<size_t>(index)];
    // A zone keeps its finger while disabled, so enabling it under that finger reads as pressed at
    // once.
    return !hidden_ && z.enabled && (z.held_by >= 0 || z.script_held);
}

bool TouchControls::zone_tapped(int index) {
    take_input();
    if (index < 0 || index >= zone_count) return false;
    const Zone& z = zones_[static_cast<size_t>(index)];
    return !hidden_ && z.enabled && z.tapped;
}

bool TouchControls::zone_enabled(int index) const {
    return index >= 0 && index < zone_count && zones_[static_cast<size_t>(index)].enabled;
}

// The index is not checked here; enable_zone has done so.
void TouchControls::set_zone_enabled(int index, bool enabled) {
    Zone& z = zones_[static_cast<size_t>(index)];
    if (z.enabled == enabled) return;
    z.enabled = enabled;
    // Otherwise switching the zone back on within the frame would revive the tap.
    if (!enabled) z.tapped = false;
    if (Trace* trace = scene().tracing()) trace->write({{"ev", "zone"}, {"index", index}, {"enabled", enabled}});
}

void TouchControls::set_hidden(bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    if (Trace* trace = scene().tracing()) trace->write({{"ev", "touch_controls"}, {"hidden", hidden}});
}

void TouchControls::enable_zone(int index, bool enable) {
    if (index < 0 || index >= zone_count) return;
    Zone& z = zones_[static_cast<size_t>(index)];
    const int64_t frame = scene().clock().frame_index();
    // The frame's first request forgets the previous frame's. Requests off, on, off then leave the
    // zone on: the last one finds on_requested set.
    if (z.request_frame != frame) {
        z.request_frame = frame;
        z.on_requested = false;
    }
    if (enable) {
        z.on_requested = true;
        set_zone_enabled(index, true);
    } else if (!z.on_requested) {
        set_zone_enabled(index, false);
    }
}

// The script's touches arrive before the frame's input is taken: they are kept and count from
// this frame's first reading on, as a finger's would.
void TouchControls::script_stick(float angle_degrees, float tilt) {
    script_stick_ = true;
    stick_.pressed = true;
    // Clamped, not wrapped: 270 becomes 180, not -90.
    stick_.angle = std::clamp(angle_degrees, -180.0f, 180.0f);
    stick_.tilt = std::clamp(tilt, 0.0f, 1.0f);
}

void TouchControls::script_stick_release() {
    script_stick_ = false;
    // A finger still on the stick keeps the reading until it moves or lifts.
    if (stick_pointer_ < 0) stick_ = {};
}

void TouchControls::script_zone(int index, bool press, bool release) {
    if (index < 0 || index >= zone_count) return;
    Zone& z = zones_[static_cast<size_t>(index)];
    if (press && release) {
        // Only the tap is queued, so zone_pressed does not report this touch.
        script_taps_[static_cast<size_t>(index)] = true;  // pressed and released within this frame
        return;
    }
    if (press) z.script_held = true;
    if (release) {
        // A release with no press before it makes no tap.
        if (z.script_held) script_taps_[static_cast<size_t>(index)] = true;
        z.script_held = false;
    }
}

void TouchControls::onGUI() {
    take_input();
    Gui* gui = scene().services().gui;
    if (!gui || hidden_) return;
    const Screen& screen = scene().services().screen;
    const int label_size = std::max(12, static_cast<int>(std::min(screen.width, screen.height) * 0.035f));
    gui->skin().box_background = glm::vec4(0);  // the icons are round buttons of their own
    for (int i = 0; i < zone_count; ++i) {
        const glm::vec4 r = zone_rect_pixels(i);
        if (r.z <= 0 || r.w <= 0) continue;  // the inert zones are not drawn
        GuiContent content;
        if (static_cast<size_t>(i) < zone_icons.size()) content.image = zone_icons[static_cast<size_t>(i)];
        // The label is only a fallback for a missing icon.
        if (!content.image.valid() && static_cast<size_t>(i) < zone_labels.size()) content.text = zone_labels[static_cast<size_t>(i)];
        gui->set_enabled(zones_[static_cast<size_t>(i)].enabled);
        gui->skin().font_size = label_size;
        gui->set_content_color(zone_pressed(i) ? glm::vec4(1, 1, 0.6f, 1) : glm::vec4(1));
        gui->box(GuiRect{r.x, r.y, r.z, r.w}, content);
    }
    // Undoes the last zone's dimming and tint before the stick is drawn.
    gui->set_enabled(true);
    gui->set_content_color(glm::vec4(1));
    const glm::vec3 s = stick_pixels();
    gui->box(GuiRect{s.x - s.z, s.y - s.z, 2 * s.z, 2 * s.z}, GuiContent{"", stick_base});
    const float knob = s.z * 0.45f;
    const float a = stick_.angle * static_cast<float>(M_PI / 180.0);
    // At full tilt the knob's edge just meets the base's rim: with radius 70 the knob is 31.5 and
    // travels 38.5.
    const float reach = stick_.pressed ? stick_.tilt * (s.z - knob) : 0;
    const float kx = s.x + std::sin(a) * reach, ky = s.y - std::cos(a) * reach;
    gui->box(GuiRect{kx - knob, ky - knob, 2 * knob, 2 * knob}, GuiContent{"", stick_knob});
}

}  // namespace st
