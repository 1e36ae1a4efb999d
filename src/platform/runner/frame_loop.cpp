/*
 * Turns elapsed real time into whole game frames followed by one drawing. Both kinds of displayed
 * frame gather events first, run the engine through run_game_frame, and end in finish, which sets
 * the blend and draws.
 */
#include "platform/runner/frame_loop.hpp"

#include "platform/render/gl_renderer.hpp"
#include "platform/runner/engine.hpp"

namespace st {

FrameLoop::FrameLoop(Engine& engine, int most_game_frames_per_display)
    : engine_(engine), step_(engine.config().fps, most_game_frames_per_display) {}

void FrameLoop::displayed_frame(Microseconds real_elapsed_us) {
    if (gather_events) gather_events();
    const int due = step_.advance(real_elapsed_us);
    // With three frames due, poses are captured only before the third (i == 2), so drawing blends
    // from the second to the third.
    for (int i = 0; i < due && !engine_.quit_requested(); ++i) run_game_frame(i == due - 1);
    stats_.dropped_us = step_.dropped_us();
    finish(step_.blend());
}

void FrameLoop::fixed_displayed_frame() {
    if (gather_events) gather_events();
    // No capture is needed: a blend of 1 draws the newest poses as they are.
    run_game_frame(false);
    finish(1.0f);
}

void FrameLoop::run_game_frame(bool last_before_drawing) {
    // Only the game frame before the drawn one is ever blended from: capture just before the last.
    if (last_before_drawing) poses_.capture(engine_.services().render);
    engine_.frame();
    ++stats_.game_frames;
}

void FrameLoop::finish(float blend) {
    poses_.set_blend(blend);
    if (draw) draw(poses_);
    ++stats_.displayed_frames;
}

void draw_displayed_frame(GlRenderer& renderer, Engine& engine, const PoseHistory& poses) {
    renderer.render_scene(engine.scene(), &poses);
    renderer.draw_gui(engine.gui().draw_list());
    renderer.present();
}

}  // namespace st
