// A hidden solid of a find mission: at its creation it takes one of its four hiding places at
// random; the player collects it by bumping into it or by the take action within 5 units. A
// collected shape bursts, rings, praises the child, tells the player it was found, and goes once
// the praise is over. The pyramids (FindShapeAndCollect) and the prisms (FindPrismAndCollect) are
// this one component told apart by a table of values (HiddenShapeKind).
#pragma once
#include <array>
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

/// What a kind of hidden shape is: its start places, by type (row) and place (column), world
/// coordinates of the city.
using HidingPlaces = std::array<std::array<glm::vec3, 4>, 4>;

struct HiddenShapeKind {
    const char* tag;               // what the take action looks for
    const char* type_field;        // the scene setting that says which of the four it is
    void (PlayerController::*set_found)(int);
    double removal_s;              // the shape is gone no sooner than this after its collection
    bool decorated;                // a decoration template is spawned on it at its creation
    const HidingPlaces* places;
};

class HiddenShape : public Component, public TakeActionTarget {
public:
    static constexpr float reach = 5;           // the take button and the take action, strictly within
    static constexpr double explosion_s = 5;    // the burst is removed after this
    static constexpr float praise_after_s = 1;  // from the hit sound to the praise

    // Scene settings.
    AudioClipRef hit_audio;
    TemplateRef StarDodecahedra;   // the decoration (pyramids only), made a child of the shape
    TemplateRef explosion;
    int shapeType = 0;             // 0 triangular, 1 square, 2 pentagonal, 3 hexagonal base;
                                   // "pyramidType" or "prismType" in the scene
    SceneRef helpFindArrows;
    std::vector<AudioClipRef> good_job, good_job_iw;

    // State.
    SceneRef playerObject;
    ComponentRef<PlayerController> playerController;
    ComponentRef<PlayerControllerStick> playerControllerStick;
    ComponentRef<AudioSource> audioSource;
    bool destroyOnGo = false;      // collected
    SystemLanguage language = SystemLanguage::Unknown;
    int locale = 0;
    SceneRef gameControllerObject;
    ComponentRef<GameController> gameController;
    // The hiding places of every type, filled at construction: [type][column].
    std::array<std::array<float, 4>, 4> shape_initial_x{}, shape_initial_y{}, shape_initial_z{};

    void visit(FieldVisitor& v) override;
    void start() override;
    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(SceneObject& other) override;
    void update() override;

    /// Collects the shape when the player is within reach and it is not collected yet.
    void checkAndCollect();
    /// Collects the shape, once: the burst, the found flag, the sounds, the arrows gone.
    void collect();
    /// The hit sound now, the praise `duration` later; the shape goes when the praise is over.
    Routine play_audios(float duration);
    void onTake(PlayerController& player) override;

    const HiddenShapeKind& kind() const { return kind_; }

protected:
    explicit HiddenShape(const HiddenShapeKind& kind);

private:
    bool is_player(const SceneObject* other) const;
    /// The shape out of sight and out of reach at once; its sound plays on.
    void hide();

    const HiddenShapeKind& kind_;
};

}  // namespace st
