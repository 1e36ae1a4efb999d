// The player that plays itself (--autoplay): a child at the touch screen and the keyboard who
// plays every mission of the cycle through. It reads the game's state to decide (which mission
// runs, where its place is, where the hidden shapes stand, which side to push) and acts only
// through input: the stick's angle and tilt, the take, erase and pause zones, the take key, and
// taps on the menu and the HUD. Between missions it opens the menu, changes avatar and language,
// pauses and unpauses, takes a video offer now and then, and ends the cube building by choosing
// the first level again.
//
// It runs at the start of every frame, before the game reads its input (Engine::on_input), and
// draws its decisions from its own generator seeded with the run's seed, so a seed gives the
// same game every time.
#pragma once
#include <vector>
#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <string>

#include "autoplay/stick_walker.hpp"
#include "platform/random/random.hpp"
#include "platform/scene/handle.hpp"

namespace st {

class GameController;
class PlayerController;
class Scene;
class SceneObject;
class TouchControls;

/// What was played in one round of the cycle (from one sphere mission to the next): every shape
/// mission, and the action missions of the round (bowling comes in the first round only).
struct AutoPlayRound {
    std::array<bool, 7> shape_started{}, action_started{};
    std::array<bool, 7> shape_done{};   // by shape mission: its solid completed
    std::array<bool, 7> action_done{};  // by action mission: its goal reached
    int started_count() const;
    int done_count() const;
    /// The missions started and not done, by name ("torus", "race"), separated by spaces.
    std::string missing() const;
};

class AutoPlayer {
public:
    enum class Phase { BeforeFirst, Shape, Action };

    AutoPlayer(Scene& scene, uint64_t seed);

    /// One frame's decisions, fed as input for this frame.
    void feed();

    /// Called at the start of every sphere mission after the first, with the round it closes.
    std::function<void(const AutoPlayRound&)> on_round_end;
    /// Called when a mission starts (a shape mission, or an action mission after its shape).
    std::function<void()> on_mission_event;

    Phase phase() const { return phase_; }
    const AutoPlayRound& round() const { return round_; }
    int rounds_finished() const { return rounds_finished_; }
    /// Nothing to do now but wait: between missions, on autopilot, paused, a goal reached and the
    /// mission's time not up yet. The stuck check of the soak leaves these out.
    bool waiting() const { return waiting_; }
    /// Throws made at bowling and marbles, takes of hidden shapes and the like, for the record.
    int actions_made() const { return actions_made_; }

private:
    // Input, as a finger and the keyboard make it.
    void tap(float fx, float fy);
    void press_take_zone();
    void press_take_key();
    void tap_zone(int zone);
    void release_held();

    // What is going on.
    void observe(PlayerController& pc);
    void note_goals(PlayerController& pc);
    bool messages_up(const PlayerController& pc) const;
    bool menu_usable(const PlayerController& pc) const;
    bool near_movie_place(const PlayerController& pc) const;

    // What to do.
    void play_shape(PlayerController& pc, int mission);
    void play_figure(PlayerController& pc, SceneObject& figure);
    void play_net(PlayerController& pc);
    void play_action(PlayerController& pc, int mission);
    void play_bowling(PlayerController& pc);
    void play_marbles(PlayerController& pc);
    void play_find(PlayerController& pc, const char* tag);
    void play_race(PlayerController& pc);
    void play_boat(PlayerController& pc);
    void play_cubes(PlayerController& pc);
    void pastimes(PlayerController& pc);
    bool aim_shooter(SceneObject& camera, float yaw);
    bool walk_to(const glm::vec3& goal, float reach, bool straight = false, float top_tilt = 1.0f);

    Scene& scene_;
    Random random_;
    StickWalker walker_;
    SceneObject* me_ = nullptr;
    TouchControls* touch_ = nullptr;
    GameController* shell_ = nullptr;
    SceneRef last_player_;
    double now_ = 0;  // unscaled seconds

    Phase phase_ = Phase::BeforeFirst;
    int shape_ = -1, action_ = -1, level_all_ = -1;
    SceneRef shape_object_;  // the shape mission's instance last seen
    AutoPlayRound round_;
    int rounds_finished_ = 0;
    bool round_open_ = false;
    bool waiting_ = true;
    int actions_made_ = 0;

    // Held input.
    bool take_zone_held_ = false, take_key_held_ = false;
    int zone_tapped_ = -1;

    // Timing of the deliberate acts.
    double next_take_s_ = 0;     // the take is accepted once a second: not sooner
    double next_tap_s_ = 0;      // taps on the HUD and the menu, a child's pace
    double next_pastime_s_ = 0;
    double unpause_at_s_ = -1;   // paused by the bot: the pause zone again then
    int menu_step_ = 0;          // a menu visit under way: 0 none
    int menu_choice_ = 0;
    double mission_started_s_ = 0;
    bool offer_taken_ = false;   // the video offer was taken in this mission
    bool offer_open_ = false;
    // Marbles and bowling: the throw under way.
    SceneRef thrown_;
    SceneRef find_target_;    // the hidden solid walked to, and where to stand to take it
    glm::vec3 find_stand_{0.0f};
    std::vector<glm::vec3> find_route_;  // the way there round what stands in it, the next point last
    double throw_checked_s_ = 0;
    int marble_target_ = 0;
    // Nets: the face being lifted.
    int face_ = -1;
    // Race: the next checkpoint (-1 the start, checkpoint_count the finish).
    int race_leg_ = -1;
};

}  // namespace st
