/*
 * Turns pointer events into button taps. take_events keeps one Press per pointer that is down,
 * with the button it landed on, and a release on that same button adds it to taps_, which tapped
 * then searches. It has to run before the frame's button calls, with the buttons the previous
 * frame drew.
 */
#include "platform/gui/gui_taps.hpp"

#include <algorithm>

#include "platform/scene/engine_services.hpp"

namespace st {

// Walks backwards so the button drawn last wins; an empty id (place -1) means nothing, or a
// disabled button, was hit.
GuiButtonId GuiTapTracker::topmost_at(const std::vector<GuiButtonDrawn>& buttons, float x, float y) {
    for (size_t i = buttons.size(); i-- > 0;) {
        if (!buttons[i].rect.contains(x, y)) continue;
        if (!buttons[i].enabled) return {};  // dimmed, but still on top
        return {static_cast<int>(i), buttons[i].rect};
    }
    return {};
}

// The pointer returned goes stale once presses_ grows or shrinks.
GuiTapTracker::Press* GuiTapTracker::press_of(int pointer) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer == pointer; });
    return it == presses_.end() ? nullptr : &*it;
}

void GuiTapTracker::take_events(const std::vector<PointerEvent>& events,
                                const std::vector<GuiButtonDrawn>& buttons_before) {
    taps_.clear();
    for (const PointerEvent& e : events) {
        Press* press = press_of(e.pointer);
        switch (e.type) {
            case PointerEvent::Type::Down: {
                // A second press without a release (a lost event) starts over.
                if (!press) press = &presses_.emplace_back();
                *press = {e.pointer, topmost_at(buttons_before, e.x, e.y), e.x, e.y};
                break;
            }
            case PointerEvent::Type::Move:
                if (press) {  // a hovering mouse is no press
                    press->x = e.x;
                    press->y = e.y;
                }
                break;
            case PointerEvent::Type::Up: {
                if (!press) break;
                // Copied out first, since the erase invalidates press.
                const GuiButtonId target = press->target;
                presses_.erase(presses_.begin() + (press - presses_.data()));
                // Place and rectangle must both match, so a button whose rectangle changed since
                // the press is not tapped. Two fingers releasing on one button in the same frame
                // leave a single entry.
                if (target.valid() && topmost_at(buttons_before, e.x, e.y) == target &&
                    std::find(taps_.begin(), taps_.end(), target) == taps_.end())
                    taps_.push_back(target);
                break;
            }
        }
    }
}

bool GuiTapTracker::tapped(const GuiButtonId& button) const {
    return std::find(taps_.begin(), taps_.end(), button) != taps_.end();
}

// A finger that slides off stops holding and holds again when it slides back, since its target
// stays set until the release.
bool GuiTapTracker::held(const GuiButtonId& button) const {
    return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) {
        return p.target == button && button.rect.contains(p.x, p.y);
    });
}

void push_tap(Input& input, const Screen& screen, float fx, float fy) {
    const float x = fx * static_cast<float>(screen.width);
    const float y = fy * static_cast<float>(screen.height);
    input.push_pointer({PointerEvent::Type::Down, scripted_tap_pointer, x, y});
    input.push_pointer({PointerEvent::Type::Up, scripted_tap_pointer, x, y});
}

}  // namespace st
