"""Bowling: the lane, the ball, the pins, and the camera that zooms onto the lane."""

from ..common import add, camera, obj, shape_obj
from ..places import BOWLING_PLACE

LANE_LENGTH_M = 24.0


def make_bowling(clearance):
    lane_length = LANE_LENGTH_M
    pins = []
    rows = 4
    k = 0
    for row in range(rows):
        for j in range(row + 1):
            x = (j - row / 2) * 0.35
            pins.append(shape_obj(f"Pin_{k}", "cylinder", (x, 0.2, lane_length / 2 - 2 + row * 0.35),
                                  (0.12, 0.4, 0.12), (0.97, 0.97, 0.97)))
            k += 1
    clearance.add("the bowling lane", BOWLING_PLACE, 4.5, lane_length + 4)
    return obj(position=BOWLING_PLACE, children=[
        shape_obj("Lane", "box", (0, -0.03, 0), (1.8, 0.04, lane_length), (0.85, 0.7, 0.45)),
        shape_obj("GutterLeft", "box", (-1.05, -0.04, 0), (0.3, 0.03, lane_length), (0.35, 0.35, 0.38)),
        shape_obj("GutterRight", "box", (1.05, -0.04, 0), (0.3, 0.03, lane_length), (0.35, 0.35, 0.38)),
        shape_obj("Ball", "sphere", (0, 0.11, -lane_length / 2 + 1), (0.22, 0.22, 0.22), (0.15, 0.2, 0.6)),
        obj("ThrowPlace", position=(0, 0, -lane_length / 2 - 1.5)),
        shape_obj("BackWall", "box", (0, 0.6, lane_length / 2 + 1), (3, 1.2, 0.3), (0.4, 0.3, 0.25)),
        obj("Pins", children=pins),
    ])


def make_bowling_camera():
    return obj(position=add(BOWLING_PLACE, (0, 5, -20)), rotation=(12, 0, 0), components=[camera(50, 1)])
