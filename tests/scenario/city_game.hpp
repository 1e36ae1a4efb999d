// The real city, headless: a whole game with a fresh data folder, a seed, a device language and
// stored preferences of the test's choosing, and the trace captured for inspection.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/runner/engine.hpp"
#include "player/player_controller.hpp"
#include "shell/game_controller.hpp"
#include "../platform/test_support.hpp"

namespace st::test {

struct CityOptions {
    uint64_t seed = 1;
    std::vector<std::pair<std::string, int>> prefs;  // stored before the game starts
    std::optional<std::string> lang = "en";          // the device's language (--lang)
    std::optional<std::string> default_locale;       // the default-locale query (--default-locale)
    const TempDir* data_dir = nullptr;               // a data folder kept across games; none: a fresh one
    std::filesystem::path scene = std::filesystem::path(ST_ASSET_DIR) / "scenes/city.json";  // the scene loaded
};

class CityGame {
public:
    explicit CityGame(CityOptions options = {});

    /// Runs frames until the unscaled time reaches `seconds` since the start.
    void run_until(double seconds);
    void run_for(double seconds) { run_until(engine->clock().unscaled_s() + seconds); }
    double now() const { return engine->clock().now_s(); }

    GameController& shell();
    PlayerController& player();  // fails the test when the player is not spawned yet
    SceneObject* player_object();
    /// The spawn events of a template, in order.
    std::vector<TraceEvent> spawns_of(const std::string& template_name) const;
    std::vector<TraceEvent> events_of(const std::string& kind) const;
    /// The clips started on a source ("Player#0"), in order.
    std::vector<std::string> clips_on(const std::string& source) const;
    /// Runs through the 7 s intro: the player is there afterwards.
    void run_past_intro();
    /// Starts shape mission `m` now, as the level chooser does.
    void start_mission(ShapeMission m);
    /// Starts action mission `m` now, by the hand-over from the shape mission before it.
    void start_mission(ActionMission m);
    /// Makes the running shape mission complete, as its sides would (seen in the next frame).
    void push_sides_to_complete();
    /// Completes the running shape mission and runs the frame that sees it complete.
    void complete_shape();

    TempDir data;
    std::unique_ptr<Engine> engine;
    std::vector<TraceEvent> events;
};

}  // namespace st::test
