"""The world: the game shell's object, the sun and sky, the named places the game looks up, and the
city itself (ground, streets, houses, park, benches, trees, lamps)."""

from .buildings import make_buildings
from .city_life import make_city_life
from .common import obj, shape_obj
from .furniture import city_free_ground, make_benches_and_flowers, make_lamps, make_park, make_trees
from .ground import make_ground, make_pavements, make_streets
from .hiding import make_hiding_nooks
from .missions.bowling import bowling_places
from .missions.marbles import gulot_places
from .places import MOVIES_PLACES, PARK_CENTRE, PARK_SIZE, SHAPES_PLACE
from .shell import make_game_controller
from .uptown import make_uptown_buildings, make_uptown_furniture


def make_light_and_sky():
    """The sun, warm and a little brighter than the default, and a clear blue sky with soft haze."""
    sun = {"type": "Light", "color": [1.0, 0.95, 0.84], "intensity": 0.55, "shadows": True, "shadowStrength": 0.6}
    sky = {"type": "Environment", "skyColor": [0.28, 0.58, 0.96], "horizonColor": [0.78, 0.9, 1.0],
           "ambientSky": [0.64, 0.68, 0.76], "ambientGround": [0.56, 0.52, 0.44],
           "fogColor": [0.8, 0.9, 1.0], "fogDensity": 0.0032}
    return sun, obj("Sky", components=[sky])


def make_places(clearance):
    places = [
        obj("missionPlaceShapes3D", position=SHAPES_PLACE),
        # Where the player stands to throw, and where each game's retreat backs away from.
        *bowling_places(),
        *gulot_places(),
    ]
    for k, at in enumerate(MOVIES_PLACES):
        name = f"MoviesPlace_{k}"
        clearance.add_round(name, at, 1.0)
        places.append(obj(name, tag="moviesPlace", position=at, children=[
            shape_obj("Post", "cylinder", (0, 1.25, 0), (0.15, 2.5, 0.15), (0.25, 0.35, 0.55)),
            shape_obj("Screen", "box", (0, 3.2, 0), (3, 1.8, 0.15), (0.1, 0.1, 0.15)),
            shape_obj("Frame", "box", (0, 3.2, 0.02), (3.3, 2.1, 0.1), (0.98, 0.7, 0.2)),
        ]))
    return places


def make_world(clearance, texts):
    sun_light, sky = make_light_and_sky()
    world = [
        make_game_controller(texts),
        obj("Sun", position=(0, 80, 0), rotation=(50, 330, 0), components=[sun_light]),
    ]
    world += make_places(clearance)
    world += make_ground()
    world += make_streets()
    world += make_buildings(clearance)
    ground = city_free_ground()
    world.append(sky)
    world.append(make_pavements())
    world.append(make_park(clearance, ground))
    ground.keep(PARK_CENTRE, *PARK_SIZE)
    world.append(make_uptown_buildings(clearance, ground))
    world += make_benches_and_flowers(clearance, ground)
    world.append(make_hiding_nooks(clearance, ground))
    trees = make_trees(clearance, ground)
    world.append(trees)
    world.append(make_lamps(clearance, ground))
    world += make_uptown_furniture(clearance, ground, texts, len(trees["children"]))
    world += make_city_life(world, clearance)
    return world
