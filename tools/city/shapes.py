"""The seven shape missions: a flat figure to push into a solid (sphere to torus) or a net whose
sides lift into one (pyramid, prism, cube); their captions and descriptions, the finished models,
the fly-over camera and the statue of cones that follows the race.

The 3D texts are English; in Hebrew the player replaces them after spawning with the texts of its
settings (player.py), by the same ids of the screen-text table."""

import math

from .catalogue import SHAPE_COLOURS, SHAPE_MESHES, SHAPES
from .common import RAINBOW, add, camera, mesh, obj, shape_obj, text
from .places import SHAPES_PLACE, STATUE_PLACE
from .texts import shape_text_id

def flat_figure(index, colour):
    """The figure and the line it turns about, for the four solids of revolution."""
    axis = shape_obj("Axis", "cylinder", (0, 2.0, 0), (0.06, 4.0, 0.06), (0.3, 0.3, 0.3))
    standing = (90, 0, 0)
    figures = [
        shape_obj("Side_0", "cylinder", (0, 1.8, 0), (3, 0.1, 3), colour, rotation=standing),
        shape_obj("Side_0", "box", (0, 1.8, 0), (2, 3, 0.1), colour),
        shape_obj("Side_0", "prism", (0, 1.8, 0), (2.4, 3, 0.1), colour),
        shape_obj("Side_0", "torus", (0, 1.8, 0), (3, 0.5, 3), colour, rotation=standing),
    ]
    return [figures[index], axis]


def net_pieces(index, colour):
    """The faces of a net lying on the ground; Side_0 is the base, the others lift."""
    y = 0.05
    thin = 0.05
    pieces = []
    if index == 4:                                   # a triangle base and three triangles
        edge = 3.0
        inradius = edge / (2 * math.sqrt(3))
        pieces.append(shape_obj("Side_0", "prism", (0, y, 0), (edge, thin, edge), colour))
        for k in range(3):
            turn = 120 * k
            d = 2 * inradius
            at = (d * math.sin(math.radians(turn)), y, d * math.cos(math.radians(turn)))
            pieces.append(shape_obj(f"Side_{k + 1}", "prism", at, (edge, thin, edge), colour, rotation=(0, turn + 180, 0)))
    elif index == 5:                                 # a rectangle base, two rectangles, two triangles
        edge, length = 2.0, 3.0
        inradius = edge / (2 * math.sqrt(3))
        pieces.append(shape_obj("Side_0", "box", (0, y, 0), (edge, thin, length), colour))
        pieces.append(shape_obj("Side_1", "box", (edge, y, 0), (edge, thin, length), colour))
        pieces.append(shape_obj("Side_2", "box", (-edge, y, 0), (edge, thin, length), colour))
        pieces.append(shape_obj("Side_3", "prism", (0, y, length / 2 + inradius), (edge, thin, edge), colour))
        pieces.append(shape_obj("Side_4", "prism", (0, y, -length / 2 - inradius), (edge, thin, edge), colour,
                                rotation=(0, 180, 0)))
    else:                                            # a cross of six squares
        edge = 2.0
        spots = [(0, 0), (edge, 0), (-edge, 0), (0, edge), (0, -edge), (0, 2 * edge)]
        for k, (x, z) in enumerate(spots):
            pieces.append(shape_obj(f"Side_{k}", "box", (x, y, z), (edge, thin, edge), colour))
    return pieces


def make_shape_missions(clearance, texts):
    templates = {}
    clearance.add("the shape place", SHAPES_PLACE, 9, 9)
    for i, shape in enumerate(SHAPES):
        colour = SHAPE_COLOURS[i]
        title = texts.en(shape_text_id("mission_title", shape))
        children = [obj("TitleMissionText", tag="TitleMissionText", position=(0, 5.5, 0),
                        components=[text(title, 1.0)])]
        if i < 4:
            children.append(obj("PushText", tag="PushText", position=(0, 0.9, -1.6),
                                components=[text(texts.en("push_text"), 0.6)]))
            children += flat_figure(i, colour)
        else:
            children += net_pieces(i, colour)
        templates[f"Mission{shape}"] = obj(position=SHAPES_PLACE, children=children)
    return templates


def make_descriptions(texts):
    templates = {}
    for i, shape in enumerate(SHAPES):
        caption = texts.en(shape_text_id("shape_caption", shape))
        description = texts.en(shape_text_id("shape_description", shape))
        templates[f"Description_{i}"] = obj(position=SHAPES_PLACE, children=[
            obj("Caption", position=(0, 7.2, 0), components=[text(caption, 1.2, (1, 0.9, 0.3))]),
            obj("Detail3DShape", tag="Detail3DShape", position=(0, 5.8, 0), components=[text(description, 0.45)]),
        ])
    return templates


def make_completed():
    templates = {}
    sizes = [(3, 3, 3), (2.4, 3, 2.4), (2.6, 3, 2.6), (3.4, 1.2, 3.4), (3, 2.6, 3), (2, 2, 3), (2, 2, 2)]
    rotations = [None, None, None, (90, 0, 0), None, None, None]
    for i in range(len(SHAPES)):
        lift = 2.0
        templates[f"Completed_{i}"] = obj(position=add(SHAPES_PLACE, (0, lift, 0)), rotation=rotations[i],
                                          components=[mesh(SHAPE_MESHES[i], sizes[i], SHAPE_COLOURS[i])])
    return templates


def make_mission_camera():
    """The fly-over camera over the finished shape."""
    return obj(position=add(SHAPES_PLACE, (0, 6, -14)), rotation=(20, 0, 0), components=[camera(50, 1)])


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
