"""The seven shape missions: a flat figure to push into a solid (sphere to torus), with the surface
it sweeps showing as it spins, or a net whose sides lift into one (pyramid, prism, cube); their
captions and descriptions, the finished models, the fly-over camera and the statue of cones that
follows the race.

The 3D texts are English; in Hebrew the player replaces them after spawning with the texts of its
settings (player.py), by the same ids of the screen-text table."""

import math

from .catalogue import SHAPE_COLOURS, SHAPES
from .common import RAINBOW, add, audio, box_collider, camera, mesh, num, obj, shape_obj, text, vec
from .places import SHAPES_PLACE, STATUE_PLACE
from .captions import break_lines
from .texts import shape_text_id, to_visual

# How the sides move. The game adds its impulses; these templates turn them into spinning and
# folding: each side is a rigid body on a hinge.
#
# A figure of missions 0 to 3 stands upright, facing -Z (where the player comes from), on a
# vertical hinge; the game pushes it along its forward direction at its centre of mass every
# frame. A figure turning about a line through its own middle (disc, rectangle, triangle) carries
# a weight in its +X half, inside its outline, so that push has an arm and turns it. No gravity:
# it spins in place. Its drag and top speed keep it turning slowly enough to watch the solid grow.
FIGURE_DRAG = 0.3
FIGURE_TOP_SPIN = 1.0         # rad/s: a turn in about six seconds
TORUS_TOP_SPIN = 0.9
FLAT_M = 0.02                 # the thickness the physics gives a disc, rectangle or triangle
SWEEP_WEDGES = 16             # the swept surface grows in sixteenths of a turn
SWEEP_ALPHA = 0.28

# A net of missions 4 to 6 lies on the ground: a fixed base, and faces hinged to the world along
# the base's edges (a small gap away, so that nothing rubs). The game pushes a lifted face along
# its own up direction every frame; the hinge's upper limit is the angle at which the solid is
# closed, and a motor too weak to raise a lying face holds it there. Each face's thickness lies
# outside the solid, so closed faces meet along their edges without overlapping.
NET_Y = 0.05                  # the middle of the lying faces
NET_T = 0.05                  # their thickness
NET_GAP = 0.04                # between the base's edge and a face's hinge
FACE_DRAG = 1.0
FACE_TOP_SPIN = 3.0           # rad/s
GRAVITY = 9.81
HOLD_SHARE = 0.35             # the holding motor's strength, of the torque a lying face weighs
TETRAHEDRON_FOLD = 180 - math.degrees(math.acos(1 / 3))   # 109.47: where three triangles meet
PRISM_ROOF_FOLD = 120         # two rectangles leaning into a ridge over an equilateral triangle
UPRIGHT_FOLD = 90

# The mission's title over the shape place: above the tallest finished solid (3.5), and low and
# small enough to stay whole at the top of an upright phone's view while the child stands at the
# figure (the camera looks 12 degrees down with a 60-degree field, from 2.2 up and 4 behind).
TITLE_SIZE = 0.42
TITLE_Y = 4.3

# The game knows three push zones; the cylinder's rectangle shares the sphere's.
PUSH_ZONE_TAGS = ["PushCircleSphere", "PushCircleSphere", "PushTriangleCone", "PushCircleTorus"]


def rigidbody(mass=1.0, drag=0.0, angular_drag=0.05, top_spin=None, gravity=True):
    c = {"type": "Rigidbody", "mass": num(mass), "drag": num(drag), "angularDrag": num(angular_drag),
         "useGravity": gravity}
    if top_spin is not None:
        c["maxAngularVelocity"] = num(top_spin)
    return c


def hinge(anchor, axis, fold=None, hold_torque=None, connected=None):
    """A hinge; with `fold`, limited to 0..fold degrees and held at fold by a weak motor."""
    c = {"type": "HingeJoint", "anchor": vec(anchor), "axis": vec(axis)}
    if connected is not None:
        c["connectedBody"] = connected
    if fold is not None:
        c.update({"useLimits": True, "minAngle": 0, "maxAngle": num(fold)})
    if hold_torque is not None:
        c.update({"useMotor": True, "useTargetAngle": True, "targetAngle": num(fold), "force": num(hold_torque)})
    return c


def mesh_collider():
    return {"type": "Collider", "shape": "mesh"}


def figure_setup(index, colour):
    """The upright figure of missions 0 to 3: its mesh, where it stands, its hinge and its push.
    Returns (figure, axis height, the swept solid and its size, whether it reaches across its axis)."""
    if index == 3:
        # A disc of radius 0.6 beside its axis, 1.4 away: the torus of the renderer's proportions
        # (ring 0.35, tube 0.15 of its outer diameter 4).
        y = 1.6
        figure = obj("Side_0", position=(1.4, y, 0), components=[
            mesh("disc", (1.2, 1.2, 1), colour), mesh_collider(),
            rigidbody(angular_drag=FIGURE_DRAG * 0.7, top_spin=TORUS_TOP_SPIN, gravity=False),
            hinge((-1.4, 0, 0), (0, 1, 0)),
            audio(None, spatial=True),
            {"type": "SidePusherHorizontal", "force": 0.03, "hit_audio": "sound/side_hit"},
        ])
        return figure, y, ("torus", (4, 1.2, 4)), False
    # Outline, its size, the weight inside its +X half (size, centre), the push, the solid swept.
    kinds = [
        ("disc", (3, 3, 1), (1.0, 1.2), (0.75, 0), 0.07, 2.0, "sphere", (3, 3, 3)),
        ("rectangle", (2, 3, 1), (0.6, 2.6), (0.5, 0), 0.065, 1.8, "cylinder", (2, 3, 2)),
        ("triangle", (2.4, 3, 1), (0.6, 1.0), (0.4, -0.9), 0.2, 1.8, "cone", (2.4, 3, 2.4)),
    ]
    outline, size, (wx, wy), (cx, cy), force, y, solid, solid_size = kinds[index]
    figure = obj("Side_0", position=(0, y, 0), components=[
        mesh(outline, size, colour), mesh_collider(),
        box_collider((wx, wy, FLAT_M), (cx, cy, 0)),
        rigidbody(angular_drag=FIGURE_DRAG, top_spin=FIGURE_TOP_SPIN, gravity=False),
        hinge((0, 0, 0), (0, 1, 0)),
        audio(None, spatial=True),
        {"type": "SidePusherHorizontal", "force": num(force), "hit_audio": "sound/side_hit"},
    ])
    return figure, y, (solid, solid_size), True


def flat_figure(index, colour, push_words):
    """The figure, the line it turns about, the zone where the avatar pushes, the surface it
    sweeps, and the push caption on the figure's face, for the four solids of revolution. The
    caption stands at the figure's middle height, just in front of it: lower, the avatar's own
    head hides it from the camera behind him."""
    figure, y, (solid, solid_size), both_sides = figure_setup(index, colour)
    figure_x = figure["position"][0]
    push_text = obj("PushText", tag="PushText", position=(figure_x, y, -0.4), components=[text(push_words, 0.6)])
    axis = shape_obj("Axis", "cylinder", (0, 2.0, 0), (0.06, 4.0, 0.06), (0.3, 0.3, 0.3))
    # In front of the figure, where the avatar stands to push it.
    zone_x = 1.4 if index == 3 else 0
    push_zone = obj("PushZone", tag=PUSH_ZONE_TAGS[index], position=(zone_x, 1.0, -1.0), components=[
        {"type": "Collider", "shape": "box", "size": vec((3.4 if index < 3 else 1.8, 2, 1.6)), "isTrigger": True}])
    # On the axis, its forward direction towards the figure's +X half.
    sweep = obj("SweptSurface", position=(0, y, 0), rotation=(0, 90, 0), components=[{
        "type": "SweptSurface", "figure": "@Side_0", "solid": solid, "wedges": SWEEP_WEDGES,
        "bothSides": both_sides, "size": vec(solid_size), "color": vec(colour), "alpha": num(SWEEP_ALPHA)}])
    return [push_text, figure, axis, push_zone, sweep]


def net_face(name, kind, size, position, yaw, anchor, axis, fold, lever_m, force, colour, connected=None, pushed=True):
    """A face of a net lying flat, hinged along one edge; `lever_m` is its centre's distance from
    the hinge, for the holding motor's strength."""
    components = [mesh(kind, size, colour), mesh_collider(),
                  rigidbody(angular_drag=FACE_DRAG, top_spin=FACE_TOP_SPIN),
                  hinge(anchor, axis, fold, HOLD_SHARE * GRAVITY * lever_m, connected)]
    if pushed:
        components += [audio(None, spatial=True), {"type": "SidePusher", "force": num(force), "hit_audio": "sound/side_hit"}]
    return obj(name, position=position, rotation=(0, yaw, 0) if yaw else None, components=components)


def net_base(kind, size, colour):
    """The base of a net: it stays where it lies."""
    return obj("Side_0", position=(0, NET_Y, 0), components=[mesh(kind, size, colour), mesh_collider()])


def triangle_size(edge):
    """The size of an "ngon_prism:3" slab whose triangle has this edge."""
    circumradius = edge / math.sqrt(3)
    return (2 * circumradius, NET_T, 2 * circumradius)


def net_pieces(index, colour):
    """The base (Side_0, fixed) and the faces of a net lying on the ground, hinged to close."""
    y, t, g = NET_Y, NET_T, NET_GAP
    top = t / 2                                      # the hinge runs along a face's top surface
    pieces = []
    if index == 4:                                   # a triangle base and three triangles: a tetrahedron
        edge = 2.4
        inradius = edge / (2 * math.sqrt(3))
        pieces.append(net_base("ngon_prism:3", triangle_size(edge), colour))
        for k in range(3):
            turn = 120 * k
            d = 2 * inradius + g
            at = (-d * math.sin(math.radians(turn)), y, -d * math.cos(math.radians(turn)))
            # Turned so that its flat side faces the base's edge k; it folds up about that side.
            pieces.append(net_face(f"Side_{k + 1}", "ngon_prism:3", triangle_size(edge), at, turn + 180,
                                   (0, top, -inradius), (-1, 0, 0), TETRAHEDRON_FOLD, inradius, 0.35, colour))
    elif index == 5:                                 # a rectangle base, two rectangles, two triangles
        edge, length = 2.0, 3.0
        inradius = edge / (2 * math.sqrt(3))
        rectangle = (edge, t, length)
        pieces.append(net_base("box", rectangle, colour))
        pieces.append(net_face("Side_1", "box", rectangle, (edge + g, y, 0), 0, (-edge / 2, top, 0), (0, 0, 1),
                               PRISM_ROOF_FOLD, edge / 2, 0.4, colour))
        pieces.append(net_face("Side_2", "box", rectangle, (-edge - g, y, 0), 0, (edge / 2, top, 0), (0, 0, -1),
                               PRISM_ROOF_FOLD, edge / 2, 0.4, colour))
        end = length / 2 + g + inradius
        pieces.append(net_face("Side_3", "ngon_prism:3", triangle_size(edge), (0, y, end), 0,
                               (0, top, -inradius), (-1, 0, 0), UPRIGHT_FOLD, inradius, 0.3, colour))
        pieces.append(net_face("Side_4", "ngon_prism:3", triangle_size(edge), (0, y, -end), 180,
                               (0, top, -inradius), (-1, 0, 0), UPRIGHT_FOLD, inradius, 0.3, colour))
    else:                                            # a cross of six squares: base, four sides, a lid
        edge = 2.0
        square = (edge, t, edge)
        half = edge / 2
        pieces.append(net_base("box", square, colour))
        sides = [("Side_1", (edge + g, 0), (-half, top, 0), (0, 0, 1)),
                 ("Side_2", (-edge - g, 0), (half, top, 0), (0, 0, -1)),
                 ("Side_3", (0, edge + g), (0, top, -half), (-1, 0, 0)),
                 ("Side_4", (0, -edge - g), (0, top, half), (1, 0, 0))]
        for name, (x, z), anchor, axis in sides:
            # Side_3 carries the lid as well: it needs a stronger push.
            force = 1.0 if name == "Side_3" else 0.4
            pieces.append(net_face(name, "box", square, (x, y, z), 0, anchor, axis, UPRIGHT_FOLD, half, force, colour))
        # The lid folds over on its own once Side_3 stands: hinged to it, held flat by its stop
        # while Side_3 rises, then tipped over by its motor and laid down by its weight.
        pieces.append(net_face("Side_5", "box", square, (0, y, 2 * edge + 2 * g), 0, (0, top, -half), (-1, 0, 0),
                               UPRIGHT_FOLD, half, 0, colour, connected="@Side_3", pushed=False))
    return pieces


def make_shape_missions(clearance, texts):
    templates = {}
    clearance.add("the shape place", SHAPES_PLACE, 9, 9)
    for i, shape in enumerate(SHAPES):
        colour = SHAPE_COLOURS[i]
        title = texts.en(shape_text_id("mission_title", shape))
        # Small enough to stay whole on an upright phone, seen from where the player arrives.
        children = [obj("TitleMissionText", tag="TitleMissionText", position=(0, TITLE_Y, 0),
                        components=[text(title, TITLE_SIZE)])]
        if i < 4:
            children += flat_figure(i, colour, texts.en("push_text"))
        else:
            children += net_pieces(i, colour)
        templates[f"Mission{shape}"] = obj(position=SHAPES_PLACE, children=children)
    return templates


# The captions face the fly-over camera, which looks at the shape place from its south-east.
CAPTION_YAW = -45
# The name over the description, on a dark board that keeps both readable against the sky and
# the houses behind. A text is centred on its object, its lines about 1.27 of its size apart.
CAPTION_SIZE, CAPTION_Y = 1.2, 7.9
DESCRIPTION_SIZE, DESCRIPTION_Y = 0.45, 5.8
LINE_SPACING = 1.27
CHARACTER_WIDTH = 0.52        # of the size: an average letter
BOARD_LINE_CHARS = 36         # the description's lines, so that the board fits an upright phone's view
BOARD_MARGIN = 0.5
BOARD_COLOUR = (0.13, 0.17, 0.28)
BOARD_FRAME_COLOUR = (0.55, 0.38, 0.2)


def board_text(text, hebrew=False):
    """A description as the board shows it: its lines broken at spaces to BOARD_LINE_CHARS; a
    Hebrew one (stored in visual order) is broken in reading order, so its lines still read from
    the top down."""
    if hebrew:
        return to_visual(break_lines(to_visual(text), BOARD_LINE_CHARS))
    return break_lines(text, BOARD_LINE_CHARS)


def description_board(english, hebrew):
    """The board behind a caption and its description (both languages must fit): its size and
    the height of its middle."""
    widest = max(len(line) for line in english.split("\n") + hebrew.split("\n"))
    width = widest * CHARACTER_WIDTH * DESCRIPTION_SIZE + 2 * BOARD_MARGIN
    lines = max(english.count("\n"), hebrew.count("\n")) + 1
    bottom = DESCRIPTION_Y - lines * LINE_SPACING * DESCRIPTION_SIZE / 2 - BOARD_MARGIN
    top = CAPTION_Y + LINE_SPACING * CAPTION_SIZE / 2 + BOARD_MARGIN / 2
    return (width, top - bottom, 0.1), (top + bottom) / 2


def make_descriptions(texts):
    """The name and the description of each finished shape on their board; they go when the
    fly-over ends. The texts read towards local -Z, so the board stands just behind them, at +Z.
    The name follows the game's language itself; the description is written in Hebrew by the
    player."""
    templates = {}
    for i, shape in enumerate(SHAPES):
        caption_id = shape_text_id("shape_caption", shape)
        description = board_text(texts.en(shape_text_id("shape_description", shape)))
        size, middle = description_board(description, board_text(texts.he(shape_text_id("shape_description", shape)), True))
        frame = (size[0] + 0.3, size[1] + 0.3, size[2])
        templates[f"Description_{i}"] = obj(position=SHAPES_PLACE, rotation=(0, CAPTION_YAW, 0), components=[
            {"type": "WellDoneDismis"}], children=[
            obj("Board", position=(0, middle, 0.15), components=[mesh("box", size, BOARD_COLOUR, shadows=False)]),
            obj("BoardFrame", position=(0, middle, 0.2), components=[mesh("box", frame, BOARD_FRAME_COLOUR, shadows=False)]),
            obj("Caption", position=(0, CAPTION_Y, 0), components=[
                text(texts.en(caption_id), CAPTION_SIZE, (1, 0.85, 0.25)),
                {"type": "ShapeCaption", "text_iw": texts.he(caption_id)}]),
            obj("Detail3DShape", tag="Detail3DShape", position=(0, DESCRIPTION_Y, 0),
                components=[text(description, DESCRIPTION_SIZE)]),
        ])
    return templates


def completed_models():
    """Each finished solid where its mission made it: over the swept surface of a figure, or where
    the net closed. Mesh, size, height of its middle."""
    closed_base = NET_Y + NET_T / 2
    tetra_edge, prism_edge = 2.4, 2.0
    tetra_height = tetra_edge * math.sqrt(2 / 3)
    prism_height = prism_edge * math.sqrt(3) / 2
    return [
        ("sphere", (3, 3, 3), 2.0),
        ("cylinder", (2, 3, 2), 1.8),
        ("cone", (2.4, 3, 2.4), 1.8),
        ("torus", (4, 1.2, 4), 1.6),
        ("ngon_pyramid:3", triangle_size(tetra_edge)[:1] + (tetra_height,) + triangle_size(tetra_edge)[2:],
         closed_base + tetra_height / 2),
        ("prism", (prism_edge, prism_height, 3.0), closed_base + prism_height / 2),
        ("box", (2, 2, 2), closed_base + 1),
    ]


# The finished torus leans a little as it turns: lying flat it rises to the player's eye height
# and shows him only its edge, a bar; leaning, its hole is in view from every side.
TORUS_LEAN = 25


def make_completed():
    """The finished solids: each turns slowly, rises a little, and goes after two minutes."""
    templates = {}
    for i, (kind, size, height) in enumerate(completed_models()):
        lifter = {"type": "CompletedShapeLifter", "rotateSpeed": 0.5, "liftUpSpeed": 0.03, "timeToLive": 120}
        solid = mesh(kind, size, SHAPE_COLOURS[i])
        at = add(SHAPES_PLACE, (0, height, 0))
        if kind == "torus":
            templates[f"Completed_{i}"] = obj(position=at, components=[lifter], children=[
                obj("Torus", rotation=(TORUS_LEAN, 0, 0), components=[solid])])
        else:
            templates[f"Completed_{i}"] = obj(position=at, components=[solid, lifter])
    return templates


def make_mission_camera():
    """The fly-over camera: from the south-east of the shape place it flies towards it (to smaller
    x, as the game's stop lines expect) and climbs, looking a little down at the solid."""
    return obj(position=add(SHAPES_PLACE, (25, 3.5, -24)), rotation=(12, -45, 0), components=[
        camera(50, 1), {"type": "CameraZoomMission", "forwardSpeed": 1.4, "liftUpSpeed": 0.6}])


def make_statue(clearance):
    cones = []
    y = 1.0
    for k in range(5):
        d = 2.4 - 0.4 * k
        h = 1.6 - 0.2 * k
        cones.append(shape_obj(f"Cone_{k}", "cone", (0, y + h / 2, 0), (d, h, d), RAINBOW[k]))
        y += h * 0.7
    clearance.add_round("the cone statue", STATUE_PLACE, 1.6)
    return obj(position=STATUE_PLACE, children=[
        shape_obj("Pedestal", "cylinder", (0, 0.5, 0), (3, 1, 3), (0.75, 0.75, 0.72)),
    ] + cones)
