#!/usr/bin/env python3
"""Writes the city scene, assets/scenes/city.json, from placeholder geometry.

The parts of the scene are made by the modules of tools/city/, one per area of the game (assets,
the game shell, the player, the shape and action missions, city life, the world), so real content
can replace one part without touching the others. The output is deterministic: the same script
always writes the same bytes.

Every on-screen text comes from the table assets/texts/screen_texts.json, by id; the script stops
with a message naming the id and the language of a text the table lacks.

Before writing, the script checks that every spawn point of the player stands clear of every
solid thing placed in the city and on a street, and stops with a message naming both when one
does not.

With no OUTPUT it also writes the players' test street, tests/data/street.json
(tools/make_street_fixture.py), which is cut from the same parts, so one run keeps both true.

Usage: tools/make_city.py [OUTPUT]   (default: assets/scenes/city.json beside this tools folder)
"""

import json
import sys
from pathlib import Path

sys.dont_write_bytecode = True   # leave no byte code beside the sources in the tree
from city.common import REPO_ROOT  # noqa: E402
from city.scene import make_scene, scene_problems  # noqa: E402
from city.texts import ScreenTextError  # noqa: E402

DEFAULT_OUTPUT = REPO_ROOT / "assets/scenes/city.json"


def main(argv):
    out = Path(argv[1]) if len(argv) > 1 else DEFAULT_OUTPUT
    try:
        scene, clearance = make_scene()
    except ScreenTextError as e:
        print(f"make_city: {e}", file=sys.stderr)
        return 1
    problems = scene_problems(clearance)
    for problem in problems:
        print(f"make_city: {problem}", file=sys.stderr)
    if problems:
        return 1
    out.parent.mkdir(parents=True, exist_ok=True)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print(f"make_city: wrote {out}")
    if len(argv) <= 1:
        import make_street_fixture
        return make_street_fixture.main(["make_street_fixture"])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
