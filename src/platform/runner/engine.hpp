// The engine: the clock, the scene, the services, and the frame loop that calls the game.
//
// One frame, in this order (each phase first runs the creation calls of components that became
// live since the last phase, so nothing gets a call before its creation):
//   1. input: script commands and device events due by this frame's time
//   2. the clock advances by the frame time (scaled: 0 while paused)
//   3. the ad service's callbacks; destroys scheduled for now
//   4. each physics step that is due (50 a second of game time, none while paused):
//        physics steps of the components, the simulation, then its collision and trigger calls
//   5. per-frame updates, then the collision calls of the character's moves made in them
//   6. timed routines
//   7. navigation agents move along their paths (the crowd step, by the frame time): a
//      destination set in an update or a routine is planned in the same frame
//   8. the animators sample their parameters; IK pass; root motion
//   9. late updates, then the collision calls of the character's moves made in them
//  10. sound follows the listener and the sources; rendering, where a test hooks it in (a
//      windowed run draws once per displayed frame after its game frames: frame_loop.hpp)
//  11. GUI passes
//  12. the memory of what was destroyed this frame is freed
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_service.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/scene/engine_services.hpp"
#include "platform/gui/gui.hpp"
#include "platform/input/input.hpp"
#include "platform/navigation/navigation.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/random/random.hpp"
#include "platform/services/trace.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "platform/services/preference_store.hpp"
#include "platform/services/system_language.hpp"
#include "platform/time/clock.hpp"

namespace st {

struct EngineConfig {
    int fps = 60;                        // the fixed frame rate of headless runs
    uint64_t seed = 1;
    Screen screen;
    std::filesystem::path data_dir;      // empty: the user's data folder
    LanguageSettings language;
    bool headless = true;
    bool touch_supported = false;
    std::vector<std::pair<std::string, int>> prefs;  // set just before the first frame
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Scene& scene() { return *scene_; }
    Clock& clock() { return clock_; }
    EngineServices& services() { return services_; }
    Input& input() { return input_; }
    PreferenceStore& prefs() { return *prefs_; }
    Device& device() { return device_; }
    Random& random() { return random_; }
    AdService& ads() { return ads_; }
    Trace& trace() { return trace_; }
    Gui& gui() { return gui_; }
    AudioSystem& audio() { return audio_; }  // the null backend until a windowed run opens a device
    const EngineConfig& config() const { return config_; }

    PhysicsWorld& physics() { return physics_; }
    Navigation& navigation() { return navigation_; }
    /// Runs at the start of every frame, before the clock advances (the script feeds input here).
    std::function<void()> on_input;
    /// The renderer's and the GUI's places in the frame.
    std::function<void()> on_render;
    std::function<void()> before_each_gui;
    std::function<void()> on_gui_done;

    /// One frame of the fixed frame time (1/fps s, kept in whole microseconds without drift): the
    /// game frame of every run, headless, offscreen and windowed.
    void frame();
    /// One frame of `unscaled_delta_us` (frame() gives each its fixed length; games never vary it).
    void frame(Microseconds unscaled_delta_us);
    /// Frames until `seconds` of unscaled time have passed or the game quits.
    void run_for(double seconds);
    bool quit_requested() const { return device_.quit_requested(); }
    /// The last call: destroys the scene (its components may still trace as they go), then closes
    /// the trace. False with one line in `trace_error` when some of the trace never reached its file.
    bool shut_down(std::string& trace_error);

private:
    EngineConfig config_;
    Clock clock_;
    Trace trace_;
    Input input_;
    Random random_;
    Device device_;
    AdService ads_;
    Gui gui_;
    AudioSystem audio_;  // before the scene: its sources report to it until they are gone
    std::unique_ptr<PreferenceStore> prefs_;
    EngineServices services_;
    PhysicsWorld physics_;  // before the scene: its bodies leave the world as they go
    Navigation navigation_;  // before the scene: its agents leave the crowd as they go
    std::unique_ptr<Scene> scene_;
    int64_t fixed_frames_ = 0;
    bool started_ = false;
};

}  // namespace st
