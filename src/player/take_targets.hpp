// The seam between the player's take and erase actions and the mini-games and shape sides they
// serve. The player owns the inputs, the rate limit and the order (player_actions.cpp); each
// mission's component implements what a take or an erase does in its game, and is found through
// the table of take routes by the tag of the objects that carry it. Missing objects or components
// are passed over, so the player depends on no mission's internals.
#pragma once

namespace st {

class PlayerController;

/// A mini-game's part in the take and erase actions. Called at most once a second for take (the
/// rate limit is the player's); erase has no limit.
///   bowling ("missionBowling"): within 2 units of its throwing spot, throws the ball along the
///     shooter camera and starts the player's bowling_camera_zoom(7);
///   marbles ("missionGulot"): within 2 units of its spot, throws the ready marble and readies the next;
///   find missions ("pyramid", "prism"): each hidden shape collects itself when the player is close;
///   boat lift ("missionBoat"): the up and down buttons, each when the player is near it;
///   cube building ("missionBuildingCubes"): take places the chosen cube, erase removes one.
class TakeActionTarget {
public:
    virtual void onTake(PlayerController& player) = 0;
    virtual void onErase(PlayerController& /*player*/) {}

protected:
    ~TakeActionTarget() = default;
};

/// A side of a pyramid, prism or cube net that the take action lifts when the player is within
/// 2 units of it (pushable figures are passed over).
class LiftableSide {
public:
    virtual void pushed() = 0;

protected:
    ~LiftableSide() = default;
};

}  // namespace st
