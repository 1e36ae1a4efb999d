"""Bowling at the MEGA MALL parking: an alley running towards +X with bumpers along its sides, the
pin robot that rises out of the ground at its far end holding ten pins, the ball, the throwing
spot, the shooter camera the player aims with and the camera that zooms down the alley.

How it plays, in the engine's units (metres, kilograms, seconds):
- The ball (6 kg) is thrown with an impulse of BALL_FORCE along the shooter camera's level
  forward: about 8 m/s. It reaches the pins in a little over two seconds.
- The bumpers are bouncy walls a child's alley has, so a throw that is aimed off still comes to
  the pins, bouncing, and knocks fewer of them down.
- A standing pin reads Euler angles of about (270, 335, 0): the game counts a pin as down when it
  reads more than 70 degrees off either angle. Its colliders are a flat-ended foot, a belly and a
  head along its long axis.
- The pins ride the robot up and down held still (kinematic); the game lets them go when the
  robot has risen, and holds them again when it sinks.
- The zoom camera flies along its own forward (pitched 8 degrees down) until x 39, coming down to
  a child's height, and stops three metres short of the head pin, looking at the pins.
"""

import math

from ..common import audio, camera, mesh, obj, shape_obj, text, vec

LANE_Z = -30.0
LANE_START_X = 24.0           # the foul line
LANE_END_X = 41.7             # where the pin deck begins
LANE_WIDTH_M = 1.1
LANE_TOP_Y = 0.0              # the ball rolls on this, a little above the grass (-0.06)
HEAD_PIN_X = 42.0             # three metres past the zoom camera's stop at x 39
PIN_SPACING_M = 0.21          # between neighbouring pins of a row: a falling pin knocks its neighbours
ROW_SPACING_M = 0.18
# A standing pin's object reads Euler angles (270 + PIN_LEAN, 335, 0): its own Z axis leans a
# little off the pin's long axis, so the reading stays near (270, 335) while a standing pin wobbles
# (with Z straight up, the engine would put any small tilt's heading into the y angle).
PIN_LEAN = 10
PIN_STANDING_EULER = (270 + PIN_LEAN, 335, 0)

ROBOT_X = 42.75               # the middle of the pin deck
ROBOT_START_Y = -2.4          # just above where a sinking robot is replaced (-2.5)
ROBOT_TOP_Y = 0.4             # where its rise ends; the deck's top is then level with the lane
DECK_TOP_LOCAL_Y = LANE_TOP_Y - ROBOT_TOP_Y
LIFT_SPEED = 1.0              # m/s: a rise or a descent takes under three seconds

BALL_RADIUS_M = 0.12
BALL_MASS_KG = 6.0
BALL_FORCE = 48.0             # N s
BALL_START = (LANE_START_X - 0.2, LANE_TOP_Y + BALL_RADIUS_M + 0.001, LANE_Z)

# Where the child stands to throw, and where the bowling retreat backs away from (3.5 m).
THROW_SPOT = (LANE_START_X - 2.4, 0.0, LANE_Z)
RETREAT_PLACE = THROW_SPOT

PIN_MASS_KG = 1.5

CAMERA_ZOOM_START = (THROW_SPOT[0] + 0.3, 4.0, LANE_Z)
CAMERA_ZOOM_PITCH = 8

WOOD = (0.87, 0.7, 0.46)
PIN_WHITE = (0.97, 0.96, 0.93)
PIN_STRIPE = (0.85, 0.15, 0.15)
BUMPER = (0.98, 0.78, 0.15)
ASPHALT = (0.33, 0.34, 0.38)
ROBOT_BODY = (0.3, 0.55, 0.85)

# The voice lines and sounds this game plays (declared in the scene's assets by the generator).
BOWLING_VOICE_FIELDS = [("tip_throw_ball_audio", 5.4)]
BOWLING_SOUNDS = [("sound/bowling_throw", 1.2), ("sound/bowling_hit", 1.0), ("sound/pins_reload", 1.8)]


def pin_places():
    """The ten pins, head pin first: rows of 1, 2, 3 and 4 pins going away from the thrower."""
    places = []
    for row in range(4):
        for k in range(row + 1):
            places.append((HEAD_PIN_X + row * ROW_SPACING_M, (k - row / 2) * PIN_SPACING_M))
    return places




def collider(shape, **settings):
    """A Collider of `shape` with the settings given (tuples written as vectors)."""
    c = {"type": "Collider", "shape": shape}
    for key, value in settings.items():
        c[key] = vec(value) if isinstance(value, tuple) else value
    return c


def rigidbody(mass, kinematic=False, angular_drag=0.05, drag=0.0):
    """A Rigidbody of `mass` kilograms."""
    return {"type": "Rigidbody", "mass": mass, "isKinematic": kinematic, "angularDrag": angular_drag, "drag": drag}


def upright(name, kind, z, size, colour):
    """A round part of a pin: the primitive stands along Y, turned to lie along the pin's Z."""
    return shape_obj(name, kind, (0, 0, z), size, colour, rotation=(90, 0, 0))


def along_pin(height):
    """The point `height` up a pin's long axis, in the pin object's own axes (see PIN_LEAN)."""
    lean = math.radians(PIN_LEAN)
    return (0.0, height * math.sin(lean), height * math.cos(lean))


def make_pin(k, local_position):
    # The pin's long axis leans PIN_LEAN off the object's Z (turned about X): its colliders and
    # its look are turned back by as much, so the pin stands upright.
    turned = (-PIN_LEAN, 0, 0)
    colliders = [
        collider("cylinder", radius=0.04, height=0.1, direction=2, center=along_pin(0.05), rotation=turned,
                 friction=0.8),
        collider("sphere", radius=0.068, center=along_pin(0.16), friction=0.8),
        collider("sphere", radius=0.042, center=along_pin(0.335), friction=0.8),
    ]
    parts = [
        upright("Foot", "cylinder", 0.05, (0.08, 0.1, 0.08), PIN_WHITE),
        upright("Belly", "sphere", 0.16, (0.136, 0.17, 0.136), PIN_WHITE),
        upright("Neck", "cylinder", 0.265, (0.06, 0.1, 0.06), PIN_WHITE),
        upright("Stripe", "cylinder", 0.265, (0.064, 0.03, 0.064), PIN_STRIPE),
        upright("Head", "sphere", 0.335, (0.084, 0.09, 0.084), PIN_WHITE),
    ]
    return obj(f"Pin_{k}", tag="BowlingKegle", position=local_position, rotation=PIN_STANDING_EULER,
               components=[rigidbody(PIN_MASS_KG, kinematic=True, angular_drag=0.2)] + colliders,
               children=[obj("Body", rotation=turned, children=parts)])


def make_kegles_robot():
    """The pin robot: a deck that carries the pins, a body below it that hides in the ground, and
    a friendly face behind the pins. Spawned where it stands, below the ground."""
    # A hair above the deck: the physics rounds a pin's foot out by a centimetre, and a foot let go
    # inside the deck would be kicked out of it and topple the pin.
    pins = [make_pin(k, (x - ROBOT_X, DECK_TOP_LOCAL_Y + 0.012, z)) for k, (x, z) in enumerate(pin_places())]
    deck_centre_y = DECK_TOP_LOCAL_Y - 0.05
    face_x = 0.95
    eye = (0.98, 0.98, 0.98)
    face = [
        shape_obj("Face", "box", (face_x, DECK_TOP_LOCAL_Y + 0.6, 0), (0.12, 1.1, 1.5), ROBOT_BODY),
        shape_obj("EyeLeft", "sphere", (face_x - 0.07, DECK_TOP_LOCAL_Y + 0.85, -0.35), (0.3, 0.3, 0.3), eye),
        shape_obj("EyeRight", "sphere", (face_x - 0.07, DECK_TOP_LOCAL_Y + 0.85, 0.35), (0.3, 0.3, 0.3), eye),
        shape_obj("PupilLeft", "sphere", (face_x - 0.2, DECK_TOP_LOCAL_Y + 0.85, -0.35), (0.12, 0.14, 0.12),
                  (0.1, 0.1, 0.15)),
        shape_obj("PupilRight", "sphere", (face_x - 0.2, DECK_TOP_LOCAL_Y + 0.85, 0.35), (0.12, 0.14, 0.12),
                  (0.1, 0.1, 0.15)),
        shape_obj("Smile", "torus", (face_x - 0.07, DECK_TOP_LOCAL_Y + 0.4, 0), (0.5, 0.12, 0.5), (0.95, 0.4, 0.3),
                  rotation=(0, 0, 90)),
        shape_obj("Antenna", "cylinder", (face_x, DECK_TOP_LOCAL_Y + 1.35, 0), (0.05, 0.4, 0.05), (0.2, 0.2, 0.25)),
        shape_obj("AntennaTip", "sphere", (face_x, DECK_TOP_LOCAL_Y + 1.58, 0), (0.14, 0.14, 0.14), (0.95, 0.25, 0.2)),
    ]
    return obj(position=(ROBOT_X, ROBOT_START_Y, LANE_Z),
               components=[collider("box", size=(1.7, 0.1, 1.4), center=(0, deck_centre_y, 0), friction=0.8)],
               children=[
                   shape_obj("Deck", "box", (0, deck_centre_y, 0), (1.7, 0.1, 1.4), WOOD),
                   shape_obj("Body", "box", (0, deck_centre_y - 1.0, 0), (1.5, 1.9, 1.2), ROBOT_BODY),
                   *face,
                   obj("Pins", children=pins),
               ])


def make_bowling_ball():
    holes = [shape_obj(f"Hole_{k}", "sphere", (x, 0.075, z), (0.035, 0.035, 0.035), (0.05, 0.05, 0.08))
             for k, (x, z) in enumerate([(-0.03, 0.07), (0.03, 0.07), (0, 0.1)])]
    return obj(tag="missionBowlingBall", position=BALL_START, components=[
        {"type": "BowlingBallController", "force": BALL_FORCE, "throw_ball_audio": "sound/bowling_throw",
         "bowling_hit_audio": "sound/bowling_hit"},
        rigidbody(BALL_MASS_KG, angular_drag=0.05),
        collider("sphere", radius=BALL_RADIUS_M, friction=0.3),
        mesh("sphere", (2 * BALL_RADIUS_M,) * 3, (0.2, 0.3, 0.85)),
        audio(None, spatial=False),
    ], children=holes)


def make_bowling_shooter_camera():
    """The view from the throwing spot down the alley. The spawned object turns about the vertical
    only (the aim), so the ball is thrown level; its child camera looks a little down."""
    at = (THROW_SPOT[0] + 0.5, 1.4, LANE_Z)
    return obj(position=at, rotation=(0, 90, 0), children=[
        obj("Lens", rotation=(14, 0, 0), components=[camera(50, 1)])])


def make_bowling_camera():
    return obj(position=CAMERA_ZOOM_START, rotation=(CAMERA_ZOOM_PITCH, 90, 0), components=[
        camera(55, 1), {"type": "CameraZoomBowling", "forwardSpeed": 4.0, "liftUpSpeed": 0.3}])


def bowling_templates():
    """The templates the bowling game spawns, by name."""
    return {"KeglesRobot": make_kegles_robot(), "BowlingBall": make_bowling_ball(),
            "CameraAtBowling": make_bowling_shooter_camera(), "CameraZoomBowling": make_bowling_camera()}


def bowling_places():
    """The places of the world the player finds by name: the throwing spot (its
    missionActionPlayerPlace[0]) and where the bowling retreat backs away from."""
    return [obj("missionPlaceBowling", position=RETREAT_PLACE), obj("BowlingThrowPlace", position=THROW_SPOT)]


# The ground the alley and its parking take, kept free of trees and benches: centre, size x, size z.
PARKING_CENTRE = ((LANE_START_X + LANE_END_X) / 2 - 1, 0.0, LANE_Z)
PARKING_SIZE = (27.0, 12.0)
BOWLING_FREE_GROUND = [(PARKING_CENTRE, *PARKING_SIZE)]


def lane_parts():
    length = LANE_END_X - LANE_START_X
    middle_x = (LANE_START_X + LANE_END_X) / 2
    half = LANE_WIDTH_M / 2
    bounce = {"friction": 0.1, "bounciness": 0.6}
    parts = [
        obj("Lane", position=(middle_x, LANE_TOP_Y - 0.03, LANE_Z), components=[
            mesh("box", (length, 0.06, LANE_WIDTH_M), WOOD),
            collider("box", size=(length, 0.06, LANE_WIDTH_M), friction=0.2)]),
        obj("Approach", position=(LANE_START_X - 2.2, LANE_TOP_Y - 0.03, LANE_Z), components=[
            mesh("box", (4.4, 0.06, LANE_WIDTH_M + 0.3), (0.93, 0.8, 0.6)),
            collider("box", size=(4.4, 0.06, LANE_WIDTH_M + 0.3), friction=0.6)]),
        shape_obj("FoulLine", "box", (LANE_START_X, LANE_TOP_Y + 0.002, LANE_Z), (0.04, 0.004, LANE_WIDTH_M),
                  (0.85, 0.15, 0.15)),
    ]
    for side, sign in (("Left", 1), ("Right", -1)):
        parts.append(obj(f"Bumper{side}", position=(middle_x, 0.11, LANE_Z + sign * (half + 0.06)), components=[
            mesh("box", (length, 0.22, 0.12), BUMPER), collider("box", size=(length, 0.22, 0.12), **bounce)]))
    # Arrows on the lane, as real lanes have, pointing the child towards the pins.
    for k, dz in enumerate((-0.3, 0.0, 0.3)):
        parts.append(shape_obj(f"Arrow_{k}", "triangle", (LANE_START_X + 4.5 + (0.4 if dz == 0 else 0), LANE_TOP_Y + 0.003,
                                                           LANE_Z + dz),
                               (0.12, 0.3, 1), (0.55, 0.35, 0.2), rotation=(90, 90, 0)))
    return parts


def pit_parts():
    """The pit around the pin deck: walls on three sides that the ball and the pins bounce off."""
    deck_x0, deck_x1 = LANE_END_X, ROBOT_X + 0.85
    middle = (deck_x0 + deck_x1) / 2
    wall = (0.45, 0.35, 0.3)
    parts = [obj("BackWall", position=(deck_x1 + 0.1, 0.35, LANE_Z), components=[
        mesh("box", (0.2, 0.8, 1.9), wall), collider("box", size=(0.2, 0.8, 1.9), friction=0.5, bounciness=0.2)])]
    for side, sign in (("Left", 1), ("Right", -1)):
        parts.append(obj(f"Kickback{side}", position=(middle, 0.3, LANE_Z + sign * 0.85), components=[
            mesh("box", (deck_x1 - deck_x0, 0.7, 0.2), wall),
            collider("box", size=(deck_x1 - deck_x0, 0.7, 0.2), friction=0.3, bounciness=0.3)]))
    return parts


def parking_parts(texts):
    """The parking the alley stands on, with its bays, and the mall's sign (its words only when
    the generator hands over the screen texts)."""
    cx, _, cz = PARKING_CENTRE
    sx, sz = PARKING_SIZE
    parts = [shape_obj("Parking", "box", (cx, -0.055, cz), (sx, 0.01, sz), ASPHALT)]
    parts[0]["components"][0]["castShadows"] = False
    # Parking bays along both long sides, as white lines.
    for row, z in enumerate((cz - sz / 2 + 2.2, cz + sz / 2 - 2.2)):
        for k in range(9):
            parts.append(shape_obj(f"Bay_{row}_{k}", "box", (cx - sx / 2 + 2 + 2.8 * k, -0.049, z), (0.1, 0.004, 4.0),
                                   (0.95, 0.95, 0.95)))
    # The mall's sign over the far end of the alley, in both languages at once.
    sign_x = ROBOT_X + 2.6
    parts += [
        shape_obj("SignPostLeft", "cylinder", (sign_x, 2.2, LANE_Z - 2.4), (0.2, 4.4, 0.2), (0.5, 0.5, 0.55)),
        shape_obj("SignPostRight", "cylinder", (sign_x, 2.2, LANE_Z + 2.4), (0.2, 4.4, 0.2), (0.5, 0.5, 0.55)),
        shape_obj("SignBoard", "box", (sign_x, 4.2, LANE_Z), (0.2, 2.2, 5.6), (0.85, 0.2, 0.45)),
    ]
    parts += [
        obj("SignMall", position=(sign_x - 0.12, 4.7, LANE_Z), rotation=(0, 90, 0),
            components=[text(texts.en("bowling_mall_sign"), 0.9, (1, 0.95, 0.4))]),
        obj("SignMallHebrew", position=(sign_x - 0.12, 3.75, LANE_Z), rotation=(0, 90, 0),
            components=[text(texts.he("bowling_mall_sign"), 0.75, (1, 1, 1))]),
    ]
    return parts


def make_bowling(clearance, texts):
    clearance.add("the bowling alley", PARKING_CENTRE, *PARKING_SIZE)
    spot_marker = shape_obj("ThrowSpot", "cylinder", (THROW_SPOT[0], LANE_TOP_Y + 0.005, LANE_Z), (1.2, 0.01, 1.2),
                            (0.98, 0.85, 0.2))
    controller = {
        "type": "MissionBowlingController",
        "missionActionPlayerPlace": "@/BowlingThrowPlace",
        "keglesRobotObject": "#KeglesRobot",
        "bowlingBallObject": "#BowlingBall",
        "cameraAtBowlingObject": "#CameraAtBowling",
        "liftSpeed": LIFT_SPEED,
        "tip_throw_ball_audio": "voice/en/tip_throw_ball_audio",
        "tip_throw_ball_audio_iw": "voice/he/tip_throw_ball_audio",
        "reload_audio": "sound/pins_reload",
    }
    return obj(components=[controller, audio(None, spatial=False)],
               children=lane_parts() + pit_parts() + parking_parts(texts) + [spot_marker])

