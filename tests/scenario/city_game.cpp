#include "city_game.hpp"

#include "game_components.hpp"
#include "platform/scene/scene_file.hpp"

namespace st::test {

CityGame::CityGame(CityOptions options) {
    EngineConfig config;
    config.seed = options.seed;
    config.data_dir = options.data_dir ? options.data_dir->path() : data.path();
    config.prefs = options.prefs;
    config.language.lang_option = options.lang;
    config.language.default_locale_option = options.default_locale;
    engine = std::make_unique<Engine>(config);
    engine->trace().capture_to(&events);
    ComponentRegistry registry;
    register_game_components(registry);
    load_scene_file(engine->scene(), registry, std::filesystem::path(ST_ASSET_DIR) / "scenes/city.json");
}

void CityGame::run_until(double seconds) {
    const Microseconds end = seconds_to_us(seconds);
    while (engine->clock().unscaled_us() < end && !engine->quit_requested()) engine->frame();
}

GameController& CityGame::shell() {
    SceneObject* o = engine->scene().find_with_tag("GameController");
    if (!o || !o->get<GameController>()) throw std::runtime_error("the city has no game shell");
    return *o->get<GameController>();
}

SceneObject* CityGame::player_object() { return engine->scene().find_with_tag("Player"); }

PlayerController& CityGame::player() {
    SceneObject* o = player_object();
    if (!o || !o->get<PlayerController>()) throw std::runtime_error("the player is not spawned yet");
    return *o->get<PlayerController>();
}

std::vector<TraceEvent> CityGame::events_of(const std::string& kind) const {
    std::vector<TraceEvent> out;
    for (const auto& e : events)
        if (e["ev"] == kind) out.push_back(e);
    return out;
}

std::vector<TraceEvent> CityGame::spawns_of(const std::string& template_name) const {
    std::vector<TraceEvent> out;
    for (const auto& e : events)
        if (e["ev"] == "spawn" && e["name"] == template_name) out.push_back(e);
    return out;
}

std::vector<std::string> CityGame::clips_on(const std::string& source) const {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e["ev"] == "play" && e["source"] == source) out.push_back(e["clip"]);
    return out;
}

void CityGame::push_sides_to_complete() {
    static constexpr int sides_needed[PlayerController::mission_count] = {1, 1, 1, 1, 3, 4, 4};
    PlayerController& pc = player();
    ASSERT_GE(pc.current_mission, 0);
    pc.sides_done = sides_needed[pc.current_mission];
}

}  // namespace st::test
