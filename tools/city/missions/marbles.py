"""Marbles: the ring, the hole, the marbles, and the arrows that point at the ring."""

import math

from ..common import arrow, obj, shape_obj
from ..places import GULOT_PLACE


def make_gulot(clearance):
    marbles = []
    colours = [(0.9, 0.2, 0.2), (0.2, 0.6, 0.9), (0.2, 0.8, 0.3), (0.95, 0.8, 0.2), (0.7, 0.3, 0.8)]
    for k, colour in enumerate(colours):
        turn = math.radians(72 * k + 15)
        marbles.append(shape_obj(f"Marble_{k}", "sphere", (1.6 * math.sin(turn), 0.08, 1.6 * math.cos(turn)),
                                 (0.16, 0.16, 0.16), colour))
    clearance.add_round("the marbles ring", GULOT_PLACE, 3.5)
    return obj(position=GULOT_PLACE, children=[
        shape_obj("Ring", "torus", (0, 0, 0), (6, 0.1, 6), (0.9, 0.9, 0.85)),
        shape_obj("Hole", "cylinder", (0, -0.04, 0), (0.5, 0.02, 0.5), (0.1, 0.1, 0.1)),
        obj("ThrowPlace", position=(0, 0, -5)),
        obj("Marbles", children=marbles),
    ])


def make_gulot_help_arrows():
    return obj(position=GULOT_PLACE, children=[
        arrow(f"Arrow_{k}", (4 * math.sin(math.radians(90 * k)), 2.5, 4 * math.cos(math.radians(90 * k))),
              90 * k + 180, 30) for k in range(4)])
