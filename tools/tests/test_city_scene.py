"""The committed city scene is what the generator writes, and the generator's checks hold."""

import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from city.common import REPO_ROOT
from city.places import SPAWN_POINTS, Clearance
from city.scene import make_scene, scene_problems

GENERATOR = REPO_ROOT / "tools/make_city.py"
COMMITTED = REPO_ROOT / "assets/scenes/city.json"


class CitySceneTest(unittest.TestCase):
    def test_regenerating_gives_the_committed_scene(self):
        with tempfile.TemporaryDirectory() as folder:
            out = Path(folder) / "city.json"
            run = subprocess.run([sys.executable, "-B", str(GENERATOR), str(out)], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertTrue(out.read_bytes() == COMMITTED.read_bytes(),
                            f"{COMMITTED} differs from what tools/make_city.py writes: "
                            "change the generator, not the scene, and run tools/make_city.py")

    def test_the_spawn_points_are_clear_and_the_shell_gets_them(self):
        scene, clearance = make_scene()
        self.assertEqual(scene_problems(clearance), [])
        shell = next(o for o in scene["world"] if o.get("tag") == "GameController")["components"][0]
        spawned = list(zip(shell["player_initial_x"], shell["player_initial_y"], shell["player_initial_z"]))
        self.assertEqual(spawned, SPAWN_POINTS)
        self.assertTrue(all(isinstance(v, float) for point in spawned for v in point))

    def test_a_footprint_on_a_spawn_point_is_named(self):
        clearance = Clearance()
        x, y, z = SPAWN_POINTS[4]
        clearance.add("a kiosk", (x + 3.5, y, z), 2, 2)   # its near edge 2.5 m from the point
        problems = scene_problems(clearance)
        self.assertEqual(len(problems), 1)
        self.assertIn("a kiosk", problems[0])
        self.assertIn(str(SPAWN_POINTS[4]), problems[0])


if __name__ == "__main__":
    unittest.main()
