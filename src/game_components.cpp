#include "game_components.hpp"

#include "input/player_controller_stick.hpp"
#include "player/player_controller.hpp"
#include "shapes/camera_zoom_mission.hpp"
#include "shapes/completed_shape_lifter.hpp"
#include "shapes/help_mission.hpp"
#include "shapes/side_pusher.hpp"
#include "shapes/side_pusher_horizontal.hpp"
#include "shapes/swept_surface.hpp"
#include "shapes/well_done_dismis.hpp"
#include "shell/game_controller.hpp"

namespace st {

void register_game_components(ComponentRegistry& registry) {
    register_platform_components(registry);
    registry.add<GameController>();
    registry.add<PlayerController>();
    registry.add<PlayerControllerStick>();
    registry.add<SidePusher>();
    registry.add<SidePusherHorizontal>();
    registry.add<HelpMission>();
    registry.add<WellDoneDismis>();
    registry.add<CameraZoomMission>();
    registry.add<CompletedShapeLifter>();
    registry.add<SweptSurface>();
}

}  // namespace st
