// The on-screen touch controls: one virtual stick and six zones (take, erase, camera, two inert
// zones, pause), spawned from a template, fed by fingers and, on a desktop, by the mouse, drawn
// over the game, and read once per frame.
//
// Readings, the same however often and in whatever order components ask within a frame (the
// frame's pointer events are taken on the first reading):
// - the stick: pressed now; tilt 0 at the centre to 1 at the rim; angle -180..180 degrees, 0
//   pushed straight up, 90 right, -90 left, +-180 down;
// - each zone: pressed now (by one finger), tapped in this frame (pressed and released inside).
// A disabled zone reports neither presses nor taps, and is drawn dimmed.
//
// The controls can be hidden as a whole (while the game drives the player itself): hidden, they
// are not drawn, a finger put down on them takes nothing, and every reading is at rest.
//
// Several writers of one zone in a frame (several missions near their objects switching the take
// zone on and off in their updates and physics steps): a zone switched on by any writer in a
// frame stays on for the rest of that frame, whatever the order the writers ran in; it goes off
// only when every request of the frame so far was "off". A frame with no requests keeps the state
// of the frame before. So a mission next to its object keeps its zone usable there, and one far
// from its own object cannot switch it off under another's feet.
#pragma once
#include <array>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/scene/component.hpp"

namespace st {

struct TouchStickReading {
    bool pressed = false;
    float tilt = 0;   // 0..1
    float angle = 0;  // degrees, 0 up, 90 right
};

class TouchControls final : public Component {
    ST_COMPONENT(TouchControls)
public:
    static constexpr int zone_count = 6;

    // Layout, in fractions of the screen (left, top, right, bottom), for landscape and portrait
    // screens; the stick by its centre and its radius as a fraction of the screen's shorter side.
    std::vector<float> zone_rects{0.80f, 0.62f, 0.97f, 0.92f,   // take: the right thumb's big button
                                  0.85f, 0.23f, 0.96f, 0.38f,   // erase: under the camera, clear of the bars
                                  0.88f, 0.04f, 0.97f, 0.20f,   // camera
                                  0.00f, 0.00f, 0.00f, 0.00f,   // inert
                                  0.00f, 0.00f, 0.00f, 0.00f,   // inert
                                  0.03f, 0.03f, 0.12f, 0.14f};  // pause: above the menu's level toggle
    // Upright, the bottom middle belongs to the countdown and the find missions' bars (their icons
    // and names from 0.6 down to 0.85, their time below): the stick and the take button keep to
    // the corners under the names, and the erase button stands under the camera.
    std::vector<float> zone_rects_portrait{0.74f, 0.86f, 0.97f, 0.99f, 0.82f, 0.13f, 0.97f, 0.21f,
                                           0.82f, 0.03f, 0.97f, 0.11f, 0.00f, 0.00f, 0.00f, 0.00f,
                                           0.00f, 0.00f, 0.00f, 0.00f, 0.03f, 0.03f, 0.18f, 0.11f};
    // In the corner, clear of the menu's buttons above it and of the bars' first icon (lying) or
    // first name (upright) beside it.
    glm::vec3 stick_centre{0.11f, 0.83f, 0};           // fractions of the screen (z unused)
    glm::vec3 stick_centre_portrait{0.15f, 0.915f, 0};
    float stick_radius = 0.14f;                        // of the shorter side, lying
    float stick_radius_portrait = 0.12f;               // upright, in the band under the bars' names
    std::vector<TextureRef> zone_icons;                // by zone; none: a plain round button
    std::vector<std::string> zone_labels{"", "", "", "", "", ""};  // shown when a zone has no icon
    TextureRef stick_base, stick_knob;

    void visit(FieldVisitor& v) override;
    void start() override;
    void onDestroy() override;
    void onGUI() override;

    // Readings.
    const TouchStickReading& stick(int index = 0);
    bool zone_pressed(int index);
    bool zone_tapped(int index);
    bool zone_enabled(int index) const;
    /// Switches a zone on or off under the rule above.
    void enable_zone(int index, bool enable);
    /// Hides or shows the stick and every zone; see above.
    void set_hidden(bool hidden);
    bool hidden() const { return hidden_; }

    // The script's touches, as a finger would make them.
    void script_stick(float angle_degrees, float tilt);
    void script_stick_release();
    void script_zone(int index, bool press, bool release);

    /// A zone's rectangle and the stick's circle in pixels of the current screen.
    glm::vec4 zone_rect_pixels(int index) const;  // x, y, w, h
    glm::vec3 stick_pixels() const;               // centre x, y and radius

private:
    struct Zone {
        bool enabled = true;
        int held_by = -1;            // the pointer pressing it, -1 none
        bool script_held = false;
        bool tapped = false;         // this frame
        int64_t request_frame = -1;  // the frame of the last enable request
        bool on_requested = false;   // some request of that frame asked for "on"
    };
    void take_input();
    int zone_at(float x, float y) const;
    void set_zone_enabled(int index, bool enabled);
    void update_stick_from(float x, float y);

    std::array<Zone, zone_count> zones_{};
    TouchStickReading stick_;
    int stick_pointer_ = -1;
    bool script_stick_ = false;
    std::array<bool, zone_count> script_taps_{};
    int64_t read_frame_ = -1;
    bool hidden_ = false;
};

}  // namespace st
