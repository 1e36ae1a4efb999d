// What the GUI pass drew this frame, in drawing order: the renderer draws it over the 3D view,
// the trace writes it, tests read it. The GUI model fills it; nothing here depends on GL.
#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/scene/assets.hpp"

namespace st {

enum class GuiAlign { MiddleCenter, MiddleLeft, UpperLeft, UpperCenter };
const char* to_string(GuiAlign align);  // "middle-center", "middle-left", ...

/// One label, button or box, in screen pixels with y growing downwards.
struct GuiItem {
    enum class Kind { Label, Button, Box } kind = Kind::Label;
    float x = 0, y = 0, w = 0, h = 0;   // the rectangle
    std::string text;                   // lines break only at "\n"; Hebrew drawn as stored
    TextureRef image;                   // drawn left of the text when both are given
    int font_size = 14;                 // pixels
    GuiAlign align = GuiAlign::MiddleCenter;
    glm::vec4 color{1.0f};              // the content colour (text and image tint)
    glm::vec4 background{0.0f};         // a button's or box's fill; alpha 0 draws none
    bool enabled = true;                // a disabled control is drawn dimmed and takes no taps
    bool pressed = false;               // a button held down right now (drawn darker, and sunk when raised)
    float corner_radius = -1;           // pixels; below 0: a quarter of the shorter side, at most 14
    float depth = 0;                    // a raised button: its darker edge below the face, in pixels
    glm::vec4 plate{0.0f};              // a label's rounded backing, fitted round its text; alpha 0: none
    glm::vec4 text_shadow{0.0f};        // a soft rim round every glyph, for text over a busy picture; alpha 0: none
    bool clip_text = true;              // false: a text wider than its rectangle shows whole, past its edges
};

struct GuiDrawList {
    std::vector<GuiItem> items;
    void clear() { items.clear(); }  // keeps the capacity: no allocation per frame once warm
};

}  // namespace st
