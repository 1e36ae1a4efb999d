// The cube building site, uptown under the bridge: near its centre the cube palette is shown, a
// ghost cube marks the cell three units ahead of the player (snapped to the 2-unit grid, one
// level above the column's top), and the take and erase buttons are offered. The take action
// puts a cube of the palette's kind there; the erase action removes the ground-level cube of
// that column, and what stood on it falls. The task is spoken the first time the player comes
// near.
//
// It acts only while cube building is the current action mission, and only near the site: the
// keyboard cannot build elsewhere in the city, and the buttons are written only near the centre
// (switched off once on the way out, given back when the mission ends). A full column, or a
// site that holds 300 cubes, refuses the cube with the "no" sound. Placed cubes are bodies that
// start at rest with a good grip; the game takes them, and its ghost, away with it.
#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/scene/component.hpp"
#include "platform/services/system_language.hpp"
#include "player/take_targets.hpp"

namespace st {

class GameController;
class PlayerController;
class PlayerControllerStick;

class MissionBuildingCubesController final : public Component, public TakeActionTarget {
    ST_COMPONENT(MissionBuildingCubesController)
public:
    static constexpr float near_units = 20.0f;      // the palette, the ghost and the buttons; building
    static constexpr int max_cubes = 300;
    static constexpr float cell_units = 2.0f;       // the grid's cells and levels
    static constexpr float ground_level = 0.95f;    // a ground cube's centre
    static constexpr float top_level = 20.95f;      // the highest of the 11 levels

    // Scene settings.
    SceneRef MissionPlace;    // within 20 units of it the task is spoken
    SceneRef MissionCenter;   // the middle of the site
    AudioClipRef missionDescriptionAudio, missionDescriptionAudio_iw;
    TemplateRef cubeTransparent;  // the ghost cube, tagged "BuildingCubeTransparent"
    AudioClipRef placeAudio;      // a cube put down
    AudioClipRef refusedAudio;    // the "no" of a full column or a full site

    // State.
    SceneRef playerObject;        // found again in every physics step
    ComponentRef<PlayerController> playerController;
    ComponentRef<PlayerControllerStick> playerControllerStick;
    bool missionDescriptionPlayed = false;
    ComponentRef<AudioSource> audioSource;
    SystemLanguage language = SystemLanguage::Unknown;
    int locale = 0;
    SceneRef gameControllerObject;
    ComponentRef<GameController> gameController;

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onDestroy() override;

    /// Places the chosen cube in the cell ahead (the take action, while cube building runs).
    void onTake(PlayerController& player) override;
    /// Removes the ground cube of the cell ahead (the erase action, every frame it is held).
    void onErase(PlayerController& player) override;

    /// The cell about 3 units ahead of `player`, snapped to even x and z toward zero (y 0).
    static glm::vec3 target_cell(const SceneObject& player);
    /// The height a new cube in column (x, z) would get: one level above the highest cube there,
    /// 20.95 at most.
    float placing_height(const glm::vec3& cell) const;
    /// Whether the column at `cell` is full: a cube stands at its top level.
    bool column_full(const glm::vec3& cell) const;
    /// The building cubes in the city now.
    int cube_count() const;
    /// The site is in play: cube building is the current action mission and there is a player.
    bool in_play() const;

private:
    /// The cubes now in the city (a scan into a kept list: it allocates nothing once grown).
    const std::vector<SceneObject*>& cubes_now() const;
    bool isCubeUnder(const glm::vec3& p) const;
    SceneObject* cubeInPos(const glm::vec3& p) const;
    void showCubePos();
    void hideCubePos();
    /// Whether the player stands near enough to the centre to build.
    bool player_near() const;
    /// Offers the take and erase buttons near the centre; off once on the way out.
    void offer_buttons(bool near);
    /// Hands the buttons back as they are away from every game (on), once the site stops acting.
    void give_buttons_back();
    void play_clip(const AudioClipRef& clip);
    /// The ghost's colour: the chosen kind's, or a warning red where no cube can go.
    void tint_ghost(SceneObject& ghost, bool refused);

    SceneRef ghost_;
    int ghost_kind_ = -2;        // the look the ghost was last given (-1: refused)
    bool near_ = false;          // the buttons are offered
    bool acting_ = false;        // the site acted in the last physics step
    std::vector<SceneRef> to_put_to_rest_;  // placed since the last physics step
    mutable std::vector<SceneObject*> scan_;  // filled by cubes_now(), read at once
};

}  // namespace st
