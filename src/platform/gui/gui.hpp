// The game's immediate-mode GUI: components call label, button and box from their onGUI, with a
// shared skin and a content colour, and the frame's calls become the draw list the renderer draws
// over the 3D view. Nothing here touches GL.
//
// Each component's GUI pass starts from the default skin: middle-centre, the default font size,
// white content colour, enabled (the engine calls begin_component before each one); what a
// component changes lasts to the end of its own pass. Lines break at "\n"; a label whose skin
// asks for word wrap also breaks its lines at spaces to fit its rectangle (gui_text_wrap.hpp:
// Hebrew lines, stored in visual order, are broken from their right end).
//
// The skin also carries the look: corner rounding, raised buttons (a darker edge under the face,
// which sinks onto it while held), plates fitted under labels' texts, a soft rim round texts, and
// whether a text wider than its rectangle is cut at its edges.
//
// A button answers true in the frame its tap completes. Taps follow the rule in gui_taps.hpp: a
// press and release are resolved against the buttons of the frame before, and only the topmost
// button under the pointer (the one drawn last) is tapped; the mouse and every finger count on
// their own. A disabled button takes no taps.
#pragma once
#include <array>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/gui/gui_draw_list.hpp"
#include "platform/gui/gui_rect.hpp"
#include "platform/gui/gui_taps.hpp"
#include "platform/scene/assets.hpp"

namespace st {

class Trace;

/// Text, an image, or both (the image left of the text).
struct GuiContent {
    std::string text;
    TextureRef image;
};

struct GuiSkin {
    int font_size = 14;  // pixels
    GuiAlign align = GuiAlign::MiddleCenter;
    glm::vec4 button_background{0.25f, 0.25f, 0.25f, 0.85f};
    glm::vec4 box_background{0.0f, 0.0f, 0.0f, 0.5f};
    float corner_radius = -1;         // pixels, of buttons and boxes; below 0: the automatic rounding
    float button_depth = 0;           // raised buttons: the edge under the face, in pixels; 0 flat
    glm::vec4 label_plate{0.0f};      // labels get a backing plate fitted round their text; alpha 0: none
    glm::vec4 text_shadow{0.0f};      // every text gets a soft rim of this colour; alpha 0: none
    bool clip_text = true;            // texts are cut at their rectangle's edges; false lets them show whole
    bool word_wrap = false;           // labels break their lines at spaces to fit their rectangle's width
};

class Gui {
public:
    explicit Gui(Trace* trace = nullptr) : trace_(trace) {}
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;
    void set_trace(Trace* trace) { trace_ = trace; }

    // The frame, as the engine drives it.
    /// Starts the frame's GUI: takes this frame's pointer events (after the frame's input is in).
    void begin_frame(const Input& input);
    /// Back to the default skin, white content colour, enabled: before each component's pass.
    void begin_component();
    /// Ends the frame's GUI; writes the "gui" trace event when the drawing changed.
    void end_frame();

    // What components call from onGUI.
    void label(const GuiRect& rect, const GuiContent& content);
    /// True in the frame this button is tapped.
    bool button(const GuiRect& rect, const GuiContent& content);
    void box(const GuiRect& rect, const GuiContent& content = {});

    GuiSkin& skin() { return skin_; }
    const GuiSkin& skin() const { return skin_; }
    void set_content_color(glm::vec4 color) { content_color_ = color; }
    glm::vec4 content_color() const { return content_color_; }
    /// A disabled control is drawn dimmed and takes no taps.
    void set_enabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    /// What the last finished GUI pass drew, in drawing order: the frame's own after end_frame,
    /// the frame before's until then (so the renderer may draw it at any point of the frame).
    const GuiDrawList& draw_list() const { return lists_[shown_]; }
    /// What this frame's GUI passes have drawn so far, in drawing order.
    std::span<const GuiItem> drawn_this_frame() const { return {lists_[building_].items.data(), drawn_}; }
    /// The drawing differs from the frame before's (as the trace shows it).
    bool changed() const { return changed_; }

private:
    GuiItem& add(GuiItem::Kind kind, const GuiRect& rect, const GuiContent& content);
    /// The room a text has across `rect`: its width less the renderer's padding on both sides.
    static float text_room(const GuiRect& rect);

    Trace* trace_ = nullptr;
    GuiSkin skin_;
    glm::vec4 content_color_{1.0f};
    bool enabled_ = true;

    // The list being drawn and the last finished one; items are overwritten in place, so their
    // texts keep their capacity and a steady GUI allocates nothing.
    std::array<GuiDrawList, 2> lists_;
    size_t shown_ = 0, building_ = 1;
    size_t drawn_ = 0;  // items of this frame so far
    bool changed_ = false;

    std::vector<GuiButtonDrawn> buttons_now_, buttons_before_;
    GuiTapTracker taps_;
};

}  // namespace st
