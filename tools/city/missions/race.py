"""The running race: the start and finish lines, the banner and the gates of cones."""

from ..common import add, obj, shape_obj, text
from ..places import RUN_LENGTH_M, RUN_START


def make_run(clearance, texts):
    cones = []
    gates = 6
    for k in range(gates):
        z = (k + 0.5) * RUN_LENGTH_M / gates
        for side, x in (("L", -6.0), ("R", 6.0)):
            cones.append(shape_obj(f"Cone{side}_{k}", "cone", (x, 0.35, z), (0.4, 0.7, 0.4), (1, 0.45, 0.1)))
            clearance.add_round(f"race cone {side}{k}", add(RUN_START, (x, 0, z)), 0.3)
    return obj(position=RUN_START, children=[
        shape_obj("StartLine", "box", (0, -0.04, 0), (10, 0.02, 0.6), (0.95, 0.95, 0.95)),
        shape_obj("FinishLine", "box", (0, -0.04, RUN_LENGTH_M), (10, 0.02, 0.6), (0.1, 0.1, 0.1)),
        obj("FinishBanner", position=(0, 3.2, RUN_LENGTH_M),
            components=[text(texts.en("race_finish"), 0.8, (1, 0.9, 0.2))]),
        obj("Cones", children=cones),
    ])
