"""The boat lift: the boat on its slipway, the button, the title, and the arrows beside it."""

from ..common import arrow, mesh, obj, shape_obj, text
from ..places import BOAT_PLACE


def make_boat(clearance, texts):
    hull = (0.55, 0.35, 0.2)
    clearance.add("the boat", BOAT_PLACE, 3, 6)
    return obj(position=BOAT_PLACE, children=[
        obj("TitleMissionBoatText", tag="TitleMissionBoatText", position=(0, 6, 0),
            components=[text(texts.en("boat_title"), 0.9)]),
        obj("Boat", position=(0, 0.5, 0), children=[
            shape_obj("Hull", "box", (0, 0, 0), (2, 0.8, 5), hull),
            shape_obj("Mast", "cylinder", (0, 1.8, 0.3), (0.12, 2.8, 0.12), (0.9, 0.9, 0.85)),
            shape_obj("Sail", "prism", (0, 1.9, -0.4), (0.05, 2.4, 1.6), (0.97, 0.97, 0.97)),
        ]),
        shape_obj("Slipway", "box", (0, -0.03, 4.5), (3, 0.04, 4), (0.6, 0.55, 0.45)),
        obj("ButtonUp", position=(-3, 0, -1), components=[mesh("cylinder", (0.8, 0.2, 0.8), (0.2, 0.8, 0.3))]),
    ])


def make_boat_help_arrows():
    return obj(position=BOAT_PLACE, children=[
        arrow(f"Arrow_{k}", (2.5, 1.5, -1 + 2.5 * k), 0) for k in range(3)])
