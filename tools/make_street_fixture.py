#!/usr/bin/env python3
"""Writes the street, tests/data/street.json: the small scene the player's tests load in place of
the whole city, cut out of the city scene by tools/city/street_fixture.py so that its player,
cameras, touch controls and game shell are the city's own. Run it after changing the city's
generator; the same generator always writes the same bytes.

Usage: tools/make_street_fixture.py [OUTPUT]   (default: tests/data/street.json beside this tools folder)
"""

import sys
from pathlib import Path

sys.dont_write_bytecode = True   # leave no byte code beside the sources in the tree
from city.street_fixture import STREET_FILE, StreetFixtureError, street_file_text  # noqa: E402
from city.texts import ScreenTextError  # noqa: E402


def main(argv):
    out = Path(argv[1]) if len(argv) > 1 else STREET_FILE
    try:
        content = street_file_text()
    except (ScreenTextError, StreetFixtureError) as e:
        print(f"make_street_fixture: {e}", file=sys.stderr)
        return 1
    out.parent.mkdir(parents=True, exist_ok=True)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write(content)
    print(f"make_street_fixture: wrote {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
