// The help arrows of the running race, shown before it starts: each arrow (a direct child) shows
// while the player is within 12 units of it, so the way to the start line lights up as the
// player comes; once the race has started they are all hidden for good.
#pragma once
#include "platform/scene/component.hpp"

namespace st {

class MissionRunController;
class PlayerController;

class HelpMissionRun final : public Component {
    ST_COMPONENT(HelpMissionRun)
public:
    static constexpr float show_within_units = 12.0f;

    SceneRef missionRun;  // scene setting: the race's root
    SceneRef playerObject;
    ComponentRef<PlayerController> playerController;
    int childCount = 0;   // the arrows: direct children at creation
    ComponentRef<MissionRunController> missionRunController;  // none without a race

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
};

}  // namespace st
