// Small components the player's tests share.
#pragma once
#include "platform/scene/component.hpp"
#include "player/take_targets.hpp"

namespace st::test {

/// A liftable side that counts its lifts.
class CountingSide final : public Component, public LiftableSide {
    ST_COMPONENT(CountingSide)
public:
    int lifts = 0;
    void pushed() override { ++lifts; }
};

}  // namespace st::test
