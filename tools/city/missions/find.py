"""Find and collect: the four hidden pyramids and prisms, and the turning shapes that mark them."""

from ..catalogue import SHAPE_COLOURS
from ..common import add, mesh, obj, shape_obj
from ..places import PRISM_SPOTS, PYRAMID_SPOTS


def hidden_solids(kind, spots, colour, label, clearance):
    children = []
    for k, spot in enumerate(spots):
        clearance.add_round(f"hidden {label} {k}", spot, 1.0)
        children.append(shape_obj(f"{label.capitalize()}_{k}", kind, add(spot, (0, 0.6, 0)), (1.2, 1.2, 1.2), colour))
    return children


def make_find_pyramids(clearance):
    return obj(children=hidden_solids("pyramid", PYRAMID_SPOTS, SHAPE_COLOURS[4], "pyramid", clearance))


def make_find_prisms(clearance):
    return obj(children=hidden_solids("prism", PRISM_SPOTS, SHAPE_COLOURS[5], "prism", clearance))


def make_rotors():
    templates = {}
    for k, spot in enumerate(PYRAMID_SPOTS):
        templates[f"PyramidRotor_{k}"] = obj(position=add(spot, (0, 3, 0)),
                                             components=[mesh("pyramid", (1, 1, 1), SHAPE_COLOURS[4])])
    for k, spot in enumerate(PRISM_SPOTS):
        templates[f"PrismRotor_{k}"] = obj(position=add(spot, (0, 3, 0)),
                                           components=[mesh("prism", (1, 1, 1), SHAPE_COLOURS[5])])
    return templates
