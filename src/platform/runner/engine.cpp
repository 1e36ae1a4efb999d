/*
 * Builds the services, hands the scene pointers to them, and drives both through each frame. The
 * constructor wires clock, preference and device callbacks to the trace and creates the scene
 * last, once the services are filled in. frame() works out the length of a fixed frame and passes
 * it to the overload that runs the phases, whose order decides what game code sees. The scene must
 * go before the services it points to, which both the destructor and shut_down see to.
 */
#include "platform/runner/engine.hpp"

#include "platform/animation/animator.hpp"

namespace st {

// The seed is read from config_, as `config` has been moved from by then; config_ is declared
// first, so it is ready.
Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed), ads_(&trace_), gui_(&trace_) {
    trace_.attach_clock(clock_);
    clock_.on_time_scale_changed = [this](float scale) {
        if (trace_.enabled()) trace_.write({{"ev", "timescale"}, {"value", scale}});
    };

    const std::filesystem::path data_dir =
        config_.data_dir.empty() ? PreferenceStore::default_data_dir() : config_.data_dir;
    prefs_ = std::make_unique<PreferenceStore>(data_dir / "prefs.json");
    prefs_->on_set = [this](const std::string& key, int value) {
        if (trace_.enabled()) trace_.write({{"ev", "pref"}, {"key", key}, {"value", value}});
    };

    device_.set_headless(config_.headless);
    device_.touch_supported = config_.touch_supported;
    device_.on_open_url = [this](const std::string& url) {
        if (trace_.enabled()) trace_.write({{"ev", "url"}, {"url", url}});
    };
    device_.on_quit = [this] {
        if (trace_.enabled()) trace_.write({{"ev", "quit"}});
    };

    services_.prefs = prefs_.get();
    services_.device = &device_;
    services_.input = &input_;
    services_.random = &random_;
    services_.ads = &ads_;
    services_.trace = &trace_;
    services_.gui = &gui_;
    services_.audio = &audio_;
    services_.physics = &physics_;
    services_.navigation = &navigation_;
    services_.language = &config_.language;
    services_.screen = config_.screen;

    scene_ = std::make_unique<Scene>(clock_);
    scene_->set_services(&services_);
    scene_->set_trace(&trace_);
}

Engine::~Engine() {
    scene_.reset();  // components first: they may still reach the services while going
}

// Leaves scene_ empty, so no frame may run afterwards; the destructor's own reset then does
// nothing.
bool Engine::shut_down(std::string& trace_error) {
    scene_.reset();
    return trace_.close(trace_error);
}

void Engine::frame() {
    // Frame n starts at n / fps seconds, rounded down to whole microseconds: no drift at any fps.
    const int fps = config_.fps > 0 ? config_.fps : 60;
    // At 60 fps frames 1, 2 and 3 start at 16666, 33333 and 50000 us. Counting from frame 0 each
    // time keeps the rounding from adding up.
    const Microseconds starts_at = fixed_frames_ * 1000000 / fps;
    frame(starts_at - clock_.unscaled_us());
    ++fixed_frames_;
}

void Engine::frame(Microseconds unscaled_delta_us) {
    Scene& scene = *scene_;
    if (!started_) {
        // Preferences given on the command line are set just before the game starts, so the
        // trace (opened by then) shows them.
        started_ = true;
        for (const auto& [key, value] : config_.prefs) prefs_->set(key, value);
    }
    // The clock moves before on_input runs, so the hook already sees this frame's time.
    clock_.begin_frame(unscaled_delta_us);
    if (on_input) on_input();  // the script and the device's events, for this frame
    input_.begin_frame(clock_.frame_index());
    input_.advance(static_cast<float>(us_to_seconds(unscaled_delta_us)));
    gui_.begin_frame(input_);

    ads_.deliver_callbacks();
    scene.run_delayed_destroys();

    while (clock_.enter_next_physics_step()) {
        scene.run_fixed_update();
        physics_.simulate(scene, us_to_seconds(Clock::fixed_step_us));
        // Components that became live during the step get their creation calls before any contact
        // reaches them.
        scene.run_starts();
        physics_.deliver_contacts(scene);
        clock_.leave_physics_step();
    }

    scene.run_update();
    physics_.deliver_contacts(scene);  // the character's moves made in it
    scene.run_routines();

    scene.run_starts();
    navigation_.step(clock_.delta_s());
    for (Animator* a : services_.animators)
        if (a->is_live()) a->sample();
    scene.run_animator_ik();
    scene.run_animator_move();

    scene.run_late_update();
    physics_.deliver_contacts(scene);
    scene.run_starts();
    // Sound takes unscaled time, so it still advances while the game is paused.
    audio_.update(services_.render.cameras, us_to_seconds(unscaled_delta_us));
    if (on_render) on_render();
    scene.run_gui([this] {
        gui_.begin_component();
        if (before_each_gui) before_each_gui();
    });
    gui_.end_frame();
    if (on_gui_done) on_gui_done();

    scene.end_frame();
}

void Engine::run_for(double seconds) {
    // Time moves in whole frames, so the last one may pass `end`; zero or negative seconds run
    // none.
    const Microseconds end = clock_.unscaled_us() + seconds_to_us(seconds);
    while (!quit_requested() && clock_.unscaled_us() < end) frame();
}

}  // namespace st
