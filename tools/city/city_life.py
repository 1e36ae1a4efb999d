"""City life: the football play with its goal, and the ambient effects high above the city
(balloons, birds, a rainbow, clouds, confetti, fireworks)."""

import math
import random

from .common import RAINBOW, add, mesh, obj, shape_obj
from .places import CITY_CENTRE, FOOTBALL_PLACE, GROUND_TOP_Y


def make_football(clearance):
    goal_x = -12.0   # the goal stands west of the ball, its mouth facing +X
    white = (0.95, 0.95, 0.95)
    goal = obj("Goal", position=(goal_x, 0, 0), children=[
        shape_obj("PostNorth", "box", (0, 1.0, 2.5), (0.15, 2.0, 0.15), white),
        shape_obj("PostSouth", "box", (0, 1.0, -2.5), (0.15, 2.0, 0.15), white),
        shape_obj("Crossbar", "box", (0, 2.0, 0), (0.15, 0.15, 5.15), white),
        shape_obj("Net", "box", (-1.0, 1.0, 0), (0.05, 2.0, 5.0), (0.85, 0.85, 0.85)),
    ])
    clearance.add("the football goal", add(FOOTBALL_PLACE, (goal_x - 0.5, 0, 0)), 2.2, 5.5)
    return obj(position=FOOTBALL_PLACE, children=[
        shape_obj("Ball", "sphere", (0, 0.22, 0), (0.44, 0.44, 0.44), white),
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
