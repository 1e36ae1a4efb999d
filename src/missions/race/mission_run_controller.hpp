// The running race: coming within 7 units of the start line starts a two-minute clock at the
// bottom of the screen, the race's sound and the race arrows that point the way. Passing within
// 20 units of each of the eleven checkpoints (also before the start) and then coming within 7 units
// of the finish line wins: applause, the clock stops, the next avatar is unlocked 2 s later, and
// from 1.5 s on the course's obstacles sink by 2 units and its signs rise by 20. When the clock
// runs out first the race stops and cannot be run again.
//
// The checkpoints are the first eleven children of the race's root, in the order the course
// passes them. The race arrows are taken away when the race is won, lost or removed.
#pragma once
#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/scene/component.hpp"

namespace st {

class PlayerController;
class PlayerControllerStick;

class MissionRunController final : public Component {
    ST_COMPONENT(MissionRunController)
public:
    static constexpr int checkpoint_count = 11;
    static constexpr float start_within_units = 7.0f;
    static constexpr float finish_within_units = 7.0f;
    static constexpr float checkpoint_within_units = 20.0f;

    // Scene settings.
    SceneRef startObject, finishObject;
    AudioClipRef applause;
    TemplateRef helpArrows;  // the race arrows, spawned at the start

    // State.
    bool startedOnce = false;  // started once: it never starts again, won or lost
    SceneRef playerObject;
    ComponentRef<PlayerController> playerController;
    ComponentRef<PlayerControllerStick> playerControllerStick;
    ComponentRef<AudioSource> audioSource;
    bool running = false;
    bool countDown = false;          // the clock runs and is shown
    float countDownSeconds = 120;
    float startTimeMission = 0;
    float screenWidth = 0, screenHeight = 0;  // measured once, at creation
    std::vector<bool> checkPoint = std::vector<bool>(checkpoint_count, false);
    SceneRef helpArrowsObject;       // the live race arrows

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
    void onGUI() override;
    void onDestroy() override;

    /// The GUI's text scale for the screen measured at creation.
    float textScale() const;
    /// The clock's text now, "02:00" at the start down to "00:00".
    const std::string& clock_text() const { return clock_text_; }
    /// Where the clock is drawn, as fractions of the main camera's view (top counted from the top).
    struct ClockPlace {
        float left, top, right, bottom;
    };
    static ClockPlace clock_place(bool portrait) {
        return portrait ? ClockPlace{0.3f, 0.01f, 0.7f, 0.09f} : ClockPlace{0.35f, 0.01f, 0.65f, 0.19f};
    }

private:
    bool allCheckPointsOK() const;
    Routine start_delayed_enable_next_avatar(float duration);
    Routine dismissObstaclesAndSigns(float duration);
    /// The time is up: the race stops for good.
    void race_over();
    /// Keeps the objects with `tag` now, to be moved away over the frames that follow.
    void take_tagged(const char* tag);

    std::string clock_text_;
    std::vector<SceneRef> moving_;  // the obstacles or signs being moved away
};

}  // namespace st
