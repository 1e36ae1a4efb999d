"""The street: a small scene for the player's tests, made by the city's own makers, so that its
player, cameras, touch controls and game shell are the city's templates, setting for setting.

It holds the templates the game shell and the player spawn from the start (the player, its touch
controls, the intro, the football play), the camera the shooter tests borrow and the cube kinds of
the building test; in the world, the game shell with its spawn points, the places the retreats
back away from and the throwing spots the player names, the grass under all of them and the one
street through the spots the tests stand on. A setting that names a template the street leaves
out (the missions and what they spawn) is dropped, so the component keeps its default, and only
the clips and textures still named are declared.

The street takes its parts from their makers rather than from scene.make_scene, so it depends on
no module it does not hold a part of. The file is written compactly (see dumps), a few hundred
lines long.
"""

import json
import re

from .assets import make_assets
from .city_life import make_football
from .common import REPO_ROOT
from .ground import make_ground, make_streets
from .missions.bowling import make_bowling_camera
from .missions.cubes import make_building_cube_kinds
from .places import Clearance
from .player import make_player, make_touch_controls
from .shell import make_game_controller, make_intro
from .texts import ScreenTexts
from .world import make_places

STREET_FILE = REPO_ROOT / "tests/data/street.json"

# The places of the retreats and the throwing spots; the city's places for movies stay out.
STREET_PLACES = ["missionPlaceShapes3D", "missionPlaceBowling", "missionPlaceGulot", "BowlingThrowPlace",
                 "GulotThrowPlace"]
# The test spots (-3.76, 2.68), a spawn point, and (3.9, -3.9) both lie on the centre street; the
# grass reaches under every spawn point and place.
STREET_GROUND = ["Ground", "Street_Centre"]

TEMPLATE_REF = re.compile(r"#(\w+)")   # how a setting names a template

INDENT = 2
LINE_WIDTH = 140
OBJECT_WIDTH = 160   # an object (a clip, a mesh, an avatar's piece) may run past the line rather than break


class StreetFixtureError(Exception):
    """The street's objects name a world object it leaves out, or a maker no longer makes a part."""


def objects_in(o):
    yield o
    for child in o.get("children", []):
        yield from objects_in(child)


def strings_in(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from strings_in(v)
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings_in(v)


def drop_settings_naming_absent_templates(o, templates):
    """Drops each component setting of `o` and its children that names ("#Name", alone or in a
    list) a template not in `templates`: a list with a gap would shift the indices the game uses."""
    for part in objects_in(o):
        for component in part.get("components", []):
            for key in [k for k, v in component.items() if any(
                    (ref := TEMPLATE_REF.fullmatch(s)) and ref[1] not in templates for s in strings_in(v))]:
                del component[key]


def named(objects, names):
    by_name = {o.get("name"): o for o in objects}
    missing = [n for n in names if n not in by_name]
    if missing:
        raise StreetFixtureError(f"the city's makers make no object named {missing}")
    return [by_name[n] for n in names]


def make_street_scene(texts=None):
    """The street scene, with the on-screen texts of `texts` (by default the table in assets/texts/)."""
    texts = texts if texts is not None else ScreenTexts.load()
    unused = Clearance()   # the street is checked by the tests that stand on it, not for spawn room
    templates = {"Player": make_player(texts), "Intro": make_intro(texts), "FootBallPlay": make_football(unused),
                 "TouchControls": make_touch_controls(), "CameraZoomBowling": make_bowling_camera()}
    templates.update(make_building_cube_kinds())
    world = [make_game_controller(texts)]
    world += named(make_places(unused), STREET_PLACES)
    world += named(make_ground() + make_streets(), STREET_GROUND)
    for o in list(templates.values()) + world:
        drop_settings_naming_absent_templates(o, templates)

    used = set(strings_in([templates, world]))
    lost = sorted({s[2:].split("/")[0] for s in used if s.startswith("@/")} - {o["name"] for o in world})
    if lost:
        raise StreetFixtureError(f"the street's objects name world objects it leaves out: {lost}")
    assets = {kind: [a for a in entries if (a["name"] if isinstance(a, dict) else a) in used]
              for kind, entries in make_assets().items()}
    return {"assets": assets, "templates": templates, "world": world}


def dumps(value, indent=0, lead=0):
    """`value` as JSON, compactly, `lead` characters into its first line: on that line when it fits,
    else one member a line, lists of plain values and records filling their lines."""
    flat = json.dumps(value, ensure_ascii=False)
    if plain(value) or not value or lead + len(flat) < (OBJECT_WIDTH if isinstance(value, dict) else LINE_WIDTH):
        return flat
    inner = indent + INDENT
    pad = " " * inner
    if isinstance(value, dict):
        lines = []
        for k, v in value.items():
            key = json.dumps(k, ensure_ascii=False) + ": "
            lines.append(pad + key + dumps(v, inner, inner + len(key)))
        return "{\n" + ",\n".join(lines) + "\n" + " " * indent + "}"
    members = [json.dumps(v, ensure_ascii=False) for v in value]
    if all(plain(v) or record(v) and inner + len(m) < OBJECT_WIDTH for v, m in zip(value, members)):
        lines = filled(members, pad)
    else:
        lines = [pad + dumps(v, inner, inner) for v in value]
    return "[\n" + ",\n".join(lines) + "\n" + " " * indent + "]"


def plain(value):
    return not isinstance(value, (list, dict))


def record(value):
    """An object of plain values and lists of them: a clip, a texture, a mesh."""
    return isinstance(value, dict) and all(plain(v) or isinstance(v, list) and all(map(plain, v))
                                           for v in value.values())


def filled(words, pad):
    lines, line = [], ""
    for w in words:
        if line and len(pad) + len(line) + len(w) + 3 > LINE_WIDTH:
            lines.append(pad + line)
            line = w
        else:
            line = f"{line}, {w}" if line else w
    return lines + [pad + line]


def street_file_text(texts=None):
    return dumps(make_street_scene(texts)) + "\n"
