/*
 * Draws a full-screen video with immediate-mode controls and reports once how it ended. play()
 * only stores what to hand back; start() stamps the unscaled clock, and onGUI() works out the
 * shapes, the progress bar and the countdown from the time since then, so no motion state is
 * carried between frames. Both endings, running out and the close button, go through finish().
 */
#include "platform/ads/ad_video.hpp"

#include <charconv>
#include <cmath>
#include <glm/vec4.hpp>

#include "platform/gui/gui.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/scene/scene.hpp"

namespace st {
namespace {

constexpr int shape_count = 14;
const glm::vec4 backdrop{0.08f, 0.10f, 0.26f, 1.0f};
const glm::vec4 palette[] = {{0.95f, 0.30f, 0.30f, 1}, {0.30f, 0.55f, 0.95f, 1}, {0.98f, 0.68f, 0.18f, 1},
                             {0.65f, 0.38f, 0.88f, 1}, {0.98f, 0.88f, 0.25f, 1}, {0.35f, 0.82f, 0.42f, 1},
                             {0.25f, 0.82f, 0.88f, 1}};

/// A fraction 0..1 that goes there and back (a bounce between two walls).
float bounce(float t) {
    // Drops whole round trips of length 2, then folds the second half back: t = 2.5 leaves 0.5,
    // and t = 1.5 becomes 2 - 1.5 = 0.5.
    const float f = t - std::floor(t * 0.5f) * 2.0f;  // 0..2
    return f < 1.0f ? f : 2.0f - f;
}

}  // namespace

void AdVideo::play(AdService& service, std::string placement, double length_s, AdShowListener* listener, SceneRef owner) {
    service_ = &service;
    placement_ = std::move(placement);
    length_s_ = length_s;
    listener_ = listener;
    owner_ = owner;
}

void AdVideo::start() { started_at_s_ = scene().clock().unscaled_s(); }

double AdVideo::elapsed_s() const { return started_at_s_ < 0 ? 0.0 : scene().clock().unscaled_s() - started_at_s_; }

GuiRect AdVideo::close_button_rect() const {
    const Screen& screen = scene().services().screen;
    // Sized by the shorter side, so turning the screen keeps the button's size. On 1080 x 1920 it
    // is 118.8 pixels, with a gap of 0.35 sizes to both the right edge and the top.
    const float size = 0.11f * static_cast<float>(std::min(screen.width, screen.height));
    return {static_cast<float>(screen.width) - size * 1.35f, size * 0.35f, size, size};
}

void AdVideo::finish(AdShowCompletion how) {
    if (finished_) return;
    // Set before the service is called, so a call that comes back here during the report cannot
    // report twice.
    finished_ = true;
    if (service_) service_->video_finished(placement_, listener_, owner_, how);
}

void AdVideo::onGUI() {
    Gui* gui = scene().services().gui;
    if (!gui || finished_) return;
    const double t = elapsed_s();
    // Tested before anything is drawn, so the end wins over a tap in the same frame. Past this
    // line t is below length_s_, which keeps the progress bar's division away from zero.
    if (t >= length_s_) return finish(AdShowCompletion::Completed);

    const Screen& screen = scene().services().screen;
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const float unit = std::min(w, h);
    const GuiRect whole{0, 0, w, h};
    // Still holds the last frame's countdown or X, which the boxes below would otherwise show.
    content_.text.clear();
    content_.image = {};

    // The backdrop, and a button over everything that takes every tap and does nothing.
    gui->skin().corner_radius = 0;
    gui->skin().box_background = backdrop;
    gui->box(whole, content_);
    gui->skin().button_background = glm::vec4(0);
    gui->set_enabled(false);
    gui->button(whole, content_);
    gui->set_enabled(true);

    // The shapes: circles, rounded squares and bars drifting across and bouncing off the edges.
    const float time = static_cast<float>(t);
    for (int i = 0; i < shape_count; ++i) {
        const float fi = static_cast<float>(i);
        const int kind = i % 3;
        const float size = unit * (0.10f + 0.05f * std::sin(time * 1.7f + fi)) * (kind == 2 ? 0.8f : 1.0f);
        const float sw = kind == 2 ? size * 2.2f : size, sh = size;
        // The range is the screen less the shape's own width, so the right edge stays on screen.
        // Shape 0 crosses in 10 s; higher indices drift faster.
        const float x = bounce(fi * 0.37f + time * (0.10f + 0.013f * fi)) * (w - sw);
        const float y = bounce(fi * 0.61f + time * (0.14f + 0.011f * fi)) * (h * 0.86f - sh) + h * 0.02f;
        gui->skin().corner_radius = kind == 0 ? sh * 0.5f : kind == 1 ? sh * 0.22f : sh * 0.5f;
        gui->skin().box_background = palette[i % 7];
        gui->box({x, y, sw, sh}, content_);
    }

    // How much is left: a bar along the bottom.
    const float bar_h = unit * 0.018f, bar_y = h - bar_h * 2.5f;
    gui->skin().corner_radius = bar_h * 0.5f;
    gui->skin().box_background = glm::vec4(1, 1, 1, 0.25f);
    gui->box({w * 0.05f, bar_y, w * 0.9f, bar_h}, content_);
    gui->skin().box_background = glm::vec4(1, 1, 1, 0.9f);
    gui->box({w * 0.05f, bar_y, w * 0.9f * static_cast<float>(t / length_s_), bar_h}, content_);

    // The close button, and before it the seconds until it comes.
    const GuiRect close = close_button_rect();
    gui->skin().corner_radius = close.w * 0.5f;
    gui->skin().font_size = static_cast<int>(close.h * 0.5f);
    if (!closable()) {
        gui->skin().text_shadow = glm::vec4(0, 0, 0, 0.8f);
        char digits[8];
        // Rounded up: 5 at the start, 1 at t = 4.2, and never 0 while closing is barred. to_chars
        // writes no terminator, so its end pointer gives the length.
        const auto left = static_cast<int>(std::ceil(close_after_s - t));
        content_.text.assign(digits, std::to_chars(digits, digits + sizeof digits, left).ptr);
        gui->skin().box_background = glm::vec4(0, 0, 0, 0.45f);
        gui->box(close, content_);
        return;
    }
    content_.text = "X";
    gui->skin().button_background = glm::vec4(0.95f, 0.95f, 0.98f, 0.95f);
    gui->skin().button_depth = close.h * 0.08f;
    gui->set_content_color(glm::vec4(0.15f, 0.15f, 0.25f, 1));
    if (gui->button(close, content_)) finish(AdShowCompletion::Skipped);
}

}  // namespace st
