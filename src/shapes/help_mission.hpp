// Help arrows of a mission: each arrow (a direct child) shows only while the player is within
// 25 units of it, so the way lights up as the player comes along.
#pragma once
#include "platform/scene/component.hpp"

namespace st {

class PlayerController;

class HelpMission final : public Component {
    ST_COMPONENT(HelpMission)
public:
    static constexpr float show_within_units = 25.0f;

    SceneRef playerObject;  // the object tagged "Player", found at creation
    ComponentRef<PlayerController> playerController;
    int childCount = 0;     // the arrows: direct children at creation

    void visit(FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
};

}  // namespace st
