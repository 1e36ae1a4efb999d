"""Building with cubes: the base plate with its title and first cube, and the cube kinds to place."""

from ..catalogue import SHAPE_COLOURS
from ..common import mesh, obj, shape_obj, text
from ..places import BUILDING_CUBES_PLACE


def make_building_cubes(clearance, texts):
    clearance.add("the building plate", BUILDING_CUBES_PLACE, 8, 8)
    return obj(position=BUILDING_CUBES_PLACE, children=[
        obj("TitleMissionBuildCubesText", tag="TitleMissionBuildCubesText", position=(0, 5, 0),
            components=[text(texts.en("build_cubes_title"), 0.8)]),
        shape_obj("BasePlate", "box", (0, 0.05, 0), (8, 0.1, 8), (0.55, 0.75, 0.95)),
        shape_obj("FirstCube", "box", (0, 0.6, 0), (1, 1, 1), SHAPE_COLOURS[6]),
    ])


def make_building_cube_kinds():
    colours = [(0.9, 0.25, 0.25), (0.95, 0.55, 0.15), (0.95, 0.85, 0.2), (0.3, 0.75, 0.35),
               (0.2, 0.75, 0.8), (0.25, 0.45, 0.9), (0.6, 0.3, 0.8), (0.95, 0.95, 0.95)]
    # Cells are 2 units apart and levels 2 units high: a cube just under 2 leaves a visible seam.
    return {f"BuildingCube_{k}": obj(tag="BuildingCube", components=[mesh("box", (1.9, 1.9, 1.9), c)])
            for k, c in enumerate(colours)}
