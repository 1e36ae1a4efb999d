"""The whole scene: assets, templates and world, and the checks it must pass before it is written."""

from .assets import make_assets
from .city_life import make_enviromentals, make_football
from .missions import make_action_missions
from .missions.boat import make_boat_help_arrows, make_boat_spawned
from .missions.bowling import bowling_templates
from .missions.cubes import make_building_cube_kinds
from .missions.find import make_rotors
from .missions.find import find_templates
from .missions.marbles import gulot_templates, make_gulot_help_arrows
from .missions.race import make_run_spawned
from .places import SPAWN_CLEARANCE_M, STREETS, Clearance, spawn_points_off_streets
from .player import make_player, make_touch_controls
from .shapes import make_completed, make_descriptions, make_mission_camera, make_shape_missions, make_statue
from .shell import make_intro
from .texts import ScreenTexts
from .world import make_world


def make_templates(clearance, texts):
    templates = {"Player": make_player(texts), "Intro": make_intro(texts), "FootBallPlay": make_football(clearance),
                 "TouchControls": make_touch_controls()}
    templates.update(make_shape_missions(clearance, texts))
    templates.update(make_action_missions(clearance, texts))
    templates.update(make_descriptions(texts))
    templates.update(make_completed())
    templates.update(make_enviromentals())
    templates["HelpArrowsGulot"] = make_gulot_help_arrows()
    templates["HelpArrowsBoat"] = make_boat_help_arrows()
    templates["ConusesStatue"] = make_statue(clearance)
    templates["CameraZoomMission"] = make_mission_camera()
    templates.update(bowling_templates())
    templates.update(gulot_templates(texts))
    templates.update(make_building_cube_kinds())
    templates.update(make_boat_spawned())
    templates.update(make_run_spawned())
    templates.update(make_rotors())
    templates.update(find_templates())
    return templates


def make_scene(texts=None):
    """The scene and the clearance of its solid things, with the on-screen texts of `texts` (by
    default the table in assets/texts/). Raises ScreenTextError when a text is missing."""
    texts = texts if texts is not None else ScreenTexts.load()
    clearance = Clearance()
    scene = {"assets": make_assets(), "templates": make_templates(clearance, texts),
             "world": make_world(clearance, texts)}
    return scene, clearance


def scene_problems(clearance):
    """What keeps the scene from being written: a spawn point too close to something solid, or off
    the streets. One line each; none when the scene is good."""
    problems = [f"spawn point {point} is {distance:.2f} m from {label}; expected at least {SPAWN_CLEARANCE_M} m"
                for point, label, distance in clearance.blocked_spawn_points()]
    if problems:
        return problems
    return [f"spawn point {point} stands on no street; expected one of {[s[0] for s in STREETS]}"
            for point in spawn_points_off_streets()]
