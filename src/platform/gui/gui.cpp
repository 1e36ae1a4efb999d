/*
 * Records a frame's widgets into one of two draw lists and reports button taps. begin_frame() must
 * come first; widget calls then fill items in order, and end_frame() trims the list, compares it
 * with the shown one and makes it the shown one.
 */
#include "platform/gui/gui.hpp"

#include <utility>

#include "platform/gui/gui_text_wrap.hpp"
#include "platform/gui/gui_trace.hpp"
#include "platform/input/input.hpp"
#include "platform/services/trace.hpp"

namespace st {

void Gui::begin_frame(const Input& input) {
    // Pointer events are matched with the previous frame's buttons, since this frame's are not
    // built yet.
    std::swap(buttons_now_, buttons_before_);
    buttons_now_.clear();
    taps_.take_events(input.pointer_events(), buttons_before_);
    building_ = 1 - shown_;
    drawn_ = 0;
    changed_ = false;
    begin_component();
}

void Gui::begin_component() {
    skin_ = GuiSkin{};
    content_color_ = glm::vec4(1.0f);
    enabled_ = true;
}

void Gui::end_frame() {
    GuiDrawList& now = lists_[building_];
    // Drops items left over from a longer earlier frame, which would otherwise be compared and
    // shown.
    now.items.resize(drawn_);
    changed_ = !same_in_trace(now, lists_[shown_]);
    shown_ = building_;
    if (changed_ && trace_ && trace_->enabled()) trace_->write(gui_trace_event(now));
}

GuiItem& Gui::add(GuiItem::Kind kind, const GuiRect& rect, const GuiContent& content) {
    std::vector<GuiItem>& items = lists_[building_].items;
    // Items are reused with their old values, so each field needs setting below. The returned
    // reference holds only until the next add(), which may move the items.
    if (drawn_ == items.size()) items.emplace_back();
    GuiItem& item = items[drawn_++];
    item.kind = kind;
    item.x = rect.x;
    item.y = rect.y;
    item.w = rect.w;
    item.h = rect.h;
    item.text.assign(content.text);  // into the old text's storage
    item.image = content.image;
    item.font_size = skin_.font_size;
    item.align = skin_.align;
    item.color = content_color_;
    item.background = glm::vec4(0.0f);
    item.enabled = enabled_;
    item.pressed = false;
    item.corner_radius = skin_.corner_radius;
    item.depth = 0;
    item.plate = glm::vec4(0.0f);
    item.text_shadow = skin_.text_shadow;
    item.clip_text = skin_.clip_text;
    return item;
}

float Gui::text_room(const GuiRect& rect) { return rect.w - 2 * gui_text_padding_px; }

void Gui::label(const GuiRect& rect, const GuiContent& content) {
    GuiItem& item = add(GuiItem::Kind::Label, rect, content);
    item.plate = skin_.label_plate;
    // Replaces the raw text that add() stored.
    if (skin_.word_wrap && !content.text.empty()) gui_wrap_text(content.text, text_room(rect), skin_.font_size, item.text);
}

void Gui::box(const GuiRect& rect, const GuiContent& content) {
    add(GuiItem::Kind::Box, rect, content).background = skin_.box_background;
}

bool Gui::button(const GuiRect& rect, const GuiContent& content) {
    GuiItem& item = add(GuiItem::Kind::Button, rect, content);
    item.background = skin_.button_background;
    item.depth = skin_.button_depth;
    // Taken before the push, so the first button gets index 0.
    const GuiButtonId id{static_cast<int>(buttons_now_.size()), rect};
    buttons_now_.push_back({rect, enabled_});
    item.pressed = enabled_ && taps_.held(id);
    return enabled_ && taps_.tapped(id);
}

}  // namespace st
