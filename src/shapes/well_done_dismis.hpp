// A well-done text that takes itself away 20 seconds after it appears.
#pragma once
#include "platform/scene/component.hpp"

namespace st {

class WellDoneDismis final : public Component {
    ST_COMPONENT(WellDoneDismis)
public:
    static constexpr double shown_seconds = 20;

    SceneRef text;  // its own object

    void visit(FieldVisitor& v) override;
    void start() override;
};

}  // namespace st
