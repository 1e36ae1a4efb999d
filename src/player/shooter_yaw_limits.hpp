// How far the shooter cameras at the bowling and marbles throwing spots may turn, for the
// keyboard and the touch stick alike. The limit is tested before each step, so a camera may end
// one step beyond it.
#pragma once

namespace st {

struct ShooterYawLimits {
    float left_above;   // degrees of yaw: turning left only while above this
    float right_below;  // turning right only while below this
    bool may_turn(bool right, float yaw) const { return right ? yaw < right_below : yaw > left_above; }
};

constexpr ShooterYawLimits bowling_shooter_yaw{65, 115};
constexpr ShooterYawLimits marbles_shooter_yaw{90, 270};

}  // namespace st
