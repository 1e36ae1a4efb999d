"""Building blocks of the scene file: numbers and vectors as the file keeps them, scene objects and
the components the generator writes most."""

from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parent.parent.parent

# The rainbow's seven colours, for the ambient effects and the statue of cones.
RAINBOW = [(0.9, 0.15, 0.15), (0.95, 0.55, 0.1), (0.95, 0.9, 0.2), (0.25, 0.75, 0.3),
           (0.2, 0.5, 0.9), (0.3, 0.25, 0.7), (0.55, 0.25, 0.75)]


def num(x):
    """A number as the file keeps it: three decimals, whole numbers without a fraction."""
    r = round(float(x), 3)
    if r == 0:
        return 0
    return int(r) if r == int(r) else r


def vec(v):
    return [num(x) for x in v]


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def numbered(prefix, count, digits=0):
    return [f"{prefix}{i:0{digits}d}" for i in range(count)]


def mesh(kind, size, colour, texture=None, alpha=None, shadows=None):
    c = {"type": "MeshRenderer", "mesh": kind, "size": vec(size), "color": vec(colour)}
    if alpha is not None:
        c["alpha"] = num(alpha)
    if texture is not None:
        c["texture"] = texture
    if shadows is not None:
        c["castShadows"] = shadows
    return c


def text(words, size=1.0, colour=(1, 1, 1)):
    return {"type": "TextMesh", "text": words, "characterSize": num(size), "color": vec(colour)}


def camera(fov=60.0, depth=None):
    c = {"type": "Camera", "fieldOfView": num(fov)}
    if depth is not None:
        c["depth"] = num(depth)
    return c


def audio(clip=None, loop=None, play_on_awake=None, mute=None, spatial=None, volume=None):
    c = {"type": "AudioSource", "clip": clip}
    for key, value in (("loop", loop), ("playOnAwake", play_on_awake), ("mute", mute),
                       ("spatial", spatial)):
        if value is not None:
            c[key] = value
    if volume is not None:
        c["volume"] = num(volume)
    return c


def obj(name=None, position=None, rotation=None, scale=None, tag=None, active=None,
        components=None, children=None):
    o = {}
    if name is not None:
        o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = vec(position)
    if rotation is not None:
        o["rotation"] = vec(rotation)
    if scale is not None:
        o["scale"] = vec(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box_collider(size, center=(0, 0, 0)):
    return {"type": "Collider", "shape": "box", "size": vec(size), "center": vec(center)}


def shape_obj(name, kind, position, size, colour, rotation=None, **more):
    return obj(name, position=position, rotation=rotation, components=[mesh(kind, size, colour)], **more)


def arrow(name, position, turn_y, pitch=0):
    """A cone tip on a shaft, pointing along +Z after turning `turn_y` (and tilting `pitch`)."""
    red = (0.95, 0.2, 0.15)
    return obj(name, position=position, rotation=(pitch, turn_y, 0), children=[
        shape_obj("Tip", "cone", (0, 0, 0.6), (0.7, 0.8, 0.7), red, rotation=(90, 0, 0)),
        shape_obj("Shaft", "cylinder", (0, 0, -0.2), (0.25, 1.0, 0.25), red, rotation=(90, 0, 0)),
    ])
