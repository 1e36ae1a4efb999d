// The fourteen missions by name. Each value is the index that the templates (`mission`,
// `missionAction`), their instances, the texts and the clips are kept by, and that saved progress
// stores ("SAVED_levelReached" is a shape mission's index), so the values never change.
#pragma once

namespace st {

/// The shape missions, in the order the cycle plays them.
enum class ShapeMission : int {
    None = -1,     // none has started yet
    Sphere = 0,    // a disc turned about its diameter
    Cylinder = 1,  // a rectangle turned about its middle line
    Cone = 2,      // a triangle turned about its middle line
    Torus = 3,     // a disc turned about a line beside it
    Pyramid = 4,   // a net of a triangular base and three faces
    Prism = 5,     // a net of four faces about a triangular end
    Cube = 6,      // a net of four faces about a square base
};
constexpr int shape_mission_count = 7;

/// The action missions (the mini-games), by their slots in `missionAction`.
enum class ActionMission : int {
    None = -1,
    Bowling = 0,
    Marbles = 1,
    FindPyramids = 2,
    FindPrisms = 3,
    Race = 4,
    BoatLift = 5,
    BuildingCubes = 6,
};
constexpr int action_mission_count = 7;

constexpr int index_of(ShapeMission m) { return static_cast<int>(m); }
constexpr int index_of(ActionMission m) { return static_cast<int>(m); }

/// The two games that stay in the city once reached, and the shape mission whose start reaches
/// them: bowling comes right after the sphere, marbles after the torus. Start-up places them
/// again, and the level chooser takes them away and puts them back, by this one rule.
constexpr ShapeMission bowling_reached_with = ShapeMission::Sphere;
constexpr ShapeMission marbles_reached_with = ShapeMission::Torus;
constexpr bool game_reached(ShapeMission reached_with, int reached_mission) {
    return reached_mission >= index_of(reached_with);
}

/// How many sides a shape needs before it counts as complete; the first two need exactly one.
constexpr int sides_to_complete(ShapeMission m) {
    switch (m) {
        case ShapeMission::Sphere:
        case ShapeMission::Cylinder:
        case ShapeMission::Cone:
        case ShapeMission::Torus: return 1;
        case ShapeMission::Pyramid: return 3;
        case ShapeMission::Prism:
        case ShapeMission::Cube: return 4;
        case ShapeMission::None: break;
    }
    return 0;
}

/// Whether `sides_done` completes shape mission `m`: exactly the count for the sphere and the
/// cylinder, at least the count for the others.
constexpr bool shape_completed_by(ShapeMission m, int sides_done) {
    const int needed = sides_to_complete(m);
    if (needed == 0) return false;
    if (m == ShapeMission::Sphere || m == ShapeMission::Cylinder) return sides_done == needed;
    return sides_done >= needed;
}

}  // namespace st
