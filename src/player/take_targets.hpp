// What the take action asks of the mini-games and the shape sides. Each mission's component
// implements its part (the bowling ball, the marbles game and its marbles, the hidden shapes, the
// boat lift, the liftable sides); the take action finds them by tag and passes over what is not
// there. Kept as small interfaces so the player depends on no mission's internals.
#pragma once
#include "platform/scene/handle.hpp"

namespace st {

/// The bowling ball (tag "missionBowlingBall").
class BowlingBallThrow {
public:
    virtual void ThrowBall(const SceneRef& shooter_camera) = 0;

protected:
    ~BowlingBallThrow() = default;
};

/// The marbles game (tag "missionGulot").
class MarblesGame {
public:
    /// The marble ready to be thrown, or none.
    virtual SceneRef getGulaBiyach() = 0;
    virtual void SpawnGula() = 0;

protected:
    ~MarblesGame() = default;
};

/// A marble.
class MarbleThrow {
public:
    virtual void ThrowBall(const SceneRef& shooter_camera) = 0;

protected:
    ~MarbleThrow() = default;
};

/// A hidden pyramid or prism (tags "pyramid", "prism"): collected when the player is close.
class HiddenShapeCollect {
public:
    virtual void checkAndCollect() = 0;

protected:
    ~HiddenShapeCollect() = default;
};

/// The boat lift (tag "missionBoat").
class BoatLift {
public:
    virtual void checkUp() = 0;
    virtual void checkDown() = 0;

protected:
    ~BoatLift() = default;
};

/// A side of a pyramid, prism or cube net that the take action lifts.
class LiftableSide {
public:
    virtual void pushed() = 0;

protected:
    ~LiftableSide() = default;
};

}  // namespace st
