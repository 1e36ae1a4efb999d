"""The committed street (the player's test scene) is what its generator writes, and what it holds
is the city's own: the same templates and world objects, but for the settings naming templates the
street leaves out."""

import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from city.common import REPO_ROOT
from city.scene import make_scene
from city.street_fixture import STREET_FILE

GENERATOR = REPO_ROOT / "tools/make_street_fixture.py"


class StreetFixtureTest(unittest.TestCase):
    def test_regenerating_gives_the_committed_street(self):
        with tempfile.TemporaryDirectory() as folder:
            out = Path(folder) / "street.json"
            run = subprocess.run([sys.executable, "-B", str(GENERATOR), str(out)], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertTrue(out.read_bytes() == STREET_FILE.read_bytes(),
                            f"{STREET_FILE} differs from what tools/make_street_fixture.py writes: "
                            "after changing the city's generator, run tools/make_street_fixture.py")

    def test_the_street_holds_the_citys_own_objects(self):
        street = json.loads(STREET_FILE.read_text(encoding="utf-8"))
        city, _ = make_scene()
        for name, template in street["templates"].items():
            with self.subTest(template=name):
                self.assertIn(name, city["templates"])
                self.assert_same_but_left_out_templates(template, city["templates"][name], street["templates"])
        city_world = {o.get("name"): o for o in city["world"]}
        for o in street["world"]:
            with self.subTest(world=o["name"]):
                self.assert_same_but_left_out_templates(o, city_world.get(o["name"]), street["templates"])
        for kind, assets in street["assets"].items():
            self.assertTrue(all(a in city["assets"][kind] for a in assets), kind)

    def assert_same_but_left_out_templates(self, street_object, city_object, street_templates):
        """Equal, but for component settings of the city's that name a template the street lacks."""
        self.assertIsNotNone(city_object)

        def names_left_out(value):
            values = value if isinstance(value, list) else [value]
            return any(isinstance(v, str) and v.startswith("#") and v[1:] not in street_templates for v in values)

        def trimmed(o):
            o = dict(o)
            if "components" in o:
                o["components"] = [{k: v for k, v in c.items() if not names_left_out(v)} for c in o["components"]]
            if "children" in o:
                o["children"] = [trimmed(child) for child in o["children"]]
            return o

        self.assertEqual(street_object, trimmed(city_object))


if __name__ == "__main__":
    unittest.main()
