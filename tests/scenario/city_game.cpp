/*
 * Builds a complete headless game from a set of options, then drives it and reads back its trace.
 * The constructor configures the engine, starts the capture and loads the scene; after that the
 * game moves on only as frames are run. Everything traced lands in one growing vector, which the
 * event queries filter and copy from. The mission helpers write to the player's fields or call its
 * methods, so they need the player spawned and throw before that.
 */
#include "city_game.hpp"

#include "game_components.hpp"
#include "platform/scene/scene_file.hpp"

namespace st::test {

CityGame::CityGame(CityOptions options) {
    EngineConfig config;
    config.seed = options.seed;
    // Without a folder from the caller the game uses its own, so two games share stored values
    // only when both are given the same one.
    config.data_dir = options.data_dir ? options.data_dir->path() : data.path();
    config.prefs = options.prefs;
    config.language.lang_option = options.lang;
    config.language.default_locale_option = options.default_locale;
    engine = std::make_unique<Engine>(config);
    // Capturing begins before the scene is loaded, so events traced during loading are kept as
    // well.
    engine->trace().capture_to(&events);
    ComponentRegistry registry;
    register_game_components(registry);
    load_scene_file(engine->scene(), registry, options.scene);
}

void CityGame::run_until(double seconds) {
    // The target is a point on the unscaled clock, not a duration: one already passed runs no
    // frame, and the last frame may overshoot it.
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

void CityGame::run_past_intro() { run_until(7.1); }

void CityGame::start_mission(ShapeMission m) { player().start_chosen_level(index_of(m)); }

void CityGame::start_mission(ActionMission m) {
    // The cycle's hand-overs: the shape mission before each action mission, and the action
    // mission that ran before that shape.
    struct Before {
        ActionMission action;
        ShapeMission shape;
        ActionMission after;
    };
    // For Race the row sets the cone (2) and the boat lift (5) as current, and next_mission then
    // moves on to the race. An action without a row, such as None, starts nothing.
    static constexpr Before cycle[] = {
        {ActionMission::Bowling, ShapeMission::Sphere, ActionMission::None},
        {ActionMission::BoatLift, ShapeMission::Cylinder, ActionMission::Bowling},
        {ActionMission::Race, ShapeMission::Cone, ActionMission::BoatLift},
        {ActionMission::Marbles, ShapeMission::Torus, ActionMission::Race},
        {ActionMission::FindPyramids, ShapeMission::Pyramid, ActionMission::Marbles},
        {ActionMission::FindPrisms, ShapeMission::Prism, ActionMission::FindPyramids},
        {ActionMission::BuildingCubes, ShapeMission::Cube, ActionMission::FindPrisms},
    };
    PlayerController& pc = player();
    for (const Before& b : cycle) {
        if (b.action != m) continue;
        pc.current_mission = index_of(b.shape);
        pc.current_action_mission = index_of(b.after);
        pc.next_mission();
        return;
    }
}

void CityGame::push_sides_to_complete() {
    PlayerController& pc = player();
    ASSERT_GE(pc.current_mission, 0);
    // Only the count changes here; the player notices the completion when a frame runs, which is
    // what complete_shape adds.
    pc.sides_done = sides_to_complete(pc.shape_mission());
}

void CityGame::complete_shape() {
    push_sides_to_complete();
    engine->frame();
}

}  // namespace st::test
