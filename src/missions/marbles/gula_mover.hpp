// A marble of the marbles game, the player's or a target: thrown along the shooter camera's view,
// it explodes together with a marble of its own colour that it touches (one explosion for the
// pair), and a pair that explodes with no other marble left wins the game. A marble that falls
// far below the city is taken away.
#pragma once
#include "platform/audio/audio.hpp"
#include "platform/scene/component.hpp"

namespace st {

class PlayerController;

class GulaMover final : public Component {
    ST_COMPONENT(GulaMover)
public:
    static constexpr const char* marble_tag = "Gula";
    static constexpr float lost_below_y = -5;       // world height under which a marble is gone
    static constexpr double burst_delay_s = 1;       // from the touch until a pair is removed
    static constexpr double explosion_life_s = 5;

    // Scene settings.
    AudioClipRef throw_ball_audio;
    AudioClipRef gulot_hit_audio;  // kept for the scene; no moment plays it
    AudioClipRef explosion_audio;
    int gulaColor = 0;             // 0..3, set when the marble is spawned
    TemplateRef explosion;         // the effect, spawned at each marble of a pair

    // State.
    float force = 5;               // N s, the throwing impulse
    SceneRef playerObject;
    ComponentRef<PlayerController> playerController;
    ComponentRef<AudioSource> audioSource;
    bool exploding = false;        // its pair has gone off: it takes part in nothing more

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const Collision& collision) override;

    void setColor(int color) { gulaColor = color; }
    /// Throws the marble along `cameraShooter`'s forward (no push without a camera); the throw's
    /// sound plays in any case.
    void ThrowBall(SceneObject* cameraShooter);

private:
    void explode_with(GulaMover& other);
};

}  // namespace st
