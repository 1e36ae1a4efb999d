"""The boat lift at the south beach: a glass lock by the shore with the boat afloat in it, a
yellow lift whose height the water follows, a glass canal on stone pillars whose current runs to
a water slide down into the lake, the up and down buttons on the shore, and the sailing boat that
takes to the lake at the finish.

World heights: the lift's height runs from 2 (bottom: lowering it further removes it) to 4.5
(top); the lock's water stands 1 below it, so from 1 to 3.5; the canal's water stands at 3.5
over a floor at 2.5. The boat draws 0.3: it can cross the lock's head wall into the canal once
the lift is above about 3.9, and at the top it floats level with the canal.

Every place below is given in world coordinates and written relative to the game's root."""

import math

from ..common import add, arrow, audio, box_collider, mesh, obj, shape_obj, text
from ..places import BOAT_PLACE

# The lock: its inner box (x from, x to, z from, z to), floor at 0, glass walls to WALL_TOP.
LOCK_X0, LOCK_X1, LOCK_Z0, LOCK_Z1 = -44.0, -36.0, 110.2, 113.8
LOCK_MIDDLE = ((LOCK_X0 + LOCK_X1) / 2, (LOCK_Z0 + LOCK_Z1) / 2)
WALL_TOP = 4.2
WALL_THICKNESS = 0.3
# The lift: its height at the start, its limits, and where the water and its deck stand.
LIFT_START, LIFT_BOTTOM, LIFT_TOP = 2.5, 2.0, 4.5
SURFACE_BELOW_LIFT = 1.0
DECK_BELOW_LIFT = 2.0
# The canal: from the lock's head wall west to its end wall.
CANAL_X0, CANAL_X1 = -68.0, LOCK_X0
CANAL_FLOOR_TOP = 2.5
CANAL_SURFACE = LIFT_TOP - SURFACE_BELOW_LIFT
CANAL_CURRENT = 1.5        # m/s along the canal, towards its end
LOCK_CURRENT = 0.6         # m/s in the lock, towards the canal
# Within 10 units of this the boat has arrived: just short of the canal's end wall.
END_POINT = (CANAL_X1 - 31.0, CANAL_SURFACE, LOCK_MIDDLE[1])
# The buttons on the shore, 8 apart, so a child never stands within reach of both.
BUTTON_UP = (-44.0, 0.0, 107.6)
BUTTON_DOWN = (-36.0, 0.0, 107.6)
SIGN_AT = (-49.5, 0.0, 107.2)
# The boat: a hull 4.4 long (x), 0.8 high, 2 wide, as heavy as 0.3 of its height in water.
HULL = (4.4, 0.8, 2.0)
WATER_DENSITY = 1000.0
HULL_DRAFT = 0.3
BOAT_MASS = WATER_DENSITY * HULL[0] * HULL[1] * HULL[2] * HULL_DRAFT / HULL[1]
BOAT_START = (LOCK_MIDDLE[0], LIFT_START - SURFACE_BELOW_LIFT - HULL_DRAFT + HULL[1] / 2, LOCK_MIDDLE[1])
# The sailing boat appears at the foot of the slide and sails north-east onto the lake.
SAILING_FROM = (-75.0, 0.02, 112.5)
SAILING_YAW = 60.0

GLASS = (0.72, 0.9, 1.0)
GLASS_ALPHA = 0.28
WATER = (0.18, 0.55, 0.95)
SLIDE_WATER = (0.45, 0.78, 1.0)
STONE = (0.86, 0.8, 0.7)
STONE_DARK = (0.7, 0.64, 0.56)
LIFT_YELLOW = (1.0, 0.8, 0.12)
LIFT_ORANGE = (0.98, 0.55, 0.12)
STEEL = (0.75, 0.78, 0.84)
HULL_RED = (0.9, 0.24, 0.2)
WHITE = (0.98, 0.98, 0.96)
ROOF_BLUE = (0.2, 0.45, 0.85)
WINDOW = (0.15, 0.3, 0.55)

# The sounds and spoken lines of the game, for the scene's assets: name -> length in seconds.
BOAT_CLIPS = {
    "sound/applause": 3.2,
    "sound/lift_motor": 2.2,
    "voice/en/boat_task": 6.0,
    "voice/he/boat_task": 6.6,
}

_declared = None


def declared_clip(name):
    """`name` when the scene's assets declare that clip, else None (a missing clip is silent)."""
    global _declared
    if _declared is None:
        from ..assets import make_assets  # here, not at the top: the assets may list these games' clips
        _declared = {clip["name"] for clip in make_assets()["clips"]}
    return name if name in _declared else None


def local(world_position):
    """A world position as the game's root (at BOAT_PLACE) sees it."""
    return tuple(w - b for w, b in zip(world_position, BOAT_PLACE))


def solid(name, kind, world_centre, size, colour, alpha=None, collide=True):
    """A part of the lock or the canal: drawn, and solid unless `collide` is false."""
    components = [mesh(kind, size, colour, alpha=alpha)]
    if collide:
        components.append(box_collider(size))
    return obj(name, position=local(world_centre), components=components)


def make_lock():
    x0, x1, z0, z1 = LOCK_X0, LOCK_X1, LOCK_Z0, LOCK_Z1
    t, top = WALL_THICKNESS, WALL_TOP
    length, width = x1 - x0, z1 - z0
    mx, mz = LOCK_MIDDLE
    parts = [
        solid("LockFloor", "box", (mx, -0.02, mz), (length + 2 * t, 0.08, width + 2 * t), STONE_DARK, collide=False),
        solid("GlassSouth", "box", (mx, top / 2, z0 - t / 2), (length + 2 * t, top, t), GLASS, GLASS_ALPHA),
        solid("GlassNorth", "box", (mx, top / 2, z1 + t / 2), (length + 2 * t, top, t), GLASS, GLASS_ALPHA),
        solid("GlassEast", "box", (x1 + t / 2, top / 2, mz), (t, top, width), GLASS, GLASS_ALPHA),
        # The head wall: the boat crosses it into the canal only when the water is high enough.
        solid("HeadWall", "box", (x0 - t / 2, CANAL_FLOOR_TOP / 2, mz), (t, CANAL_FLOOR_TOP, width), STONE),
    ]
    for k, (x, z) in enumerate([(x0 - t / 2, z0 - t / 2), (x0 - t / 2, z1 + t / 2), (x1 + t / 2, z0 - t / 2),
                                (x1 + t / 2, z1 + t / 2)]):
        parts.append(solid(f"Corner_{k}", "box", (x, (top + 0.3) / 2, z), (0.55, top + 0.3, 0.55), STONE))
    for name, z in (("CopingSouth", z0 - t / 2), ("CopingNorth", z1 + t / 2)):
        parts.append(solid(name, "box", (mx, top + 0.08, z), (length + 2 * t, 0.16, t + 0.2), STONE, collide=False))
    # Height marks on the inside of the south glass: where the water stands at the bottom, at the
    # start and at the top.
    for k, (height, colour) in enumerate([(LIFT_BOTTOM - SURFACE_BELOW_LIFT, (0.9, 0.3, 0.25)),
                                          (CANAL_SURFACE, (0.3, 0.8, 0.35))]):
        parts.append(solid(f"Mark_{k}", "box", (x1 - 0.6, height, z0 + 0.02), (0.8, 0.08, 0.04), colour,
                           collide=False))
    return parts


def make_lock_water():
    surface = LIFT_START - SURFACE_BELOW_LIFT
    mx, mz = LOCK_MIDDLE
    size = (LOCK_X1 - LOCK_X0, surface, LOCK_Z1 - LOCK_Z0)
    return obj("LockWater", position=local((mx, surface, mz)), components=[
        {"type": "WaterVolume", "size": list(size), "density": WATER_DENSITY, "drag": 1.0, "angularDrag": 1.5,
         "current": [-LOCK_CURRENT, 0, 0]},
        {"type": "LockWaterLevel", "boatGame": "@MissionBoat", "surfaceBelowLift": SURFACE_BELOW_LIFT,
         "lowestSurface": LIFT_BOTTOM - SURFACE_BELOW_LIFT, "floorHeight": 0, "waterBody": "@LockWaterBody"},
    ], children=[
        obj("LockWaterBody", position=(0, -surface / 2, 0),
            components=[mesh("box", (size[0] - 0.02, surface, size[2] - 0.02), WATER, alpha=0.55, shadows=False)]),
    ])


def make_canal():
    x0, x1, z0, z1 = CANAL_X0, CANAL_X1, LOCK_Z0, LOCK_Z1
    t, top = 0.2, WALL_TOP
    length, width = x1 - x0, z1 - z0
    mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
    floor_bottom = CANAL_FLOOR_TOP - 0.3
    parts = [
        solid("CanalFloor", "box", (mx, CANAL_FLOOR_TOP - 0.15, mz), (length, 0.3, width + 2 * t), STONE),
        solid("CanalGlassSouth", "box", (mx, (floor_bottom + top) / 2, z0 - t / 2), (length, top - floor_bottom, t),
              GLASS, GLASS_ALPHA),
        solid("CanalGlassNorth", "box", (mx, (floor_bottom + top) / 2, z1 + t / 2), (length, top - floor_bottom, t),
              GLASS, GLASS_ALPHA),
        solid("CanalEndWall", "box", (x0 - 0.15, (floor_bottom + top) / 2, mz), (0.3, top - floor_bottom, width + 2 * t),
              STONE),
    ]
    for name, z in (("CanalCopingSouth", z0 - t / 2), ("CanalCopingNorth", z1 + t / 2)):
        parts.append(solid(name, "box", (mx, top + 0.06, z), (length, 0.12, t + 0.16), STONE, collide=False))
    # Stone pillars with a flag on every other one.
    for k, x in enumerate([-47.5, -53.5, -59.5, -65.5]):
        parts.append(solid(f"Pillar_{k}", "box", (x, floor_bottom / 2, mz), (1.0, floor_bottom, width + 0.6), STONE_DARK))
    flag_colours = [(0.95, 0.3, 0.3), (0.25, 0.6, 0.95), (0.98, 0.8, 0.2), (0.35, 0.8, 0.4)]
    for k, x in enumerate([-50.5, -56.5, -62.5]):
        parts.append(solid(f"FlagPole_{k}", "cylinder", (x, top + 0.9, z0 - 0.1), (0.08, 1.6, 0.08), WHITE, collide=False))
        parts.append(obj(f"Flag_{k}", position=local((x + 0.45, top + 1.45, z0 - 0.1)),
                         components=[mesh("triangle", (0.6, 0.8, 1), flag_colours[k])], rotation=(0, 0, 90)))
    water = obj("CanalWater", position=local((mx, CANAL_SURFACE, mz)), components=[
        {"type": "WaterVolume", "size": [length, CANAL_SURFACE - CANAL_FLOOR_TOP, width], "density": WATER_DENSITY,
         "drag": 1.0, "angularDrag": 1.5, "current": [-CANAL_CURRENT, 0, 0]},
    ], children=[
        obj("CanalWaterBody", position=(0, -(CANAL_SURFACE - CANAL_FLOOR_TOP) / 2, 0),
            components=[mesh("box", (length, CANAL_SURFACE - CANAL_FLOOR_TOP, width - 0.02), WATER, alpha=0.55,
                             shadows=False)]),
    ])
    # The water slide from the canal's end down into the lake.
    slide_top, slide_foot = (x0 - 0.3, CANAL_SURFACE - 0.2), (SAILING_FROM[0] + 1.5, 0.0)
    run, drop = slide_top[0] - slide_foot[0], slide_top[1] - slide_foot[1]
    slide_length = (run * run + drop * drop) ** 0.5
    tilt = round(math.degrees(math.atan2(drop, run)), 2)
    parts.append(obj("WaterSlide", position=local(((slide_top[0] + slide_foot[0]) / 2, drop / 2, mz)),
                     rotation=(0, 0, -tilt), components=[mesh("box", (slide_length, 0.12, width), SLIDE_WATER)]))
    parts.append(obj("SlideSideSouth", position=local(((slide_top[0] + slide_foot[0]) / 2, drop / 2 + 0.25, z0 - 0.1)),
                     rotation=(0, 0, -tilt), components=[mesh("box", (slide_length, 0.5, 0.15), STONE)]))
    parts.append(obj("SlideSideNorth", position=local(((slide_top[0] + slide_foot[0]) / 2, drop / 2 + 0.25, z1 + 0.1)),
                     rotation=(0, 0, -tilt), components=[mesh("box", (slide_length, 0.5, 0.15), STONE)]))
    return parts, water


def lift(name, height):
    """The lift at `height`: a yellow deck under the water on four pistons, with four posts and
    rails standing out of the water. Open at its west end, where the boat leaves it."""
    half_x, half_z = (LOCK_X1 - LOCK_X0) / 2 - 0.2, (LOCK_Z1 - LOCK_Z0) / 2 - 0.2
    deck_top = -DECK_BELOW_LIFT
    children = [
        obj("Deck", position=(0, deck_top - 0.15, 0),
            components=[mesh("box", (2 * half_x, 0.3, 2 * half_z), LIFT_YELLOW), box_collider((2 * half_x, 0.3, 2 * half_z))]),
    ]
    post_height = DECK_BELOW_LIFT + 0.45
    for k, (x, z) in enumerate([(-half_x + 0.12, -half_z + 0.12), (-half_x + 0.12, half_z - 0.12),
                                (half_x - 0.12, -half_z + 0.12), (half_x - 0.12, half_z - 0.12)]):
        children.append(obj(f"Post_{k}", position=(x, deck_top + post_height / 2, z),
                            components=[mesh("box", (0.22, post_height, 0.22), LIFT_ORANGE),
                                        box_collider((0.22, post_height, 0.22))]))
        children.append(shape_obj(f"Piston_{k}", "cylinder", (x * 0.6, deck_top - 1.6, z * 0.6), (0.35, 2.6, 0.35), STEEL))
        children.append(shape_obj(f"Lamp_{k}", "sphere", (x, deck_top + post_height + 0.12, z), (0.26, 0.26, 0.26),
                                  (1.0, 0.35, 0.2) if k < 2 else (0.3, 0.9, 0.4)))
    rail_y = deck_top + post_height - 0.1
    for name_, z in (("RailSouth", -half_z + 0.12), ("RailNorth", half_z - 0.12)):
        children.append(shape_obj(name_, "box", (0, rail_y, z), (2 * half_x, 0.16, 0.16), LIFT_ORANGE))
    children.append(shape_obj("RailEast", "box", (half_x - 0.12, rail_y, 0), (0.16, 0.16, 2 * half_z), LIFT_ORANGE))
    return obj(name, position=(0, height, 0), children=children)


def hull_parts(along_x):
    """The boat's hull, cabin and chimney, bow towards -x (or +z for the sailing boat)."""
    def turn(p):
        x, y, z = p
        return (x, y, z) if along_x else (z, y, -x)

    def size(s):
        x, y, z = s
        return (x, y, z) if along_x else (z, y, x)
    length, height, width = HULL
    bow = 1.2   # the diamond's middle, from the hull's middle towards the bow
    parts = [
        shape_obj("Hull", "box", turn((0.5, 0, 0)), size((length - bow * 2 + 0.2, height, width)), HULL_RED),
        shape_obj("Bow", "box", turn((-bow, 0, 0)), (width / 2 ** 0.5, height, width / 2 ** 0.5), HULL_RED,
                  rotation=(0, 45, 0)),
        shape_obj("Stripe", "box", turn((0.5, 0.25, 0)), size((length - bow * 2 + 0.24, 0.12, width + 0.04)), WHITE),
        shape_obj("Cabin", "box", turn((0.7, 0.75, 0)), size((1.5, 0.7, 1.3)), WHITE),
        shape_obj("Roof", "box", turn((0.7, 1.16, 0)), size((1.7, 0.12, 1.5)), ROOF_BLUE),
        shape_obj("WindowLeft", "box", turn((0.7, 0.8, -0.66)), size((1.0, 0.3, 0.04)), WINDOW),
        shape_obj("WindowRight", "box", turn((0.7, 0.8, 0.66)), size((1.0, 0.3, 0.04)), WINDOW),
    ]
    return parts


def make_boat_body():
    children = hull_parts(True) + [
        shape_obj("Chimney", "cylinder", (1.25, 1.5, 0), (0.3, 0.6, 0.3), (0.98, 0.8, 0.2)),
        shape_obj("ChimneyTop", "cylinder", (1.25, 1.84, 0), (0.34, 0.1, 0.34), HULL_RED),
        shape_obj("FlagPole", "cylinder", (1.95, 1.0, 0), (0.05, 1.2, 0.05), WHITE),
        obj("Flag", position=(2.2, 1.45, 0), components=[mesh("rectangle", (0.5, 0.32, 1), (0.2, 0.5, 0.95))]),
    ]
    return obj("Boat", position=local(BOAT_START), components=[
        {"type": "Rigidbody", "mass": round(BOAT_MASS, 1), "angularDrag": 0.5},
        {**box_collider(HULL), "friction": 0.1},
    ], children=children)


def button(name, world_at, colour, pointing_up, label_en, label_he):
    cap = (0.9, 0.22, 0.9)
    arrow_tip = obj("Arrow", position=(0, 2.1, 0), rotation=(0, 0, 0 if pointing_up else 180), children=[
        shape_obj("Tip", "cone", (0, 0.25, 0), (0.6, 0.5, 0.6), colour),
        shape_obj("Shaft", "cylinder", (0, -0.2, 0), (0.22, 0.5, 0.22), colour),
    ])
    return obj(name, position=local(world_at), components=[box_collider((0.9, 1.1, 0.9), (0, 0.55, 0))], children=[
        shape_obj("Pedestal", "cylinder", (0, 0.5, 0), (0.8, 1.0, 0.8), (0.55, 0.58, 0.65)),
        shape_obj("Rim", "cylinder", (0, 1.02, 0), (1.0, 0.08, 1.0), (0.3, 0.3, 0.35)),
        shape_obj("Cap", "cylinder", (0, 1.12, 0), cap, colour),
        arrow_tip,
        obj("LabelEn", position=(0, 3.1, 0), components=[text(label_en, 0.55, colour)]),
        obj("LabelHe", position=(0, 2.7, 0), components=[text(label_he, 0.5, colour)]),
    ])


def place_sign(texts):
    return obj("PlaceSign", position=local(SIGN_AT), children=[
        shape_obj("Post", "cylinder", (0, 1.2, 0), (0.14, 2.4, 0.14), (0.45, 0.32, 0.22)),
        shape_obj("Board", "box", (0, 2.5, 0), (2.8, 1.0, 0.1), (0.2, 0.55, 0.85)),
        obj("SignEn", position=(0, 2.72, -0.08), components=[text(texts.en("boat_place_sign"), 0.36)]),
        obj("SignHe", position=(0, 2.3, -0.08), components=[text(texts.he("boat_place_sign"), 0.36)]),
    ])


def make_boat(clearance, texts):
    mx, mz = LOCK_MIDDLE
    clearance.add("the boat lift's lock", (mx, 0, mz), LOCK_X1 - LOCK_X0 + 1, LOCK_Z1 - LOCK_Z0 + 1)
    clearance.add("the boat lift's canal", ((CANAL_X0 + CANAL_X1) / 2, 0, mz), CANAL_X1 - CANAL_X0, LOCK_Z1 - LOCK_Z0 + 1)
    for at in (BUTTON_UP, BUTTON_DOWN):
        clearance.add_round("a boat lift button", at, 0.5)
    canal, canal_water = make_canal()
    controller = {
        "type": "MissionBoatController", "ButtonUp": "@ButtonUp", "ButtonDown": "@ButtonDown",
        "Construction": "@Lift", "Boat": "@Boat", "EndPoint": "@EndPoint", "BoatSaling": "#BoatSailing",
        "constructionAtBottom": "#BoatLiftAtBottom",
        "applause": declared_clip("sound/applause"), "moveUpDownAudio": declared_clip("sound/lift_motor"),
        "missionDescriptionAudio": declared_clip("voice/en/boat_task"),
        "missionDescriptionAudio_iw": declared_clip("voice/he/boat_task"),
    }
    lift_now = lift("Lift", LIFT_START)
    lift_now["position"] = list(local((mx, LIFT_START, mz)))
    return obj(position=BOAT_PLACE, components=[controller, audio(None, spatial=False)], children=[
        obj("TitleMissionBoatText", tag="TitleMissionBoatText", position=local((mx, WALL_TOP + 1.6, LOCK_Z0 - 0.4)),
            components=[text(texts.en("boat_title"), 0.75, (1, 0.95, 0.4))]),
        obj("Lock", children=make_lock()),
        make_lock_water(),
        lift_now,
        make_boat_body(),
        obj("Canal", children=canal),
        canal_water,
        obj("EndPoint", position=local(END_POINT)),
        button("ButtonUp", BUTTON_UP, (0.2, 0.78, 0.3), True, texts.en("boat_button_up"), texts.he("boat_button_up")),
        button("ButtonDown", BUTTON_DOWN, (0.92, 0.25, 0.22), False, texts.en("boat_button_down"),
               texts.he("boat_button_down")),
        place_sign(texts),
    ])


def make_boat_lift_at_bottom():
    """The lift that stands at the bottom once the first has been lowered all the way."""
    mx, mz = LOCK_MIDDLE
    return lift("LiftAtBottom", 0) | {"position": [mx, LIFT_BOTTOM, mz]}


def make_sailing_boat():
    """The boat with its sail up, at the foot of the slide, heading out onto the lake."""
    children = hull_parts(False) + [
        shape_obj("Mast", "cylinder", (0, 2.6, 0.2), (0.12, 4.0, 0.12), (0.6, 0.45, 0.3)),
        obj("Sail", position=(0, 2.6, -0.55), rotation=(0, 90, 0),
            components=[mesh("triangle", (1.4, 3.2, 1), WHITE)]),
        obj("Jib", position=(0, 2.2, 1.1), rotation=(0, 90, 0),
            components=[mesh("triangle", (1.0, 2.4, 1), (0.98, 0.82, 0.25))]),
        shape_obj("Pennant", "cone", (0, 4.75, 0.2), (0.2, 0.5, 0.2), (0.2, 0.5, 0.95)),
    ]
    return obj(position=SAILING_FROM, rotation=(0, SAILING_YAW, 0),
               components=[{"type": "SailingBoat", "speed": 1.2, "sailSeconds": 14, "lifeSeconds": 90}],
               children=children)


def make_boat_spawned():
    """The templates the boat game spawns besides itself."""
    return {"BoatSailing": make_sailing_boat(), "BoatLiftAtBottom": make_boat_lift_at_bottom()}


def make_boat_help_arrows():
    """Arrows over the two buttons pointing down at them, and one on the pavement pointing north."""
    return obj(position=BOAT_PLACE, children=[
        arrow("Arrow_Up", add(local(BUTTON_UP), (0, 4.2, 0)), 0, 90),
        arrow("Arrow_Down", add(local(BUTTON_DOWN), (0, 4.2, 0)), 0, 90),
        arrow("Arrow_Street", local((-40.0, 1.2, 105.5)), 0, 0),
    ])
