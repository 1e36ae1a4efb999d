"""City life: the people of the city (pedestrians on circuits round the blocks, along the streets
and through the park, groups of talkers, people on the benches), the navigation mesh they walk on
(the pavements, the crossings and the park), what they say, the football play with its goal, and
the ambient effects high above the city (balloons, birds, a rainbow, clouds, confetti, fireworks)."""

import math
import random

from .assets import AVATAR_SKINS
from .captions import caption
from .characters import HEAD_CENTER, WALKER_SPEEDS, bone_anchor, humanoid_animator, skinned_piece
from .common import RAINBOW, add, box_collider, mesh, num, obj, shape_obj, vec
from .ground import PAVEMENT_WIDTH_M
from .places import (ALL_STREETS, CITY_CENTRE, FOOTBALL_PLACE, GROUND_TOP_Y, PARK_CENTRE, PARK_SIZE, STREET_TOP_Y, STREETS,
                     UPTOWN_STREETS, street_crossings)

# ---------------------------------------------------------------------------------------------
# What the people say: voice lines in assets/voice/lines.json, rendered at build time. The
# walkers' greetings and bump remarks come in both languages; the plainer walkers' remarks are
# English only (they follow no language). Field -> each line's length in seconds, English and
# Hebrew, as tools/make_voices.sh renders them (lengths kept in assets/voice/clip_lengths.json win).
CITY_LIFE_VOICE_FIELDS = [
    ("walker_hello", [(0.65, 0.74), (0.89, 0.49), (0.88, 0.97), (1.66, 2.43), (2.83, 2.86)]),
    ("walker_bump", [(1.25, 1.31), (0.96, 0.7), (1.35, 1.4), (2.36, 2.17)]),
]
CITY_LIFE_ENGLISH_FIELDS = [("patrol_remark", [(1.52, None), (1.79, None), (2.0, None)])]


def clip_names(language, field):
    lengths = dict(CITY_LIFE_VOICE_FIELDS + CITY_LIFE_ENGLISH_FIELDS)[field]
    return [f"voice/{language}/{field}_{i}" for i in range(len(lengths))]


def city_life_clips(rendered, lines):
    """The clips of the people's voice lines, for the scene's assets: each with its length and
    its caption."""
    clips = []
    for field, lengths in CITY_LIFE_VOICE_FIELDS + CITY_LIFE_ENGLISH_FIELDS:
        for k, language in enumerate(["en", "he"]):
            for name, both in zip(clip_names(language, field), lengths):
                if both[k] is None:
                    continue
                clip = {"name": name, "file": f"{name}.wav", "seconds": num(rendered.get(name, both[k]))}
                words = caption(name, lines)
                if words:
                    clip["caption"] = words
                clips.append(clip)
    return clips


# ---------------------------------------------------------------------------------------------
# The navigation mesh. Walkers keep to the walkways: the pavements (each widened a little onto
# the grass on its outer side, so a lamp post on a corner leaves room to pass), the crossings
# where a pavement runs on across a street, and the park with the paths that join it to the
# pavements. Everything else (roads, grass, the pond) is not walkable.
NAV_MESH_SETTINGS = {"cellSize": 0.3, "cellHeight": 0.1, "agentRadius": 0.3, "agentHeight": 1.8,
                     "agentMaxClimb": 0.25, "agentMaxSlope": 45, "tileSize": 32, "defaultArea": 0}
WALKWAY_AREA = 1
WALKWAY_OUTER_MARGIN_M = 1.4    # how far a walkway reaches past its pavement's outer edge: room for two to pass a lamp post
WALKWAY_HEIGHT_M = 2.0          # the boxes reach this far above and below the ground
# The distance from a street's centre line to where walkers walk. Walkers going one way round a
# circuit keep to the outer lane, those going the other way to the inner one, so two who meet at
# a corner are never both heading for the same spot.
WALK_LINES_M = {"outer": 6.3, "inner": 5.5}
PARK_PATH_LANE_M = 0.5
VERTICAL_STREETS = sorted(x for _, (x, _), sx, sz in STREETS if sz > sx)      # x of the streets along z
HORIZONTAL_STREETS = sorted(z for _, (_, z), sx, sz in STREETS if sx > sz)    # z of the streets along x
SOUTH_STREET_EAST_END = max(x + sx / 2 for _, (x, z), sx, sz in STREETS if sx > sz and z == HORIZONTAL_STREETS[0])
UPTOWN_AVENUE_X = next(x for name, (x, _), _, _ in UPTOWN_STREETS if name == "Street_Uptown")
UPTOWN_SOUTH_Z, UPTOWN_MIDDLE_Z, UPTOWN_HARBOUR_Z = (next(z for name, (_, z), _, _ in UPTOWN_STREETS if name == n)
                                                     for n in ("Street_Uptown_South", "Street_Uptown_Middle",
                                                               "Street_Harbour_West"))
PARK_PATH_X = PARK_CENTRE[0] - 4.5       # the park's path (furniture.make_park)
PARK_POND = (PARK_CENTRE[0] + 2.5, PARK_CENTRE[1] - 2.0)
PARK_POND_KEEP_OUT_M = 7.8


def pavement_boxes():
    """(name, centre x, centre z, size x, size z) of the walkway along each side of each street:
    the pavement strips of ground.make_pavements, widened outwards."""
    boxes = []
    for name, (x, z), sx, sz in ALL_STREETS:
        along_z = sz > sx
        half_road = (sx if along_z else sz) / 2
        width = PAVEMENT_WIDTH_M + WALKWAY_OUTER_MARGIN_M
        length = (sz if along_z else sx) + 2 * PAVEMENT_WIDTH_M
        for side in (-1, 1):
            offset = side * (half_road + width / 2)
            if along_z:
                boxes.append((f"{name}_{'AB'[side > 0]}", x + offset, z, width, length))
            else:
                boxes.append((f"{name}_{'AB'[side > 0]}", x, z + offset, length, width))
    return boxes


def park_boxes():
    """The lawn, and the two short paths from the park's path to the pavements north and south."""
    px, pz = PARK_CENTRE
    w, d = PARK_SIZE
    north_walk = min(z for z in HORIZONTAL_STREETS if z > pz) - 5.0           # the harbour street's near kerb
    south_walk = max(z for z in HORIZONTAL_STREETS if z < pz) + 5.0           # the north street's near kerb
    return [
        ("Park_Lawn", px, pz, w, d),
        ("Park_PathSouth", PARK_PATH_X, (south_walk + pz - d / 2) / 2 + 0.5, 2.2, pz - d / 2 - south_walk + 1.0),
        ("Park_PathNorth", PARK_PATH_X, (north_walk + pz + d / 2) / 2 - 0.5, 2.2, north_walk - pz - d / 2 + 1.0),
    ]


def area(name, x, z, size_x, size_z, kind=WALKWAY_AREA):
    return obj(name, position=(x, STREET_TOP_Y, z),
               components=[{"type": "NavMeshArea", "size": vec((size_x, WALKWAY_HEIGHT_M, size_z)), "area": kind}])


def make_nav_mesh():
    areas = [area(name, x, z, sx, sz) for name, x, z, sx, sz in pavement_boxes() + park_boxes()]
    # The pond has no collider (one may wade in a picture, not in the city): kept out by hand.
    areas.append(area("Park_Pond", *PARK_POND, PARK_POND_KEEP_OUT_M, PARK_POND_KEEP_OUT_M, kind=0))
    return obj("NavMesh", components=[{"type": "NavMeshSurface", **NAV_MESH_SETTINGS}], children=areas)


def make_crossings():
    """Zebra stripes where a pavement runs on across a street: at every crossing of two streets,
    on both sides of each."""
    stripes = []
    white = (0.97, 0.97, 0.95)
    stripe_m, gap_m = 0.5, 0.5
    crossing_width = PAVEMENT_WIDTH_M + 0.6
    count = int(10.0 // (stripe_m + gap_m))
    k = 0
    for vx in VERTICAL_STREETS:
        for hz in HORIZONTAL_STREETS:
            for side in (-1, 1):
                # Across the street along x (walking along z), and across the street along z.
                for along_z in (True, False):
                    for i in range(count):
                        t = -5.0 + (i + 0.5) * (stripe_m + gap_m)
                        if along_z:
                            at, size = (vx + side * 5.8, t + hz), (crossing_width, 0.004, stripe_m)
                        else:
                            at, size = (vx + t, hz + side * 5.8), (stripe_m, 0.004, crossing_width)
                        stripes.append(shape_obj(f"Stripe_{k}_{i}", "box", (at[0], STREET_TOP_Y + 0.002, at[1]), size, white))
                    k += 1
    for s in stripes:
        s["components"][0]["castShadows"] = False
    return obj("Crossings", children=stripes)


def make_uptown_crossings():
    """Zebra stripes at uptown's junctions, across each road that runs on past the junction."""
    stripes = []
    white = (0.97, 0.97, 0.95)
    old = set(street_crossings(STREETS))
    for x0, x1, z0, z1 in street_crossings(ALL_STREETS):
        if (x0, x1, z0, z1) in old:
            continue
        ends = []   # (centre of the crossing, whether walkers cross along z)
        for _, (sx, sz), lx, lz in UPTOWN_STREETS + STREETS:
            if lx > lz and abs(sz - (z0 + z1) / 2) < 0.1:       # the street along x through the junction
                if sx - lx / 2 < x0 - 1:
                    ends.append(((x0 - 0.8, (z0 + z1) / 2), True))
                if sx + lx / 2 > x1 + 1:
                    ends.append(((x1 + 0.8, (z0 + z1) / 2), True))
            if lz > lx and abs(sx - (x0 + x1) / 2) < 0.1:       # the street along z
                if sz - lz / 2 < z0 - 1:
                    ends.append((((x0 + x1) / 2, z0 - 0.8), False))
                if sz + lz / 2 > z1 + 1:
                    ends.append((((x0 + x1) / 2, z1 + 0.8), False))
        for (cx, cz), along_z in ends:
            for i in range(10):
                t = -4.5 + i
                at, size = ((cx, cz + t), (2.2, 0.004, 0.5)) if along_z else ((cx + t, cz), (0.5, 0.004, 2.2))
                stripe = shape_obj(f"Stripe_{len(stripes)}", "box", (at[0], STREET_TOP_Y + 0.002, at[1]), size, white)
                stripe["components"][0]["castShadows"] = False
                stripes.append(stripe)
    return obj("CrossingsUptown", children=stripes)


# ---------------------------------------------------------------------------------------------
# The people: on the game's humanoid rig (characters.py), dressed in the avatars' skins with the
# pieces each skin goes with, a head the look-at turns, an animator driven by their speed (metres
# a second), and a voice.
# The rig's pieces each avatar's skin is painted for, by avatar (player.AVATAR_PIECES): Ethan,
# Footballer, Shopkeeper, Tourist, Nerd, Mountie, Hippie, Biker, Grandpa, Luchador, Prisoner, Runner.
LOOK_PARTS = [[], ["jersey"], ["apron"], ["camera", "brimmed_hat"], ["glasses"], ["campaign_hat"],
              ["long_hair", "headband"], ["helmet"], ["flat_cap", "walking_stick"], ["mask", "cape"], [], []]
PERSON_ANIMATOR = humanoid_animator(WALKER_SPEEDS)


def person_look(k):
    """Person k's look (one of the avatars', every neighbour's another) and size."""
    look = (k * 5) % len(LOOK_PARTS)
    return {"skin": AVATAR_SKINS[look], "parts": ["body"] + LOOK_PARTS[look], "scale": 0.92 + 0.04 * ((k * 3) % 5)}


def person(name, k, at, turn_y, components, lift=0.0):
    look = person_look(k)
    s = look["scale"]
    return obj(name, position=(at[0], GROUND_TOP_Y + lift, at[1]), rotation=(0, turn_y, 0), scale=(s, s, s),
               components=components,
               children=[skinned_piece("Body", look["parts"], look["skin"]), bone_anchor("Head", "head", HEAD_CENTER)])


def voice():
    return {"type": "AudioSource", "clip": None, "spatial": True}


def agent(speed):
    return {"type": "NavMeshAgent", "speed": num(speed), "angularSpeed": 360, "acceleration": 4, "radius": 0.3,
            "height": 1.8, "obstacleAvoidanceType": 2}


# ---------------------------------------------------------------------------------------------
# The circuits, as (x, z) corners on the walk lines. A walker walks from corner to corner along
# the pavements, and across the streets at the crossings.
def block_loop(x0, x1, z0, z1, i):
    """Round the inside of a block, clockwise seen from above, `i` in from the streets' centres."""
    return [(x0 + i, z0 + i), (x0 + i, z1 - i), (x1 - i, z1 - i), (x1 - i, z0 + i)]


def along_street(lo, hi, at, vertical, i):
    """Up one side of a street and back down the other, crossing at its ends."""
    if vertical:
        return [(at - i, lo), (at - i, hi), (at + i, hi), (at + i, lo)]
    return [(lo, at - i), (hi, at - i), (hi, at + i), (lo, at + i)]


def circuits(lane):
    """The circuits in one lane ("outer" or "inner"), by name."""
    xs, zs = VERTICAL_STREETS, HORIZONTAL_STREETS
    i = WALK_LINES_M[lane]
    west, east, south, north = xs[0] - i, xs[-1] + i, zs[0] - i, zs[-1] + i
    blocks = [block_loop(xs[a], xs[a + 1], zs[b], zs[b + 1], i) for a in range(len(xs) - 1) for b in range(len(zs) - 1)]
    park_x = PARK_PATH_X + (PARK_PATH_LANE_M if lane == "outer" else -PARK_PATH_LANE_M)
    park = [(park_x, zs[2] + i), (park_x, PARK_CENTRE[1]), (park_x, zs[3] - i), (xs[2] - i, zs[3] - i),
            (xs[2] - i, zs[2] + i)]
    px, pz = PARK_CENTRE
    # Round the pond, clear of the park's benches, trees and flower beds (furniture.make_park).
    pond = [(px - 4.0, pz - 5.5), (px - 4.0, pz + 5.0), (px + 4.5, pz + 5.0), (px + 7.0, pz + 2.0)]
    two_blocks = [(xs[0] + i, zs[0] + i), (xs[0] + i, zs[2] - i), (xs[1] - i, zs[2] - i), (xs[1] - i, zs[0] + i)]
    # The south street stops short of the beach: a loop whose south side would run on past its end
    # has no pavement there, and is left out (a detour would meet other circuits head-on).
    cut = SOUTH_STREET_EAST_END < east
    walkable = {f"Block_{k}": loop for k, loop in enumerate(blocks)
                if not cut or max(x for x, _ in loop) <= SOUTH_STREET_EAST_END or min(z for _, z in loop) > zs[0] + i}
    if not cut:
        walkable["Town"] = [(west, south), (west, north), (east, north), (east, south)]
    return {
        **walkable,
        "Park": park,
        "Pond": pond,
        "TwoBlocks": two_blocks,
        "SouthStreet": along_street(west, xs[1] + i, zs[0], False, i),
        "MiddleStreet": along_street(west, east, zs[1], False, i),
        "NorthStreet": along_street(west, east, zs[2], False, i),
        "HarbourStreet": along_street(west, east, zs[3], False, i),
        "CentreStreet": along_street(south, north, xs[1], True, i),
        "EastStreet": along_street(south, north, xs[2], True, i),
        # Uptown: along its middle street from the west street to the avenue, and along the avenue.
        "UptownMiddle": along_street(UPTOWN_AVENUE_X - i, xs[0] - i, UPTOWN_MIDDLE_Z, False, i),
        "UptownAvenue": along_street(UPTOWN_SOUTH_Z - i, UPTOWN_HARBOUR_Z + i, UPTOWN_AVENUE_X, True, i),
    }


# Who walks where: (circuit, the edge it starts on, backwards, plainer walker, speed m/s).
WALKERS = [
    ("Block_0", 0, False, False, 1.3), ("Block_0", 2, True, True, 1.2),
    ("Block_1", 1, False, False, 1.4), ("Block_1", 3, True, False, 1.25),
    ("Block_2", 2, False, False, 1.35), ("Block_2", 0, True, True, 1.3),
    ("SouthStreet", 3, False, False, 1.45), ("SouthStreet", 1, True, False, 1.2),
    ("Block_4", 0, False, False, 1.3), ("Block_4", 2, True, True, 1.4),
    ("Block_5", 1, False, False, 1.25), ("Block_5", 3, True, False, 1.5),
    ("SouthStreet", 0, False, False, 1.5), ("TwoBlocks", 1, False, True, 1.4), ("HarbourStreet", 1, True, False, 1.45),
    ("Park", 0, False, False, 1.2), ("Park", 3, True, False, 1.3),
    ("Pond", 1, False, False, 1.1),
    ("TwoBlocks", 0, False, False, 1.35), ("TwoBlocks", 2, True, True, 1.3),
    ("MiddleStreet", 0, False, False, 1.4), ("MiddleStreet", 2, False, False, 1.3),
    ("NorthStreet", 1, False, False, 1.45), ("NorthStreet", 3, True, True, 1.25),
    ("HarbourStreet", 0, False, False, 1.3), ("HarbourStreet", 2, True, False, 1.4),
    ("CentreStreet", 1, False, False, 1.35), ("CentreStreet", 3, True, False, 1.5),
    ("EastStreet", 0, False, False, 1.3), ("EastStreet", 2, True, False, 1.2),
    ("UptownMiddle", 0, False, False, 1.3), ("UptownMiddle", 2, True, True, 1.25),
    ("UptownAvenue", 1, False, False, 1.35), ("UptownAvenue", 3, True, False, 1.3),
]
WALKER_PITCH = (0.85, 1.25)


def route_name(circuit, lane):
    return f"Route_{circuit}_{lane}"


def make_routes():
    return obj("Routes", children=[
        obj(route_name(name, lane), children=[obj(f"Point_{i}", position=(x, STREET_TOP_Y, z))
                                              for i, (x, z) in enumerate(points)])
        for lane in WALK_LINES_M for name, points in circuits(lane).items()])


def make_walkers():
    walkers = []
    lanes = {lane: circuits(lane) for lane in WALK_LINES_M}
    for k, (route, edge, backwards, plain, speed) in enumerate(WALKERS):
        lane = "inner" if backwards else "outer"
        corners = lanes[lane][route]
        order = list(range(len(corners)))
        if backwards:
            order.reverse()
        points = [f"@{route_name(route, lane)}/Point_{i}" for i in order]
        # Half way along the starting edge, heading for its far corner.
        a, b = corners[order[edge]], corners[order[(edge + 1) % len(order)]]
        at = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        heading = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        name = f"Pedestrian_{k}"
        if plain:
            components = [agent(speed), voice(),
                          {"type": "Patrol", "points": points, "destPoint": (edge + 1) % len(order),
                           "collision_audio": clip_names("en", "patrol_remark")}]
        else:
            components = [agent(speed), dict(PERSON_ANIMATOR), voice(),
                          {"type": "LookAt", "head": f"@{name}/Head"},
                          {"type": "PatrolWalker", "points": points, "destPoint": (edge + 1) % len(order),
                           "hello_audio": clip_names("en", "walker_hello"),
                           "hello_audio_iw": clip_names("he", "walker_hello"),
                           "lowPitch": WALKER_PITCH[0], "hiPitch": WALKER_PITCH[1],
                           "collision_audio": clip_names("en", "walker_bump"),
                           "collision_audio_iw": clip_names("he", "walker_bump")}]
        walkers.append(person(name, k, at, heading, components))
    return obj("Pedestrians", children=walkers)


# Groups of talkers on the grass beside the pavements: (centre x, z), how many.
TALK_GROUPS = [((-15.0, 21.0), 3), ((52.5, 71.8), 2), ((9.2, 26.0), 3), ((-15.0, 109.2), 2), ((101.5, 47.0), 3)]
TALK_GROUP_RADIUS_M = 0.75


def make_talkers(first_look):
    people = []
    k = first_look
    for g, ((cx, cz), count) in enumerate(TALK_GROUPS):
        for j in range(count):
            turn = 360.0 * j / count + 25 * g
            x = cx + TALK_GROUP_RADIUS_M * math.sin(math.radians(turn))
            z = cz + TALK_GROUP_RADIUS_M * math.cos(math.radians(turn))
            # Each faces the middle of the group.
            people.append(person(f"Talker_{g}_{j}", k, (x, z), turn + 180,
                                 [dict(PERSON_ANIMATOR), {"type": "Talking"}]))
            k += 1
    return obj("Talkers", children=people), k


def find_benches(objects, found=None):
    """The benches of the world (furniture.bench): (x, z, turn), in the order they stand there."""
    found = [] if found is None else found
    for o in objects:
        if o.get("name", "").startswith("Bench_") and "rotation" in o:
            found.append((o["position"][0], o["position"][2], o["rotation"][1]))
        find_benches(o.get("children", []), found)
    return found


# Who sits where: the bench's index among the world's benches, and how many sit on it.
SITTERS = [(0, 2), (2, 1), (3, 2), (5, 1), (6, 2), (7, 1), (8, 1)]
# The rig sits with its hips over its origin and its thighs 0.37 above it, its feet forward: the
# origin goes over the middle of the seat, lifted to the seat's height.
SEAT_FORWARD_M = 0.05
SEAT_LIFT_M = 0.13
SEAT_SPACING_M = 0.75


def make_sitters(world, first_look):
    benches = find_benches(world)
    people = []
    k = first_look
    for index, count in SITTERS:
        if index >= len(benches):
            continue
        x, z, turn = benches[index]
        fwd = (math.sin(math.radians(turn)), math.cos(math.radians(turn)))
        right = (fwd[1], -fwd[0])
        for j in range(count):
            side = (j - (count - 1) / 2) * SEAT_SPACING_M
            at = (x + fwd[0] * SEAT_FORWARD_M + right[0] * side, z + fwd[1] * SEAT_FORWARD_M + right[1] * side)
            people.append(person(f"Sitter_{index}_{j}", k, at, turn, [dict(PERSON_ANIMATOR), {"type": "Sitting"}],
                                 lift=SEAT_LIFT_M))
            k += 1
    return obj("Sitters", children=people)


def check_clear(clearance, places, label):
    """Stops the generator when a talker or sitter would stand in something solid."""
    for x, z in places:
        for what, x0, x1, z0, z1 in clearance.footprints:
            if x0 - 0.3 < x < x1 + 0.3 and z0 - 0.3 < z < z1 + 0.3:
                raise ValueError(f"{label} at ({x:.1f}, {z:.1f}) stands in {what}; choose another place")


def make_city_life(world, clearance):
    """The people of the city and the navigation mesh they walk, for the world (after the
    furniture, whose benches they sit on)."""
    talkers, next_look = make_talkers(len(WALKERS))
    talker_places = [(c["position"][0], c["position"][2]) for c in talkers["children"]]
    check_clear(clearance, talker_places, "a talker")
    return [make_nav_mesh(), make_crossings(), make_uptown_crossings(), make_routes(), make_walkers(), talkers, make_sitters(world, next_look)]


# ---------------------------------------------------------------------------------------------
# The football play, spawned by the game shell: a ball the player kicks, in front of a goal.
BALL_MASS_KG = 4.0       # with the kick's impulse of 40: 10 m/s along, 5 m/s up
BALL_RADIUS_M = 0.22


def make_football(clearance):
    goal_x = -12.0   # the goal stands west of the ball, its mouth facing +X
    white = (0.95, 0.95, 0.95)

    def solid(name, at, size, colour):
        o = shape_obj(name, "box", at, size, colour)
        o["components"].append(box_collider(size))
        return o

    goal = obj("Goal", position=(goal_x, 0, 0), children=[
        solid("PostNorth", (0, 1.0, 2.5), (0.15, 2.0, 0.15), white),
        solid("PostSouth", (0, 1.0, -2.5), (0.15, 2.0, 0.15), white),
        solid("Crossbar", (0, 2.0, 0), (0.15, 0.15, 5.15), white),
        solid("Net", (-1.0, 1.0, 0), (0.05, 2.0, 5.0), (0.85, 0.85, 0.85)),
    ])
    clearance.add("the football goal", add(FOOTBALL_PLACE, (goal_x - 0.5, 0, 0)), 2.2, 5.5)
    ball = shape_obj("Ball", "sphere", (0, BALL_RADIUS_M, 0), (2 * BALL_RADIUS_M,) * 3, white)
    ball["components"] += [
        {"type": "Rigidbody", "mass": BALL_MASS_KG, "drag": 0.3, "angularDrag": 0.8},
        {"type": "Collider", "shape": "sphere", "radius": BALL_RADIUS_M, "friction": 0.5, "bounciness": 0.4},
        {"type": "FootBallController"},
    ]
    return obj(position=FOOTBALL_PLACE, children=[
        ball,
        goal,
        shape_obj("Pitch", "box", (-6, GROUND_TOP_Y + 0.012, 0), (18, 0.01, 12), (0.3, 0.62, 0.28)),
    ])


def spread(rng, low, high):
    return low + (high - low) * rng.random()


def make_balloons(rng):
    children = []
    for k in range(12):
        turn = k * 137.5
        r = 6 + 3 * math.sqrt(k)
        at = (r * math.sin(math.radians(turn)), spread(rng, 20, 32), r * math.cos(math.radians(turn)))
        children.append(obj(f"Balloon_{k}", position=at, children=[
            obj("Skin", components=[mesh("sphere", (1.2, 1.5, 1.2), RAINBOW[k % len(RAINBOW)])]),
            shape_obj("String", "cylinder", (0, -1.6, 0), (0.02, 1.8, 0.02), (0.9, 0.9, 0.9)),
        ]))
    return obj(position=CITY_CENTRE, children=children)


def make_birds(rng):
    children = []
    for k in range(9):
        wing = (k + 1) // 2
        side = -1 if k % 2 else 1
        at = (side * wing * 1.6, 40 + spread(rng, -0.3, 0.3), -wing * 1.4)
        children.append(shape_obj(f"Bird_{k}", "prism", at, (0.9, 0.1, 0.45), (0.15, 0.15, 0.2)))
    return obj(position=add(CITY_CENTRE, (-20, 0, 10)), children=children)


def make_rainbow():
    children = []
    for k, colour in enumerate(RAINBOW):
        d = 120 - 4 * k
        children.append(shape_obj(f"Band_{k}", "torus", (0, 0, 0), (d, 2, d), colour, rotation=(90, 0, 0)))
    return obj(position=(10, 0, 125), children=children)


def make_clouds(rng):
    children = []
    for k in range(6):
        turn = math.radians(60 * k + spread(rng, 0, 30))
        centre = (55 * math.sin(turn), spread(rng, 36, 46), 55 * math.cos(turn))
        puffs = [obj(f"Puff_{j}", position=(j * 2.6 - 3.9, spread(rng, -0.4, 0.6), spread(rng, -1, 1)),
                     components=[mesh("sphere", (4, 3, 4), (0.98, 0.98, 1.0), alpha=0.9)]) for j in range(4)]
        children.append(obj(f"Cloud_{k}", position=centre, children=puffs))
    return obj(position=CITY_CENTRE, children=children)


def make_confetti(rng):
    children = []
    for k in range(60):
        at = (spread(rng, -25, 25), spread(rng, 10, 30), spread(rng, -25, 25))
        spin = (spread(rng, 0, 360), spread(rng, 0, 360), spread(rng, 0, 360))
        children.append(shape_obj(f"Piece_{k}", "box", at, (0.3, 0.02, 0.2), RAINBOW[k % len(RAINBOW)],
                                  rotation=spin))
    return obj(position=CITY_CENTRE, children=children)


def make_fireworks(rng):
    children = []
    for b in range(3):
        centre = (spread(rng, -40, 40), spread(rng, 35, 50), spread(rng, -30, 50))
        colour = RAINBOW[(2 * b) % len(RAINBOW)]
        sparks = []
        count = 16
        for k in range(count):
            # points spread evenly over a sphere
            y = 1 - 2 * (k + 0.5) / count
            r = math.sqrt(1 - y * y)
            turn = k * 137.5
            at = (4 * r * math.cos(math.radians(turn)), 4 * y, 4 * r * math.sin(math.radians(turn)))
            sparks.append(shape_obj(f"Spark_{k}", "sphere", at, (0.35, 0.35, 0.35), colour))
        children.append(obj(f"Burst_{b}", position=centre, children=sparks))
    return obj(position=CITY_CENTRE, children=children)


def make_enviromentals():
    rng = random.Random(20240611)   # fixed: the same scene on every run
    effects = [make_balloons(rng), make_birds(rng), make_rainbow(), make_clouds(rng), make_confetti(rng),
               make_fireworks(rng)]
    return {f"Enviromental_{i}": e for i, e in enumerate(effects)}
