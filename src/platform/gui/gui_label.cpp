/*
 * Draws one scene label in each GUI pass: the rectangle's screen fractions become pixels, the font
 * size follows the screen's width in steps, and both go to the shared Gui with the label call.
 */
#include "platform/gui/gui_label.hpp"

#include "platform/scene/engine_services.hpp"
#include "platform/gui/gui.hpp"
#include "platform/scene/scene.hpp"

namespace st {

float gui_text_scale(float screen_width) {
    if (screen_width <= 480) return 0.75f;
    if (screen_width > 1080) return 2.0f;
    if (screen_width > 720) return 1.5f;
    return 1.0f;
}

void GuiLabel::visit(FieldVisitor& v) {
    v.field("text", text);
    v.field("image", image);
    v.field("rect", rect);
    v.field("font_size", font_size);
    v.field("align", align);
    v.field("color", color);
    v.field("alpha", alpha);
}

void GuiLabel::onGUI() {
    Gui* gui = scene().services().gui;
    // The list can have any length, and four corners are indexed below, so a shorter one draws
    // nothing.
    if (!gui || rect.size() < 4) return;
    const Screen& screen = scene().services().screen;
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // The cast drops the fraction: 25 on a screen 1000 pixels wide gives 37.5, so 37.
    gui->skin().font_size = static_cast<int>(gui_text_scale(w) * static_cast<float>(font_size));
    gui->skin().align = align == "middle-left" ? GuiAlign::MiddleLeft : GuiAlign::MiddleCenter;
    gui->set_content_color(glm::vec4(color, alpha));
    gui->label(GuiRect::from_corners(rect[0] * w, rect[1] * h, rect[2] * w, rect[3] * h), GuiContent{text, image});
}

}  // namespace st
