// The title of a find mission, floating where the child stands when the mission starts: it is
// there for a minute, then takes itself away. It shows the child "English" or "Hebrew", its
// child of that name, by the game's locale.
#pragma once
#include "platform/scene/component.hpp"

namespace st {

class Mission_Find_3D_Pyramides_Title final : public Component {
    ST_COMPONENT(Mission_Find_3D_Pyramides_Title)
public:
    static constexpr double shown_s = 60;

    void start() override;
    void update() override;

private:
    void show_language(int locale);
    int shown_locale_ = -1;
};

}  // namespace st
