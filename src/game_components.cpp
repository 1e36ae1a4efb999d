/*
 * Fills one registry with the component types the game's scenes can name: the platform's own set
 * first, then further classes, one add per class. The type is all that an add is given, as a
 * template argument, so its class must be declared by the headers included above. The function
 * keeps no state and returns nothing; its whole result lies in the registry the caller passes in.
 */
#include "game_components.hpp"

#include "city/destroy.hpp"
#include "city/foot_ball_controller.hpp"
#include "city/locomotion_simple_agent.hpp"
#include "city/look_at.hpp"
#include "city/patrol.hpp"
#include "city/patrol_walker.hpp"
#include "city/rotate.hpp"
#include "city/sitting.hpp"
#include "city/talking.hpp"
#include "input/player_controller_stick.hpp"
#include "missions/boat/lock_water_level.hpp"
#include "missions/boat/mission_boat_controller.hpp"
#include "missions/boat/sailing_boat.hpp"
#include "missions/cubes/mission_building_cubes_controller.hpp"
#include "missions/find/find_prism_and_collect.hpp"
#include "missions/find/find_shape_and_collect.hpp"
#include "missions/find/mission_find_3d_pyramides_title.hpp"
#include "missions/bowling/bowling_ball_controller.hpp"
#include "missions/bowling/camera_zoom_bowling.hpp"
#include "missions/bowling/mission_bowling_controller.hpp"
#include "missions/marbles/explosion_burst.hpp"
#include "missions/marbles/gula_mover.hpp"
#include "missions/marbles/gulot_game_over.hpp"
#include "missions/marbles/mission_gulot_controller.hpp"
#include "missions/race/help_mission_run.hpp"
#include "missions/race/mission_run_controller.hpp"
#include "platform/animation/bone_attachment.hpp"
#include "platform/physics/water_volume.hpp"
#include "platform/render/skinned_mesh.hpp"
#include "player/player_controller.hpp"
#include "shapes/camera_zoom_mission.hpp"
#include "shapes/completed_shape_lifter.hpp"
#include "shapes/help_mission.hpp"
#include "shapes/side_pusher.hpp"
#include "shapes/shape_caption.hpp"
#include "shapes/side_pusher_horizontal.hpp"
#include "shapes/swept_surface.hpp"
#include "shapes/well_done_dismis.hpp"
#include "shell/game_controller.hpp"

namespace st {

// A new component class needs both its header above and its own add here, since nothing in this
// function finds classes by itself. A second call on the same registry would repeat every add.
void register_game_components(ComponentRegistry& registry) {
    register_platform_components(registry);
    registry.add<GameController>();
    // The find missions' bars, detail views and maps and the cube palette are drawn by methods of
    // this class, so they have no entry of their own.
    registry.add<PlayerController>();
    registry.add<PlayerControllerStick>();
    // This type and BoneAttachment are declared in platform headers, yet are added by this list
    // directly.
    registry.add<SkinnedMesh>();
    registry.add<BoneAttachment>();
    registry.add<PatrolWalker>();
    registry.add<Patrol>();
    registry.add<LookAt>();
    registry.add<LocomotionSimpleAgent>();
    // Talking and Sitting each fetch an Animator from their own object at start; this list doesn't
    // add that type itself.
    registry.add<Talking>();
    registry.add<Sitting>();
    registry.add<Rotate>();
    registry.add<Destroy>();
    registry.add<FootBallController>();
    registry.add<MissionBowlingController>();
    registry.add<BowlingBallController>();
    registry.add<CameraZoomBowling>();
    registry.add<MissionGulotController>();
    registry.add<GulaMover>();
    registry.add<GulotGameOver>();
    registry.add<ExplosionBurst>();
    // Another type from a platform header that is added here by hand.
    registry.add<WaterVolume>();
    registry.add<MissionBoatController>();
    registry.add<LockWaterLevel>();
    registry.add<SailingBoat>();
    registry.add<MissionRunController>();
    registry.add<HelpMissionRun>();
    registry.add<MissionBuildingCubesController>();
    registry.add<FindShapeAndCollect>();
    registry.add<FindPrismAndCollect>();
    registry.add<Mission_Find_3D_Pyramides_Title>();
    registry.add<SidePusher>();
    registry.add<SidePusherHorizontal>();
    registry.add<HelpMission>();
    registry.add<WellDoneDismis>();
    registry.add<CameraZoomMission>();
    registry.add<CompletedShapeLifter>();
    registry.add<SweptSurface>();
    registry.add<ShapeCaption>();
}

}  // namespace st
