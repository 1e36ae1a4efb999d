"""The seven action missions, one module per mini-game, and the helpers each one spawns."""

from ..catalogue import ACTION_MISSIONS
from .boat import make_boat
from .bowling import make_bowling
from .cubes import make_building_cubes
from .find import make_find_prisms, make_find_pyramids
from .marbles import make_gulot
from .race import make_run


def make_action_missions(clearance, texts):
    makers = {
        "MissionBowling": lambda: make_bowling(clearance, texts),
        "MissionGulot": lambda: make_gulot(clearance, texts),
        "MissionFindPyramids": lambda: make_find_pyramids(clearance, texts),
        "MissionFindPrisms": lambda: make_find_prisms(clearance, texts),
        "MissionRun": lambda: make_run(clearance, texts),
        "MissionBoat": lambda: make_boat(clearance, texts),
        "MissionBuildingCubes": lambda: make_building_cubes(clearance, texts),
    }
    templates = {}
    for name, tag in ACTION_MISSIONS:
        root = makers[name]()
        templates[name] = {"tag": tag, **root}
    return templates
